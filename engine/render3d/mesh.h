// CMesh: the drawable part of a model. Its vertices and 16-bit indices live twice: in system
// memory in the 72-byte master format (whole pages, kept for picking, height queries and
// device resets) and in device buffers in one of four layouts; a list of CMaterial objects
// each draws one range of the index list; a bounding box with world corners and planes for
// culling; a world matrix; and a built-in vertex shader chosen by a VertexShaderDesc.
// The model lists and owns its meshes; a mesh owns its materials and its shader. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "d3dx8/d3dx8.h"
#include "frame/list_base.h"
#include "frame/matrix.h"
#include "frame/progress.h"
#include "frame/vector3.h"
#include "render3d/shader.h"

class CFrame;
class CMaterial;
class CTexture;
class CVertexShader;

// The master vertex (72 bytes). The second position and normal are the morph target; they
// equal the first pair until SetMorphTarget replaces them.
struct MasterVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    D3DXVECTOR3 position2;
    D3DXVECTOR3 normal2;
    float weight0;
    float weight1;
    std::uint8_t bones[4]; // palette entries of the three weights
    D3DCOLOR diffuse;      // 0xAARRGGBB
    float u;
    float v;
};
static_assert(sizeof(MasterVertex) == 72);

// Angle-weighted vertex normals of a triangle list into the first normal of each vertex
// (triangles with an index past the vertices are skipped; a vertex of no face gets 0).
void ComputeVertexNormals(MasterVertex* vertices, std::int32_t vertexCount,
                          const std::uint16_t* indices, std::int64_t indexCount);
void ComputeVertexNormals(MasterVertex* vertices, std::int32_t vertexCount,
                          const std::uint32_t* indices, std::int64_t indexCount);

// Device layouts (vertexType), strides from GetMeshVertexStride (render3d/model.h):
// 0 plain (36 bytes): position, normal, diffuse, u, v; shader kind 1
// 1 morph (60): position, normal, position2, normal2, diffuse, u, v; kind 2
// 2 skinned (52): position, normal, weights 0-2, bone bytes, diffuse, u, v; kind 4
// 3 skinned morph (76): position, normal, position2, normal2, weights, bones, diffuse, u, v;
//   kind 8
// Weight 2 is 1 - (weight 0 + weight 1). Type 5, the start value, has no layout.
inline constexpr std::int32_t kMeshTypePlain = 0;
inline constexpr std::int32_t kMeshTypeMorph = 1;
inline constexpr std::int32_t kMeshTypeSkinned = 2;
inline constexpr std::int32_t kMeshTypeSkinnedMorph = 3;
inline constexpr std::int32_t kMeshTypeNone = 5;

// The two D3DX vertex formats the loader converts: a plain mesh and an indexed blended one.
inline constexpr DWORD kMeshPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr DWORD kMeshBlendedFvf = 0x115A; // XYZB3, LASTBETA_UBYTE4, NORMAL, DIFFUSE, TEX1

// Shader description words (VertexShaderDesc, render3d/shader.h).
inline constexpr DWORD kLighting4Directional = 0x800;
inline constexpr DWORD kLightingHemisphere = 0x1000;
inline constexpr DWORD kLightingDepth = 0x2000; // unlit and untextured
inline constexpr DWORD kFogOff = 0x10000000;
inline constexpr DWORD kFogViewRows = 0x20000000;
inline constexpr DWORD kFogWorldRows = 0x40000000;

inline constexpr int kMeshNameBytes = 64;
inline constexpr int kMeshParams = 5;
inline constexpr int kMeshUserConstants = 96;
inline constexpr int kMeshUserTextures = 8;
inline constexpr std::int32_t kMeshRenderStates = 256; // a material's render-state table

struct MeshUserConstant {
    std::int32_t value = 0;
    float data[4] = {};
};
struct MeshUserTexture {
    CTexture* texture = nullptr; // stored only, no reference
    float data[4] = {};
};

// The matrices a draw sets its constants from.
struct MeshMatrices {
    CMatrix world;
    CMatrix worldView;
    CMatrix worldViewProjection;
    CMatrix inverseWorld;
};

class CMesh : public CListBase {
public:
    // An empty mesh: type 5, visible and culled, shader {1, 0x800, 0x10000, 0x10000000},
    // identity world matrix.
    CMesh();
    // Releases the shader, both buffers, both master copies and every material.
    ~CMesh() override;

