// Turned point-sampled quads (tiles and cards drawn at an angle): the two triangles walked
// together, each row's spans started from their own planes exactly as FirstOf starts them.
// A quad qualifies once, before its first row: its texel coordinates are proven inside the
// texture for every pixel either triangle covers, so no row needs the inside test, the
// addressing or the chunked restarts of other spans. The Normal blend into 32-bit targets
// (2D drawing's sprites) samples and blends in registers, eight pixels a time; other
// combines sample a batch of rows, then hand each run to the plan's combine.
//
// Why the proof holds: a covered pixel centre lies in its (snapped) triangle, where the
// plane's exact value lies between its values at the three corners. What a span computes
// differs from that exact value only by the rounding of the plane at the span's start and
// of the 32.32 conversion, and by the rounding of the step times the pixels stepped; all
// are bounded from the planes and the clip width, far below the margin asked for.

#include "span_turned.h"

#include <algorithm>
#include <cmath>

#include "pixel_math.h"
#include "span.h"
#include "span_avx2.h"
#include "span_normal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELKAN_TURNED_AVX2 1
#include "span_avx2_kernels.h"
#endif

namespace d3d8_internal {
namespace {

using u32 = std::uint32_t;

// Pixels sampled in one go; a row's two halves go through together up to this many.
constexpr int kTurnedChunk = 64;

// Coordinates of pixels and corners are below this in magnitude (the guard band is 16384).
constexpr double kCoordinateBound = 65536.0;

// Whether the plane's values times `size`, at any pixel the triangle covers and from any
// span start up to `columns` pixels away, round to texels in [0, size).
bool PlaneInside(const Plane& p, const PreparedTriangle& t, int size, int columns) {
    double lo = 0, hi = 0;
    for (int i = 0; i < 3; ++i) {
        const double value =
            p.At(double(t.edges[i].ax) / 256.0, double(t.edges[i].ay) / 256.0) * size;
        lo = i == 0 ? value : std::min(lo, value);
        hi = i == 0 ? value : std::max(hi, value);
    }
    // The plane's rounding at a corner and at a span start (a few units in the last place
    // of its largest term), the 32.32 conversion, and the step's rounding per pixel.
    const double terms = std::fabs(p.at0) + (std::fabs(p.dx) + std::fabs(p.dy)) * kCoordinateBound;
    const double error = terms * size * 0x1p-46 + 0x1p-30 +
                         double(columns) * (0x1p-31 + std::fabs(p.dx * size) * 0x1p-50);
    // The texel of a coordinate c is floor(c + 2^-17) (ToFixed32, then the rounding to
    // 16.16); NaN fails both tests.
    return lo - error + 0x1p-17 >= 0.0 && hi + error + 0x1p-17 < double(size);
}

bool TriangleInside(const StageState& st, const PreparedTriangle& t, int columns) {
    const auto& uv = t.setup.tex[st.texCoordSet];
    return PlaneInside(uv[0], t, st.width, columns) && PlaneInside(uv[1], t, st.height, columns);
}

// A run of texels to sample: n from `step` into the batch's texels from `at`.
struct SampleItem {
    RowStep step;
    int n, at;
};
// A run of sampled texels to combine: n from `at` into the target pixels from `out`.
struct CombineItem {
    const SpanPlan* plan;
    std::uint8_t* out;
    int n, at;
};

// Point sampling of the items' texels, known inside the texture.
using PointSampler = void (*)(const u32* texels, int width, const SampleItem* items, int count,
                              u32* out);

void SamplePointPlain(const u32* texels, int width, const SampleItem* items, int count, u32* out) {
    for (int k = 0; k < count; ++k) {
        const SampleItem& item = items[k];
        std::int64_t u = item.step.u + 0x8000, v = item.step.v + 0x8000;
        u32* o = out + item.at;
        for (int i = 0; i < item.n; ++i, u += item.step.du, v += item.step.dv)
            o[i] = texels[std::size_t(v >> 32) * std::size_t(width) + std::size_t(u >> 32)];
    }
}

#if defined(VELKAN_TURNED_AVX2)
// The high halves of the 64-bit lanes of a (pixels 0, 1, 4, 5) and b (pixels 2, 3, 6, 7), in
// pixel order.
AVX2_INLINE __m256i HighHalves(__m256i a, __m256i b) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xDD));
}

