// CPrimitive3D, a batch of world-space points, lines or triangles with one texture and one
// blend mode (0-7; 3, Sub, through the effect pass), placed by a world matrix built from
// three axes and a position; and the 3D primitive module that lists every batch.
//
// Primitives are collected in system memory during a frame and copied into a dynamic vertex
// buffer when the batch is drawn; drawing keeps the batch (the owner calls Clear). Vertices
// are taken as given, in world units: the caller's arrays are never changed, and no 2D
// screen offset is added (the device puts pixel centres where the projection says). Texture
// coordinates are given in texels of the batch's texture. A primitive that does not fit, or
// is not of the batch's kind, is refused whole and reported (0). Main thread only.
#pragma once

#include <cstdint>

#include "frame/list_base.h"
#include "frame/matrix.h"
#include "frame/module_steps.h"
#include "frame/vector3.h"
#include "render3d/batch_vertex.h"
#include "win32/win32.h"

class CTexture;

// Larger capacities are held to this: the buffers' sizes must fit in 32 bits.
inline constexpr std::int32_t kMaxPrimitives3D = 1 << 22;

class CPrimitive3D : public CListBase {
public:
    // Links the batch at the head of the 3D primitive list and logs its creation line; an
    // empty batch of no capacity, axes (1, 0, 0), (0, 1, 0), (0, 0, 1), identity world.
    CPrimitive3D();
    // Takes the buffer's bytes off the video-memory counter (when they were counted), logs,
    // frees the system memory and releases the texture and the vertex buffer.
    ~CPrimitive3D() override;

    // Appends one primitive of `count` vertices, copied: 1 when taken; 0 when the batch is
    // full or `count` is not the batch's vertices per primitive.
    virtual int AddVertices(const BatchVertex* vertices, int count);
    virtual void ReleaseBuffer(); // the vertex buffer goes (lost device); the batch stays
    // A vertex buffer for the whole capacity (reset device): 1, or 0 when the device refused
    // (the batch then draws nothing until a later reset makes one).
    virtual int CreateBuffer();
    virtual void Clear(); // empties the batch
    // Uploads and draws the batch with the world matrix. Nothing at all for an empty batch,
    // without a vertex buffer or when the upload fails.
    virtual void Render();
    // A valid texture replaces the one held (the new reference is taken first); null or an
    // invalid one is ignored.
    virtual void SetTexture(CTexture* texture);
    // A band through `count` points (x, y, z of each record): each point is widened by
    // (0, widths[i]) turned by angles[i] in the plane of the mode (0 x-y, 1 y-z, 2 z-x), two
    // triangles a segment, the source rectangle (texels) spread along the band. 1 when every
    // triangle was taken (fewer than 2 points take none); 0, adding nothing, for another mode,
    // a batch without triangles or too little room.
    virtual int DrawRibbon(int mode, const BatchVertex* points, const float* widths,
                           const int* angles, const D3DCOLOR* colours, const RECT* source,
                           int count);
    // The shapes, u and v in texels: 1 when taken, 0 when the batch is full or of another
    // kind. A quad is the triangles (0, 1, 2) and (2, 3, 0), both or neither.
    virtual int DrawQuad(const BatchVertex vertices[4]);
    virtual int DrawTriangle(const BatchVertex vertices[3]);
    virtual int DrawLine(const BatchVertex vertices[2]);
    virtual int DrawPoint(const BatchVertex* vertex);
    virtual void ResetAxes();      // axes and position back to their start values
    virtual void UpdateMatrix();   // normalised axes as rows 1-3, the position as row 4
    virtual void Yaw(int angle);   // RotateY
    virtual void Pitch(int angle); // RotateX
    virtual void Roll(int angle);  // RotateZ
    // The rows axisX, axisY, axisZ become those of the CMatrix rotation x the old rows: a
    // turn about the object's own x, y or z axis. The world matrix waits for UpdateMatrix.
    virtual void RotateX(int angle);
    virtual void RotateY(int angle);
    virtual void RotateZ(int angle);
    virtual CPrimitive3D* Move(float dx, float dy, float dz);

