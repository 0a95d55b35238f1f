// The one-pass loops (span_fused.h): eight pixels at a time, the depth test on the 16-bit
// depth buffer, then the texels (loaded, or filtered right there from the texture), the
// modulation and alpha test, the depth write where both tests pass, and the blend into the
// target. The arithmetic is that of the separate loops lane for lane (CombineWithDepth's
// DepthRow, SampleLinearAvx2, the AVX2 combine loop), so the pixels and depths are theirs;
// the texels of pixels that fail the depth test are not filtered at all.

#include "span_fused.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixel_math.h"
#include "span.h"
#include "span_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELKAN_SPAN_AVX2 1
#include "span_avx2_kernels.h"
#endif

namespace d3d8_internal {

#if defined(VELKAN_SPAN_AVX2)
namespace {

using u32 = std::uint32_t;

// What the groups of a span share.
struct Pass {
    // The colour: the modulation factor per channel, the alpha test's interval (lanes
    // pass where below < alpha < above, flipped by `invert`), the target's end.
    __m256i factors, below, above, invert;
    const std::uint8_t* targetEnd;
    // The depth buffer's row (at pixel 0) and its width, the test and the write.
    std::uint8_t* depthRow;
    int depthWidth;
    bool test, write;
    DWORD func;
    __m128i shift, keep;
    // The pixels' depth: a constant, or the z plane's along the row.
    bool constant;
    __m128i flat;
    __m256d at0, dx, dyY, maxValue;
};

// Usual: the depth test LESSEQUAL and the depth write on, which the loops then know
// without asking the plan.
template <bool Depth, bool Usual = false>
AVX2_INLINE Pass MakePass(const SpanPlan& plan, const Plane* z, int y) {
    const Combiner& cb = plan.combiner;
    Pass ps;
    ps.factors = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(cb.factor)), _mm256_setzero_si256());
    ps.below = _mm256_set1_epi32(cb.alphaLo - 1);
    ps.above = _mm256_set1_epi32(cb.alphaHi + 1);
    ps.invert = _mm256_set1_epi32(cb.alphaInvert ? -1 : 0);
    ps.targetEnd = cb.targetEnd;
    if constexpr (Depth) {
        const DepthPlan& d = plan.depth;
        ps.depthRow = d.bits + std::size_t(y) * d.pitch;
        ps.depthWidth = d.width;
        ps.test = Usual || d.test;
        ps.write = Usual || d.write;
        ps.func = Usual ? DWORD(D3DCMP_LESSEQUAL) : d.func;
        ps.shift = _mm_cvtsi32_si128(int(d.shift));
        ps.keep = _mm_set1_epi16(short((1 << d.shift) - 1));
        ps.constant = d.constant || z == nullptr;
        ps.flat = _mm_set1_epi16(short(d.value));
        if (!ps.constant) {
            // Plane::At: at0 + dx * x + dy * y, summed in that order.
            ps.at0 = _mm256_set1_pd(z->at0);
            ps.dx = _mm256_set1_pd(z->dx);
            ps.dyY = _mm256_set1_pd(z->dy * double(y));
            ps.maxValue = _mm256_set1_pd(d.maxValue);
        }
    }
    return ps;
}

// DepthValue of the z plane at pixels x .. x + 3 of the row.
AVX2_INLINE __m128i DepthsFour(const Pass& ps, int x) {
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d column = _mm256_add_pd(_mm256_set1_pd(double(x)), _mm256_setr_pd(0, 1, 2, 3));
    __m256d z = _mm256_add_pd(_mm256_add_pd(ps.at0, _mm256_mul_pd(ps.dx, column)), ps.dyY);
    // std::clamp(z, 0, 1): z < 0 gives 0, then 1 < z gives 1 (the planes are bounded, so
    // z is finite).
    z = _mm256_blendv_pd(z, zero, _mm256_cmp_pd(z, zero, _CMP_LT_OQ));
    z = _mm256_blendv_pd(z, one, _mm256_cmp_pd(one, z, _CMP_LT_OQ));
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(z, ps.maxValue), _mm256_set1_pd(0.5)));
}

