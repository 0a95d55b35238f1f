// Pieces of the AVX2 span loops that several of them share (span_avx2.cpp, span_fused.cpp,
// span_normal_avx2.cpp), compiled for AVX2 inside functions that are themselves only called
// where the processor has it. Included only where those files build their AVX2 loops.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "pixel_math.h"

#define AVX2_FUNCTION __attribute__((target("avx2")))
#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#define AVX2_LAMBDA __attribute__((target("avx2")))

namespace d3d8_internal {

// The 16-bit bilinear weights of four pixels (one a 64-bit lane of 16.16 coordinates moved
// back half a texel, before the rounding) in all four 16-bit lanes of their 64-bit lane.
AVX2_INLINE __m256i LinearWeights(__m256i coordinate) {
    const __m256i w64 =
        _mm256_srli_epi64(_mm256_add_epi64(_mm256_and_si256(_mm256_srli_epi64(coordinate, 16),
                                                            _mm256_set1_epi64x(0xFFFF)),
                                           _mm256_set1_epi64x(128)),
                          8);
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(w64, 0), 0);
}

// Bilinear filtering of four pixels from their texel pairs: `top` holds each pixel's two
// texels in its 64-bit lane, `bottom` the pair below; uq and vq the pixels' coordinates
// (as LinearWeights takes them). BilinearPair's arithmetic, lane for lane: the columns by
// the vertical weight first, then the two columns by the horizontal one. The result: the
// four pixels' channels in 16-bit lanes, pixels 0, 1 | 2, 3.
AVX2_INLINE __m256i BilinearFourWords(__m256i top, __m256i bottom, __m256i uq, __m256i vq) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    // Each pixel's weights in the four channel lanes of its 64-bit lane: in the order of
    // the left (and of the right) texels once the pairs are split.
    const __m256i wv = LinearWeights(vq), wu = LinearWeights(uq);
    const __m256i iwv = _mm256_sub_epi16(full, wv);
    // Left texels of pixels 0, 1 (2, 3) in the low half of each 128-bit lane, right ones in
    // the high half.
    const __m256i t = _mm256_shuffle_epi32(top, 0xD8), b = _mm256_shuffle_epi32(bottom, 0xD8);
    const __m256i left = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), iwv),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wv)),
                         half),
        8);
    const __m256i right = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), iwv),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wv)),
                         half),
        8);
    // Left column by 256 - wu, right by wu.
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(full, wu)),
                                          _mm256_mullo_epi16(right, wu)),
                         half),
        8);
}

// BilinearFourWords' pixels as four texels.
AVX2_INLINE __m128i BilinearFour(__m256i top, __m256i bottom, __m256i uq, __m256i vq) {
    const __m256i words = BilinearFourWords(top, bottom, uq, vq);
    return _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08));
}

// Eight texels from BilinearFourWords of pixels 0 - 3 (`first`) and 4 - 7 (`second`).
AVX2_INLINE __m256i TexelsOfWords(__m256i first, __m256i second) {
    // Packed: 0, 1, 4, 5 | 2, 3, 6, 7.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
}

// The texel pair at p (two neighbouring texels) as one 64-bit value.
AVX2_INLINE long long TexelPair(const std::uint32_t* p) {
    long long pair;
    std::memcpy(&pair, p, 8);
    return pair;
}

// x / 255 rounded per 16-bit lane, as Div255x8.
AVX2_INLINE __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Eight texels from `from`; a tail group (`tail`) loads only the lanes of `inTail`, the
// others being 0.
AVX2_INLINE __m256i LoadTexels(const std::uint32_t* from, bool tail, __m256i inTail) {
    return tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(from), inTail)
                : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// The channels of the texels `s` in 16-bit lanes (slo, shi); with Modulate, each multiplied
// by its channel of `factors` (in 16-bit lanes) and divided by 255, and `s` repacked from
// them.
template <bool Modulate>
AVX2_INLINE void ModulateTexels(__m256i& s, __m256i& slo, __m256i& shi, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    slo = _mm256_unpacklo_epi8(s, zero);
    shi = _mm256_unpackhi_epi8(s, zero);
    if constexpr (Modulate) {
        slo = Div255x16(_mm256_mullo_epi16(slo, factors));
        shi = Div255x16(_mm256_mullo_epi16(shi, factors));
        s = _mm256_packus_epi16(slo, shi);
    }
}

// The Normal blend of the texels' channels (slo, shi: 16-bit lanes) into the pixels d:
// s * a + d * (255 - a) per channel (at most 255 * 255, within the lanes), divided by 255 as
// BlendPreset rounds, packed to pixels. Each pixel's alpha word is spread over its four words
// by one byte shuffle.
AVX2_INLINE __m256i NormalBlend(__m256i slo, __m256i shi, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i max = _mm256_set1_epi16(255);
    const __m256i alphaWords =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                         6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i alo = _mm256_shuffle_epi8(slo, alphaWords);
    const __m256i ahi = _mm256_shuffle_epi8(shi, alphaWords);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero);
    const __m256i dhi = _mm256_unpackhi_epi8(d, zero);
    const __m256i lo = Div255x16(_mm256_add_epi16(
        _mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(max, alo))));
    const __m256i hi = Div255x16(_mm256_add_epi16(
        _mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(max, ahi))));
    return _mm256_packus_epi16(lo, hi);
}

// The Normal blend's shortcut: where every passing pixel (`pass`, its byte mask `passing`) is
// opaque (the inside of a sprite, or its outline against transparent texels) the passing
// pixels take their texels as they are, (s * 255 + d * 0) / 255 being s, and the others keep
// theirs. Returns 1 when it stored them, 0 when some passing pixel is translucent. `masked`:
// the eight pixels at p do not all lie in the target, so only the passing ones are touched.
template <bool Padding>
AVX2_INLINE bool StoreOpaqueTexels(int* p, __m256i s, __m256i alpha, __m256i pass, int passing,
                                   bool masked) {
    const __m256i translucent =
        _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255)), pass);
    if (!_mm256_testz_si256(translucent, translucent)) return false;
    __m256i r = s;
    if constexpr (Padding) r = _mm256_or_si256(r, _mm256_set1_epi32(int(0xFF000000u)));
    if (masked) {
        _mm256_maskstore_epi32(p, pass, r);
        return true;
    }
    if (passing != -1) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        r = _mm256_blendv_epi8(d, r, pass);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), r);
    return true;
}

// The texels `s` (channels slo, shi in 16-bit lanes) into the target pixels `d` at p by the
// blend Kind (Replace, Normal or Add), stored where `pass` (byte mask `passing`); the others
// keep their pixels. `masked` as for StoreOpaqueTexels.
template <int Kind, bool Padding>
AVX2_INLINE void BlendStore(int* p, __m256i s, __m256i slo, __m256i shi, __m256i d, __m256i pass,
                            int passing, bool masked) {
    __m256i r;
    if constexpr (Kind == int(BlendKind::Replace)) {
        r = s;
    } else if constexpr (Kind == int(BlendKind::Normal)) {
        r = NormalBlend(slo, shi, d);
    } else {
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
        const __m256i lo = Div255x16(_mm256_mullo_epi16(slo, alo));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(shi, ahi));
        r = _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), d);
    }
    if constexpr (Padding) r = _mm256_or_si256(r, _mm256_set1_epi32(int(0xFF000000u)));
    if (masked) {
        _mm256_maskstore_epi32(p, pass, r);
    } else {
        if (passing != -1) r = _mm256_blendv_epi8(d, r, pass);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), r);
    }
}

} // namespace d3d8_internal
