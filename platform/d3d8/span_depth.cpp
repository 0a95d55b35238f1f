// The one-pass path's depth buffer: the general pipeline's depth test before the combine
// and its depth write after the alpha test, pixel for pixel. The colour goes through the
// combine loop in runs of the pixels that pass the depth test, so it gets exactly the
// pixels it would without a depth buffer where every pixel passes.

#include <algorithm>
#include <bit>
#include <cstring>

#include "formats.h"
#include "pixel_math.h"
#include "span.h"

namespace d3d8_internal {
namespace {

using u32 = std::uint32_t;

bool Passes(DWORD func, std::uint32_t depth, std::uint32_t stored) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return depth < stored;
    case D3DCMP_EQUAL:
        return depth == stored;
    case D3DCMP_LESSEQUAL:
        return depth <= stored;
    case D3DCMP_GREATER:
        return depth > stored;
    case D3DCMP_NOTEQUAL:
        return depth != stored;
    case D3DCMP_GREATEREQUAL:
        return depth >= stored;
    default:
        return true;
    }
}

// What the depth write needs of the combiner: its alpha test on the modulated alpha.
struct AlphaRule {
    std::uint32_t factorAlpha; // 255 without modulation: Div255(a * 255) is a
    int lo, hi;
    bool invert, every;
    explicit AlphaRule(const Combiner& cb)
        : factorAlpha(cb.modulate ? cb.factor >> 24 : 255), lo(cb.alphaLo), hi(cb.alphaHi),
          invert(cb.alphaInvert), every(cb.alphaLo <= 0 && cb.alphaHi >= 255 && !cb.alphaInvert) {}
    bool Passes(u32 texel) const {
        const int alpha = int(Div255((texel >> 24) * factorAlpha));
        return every || ((alpha >= lo && alpha <= hi) != invert);
    }
};

// Pixel i of the n from `p` (depth buffer of `Word`s): the depth test of depth[i], and
// where it and the alpha test pass and the plan writes, the depth write. Bit i of the
// result: the pixel passed the depth test.
template <typename Word>
std::uint64_t DepthPixel(const DepthPlan& d, const AlphaRule& alpha, std::uint32_t depth, u32 texel,
                         std::uint8_t* p) {
    Word stored;
    std::memcpy(&stored, p, sizeof(Word));
    const bool pass = !d.test || Passes(d.func, depth, std::uint32_t(stored) >> d.shift);
    if (pass && d.write && alpha.Passes(texel)) {
        const Word keep = Word((std::uint32_t(1) << d.shift) - 1);
        stored = Word((stored & keep) | (depth << d.shift));
        std::memcpy(p, &stored, sizeof(Word));
    }
    return pass ? 1 : 0;
}

template <typename Word>
std::uint64_t DepthRow(const DepthPlan& d, const AlphaRule& alpha, const std::uint32_t* depth,
                       const u32* texels, int n, int /*room*/, std::uint8_t* row) {
    std::uint64_t pass = 0;
    for (int i = 0; i < n; ++i) {
        pass |= DepthPixel<Word>(d, alpha, depth[i], texels[i], row + std::size_t(i) * sizeof(Word))
                << i;
    }
    return pass;
}

#if defined(__SSE2__)
// Lanes where a <func> b, of unsigned 16-bit lanes.
inline __m128i Compare16(DWORD func, __m128i a, __m128i b) {
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i ones = _mm_set1_epi32(-1);
    a = _mm_xor_si128(a, bias);
    b = _mm_xor_si128(b, bias);
    switch (func) {
    case D3DCMP_NEVER:
        return _mm_setzero_si128();
    case D3DCMP_LESS:
        return _mm_cmpgt_epi16(b, a);
    case D3DCMP_EQUAL:
        return _mm_cmpeq_epi16(a, b);
    case D3DCMP_LESSEQUAL:
        return _mm_xor_si128(_mm_cmpgt_epi16(a, b), ones);
    case D3DCMP_GREATER:
        return _mm_cmpgt_epi16(a, b);
    case D3DCMP_NOTEQUAL:
        return _mm_xor_si128(_mm_cmpeq_epi16(a, b), ones);
    case D3DCMP_GREATEREQUAL:
        return _mm_xor_si128(_mm_cmpgt_epi16(b, a), ones);
    default:
        return ones;
    }
}