// The depths of pixels x .. x + 7, one a 16-bit lane.
AVX2_INLINE __m128i DepthsOf(const Pass& ps, int x) {
    if (ps.constant) return ps.flat;
    return _mm_packus_epi32(DepthsFour(ps, x), DepthsFour(ps, x + 4));
}

// Lanes where a <func> b, of unsigned 16-bit lanes.
AVX2_INLINE __m128i Compare16(DWORD func, __m128i a, __m128i b) {
    const __m128i ones = _mm_set1_epi32(-1);
    switch (func) {
    case D3DCMP_NEVER:
        return _mm_setzero_si128();
    case D3DCMP_LESS:
        return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_max_epu16(a, b), a), ones);
    case D3DCMP_EQUAL:
        return _mm_cmpeq_epi16(a, b);
    case D3DCMP_LESSEQUAL:
        return _mm_cmpeq_epi16(_mm_min_epu16(a, b), a);
    case D3DCMP_GREATER:
        return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_min_epu16(a, b), a), ones);
    case D3DCMP_NOTEQUAL:
        return _mm_andnot_si128(_mm_cmpeq_epi16(a, b), ones);
    case D3DCMP_GREATEREQUAL:
        return _mm_cmpeq_epi16(_mm_max_epu16(a, b), a);
    default:
        return ones;
    }
}

// The first `left` of eight 16-bit lanes.
AVX2_INLINE __m128i LanesBelow16(int left) {
    return _mm_cmpgt_epi16(_mm_set1_epi16(short(left)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
}
AVX2_INLINE __m256i LanesBelow32(int left) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Whether the eight depth words from pixel x lie in the row (else only `left` of them may
// be touched: the next row may be another raster thread's).
AVX2_INLINE bool DepthWhole(const Pass& ps, int x, int left) {
    return left == 8 || x + 8 <= ps.depthWidth;
}

// The depth test of the eight pixels from x: the lanes that pass, of the first `left`; the
// depth buffer's words in `stored`.
AVX2_INLINE __m128i DepthTest(const Pass& ps, __m128i value, int x, int left, __m128i& stored) {
    const std::uint8_t* p = ps.depthRow + std::size_t(x) * 2;
    if (DepthWhole(ps, x, left)) {
        stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else {
        std::uint8_t copy[16] = {};
        std::memcpy(copy, p, std::size_t(left) * 2);
        stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy));
    }
    __m128i ok =
        ps.test ? Compare16(ps.func, value, _mm_srl_epi16(stored, ps.shift)) : _mm_set1_epi32(-1);
    if (left < 8) ok = _mm_and_si128(ok, LanesBelow16(left));
    return ok;
}

// The depth write of the lanes of `write`: the depth field replaced, the other bits kept.
AVX2_INLINE void DepthWrite(const Pass& ps, __m128i write, __m128i value, __m128i stored, int x,
                            int left) {
    const __m128i written =
        _mm_or_si128(_mm_and_si128(stored, ps.keep), _mm_sll_epi16(value, ps.shift));
    const __m128i result = _mm_blendv_epi8(stored, written, write);
    std::uint8_t* p = ps.depthRow + std::size_t(x) * 2;
    if (DepthWhole(ps, x, left)) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), result);
    } else {
        std::uint8_t copy[16];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(copy), result);
        std::memcpy(p, copy, std::size_t(left) * 2);
    }
}

// Eight texels, modulated, with their alpha test.
struct Texels {
    __m256i s, slo, shi; // the texels, and their channels in 16-bit lanes
    __m256i alpha, transparent, alphaPass;
};

