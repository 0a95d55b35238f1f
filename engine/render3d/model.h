// The model module and CModel.
//
// The module owns every CModel in one class list, passes the device-loss and device-reset
// walks on to every mesh of every model, and keeps what meshes read while they load and
// draw: the image archive for textures no plain file gives, the camera of the shadow-map
// pieces, a shared scratch matrix and the draw mode of the model being drawn. The factories
// are in render3d/shape_builders.h and render3d/xfile_model.h, collision and picking in
// render3d/collision.h.
//
// CModel is a placeable 3D object: a frame hierarchy with animations, the meshes hung on
// the frames, a placement (position, three axes and a scale) from which its world matrix is
// built, and, for a height field, a grid of meshNum x meshNum meshes with a quadtree for
// culling and height queries. A per-mesh operation takes a mesh index: a valid index applies
// to that mesh alone, any other value to every mesh. Axes: forward z, up y, right x,
// left-handed. Main thread only.
#pragma once

#include <cstdint>

#include "d3dx8/d3dx8.h"
#include "frame/list_base.h"
#include "frame/matrix.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "frame/vector3.h"

class CAnimeFrame;
class CCamera;
class CFrame;
class CMesh;
class CTexture;
class CTreeFrame;
class IDirectXFileData;
class IDirectXFileEnumObject;

class CModel : public CListBase {
public:
    // Identity world matrix, default axes, position 0, scale (1, 1, 1), empty lists.
    CModel();
    // Releases the four lists, the target and the cell grid; logs the release line.
    ~CModel() override;

    // X-file loading (render3d/xfile_model.cpp): each returns the enumeration's failure code
    // that ended its walk (or the step's result).
    virtual HRESULT LoadFromX(IDirectXFileEnumObject* enumerator, ProgressCallback progress);
    virtual HRESULT LoadFrameTransform(IDirectXFileData* data, CFrame* frame);
    virtual HRESULT LoadFrame(IDirectXFileData* data, CFrame* parent, ProgressCallback progress);
    virtual HRESULT LoadMesh(IDirectXFileData* data, CFrame* frame, ProgressCallback progress);
    virtual HRESULT LoadAnimationSet(IDirectXFileData* data, ProgressCallback progress);
    virtual HRESULT LoadAnimation(IDirectXFileData* data, ProgressCallback progress);

