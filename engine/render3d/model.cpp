// The model module: the model list, its device walks and the settings meshes read.

#include "render3d/model.h"

#include <cstring>

#include "frame/log.h"
#include "frame/module_list.h"
#include "render3d/batch_vertex.h"
#include "render3d/camera.h"
#include "render3d/collision.h"
#include "render3d/mesh.h"

namespace {

// Holds one shared state block for the 3D models and serves it through free functions. New models
// join one list, and a lost or reset device is passed down that list to each model's meshes. The
// draw mode, scratch matrix, texture archive and shadow camera sit beside the list for other code
// to read back. InitializeModel puts them at their defaults, and DestroyModel gives up the models
// and the camera.
constexpr int kTextureArchiveBytes = 256;

CMatrix IdentityMatrix() {
    CMatrix m;
    m.Identity();
    return m;
}

struct ModelModuleState {
    CModuleList models{"\n============================================== Destroy Model\n"};
    CMatrix modelMatrix = IdentityMatrix();
    CCamera* shadowCamera = nullptr;
    CMatrix shadowViewProjection = IdentityMatrix();
    char textureArchive[kTextureArchiveBytes] = {};
    int drawMode = 0;
};

ModelModuleState& State() {
    // Built on the first call, so an accessor works even before InitializeModel has run.
    static ModelModuleState state;
    return state;
}

// The next pointer is read after f returns, so f must not take the mesh it is given out of the
// list.
template <class F> void ForEveryMesh(F f) {
    for (CListBase* m = GetModelList()->GetTop(); m != nullptr; m = m->GetNext()) {
        CObjectList* meshes = static_cast<CModel*>(m)->GetMeshList();
        for (CListBase* mesh = meshes->GetTop(); mesh != nullptr; mesh = mesh->GetNext()) {
            f(static_cast<CMesh*>(mesh));
        }
    }
}

} // namespace

CObjectList* GetModelList() {
    return State().models.GetList();
}

CModel* NewModel() {
    auto* model = new CModel;
    GetModelList()->InsertEnd(model);
    Log("○ CreateModel   / ID [0x%08X] / ", LogAddress(model));
    return model;
}

int InitializeModel() {
    ModelModuleState& s = State();
    s.models.Initialize();
    s.modelMatrix.Identity();
    // Cleared without a Release, so no camera may be held at this point.
    s.shadowCamera = nullptr;
    s.shadowViewProjection.Identity();
    std::memset(s.textureArchive, 0, sizeof(s.textureArchive));
    s.drawMode = 0;
    ClearHitTable();
    return 1;
}

void DestroyModel() {
    ModelModuleState& s = State();
    s.models.Destroy();
    SetShadowCamera(nullptr);
    s.modelMatrix.Identity();
}

void ModelOnLostDevice() {
    ForEveryMesh([](CMesh* mesh) { mesh->ReleaseBuffers(); });
}

void ModelOnResetDevice() {
    ForEveryMesh([](CMesh* mesh) { mesh->RestoreBuffers(); });
}

void SetShadowCamera(CCamera* camera) {
    ModelModuleState& s = State();
    // Taking the new reference first keeps the camera alive when the same one is set again.
    if (camera != nullptr) camera->AddRef();
    if (s.shadowCamera != nullptr) s.shadowCamera->Release();
    s.shadowCamera = camera;
}

CCamera* GetShadowCamera() {
    return State().shadowCamera;
}

const CMatrix& ShadowViewProjection() {
    ModelModuleState& s = State();
    if (s.shadowCamera != nullptr) {
        // Worked out again on each call, so camera moves show at once; a reference kept from an
        // earlier call sees its value change.
        s.shadowCamera->GetViewProjectionMatrix(&s.shadowViewProjection);
    } else {
        s.shadowViewProjection.Identity();
    }
    return s.shadowViewProjection;
}

void SetModelTextureArchive(const char* name) {
    ModelModuleState& s = State();
    std::memset(s.textureArchive, 0, sizeof(s.textureArchive));
    // At most 255 characters go into the cleared buffer, so a longer name is cut but still ends in
    // a zero.
    if (name != nullptr) std::strncpy(s.textureArchive, name, sizeof(s.textureArchive) - 1);
}

const char* GetModelTextureArchive() {
    return State().textureArchive;
}

CMatrix* GetModelMatrix() {
    return &State().modelMatrix;
}

int GetModelDrawMode() {
    return State().drawMode;
}

void SetModelDrawMode(int mode) {
    State().drawMode = mode;
}

int GetMeshVertexStride(int type) {
    switch (type) {
    case 0:
        return 36;
    case 1:
        return 60;
    case 2:
        return 52;
    case 3:
        return 76;
    default:
        return 0;
    }
}
