#include "render3d/shader.h"

#include "frame/module_list.h"

namespace {

CModuleList shaders;

} // namespace

CObjectList* GetShaderList() {
    return shaders.GetList();
}

int InitializeShader() {
    return shaders.Initialize();
}

void DestroyShader() {
    shaders.Destroy();
}