// The texels `s` modulated and alpha-tested as the AVX2 combine loop does it. NonZero: the
// alpha test passes exactly the alphas above 0 (the usual test of sprites).
template <bool Modulate, bool NonZero> AVX2_INLINE Texels Prepare(const Pass& ps, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    Texels t;
    ModulateTexels<Modulate>(s, t.slo, t.shi, ps.factors);
    t.s = s;
    t.alpha = _mm256_srli_epi32(s, 24);
    t.transparent = _mm256_cmpeq_epi32(t.alpha, zero);
    if constexpr (NonZero) {
        t.alphaPass = _mm256_xor_si256(t.transparent, _mm256_set1_epi32(-1));
    } else {
        t.alphaPass = _mm256_xor_si256(_mm256_and_si256(_mm256_cmpgt_epi32(t.alpha, ps.below),
                                                        _mm256_cmpgt_epi32(ps.above, t.alpha)),
                                       ps.invert);
    }
    return t;
}

// The alpha test's lanes as eight 16-bit lanes, as the depth buffer has them.
AVX2_INLINE __m128i Lanes16(__m256i mask) {
    return _mm_packs_epi32(_mm256_castsi256_si128(mask), _mm256_extracti128_si256(mask, 1));
}

// The texels into the eight target pixels from `out` where `ok` (32-bit lanes: the depth
// test's, or the first `left`) and the alpha test pass, by the blend.
template <int Kind, bool Padding, bool NonZero>
AVX2_INLINE void Blend(const Pass& ps, const Texels& t, __m256i ok, int left, std::uint8_t* out) {
    __m256i pass = _mm256_and_si256(t.alphaPass, ok);
    // Normal and Add leave the target as it is where alpha is 0.
    if constexpr (Kind != int(BlendKind::Replace) && !NonZero) {
        pass = _mm256_andnot_si256(t.transparent, pass);
    }
    const int passing = _mm256_movemask_epi8(pass);
    if (passing == 0) return;
    int* p = reinterpret_cast<int*>(out);
    // Masked stores are slow; a tail with room in the target is written whole, its other
    // pixels unchanged.
    const bool masked = left < 8 && out + 32 > ps.targetEnd;
    if constexpr (Kind == int(BlendKind::Normal)) {
        if (StoreOpaqueTexels<Padding>(p, t.s, t.alpha, pass, passing, masked)) return;
    }
    // A masked load reads the passing pixels, the only ones stored.
    const __m256i d = masked ? _mm256_maskload_epi32(p, pass)
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    BlendStore<Kind, Padding>(p, t.s, t.slo, t.shi, d, pass, passing, masked);
}

// Eight texels `s` of the pixels from x into the target pixels at `out`, where the lanes of
// ok16 (the depth test's, or the first `left`) pass: modulation, the alpha test, the depth
// write (Depth) where both tests pass, whatever the blend then does, and the blend.
template <int Kind, bool Modulate, bool Padding, bool Depth, bool NonZero>
AVX2_INLINE void Finish(const Pass& ps, __m256i s, __m128i ok16, __m128i value, __m128i stored,
                        int x, int left, std::uint8_t* out) {
    const Texels t = Prepare<Modulate, NonZero>(ps, s);
    if constexpr (Depth) {
        if (ps.write) {
            DepthWrite(ps, _mm_and_si128(ok16, Lanes16(t.alphaPass)), value, stored, x, left);
        }
    }
    Blend<Kind, Padding, NonZero>(ps, t, _mm256_cvtepi16_epi32(ok16), left, out);
}

// Lanes where a <func> b, of sixteen unsigned 16-bit lanes.
AVX2_INLINE __m256i Compare16x16(DWORD func, __m256i a, __m256i b) {
    const __m256i ones = _mm256_set1_epi32(-1);
    switch (func) {
    case D3DCMP_NEVER:
        return _mm256_setzero_si256();
    case D3DCMP_LESS:
        return _mm256_andnot_si256(_mm256_cmpeq_epi16(_mm256_max_epu16(a, b), a), ones);
    case D3DCMP_EQUAL:
        return _mm256_cmpeq_epi16(a, b);
    case D3DCMP_LESSEQUAL:
        return _mm256_cmpeq_epi16(_mm256_min_epu16(a, b), a);
    case D3DCMP_GREATER:
        return _mm256_andnot_si256(_mm256_cmpeq_epi16(_mm256_min_epu16(a, b), a), ones);
    case D3DCMP_NOTEQUAL:
        return _mm256_andnot_si256(_mm256_cmpeq_epi16(a, b), ones);
    case D3DCMP_GREATEREQUAL:
        return _mm256_cmpeq_epi16(_mm256_max_epu16(a, b), a);
    default:
        return ones;
    }
}