    // Local matrices at `time` (base, matrix key, or scale x rotation x position), then every
    // combined matrix (the frame's own first, then each ancestor's up to the root).
    virtual void UpdateFrames(float time);
    // The quadtree over the size x size meshes from (x, y): a leaf for size 1, else four
    // children in treeList. 0 (nothing built) for a null node or a size the grid cannot hold.
    virtual int BuildQuadTree(CTreeFrame* node, int x, int y, int size, ProgressCallback progress);
    virtual void GetPosition(CVector3* out);
    virtual void GetViewPosition(CVector3* out); // the position in view space
    // The position on the screen (x, y in pixels, z the projected depth) and its clip w:
    // 1 when it lies in front of the camera within the depth range, else 0.
    virtual int GetScreenPosition(CVector3* out, float* w);
    virtual CModel* Reset();                       // axes, position and scale as after construction
    virtual void SetWorldMatrix(const CMatrix& m); // Update at time 0 with this world matrix
    // Billboard turn, world matrix, frames (and the target's), mesh and quadtree boxes.
    virtual void Update(float time);
    virtual void Yaw(int angle);   // RotateY
    virtual void Pitch(int angle); // RotateX
    virtual void Roll(int angle);  // RotateZ
    // The axes turned about the model's own right, up or forward axis (as CCamera).
    virtual void RotateX(int angle);
    virtual void RotateY(int angle);
    virtual void RotateZ(int angle);
    virtual void SetPosition(float x, float y, float z);
    virtual void SetScale(float x, float y, float z);
    // Placed at `eye` with forward towards `target` (as CCamera::LookAt).
    virtual void LookAt(const CVector3* eye, const CVector3* target, const CVector3* up);
    virtual void SetAxes(const CVector3* forward, const CVector3* up, const CVector3* right);
    virtual void SetForward(const CVector3* dir);
    virtual void SetRight(const CVector3* dir);
    virtual void SetUp(const CVector3* dir);
    virtual void SetFromMatrix(const CMatrix& m); // rows right, up, forward, position
    virtual CModel* SetRotationQuaternion(const D3DXQUATERNION* q);
    virtual int GetPitch(); // angle units, 16 bits
    virtual int GetYaw();
    virtual int GetRoll(); // 0 when forward is vertical (no roll to be had)
    virtual void GetForward(CVector3* out);
    virtual void GetRight(CVector3* out);
    virtual void GetUp(CVector3* out);
    virtual int GetMeshCount();
    virtual void Render();          // draw mode 0
    virtual void RenderAlternate(); // draw mode 1: meshes add the module's scratch matrix
    // Without a quadtree, every mesh draws its bounding box in colour `value`.
    virtual void RenderMeshes(int value);
    // 1 when mesh `mesh` and mesh `otherMesh` of `other` touch by their oriented world boxes;
    // 0 for an index outside either mesh list or a null model.
    virtual int CheckMeshHit(unsigned mesh, CModel* other, unsigned otherMesh);
    virtual void SetMeshMorphWeight(float value, int mesh);
    // Stage `stage` texture of material `material` (any invalid index: every material).
    virtual void SetMeshTexture(int stage, CTexture* texture, int mesh, int material);
    virtual void SetMeshCulling(int on, int mesh);
    virtual void SetMeshShaderParamX(float value, int mesh);
    virtual void SetMeshEdgeWidth(float value, int mesh);
    virtual void SetMeshMinLight(float value, int mesh);
    virtual void SetMeshLightMorphWeight(float value, int mesh);
    virtual void SetMeshColorKind(int kind, int mesh);
    virtual void SetMeshTextureKind(int kind, int mesh);
    virtual void SetMeshFogKind(int kind, int mesh);
    virtual void CreateMeshShaders(int mesh); // the built-in shader of each description again
    virtual void BakeMeshLighting(int mesh);  // with the world matrix
    virtual void SetMaterialColor(float r, float g, float b, float a, int mesh); // diffuse
    virtual void SetMeshVisible(int on, int mesh);
    virtual void SetMeshMaterialState(int state, int value, int mesh, int material);
    virtual int GetVisibleCellCount();
    virtual int GetCell(int col, int row); // 0 outside the grid or without one
    // The grid cell under (x, z): 1 with col and row, 0 outside (half-open bounds).
    virtual int GetCellAt(float x, float z, int* col, int* row);
    // The height field's height at (x, z) and the surface normal; 0 outside.
    virtual float GetHeight(float x, float z, CVector3* normal);
    virtual void SetMeshUserConstant(int reg, int value, const float* data, int mesh);
    virtual void SetMeshUserTexture(int stage, CTexture* texture, const float* data, int mesh);
    // The mesh whose world box the ray through screen point (x, y, z) meets first (the
    // nearest box centre along the ray), or -1.
    virtual int PickBoxes(float x, float y, float z);
    // Makes the model a proxy: its meshes keep only their master copies. 1, or 0 when it was
    // one already.
    virtual int ReleaseMeshBuffers();
    // The proxy used for picking and updated with this model: 1, or 0 (the old one kept) for
    // a model that is no proxy or this model itself; null drops the target (1).
    virtual int SetTarget(CModel* target);
    virtual void GetMeshMatrix(int mesh, CMatrix* out);
    // The mesh's world matrix, its world box, then its draw: the draw's result, 0 for an
    // invalid index.
    virtual int SetMeshMatrix(int mesh, const CMatrix& m);
    virtual int CopyMeshMatrix(int mesh, CModel* other, int otherMesh);
    virtual int SetMeshMatrixFromFrame(int mesh, CModel* other, int frame);
    virtual int FindFrame(const char* name); // first exact match in frameList, or -1
    virtual int FindMesh(const char* name);  // first exact match in meshList, or -1
    // The local matrix of one frame at `time`, without its parents (identity for an invalid
    // index).
    virtual void GetFrameMatrixAt(CMatrix* out, int frame, float time);

    // Second position and normal of mesh `mesh` from mesh `otherMesh` of `other` (the
    // morph setter): null on success, else the reason.
    const char* SetMeshMorphTarget(int mesh, CModel* other, int otherMesh);