// Eight pixels a time: the coordinates of pixels 0, 1, 4, 5 and of 2, 3, 6, 7 in 64-bit
// lanes, whose high halves (the texel column and row, as the coordinates are not negative)
// one shuffle packs in pixel order; the texels by a gather, masked past the run's end.
// Whole groups are stored: up to seven texels after a run are overwritten.
AVX2_FUNCTION void SamplePointAvx2(const u32* texels, int width, const SampleItem* items, int count,
                                   u32* out) {
    const __m256i w = _mm256_set1_epi32(width);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* base = reinterpret_cast<const int*>(texels);
    for (int k = 0; k < count; ++k) {
        const SampleItem& item = items[k];
        const std::int64_t u = item.step.u + 0x8000, du = item.step.du;
        const std::int64_t v = item.step.v + 0x8000, dv = item.step.dv;
        __m256i u0 = _mm256_setr_epi64x(u, u + du, u + 4 * du, u + 5 * du);
        __m256i v0 = _mm256_setr_epi64x(v, v + dv, v + 4 * dv, v + 5 * dv);
        const __m256i uPair = _mm256_set1_epi64x(2 * du), vPair = _mm256_set1_epi64x(2 * dv);
        const __m256i uStep = _mm256_set1_epi64x(8 * du), vStep = _mm256_set1_epi64x(8 * dv);
        u32* o = out + item.at;
        const int n = item.n;
        for (int i = 0; i < n; i += 8) {
            const __m256i column = HighHalves(u0, _mm256_add_epi64(u0, uPair));
            const __m256i row = HighHalves(v0, _mm256_add_epi64(v0, vPair));
            const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(row, w), column);
            __m256i t;
            if (n - i >= 8) {
                t = _mm256_i32gather_epi32(base, index, 4);
            } else {
                const __m256i in = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
                t = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, index, in, 4);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), t);
            u0 = _mm256_add_epi64(u0, uStep);
            v0 = _mm256_add_epi64(v0, vStep);
        }
    }
}
#endif

PointSampler ChoosePointSampler() {
#if defined(VELKAN_TURNED_AVX2)
    if (HasAvx2()) return SamplePointAvx2;
#endif
    return SamplePointPlain;
}

// The span start at (x, y): FirstOf's values, from the triangle's own planes. Inlined into
// the AVX2 row loops too: a call from them costs a state change and spilled registers.
__attribute__((always_inline)) inline RowStep StartAt(const StageState& st, const PrimitiveSetup& s,
                                                      int y, int x) {
    const auto& uv = s.tex[st.texCoordSet];
    RowStep first;
    first.u = ToFixed32(uv[0].At(x, y) * st.width);
    first.v = ToFixed32(uv[1].At(x, y) * st.height);
    first.du = s.plan.du;
    first.dv = s.plan.dv;
    return first;
}

// Many rows' texels sampled before any of them is combined: a row alone is a chain of
// waits (its starts, then its texel loads, then the combine's loads of them), and rows
// taken in batches overlap those waits.
class TurnedBatch {
public:
    explicit TurnedBatch(const StageState& st) : st_(st), sample_(ChoosePointSampler()) {}

    // Pixels [x0, x1) of row y from one triangle, stepping on from the span's start.
    void AddSpan(const PrimitiveSetup& s, int y, int x0, int x1) {
        const SpanPlan& plan = s.plan;
        RowStep step = StartAt(st_, s, y, x0);
        std::uint8_t* out = plan.bits + std::size_t(y) * plan.pitch + std::size_t(x0) * plan.bytes;
        for (int x = x0; x < x1; x += kTurnedChunk) {
            const int n = std::min(kTurnedChunk, x1 - x);
            const int at = Reserve(n, 1);
            samples_[sampleCount_++] = {step, n, at};
            combines_[combineCount_++] = {&plan, out, n, at};
            step.u += step.du * n;
            step.v += step.dv * n;
            out += std::size_t(n) * plan.bytes;
        }
    }

