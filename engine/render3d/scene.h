// The scene module: animated scenes read from scene files (formats/qen.h), and the one
// vertex shader every scene model is drawn with (position, colour and texture coordinate of
// a 24-byte batch vertex; c0-c3 the transposed world x view x projection, c4 the scene
// colour), assembled and created when the module starts and deleted when it stops.
//
// A scene holds its models (one CSceneModel a layer of the file's model section), the
// textures they use, a camera and a list of objects, each animated by nine channels
// (render3d/scene_channel.h). Each frame the caller calls CScene::Update with a frame time,
// which makes the camera's view and the scene's projection the global transforms
// (render3d/camera.h) and culls the objects, then CScene::Draw. Scene files are outside
// input: what ReadSceneFile (render3d/scene_file.h) refuses makes no models or no camera,
// and a scene without a camera neither updates nor draws.
//
// Matrices are row-vector, left-handed (CMatrix); rotation channels hold 16-bit angle units
// (65536 a turn). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "d3dx8/d3dx8.h"
#include "formats/qen.h"
#include "frame/list_base.h"
#include "frame/matrix.h"
#include "frame/module_steps.h"
#include "frame/vector3.h"
#include "render3d/batch_vertex.h"
#include "render3d/scene_channel.h"

class CTexture;
struct SceneFileContents;
struct SceneFileLayer;

// Size of the scene's name fields, with the zero.
inline constexpr std::size_t kSceneNameBytes = formats::qen::kNameBytes;
// Size of the texture archive's path, with the zero; a longer path is refused.
inline constexpr std::size_t kSceneArchivePathBytes = 64;
// The largest scene file LoadScene reads.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{64} << 20;

// One surface of a layer: a range of its indices drawn with one texture.
class CSceneMaterial : public CListBase {
public:
    char materialName[kSceneNameBytes] = {}; // not read from the file
    std::int32_t doubleSided = 0;            // 1: drawn without culling
    std::int32_t zWrite = 1;
    std::int32_t zEnable = 1;
    CTexture* texture = nullptr; // borrowed from the scene's texture list
    std::int32_t startIndex = 0;
    std::int32_t indexCount = 0;
};

// A texture loaded for a scene, shared by every surface that names it.
class CSceneTexture : public CListBase {
public:
    ~CSceneTexture() override; // releases the texture

    CTexture* texture = nullptr; // owned
    char textureName[kSceneNameBytes] = {};
};

// One layer of a model: batch vertices, 16-bit indices and the surfaces that draw them, in
// device buffers rebuilt from system-memory copies.
class CSceneModel : public CListBase {
public:
    // The layer's counts, box and data (every index below the vertex count); without memory
    // for the copies the layer keeps no vertices or indices.
    CSceneModel(const char* name, std::int32_t model, const SceneFileLayer& layer);
    // Releases the surfaces, both device buffers and both system copies.
    ~CSceneModel() override;

    // Releases both buffers and makes them again from the copies (system memory when the
    // device processes vertices in software, else the default pool): 1, or 0 leaving the
    // layer without buffers (no device, no data, or the device refused).
    int CreateBuffers();
    void ReleaseBuffers();

    char modelName[kSceneNameBytes] = {};
    std::int32_t modelNumber = 0; // the model of the file this layer belongs to
    CObjectList surfaces;         // of CSceneMaterial
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    IDirect3DIndexBuffer8* indexBuffer = nullptr;
    BatchVertex* vertices = nullptr;  // vertexCount of them, owned
    std::uint16_t* indices = nullptr; // indexCount of them, owned
    D3DXVECTOR3 boundsMin{0, 0, 0};
    D3DXVECTOR3 boundsMax{0, 0, 0};
    std::int32_t stride = sizeof(BatchVertex);
    std::int32_t vertexCount = 0;
    std::int32_t indexCount = 0;
};

// One item of the scene: the camera or an object.
class CSceneModelData : public CListBase {
public:
    CSceneModelData(); // identity matrices, no model, no parent, channels without keys

    CMatrix local; // this frame's transform
    CMatrix world; // for the camera, the view
    CMatrix pivot; // identity
    // The first layer of the model named like the item and the number of that model's
    // layers (all drawn); null and 0 for the camera or when no model has the name.
    CSceneModel* model = nullptr;
    std::int32_t layerCount = 0;
    // The box around all of those layers, in the model's own space.
    D3DXVECTOR3 boundsMin{0, 0, 0};
    D3DXVECTOR3 boundsMax{0, 0, 0};
    std::int32_t visible = 0;
    std::int32_t itemValue = 1;
    char itemName[kSceneNameBytes] = {};
    std::int32_t itemValue2 = 0;
    float itemVector[3] = {};
    std::int32_t parentKind = 0;
    std::int32_t parentNumber = -1;
    CSceneModelData* parent = nullptr; // never a loop
    D3DXVECTOR3 corners[8] = {};       // the box transformed by world
    D3DXPLANE planes[6] = {};
    float position[3] = {};
    float rotation[3] = {}; // pitch, heading, bank
    float scale[3] = {1, 1, 1};
    std::array<CSceneChannel, formats::qen::kChannelsPerItem> channels;
};

