// The AVX2 span loops: the SSE2 loops of span_sample.cpp and span_combine.cpp on eight
// pixels at a time. Unpacking and packing work within 128-bit halves, so the lanes come
// back in order, and the arithmetic is the same lane for lane.

#include "span_avx2.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pixel_math.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELKAN_SPAN_AVX2 1
#include "span_avx2_kernels.h"
#endif

namespace d3d8_internal {
namespace {

bool ProcessorHasAvx2() {
#if defined(VELKAN_SPAN_AVX2)
    __builtin_cpu_init(); // may run before other static constructors
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace

bool gWideSpanLoops = ProcessorHasAvx2();

void UseWideSpanLoops(bool enabled) {
    gWideSpanLoops = enabled && ProcessorHasAvx2();
}

#if defined(VELKAN_SPAN_AVX2)

namespace {

using u32 = std::uint32_t;

template <int Kind, bool Modulate, bool Padding>
AVX2_FUNCTION void CombineLoop(const Combiner& cb, const u32* texels, int n, std::uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factors = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(cb.factor)), zero);
    const __m256i below = _mm256_set1_epi32(cb.alphaLo - 1);
    const __m256i above = _mm256_set1_epi32(cb.alphaHi + 1);
    const __m256i invert = _mm256_set1_epi32(cb.alphaInvert ? -1 : 0);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Eight pixels from i; the last group loads and stores only its first `left` lanes.
    auto group = [&](int i, int left) AVX2_LAMBDA {
        const bool tail = left < 8;
        const __m256i inTail = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        __m256i s = LoadTexels(texels + i, tail, inTail), slo, shi;
        ModulateTexels<Modulate>(s, slo, shi, factors);
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        __m256i pass =
            _mm256_and_si256(_mm256_cmpgt_epi32(alpha, below), _mm256_cmpgt_epi32(above, alpha));
        pass = _mm256_xor_si256(pass, invert);
        if constexpr (Kind != int(BlendKind::Replace)) {
            pass = _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, zero), pass);
        }
        if (tail) pass = _mm256_and_si256(pass, inTail);
        const int passing = _mm256_movemask_epi8(pass);
        if (passing == 0) return;
        int* p = reinterpret_cast<int*>(out + std::size_t(i) * 4);
        // Masked stores are slow; a tail with room in the target is written whole, its
        // other pixels unchanged.
        const bool masked = tail && reinterpret_cast<const std::uint8_t*>(p) + 32 > cb.targetEnd;
        if constexpr (Kind == int(BlendKind::Normal)) {
            if (StoreOpaqueTexels<Padding>(p, s, alpha, pass, passing, masked)) return;
        }
        const __m256i d = masked ? _mm256_maskload_epi32(p, inTail)
                                 : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        BlendStore<Kind, Padding>(p, s, slo, shi, d, pass, passing, masked);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        group(i, 8);
    if (i < n) group(i, n - i);
}

template <int Kind, bool Padding> CombineFunction CombineModulation(const Combiner& cb) {
    return cb.modulate ? CombineLoop<Kind, true, Padding> : CombineLoop<Kind, false, Padding>;
}

template <bool Padding> CombineFunction CombineKind(const Combiner& cb) {
    switch (BlendKind(cb.kind)) {
    case BlendKind::Replace:
        return CombineModulation<int(BlendKind::Replace), Padding>(cb);
    case BlendKind::Normal:
        return CombineModulation<int(BlendKind::Normal), Padding>(cb);
    default:
        return CombineModulation<int(BlendKind::Add), Padding>(cb);
    }
}

// (t * (256 - w) + b * w + 128) >> 8 per channel of eight pixels, `weight` holding w and
// `inverse` 256 - w in every 16-bit lane.
AVX2_FUNCTION inline __m256i LerpPixels(__m256i t, __m256i b, __m256i weight, __m256i inverse) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), inverse),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), weight));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), inverse),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), weight));
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
    return _mm256_packus_epi16(lo, hi);
}

} // namespace

