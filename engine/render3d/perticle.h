// CPerticle, a batch of particles: textured, coloured rectangles in world space turned to
// face the eye of the camera applied last, two triangles each, drawn with one texture and
// one blend mode (0-7; 3, Sub, through the effect pass); and the particle module that lists
// every batch.
//
// Triangles are collected in system memory during a frame and copied into a dynamic vertex
// buffer when the batch is drawn; drawing keeps the batch (the owner calls Clear). A
// particle that does not fit is refused whole and reported (0). Main thread only.
#pragma once

#include <cstdint>

#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/vector3.h"
#include "render3d/batch_vertex.h"
#include "win32/win32.h"

class CTexture;

// Larger particle counts are held to this: the buffers' sizes must fit in 32 bits.
inline constexpr std::int32_t kMaxParticles = 1 << 21;

class CPerticle : public CListBase {
public:
    // Links the batch at the head of the particle list and logs its creation line; an
    // empty batch of no capacity.
    CPerticle();
    // Takes the buffer's bytes off the video-memory counter (when they were counted), logs,
    // frees the system memory and releases the texture and the vertex buffer.
    ~CPerticle() override;

    // Appends one triangle (three vertices, copied): 1, or 0 when the batch is full.
    virtual int AddTriangle(const BatchVertex vertices[3]);
    // Turns the four corners to face the eye (GetCameraPosition) and moves them to `centre`:
    // rows right, up, forward of the eye-to-centre direction, up (0, 1, 0) or, seen straight
    // from above or below, (0, 0, -f.y). With the eye at the centre the particle faces along
    // the global view's forward axis.
    virtual void Billboard(CVector3 corners[4], const CVector3* centre);
    virtual void ReleaseBuffer(); // the vertex buffer goes (lost device); the batch stays
    // A vertex buffer for the whole capacity (reset device): 1, or 0 when the device refused.
    virtual int CreateBuffer();
    // Empties the stage first; a valid texture is then held with a reference of the batch's
    // (taken before the old one goes, so the same texture set again survives).
    virtual void SetTexture(CTexture* texture);
    // One particle of width x height at (x, y, z), the source rectangle in texels: 1 when its
    // two triangles were taken, 0 (nothing added) when they do not fit.
    virtual int DrawParticle(float x, float y, float z, float width, float height,
                             const RECT* source, D3DCOLOR colour);
    // The same, the corners first turned in the particle's plane by `angle`.
    virtual int DrawParticleRotated(float x, float y, float z, float width, float height,
                                    const RECT* source, D3DCOLOR colour, int angle);
    virtual void Clear(); // empties the batch
    // Lighting, fog and culling off, the identity world, then as CPrimitive3D. Nothing at
    // all for an empty batch, without a vertex buffer or when the upload fails.
    virtual void Render();

    std::int32_t GetTriangleCount() const { return triangleCount_; }
    std::int32_t GetMaxTriangles() const { return maxTriangles_; }
    int GetBlendType() const { return blendType_; }
    CTexture* GetTexture() const { return texture_; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; } // no reference
    const BatchVertex* GetVertices() const { return buffer_; }

private:
    friend CPerticle* CreatePerticle(std::int32_t, std::int32_t);

    std::uint32_t BufferBytes() const;
    int Draw(float x, float y, float z, float width, float height, const RECT* source,
             D3DCOLOR colour, const int* angle);

    CTexture* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    std::int32_t blendType_ = 0;
    std::int32_t triangleCount_ = 0;
    std::int32_t maxTriangles_ = 0;
    std::int32_t vertexSize_ = sizeof(BatchVertex);
    DWORD fvf_ = kBatchVertexFormat;
    std::uint32_t usedBytes_ = 0;
    BatchVertex* buffer_ = nullptr;
    std::int32_t countedBytes_ = 0; // added to the video-memory counter at creation
};

// A batch for `particles` particles (twice as many triangles) in blend mode `blendType`,
// logged. A failed vertex buffer leaves the batch without one; failed memory leaves it
// without capacity.
CPerticle* CreatePerticle(std::int32_t particles, std::int32_t blendType);

// The one list of every live CPerticle object.
CObjectList* GetPerticleList();

int InitializePerticle(); // logs its banner and clears the list; returns 1
// Logs its banner and releases every object still in the list; harmless before the start.
void DestroyPerticle();
void PerticleOnLostDevice();  // every batch releases its vertex buffer
void PerticleOnResetDevice(); // every batch makes a new one
void RenderAllPerticle();     // Render on every batch, from the head of the list

inline constexpr ModuleSteps kPerticleModule = {.name = "particle",
                                                .start = &InitializePerticle,
                                                .stop = &DestroyPerticle,
                                                .onLostDevice = &PerticleOnLostDevice,
                                                .onResetDevice = &PerticleOnResetDevice};
