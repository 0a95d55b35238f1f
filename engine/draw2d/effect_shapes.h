// The 2D effect shapes: untextured screen-space rectangles, lines, outlines and filled
// triangles, circles, stars and ellipses, points, shaded rings, two small pseudo-3D shapes
// and a colour ribbon, each drawn at once with one DrawPrimitiveUP call (the ellipses with
// one call per step or row) onto the current render target. Nothing is batched.
//
// The routines set no state: draw them between SetupEffectBlend(mode) and
// FinishEffectBlend() (graphics/effect_blend.h), which set the states they rely on and draw
// Sub. Positions are screen pixels without the screen offset (FillBox alone shifts by
// -0.5); z is 0 and rhw 1. Angles are 65536 units a turn. Each returns the primitive total
// of this second after adding what it drew (AddPrimitiveCount). The vertex stores are
// shared statics: main thread only, not reentrant.
#pragma once

#include <cstdint>

#include "d3d8/d3d8.h"

// Outline circles and stars take at most this many segments (65 vertices).
inline constexpr int kMaxOutlineSegments = 64;
// Filled circles and stars take at most this many (centre, segments and the closing copy).
inline constexpr int kMaxFillSegments = 48;
// The colour ribbon samples at most this many points (two vertices each).
inline constexpr int kMaxRibbonSamples = 32;
// The filled ellipse's row table: rows of the screen beyond it are not filled.
inline constexpr int kEllipseRows = 4096;
// Ellipses of a larger radius (or r, a or b below 1) draw nothing: their walk would take
// millions of draw calls, all off the screen.
inline constexpr int kMaxEllipseRadius = 32768;

// Corners (left, top), (right, top), (right, bottom), (left, bottom) in colours[0..3].
std::uint32_t DrawGradientRect(const RECT* rect, const D3DCOLOR colours[4]);
std::uint32_t DrawLine(float x1, float y1, float x2, float y2, D3DCOLOR colour);
// The outline through the four corners, closed.
std::uint32_t DrawBox(const RECT* rect, D3DCOLOR colour);
// The rectangle filled; its corners shifted by -0.5 to cover its pixels exactly.
std::uint32_t FillBox(const RECT* rect, D3DCOLOR colour);
std::uint32_t DrawPoint(float x, float y, D3DCOLOR colour);
// Corners at angle, +120 and +240 degrees, at (cx + r cos, cy - r sin): counter-clockwise
// on the screen.
std::uint32_t DrawTriangle(float cx, float cy, float radius, int angle, D3DCOLOR colour);
std::uint32_t FillTriangle(float cx, float cy, float radius, int angle, D3DCOLOR colour);
// `segments` chords (at most kMaxOutlineSegments; below 1 nothing), point i at angle
// i * 65536 / segments on (cx + r cos, cy + r sin).
std::uint32_t DrawCircle(float cx, float cy, float radius, int segments, D3DCOLOR colour);
// As DrawCircle with radius at even points and radius * ratio at odd ones. An odd count
// (or one below 2) draws nothing.
std::uint32_t DrawStar(float cx, float cy, float radius, float ratio, int points, D3DCOLOR colour);
// A fan from the centre (at most kMaxFillSegments segments; below 1 nothing).
std::uint32_t FillCircle(float cx, float cy, float radius, int segments, D3DCOLOR colour);
// As FillCircle with radius * ratio at odd points and radius at even ones; odd counts (or
// below 2) draw nothing.
std::uint32_t FillStar(float cx, float cy, float radius, float ratio, int points, D3DCOLOR colour);
// A five-pointed star: ten points, the first at angle 0 on the inner radius 0.39 r.
std::uint32_t FillStar5(float cx, float cy, float radius, D3DCOLOR colour);
// The ellipse a x^2 + b y^2 = r^2 about (cx, cy) as points, one call of four points per
// step of a midpoint walk; its points with x = 0 are left out.
std::uint32_t DrawEllipse(int cx, int cy, int r, int a, int b, D3DCOLOR colour);
// The same ellipse filled, one line per screen row.
std::uint32_t FillEllipse(int cx, int cy, int r, int a, int b, D3DCOLOR colour);
// A ring of 24 sections from the radius in `colour` fading to transparent at the inner
// radius int(radius * ratio).
std::uint32_t DrawRing(float cx, float cy, float radius, float ratio, D3DCOLOR colour);
// DrawRing's ring turned by yaw, pitch and roll (radians) and seen in perspective from a
// distance of 3 times the larger radius.
std::uint32_t DrawRing3D(float cx, float cy, float radius, float ratio, float yaw, float pitch,
                         float roll, D3DCOLOR colour);
// A triangle of corners at 0, 120 and 240 degrees on the radius `size`, turned and seen as
// DrawRing3D's ring. With `shade` nonzero its colour's RGB is darkened by how far it faces
// away: face-on keeps it, edge-on halves it; alpha stays.
std::uint32_t DrawTriangle3D(float cx, float cy, float size, float yaw, float pitch, float roll,
                             D3DCOLOR colour, int shade);
// A strip through every step-th of `count` points (at most kMaxRibbonSamples of them), each
// widened by width[i] across its angle[i]. Step below 1 or fewer than two samples draw
// nothing.
std::uint32_t DrawColorRibbon(int count, int step, const float x[], const float y[],
                              const float width[], const int angle[], const D3DCOLOR colour[]);
