// CSprite, a batch of pre-transformed textured triangles for one blend mode and up to four
// texture stages, and the sprite module that lists every batch.
//
// A batch collects triangles (in practice quads cut in two) in system memory while a frame
// is built and draws them with one DrawPrimitive call from one dynamic vertex buffer. On the
// way in each triangle can be pulled toward a centre by its priority (a cheap perspective),
// scaled about a centre (zoom), shifted by the screen offset and clipped to a rectangle; in
// sort mode the triangles are bucketed by priority and drawn from 65535 (back) to 0 (front),
// those of one priority in the order first, then newest to oldest.
//
// Vertices follow the 2D convention: screen pixels plus the screen offset, z = priority /
// 65536, rhw 1 for flat quads; texture coordinates over each texture's requested size, with
// the texel offset inside every edge (the one-colour DrawQuad forms use no offset).
//
// All memory is taken at creation; nothing flushes by itself. A push into a full batch is
// refused and reported (0). Render draws the batch and keeps it (sorted or not), so it can
// be drawn again, also after a device reset; owners call Clear once a frame. The object
// holds 65536 bucket heads (512 KiB): make it with CreateSprite, never on the stack. Main
// thread only: the clip scratch area is shared by all batches.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/float_geometry.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "graphics/sprite_vertex.h"

class CTexture;

inline constexpr int kSpriteStageCount = 4;
inline constexpr int kSpriteBucketCount = 65536;
inline constexpr float kMaxSpritePriority = 65535.0f;

// One triangle of a sorted batch, chained behind the others of its priority bucket.
struct SpriteSortRecord {
    SpriteVertex vertex[3];
    SpriteSortRecord* next;
};

class CSprite : public CListBase {
public:
    // Links the object at the head of the sprite list and logs its creation line; an empty
    // batch of no capacity. CreateSprite does the rest.
    CSprite();
    // Takes the vertex buffer's bytes off the video-memory counter (when they were counted),
    // logs, frees the memory blocks and releases the textures and the vertex buffer.
    ~CSprite() override;

    // Adds the triangle v[0], v[1], v[2] (transformed in place): 1 when taken, 0 when refused
    // (a full batch, or clipped away). Clipped pieces that do not all fit: none is added in
    // an unsorted batch, those that fit in a sorted one (0 either way). Priorities outside
    // 0-65535 sort into the nearest end bucket.
    virtual int PushTriangle(SpriteVertex* v, float priority);
    // Uploads the batch into the vertex buffer (DISCARD): the device's result, or
    // D3DERR_INVALIDCALL while there is no vertex buffer.
    virtual HRESULT Flush();
    virtual void ReleaseVertexBuffer(); // the vertex buffer goes (nothing when there is none)
    // A new, empty vertex buffer for the whole capacity (the old one released first).
    virtual HRESULT CreateVertexBuffer();
    // The stage's texture is released; a valid `texture` takes its place with a reference.
    // Stages other than 0-3 are ignored.
    virtual void SetTexture(CTexture* texture, int stage);