// DepthRow of 16-bit depth buffers, eight pixels at a time, lane for lane DepthPixel; the
// last pixels go through a copy of their eight.
template <>
std::uint64_t DepthRow<std::uint16_t>(const DepthPlan& d, const AlphaRule& alpha,
                                      const std::uint32_t* depth, const u32* texels, int n,
                                      int room, std::uint8_t* row) {
    const __m128i shift = _mm_cvtsi32_si128(int(d.shift));
    const __m128i keep = _mm_set1_epi16(short((1 << d.shift) - 1));
    const __m128i bias32 = _mm_set1_epi32(0x8000);
    const __m128i bias16 = _mm_set1_epi16(short(0x8000));
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i factor = _mm_set1_epi16(short(alpha.factorAlpha));
    const __m128i below = _mm_set1_epi16(short(alpha.lo - 1));
    const __m128i above = _mm_set1_epi16(short(alpha.hi + 1));
    const __m128i invert = alpha.invert ? ones : _mm_setzero_si128();
    const bool constant = depth == nullptr;
    const __m128i flat = _mm_set1_epi16(short(d.value));
    // Eight pixels from p: their depths (or the constant's), texels and depth buffer; the
    // depth buffer changes only in the lanes of `lanes`.
    auto group = [&](const std::uint32_t* z, __m128i t0, __m128i t1, std::uint8_t* p,
                     __m128i lanes) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i value = flat;
        if (!constant) {
            // The depths fit 16 bits: packed through the signed range.
            const __m128i lo =
                _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z)), bias32);
            const __m128i hi =
                _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 4)), bias32);
            value = _mm_xor_si128(_mm_packs_epi32(lo, hi), bias16);
        }
        const __m128i ok = d.test ? Compare16(d.func, value, _mm_srl_epi16(stored, shift)) : ones;
        const int pass = _mm_movemask_epi8(_mm_packs_epi16(ok, ok)) & 0xFF;
        if (!d.write || pass == 0) return pass;
        __m128i write = _mm_and_si128(ok, lanes);
        if (!alpha.every) {
            const __m128i a = Div255x8(_mm_mullo_epi16(
                _mm_packs_epi32(_mm_srli_epi32(t0, 24), _mm_srli_epi32(t1, 24)), factor));
            const __m128i in = _mm_and_si128(_mm_cmpgt_epi16(a, below), _mm_cmpgt_epi16(above, a));
            write = _mm_and_si128(write, _mm_xor_si128(in, invert));
        }
        const __m128i written =
            _mm_or_si128(_mm_and_si128(stored, keep), _mm_sll_epi16(value, shift));
        const __m128i result =
            _mm_or_si128(_mm_and_si128(write, written), _mm_andnot_si128(write, stored));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), result);
        return pass;
    };
    auto load = [](const u32* t) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)); };
    std::uint64_t pass = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        pass |= std::uint64_t(group(constant ? nullptr : depth + i, load(texels + i),
                                    load(texels + i + 4), row + std::size_t(i) * 2, ones))
                << i;
    }
    if (i < n) {
        // The last pixels' texels one by one (the row may end with them); their depth
        // buffer whole where the row has room for eight, else through a copy.
        const int m = n - i;
        auto texel = [&](int k) { return int(texels[i + std::min(k, m - 1)]); };
        const __m128i t0 = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
        const __m128i t1 = _mm_setr_epi32(texel(4), texel(5), texel(6), texel(7));
        const __m128i lanes =
            _mm_cmpgt_epi16(_mm_set1_epi16(short(m)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
        std::uint8_t* p = row + std::size_t(i) * 2;
        int tail;
        if (room >= i + 8) {
            tail = group(constant ? nullptr : depth + i, t0, t1, p, lanes);
        } else {
            std::uint8_t copy[16] = {};
            std::memcpy(copy, p, std::size_t(m) * 2);
            tail = group(constant ? nullptr : depth + i, t0, t1, copy, lanes);
            std::memcpy(p, copy, std::size_t(m) * 2);
        }
        pass |= std::uint64_t(tail & ((1 << m) - 1)) << i;
    }
    return pass;
}
#endif

// At most kChunk pixels.
template <typename Word>
void CombineChunk(const SpanPlan& plan, const Plane* z, int y, int x, const u32* texels, int n,
                  std::uint8_t* out) {
    const DepthPlan& d = plan.depth;
    std::uint8_t* depthRow = d.bits + std::size_t(y) * d.pitch + std::size_t(x) * sizeof(Word);
    // Null for the 16-bit loop: every pixel's depth is the constant.
#if defined(__SSE2__)
    constexpr bool kTakesConstant = sizeof(Word) == 2;
#else
    constexpr bool kTakesConstant = false;
#endif
    std::uint32_t depths[kChunk];
    const std::uint32_t* depth = nullptr;
    if (z != nullptr || !kTakesConstant) {
        for (int i = 0; i < n; ++i) {
            depths[i] = z != nullptr ? std::uint32_t(DepthValue(z->At(x + i, y), d.maxValue))
                                     : std::uint32_t(d.value);
        }
        std::fill(depths + n, depths + (n + 7) / 8 * 8, 0u); // the last group's other lanes
        depth = depths;
    }
    // The colour does not depend on the depth buffer, so the depth goes first.
    const std::uint64_t all = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
    const std::uint64_t pass =
        DepthRow<Word>(d, AlphaRule(plan.combiner), depth, texels, n, d.width - x, depthRow);
    if (pass == 0) return;
    if (pass == all) {
        plan.combine(plan.combiner, texels, n, out);
        return;
    }
    // Runs of passing pixels.
    std::uint64_t left = pass;
    while (left != 0) {
        const int first = std::countr_zero(left);
        const int length = std::countr_one(left >> first);
        plan.combine(plan.combiner, texels + first, length, out + std::size_t(first) * plan.bytes);
        left &= length + first >= 64 ? 0 : ~std::uint64_t(0) << (first + length);
    }
}

} // namespace

