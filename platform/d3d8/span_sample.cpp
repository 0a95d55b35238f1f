// Affine texture sampling along a row: the general texel-by-texel sampler, and the quicker
// samplers for rows whose texel row does not change, which 2D drawing nearly always has.

#include <algorithm>

#include "pixel_math.h"
#include "span.h"
#include "span_avx2.h"

namespace d3d8_internal {
namespace {

using u32 = std::uint32_t;

// The texels a row reaches, and whether they all lie inside the texture (so that no
// texel needs addressing).
struct Reach {
    std::int64_t uFirst, uLast, vFirst, vLast; // 16.16, moved back half a texel when linear
    bool inside;
};

Reach ReachOf(const StageState& st, bool linear, const RowStep& step, int n) {
    const std::int64_t shift = linear ? 0x8000 : 0;
    Reach r;
    r.uFirst = ((step.u + 0x8000) >> 16) - shift;
    r.uLast = ((step.u + step.du * (n - 1) + 0x8000) >> 16) - shift;
    r.vFirst = ((step.v + 0x8000) >> 16) - shift;
    r.vLast = ((step.v + step.dv * (n - 1) + 0x8000) >> 16) - shift;
    const std::int64_t reach = linear ? 1 : 0;
    r.inside = (std::min(r.uFirst, r.uLast) >> 16) >= 0 &&
               (std::max(r.uFirst, r.uLast) >> 16) + reach < st.width &&
               (std::min(r.vFirst, r.vLast) >> 16) >= 0 &&
               (std::max(r.vFirst, r.vLast) >> 16) + reach < st.height;
    return r;
}

// Coordinates step in 32.32 fixed point (exact for the steps that 1:1 drawing uses) and
// are rounded to 16.16 per pixel, as the perspective path does. `Checked` addresses every
// texel; otherwise the whole row is known to lie inside the texture. Point rows take the
// plain loop also where the processor has AVX2: gathers were slower for them.
template <bool Linear, bool Checked>
void AffineLoop(const StageState& st, std::int64_t u, std::int64_t du, std::int64_t v,
                std::int64_t dv, int n, u32* out) {
    if constexpr (!Checked && Linear) {
        if (HasAvx2()) {
            SampleLinearAvx2(st.texels, st.width, u, du, v, dv, n, out);
            return;
        }
    }
    const int width = st.width, height = st.height;
    const u32* texels = st.texels;
    auto at = [&](int tx, int ty) {
        if constexpr (Checked) {
            if (tx < 0 || ty < 0) return st.border;
        }
        return texels[std::size_t(ty) * width + tx];
    };
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        std::int64_t fu = (u + 0x8000) >> 16, fv = (v + 0x8000) >> 16;
        if constexpr (!Linear) {
            if constexpr (Checked) {
                out[i] = at(Address(fu >> 16, width, st.addressU),
                            Address(fv >> 16, height, st.addressV));
            } else {
                out[i] = at(int(fu >> 16), int(fv >> 16));
            }
        } else {
            fu -= 0x8000;
            fv -= 0x8000;
            const u32 wu = WeightOf(fu);
            const u32 wv = WeightOf(fv);
            if constexpr (Checked) {
                const int x0 = Address(fu >> 16, width, st.addressU);
                const int x1 = Address((fu >> 16) + 1, width, st.addressU);
                const int y0 = Address(fv >> 16, height, st.addressV);
                const int y1 = Address((fv >> 16) + 1, height, st.addressV);
                out[i] = Bilinear(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), wu, wv);
            } else {
                const u32* p0 = texels + std::size_t(fv >> 16) * width + (fu >> 16);
                out[i] = BilinearPair(p0, p0 + width, wu, wv);
            }
        }
    }
}

// The most texel columns a row may reach for the column sampler: two per pixel.
constexpr int kMaxColumns = 2 * kChunk + 2;

// Texels (c + k, ty) for k < count through the addressing modes, the border colour
// outside: the columns inside the texture are copied as they are, only the others are
// addressed one by one.
void AddressedRow(const StageState& st, std::int64_t ty, std::int64_t c, int count, u32* out) {
    const int y = Address(ty, st.height, st.addressV);
    if (y < 0) {
        std::fill(out, out + count, st.border);
        return;
    }
    const u32* row = st.texels + std::size_t(y) * st.width;
    const std::int64_t insideFirst = std::clamp<std::int64_t>(-c, 0, count);
    const std::int64_t insideEnd = std::clamp<std::int64_t>(st.width - c, insideFirst, count);
    auto addressed = [&](std::int64_t k) {
        const int x = Address(c + k, st.width, st.addressU);
        return x < 0 ? st.border : row[x];
    };
    for (std::int64_t k = 0; k < insideFirst; ++k)
        out[k] = addressed(k);
    std::copy(row + (c + insideFirst), row + (c + insideEnd), out + insideFirst);
    for (std::int64_t k = insideEnd; k < count; ++k)
        out[k] = addressed(k);
}

