#include "render3d/shader.h"

#include "frame/list_base.h"

namespace {

CObjectList g_shaderList;

} // namespace

CObjectList* GetShaderList() {
    return &g_shaderList;
}

int InitializeShader() {
    g_shaderList.Clear();
    return 1;
}

void DestroyShader() {
    g_shaderList.ReleaseAll();
}
