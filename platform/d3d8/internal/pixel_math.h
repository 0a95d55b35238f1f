// The arithmetic that every path of the pixel pipeline shares, so that the general
// pipeline and the one-pass 2D span path round exactly alike: fixed-point texel
// coordinates, addressing, bilinear weights, modulation and the preset blends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "d3d8/d3d8.h"
#include "rasterizer.h"

namespace d3d8_internal {

inline constexpr int kChunk = 64; // pixels the pipeline shades in one go
// Room after the rows of texels that the span loops write, so that the eight-pixel loops
// may store whole groups: FilterColumns writes up to count rounded up to eight.
inline constexpr int kRowSlack = 8;

// Asks for the cache lines of the `bytes` from `offset` bytes after p ahead of use; they
// need not lie in any object (prefetches never fault).
inline void Prefetch(const void* p, std::size_t offset, std::size_t bytes) {
#if defined(__SSE2__)
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(p) + offset;
    const std::uintptr_t first = start & ~std::uintptr_t(63);
    const std::uintptr_t end = start + bytes;
    for (std::uintptr_t line = first; line < end; line += 64)
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
#else
    (void)p;
    (void)offset;
    (void)bytes;
#endif
}

// x / 255 rounded, for x up to 255 * 255; ties never occur.
inline std::uint32_t Div255(std::uint32_t x) {
    return (x + 127) / 255;
}
inline std::uint32_t Ch(std::uint32_t c, int shift) {
    return c >> shift & 0xFF;
}

// 16.16 fixed point of a texel coordinate, rounded, for any finite value in range.
inline std::int64_t ToFixed(double t) {
    constexpr std::int64_t kBiasInt = std::int64_t(1) << 46;
    constexpr double kBias = double(kBiasInt);
    if (!(t > -1048576.0 && t < 1048576.0)) t = 0.0;
    return std::int64_t(t * 65536.0 + 0.5 + kBias) - kBiasInt;
}

// 32.32 fixed point of a texel coordinate; the same rounding as ToFixed once shifted.
// floor(y) by truncation and a correction: exact for |y| < 2^53, and no library call.
inline std::int64_t ToFixed32(double t) {
    if (!(t > -1048576.0 && t < 1048576.0)) t = 0.0;
    const double y = t * 4294967296.0 + 0.5;
    const std::int64_t truncated = std::int64_t(y);
    return double(truncated) > y ? truncated - 1 : truncated;
}

// The depth buffer's value of z: clamped to 0..1 and rounded to steps of 1 / maxValue.
inline std::uint64_t DepthValue(double z, double maxValue) {
    return std::uint64_t(std::clamp(z, 0.0, 1.0) * maxValue + 0.5);
}

// Texel index for a texture of `size` texels; -1 selects the border colour.
inline int Address(std::int64_t i, int size, DWORD mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: {
        const std::int64_t period = 2 * std::int64_t(size);
        std::int64_t m = i % period;
        if (m < 0) m += period;
        return int(m < size ? m : period - 1 - m);
    }
    case D3DTADDRESS_CLAMP:
        return int(std::clamp<std::int64_t>(i, 0, size - 1));
    case D3DTADDRESS_BORDER:
        return (i < 0 || i >= size) ? -1 : int(i);
    case D3DTADDRESS_MIRRORONCE: {
        const std::int64_t m = i < 0 ? -i - 1 : i;
        return int(std::min<std::int64_t>(m, size - 1));
    }
    default: {
        if ((size & (size - 1)) == 0) return int(i & (size - 1));
        std::int64_t m = i % size;
        return int(m < 0 ? m + size : m);
    }
    }
}