// CombineWithDepth on a 16-bit depth buffer, sixteen pixels at a time: one load, test and
// store of their depths, the colour in two groups of eight.
template <int Kind, bool Modulate, bool Padding, bool NonZero, bool Usual>
AVX2_FUNCTION void DepthCombine(const SpanPlan& plan, const Plane* z, int y, int x,
                                const u32* texels, int n, std::uint8_t* out) {
    const Pass ps = MakePass<true, Usual>(plan, z, y);
    const __m256i flat = _mm256_broadcastsi128_si256(ps.flat);
    const __m256i shift = _mm256_broadcastsi128_si256(ps.shift);
    const __m256i keep = _mm256_broadcastsi128_si256(ps.keep);
    const __m256i lanes16 = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < n; i += 16) {
        const int left = std::min(16, n - i);
        const int at = x + i;
        const __m256i value =
            ps.constant ? flat
                        : _mm256_inserti128_si256(_mm256_castsi128_si256(DepthsOf(ps, at)),
                                                  DepthsOf(ps, at + 8), 1);
        // The sixteen depth words, whole where they lie in the row.
        std::uint8_t* p = ps.depthRow + std::size_t(at) * 2;
        const bool whole = left == 16 || at + 16 <= ps.depthWidth;
        alignas(32) std::uint8_t copy[32];
        __m256i stored;
        if (whole) {
            stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        } else {
            std::memset(copy, 0, sizeof copy);
            std::memcpy(copy, p, std::size_t(left) * 2);
            stored = _mm256_load_si256(reinterpret_cast<const __m256i*>(copy));
        }
        __m256i ok = ps.test ? Compare16x16(ps.func, value,
                                            _mm256_srl_epi16(stored, _mm256_castsi256_si128(shift)))
                             : _mm256_set1_epi32(-1);
        if (left < 16)
            ok = _mm256_and_si256(ok, _mm256_cmpgt_epi16(_mm256_set1_epi16(short(left)), lanes16));
        if (_mm256_testz_si256(ok, ok)) continue;
        // The texels may be the texture's own row, which may end with the span: the last
        // ones through a masked load.
        auto load = [&](int from, int count) AVX2_LAMBDA {
            const auto* t = reinterpret_cast<const int*>(texels + from);
            return count >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t))
                              : _mm256_maskload_epi32(t, LanesBelow32(count));
        };
        const __m128i okLo = _mm256_castsi256_si128(ok), okHi = _mm256_extracti128_si256(ok, 1);
        const Texels lo = Prepare<Modulate, NonZero>(ps, load(i, left));
        Texels hi = lo;
        if (left > 8) hi = Prepare<Modulate, NonZero>(ps, load(i + 8, left - 8));
        if (ps.write) {
            const __m256i alphaPass = _mm256_inserti128_si256(
                _mm256_castsi128_si256(Lanes16(lo.alphaPass)), Lanes16(hi.alphaPass), 1);
            const __m256i write = _mm256_and_si256(ok, alphaPass);
            const __m256i written =
                _mm256_or_si256(_mm256_and_si256(stored, keep),
                                _mm256_sll_epi16(value, _mm256_castsi256_si128(shift)));
            const __m256i result = _mm256_blendv_epi8(stored, written, write);
            if (whole) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), result);
            } else {
                _mm256_store_si256(reinterpret_cast<__m256i*>(copy), result);
                std::memcpy(p, copy, std::size_t(left) * 2);
            }
        }
        std::uint8_t* target = out + std::size_t(i) * 4;
        Blend<Kind, Padding, NonZero>(ps, lo, _mm256_cvtepi16_epi32(okLo), std::min(left, 8),
                                      target);
        if (left > 8) {
            Blend<Kind, Padding, NonZero>(ps, hi, _mm256_cvtepi16_epi32(okHi), left - 8,
                                          target + 32);
        }
    }
}