    std::int32_t GetPrimitiveCount() const { return primitiveCount_; }
    std::int32_t GetMaxPrimitives() const { return maxPrimitives_; }
    int GetVerticesPerPrimitive() const { return verticesPerPrimitive_; }
    int GetBlendType() const { return blendType_; }
    CTexture* GetTexture() const { return texture_; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; } // no reference
    const BatchVertex* GetVertices() const { return buffer_; } // the collected vertices
    const CVector3& GetAxisX() const { return axisX_; }
    const CVector3& GetAxisY() const { return axisY_; }
    const CVector3& GetAxisZ() const { return axisZ_; }
    const CVector3& GetPosition() const { return position_; }
    const CMatrix& GetWorldMatrix() const { return worldMatrix_; }

private:
    friend CPrimitive3D* CreatePrimitive3DPoints(std::int32_t, std::int32_t);
    friend CPrimitive3D* CreatePrimitive3DLines(std::int32_t, std::int32_t);
    friend CPrimitive3D* CreatePrimitive3DTriangles(std::int32_t, std::int32_t);

    static CPrimitive3D* Create(std::int32_t maxPrimitives, std::int32_t blendType,
                                int verticesPerPrimitive);
    std::uint32_t BufferBytes() const;
    // The vertices with u and v turned from texels into 0-1, then AddVertices.
    int AddShape(const BatchVertex* vertices, int count);
    void Turn(const CMatrix& r);

    CTexture* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    std::int32_t blendType_ = 0;
    std::int32_t primitiveCount_ = 0;
    std::int32_t maxPrimitives_ = 0;
    std::uint32_t usedBytes_ = 0;
    int verticesPerPrimitive_ = 0;
    BatchVertex* buffer_ = nullptr;
    CVector3 axisZ_{0.0f, 0.0f, 1.0f};
    CVector3 axisY_{0.0f, 1.0f, 0.0f};
    CVector3 axisX_{1.0f, 0.0f, 0.0f};
    CVector3 position_{0.0f, 0.0f, 0.0f};
    CMatrix worldMatrix_;
    std::int32_t countedBytes_ = 0; // added to the video-memory counter at creation
};

// A batch for `maxPrimitives` points (POINTLIST), lines (LINELIST) or triangles
// (TRIANGLELIST; the polygon creator is the same) in blend mode `blendType`, logged. A
// failed vertex buffer leaves the batch without one; failed memory leaves it without
// capacity.
CPrimitive3D* CreatePrimitive3DPoints(std::int32_t maxPrimitives, std::int32_t blendType);
CPrimitive3D* CreatePrimitive3DLines(std::int32_t maxPrimitives, std::int32_t blendType);
CPrimitive3D* CreatePrimitive3DTriangles(std::int32_t maxPrimitives, std::int32_t blendType);
CPrimitive3D* CreatePrimitive3DPolygons(std::int32_t maxPrimitives, std::int32_t blendType);

// The one list of every live CPrimitive3D object.
CObjectList* GetPrimitive3DList();

int InitializePrimitive3D(); // logs its banner and clears the list; returns 1
// Logs its banner and releases every object still in the list; harmless before the start.
void DestroyPrimitive3D();
void Primitive3DOnLostDevice();  // every batch releases its vertex buffer
void Primitive3DOnResetDevice(); // every batch makes a new one
void RenderAllPrimitive3D();     // Render on every batch, from the head of the list

inline constexpr ModuleSteps kPrimitive3DModule = {.name = "3D primitive",
                                                   .start = &InitializePrimitive3D,
                                                   .stop = &DestroyPrimitive3D,
                                                   .onLostDevice = &Primitive3DOnLostDevice,
                                                   .onResetDevice = &Primitive3DOnResetDevice};
