// The scene module's steps, its vertex shader and its device walks.

#include "render3d/scene.h"

#include <cstring>

#include "frame/log.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "render3d/shader.h"

namespace {

// The scene models' vertex: position, colour, texture coordinate (24 bytes).
constexpr DWORD kSceneDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                       D3DVSD_REG(1, D3DVSDT_D3DCOLOR),
                                       D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_END()};

// The inputs v0, v1 and v2 are the registers 0, 1 and 2 that kSceneDeclaration fills, so the two
// must change together. m4x4 takes four dot products of the position, one with each of c0 to c3,
// which is why the matrix is uploaded transposed.
constexpr const char* kSceneShaderText = "vs.1.1\n"
                                         "; 座標変換\n"
                                         "m4x4 oPos, v0, c0\n"
                                         "; 頂点カラー\n"
                                         "mul oD0, v1, c4\n"
                                         "; テクスチャ\n"
                                         "mov oT0.xy, v2\n";

struct SceneModuleState {
    CModuleList list;
    // kNoShader marks that no handle is held; creation and deletion both test for it.
    DWORD shader = kNoShader;
};

SceneModuleState state;

// Every failure leaves state.shader at kNoShader, and a handle already held is kept, so a second
// call cannot overwrite and leak it.
void CreateSceneShader() {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || state.shader != kNoShader) return;
    ID3DXBuffer* code = nullptr;
    if (FAILED(D3DXAssembleShader(kSceneShaderText, UINT(std::strlen(kSceneShaderText)), 0, nullptr,
                                  &code, nullptr)) ||
        code == nullptr) {
        return;
    }
    // The shader's usage has to match how the device processes vertices.
    const DWORD usage = IsSoftwareVertexProcessing() != 0 ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    DWORD handle = kNoShader;
    if (SUCCEEDED(device->CreateVertexShader(kSceneDeclaration,
                                             static_cast<const DWORD*>(code->GetBufferPointer()),
                                             &handle, usage))) {
        state.shader = handle;
    }
    // The device keeps its own copy of the shader code, so the assembled buffer goes whether or
    // not creation succeeded.
    code->Release();
}

} // namespace

CObjectList* GetSceneList() {
    return state.list.GetList();
}

DWORD GetSceneShader() {
    return state.shader;
}

int InitializeScene() {
    Log("\n============================================== Initialize Scene\n");
    state.list.Initialize();
    CreateSceneShader();
    return 1;
}

void DestroyScene() {
    Log("\n============================================== Destroy Scene\n");
    if (state.shader != kNoShader) {
        // Without a device there is nothing to delete the handle from, so it is only forgotten.
        if (IDirect3DDevice8* device = GetDevice()) device->DeleteVertexShader(state.shader);
        state.shader = kNoShader;
    }
    state.list.Destroy();
}

void SceneOnLostDevice() {
    for (CListBase* scene = GetSceneList()->GetTop(); scene != nullptr; scene = scene->GetNext()) {
        // The casts rely on the scene list holding only CScene objects and each model list only
        // CSceneModel layers.
        for (CListBase* layer = static_cast<CScene*>(scene)->GetModels()->GetTop();
             layer != nullptr; layer = layer->GetNext()) {
            // Buffers in the default pool must be released before Direct3D can reset the device.
            static_cast<CSceneModel*>(layer)->ReleaseBuffers();
        }
    }
}

void SceneOnResetDevice() {
    for (CListBase* scene = GetSceneList()->GetTop(); scene != nullptr; scene = scene->GetNext()) {
        for (CListBase* layer = static_cast<CScene*>(scene)->GetModels()->GetTop();
             layer != nullptr; layer = layer->GetNext()) {
            // The result is ignored: a layer whose buffers are refused stays without them and the
            // walk goes on.
            static_cast<CSceneModel*>(layer)->CreateBuffers();
        }
    }
}