    // Pixels [x0, xm) from `left` and [xm, x1) from `right` (at most kTurnedChunk in all),
    // combined in one run by `left`'s combine.
    void AddPair(const PrimitiveSetup& left, const PrimitiveSetup& right, int y, int x0, int xm,
                 int x1) {
        const SpanPlan& plan = left.plan;
        const int at = Reserve(x1 - x0, 2);
        samples_[sampleCount_++] = {StartAt(st_, left, y, x0), xm - x0, at};
        samples_[sampleCount_++] = {StartAt(st_, right, y, xm), x1 - xm, at + (xm - x0)};
        combines_[combineCount_++] = {
            &plan, plan.bits + std::size_t(y) * plan.pitch + std::size_t(x0) * plan.bytes, x1 - x0,
            at};
    }

    // Samples and combines what was added, in order.
    void Run() {
        sample_(st_.texels, st_.width, samples_, sampleCount_, texels_);
        for (int k = 0; k < combineCount_; ++k) {
            const CombineItem& c = combines_[k];
            c.plan->combine(c.plan->combiner, texels_ + c.at, c.n, c.out);
        }
        sampleCount_ = combineCount_ = used_ = 0;
    }

private:
    static constexpr int kItems = 96;
    static constexpr int kTexels = 2048;

    // Room for n texels (from a multiple of eight, so that the combine's loads of a run
    // start on its own stores) and `items` sample items, after running the batch if full.
    int Reserve(int n, int items) {
        const int at = (used_ + 7) & ~7;
        if (at + n > kTexels || sampleCount_ + items > kItems) {
            Run();
            used_ = n;
            return 0;
        }
        used_ = at + n;
        return at;
    }

    const StageState& st_;
    PointSampler sample_;
    SampleItem samples_[kItems];
    CombineItem combines_[kItems];
    int sampleCount_ = 0, combineCount_ = 0, used_ = 0;
    alignas(32) u32 texels_[kTexels + kRowSlack];
};

#if defined(VELKAN_TURNED_AVX2)
// The quicker form for the commonest turned quads: the Normal blend into a 32-bit target
// under an alpha test that passes every alpha but 0, both triangles with one factor. Rows
// go in groups of eight pixels from their first one, sampled and blended in registers: a
// lane left of the row's split takes the left triangle's coordinates, stepped from its span
// start, the others the right one's, stepped from its own start (lanes of a group before
// it get its coordinates stepped back, unused). Every lane blends, s * a + d * (255 - a)
// rounded as BlendPreset, and keeps its pixel where its alpha is 0 or it lies past the
// row; groups whose alphas are all 0 or 255 (one-bit alpha textures) take s or keep d
// without the multiplies, which gives the same.
struct TurnedLanes {
    __m256i uOff, vOff;   // pixels 0, 1, 4, 5 from the first: 0, 1, 4 and 5 steps
    __m256i uPair, vPair; // two steps: pixels 2, 3, 6, 7 from those
    __m256i uStep, vStep; // eight steps
};

AVX2_INLINE TurnedLanes LanesOf(const SpanPlan& plan) {
    const std::int64_t du = plan.du, dv = plan.dv;
    return {_mm256_setr_epi64x(0, du, 4 * du, 5 * du),
            _mm256_setr_epi64x(0, dv, 4 * dv, 5 * dv),
            _mm256_set1_epi64x(2 * du),
            _mm256_set1_epi64x(2 * dv),
            _mm256_set1_epi64x(8 * du),
            _mm256_set1_epi64x(8 * dv)};
}

