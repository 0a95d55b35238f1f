#include "render3d/primitive3d.h"

#include "frame/module_list.h"

namespace {

CModuleList primitive3ds;

} // namespace

CObjectList* GetPrimitive3DList() {
    return primitive3ds.GetList();
}

int InitializePrimitive3D() {
    return primitive3ds.Initialize();
}

void DestroyPrimitive3D() {
    primitive3ds.Destroy();
}