AVX2_FUNCTION void FilterColumnsAvx2(const u32* top, const u32* bottom, u32 w, int count,
                                     u32* out) {
    const __m256i weight = _mm256_set1_epi16(short(w));
    const __m256i inverse = _mm256_set1_epi16(short(256 - w));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), LerpPixels(t, b, weight, inverse));
    }
    if (k < count) {
        // The last columns through masked loads, which touch no other memory, and a whole
        // store into the room after `out`.
        const __m256i inTail = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - k),
                                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(top + k), inTail);
        const __m256i b = _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + k), inTail);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), LerpPixels(t, b, weight, inverse));
    }
}

AVX2_FUNCTION void LerpColumnsAvx2(const u32* columns, int count, std::int64_t u, std::int64_t du,
                                   int n, u32* out) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i fraction32 = _mm256_set1_epi32(0xFFFF);
    const __m256i round32 = _mm256_set1_epi32(128);
    // The low 32 bits of four 64-bit lanes of a and of b, in order.
    auto low32 = [](__m256i a, __m256i b) AVX2_LAMBDA {
        const __m256i pick = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(a, pick))),
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(b, pick)), 1);
    };
    // Eight pixels that read no more than eight neighbouring columns (magnification: a few
    // columns serve many pixels) take them from a register, picked per lane; the load
    // reads only the `count` columns. (u >> 16) holds the column from its bit 16 and the
    // weight's fraction below it; the columns are fewer than 2^16, so its low 32 bits
    // hold both.
    if (n >= 8) {
        const __m256i step4 = _mm256_set1_epi64x(4 * du);
        for (; i + 8 <= n; i += 8) {
            const std::int64_t ua = u + du * i, ub = ua + du * 7;
            const std::int64_t kFirst = std::min(ua, ub) >> 32, kLast = std::max(ua, ub) >> 32;
            if (kLast - kFirst > 6) break;
            const __m256i a = _mm256_setr_epi64x(ua, ua + du, ua + 2 * du, ua + 3 * du);
            const __m256i f =
                low32(_mm256_srli_epi64(a, 16), _mm256_srli_epi64(_mm256_add_epi64(a, step4), 16));
            const __m256i k =
                _mm256_sub_epi32(_mm256_srli_epi32(f, 16), _mm256_set1_epi32(int(kFirst)));
            const __m256i cols = _mm256_maskload_epi32(
                reinterpret_cast<const int*>(columns + kFirst),
                _mm256_cmpgt_epi32(_mm256_set1_epi32(count - int(kFirst)), lanes));
            const __m256i left = _mm256_permutevar8x32_epi32(cols, k);
            const __m256i right = _mm256_permutevar8x32_epi32(cols, _mm256_add_epi32(k, one));
            // The weight of each pixel in both 16-bit halves of its lane, then in the four
            // channel lanes that unpacking its pixel gives.
            const __m256i w32 =
                _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(f, fraction32), round32), 8);
            const __m256i w2 = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
            const __m256i wLo = _mm256_unpacklo_epi32(w2, w2), wHi = _mm256_unpackhi_epi32(w2, w2);
            __m256i lo = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(left, zero), _mm256_sub_epi16(full, wLo)),
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(right, zero), wLo));
            __m256i hi = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(left, zero), _mm256_sub_epi16(full, wHi)),
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(right, zero), wHi));
            lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
            hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
        }
    }
    if (i + 4 <= n) {
        __m256i uq =
            _mm256_setr_epi64x(u + du * i, u + du * (i + 1), u + du * (i + 2), u + du * (i + 3));
        const __m256i uStep = _mm256_set1_epi64x(4 * du);
        const __m256i fraction = _mm256_set1_epi64x(0xFFFF);
        const __m256i round64 = _mm256_set1_epi64x(128);
        auto pair = [&](std::int64_t k) {
            long long two;
            std::memcpy(&two, columns + ((u + du * k) >> 32), 8);
            return two;
        };
        for (; i + 4 <= n; i += 4) {
            const __m256i x = _mm256_setr_epi64x(pair(i), pair(i + 1), pair(i + 2), pair(i + 3));
            const __m256i w64 = _mm256_srli_epi64(
                _mm256_add_epi64(_mm256_and_si256(_mm256_srli_epi64(uq, 16), fraction), round64),
                8);
            const __m256i w = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(w64, 0), 0);
            const __m256i iw = _mm256_sub_epi16(full, w);
            __m256i lo =
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi64(iw, w));
            __m256i hi =
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi64(iw, w));
            lo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_add_epi16(lo, _mm256_srli_si256(lo, 8)), half), 8);
            hi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_add_epi16(hi, _mm256_srli_si256(hi, 8)), half), 8);
            const __m256i pixels = _mm256_unpacklo_epi64(lo, hi); // 0, 1 | 2, 3
            const __m256i packed =
                _mm256_permute4x64_epi64(_mm256_packus_epi16(pixels, pixels), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
            uq = _mm256_add_epi64(uq, uStep);
        }
    }
    for (; i < n; ++i) {
        const std::int64_t f = (u + du * i) >> 16;
        const u32* c = columns + (f >> 16);
        out[i] = Lerp(c[0], c[1], WeightOf(f));
    }
}