    // The quads. Each takes the destination, the priority (0-65535; others return 0 and push
    // nothing), one source rectangle per stage (in texels of that stage's texture), the
    // colours (four for top-left, top-right, bottom-right, bottom-left, or one for all),
    // its further arguments and the number of stages that get texture coordinates (stages
    // without a texture get none: 0). Corners c0-c3 carry the source's top-left, top-right,
    // bottom-right and bottom-left and are pushed as (c0, c1, c2) and (c2, c3, c0). Result 1
    // when both triangles went in; 0 when the batch could not take them (without clipping a
    // quad goes in whole or not at all).
    virtual int DrawQuad(const CFloatRect* dst, float priority, const CFloatRect* src,
                         const D3DCOLOR* colours, int stages);
    virtual int DrawQuad(const CFloatRect* dst, float priority, const CFloatRect* src,
                         D3DCOLOR colour, int stages); // texel offset 0
    virtual int DrawQuad(const RECT* dst, float priority, const RECT* src, const D3DCOLOR* colours,
                         int stages);
    virtual int DrawQuad(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                         int stages); // texel offset 0
    // Turned by `angle` (65536 a turn, clockwise on the screen) about (left + ox, top + oy).
    virtual int DrawQuadRotate(const CFloatRect* dst, float priority, const CFloatRect* src,
                               const D3DCOLOR* colours, int angle, float ox, float oy, int stages);
    virtual int DrawQuadRotate(const CFloatRect* dst, float priority, const CFloatRect* src,
                               D3DCOLOR colour, int angle, float ox, float oy, int stages);
    virtual int DrawQuadRotate(const RECT* dst, float priority, const RECT* src,
                               const D3DCOLOR* colours, int angle, int ox, int oy, int stages);
    virtual int DrawQuadRotate(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                               int angle, int ox, int oy, int stages);
    // Rotated about its centre by angleX, angleY, angleZ (CMatrix::RotationXYZ) and seen in
    // perspective from 4 x its larger half side: rhw = distance / depth. angleZ alone turns
    // it counter-clockwise. A quad of no size pushes nothing (result 1).
    virtual int DrawQuadRotate3D(const CFloatRect* dst, float priority, const CFloatRect* src,
                                 const D3DCOLOR* colours, int angleY, int angleX, int angleZ,
                                 int stages);
    virtual int DrawQuadRotate3D(const CFloatRect* dst, float priority, const CFloatRect* src,
                                 D3DCOLOR colour, int angleY, int angleX, int angleZ, int stages);
    virtual int DrawQuadRotate3D(const RECT* dst, float priority, const RECT* src,
                                 const D3DCOLOR* colours, int angleY, int angleX, int angleZ,
                                 int stages);
    virtual int DrawQuadRotate3D(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                                 int angleY, int angleX, int angleZ, int stages);
    // Four free corners c0-c3.
    virtual int DrawQuadFree(const CFloatPoint corners[4], float priority, const CFloatRect* src,
                             const D3DCOLOR* colours, int stages);
    virtual int DrawQuadFree(const CFloatPoint corners[4], float priority, const CFloatRect* src,
                             D3DCOLOR colour, int stages);
    virtual int DrawQuadFree(const POINT corners[4], float priority, const RECT* src,
                             const D3DCOLOR* colours, int stages);
    virtual int DrawQuadFree(const POINT corners[4], float priority, const RECT* src,
                             D3DCOLOR colour, int stages);

    // A ribbon through `count` points, each widened by halfWidths[i] across angles[i] (the
    // half-width vector is (0, w) turned by the angle) in colours[i]; stage 0's source
    // spread along it (v from top to bottom), stages 1-3 at 0. Each segment's two
    // triangles are pushed on their own, so a batch that fills up keeps the segments that
    // fitted. 1 when every triangle went in (also for fewer than two points); 0 for a
    // priority out of range or a triangle refused.
    virtual int DrawRibbon(const CFloatPoint* points, float priority, const float* halfWidths,
                           const int* angles, const D3DCOLOR* colours, const CFloatRect* source,
                           int count);
    virtual int DrawRibbon(const float* xs, const float* ys, float priority,
                           const float* halfWidths, const int* angles, const D3DCOLOR* colours,
                           const RECT* source, int count);

    // Uploads and draws the batch (Sub through the effect pass) and keeps it. Nothing at all
    // for an empty batch, without a vertex buffer or when the upload fails.
    virtual void Render();
    // Pulls positions toward (cx, cy) by 65536 / (65536 + (priority - z0) k).
    virtual void SetPerspective(float cx, float cy, float z0, float k);
    virtual void ClearPerspective();
    // Scales positions about (cx, cy).
    virtual void SetZoom(float cx, float cy, float scale);
    virtual void ClearZoom();
    virtual void SetSortMode(int on); // then Clear
    // With a rectangle: clipping to it on (edges included). Null: off.
    virtual void SetClipRect(const RECT* rect);
    // Empties the batch (counts and sort buckets); textures and switches stay.
    virtual void Clear();