// The texel indices of eight pixels from coordinates u, v (pixels 0, 1, 4, 5; 32.32 with
// the rounding's half added, not negative).
AVX2_INLINE __m256i TexelIndices(__m256i u, __m256i v, const TurnedLanes& l, __m256i width) {
    const __m256i column = HighHalves(u, _mm256_add_epi64(u, l.uPair));
    const __m256i row = HighHalves(v, _mm256_add_epi64(v, l.vPair));
    return _mm256_add_epi32(_mm256_mullo_epi32(row, width), column);
}

// Eight texels by plain loads (quicker here than a gather).
AVX2_INLINE __m256i LoadEight(const u32* texels, __m256i index) {
    const __m128i lo = _mm256_castsi256_si128(index), hi = _mm256_extracti128_si256(index, 1);
    const std::uint64_t a = std::uint64_t(_mm_cvtsi128_si64(lo));
    const std::uint64_t b = std::uint64_t(_mm_extract_epi64(lo, 1));
    const std::uint64_t c = std::uint64_t(_mm_cvtsi128_si64(hi));
    const std::uint64_t d = std::uint64_t(_mm_extract_epi64(hi, 1));
    auto at = [&](std::uint64_t i) { return int(texels[std::uint32_t(i)]); };
    __m128i x = _mm_cvtsi32_si128(at(a));
    x = _mm_insert_epi32(x, at(a >> 32), 1);
    x = _mm_insert_epi32(x, at(b), 2);
    x = _mm_insert_epi32(x, at(b >> 32), 3);
    __m128i y = _mm_cvtsi32_si128(at(c));
    y = _mm_insert_epi32(y, at(c >> 32), 1);
    y = _mm_insert_epi32(y, at(d), 2);
    y = _mm_insert_epi32(y, at(d >> 32), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(x), y, 1);
}

// The texel-coordinate planes of a row's two triangles a (from x0) and b (from xm), lane by
// lane u of a, v of a, u of b, v of b, with each lane's texture size.
struct StartPlanes {
    __m256d at0, dx, dy, size;
};

AVX2_INLINE StartPlanes PlanesOf(const StageState& st, const PrimitiveSetup& a,
                                 const PrimitiveSetup& b) {
    const auto& pa = a.tex[st.texCoordSet];
    const auto& pb = b.tex[st.texCoordSet];
    return {_mm256_setr_pd(pa[0].at0, pa[1].at0, pb[0].at0, pb[1].at0),
            _mm256_setr_pd(pa[0].dx, pa[1].dx, pb[0].dx, pb[1].dx),
            _mm256_setr_pd(pa[0].dy, pa[1].dy, pb[0].dy, pb[1].dy),
            _mm256_setr_pd(st.width, st.height, st.width, st.height)};
}

// StartAt's four values at once: ToFixed32(plane.At(x, y) * size) in the lanes' order, the
// same operations on the same doubles (no fused multiply-add in this code). The range test
// of ToFixed32 is left out: the quad's proof keeps every used lane's value within the
// texture, and a lane with nothing to draw may take any value. The floor as a double is
// exact, and below 2^51 it converts exactly by adding 1.5 * 2^52 and taking the bits.
AVX2_INLINE __m256i StartsOf(const StartPlanes& p, __m256d x, __m256d y) {
    const __m256d t = _mm256_mul_pd(
        _mm256_add_pd(_mm256_add_pd(p.at0, _mm256_mul_pd(p.dx, x)), _mm256_mul_pd(p.dy, y)),
        p.size);
    const __m256d f = _mm256_floor_pd(
        _mm256_add_pd(_mm256_mul_pd(t, _mm256_set1_pd(4294967296.0)), _mm256_set1_pd(0.5)));
    const __m256d magic = _mm256_set1_pd(0x1.8p52);
    return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(f, magic)),
                            _mm256_castpd_si256(magic));
}