// a + (b - a) * w / 256 per channel, w in 0..256, rounded.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb =
        ((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8 & 0x00FF00FFu;
    const std::uint32_t ag =
        ((a >> 8 & 0x00FF00FFu) * iw + (b >> 8 & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// Bilinear filtering: each column's two texels by the vertical weight first, then the
// two columns by the horizontal weight, rounding at each step. All paths use this order.
inline std::uint32_t Bilinear(std::uint32_t c00, std::uint32_t c01, std::uint32_t c10,
                              std::uint32_t c11, std::uint32_t wu, std::uint32_t wv) {
    return Lerp(Lerp(c00, c10, wv), Lerp(c01, c11, wv), wu);
}

// The 8-bit weight of a 16.16 coordinate already moved back by half a texel.
inline std::uint32_t WeightOf(std::int64_t fixed16) {
    return std::uint32_t(((fixed16 & 0xFFFF) + 128) >> 8);
}

#if defined(__SSE2__)
// Weight vectors by weight 0..256: eight lanes of 256 - w, eight of w, and four of each.
struct WeightTables {
    __m128i inverse[257];
    __m128i weight[257];
    __m128i split[257]; // 256 - w in lanes 0-3, w in lanes 4-7
    WeightTables() {
        for (int w = 0; w <= 256; ++w) {
            inverse[w] = _mm_set1_epi16(short(256 - w));
            weight[w] = _mm_set1_epi16(short(w));
            split[w] = _mm_set_epi16(short(w), short(w), short(w), short(w), short(256 - w),
                                     short(256 - w), short(256 - w), short(256 - w));
        }
    }
};
extern const WeightTables kWeights;

// x / 255 rounded in each 16-bit lane, for x up to 255 * 255: the same as Div255. With
// y = x + 128, (y * 257) >> 16 is (y + (y >> 8)) >> 8, as y * 257 = 256 (y + (y >> 8)) + b
// for some b < 256 and no multiple of 65536 lies between those two.
inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
#endif

// Bilinear of the texel pairs (p0[0], p0[1]) above (p1[0], p1[1]).
inline std::uint32_t BilinearPair(const std::uint32_t* p0, const std::uint32_t* p1,
                                  std::uint32_t wu, std::uint32_t wv) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i top =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero);
    // Both columns at once: top * (256 - wv) + bottom * wv, each lane below 65536.
    __m128i columns = _mm_add_epi16(_mm_mullo_epi16(top, kWeights.inverse[wv]),
                                    _mm_mullo_epi16(bottom, kWeights.weight[wv]));
    columns = _mm_srli_epi16(_mm_add_epi16(columns, half), 8);
    columns = _mm_mullo_epi16(columns, kWeights.split[wu]);
    columns =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(columns, _mm_srli_si128(columns, 8)), half), 8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(columns, columns)));
#else
    return Bilinear(p0[0], p0[1], p1[0], p1[1], wu, wv);
#endif
}

// Texture times colour, per channel.
inline std::uint32_t Modulate4(std::uint32_t a, std::uint32_t b) {
    std::uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8)
        r |= Div255(Ch(a, sh) * Ch(b, sh)) << sh;
    return r;
}

// Blending kinds with their own loops.
enum class BlendKind { Replace, Normal, Add, General };

BlendKind KindOf(const PipelineState& state);

// One pixel of the preset blends: source over the pixel at p.
template <typename C, BlendKind Kind> inline void BlendPreset(std::uint8_t* p, std::uint32_t s) {
    using u32 = std::uint32_t;
    if constexpr (Kind == BlendKind::Replace) {
        C::Encode(p, s);
    } else if constexpr (Kind == BlendKind::Normal) {
        const u32 a = s >> 24;
        if (a == 255) {
            C::Encode(p, s);
            return;
        }
        if (a == 0) return;
        const u32 d = C::Decode(p);
        // Two channels per word: each lane is at most 255 * 255, rounded as Div255.
        u32 rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * (255 - a) + 0x00800080u;
        u32 ag = (s >> 8 & 0x00FF00FFu) * a + (d >> 8 & 0x00FF00FFu) * (255 - a) + 0x00800080u;
        rb = (rb + (rb >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
        ag = (ag + (ag >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
        C::Encode(p, rb | ag << 8);
    } else {
        const u32 a = s >> 24;
        if (a == 0) return;
        const u32 d = C::Decode(p);
        u32 rb = (s & 0x00FF00FFu) * a + 0x00800080u;
        u32 ag = (s >> 8 & 0x00FF00FFu) * a + 0x00800080u;
        rb = ((rb + (rb >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu) + (d & 0x00FF00FFu);
        ag = ((ag + (ag >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu) + (d >> 8 & 0x00FF00FFu);
        // Lanes above 255 saturate.
        const u32 rbOver = rb & 0x01000100u, agOver = ag & 0x01000100u;
        rb = (rb | (rbOver - (rbOver >> 8))) & 0x00FF00FFu;
        ag = (ag | (agOver - (agOver >> 8))) & 0x00FF00FFu;
        C::Encode(p, rb | ag << 8);
    }
}

} // namespace d3d8_internal
