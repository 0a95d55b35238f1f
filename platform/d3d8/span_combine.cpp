// The one-pass path's second half: a row of texels modulated by a constant colour,
// alpha-tested and blended (Replace, Normal or Add) into the target. 32-bit targets take
// eight pixels at a time with AVX2 (span_avx2.cpp) or four with SSE2, other formats one;
// the arithmetic is BlendPreset's, lane for lane.

#include <type_traits>

#include "formats.h"
#include "pixel_math.h"
#include "span.h"
#include "span_avx2.h"

namespace d3d8_internal {
namespace {

using u32 = std::uint32_t;

// Both bounds are inclusive and the flag flips the answer. With bounds 128 and 128 inverted, alpha
// 128 fails while 127 and 129 pass.
bool AlphaPasses(const Combiner& cb, u32 alpha) {
    return (int(alpha) >= cb.alphaLo && int(alpha) <= cb.alphaHi) != cb.alphaInvert;
}

// One pixel: the reference for the four-pixel loop.
template <typename C, BlendKind Kind, bool Modulate>
inline void CombinePixel(const Combiner& cb, u32 texel, std::uint8_t* p) {
    // Modulation comes before the test, so the bounds apply to the modulated alpha, not the
    // texture's own.
    if constexpr (Modulate) texel = Modulate4(texel, cb.factor);
    if (!AlphaPasses(cb, texel >> 24)) return;
    BlendPreset<C, Kind>(p, texel);
}

template <typename C, BlendKind Kind, bool Modulate>
void CombineLoop(const Combiner& cb, const u32* texels, int n, std::uint8_t* out) {
    // Shared by both loops: with n = 10 the four-pixel loop stops at 8 and the one-pixel loop does
    // pixels 8 and 9.
    int i = 0;
#if defined(__SSE2__)
    if constexpr (C::bytes == 4) {
        // Formats without alpha store their padding byte as ones.
        constexpr bool kPadding = std::is_same_v<C, Codec<D3DFMT_X8R8G8B8>>;
        const __m128i zero = _mm_setzero_si128();
        // The factor's bytes widen to 16-bit lanes, repeated for two pixels. A product is at most
        // 255 * 255 = 65025, so the low 16 bits hold it whole.
        const __m128i factor = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cb.factor)), zero);
        const __m128i factors = _mm_unpacklo_epi64(factor, factor);
        // The compares below are strict, so each inclusive bound moves out by one: 0 to 255
        // becomes alpha > -1 and 256 > alpha. The empty interval 1 to 0 becomes alpha > 0 and 1 >
        // alpha, which no alpha meets.
        const __m128i below = _mm_set1_epi32(cb.alphaLo - 1),
                      above = _mm_set1_epi32(cb.alphaHi + 1);
        const __m128i invert = _mm_set1_epi32(cb.alphaInvert ? -1 : 0);
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
        const __m128i max = _mm_set1_epi16(255);
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
            if constexpr (Modulate) {
                slo = Div255x8(_mm_mullo_epi16(slo, factors));
                shi = Div255x8(_mm_mullo_epi16(shi, factors));
                // Repacked because the alpha test and Replace read s, while the other blends read
                // slo and shi.
                s = _mm_packus_epi16(slo, shi);
            }
            const __m128i alpha = _mm_srli_epi32(s, 24);
            __m128i pass =
                _mm_and_si128(_mm_cmpgt_epi32(alpha, below), _mm_cmpgt_epi32(above, alpha));
            pass = _mm_xor_si128(pass, invert);
            // Normal and Add leave the target as it is where alpha is 0.
            if constexpr (Kind != BlendKind::Replace) {
                // Must follow the inversion, which would otherwise switch lanes of alpha 0 back
                // on.
                pass = _mm_andnot_si128(_mm_cmpeq_epi32(alpha, zero), pass);
            }
            const int passing = _mm_movemask_epi8(pass);
            // Four failing pixels leave the target neither read nor written.
            if (passing == 0) continue;
            std::uint8_t* p = out + std::size_t(i) * 4;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i r;
            if constexpr (Kind == BlendKind::Replace) {
                r = s;
            } else {
                // Selector 0xFF copies word 3, the alpha, over all four channels of its pixel.
                const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
                const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
                if constexpr (Kind == BlendKind::Normal) {
                    const __m128i dlo = _mm_unpacklo_epi8(d, zero),
                                  dhi = _mm_unpackhi_epi8(d, zero);
                    // The two weights add up to 255, so the sum stays within 65025 and cannot
                    // wrap. Source 200 at alpha 128 over 100 gives 25600 + 12700 = 38300, which
                    // comes to 150.
                    const __m128i lo = Div255x8(_mm_add_epi16(
                        _mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(max, alo))));
                    const __m128i hi = Div255x8(_mm_add_epi16(
                        _mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(max, ahi))));
                    r = _mm_packus_epi16(lo, hi);
                } else {
                    const __m128i lo = Div255x8(_mm_mullo_epi16(slo, alo));
                    const __m128i hi = Div255x8(_mm_mullo_epi16(shi, ahi));
                    // The byte add saturates: 200 onto 100 stores 255 instead of wrapping to 44.
                    r = _mm_adds_epu8(_mm_packus_epi16(lo, hi), d);
                }
            }
            // Done before the merge below, so failing pixels keep their own padding byte.
            if constexpr (kPadding) r = _mm_or_si128(r, opaque);
            // The store covers all 16 bytes, so failing lanes must get back the target's bytes.
            if (passing != 0xFFFF)
                r = _mm_or_si128(_mm_and_si128(pass, r), _mm_andnot_si128(pass, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r);
        }
    }
