// CListSprite, ribbons drawn as triangle strips straight from a dynamic vertex buffer, and
// the list-sprite module that lists them.
//
// A ribbon follows a list of points, each with its own half width, angle and colour: the
// vector (0, half width) turned by the angle (65536 a turn) gives the band's two edges at
// that point. One rectangle of one texture runs across the band (u from the first edge to
// the second) and along it (v evenly from the top to the bottom of the rectangle, the
// texel offset inside every edge). Vertices follow the 2D convention: the screen offset on
// the positions, z = priority / 65536, rhw 1.
//
// Each strip is written into the vertex buffer when it is added (NOOVERWRITE, at its own
// place), so nothing is copied at Render; one DrawPrimitive call draws each strip. The
// strips stay until Reset, and Render may draw them again. A device loss takes them with the
// vertex buffer: the new buffer after the reset is empty and so is the object, until its
// owner adds strips again. Main thread only.
#pragma once

#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "draw2d/textured_vertex.h"

class CTexture;

// A strip holds at most this many points, an object at most this many vertices (the vertex
// buffer's size must stay well inside 32 bits); larger requests are cut down to them.
inline constexpr int kMaxListSpritePoints = 65536;
inline constexpr std::uint32_t kMaxListSpriteVertices = 1u << 20;

class CListSprite : public CListBase {
public:
    // Links the object at the head of the list-sprite list and logs its creation line; an
    // object of no capacity. CreateListSprite does the rest.
    CListSprite();
    // Logs, releases the texture and the vertex buffer.
    ~CListSprite() override;

    // The vertex buffer goes, and with it every strip (the counts return to 0).
    virtual void ReleaseVertexBuffer();
    // A new, empty vertex buffer of the whole capacity (the old one and its strips go first).
    virtual HRESULT CreateVertexBuffer();
    // The texture held is released; a valid `texture` takes its place with a reference.
    // 1 when that texture (or, for null, no texture) is held; 0 for a texture that is not
    // valid, which leaves none held.
    virtual int SetTexture(CTexture* texture);
    // A strip through the points of the arrays (one value each per point): positions,
    // priorities (0-65535, as z / 65536), half widths, angles and colours; `source` in texels
    // of the texture (null: all coordinates 0). 1 when the strip was written; 0 when the
    // object is full (until Reset), an array is null, there is no vertex buffer or its lock
    // failed (nothing is added then).
    virtual int AddStrip(const float* x, const float* y, const float* priorities,
                         const float* halfWidths, const int* angles, const D3DCOLOR* colours,
                         const RECT* source);
    // Draws every strip added since the last Reset (Sub through the effect pass); the strips
    // stay. A strip of one point has no triangle and is not drawn.
    virtual void Render();
    virtual void Reset(); // no strips

    int GetStripCount() const { return stripCount_; }
    int GetMaxStrips() const { return maxStrips_; }
    int GetPointsPerStrip() const { return points_; }
    int GetVerticesPerStrip() const { return verticesPerStrip_; }
    std::uint32_t GetWriteOffset() const { return writeOffset_; }
    int GetBlendType() const { return blend_; }
    CTexture* GetTexture() const { return texture_; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer_; } // no reference

private:
    friend CListSprite* CreateListSprite(int maxStrips, int points, int blend,
                                         ProgressCallback progress);

    std::uint32_t BufferBytes() const;

    CTexture* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    int blend_ = 0;
    int stripCount_ = 0;
    int maxStrips_ = 0;
    int points_ = 0;
    int verticesPerStrip_ = 0;
    std::uint32_t writeOffset_ = 0;
    int stride_ = sizeof(TexturedVertex);
    DWORD fvf_ = kTexturedVertexFormat;
};

// An object for `maxStrips` strips of `points` points each in blend mode `blend` (0-7).
// Calls `progress` (when given) with 0 before and after making the vertex buffer and logs
// the sizes. Counts below 1 give an object that takes no strip; a failed vertex buffer one
// that takes none until a device reset makes the buffer.
CListSprite* CreateListSprite(int maxStrips, int points, int blend, ProgressCallback progress);

CObjectList* GetListSpriteList();
int InitializeListSprite();     // logs its banner and clears the list; returns 1
void DestroyListSprite();       // logs its banner and releases every list sprite
void ListSpriteOnLostDevice();  // every object releases its vertex buffer and its strips
void ListSpriteOnResetDevice(); // every object makes a new, empty one
void RenderAllListSprites();    // Render on every object, from the head of the list

inline constexpr ModuleSteps kListSpriteModule = {.name = "list sprite",
                                                  .start = &InitializeListSprite,
                                                  .stop = &DestroyListSprite,
                                                  .onLostDevice = &ListSpriteOnLostDevice,
                                                  .onResetDevice = &ListSpriteOnResetDevice};