class CScene : public CListBase {
public:
    // Links the scene at the end of the scene list and logs its creation line.
    CScene();
    // Deletes the camera, releases the objects, models and textures, logs the release line.
    ~CScene() override;

    // Channels at `frameTime` -> every item's local matrix; the camera's view and every
    // object's world matrix up their parent chains; projection and view become the global
    // transforms (UpdateTransform); the objects with a model are culled against the
    // frustum. Nothing without a camera.
    void Update(float frameTime);
    // The visible objects with the scene shader, lighting off: every layer of each, every
    // surface with its depth and cull states and texture. Nothing without a camera, a
    // device or the scene shader.
    void Draw();
    // Near and far clip, and the projection rebuilt from them, the field of view and aspect.
    void SetClip(float nearPlane, float farPlane);
    void SetColor(float alpha, float red, float green, float blue);
    std::int32_t GetFrameStart() const { return firstFrame_; }
    std::int32_t GetFrameEnd() const { return lastFrame_; }
    std::int32_t GetFrameValue() const { return frameValue4_; }

    // The texture of the first scene texture of that name; else a new scene texture from
    // the scene's archive (format kind 0, logged). Returned without a further reference.
    CTexture* FindTexture(const char* name);
    // The first layer of the first model of that name and (`layers`, may be null) the
    // number of that model's layers; null and 0 when none has it.
    CSceneModel* FindModel(const char* name, std::int32_t* layers = nullptr);
    // The camera for kind 3; else the object at `number` of the object list; null for a
    // negative number or one past the end.
    CSceneModelData* FindItem(std::int32_t kind, std::int32_t number);

    CObjectList* GetModels() { return &models_; }
    CObjectList* GetTextures() { return &sceneTextures_; }
    CObjectList* GetObjects() { return &sceneObjects_; }
    CSceneModelData* GetCamera() const { return camera_; }
    const CMatrix& GetProjection() const { return projection_; }
    const CMatrix& GetView() const { return view_; }
    const char* GetSceneName() const { return sceneName_; }
    const char* GetTextureArchive() const { return textureArchive_; }
    float GetNearPlane() const { return nearPlane_; }
    float GetFarPlane() const { return farPlane_; }
    const float* GetColor() const { return colour_; } // red, green, blue, alpha

private:
    friend CScene* LoadScene(const char*, const char*);
    friend CScene* LoadSceneFromBytes(const std::uint8_t*, std::size_t, const char*);

    // The loader's steps (scene_load.cpp).
    void SetTextureArchive(const char* archive);
    void ReadSections(const std::uint8_t* bytes, std::size_t size);
    void MakeModels(const SceneFileContents& contents);
    void MakeItems(const SceneFileContents& contents);
    void CutParentLoops();

    CObjectList models_;        // of CSceneModel, one a layer, in file order
    CObjectList sceneTextures_; // of CSceneTexture, one a name
    CSceneModelData* camera_ = nullptr;
    CMatrix projection_;
    CMatrix view_;
    CObjectList sceneObjects_; // of CSceneModelData, in file order
    std::int32_t firstFrame_ = 0;
    std::int32_t lastFrame_ = 0;
    std::int32_t frameValue4_ = 0;
    std::int32_t frameValue3_ = 0;
    float fov1_ = 0.0f;
    float fovY_ = 0.0f;
    float aspect_ = 0.0f;
    char textureArchive_[kSceneArchivePathBytes] = {};
    char sceneName_[kSceneNameBytes] = {};
    float nearPlane_ = 1.0f;
    float farPlane_ = 10000.0f;
    float colour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Reads a scene file into a new scene at the end of the scene list, logging every step;
// textures come from the image archive `archive` (null or empty: none named). It always
// returns the scene: a file that cannot be read or is no scene file leaves it empty; a model
// section that is whole but no scene section after it leaves the models without a camera.
CScene* LoadScene(const char* file, const char* archive);
// The same from the `size` bytes of a file in memory.
CScene* LoadSceneFromBytes(const std::uint8_t* bytes, std::size_t size, const char* archive);

// The one list of every live CScene object.
CObjectList* GetSceneList();
// The scene shader's device handle; 0xFFFFFFFF while there is none.
DWORD GetSceneShader();

// Logs its banner, clears the list and creates the scene shader (software-processing usage
// on a device that processes vertices in software). Returns 1 in every case; without a
// device, or when assembly or creation fails, there is no shader.
int InitializeScene();
// Logs its banner, deletes the scene shader when there is one and releases every object
// still in the list; harmless before the start.
void DestroyScene();
void SceneOnLostDevice();  // every layer of every scene releases its buffers
void SceneOnResetDevice(); // and makes them again from its copies

inline constexpr ModuleSteps kSceneModule = {.name = "scene",
                                             .start = &InitializeScene,
                                             .stop = &DestroyScene,
                                             .onLostDevice = &SceneOnLostDevice,
                                             .onResetDevice = &SceneOnResetDevice};
