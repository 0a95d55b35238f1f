// CPrimitive, a batch of screen-space points, lines or triangles for one blend mode and at
// most one texture, and the primitive module that lists every batch.
//
// A batch collects its primitives in system memory while a frame is built and draws them
// with one DrawPrimitive call from one dynamic vertex buffer. On the way in each primitive
// can be pulled toward a centre by its priority (a cheap perspective) and scaled about a
// centre (zoom), as CSprite does; in sort mode the primitives are bucketed by priority and
// drawn from 65535 (back) to 0 (front), those of one priority in the order first, then
// newest to oldest.
//
// Vertices are taken as given: positions in screen pixels (points and lines land on the
// pixel centres, no screen offset is added), z = priority / 65536, rhw 1, and texture
// coordinates given in texels of the batch's texture (no texel offset).
//
// All memory is taken at creation; nothing flushes by itself. A push into a full batch is
// refused and reported (0). Render draws the batch and keeps it (sorted or not), so it can
// be drawn again, also after a device reset; owners call Clear once a frame. The object
// holds 65536 bucket heads (512 KiB): make it with a creator, never on the stack. Main
// thread only.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "draw2d/textured_vertex.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"

class CTexture;

inline constexpr int kPrimitiveBucketCount = 65536;
// More primitives than this are not asked for: the buffers' sizes must fit in 32 bits.
inline constexpr std::uint32_t kMaxPrimitives = 1u << 22;

// A corner of the push operations: position in screen pixels, colour, and texture
// coordinates in texels of the batch's texture.
struct PrimitiveCorner {
    float x;
    float y;
    D3DCOLOR colour;
    float u;
    float v;
};

// One primitive of a sorted batch, chained behind the others of its priority bucket.
struct PrimitiveSortRecord {
    TexturedVertex vertex[3]; // the first `vertices per primitive` used
    PrimitiveSortRecord* next;
};

class CPrimitive : public CListBase {
public:
    // Links the object at the head of the primitive list and logs its creation line; an
    // empty batch of no capacity. The creators do the rest.
    CPrimitive();
    // Takes the vertex buffer's bytes off the video-memory counter (when they were counted),
    // logs, frees the memory blocks and releases the texture and the vertex buffer.
    ~CPrimitive() override;

    // Adds one primitive of `vertexCount` vertices (copied, then moved by perspective and
    // zoom): 1 when taken; 0 when the batch is full or `vertexCount` is not the batch's
    // vertices per primitive. Priorities outside 0-65535 sort into the nearest end bucket.
    virtual int PushPrimitive(const TexturedVertex* vertices, float priority, int vertexCount);
    // Uploads the batch into the vertex buffer (DISCARD): the device's result, or
    // D3DERR_INVALIDCALL while there is no vertex buffer. `verticesPerPrimitive` other than
    // the batch's own is refused the same way.
    virtual HRESULT Flush(int verticesPerPrimitive);
    virtual void ReleaseVertexBuffer(); // the vertex buffer goes; the batch stays
    // A new vertex buffer for the whole capacity (the old one released first).
    virtual HRESULT CreateVertexBuffer();
    // A valid texture replaces the one held (with a reference); null or an invalid one is
    // ignored.
    virtual void SetTexture(CTexture* texture);
    // Uploads and draws the batch (Sub through the effect pass) and keeps it. Nothing at all
    // for an empty batch, without a vertex buffer or when the upload fails.
    virtual void Render();
    // Pulls positions toward (cx, cy) by 65536 / (65536 + (priority - z0) k).
    virtual void SetPerspective(float cx, float cy, float z0, float k);
    virtual void ClearPerspective();
    // Scales positions about (cx, cy), after the perspective.
    virtual void SetZoom(float cx, float cy, float scale);
    virtual void ClearZoom();
    // The shapes: 1 when taken; 0 for a priority outside 0-65535 (NaN included), a shape
    // the batch does not draw (a quad or triangle into a point or line batch, and so on) or
    // a full batch. A quad is the triangles (c0, c1, c2) and (c2, c3, c0), all or nothing.
    virtual int PushQuad(const PrimitiveCorner corners[4], float priority);
    virtual int PushTriangle(const PrimitiveCorner corners[3], float priority);
    virtual int PushLine(const PrimitiveCorner corners[2], float priority);
    virtual int PushPoint(const PrimitiveCorner* corner, float priority);
    virtual void SetSortMode(int sorted); // then Clear
    // Empties the batch (counts and sort buckets); the texture and switches stay.
    virtual void Clear();
    // Stores the rectangle (with a switch); no push or draw applies it. Null clears both.
    virtual void SetClipRect(const RECT* rect);

