// The scene's objects: layers with their device buffers, textures, items, and the scene's
// look-ups, clip and colour.

#include <cstring>
#include <new>

#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "render3d/scene.h"
#include "render3d/scene_file.h"

namespace qen = formats::qen;

namespace {

// A name into a field of kSceneNameBytes, cut to fit with its zero.
void CopyName(char* field, const char* name) {
    std::size_t length = 0;
    // The + 1 keeps room for the zero: a field of 8 bytes would take at most 7 characters.
    while (length + 1 < kSceneNameBytes && name[length] != '\0')
        ++length;
    std::memcpy(field, name, length);
    field[length] = '\0';
}

D3DXVECTOR3 Vector(const std::array<float, 3>& v) {
    return D3DXVECTOR3(v[0], v[1], v[2]);
}

} // namespace

CSceneTexture::~CSceneTexture() {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
}

// Copies everything it needs from `layer`, whose pointers last only as long as the file's bytes.
// The indices were checked against the vertex count by ReadLayer and are not checked again.
CSceneModel::CSceneModel(const char* name, std::int32_t model, const SceneFileLayer& layer)
    : modelNumber(model) {
    CopyName(modelName, name);
    boundsMin = Vector(layer.header.boundsMin);
    boundsMax = Vector(layer.header.boundsMax);
    const auto vertexTotal = std::size_t(layer.header.vertexCount);
    const auto indexTotal = std::size_t(layer.header.indexCount);
    // Exact sizes: whole pages for each layer's copies would let a file of many tiny layers
    // ask for a hundred times its size.
    if (vertexTotal > 0) vertices = new (std::nothrow) BatchVertex[vertexTotal];
    if (indexTotal > 0) indices = new (std::nothrow) std::uint16_t[indexTotal];
    // Both arrays or neither: if one allocation fails the other is given back, since indices
    // without their vertices cannot be drawn.
    if ((vertexTotal > 0 && vertices == nullptr) || (indexTotal > 0 && indices == nullptr)) {
        delete[] vertices;
        delete[] indices;
        vertices = nullptr;
        indices = nullptr;
        return; // a layer of nothing
    }
    for (std::size_t i = 0; i < vertexTotal; ++i) {
        const qen::Vertex v = qen::DecodeVertex(layer.vertices + i * qen::kVertexBytes);
        vertices[i] = BatchVertex{v.x, v.y, v.z, v.colour, v.u, v.v};
    }
    for (std::size_t i = 0; i < indexTotal; ++i)
        indices[i] = formats::GetU16(layer.indices + i * qen::kIndexBytes);
    // Set last, once the arrays are filled; the early return above skips them, and CreateBuffers
    // decides by these counts whether there is anything to upload.
    vertexCount = layer.header.vertexCount;
    indexCount = layer.header.indexCount;
}

CSceneModel::~CSceneModel() {
    surfaces.ReleaseAll();
    ReleaseBuffers();
    delete[] vertices;
    delete[] indices;
    vertices = nullptr;
    indices = nullptr;
}

// The pointers are nulled after the release, so a repeated call, as from CreateBuffers and later
// the destructor, does not release twice.
void CSceneModel::ReleaseBuffers() {
    if (vertexBuffer != nullptr) vertexBuffer->Release();
    if (indexBuffer != nullptr) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

// Returns 1 with both buffers filled, or 0 with neither. The arrays in `vertices` and `indices`
// are kept, so it can be called again to rebuild the buffers from them.
int CSceneModel::CreateBuffers() {
    ReleaseBuffers();
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || vertexCount <= 0 || indexCount <= 0) return 0;
    // With software vertex processing the CPU reads the vertices, so they stay in system memory.
    // Direct3D 8 requires buffers in the default pool to be released before a device reset and
    // created anew after it.
    const D3DPOOL pool = IsSoftwareVertexProcessing() != 0 ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT;
    // The copy below reads this many bytes from `vertices`, so `stride` must match the size of a
    // BatchVertex. 100 vertices at a stride of 24 would be 2,400 bytes.
    const UINT vertexBytes = UINT(stride) * UINT(vertexCount);
    const UINT indexBytes = UINT(indexCount) * UINT(sizeof(std::uint16_t));
    if (FAILED(
            device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, 0, pool, &vertexBuffer))) {
        vertexBuffer = nullptr;
        return 0;
    }
    if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, pool,
                                         &indexBuffer))) {
        // Nulled first so that ReleaseBuffers frees the vertex buffer only and does not touch
        // whatever the failed call left here.
        indexBuffer = nullptr;
        ReleaseBuffers();
        return 0;
    }
    // A buffer whose copy could not be written would draw whatever it holds: both go.
    BYTE* data = nullptr;
    if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        ReleaseBuffers();
        return 0;
    }
    std::memcpy(data, vertices, vertexBytes);
    vertexBuffer->Unlock();
    // Cleared so that the null test after the second Lock cannot pass on the vertex buffer's old
    // address.
    data = nullptr;
    if (FAILED(indexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        ReleaseBuffers();
        return 0;
    }
    std::memcpy(data, indices, indexBytes);
    indexBuffer->Unlock();
    return 1;
}