// Each column's two texels lerped by the row's vertical weight: Lerp(top, bottom, wv)
// for `count` columns, eight or four at a time; `out` has kRowSlack texels of room after
// them.
void FilterColumns(const u32* top, const u32* bottom, u32 wv, int count, u32* out) {
    if (HasAvx2()) {
        FilterColumnsAvx2(top, bottom, wv, count, out);
        return;
    }
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i iw = kWeights.inverse[wv], w = kWeights.weight[wv];
    for (; k + 4 <= count; k += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), iw),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), iw),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < count; ++k)
        out[k] = Lerp(top[k], bottom[k], wv);
}

constexpr std::int64_t kOneTexel = std::int64_t(1) << 32; // a step of one texel a pixel

// Whether pixel i of a row reads texel column c + i, all with one weight when `linear`:
// steps of one texel a pixel, or so near it that the rounded 16.16 coordinates never
// drift across the row (positions snapped to 1/256 pixel often make steps a hair off
// one texel). The 16.16 coordinate less i texels is monotonic in i, so checking the
// first and last pixels covers the row.
bool StepsOneTexel(const RowStep& step, int n, bool linear) {
    const std::int64_t drift = step.du - kOneTexel;
    if (drift > (1 << 24) || drift < -(1 << 24)) return false;
    const std::int64_t shift = linear ? 0x8000 : 0;
    const std::int64_t first = ((step.u + 0x8000) >> 16) - shift;
    const std::int64_t last = ((step.u + drift * (n - 1) + 0x8000) >> 16) - shift;
    return (first >> 16) == (last >> 16) && (!linear || WeightOf(first) == WeightOf(last));
}

// Bilinear sampling of a row with a constant texel row: Bilinear(c00, c01, c10, c11)
// is Lerp(column(x0), column(x0 + 1), wu) with column(x) = Lerp(c0x, c1x, wv), so each
// column is filtered once and the pixels only lerp neighbouring columns. Null when the
// row reaches too many columns for this.
const u32* LinearFixedRow(const StageState& st, const RowStep& step, int n, const Reach& reach,
                          u32* out) {
    const std::int64_t cFirst = std::min(reach.uFirst, reach.uLast) >> 16;
    const std::int64_t count = (std::max(reach.uFirst, reach.uLast) >> 16) + 2 - cFirst;
    if (count > kMaxColumns) return nullptr;
    const std::int64_t fv = reach.vFirst;
    const u32 wv = WeightOf(fv);
    const std::int64_t ty = fv >> 16;
    // The two texel rows over the columns from cFirst: the texture's own inside it.
    u32 topRow[kMaxColumns], bottomRow[kMaxColumns];
    const u32* top = topRow;
    const u32* bottom = bottomRow;
    if (reach.inside) {
        top = st.texels + std::size_t(ty) * st.width + cFirst;
        bottom = top + st.width;
        // The next pixel row will likely read the next texel row.
        Prefetch(bottom, std::size_t(st.width) * 4, std::size_t(count) * 4);
    } else {
        AddressedRow(st, ty, cFirst, int(count), topRow);
        if (wv != 0) AddressedRow(st, ty + 1, cFirst, int(count), bottomRow);
    }
    if (StepsOneTexel(step, n, true)) {
        // One texel a pixel (1:1 drawing): every pixel has the same weights and the next
        // column pair, starting at column cFirst. Lerp(a, b, 0) is a, so a zero weight
        // (drawing on the texel grid) skips its pass.
        const u32 wu = WeightOf(((step.u + 0x8000) >> 16) - 0x8000);
        if (wv == 0) {
            if (wu != 0) {
                FilterColumns(top, top + 1, wu, n, out);
            } else if (reach.inside) {
                return st.texels + std::size_t(ty) * st.width + cFirst;
            } else {
                std::copy(top, top + n, out);
            }
        } else if (wu == 0) {
            FilterColumns(top, bottom, wv, n, out);
        } else {
            u32 columns[kChunk + 1 + kRowSlack];
            FilterColumns(top, bottom, wv, n + 1, columns);
            FilterColumns(columns, columns + 1, wu, n, out);
        }
        return out;
    }
    u32 buffer[kMaxColumns + kRowSlack];
    const u32* columns = buffer;
    if (wv == 0) {
        columns = top; // Lerp(top, bottom, 0) is top
    } else {
        FilterColumns(top, bottom, wv, int(count), buffer);
    }
    // The coordinate relative to column cFirst, moved back half a texel, before the
    // rounding to 16.16: the column is u >> 32 and the weight from (u >> 16) & 0xFFFF.
    std::int64_t u = step.u + 0x8000 - (std::int64_t(0x8000) << 16) - (cFirst << 32);
    const std::int64_t du = step.du;
    if (HasAvx2()) {
        LerpColumnsAvx2(columns, int(count), u, du, n, out);
        return out;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    auto pair = [&](std::int64_t ua, std::int64_t ub) {
        const std::int64_t fa = ua >> 16, fb = ub >> 16;
        const __m128i qa = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + (fa >> 16)));
        const __m128i qb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + (fb >> 16)));
        const __m128i x = _mm_unpacklo_epi32(qa, qb); // left a, left b, right a, right b
        const __m128i w =
            _mm_unpacklo_epi64(kWeights.weight[WeightOf(fa)], kWeights.weight[WeightOf(fb)]);
        const __m128i left = _mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), _mm_sub_epi16(full, w));
        const __m128i right = _mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), w);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(left, right), half), 8);
    };
    for (; i + 4 <= n; i += 4, u += 4 * du) {
        const __m128i ab = pair(u, u + du);
        const __m128i cd = pair(u + 2 * du, u + 3 * du);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(ab, cd));
    }