// A bilinear row inside the texture (SampleLinearAvx2's texels) through the combine, with
// the depth test and write where Depth.
template <int Kind, bool Modulate, bool Padding, bool Depth, bool NonZero, bool Usual = false>
AVX2_FUNCTION void FusedLinearSpan(const SpanPlan& plan, const StageState& st, const RowStep& first,
                                   const Plane& z, int y, int x, int n, std::uint8_t* out) {
    // The target and depth pixels are wanted only after the texels: asked for first.
    _mm_prefetch(reinterpret_cast<const char*>(out), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(out + std::size_t(n) * 4 - 1), _MM_HINT_T0);
    const Pass ps = MakePass<Depth, Usual>(plan, &z, y);
    const u32* texels = st.texels;
    const std::size_t width = std::size_t(st.width);
    // Rounded to 16.16 and moved back half a texel in one: the column is u >> 32 and the
    // weight comes from (u >> 16) & 0xFFFF.
    const std::int64_t back = 0x8000 - (std::int64_t(0x8000) << 16);
    const std::int64_t u = first.u + back, v = first.v + back, du = first.du, dv = first.dv;
    auto pixel = [&](std::int64_t k) {
        return texels + std::size_t((v + dv * k) >> 32) * width + std::size_t((u + du * k) >> 32);
    };
    // Four pixels' texels; pixels from `last` on (after the span) read the texels of the
    // pixel before it, which lie inside the texture: their lanes are not stored.
    const __m256i widths = _mm256_set1_epi64x(std::int64_t(width));
    auto four = [&](std::int64_t k, std::int64_t last, __m256i uq, __m256i vq) AVX2_LAMBDA {
        const u32* p[4];
        if (k + 4 <= last) {
            // The texel indices from the coordinates in the vectors.
            const __m256i at = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(vq, 32), widths),
                                                _mm256_srli_epi64(uq, 32));
            const __m128i low = _mm256_castsi256_si128(at), high = _mm256_extracti128_si256(at, 1);
            p[0] = texels + _mm_cvtsi128_si64(low);
            p[1] = texels + _mm_extract_epi64(low, 1);
            p[2] = texels + _mm_cvtsi128_si64(high);
            p[3] = texels + _mm_extract_epi64(high, 1);
        } else {
            std::int64_t at[4];
            for (int j = 0; j < 4; ++j)
                at[j] = std::min(k + j, last - 1);
            for (int j = 0; j < 4; ++j)
                p[j] = pixel(at[j]);
        }
        const __m256i top =
            _mm256_setr_epi64x(TexelPair(p[0]), TexelPair(p[1]), TexelPair(p[2]), TexelPair(p[3]));
        const __m256i bottom = _mm256_setr_epi64x(TexelPair(p[0] + width), TexelPair(p[1] + width),
                                                  TexelPair(p[2] + width), TexelPair(p[3] + width));
        return BilinearFourWords(top, bottom, uq, vq);
    };
    __m256i uq = _mm256_setr_epi64x(u, u + du, u + 2 * du, u + 3 * du);
    __m256i vq = _mm256_setr_epi64x(v, v + dv, v + 2 * dv, v + 3 * dv);
    const __m256i uStep = _mm256_set1_epi64x(4 * du), vStep = _mm256_set1_epi64x(4 * dv);
    for (int i = 0; i < n; i += 8) {
        const int left = std::min(8, n - i);
        const __m256i uNext = _mm256_add_epi64(uq, uStep), vNext = _mm256_add_epi64(vq, vStep);
        __m128i value = _mm_setzero_si128(), stored = _mm_setzero_si128(), ok;
        if constexpr (Depth) {
            value = DepthsOf(ps, x + i);
            ok = DepthTest(ps, value, x + i, left, stored);
            if (_mm_testz_si128(ok, ok)) {
                uq = _mm256_add_epi64(uNext, uStep);
                vq = _mm256_add_epi64(vNext, vStep);
                continue;
            }
        } else {
            ok = LanesBelow16(left);
        }
        const __m256i lo = four(i, n, uq, vq);
        const __m256i hi = left > 4 ? four(i + 4, n, uNext, vNext) : lo;
        const __m256i s = TexelsOfWords(lo, hi);
        Finish<Kind, Modulate, Padding, Depth, NonZero>(ps, s, ok, value, stored, x + i, left,
                                                        out + std::size_t(i) * 4);
        uq = _mm256_add_epi64(uNext, uStep);
        vq = _mm256_add_epi64(vNext, vStep);
    }
}

