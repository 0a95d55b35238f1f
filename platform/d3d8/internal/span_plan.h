// What the one-pass path of 2D drawing prepares once per primitive, so that each span
// only computes where it starts (see span.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

// What the one-pass path does with a row of texels.
struct Combiner {
    D3DFORMAT format = D3DFMT_X8R8G8B8; // of the target
    int kind = 0;                       // BlendKind: Replace, Normal or Add
    bool modulate = false;              // texel times `factor`, per channel
    std::uint32_t factor = 0xFFFFFFFFu;
    // The alpha test as an interval: alpha passes when (lo <= alpha <= hi) != invert.
    int alphaLo = 0, alphaHi = 255;
    bool alphaInvert = false;
    // The end of the target pixels the spans may touch (their rows, to the end of the last
    // row a raster thread owns): groups of pixels that end before it may be loaded and
    // stored whole, keeping the pixels they do not draw as they were.
    const std::uint8_t* targetEnd = nullptr;
};

// Combines n texels into the n target pixels from `out` (the first pixel's bytes).
using CombineFunction = void (*)(const Combiner& combiner, const std::uint32_t* texels, int n,
                                 std::uint8_t* out);

// The depth test and write of the spans, where the draw has a depth buffer: the general
// pipeline's, pixel by pixel (depth from the z plane, rounded to the buffer's bits).
struct DepthPlan {
    bool on = false;
    bool test = false, write = false;
    DWORD func = D3DCMP_LESSEQUAL;
    std::uint8_t* bits = nullptr; // the depth buffer's first row
    std::size_t pitch = 0;
    int width = 0;                 // pixels a row
    unsigned bytes = 0, shift = 0; // per pixel, and of the depth field
    double maxValue = 0;           // 2^bits - 1
    // A flat z plane (dx and dy zero) gives every pixel the same depth, `value`.
    bool constant = false;
    std::uint64_t value = 0;
};

struct SpanPlan;
struct StageState;
struct RowStep;
struct Plane;

// A whole span in one pass: a bilinear row with dv != 0 known to stay inside the texture,
// sampled from `first` for n pixels from (x, y) and combined, through the depth test and
// write where the plan has them, into the target pixels from `out`.
using FusedSpanFunction = void (*)(const SpanPlan& plan, const StageState& st, const RowStep& first,
                                   const Plane& z, int y, int x, int n, std::uint8_t* out);
// CombineWithDepth's work in one pass (see span.h).
using DepthCombineFunction = void (*)(const SpanPlan& plan, const Plane* z, int y, int x,
                                      const std::uint32_t* texels, int n, std::uint8_t* out);

struct SpanPlan {
    bool fast = false;           // the primitive's spans take the one-pass path
    bool linear = false;         // bilinear filtering
    bool steep = false;          // steps above 4096 texels a pixel: always restart per chunk
    std::int64_t du = 0, dv = 0; // texel steps per pixel along a row, 32.32 fixed point
    Combiner combiner;
    CombineFunction combine = nullptr; // the loop for the combiner and the target format
    std::uint8_t* bits = nullptr;      // the target's first row
    std::size_t pitch = 0;
    unsigned bytes = 0; // per target pixel
    DepthPlan depth;
    // The one-pass loops for the plan where the processor and the plan allow them, else
    // null (ChooseFusedLoops).
    FusedSpanFunction fused = nullptr;
    DepthCombineFunction depthCombine = nullptr;
    // Where the last span started in u, remembered when u does not change down the rows
    // (its plane's dy is 0): the spans of an upright quad all start in the same column, and
    // the start is then the same value without recomputing it.
    bool uByColumn = false;
    mutable int lastColumn = -1;
    mutable std::int64_t lastU = 0;
};

// What PrepareSpans derives from the pipeline state alone: a rasteriser keeps it from one
// primitive to the next while the state stays the same (the two triangles of a quad, a
// batch, draws under one unchanged device state). The factor colour only decides whether
// the texels are modulated, so the loops are kept for either case.
struct CombineChoice {
    bool valid = false;
    bool wide = false; // the AVX2 loops were on (HasAvx2)
    Combiner combiner; // MakeCombiner's, but for the factor (and targetEnd, by the rows)
    struct Loops {
        CombineFunction combine = nullptr; // null: not chosen yet
        // The one-pass loops, known where the state has no depth test or write: they then
        // follow from the combiner and the filter (`linear`) alone.
        bool loopsKnown = false;
        bool linear = false;
        FusedSpanFunction fused = nullptr;
        DepthCombineFunction depthCombine = nullptr;
    };
    Loops loops[2]; // without and with modulation
};

} // namespace d3d8_internal