    // Fields.
    CFrame* GetRootFrame() const { return rootFrame_; }
    void SetRootFrame(CFrame* frame) { rootFrame_ = frame; }
    CMatrix& WorldMatrix() { return worldMatrix_; }
    const CVector3& GetScale() const { return scale_; }
    CObjectList* GetFrameList() { return &frameList_; }
    CObjectList* GetMeshList() { return &meshList_; }
    CObjectList* GetAnimationList() { return &animationList_; }
    CObjectList* GetTreeList() { return &treeList_; }
    CFrame* GetFrameAt(int index);
    CMesh* GetMeshAt(int index);
    int GetBillboard() const { return billboard_; }
    void SetBillboard(int on) { billboard_ = on; }
    int GetProxy() const { return proxy_; }
    CModel* GetTarget() const { return target_; }

    // Height-field settings (render3d/shape_builders.cpp).
    struct HeightFieldSettings {
        int meshNum;
        int sideVertices;
        float heightScale;
        float fieldWidth;
        float fieldDepth;
    };
    void SetHeightField(const HeightFieldSettings& s);
    int GetMeshNum() const { return meshNum_; }
    int GetSideVertices() const { return sideVertices_; }
    float GetFieldWidth() const { return fieldWidth_; }
    float GetFieldDepth() const { return fieldDepth_; }
    float GetMeshWidth() const { return meshWidth_; }
    float GetMeshDepth() const { return meshDepth_; }
    float GetCellWidth() const { return cellWidth_; }
    float GetCellDepth() const { return cellDepth_; }
    float GetHeightScale() const { return heightScale_; }
    // A zeroed grid of meshNum x meshNum cells (the old one goes); none for meshNum <= 0.
    void AllocateCellGrid(int meshNum);
    const std::int32_t* GetCellGrid() const { return cellGrid_; }

private:
    // The chosen mesh, or every mesh for an invalid index.
    template <class F> void ForMeshes(int mesh, F f);
    void RenderWith(int drawMode);
    void UpdateMeshBoxes(CModel* model);
    CFrame* LoadFrameObject(IDirectXFileData* data, CFrame* parent);

    CFrame* rootFrame_ = nullptr;
    CMatrix worldMatrix_;
    CVector3 forward_{0.0f, 0.0f, 1.0f};
    CVector3 up_{0.0f, 1.0f, 0.0f};
    CVector3 right_{1.0f, 0.0f, 0.0f};
    CVector3 position_{0.0f, 0.0f, 0.0f};
    CVector3 scale_{1.0f, 1.0f, 1.0f};
    CObjectList frameList_;
    CObjectList meshList_;
    CObjectList animationList_;
    CObjectList treeList_;
    int billboard_ = 0;
    int meshNum_ = 0;
    int visibleCells_ = 0;
    int sideVertices_ = 0;
    float meshWidth_ = 0.0f;
    float meshDepth_ = 0.0f;
    float fieldWidth_ = 0.0f;
    float fieldDepth_ = 0.0f;
    float cellWidth_ = 0.0f;
    float cellDepth_ = 0.0f;
    float heightScale_ = 0.0f;
    std::int32_t* cellGrid_ = nullptr;
    int proxy_ = 0;
    CModel* target_ = nullptr;
};

// The one list of every live CModel object.
CObjectList* GetModelList();
// A new empty model at the end of the list, its creation line logged; the caller owns one
// reference.
CModel* NewModel();

// Clears the list, the hit table and the settings; the scratch matrix becomes identity.
// Returns 1.
int InitializeModel();
// Logs its banner, releases every model still in the list and the shadow camera; harmless
// before the start.
void DestroyModel();
void ModelOnLostDevice();  // every mesh of every model releases its device buffers
void ModelOnResetDevice(); // every mesh of every model rebuilds them from its master copies

// The camera whose view x projection the shadow-map pieces use (one reference held; null
// allowed), and that matrix (identity without a camera).
void SetShadowCamera(CCamera* camera);
CCamera* GetShadowCamera();
const CMatrix& ShadowViewProjection();
// The image archive meshes load textures from when no file gives them (255 characters).
void SetModelTextureArchive(const char* name);
const char* GetModelTextureArchive();
// The module's scratch matrix: meshes multiply it into their world while a model draws
// through RenderAlternate (draw mode 1).
CMatrix* GetModelMatrix();
int GetModelDrawMode();
void SetModelDrawMode(int mode);
// Device strides of the mesh vertex types: 0 36, 1 60, 2 52, 3 76, 4 0; 0 for another type.
int GetMeshVertexStride(int type);

inline constexpr ModuleSteps kModelModule = {.name = "model",
                                             .start = &InitializeModel,
                                             .stop = &DestroyModel,
                                             .onLostDevice = &ModelOnLostDevice,
                                             .onResetDevice = &ModelOnResetDevice};