void PrepareDepth(const PipelineState& state, const PrimitiveSetup& s, DepthPlan& d) {
    d = DepthPlan{};
    if (state.depth == nullptr || !(state.depthTest || state.depthWrite)) return;
    const DepthLayout layout = DepthLayoutOf(state.depth->Format());
    d.on = true;
    d.test = state.depthTest;
    d.write = state.depthWrite;
    d.func = state.depthFunc;
    d.bits = state.depth->Bits();
    d.pitch = state.depth->Pitch();
    d.width = int(state.depth->Width());
    d.bytes = layout.bytes;
    d.shift = layout.shift;
    d.maxValue = double((std::uint64_t(1) << layout.bits) - 1);
    // at0 + 0 * x + 0 * y is at0 (or a zero of the other sign) at every finite pixel, and
    // both zeros give depth 0.
    d.constant = s.z.dx == 0.0 && s.z.dy == 0.0;
    if (d.constant) d.value = DepthValue(s.z.at0, d.maxValue);
}

void CombineWithDepth(const SpanPlan& plan, const Plane* z, int y, int x, const u32* texels, int n,
                      std::uint8_t* out) {
    if (plan.depth.constant) z = nullptr;
    if (plan.depthCombine != nullptr) {
        plan.depthCombine(plan, z, y, x, texels, n, out);
        return;
    }
    for (int k = 0; k < n; k += kChunk) {
        const int m = std::min(kChunk, n - k);
        std::uint8_t* at = out + std::size_t(k) * plan.bytes;
        if (plan.depth.bytes == 2) {
            CombineChunk<std::uint16_t>(plan, z, y, x + k, texels + k, m, at);
        } else {
            CombineChunk<std::uint32_t>(plan, z, y, x + k, texels + k, m, at);
        }
    }
}

} // namespace d3d8_internal