#endif
    for (; i < n; ++i)
        CombinePixel<C, Kind, Modulate>(cb, texels[i], out + std::size_t(i) * C::bytes);
}

} // namespace

// Only factor and modulate depend on the factor argument. PrepareSpans relies on this: it keeps
// one combiner and replaces just those two fields, so another field derived from the factor would
// go stale there.
Combiner MakeCombiner(const PipelineState& state, u32 factor) {
    Combiner cb;
    cb.format = state.target->Format();
    cb.kind = int(KindOf(state));
    cb.factor = factor;
    // A factor of all ones multiplies each channel by 255/255, which changes nothing, so the
    // multiply is skipped.
    cb.modulate = factor != 0xFFFFFFFFu;
    // The test's pass set (PipelineState::alphaPass) is an interval of alpha, or all but
    // one value (NOTEQUAL), which SIMD compares test at once.
    const int ref = int(state.alphaRef);
    if (state.alphaTest) {
        switch (state.alphaFunc) {
        case D3DCMP_NEVER:
            // A low bound above the high one makes an empty interval.
            cb.alphaLo = 1, cb.alphaHi = 0;
            break;
        case D3DCMP_LESS:
            // A reference of 0 gives a high bound of -1, so nothing passes; GREATER with 255
            // likewise starts at 256.
            cb.alphaLo = 0, cb.alphaHi = ref - 1;
            break;
        case D3DCMP_EQUAL:
            cb.alphaLo = ref, cb.alphaHi = ref;
            break;
        case D3DCMP_LESSEQUAL:
            cb.alphaLo = 0, cb.alphaHi = ref;
            break;
        case D3DCMP_GREATER:
            cb.alphaLo = ref + 1, cb.alphaHi = 255;
            break;
        case D3DCMP_NOTEQUAL:
            cb.alphaLo = ref, cb.alphaHi = ref, cb.alphaInvert = true;
            break;
        case D3DCMP_GREATEREQUAL:
            cb.alphaLo = ref, cb.alphaHi = 255;
            break;
        default:
            break;
        }
    }
    return cb;
}

// Modulation and blend kind are fixed in the returned loop, while the factor and alpha bounds are
// read from the combiner on each call. A loop can therefore serve another factor, but only with
// the same modulate flag.
CombineFunction ChooseCombine(const Combiner& cb) {
    if (HasAvx2() && (cb.format == D3DFMT_A8R8G8B8 || cb.format == D3DFMT_X8R8G8B8)) {
        if (CombineFunction wide = CombineAvx2(cb, cb.format == D3DFMT_X8R8G8B8)) return wide;
    }
    // Stays null if no codec matches the format; PrepareSpans then turns the fast path off.
    CombineFunction chosen = nullptr;
    WithCodec(cb.format, [&](auto codec) {
        using C = decltype(codec);
        const bool m = cb.modulate;
        switch (BlendKind(cb.kind)) {
        case BlendKind::Replace:
            chosen = m ? CombineLoop<C, BlendKind::Replace, true>
                       : CombineLoop<C, BlendKind::Replace, false>;
            break;
        case BlendKind::Normal:
            chosen = m ? CombineLoop<C, BlendKind::Normal, true>
                       : CombineLoop<C, BlendKind::Normal, false>;
            break;
        default:
            chosen =
                m ? CombineLoop<C, BlendKind::Add, true> : CombineLoop<C, BlendKind::Add, false>;
            break;
        }
    });
    return chosen;
}

} // namespace d3d8_internal