    virtual void ReleaseBuffers(); // the device buffers go (lost device)
    virtual void RestoreBuffers(); // CreateBuffers without progress (device reset)
    virtual int GetMemorySize();   // stride x vertices + indices x 2 + the object
    // A device-ready D3DX mesh (*out) from the loader's skin mesh: 1, or 0 with the failing
    // step logged. A plain mesh is cloned to kMeshPlainFvf, sorted by attribute, its
    // materials given their ranges (ranges of attribute ids without a material are refused:
    // their faces are not drawn) and faceless materials dropped; normals are computed when
    // the file had none.
    virtual int LoadMesh(ID3DXSkinMesh* skin, ID3DXMesh** out, ProgressCallback progress);
    // One CMaterial a D3DXMATERIAL record (at most what the buffer holds), ambient = diffuse,
    // with its texture: the file name cut after its last '\' or '/' (a name ".." or an empty
    // one is refused) is tried as a file, then without its extension in the model module's
    // image archive.
    virtual void LoadMaterials(DWORD count, ID3DXBuffer* materials, ProgressCallback progress);
    virtual void FindBones(CObjectList* frames); // nothing for a mesh without bones
    virtual void ComputeBounds(); // box, centre and radius from both positions of the master
    // Angle-weighted vertex normals into the first normal of every master vertex.
    virtual void ComputeNormals();
    // Draws the mesh: 1 when a draw was made. Nothing when invisible, culled away, without
    // buffers or shader.
    virtual int Render();
    virtual void DrawBoundingBox(D3DCOLOR colour); // the 12 edges of the world box
    // Render-state `state` (0-255; others ignored) of material `material`, or of every
    // material for an index outside the list; the last material touched, or null.
    virtual CMaterial* SetMaterialState(int state, int value, int material);
    virtual void Reserved14(int, int) {}
    virtual void Reserved15(int, int, int) {}
    virtual void Reserved16(int, int) {}
    virtual void Reserved17(int) {}
    virtual void Reserved18(int) {}
    // Shader, device buffers (system memory for software vertex processing, else the
    // default pool) and bounds from the master copies: 1, or 0 with the failure logged.
    virtual int CreateBuffers(ProgressCallback progress);
    // Master copies from a D3DX mesh in kMeshPlainFvf or kMeshBlendedFvf (vertex and index
    // counts as set on the mesh), then CreateBuffers. 0 when the D3DX mesh does not hold
    // what the counts say.
    virtual int ReadVertices(ID3DXMesh* mesh, ProgressCallback progress);
    // Second position and normal from another mesh of as many vertices; type 0 becomes 1
    // and 2 becomes 3. Null on success, else the reason (nothing changes).
    virtual const char* SetMorphTarget(CMesh* other, ProgressCallback progress);
    virtual CMesh* SetMorphWeight(float value);      // parameter 1
    virtual CMesh* SetShaderParamX(float value);     // parameter 2
    virtual CMesh* SetEdgeWidth(float value);        // parameter 3
    virtual CMesh* SetMinLight(float value);         // parameter 4
    virtual CMesh* SetLightMorphWeight(float value); // parameter 5
    // Vertex colours from the four lights' directions and diffuse colours, for the frame's
    // combined matrix x `matrix`; then CreateBuffers.
    virtual int BakeLighting(const CMatrix& matrix, ProgressCallback progress);
    // world = frame matrix x model matrix, copied to `out` when not null.
    virtual void SetWorldMatrix(CMatrix* out, const CMatrix& frameMatrix,
                                const CMatrix& modelMatrix);
    virtual void SetCommonConstants();                         // c0-c2
    virtual void SetTransformConstants(const MeshMatrices& m); // c12, c20-c23
    virtual void SetLightConstants(const MeshMatrices& m);     // by the lighting word
    virtual void SetMatrixConstants(const MeshMatrices& m);    // by the matrix mode
    virtual void SetFogConstants(const MeshMatrices& m);       // FOGENABLE, c13-c15
    // Stored only; a register outside 0-95 or a stage outside 0-7 is ignored. `data` null
    // stores zeros.
    virtual void SetUserConstant(int reg, int value, const float* data);
    virtual void SetUserTexture(int stage, CTexture* texture, const float* data);

