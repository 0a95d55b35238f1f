// The Normal blend (SRCALPHA / INVSRCALPHA) of a row of texels into an A8R8G8B8 or
// X8R8G8B8 target, eight pixels a time with AVX2, for the alpha tests under which every
// alpha but 0 passes (none, or GREATER 0 as 2D drawing sets it): a pixel is then drawn
// exactly where its (modulated) alpha is not 0. Groups whose drawn texels are all opaque
// take them as they are, (s * 255 + d * 0) / 255 being s; the others go through NormalBlend.
// The rounding is BlendPreset's, lane for lane.

#include "span_normal.h"

#include "pixel_math.h"
#include "span_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELKAN_NORMAL_AVX2 1
#include "span_avx2_kernels.h"
#endif

namespace d3d8_internal {

#if defined(VELKAN_NORMAL_AVX2)

namespace {

using u32 = std::uint32_t;

#define NORMAL_AVX2 __attribute__((target("avx2")))

// One row of n pixels; inlined into the row loops, which keep the constants in registers.
template <bool Modulate, bool Padding>
AVX2_INLINE void NormalRow(const Combiner& cb, const u32* texels, int n, std::uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i factors = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(cb.factor)), zero);
    const __m256i padding = _mm256_set1_epi32(Padding ? int(0xFF000000u) : 0);
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // A modulated alpha is at most the factor's (Div255 is monotonic): below 255 no pixel
    // is opaque.
    const bool mayBeOpaque = !Modulate || (cb.factor >> 24) == 255;
    // Eight pixels from i; the last group reads and draws only its first `left` lanes.
    auto group = [&](int i, int left) NORMAL_AVX2 {
        const bool tail = left < 8;
        const __m256i inTail = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        __m256i s = LoadTexels(texels + i, tail, inTail), slo, shi;
        // Texels of alpha 0 keep the target, modulated or not: eight of them (the lanes past
        // the end of the span have alpha 0 too) are known straight from the load.
        if (_mm256_testz_si256(s, alphaBits)) return;
        ModulateTexels<Modulate>(s, slo, shi, factors);
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        // The lanes that keep the target: alpha 0, which the lanes past the end of the span
        // have too (the masked load gave them 0, and so does their modulation).
        const __m256i keep = _mm256_cmpeq_epi32(alpha, zero);
        const int kept = _mm256_movemask_ps(_mm256_castsi256_ps(keep));
        int* p = reinterpret_cast<int*>(out + std::size_t(i) * 4);
        // Masked stores are slow; a tail with room in the target is written whole, its
        // other pixels unchanged.
        const bool masked = tail && reinterpret_cast<const std::uint8_t*>(p) + 32 > cb.targetEnd;
        const int opaqueLanes =
            mayBeOpaque ? _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alpha, opaque)))
                        : 0;
        __m256i d = zero;
        __m256i r;
        if ((opaqueLanes | kept) == 0xFF) {
            r = _mm256_or_si256(s, padding);
            if (!masked) d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        } else {
            d = masked ? _mm256_maskload_epi32(p, inTail)
                       : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            r = _mm256_or_si256(NormalBlend(slo, shi, d), padding);
        }
        if (masked) {
            _mm256_maskstore_epi32(p, _mm256_xor_si256(keep, ones), r);
            return;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(r, d, keep));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        group(i, 8);
    if (i < n) group(i, n - i);
}

template <bool Modulate, bool Padding>
NORMAL_AVX2 void NormalLoop(const Combiner& cb, const u32* texels, int n, std::uint8_t* out) {
    NormalRow<Modulate, Padding>(cb, texels, n, out);
}

// NormalLoop on each row of a quad. Each row waits on its target and texel lines, fetched
// three rows ahead.
template <bool Modulate, bool Padding>
NORMAL_AVX2 void NormalRows(const Combiner& cb, const u32* texels, std::size_t texelPitch, int n,
                            int rows, std::uint8_t* out, std::size_t pitch) {
    const std::size_t targetBytes = std::size_t(n) * 4, texelBytes = std::size_t(n) * 4;
    for (int y = 0; y < rows; ++y) {
        Prefetch(out, 3 * pitch, targetBytes);
        Prefetch(texels, 3 * 4 * texelPitch, texelBytes);
        NormalRow<Modulate, Padding>(cb, texels, n, out);
        texels += texelPitch;
        out += pitch;
    }
}

} // namespace

CombineFunction ChooseNormalAvx2(const Combiner& cb) {
    const bool padding = cb.format == D3DFMT_X8R8G8B8;
    if (!HasAvx2() || BlendKind(cb.kind) != BlendKind::Normal ||
        !(padding || cb.format == D3DFMT_A8R8G8B8) || cb.alphaLo > 1 || cb.alphaHi < 255 ||
        cb.alphaInvert) {
        return nullptr;
    }
    if (cb.modulate) return padding ? NormalLoop<true, true> : NormalLoop<true, false>;
    return padding ? NormalLoop<false, true> : NormalLoop<false, false>;
}

RowsFunction NormalRowsAvx2(CombineFunction combine) {
    if (combine == NormalLoop<false, true>) return NormalRows<false, true>;
    if (combine == NormalLoop<true, true>) return NormalRows<true, true>;
    if (combine == NormalLoop<false, false>) return NormalRows<false, false>;
    if (combine == NormalLoop<true, false>) return NormalRows<true, false>;
    return nullptr;
}

#else

CombineFunction ChooseNormalAvx2(const Combiner&) {
    return nullptr;
}

RowsFunction NormalRowsAvx2(CombineFunction) {
    return nullptr;
}

#endif

} // namespace d3d8_internal
