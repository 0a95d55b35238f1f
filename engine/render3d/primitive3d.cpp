#include "render3d/primitive3d.h"

#include "frame/list_base.h"

namespace {

CObjectList g_primitive3dList;

} // namespace

CObjectList* GetPrimitive3DList() {
    return &g_primitive3dList;
}

int InitializePrimitive3D() {
    g_primitive3dList.Clear();
    return 1;
}

void DestroyPrimitive3D() {
    g_primitive3dList.ReleaseAll();
}
