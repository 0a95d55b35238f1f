// Clipping of 2D sprite vertices against a rectangle, into a fan of triangles.
#pragma once

#include "d3d8/d3d8.h"
#include "graphics/sprite_vertex.h"

inline constexpr int kClipMaxInput = 4;
inline constexpr int kClipMaxTriangles = 6;

// Clips the polygon of `count` vertices (3 or 4; other counts give 0) to the rectangle,
// edges included, and writes a fan of triangles (3 vertices each, room for
// kClipMaxTriangles) into `outTriangles`. Positions, depth, rhw and texture coordinates
// interpolate linearly, colours per 8-bit channel truncated. Returns the triangle count,
// 0 when nothing is left (or a twisted polygon would need more room).
int ClipPolygonToRect(const SpriteVertex* in, SpriteVertex* outTriangles, const RECT* r, int count);