CSceneModelData::CSceneModelData() {
    local.Identity();
    world.Identity();
    pivot.Identity();
}

CScene::CScene() {
    projection_.Identity();
    view_.Identity();
    Log("○ LoadScene ID [0x%08X] / ", LogAddress(this));
    // A scene joins the scene list on construction, so it is there even if its file later turns
    // out to be unreadable.
    GetSceneList()->InsertEnd(this);
}

CScene::~CScene() {
    if (camera_ != nullptr) camera_->Release();
    camera_ = nullptr;
    // Users go before what they use: objects point at models, and the models' materials point at
    // textures held by sceneTextures_.
    sceneObjects_.ReleaseAll();
    models_.ReleaseAll();
    sceneTextures_.ReleaseAll();
    Log("● ReleaseScene ID [0x%08X]\n", LogAddress(this));
}

void CScene::SetClip(float nearPlane, float farPlane) {
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
    D3DXMatrixPerspectiveFovLH(projection_.GetD3DXMatrix(), fovY_, aspect_, nearPlane_, farPlane_);
}

// Alpha comes first in the arguments but last in the array: (1, 0.5, 0.25, 0) is stored as 0.5,
// 0.25, 0, 1.
void CScene::SetColor(float alpha, float red, float green, float blue) {
    colour_[0] = red;
    colour_[1] = green;
    colour_[2] = blue;
    colour_[3] = alpha;
}

// Surfaces that share a texture name get the same CTexture. The reference belongs to the entry in
// sceneTextures_, which releases it in its destructor, and the entry is kept even if the texture
// is null.
CTexture* CScene::FindTexture(const char* name) {
    for (CListBase* object = sceneTextures_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        auto* known = static_cast<CSceneTexture*>(object);
        if (std::strcmp(known->textureName, name) == 0) return known->texture;
    }
    auto* added = new CSceneTexture;
    sceneTextures_.InsertEnd(added);
    Log("          -> ");
    added->texture = CreateTextureFromArchive(textureArchive_, name, 0, nullptr);
    CopyName(added->textureName, name);
    return added->texture;
}

// The first model with the name wins. Layers are counted by modelNumber, not by name, so a
// neighbouring model of the same name is not added in: for entries numbered 0, 0, 1, 1, 1, finding
// model 1 gives 3 layers.
CSceneModel* CScene::FindModel(const char* name, std::int32_t* layers) {
    if (layers != nullptr) *layers = 0;
    for (CListBase* object = models_.GetTop(); object != nullptr; object = object->GetNext()) {
        auto* first = static_cast<CSceneModel*>(object);
        if (std::strcmp(first->modelName, name) != 0) continue;
        if (layers != nullptr) {
            // A model's layers follow each other in the list.
            for (CListBase* next = first;
                 next != nullptr &&
                 static_cast<CSceneModel*>(next)->modelNumber == first->modelNumber;
                 next = next->GetNext()) {
                ++*layers;
            }
        }
        return first;
    }
    return nullptr;
}

// For the camera kind the number is ignored. Any other kind is taken as an object's place in the
// list, counted from 0, and a negative number means no parent.
CSceneModelData* CScene::FindItem(std::int32_t kind, std::int32_t number) {
    if (kind == qen::kParentIsCamera) return camera_;
    if (number < 0) return nullptr;
    return static_cast<CSceneModelData*>(sceneObjects_.GetAt(number));
}