AVX2_FUNCTION void SampleLinearAvx2(const u32* texels, int width, std::int64_t u, std::int64_t du,
                                    std::int64_t v, std::int64_t dv, int n, u32* out) {
    // Rounded to 16.16 and moved back half a texel in one: the column is u >> 32 and the
    // weight comes from (u >> 16) & 0xFFFF.
    const std::int64_t back = 0x8000 - (std::int64_t(0x8000) << 16);
    u += back;
    v += back;
    int i = 0;
    if (n >= 4) {
        __m256i uq = _mm256_setr_epi64x(u, u + du, u + 2 * du, u + 3 * du);
        __m256i vq = _mm256_setr_epi64x(v, v + dv, v + 2 * dv, v + 3 * dv);
        const __m256i uStep = _mm256_set1_epi64x(4 * du), vStep = _mm256_set1_epi64x(4 * dv);
        // Each pixel's texel pair in its row and in the row below (loads: quicker than
        // gathers on many processors).
        auto pixel = [&](std::int64_t k) {
            return texels + std::size_t((v + dv * k) >> 32) * std::size_t(width) +
                   std::size_t((u + du * k) >> 32);
        };
        for (; i + 4 <= n; i += 4) {
            const u32* p0 = pixel(i);
            const u32* p1 = pixel(i + 1);
            const u32* p2 = pixel(i + 2);
            const u32* p3 = pixel(i + 3);
            const __m256i top =
                _mm256_setr_epi64x(TexelPair(p0), TexelPair(p1), TexelPair(p2), TexelPair(p3));
            const __m256i bottom = _mm256_setr_epi64x(TexelPair(p0 + width), TexelPair(p1 + width),
                                                      TexelPair(p2 + width), TexelPair(p3 + width));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             BilinearFour(top, bottom, uq, vq));
            uq = _mm256_add_epi64(uq, uStep);
            vq = _mm256_add_epi64(vq, vStep);
        }
    }
    for (; i < n; ++i) {
        const std::int64_t fu = (u + du * i) >> 16, fv = (v + dv * i) >> 16;
        const u32* p0 = texels + std::size_t(fv >> 16) * width + std::size_t(fu >> 16);
        out[i] = BilinearPair(p0, p0 + width, WeightOf(fu), WeightOf(fv));
    }
}

CombineFunction CombineAvx2(const Combiner& cb, bool padding) {
    return padding ? CombineKind<true>(cb) : CombineKind<false>(cb);
}

#else

void FilterColumnsAvx2(const std::uint32_t*, const std::uint32_t*, std::uint32_t, int,
                       std::uint32_t*) {}
void SampleLinearAvx2(const std::uint32_t*, int, std::int64_t, std::int64_t, std::int64_t,
                      std::int64_t, int, std::uint32_t*) {}
void LerpColumnsAvx2(const std::uint32_t*, int, std::int64_t, std::int64_t, int, std::uint32_t*) {}
CombineFunction CombineAvx2(const Combiner&, bool) {
    return nullptr;
}

#endif

} // namespace d3d8_internal