template <bool Modulate, bool Padding>
AVX2_FUNCTION void TurnedNormalRows(const PipelineState& state, PreparedTriangle& first,
                                    PreparedTriangle& second, std::int64_t rowFirst,
                                    std::int64_t rowLast) {
    const StageState& st = state.stages[0];
    const SpanPlan& plan = first.setup.plan;
    const Combiner& cb = plan.combiner;
    const u32* const texels = st.texels;
    const std::uint8_t* const targetEnd = cb.targetEnd;
    std::uint8_t* const bits = plan.bits;
    const std::size_t pitch = plan.pitch;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i width = _mm256_set1_epi32(st.width);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i padding = _mm256_set1_epi32(Padding ? int(0xFF000000u) : 0);
    const __m256i factors = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(cb.factor)), zero);
    const __m256i half = _mm256_set1_epi64x(0x8000);
    const TurnedLanes lanesOf[2] = {LanesOf(first.setup.plan), LanesOf(second.setup.plan)};
    const PrimitiveSetup* setups[2] = {&first.setup, &second.setup};
    // By the triangles (a, b): first-second, second-first, first alone, second alone.
    const StartPlanes planes[4] = {
        PlanesOf(st, first.setup, second.setup), PlanesOf(st, second.setup, first.setup),
        PlanesOf(st, first.setup, first.setup), PlanesOf(st, second.setup, second.setup)};
    const int triangleA[4] = {0, 1, 0, 1}, triangleB[4] = {1, 0, 0, 1};
    const std::int64_t clipLeft = state.clipX0, clipRight = state.clipX1 - 1;

    // A row's runs: pixels [x0, x1), those before xm from triangle a of `pair`, the others
    // from b, with both spans' starts (StartsOf, the rounding's half added).
    struct Run {
        int x0, xm, x1, pair;
        __m256i starts;
    };
    struct Row {
        std::int64_t y;
        int count;
        Run runs[2];
    };
    // A row's edges, runs and starts, found while the row above it is still being
    // indexed, so that their waits overlap that work.
    auto prepare = [&](std::int64_t y, Row& row) AVX2_LAMBDA {
        std::int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
        if (y >= first.row && y <= first.rowLast) first.NextRow(clipLeft, clipRight, l1, r1);
        if (y >= second.row && y <= second.rowLast) second.NextRow(clipLeft, clipRight, l2, r2);
        const bool has1 = l1 <= r1, has2 = l2 <= r2;
        row.y = y;
        row.count = 0;
        // The starts from the columns in registers (read back from the run, the four
        // narrow stores would stall the one wide load).
        auto add = [&](int x0, int xm, int x1, int pair) AVX2_LAMBDA {
            const __m256d x = _mm256_cvtepi32_pd(_mm_setr_epi32(x0, x0, xm, xm));
            const __m256i starts =
                _mm256_add_epi64(StartsOf(planes[pair], x, _mm256_set1_pd(double(y))), half);
            row.runs[row.count++] = {x0, xm, x1, pair, starts};
        };
        if (has1 && has2 && r1 + 1 == l2) {
            add(int(l1), int(l2), int(r2) + 1, 0);
        } else if (has1 && has2 && r2 + 1 == l1) {
            add(int(l2), int(l1), int(r1) + 1, 1);
        } else {
            // Apart, overlapping (the first drawn first) or alone.
            if (has1) add(int(l1), int(r1) + 1, int(r1) + 1, 2);
            if (has2) add(int(l2), int(r2) + 1, int(r2) + 1, 3);
        }
    };
    // The quad's groups of eight pixels, their texel indices found row by row, then drawn
    // in one loop: a row alone is a short chain of waits (its indices, then its texel loads,
    // then its blend), which the groups of the rows around it now fill.
    struct Group {
        __m256i index; // of the texels; lanes past the row read texel 0
        int* p;        // the group's first target pixel
        int left;      // lanes in the row
    };
    constexpr int kGroups = 256;
    alignas(32) Group groups[kGroups];
    int grouped = 0;
    auto draw = [&] AVX2_LAMBDA {
        for (int k = 0; k < grouped; ++k) {
            const __m256i index = groups[k].index;
            int* const p = groups[k].p;
            const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(groups[k].left), lanes);
            __m256i s = LoadEight(texels, index), slo, shi;
            ModulateTexels<Modulate>(s, slo, shi, factors);
            const __m256i alpha = _mm256_srli_epi32(s, 24);
            const __m256i pass = _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, zero), inRow);
            // A group reaching past the target's end (the last rows a thread owns)
            // loads and stores only its own pixels.
            const bool masked = reinterpret_cast<const std::uint8_t*>(p + 8) > targetEnd;
            const __m256i d = masked ? _mm256_maskload_epi32(p, inRow)
                                     : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            __m256i r;
            // Alphas all 0 or 255 (one-bit alpha textures): the blend gives s or d.
            const __m256i hard =
                _mm256_or_si256(_mm256_cmpeq_epi32(alpha, zero), _mm256_cmpeq_epi32(alpha, full));
            if (_mm256_movemask_epi8(hard) == -1) {
                r = _mm256_or_si256(s, padding);
            } else {
                r = _mm256_or_si256(NormalBlend(slo, shi, d), padding);
            }
            if (masked) {
                _mm256_maskstore_epi32(p, pass, r);
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(d, r, pass));
            }
        }
        grouped = 0;
    };
    Row rows[2];
    prepare(rowFirst, rows[0]);
    for (std::int64_t y = rowFirst; y <= rowLast; ++y) {
        const Row& row = rows[(y - rowFirst) & 1];
        if (y < rowLast) prepare(y + 1, rows[(y + 1 - rowFirst) & 1]);
        for (int k = 0; k < row.count; ++k) {
            const Run& run = row.runs[k];
            const TurnedLanes& la = lanesOf[triangleA[run.pair]];
            const TurnedLanes& lb = lanesOf[triangleB[run.pair]];
            const SpanPlan& pb = setups[triangleB[run.pair]]->plan;
            // b's start stepped back to x0 (its lanes left of xm go unused).
            const std::int64_t back = run.xm - run.x0;
            __m256i ua = _mm256_add_epi64(_mm256_permute4x64_epi64(run.starts, 0x00), la.uOff);
            __m256i va = _mm256_add_epi64(_mm256_permute4x64_epi64(run.starts, 0x55), la.vOff);
            __m256i ub =
                _mm256_add_epi64(_mm256_permute4x64_epi64(run.starts, 0xAA),
                                 _mm256_sub_epi64(lb.uOff, _mm256_set1_epi64x(back * pb.du)));
            __m256i vb =
                _mm256_add_epi64(_mm256_permute4x64_epi64(run.starts, 0xFF),
                                 _mm256_sub_epi64(lb.vOff, _mm256_set1_epi64x(back * pb.dv)));
            int* p =
                reinterpret_cast<int*>(bits + std::size_t(y) * pitch + std::size_t(run.x0) * 4);
            const int n = run.x1 - run.x0, na = run.xm - run.x0;
            for (int i = 0; i < n; i += 8, p += 8) {
                const __m256i inA = _mm256_cmpgt_epi32(_mm256_set1_epi32(na - i), lanes);
                const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
                if (grouped == kGroups) draw();
                groups[grouped++] = {
                    _mm256_and_si256(_mm256_blendv_epi8(TexelIndices(ub, vb, lb, width),
                                                        TexelIndices(ua, va, la, width), inA),
                                     inRow),
                    p, n - i};
                ua = _mm256_add_epi64(ua, la.uStep);
                va = _mm256_add_epi64(va, la.vStep);
                ub = _mm256_add_epi64(ub, lb.uStep);
                vb = _mm256_add_epi64(vb, lb.vStep);
            }
        }
    }
    draw();
}