#endif
    for (; i < n; ++i, u += du) {
        const std::int64_t f = u >> 16;
        const u32* c = columns + (f >> 16);
        out[i] = Lerp(c[0], c[1], WeightOf(f));
    }
    return out;
}

// Point sampling of a row with a constant texel row; at one texel a pixel inside the
// texture the texels are the texture's own. Null when the row needs addressing and does
// not step one texel a pixel.
const u32* PointFixedRow(const StageState& st, const RowStep& step, int n, const Reach& reach,
                         u32* out) {
    const std::int64_t ty = (step.v + 0x8000) >> 32;
    const std::int64_t u = step.u + 0x8000;
    if (!reach.inside) {
        if (!StepsOneTexel(step, n, false)) return nullptr;
        AddressedRow(st, ty, u >> 32, n, out);
        return out;
    }
    const u32* row = st.texels + std::size_t(ty) * st.width;
    if (StepsOneTexel(step, n, false)) return row + (u >> 32);
    std::int64_t at = u;
    for (int i = 0; i < n; ++i, at += step.du)
        out[i] = row[at >> 32];
    return out;
}

} // namespace

void SampleAffine(const StageState& st, bool linear, const RowStep& step, int n, u32* out) {
    const bool inside = ReachOf(st, linear, step, n).inside;
    if (linear) {
        if (inside) {
            AffineLoop<true, false>(st, step.u, step.du, step.v, step.dv, n, out);
        } else {
            AffineLoop<true, true>(st, step.u, step.du, step.v, step.dv, n, out);
        }
    } else if (inside) {
        AffineLoop<false, false>(st, step.u, step.du, step.v, step.dv, n, out);
    } else {
        AffineLoop<false, true>(st, step.u, step.du, step.v, step.dv, n, out);
    }
}

void SampleInside(const StageState& st, bool linear, const RowStep& step, int n, u32* out) {
    if (linear) {
        AffineLoop<true, false>(st, step.u, step.du, step.v, step.dv, n, out);
    } else {
        AffineLoop<false, false>(st, step.u, step.du, step.v, step.dv, n, out);
    }
}

const u32* SampleRow(const StageState& st, bool linear, const RowStep& step, int n, u32* out) {
    const Reach reach = ReachOf(st, linear, step, n);
    if (step.dv == 0) {
        const u32* texels = linear ? LinearFixedRow(st, step, n, reach, out)
                                   : PointFixedRow(st, step, n, reach, out);
        if (texels != nullptr) return texels;
    }
    if (linear) {
        if (reach.inside) {
            AffineLoop<true, false>(st, step.u, step.du, step.v, step.dv, n, out);
        } else {
            AffineLoop<true, true>(st, step.u, step.du, step.v, step.dv, n, out);
        }
    } else if (reach.inside) {
        AffineLoop<false, false>(st, step.u, step.du, step.v, step.dv, n, out);
    } else {
        AffineLoop<false, true>(st, step.u, step.du, step.v, step.dv, n, out);
    }
    return out;
}

} // namespace d3d8_internal