template <int Kind, bool Modulate, bool Padding, bool NonZero>
void Choose(SpanPlan& plan, bool depth) {
    const DepthPlan& d = plan.depth;
    const bool usual = depth && d.test && d.write && d.func == D3DCMP_LESSEQUAL;
    plan.depthCombine = !depth  ? nullptr
                        : usual ? DepthCombine<Kind, Modulate, Padding, NonZero, true>
                                : DepthCombine<Kind, Modulate, Padding, NonZero, false>;
    if (plan.linear) {
        plan.fused = !depth  ? FusedLinearSpan<Kind, Modulate, Padding, false, NonZero>
                     : usual ? FusedLinearSpan<Kind, Modulate, Padding, true, NonZero, true>
                             : FusedLinearSpan<Kind, Modulate, Padding, true, NonZero, false>;
    }
}

template <int Kind, bool Modulate, bool Padding> void ChooseAlpha(SpanPlan& plan, bool depth) {
    const Combiner& cb = plan.combiner;
    if (cb.alphaLo == 1 && cb.alphaHi >= 255 && !cb.alphaInvert) {
        Choose<Kind, Modulate, Padding, true>(plan, depth);
    } else {
        Choose<Kind, Modulate, Padding, false>(plan, depth);
    }
}

template <int Kind, bool Padding> void ChooseModulation(SpanPlan& plan, bool depth) {
    if (plan.combiner.modulate) {
        ChooseAlpha<Kind, true, Padding>(plan, depth);
    } else {
        ChooseAlpha<Kind, false, Padding>(plan, depth);
    }
}

template <bool Padding> void ChooseKind(SpanPlan& plan, bool depth) {
    switch (BlendKind(plan.combiner.kind)) {
    case BlendKind::Replace:
        ChooseModulation<int(BlendKind::Replace), Padding>(plan, depth);
        break;
    case BlendKind::Normal:
        ChooseModulation<int(BlendKind::Normal), Padding>(plan, depth);
        break;
    default:
        ChooseModulation<int(BlendKind::Add), Padding>(plan, depth);
        break;
    }
}

// Whether the plane's values at any pixel are finite: so the vector depths need no care
// for NaN.
bool Bounded(const Plane& z) {
    constexpr double kLimit = 1e250;
    return std::fabs(z.at0) < kLimit && std::fabs(z.dx) < kLimit && std::fabs(z.dy) < kLimit;
}

} // namespace
#endif

void ChooseFusedLoops(PrimitiveSetup& s) {
    SpanPlan& plan = s.plan;
    plan.fused = nullptr;
    plan.depthCombine = nullptr;
#if defined(VELKAN_SPAN_AVX2)
    const D3DFORMAT format = plan.combiner.format;
    if (!HasAvx2() || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)) return;
    const DepthPlan& d = plan.depth;
    if (d.on && (d.bytes != 2 || (!d.constant && !Bounded(s.z)))) return;
    if (format == D3DFMT_X8R8G8B8) {
        ChooseKind<true>(plan, d.on);
    } else {
        ChooseKind<false>(plan, d.on);
    }
#else
    (void)s;
#endif
}

} // namespace d3d8_internal