using TurnedRowsFunction = void (*)(const PipelineState& state, PreparedTriangle& first,
                                    PreparedTriangle& second, std::int64_t rowFirst,
                                    std::int64_t rowLast);

// TurnedNormalRows for the pair where it applies (one combine and factor for both, where
// the AVX2 Normal loop applies), else null.
TurnedRowsFunction ChooseTurnedNormalRows(const SpanPlan& a, const SpanPlan& b) {
    const Combiner& cb = a.combiner;
    const bool padding = cb.format == D3DFMT_X8R8G8B8;
    if (a.combine != b.combine || cb.factor != b.combiner.factor || ChooseNormalAvx2(cb) == nullptr)
        return nullptr;
    if (cb.modulate) return padding ? TurnedNormalRows<true, true> : TurnedNormalRows<true, false>;
    return padding ? TurnedNormalRows<false, true> : TurnedNormalRows<false, false>;
}
#endif

} // namespace

bool DrawTurnedPair(const PipelineState& state, PreparedTriangle& first, PreparedTriangle& second) {
    const SpanPlan& pa = first.setup.plan;
    const SpanPlan& pb = second.setup.plan;
    const StageState& st = state.stages[0];
    // Upright quads (dv 0) keep the fixed-row samplers, which share or skip the texel copy.
    if (pa.linear || pb.linear || pa.depth.on || pb.depth.on || pa.steep || pb.steep ||
        pa.dv == 0 || pb.dv == 0 || st.texels == nullptr || st.width <= 0 || st.height <= 0 ||
        st.width >= (1 << 19) || st.height >= (1 << 19)) {
        return false;
    }
    const std::int64_t rowFirst = std::min(first.row, second.row);
    const std::int64_t rowLast = std::max(first.rowLast, second.rowLast);
    if (std::abs(state.clipX0) >= kCoordinateBound || std::abs(state.clipX1) >= kCoordinateBound ||
        std::abs(double(rowFirst)) >= kCoordinateBound ||
        std::abs(double(rowLast)) >= kCoordinateBound) {
        return false;
    }
    const int columns = state.clipX1 - state.clipX0;
    if (!TriangleInside(st, first, columns) || !TriangleInside(st, second, columns)) return false;

#if defined(VELKAN_TURNED_AVX2)
    if (TurnedRowsFunction rows = ChooseTurnedNormalRows(pa, pb)) {
        rows(state, first, second, rowFirst, rowLast);
        return true;
    }
#endif
    const std::int64_t clipLeft = state.clipX0, clipRight = state.clipX1 - 1;
    // A row's two halves that meet take one combine when the triangles' combines agree
    // (a pixel's result depends only on its texel and its own target pixel).
    const bool oneCombine = pa.combine == pb.combine && pa.combiner.factor == pb.combiner.factor;
    TurnedBatch batch(st);
    for (std::int64_t y = rowFirst; y <= rowLast; ++y) {
        std::int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
        if (y >= first.row && y <= first.rowLast) first.NextRow(clipLeft, clipRight, l1, r1);
        if (y >= second.row && y <= second.rowLast) second.NextRow(clipLeft, clipRight, l2, r2);
        const bool has1 = l1 <= r1, has2 = l2 <= r2;
        if (has1 && has2 && oneCombine && (r1 + 1 == l2 || r2 + 1 == l1) &&
            std::max(r1, r2) - std::min(l1, l2) < kTurnedChunk) {
            if (r1 + 1 == l2) {
                batch.AddPair(first.setup, second.setup, int(y), int(l1), int(l2), int(r2) + 1);
            } else {
                batch.AddPair(second.setup, first.setup, int(y), int(l2), int(l1), int(r1) + 1);
            }
            continue;
        }
        // Otherwise each triangle's span on its own, the first one's first (where the
        // spans overlap, the second is drawn over the first).
        if (has1) batch.AddSpan(first.setup, int(y), int(l1), int(r1) + 1);
        if (has2) batch.AddSpan(second.setup, int(y), int(l2), int(r2) + 1);
    }
    batch.Run();
    return true;
}

} // namespace d3d8_internal