    std::uint32_t GetCount() const { return count_; }
    std::uint32_t GetMaxPolygon() const { return maxPolygon_; }
    int GetBlendType() const { return blend_; }
    int GetStageCount() const { return stageCount_; }
    int GetStride() const { return stride_; }
    DWORD GetVertexFormat() const { return fvf_; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; } // no reference
    CTexture* GetStageTexture(int stage) const;

private:
    friend CSprite* CreateSprite(int quads, int stages, int blend, ProgressCallback progress);

    // Texture coordinates of a quad's edges, per stage.
    struct QuadCoords {
        float uL[kSpriteStageCount];
        float vT[kSpriteStageCount];
        float uR[kSpriteStageCount];
        float vB[kSpriteStageCount];
    };
    // For the stages below `stages` that hold a texture, from src[stage] (CFloatRect or
    // RECT) with the texel offset inside each edge; 0 for the others.
    template <typename Rect>
    QuadCoords Coords(const Rect* src, int stages, float texelOffset) const;
    // The core of every quad form: corners c0-c3 (rhw per corner, or 1), pushed as two
    // triangles.
    int PushQuad(const float x[4], const float y[4], const float* rhw, float priority,
                 const QuadCoords& uv, const D3DCOLOR colours[4]);
    int Rotate3D(float left, float top, float hw, float hh, float priority, const QuadCoords& uv,
                 const D3DCOLOR colours[4], int angleY, int angleX, int angleZ);
    int Ribbon(const float* xs, const float* ys, const CFloatPoint* points, float priority,
               const float* halfWidths, const int* angles, const D3DCOLOR* colours, float left,
               float top, float right, float bottom, int count);
    // PushTriangle, 0 only when the batch had no room (a triangle clipped away is no
    // refusal).
    int Take(SpriteVertex* v, float priority);
    void Insert(const SpriteVertex* v, float priority); // into its bucket (sort mode)
    void Append(const SpriteVertex* v, int triangles);  // to the system copy (unsorted)

    std::array<CTexture*, kSpriteStageCount> textures_{};
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    int blend_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t maxPolygon_ = 0;
    int stageCount_ = 0;
    int stride_ = 0;
    DWORD fvf_ = 0;
    std::uint32_t byteCount_ = 0;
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
    int lowBucket_ = kSpriteBucketCount;
    int highBucket_ = -1;
    std::array<SpriteSortRecord*, kSpriteBucketCount> buckets_{};
    SpriteSortRecord* records_ = nullptr; // maxPolygon_ records
    std::uint8_t* systemCopy_ = nullptr;  // stride x 3 x maxPolygon_ bytes
    std::int32_t countedBytes_ = 0;       // added to the video-memory counter at creation
};

// A batch for `quads` quads (2 x quads triangles) with `stages` texture stages (0-4;
// stride 20 + 8 n, format 0x44 + 0x100 n) in blend mode `blend` (0-7). Logs its creation;
// `progress` is not called. A failed vertex buffer leaves the batch without one (it draws
// nothing until a reset makes one); failed memory leaves it without capacity.
CSprite* CreateSprite(int quads, int stages, int blend, ProgressCallback progress);

CObjectList* GetSpriteList();
int InitializeSprite();     // logs its banner and clears the list; returns 1
void DestroySprite();       // logs its banner and releases every sprite
void SpriteOnLostDevice();  // every sprite releases its vertex buffer; the batches stay
void SpriteOnResetDevice(); // every sprite makes a new, empty one
void RenderAllSprites();    // Render on every sprite, from the head of the list

inline constexpr ModuleSteps kSpriteModule = {.name = "sprite",
                                              .start = &InitializeSprite,
                                              .stop = &DestroySprite,
                                              .onLostDevice = &SpriteOnLostDevice,
                                              .onResetDevice = &SpriteOnResetDevice};