    // Fields.
    const char* GetName() const { return meshName_; }
    void SetName(const char* name); // cut to 63 characters
    CObjectList* GetMaterials() { return &materials_; }
    CMaterial* GetMaterialAt(int index);
    CFrame* GetFrame() const { return frame_; }
    void SetFrame(CFrame* frame) { frame_ = frame; }
    float GetRadius() const { return radius_; }
    const CVector3& GetCenter() const { return center_; }
    const CVector3& GetBoxMin() const { return boxMin_; }
    const CVector3& GetBoxMax() const { return boxMax_; }
    D3DXVECTOR3* BoxCorners() { return boxCorners_; }
    D3DXPLANE* BoxPlanes() { return boxPlanes_; }
    // The world corners and planes from the local box and the world matrix.
    void UpdateBoxPlanes();
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; }
    IDirect3DIndexBuffer8* GetIndexBuffer() const { return indexBuffer_; }
    MasterVertex* GetMasterVertices() const { return masterVertices_; }
    std::uint16_t* GetMasterIndices() const { return masterIndices_; }
    // Fresh zeroed master copies for the counts (the old ones go): 1, or 0 with none.
    int AllocateMaster(std::int32_t vertexCount, std::int32_t indexCount);
    std::int32_t GetVisible() const { return visible_; }
    void SetVisible(std::int32_t on) { visible_ = on; }
    std::int32_t GetCulling() const { return culling_; }
    void SetCulling(std::int32_t on) { culling_ = on; }
    std::int32_t GetVertexType() const { return vertexType_; }
    void SetVertexType(std::int32_t type); // the stride follows the type
    std::int32_t GetStride() const { return stride_; }
    void SetStride(std::int32_t stride) { stride_ = stride; }
    std::int32_t GetVertexCount() const { return vertexCount_; }
    std::int32_t GetIndexCount() const { return indexCount_; }
    void SetCounts(std::int32_t vertexCount, std::int32_t indexCount);
    float GetParam(int index) const; // 0-4
    VertexShaderDesc& ShaderDesc() { return shaderDesc_; }
    // The id drawing hands to CheckStateId: the device handle of the mesh's shader.
    std::int32_t GetStateId() const { return stateId_; }
    const MeshUserConstant& GetUserConstant(int reg) const;
    const MeshUserTexture& GetUserTexture(int stage) const;
    CVertexShader* GetVertexShader() const { return vertexShader_; }
    CMatrix& WorldMatrix() { return worldMatrix_; }
    // The shader object made again from the description: 1 when the device took it.
    int CreateShader();
    // Materials released, device buffers released and the draw flag cleared: the mesh keeps
    // only its master copies (a proxy's meshes).
    void StripForPicking();
    std::int32_t IsStripped() const { return stripped_; }

protected:
    // Steps 1-5 of a draw: checks, matrices, constants, shader, stream and indices. False
    // when nothing is to be drawn.
    bool PrepareDraw(MeshMatrices* matrices);
    // Stage 0 and 1 textures of a material (none for the depth lighting) and c11.
    void SetMaterialForDraw(CMaterial* material);
    void ReleaseShader();
    void ReleaseDeviceBuffers();
    void WriteDeviceVertices(std::uint8_t* out) const;

    char meshName_[kMeshNameBytes] = {};
    CObjectList materials_;
    CFrame* frame_ = nullptr;
    float radius_ = 0.0f;
    CVector3 center_{0.0f, 0.0f, 0.0f};
    CVector3 boxMin_{0.0f, 0.0f, 0.0f};
    CVector3 boxMax_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 boxCorners_[8] = {};
    D3DXPLANE boxPlanes_[6] = {};
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
    MasterVertex* masterVertices_ = nullptr;
    std::uint16_t* masterIndices_ = nullptr;
    std::int32_t visible_ = 1;
    std::int32_t culling_ = 1;
    std::int32_t vertexType_ = kMeshTypeNone;
    std::int32_t stride_ = 0;
    std::int32_t vertexCount_ = 0;
    std::int32_t indexCount_ = 0;
    float params_[kMeshParams] = {};
    VertexShaderDesc shaderDesc_{1, kLighting4Directional, 0x10000, kFogOff, 0};
    std::int32_t stateId_ = 0;
    std::array<MeshUserConstant, kMeshUserConstants> userConstants_{};
    std::array<MeshUserTexture, kMeshUserTextures> userTextures_{};
    CVertexShader* vertexShader_ = nullptr;
    CMatrix worldMatrix_;
    std::int32_t stripped_ = 0;
};