    std::uint32_t GetCount() const { return count_; }
    std::uint32_t GetMaxCount() const { return maxCount_; }
    int GetVerticesPerPrimitive() const { return verticesPerPrimitive_; }
    int GetBlendType() const { return blend_; }
    CTexture* GetTexture() const { return texture_; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; } // no reference
    int IsClipping() const { return clip_; }
    const RECT& GetClipRect() const { return clipRect_; }

private:
    friend CPrimitive* CreatePointPrimitive(std::uint32_t, std::uint32_t);
    friend CPrimitive* CreateLinePrimitive(std::uint32_t, std::uint32_t);
    friend CPrimitive* CreateTrianglePrimitive(std::uint32_t, std::uint32_t);

    // What every creator does, for 1, 2 or 3 vertices a primitive.
    static CPrimitive* Create(std::uint32_t maxPrimitives, std::uint32_t blendType,
                              int verticesPerPrimitive);

    // The corners as vertices of the batch (u, v over the texture's size), then PushPrimitive.
    int PushCorners(const PrimitiveCorner* corners, int count, float priority);
    void Insert(const TexturedVertex* v, float priority); // into its bucket (sort mode)

    CTexture* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    int blend_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t maxCount_ = 0;
    std::uint32_t usedBytes_ = 0;
    int verticesPerPrimitive_ = 0;
    float perspectiveX_ = 0.0f;
    float perspectiveY_ = 0.0f;
    float perspectiveZ0_ = 0.0f;
    float perspectiveK_ = 0.0f;
    int perspective_ = 0;
    float zoomX_ = 0.0f;
    float zoomY_ = 0.0f;
    float zoomScale_ = 0.0f;
    int zoom_ = 0;
    int sort_ = 0;
    int clip_ = 0;
    RECT clipRect_{};
    // The buckets in use lie in [lowBucket_, highBucket_] (empty when low > high): Flush
    // walks and Clear empties only those.
    int lowBucket_ = kPrimitiveBucketCount;
    int highBucket_ = -1;
    std::array<PrimitiveSortRecord*, kPrimitiveBucketCount> buckets_{};
    PrimitiveSortRecord* records_ = nullptr; // maxCount_ records
    TexturedVertex* systemCopy_ = nullptr;   // maxCount_ x vertices per primitive
    std::int32_t countedBytes_ = 0;          // added to the video-memory counter at creation
};

// A batch for `maxPrimitives` points (POINTLIST), lines (LINELIST) or triangles
// (TRIANGLELIST; the polygon creator is the same) in blend mode `blendType` (0-7). Logs its
// creation. A failed vertex buffer leaves the batch without one (it draws nothing until a
// reset makes one); failed memory leaves it without capacity.
CPrimitive* CreatePointPrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType);
CPrimitive* CreateLinePrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType);
CPrimitive* CreateTrianglePrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType);
CPrimitive* CreatePolygonPrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType);

CObjectList* GetPrimitiveList();
int InitializePrimitive();     // logs its banner and clears the list; returns 1
void DestroyPrimitive();       // logs its banner and releases every batch
void PrimitiveOnLostDevice();  // every batch releases its vertex buffer; the batches stay
void PrimitiveOnResetDevice(); // every batch makes a new one
void RenderAllPrimitives();    // Render on every batch, from the head of the list

inline constexpr ModuleSteps kPrimitiveModule = {.name = "primitive",
                                                 .start = &InitializePrimitive,
                                                 .stop = &DestroyPrimitive,
                                                 .onLostDevice = &PrimitiveOnLostDevice,
                                                 .onResetDevice = &PrimitiveOnResetDevice};
