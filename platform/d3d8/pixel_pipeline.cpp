// The pixel pipeline over one span, in chunks: depth test, interpolation, texture stages,
// fog, alpha test, depth write, blending into the target's format. Each step is one loop over
// the chunk, chosen once per chunk, so no pixel pays for a dispatch; the blend presets
// that 2D drawing uses have their own loops per target format. The one-pass 2D path
// (span_fast.cpp) takes the spans it can and must give exactly these results.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fog.h"
#include "formats.h"
#include "pixel_math.h"
#include "rasterizer.h"
#include "span.h"

namespace d3d8_internal {
namespace {

using u32 = std::uint32_t;
// Stands in for a stage argument with an unknown selector. It is a full chunk long because the
// stage loops index it like any other source.
constexpr u32 kZero[kChunk] = {};

inline u32 Sat(int v) {
    return u32(std::clamp(v, 0, 255));
}

// The incoming depth is the left operand: LESS passes when the new value is nearer than the stored
// one. D3DCMP_ALWAYS and unknown functions take the default and pass.
bool Compare(DWORD func, std::uint64_t value, std::uint64_t reference) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return value < reference;
    case D3DCMP_EQUAL:
        return value == reference;
    case D3DCMP_LESSEQUAL:
        return value <= reference;
    case D3DCMP_GREATER:
        return value > reference;
    case D3DCMP_NOTEQUAL:
        return value != reference;
    case D3DCMP_GREATEREQUAL:
        return value >= reference;
    default:
        return true;
    }
}

// Working arrays for up to kChunk neighbouring pixels; index i is pixel x + i, and entries from n
// on are meaningless. Colours are packed with alpha in the top byte. ShadeSpan reuses one Chunk
// without clearing it, so a step may read only arrays that an earlier step filled for this chunk.
struct Chunk {
    int y, x, n;
    std::uint8_t mask[kChunk];
    // Depth in the integer scale of the target's format, before the shift into its stored
    // position.
    std::uint64_t depth[kChunk];
    double w[kChunk]; // 1 / rhw per pixel, perspective only
    u32 diffuse[kChunk];
    u32 specular[kChunk];
    u32 current[kChunk];
    u32 texel[kChunk];
    u32 factor[kChunk];
    u32 args[3][kChunk];
    u32 result[kChunk];
};

// In perspective the planes hold the attribute already multiplied by rhw, so multiplying by w = 1
// / rhw gives the true value; c.w must be filled first. Plane ch lands in byte ch, counted from
// the low end.
void Interpolate(const PrimitiveSetup& s, bool constant, u32 value,
                 const std::array<Plane, 4>& planes, Chunk& c, u32* out) {
    if (constant) {
        std::fill(out, out + c.n, value);
        return;
    }
    for (int i = 0; i < c.n; ++i) {
        const double x = c.x + i;
        const double w = s.perspective ? c.w[i] : 1.0;
        u32 packed = 0;
        for (int ch = 0; ch < 4; ++ch) {
            const double v = planes[ch].At(x, c.y) * w;
            // Adds a half to round to nearest, and clamps before the cast because a negative
            // double has no defined unsigned value: 99.6 becomes 100.1 and packs as 100, while -3
            // packs as 0.
            packed |= u32(std::clamp(v + 0.5, 0.0, 255.0)) << (ch * 8);
        }
        out[i] = packed;
    }
}

// Texels of one stage for a chunk, in perspective: each pixel from the planes.
template <bool Linear>
void SamplePerspective(const StageState& st, const PrimitiveSetup& s, Chunk& c, u32* out) {
    const auto& uv = s.tex[st.texCoordSet];
    const int width = st.width, height = st.height;
    const u32* texels = st.texels;
    // A negative texel coordinate from Address selects the border colour, so it must be tested
    // before the index is formed.
    auto at = [&](int tx, int ty) {
        return (tx < 0 || ty < 0) ? st.border : texels[std::size_t(ty) * width + tx];
    };
    for (int i = 0; i < c.n; ++i) {
        // Pixels that failed the depth test keep whatever was in out. Later steps still compute on
        // that value, but the mask stops it from being written.
        if (!c.mask[i]) continue;
        const double x = c.x + i;
        const double u = uv[0].At(x, c.y) * c.w[i], v = uv[1].At(x, c.y) * c.w[i];
        // Texel coordinates with 16 fraction bits: u = 0.3 on a width of 8 gives 2.4, and the
        // shift by 16 below picks texel 2.
        std::int64_t fu = ToFixed(u * width), fv = ToFixed(v * height);
        if (!Linear) {
            out[i] =
                at(Address(fu >> 16, width, st.addressU), Address(fv >> 16, height, st.addressV));
            continue;
        }
        // Texel centres lie at halves, so half a texel is taken off before splitting into index
        // and fraction. For example 2.75 becomes 2.25, which blends texels 2 and 3.
        fu -= 0x8000;
        fv -= 0x8000;
        // Rounds the 16-bit fraction to a weight in 256ths: 0.25 is 0x4000, and (16384 + 128) >> 8
        // is 64. The weight can reach 256, as 0xFFFF rounds up, so it does not fit in a byte.
        const u32 wu = u32(((fu & 0xFFFF) + 128) >> 8);
        const u32 wv = u32(((fv & 0xFFFF) + 128) >> 8);
        const int x0 = Address(fu >> 16, width, st.addressU);
        // The neighbour goes through Address by itself, so the addressing mode also applies when
        // the pair straddles the texture's edge.
        const int x1 = Address((fu >> 16) + 1, width, st.addressU);
        const int y0 = Address(fv >> 16, height, st.addressV);
        const int y1 = Address((fv >> 16) + 1, height, st.addressV);
        out[i] = Bilinear(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), wu, wv);
    }
}

void Sample(const StageState& st, const PrimitiveSetup& s, bool linear, Chunk& c, u32* out) {
    if (s.perspective) {
        if (linear) {
            SamplePerspective<true>(st, s, c, out);
        } else {
            SamplePerspective<false>(st, s, c, out);
        }
        return;
    }
    const auto& uv = s.tex[st.texCoordSet];
    RowStep step;
    // Without perspective the coordinates are linear along the row, so one start and one step per
    // pixel are enough. The start is taken from the planes for each chunk, which keeps stepping
    // error from building up over a long span. This path samples masked pixels too.
    step.u = ToFixed32(uv[0].At(c.x, c.y) * st.width);
    step.v = ToFixed32(uv[1].At(c.x, c.y) * st.height);
    step.du = ToFixed32(uv[0].dx * st.width);
    step.dv = ToFixed32(uv[1].dx * st.height);
    SampleAffine(st, linear, step, c.n, out);
}

// Without a modifier this returns the chunk's own array and leaves scratch untouched, so callers
// must not overwrite that array while they still read the result. With a modifier, scratch must
// have room for n pixels.
const u32* Argument(DWORD arg, Chunk& c, u32* scratch, bool forAlpha) {
    const u32* source;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        source = c.diffuse;
        break;
    case D3DTA_CURRENT:
        source = c.current;
        break;
    case D3DTA_TEXTURE:
        source = c.texel;
        break;
    case D3DTA_TFACTOR:
        source = c.factor;
        break;
    case D3DTA_SPECULAR:
        source = c.specular;
        break;
    default:
        source = kZero;
        break;
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // Replication copies alpha into the colour bytes and leaves the alpha byte unchanged, so an
    // alpha argument can ignore it.
    const bool replicate = !forAlpha && (arg & D3DTA_ALPHAREPLICATE) != 0;
    if (!complement && !replicate) return source;
    for (int i = 0; i < c.n; ++i) {
        u32 v = source[i];
        // Replicates first and then complements: alpha 0x40 gives 0x40404040, then 0xBFBFBFBF.
        if (replicate) v = (v >> 24) * 0x01010101u;
        if (complement) v = ~v;
        scratch[i] = v;
    }
    return scratch;
}

bool UsesArg(DWORD arg, DWORD which) {
    return (arg & D3DTA_SELECTMASK) == which;
}

// One texture operation on the channels of `mask` (0x00FFFFFF colour, 0xFF000000 alpha).
void Operate(DWORD op, const u32* a, const u32* b, const Chunk& c, const u32* texAlphaSrc,
             u32 channels, u32* out) {
    // Runs f on each selected 8-bit channel and keeps the other bytes of out. That lets RunStages
    // call Operate once for colour and once for alpha on the same output. f also gets the pixel
    // index, for operations that need a whole-pixel alpha.
    auto each = [&](auto f) {
        for (int i = 0; i < c.n; ++i) {
            u32 r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                if ((channels >> shift & 0xFF) == 0) continue;
                r |= f(Ch(a[i], shift), Ch(b[i], shift), i) << shift;
            }
            out[i] = (out[i] & ~channels) | r;
        }
    };
    // Mixes the arguments by the alpha of a third source: with x = 200, y = 100 and alpha 64, (200
    // * 64 + 100 * 191) / 255 gives 125.
    auto blendBy = [&](const u32* alphaSource) {
        each([&](u32 x, u32 y, int i) {
            const u32 f = alphaSource[i] >> 24;
            return Div255(x * f + y * (255 - f));
        });
    };
    switch (op) {
    case D3DTOP_SELECTARG2:
        each([](u32, u32 y, int) { return y; });
        break;
    case D3DTOP_MODULATE:
        each([](u32 x, u32 y, int) { return Div255(x * y); });
        break;
    case D3DTOP_MODULATE2X:
        // The product is brought back to 0..255 before doubling, so the result moves in steps of
        // two up to the cap.
        each([](u32 x, u32 y, int) { return std::min<u32>(2 * Div255(x * y), 255); });
        break;
    case D3DTOP_MODULATE4X:
        each([](u32 x, u32 y, int) { return std::min<u32>(4 * Div255(x * y), 255); });
        break;
    case D3DTOP_ADD:
        each([](u32 x, u32 y, int) { return std::min<u32>(x + y, 255); });
        break;
    case D3DTOP_ADDSIGNED:
        // 128 counts as zero, so the sum is computed signed and clamped at both ends: 100 + 60
        // gives 32, and 50 + 60 gives 0.
        each([](u32 x, u32 y, int) { return Sat(int(x + y) - 128); });
        break;
    case D3DTOP_ADDSIGNED2X:
        each([](u32 x, u32 y, int) { return Sat(2 * (int(x + y) - 128)); });
        break;
    case D3DTOP_SUBTRACT:
        each([](u32 x, u32 y, int) { return Sat(int(x) - int(y)); });
        break;
    case D3DTOP_ADDSMOOTH:
        // x + y - xy approaches full brightness without a hard cut: 128 and 128 give 256 - 64 =
        // 192.
        each([](u32 x, u32 y, int) { return std::min<u32>(x + y - Div255(x * y), 255); });
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        blendBy(c.diffuse);
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        blendBy(texAlphaSrc);
        break;
    case D3DTOP_BLENDFACTORALPHA:
        blendBy(c.factor);
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        blendBy(c.current);
        break;
    case D3DTOP_BLENDTEXTUREALPHAPM:
        // The first argument is taken as already multiplied by its alpha, so only the second is
        // scaled, by the inverse of the texture's alpha.
        each([&](u32 x, u32 y, int i) {
            return std::min<u32>(x + Div255(y * (255 - (texAlphaSrc[i] >> 24))), 255);
        });
        break;
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        // The factor is the first argument's alpha, read from the whole pixel because the channel
        // loop passes only x and y.
        each([&](u32 x, u32 y, int i) { return std::min<u32>(x + Div255((a[i] >> 24) * y), 255); });
        break;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        each([&](u32 x, u32 y, int i) { return std::min<u32>(Div255(x * y) + (a[i] >> 24), 255); });
        break;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        each([&](u32 x, u32 y, int i) {
            return std::min<u32>(x + Div255((255 - (a[i] >> 24)) * y), 255);
        });
        break;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        each([&](u32 x, u32 y, int i) {
            return std::min<u32>(Div255((255 - x) * y) + (a[i] >> 24), 255);
        });
        break;
    default:
        each([](u32 x, u32, int) { return x; });
        break; // SELECTARG1 and the rest
    }
}

// A stage that does the same plain operation on colour and alpha (the usual 2D set-up),
// on whole pixels. False when the stage needs the general path.
bool FastStage(const PipelineState& state, const PrimitiveSetup& s, const StageState& st, Chunk& c,
               bool& currentWhite) {
    // Whole pixels can be handled at once only when colour and alpha share the operation and both
    // arguments, and no argument carries a complement or replicate bit. A rejected stage has
    // changed nothing yet, so RunStages can still take the general path.
    const DWORD op = st.colorOp;
    if (op != st.alphaOp || st.colorArg1 != st.alphaArg1 || st.colorArg2 != st.alphaArg2 ||
        (st.colorArg1 & ~D3DTA_SELECTMASK) != 0 || (st.colorArg2 & ~D3DTA_SELECTMASK) != 0 ||
        (op != D3DTOP_SELECTARG1 && op != D3DTOP_SELECTARG2 && op != D3DTOP_MODULATE)) {
        return false;
    }
    // Tells whether an argument is known to be 0xFFFFFFFF for the whole chunk. Modulating by such
    // an argument changes nothing, so the multiply becomes a copy or nothing at all. A false
    // answer only costs speed.
    auto white = [&](DWORD arg) {
        switch (arg) {
        case D3DTA_DIFFUSE:
            return s.constantDiffuse && s.diffuse == 0xFFFFFFFFu;
        case D3DTA_CURRENT:
            return currentWhite;
        case D3DTA_TEXTURE:
            // RunStages fills the texel array with white when the stage has no texture.
            return st.texels == nullptr;
        case D3DTA_TFACTOR:
            return state.textureFactor == 0xFFFFFFFFu;
        default:
            return false;
        }
    };
    // One element is enough because arguments with modifier bits were rejected above, so Argument
    // returns before writing to it.
    u32 scratch[1];
    const u32* a = Argument(st.colorArg1, c, scratch, false);
    const u32* b = Argument(st.colorArg2, c, scratch, false);
    const u32* from = nullptr;
    bool resultWhite = false;
    // MODULATE by a white argument reduces to selecting the other one; the result is then white
    // exactly when that other one is known to be.
    if (op == D3DTOP_SELECTARG1 || (op == D3DTOP_MODULATE && white(st.colorArg2))) {
        from = a;
        resultWhite = white(st.colorArg1);
    } else if (op == D3DTOP_SELECTARG2 || (op == D3DTOP_MODULATE && white(st.colorArg1))) {
        from = b;
        resultWhite = white(st.colorArg2);
    }
    if (from != nullptr) {
        // Selecting the current colour needs no work, and std::copy must not be given a
        // destination that starts its own source range.
        if (from != c.current) std::copy(from, from + c.n, c.current);
    } else {
        // a or b may be c.current itself; each pixel is read before it is overwritten, so working
        // in place holds.
        for (int i = 0; i < c.n; ++i)
            c.current[i] = Modulate4(a[i], b[i]);
    }
    // Updated last, because white() reads this flag through a reference and must see the value
    // from before this stage.
    currentWhite = resultWhite;
    return true;
}

// Feeds each stage the result of the one before, starting from the diffuse colour. The texel array
// is filled before either path runs, since both may read it. With no stages the diffuse colour
// passes straight through.
void RunStages(const PipelineState& state, const PrimitiveSetup& s, Chunk& c) {
    std::copy(c.diffuse, c.diffuse + c.n, c.current);
    bool currentWhite = s.constantDiffuse && s.diffuse == 0xFFFFFFFFu;
    for (int si = 0; si < state.stageCount; ++si) {
        const StageState& st = state.stages[si];
        // The BLENDTEXTUREALPHA operations read the texel's alpha even when neither argument names
        // the texture, so they need it sampled too.
        const bool needsTexture =
            UsesArg(st.colorArg1, D3DTA_TEXTURE) || UsesArg(st.colorArg2, D3DTA_TEXTURE) ||
            UsesArg(st.alphaArg1, D3DTA_TEXTURE) || UsesArg(st.alphaArg2, D3DTA_TEXTURE) ||
            st.colorOp == D3DTOP_BLENDTEXTUREALPHA || st.colorOp == D3DTOP_BLENDTEXTUREALPHAPM ||
            st.alphaOp == D3DTOP_BLENDTEXTUREALPHA || st.alphaOp == D3DTOP_BLENDTEXTUREALPHAPM;
        if (needsTexture) {
            if (st.texels == nullptr) {
                // An unbound texture reads as opaque white, so modulating with it leaves the other
                // argument unchanged.
                std::fill(c.texel, c.texel + c.n, 0xFFFFFFFFu);
            } else if (st.texCoordSet < 0) {
                const u32 first = st.texels[0]; // coordinates (0, 0)
                std::fill(c.texel, c.texel + c.n, first);
            } else {
                // Minification is decided per stage in the set-up, not per pixel. Filters numbered
                // above D3DTEXF_LINEAR are treated as linear.
                const DWORD filter = s.minify[si] ? st.minFilter : st.magFilter;
                Sample(st, s, filter >= D3DTEXF_LINEAR, c, c.texel);
            }
        }
        if (FastStage(state, s, st, c, currentWhite)) continue;
        // The general path does not work out whether its result is white, so the flag drops to the
        // cautious answer.
        currentWhite = false;
        // The stage builds its output in result because the arguments may point into current: the
        // alpha half must still see the colours from before the stage. Starting from a copy also
        // keeps the current alpha when the alpha operation is disabled.
        std::copy(c.current, c.current + c.n, c.result);
        const u32* a1 = Argument(st.colorArg1, c, c.args[0], false);
        const u32* a2 = Argument(st.colorArg2, c, c.args[1], false);
        Operate(st.colorOp, a1, a2, c, c.texel, 0x00FFFFFFu, c.result);
        if (st.alphaOp != D3DTOP_DISABLE) {
            // The colour half is finished, so its first scratch array can be reused here.
            const u32* b1 = Argument(st.alphaArg1, c, c.args[0], true);
            const u32* b2 = Argument(st.alphaArg2, c, c.args[2], true);
            Operate(st.alphaOp, b1, b2, c, c.texel, 0xFF000000u, c.result);
        }
        std::copy(c.result, c.result + c.n, c.current);
    }
}

// Kind is a template argument so that the preset loops contain no state tests. The general loop
// reads the destination, computes each channel by the blend state and then applies the write mask.
template <typename C, BlendKind Kind>
void WriteColour(const PipelineState& state, Chunk& c, std::uint8_t* row) {
    for (int i = 0; i < c.n; ++i) {
        if (!c.mask[i]) continue;
        std::uint8_t* p = row + std::size_t(c.x + i) * C::bytes;
        const u32 s = c.current[i];
        if constexpr (Kind != BlendKind::General) {
            BlendPreset<C, Kind>(p, s);
        } else {
            const u32 d = C::Decode(p);
            // The two BOTH modes are set as the source blend but fix both factors, overriding the
            // destination blend. They are expanded in local copies because the state is shared and
            // const.
            DWORD srcBlend = state.srcBlend, destBlend = state.destBlend;
            if (srcBlend == D3DBLEND_BOTHSRCALPHA) {
                srcBlend = D3DBLEND_SRCALPHA;
                destBlend = D3DBLEND_INVSRCALPHA;
            } else if (srcBlend == D3DBLEND_BOTHINVSRCALPHA) {
                srcBlend = D3DBLEND_INVSRCALPHA;
                destBlend = D3DBLEND_SRCALPHA;
            }
            auto factor = [&](DWORD f, int sh) -> u32 {
                switch (f) {
                case D3DBLEND_ZERO:
                    return 0;
                case D3DBLEND_ONE:
                    return 255;
                case D3DBLEND_SRCCOLOR:
                    return Ch(s, sh);
                case D3DBLEND_INVSRCCOLOR:
                    return 255 - Ch(s, sh);
                case D3DBLEND_SRCALPHA:
                    return s >> 24;
                case D3DBLEND_INVSRCALPHA:
                    return 255 - (s >> 24);
                case D3DBLEND_DESTALPHA:
                    return d >> 24;
                case D3DBLEND_INVDESTALPHA:
                    return 255 - (d >> 24);
                case D3DBLEND_DESTCOLOR:
                    return Ch(d, sh);
                case D3DBLEND_INVDESTCOLOR:
                    return 255 - Ch(d, sh);
                case D3DBLEND_SRCALPHASAT:
                    // Colour is limited by the room left in the destination's alpha, while alpha
                    // itself uses one: source alpha 200 over destination alpha 100 gives min(200,
                    // 155) = 155.
                    return sh == 24 ? 255 : std::min(s >> 24, 255 - (d >> 24));
                default:
                    return 255;
                }
            };
            u32 r = 0;
            if (!state.blend) {
                r = s;
            } else {
                for (int sh = 0; sh < 32; sh += 8) {
                    // Products stay in units of 255 * 255 and are divided once after combining, so
                    // rounding happens once. They are signed so that a subtraction can go below
                    // zero; the largest sum, 130050, fits easily.
                    const int sv = int(Ch(s, sh) * factor(srcBlend, sh));
                    const int dv = int(Ch(d, sh) * factor(destBlend, sh));
                    int v;
                    switch (state.blendOp) {
                    case D3DBLENDOP_SUBTRACT:
                        // The difference is clamped before the cast, as a negative value would
                        // wrap to a huge unsigned one.
                        v = int(Div255(u32(std::max(sv - dv, 0))));
                        break;
                    case D3DBLENDOP_REVSUBTRACT:
                        v = int(Div255(u32(std::max(dv - sv, 0))));
                        break;
                    case D3DBLENDOP_MIN:
                        // MIN and MAX compare the plain channels and ignore the blend factors.
                        v = int(std::min(Ch(s, sh), Ch(d, sh)));
                        break;
                    case D3DBLENDOP_MAX:
                        v = int(std::max(Ch(s, sh), Ch(d, sh)));
                        break;
                    default:
                        v = int(Div255(u32(sv + dv)));
                        break;
                    }
                    r |= Sat(v) << sh;
                }
            }
            // Collects the bytes of disabled channels, which are then taken from the destination:
            // with only red disabled, keep is 0x00FF0000 and the other three bytes come from r.
            u32 keep = 0;
            if (!(state.colorWriteMask & D3DCOLORWRITEENABLE_BLUE)) keep |= 0x000000FFu;
            if (!(state.colorWriteMask & D3DCOLORWRITEENABLE_GREEN)) keep |= 0x0000FF00u;
            if (!(state.colorWriteMask & D3DCOLORWRITEENABLE_RED)) keep |= 0x00FF0000u;
            if (!(state.colorWriteMask & D3DCOLORWRITEENABLE_ALPHA)) keep |= 0xFF000000u;
            C::Encode(p, (r & ~keep) | (d & keep));
        }
    }
}

void Write(const PipelineState& state, Chunk& c) {
    Surface& target = *state.target;
    std::uint8_t* row = target.Bits() + std::size_t(c.y) * target.Pitch();
    const BlendKind kind = KindOf(state);
    // The generic lambda is instantiated per target format, and the switch turns the run-time
    // blend kind into a template argument, so each pairing gets its own loop.
    WithCodec(target.Format(), [&](auto codec) {
        using C = decltype(codec);
        switch (kind) {
        case BlendKind::Replace:
            WriteColour<C, BlendKind::Replace>(state, c, row);
            break;
        case BlendKind::Normal:
            WriteColour<C, BlendKind::Normal>(state, c, row);
            break;
        case BlendKind::Add:
            WriteColour<C, BlendKind::Add>(state, c, row);
            break;
        case BlendKind::General:
            WriteColour<C, BlendKind::General>(state, c, row);
            break;
        }
    });
}

// Moves the colours toward the fog colour by each pixel's fog factor (alpha is kept).
void Fog(const PipelineState& state, const PrimitiveSetup& s, Chunk& c) {
    // Table fog computes its factor from depth at each pixel; otherwise the factor was
    // interpolated in the alpha of the specular colour. Either way 255 leaves the pixel unfogged
    // and 0 gives the pure fog colour.
    const bool table = state.fogTableMode != D3DFOG_NONE;
    for (int i = 0; i < c.n; ++i) {
        u32 f;
        if (table) {
            const double z = std::clamp(s.z.At(c.x + i, c.y), 0.0, 1.0);
            f = u32(FogFactor(state.fogTableMode, float(z), state.fogStart, state.fogEnd,
                              state.fogDensity) *
                        255.0f +
                    0.5f);
        } else {
            // Relies on c.specular, which ShadeChunk fills only when usesSpecular is set.
            f = c.specular[i] >> 24;
        }
        u32 r = c.current[i] & 0xFF000000u;
        for (int sh = 0; sh < 24; sh += 8)
            r |= Div255(Ch(c.current[i], sh) * f + Ch(state.fogColour, sh) * (255 - f)) << sh;
        c.current[i] = r;
    }
}

// Clears the mask of pixels whose alpha fails the test.
void AlphaTest(const PipelineState& state, Chunk& c) {
    // The comparison is precomputed per alpha value, so the test is one lookup. A live mask entry
    // is 1, so a passing table entry must have bit 0 set; the AND cannot revive a pixel that
    // failed the depth test.
    for (int i = 0; i < c.n; ++i)
        c.mask[i] &= state.alphaPass[c.current[i] >> 24];
}

// Order matters here: depth is tested before any colour work, so hidden chunks cost little, but
// written only after the alpha test, so cut-out pixels leave no depth behind. Specular is added
// after the stages and before fog, so that fog covers it too.
void ShadeChunk(const PipelineState& state, const PrimitiveSetup& s, Chunk& c) {
    std::fill(c.mask, c.mask + c.n, std::uint8_t{1});
    DepthLayout layout;
    std::uint8_t* depthRow = nullptr;
    if (state.depth != nullptr && (state.depthTest || state.depthWrite)) {
        layout = DepthLayoutOf(state.depth->Format());
        depthRow = state.depth->Bits() + std::size_t(c.y) * state.depth->Pitch();
        // The shift is done in 64 bits so that a 32-bit depth format would not overflow it; 16
        // bits give 65535.
        const double maxValue = double((std::uint64_t(1) << layout.bits) - 1);
        bool any = false;
        for (int i = 0; i < c.n; ++i) {
            // Computed even with the test off, since the depth write below needs it.
            c.depth[i] = DepthValue(s.z.At(c.x + i, c.y), maxValue);
            if (state.depthTest) {
                std::uint64_t stored;
                const std::uint8_t* p = depthRow + std::size_t(c.x + i) * layout.bytes;
                if (layout.bytes == 2) {
                    std::uint16_t v;
                    std::memcpy(&v, p, 2);
                    stored = v;
                } else {
                    std::uint32_t v;
                    std::memcpy(&v, p, 4);
                    stored = v;
                }
                // Moves the depth bits down to the scale of c.depth, dropping any low bits that
                // hold something else.
                stored >>= layout.shift;
                c.mask[i] = Compare(state.depthFunc, c.depth[i], stored);
            }
            any |= c.mask[i] != 0;
        }
        // With no pixel left alive there is nothing to shade or write.
        if (!any) return;
    }
    if (s.perspective) {
        for (int i = 0; i < c.n; ++i) {
            const double q = s.rhw.At(c.x + i, c.y);
            // Avoids a division by zero; such a pixel gets w = 0, which makes its interpolated
            // attributes 0.
            c.w[i] = q != 0.0 ? 1.0 / q : 0.0;
        }
    }
    Interpolate(s, s.constantDiffuse, s.diffuse, s.diffusePlanes, c, c.diffuse);
    if (state.usesSpecular) {
        Interpolate(s, s.constantSpecular, s.specular, s.specularPlanes, c, c.specular);
    }
    if (state.usesFactor) std::fill(c.factor, c.factor + c.n, state.textureFactor);
    RunStages(state, s, c);
    if (state.specularAdd) {
        for (int i = 0; i < c.n; ++i) {
            u32 r = c.current[i] & 0xFF000000u;
            for (int sh = 0; sh < 24; sh += 8) {
                // Each channel saturates on its own, since a carry would spill into the next byte:
                // 200 + 100 gives 255. The specular alpha is left out because it may carry the fog
                // factor.
                r |= std::min<u32>(Ch(c.current[i], sh) + Ch(c.specular[i], sh), 255) << sh;
            }
            c.current[i] = r;
        }
    }
    if (state.fog) Fog(state, s, c);
    if (state.alphaTest) AlphaTest(state, c);
    if (depthRow != nullptr && state.depthWrite) {
        for (int i = 0; i < c.n; ++i) {
            if (!c.mask[i]) continue;
            std::uint8_t* p = depthRow + std::size_t(c.x + i) * layout.bytes;
            // Covers the bits below the depth value, which must survive the write: a shift of 8
            // gives 0xFF, a shift of 0 keeps nothing.
            const std::uint64_t keepMask = (std::uint64_t(1) << layout.shift) - 1;
            if (layout.bytes == 2) {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                v = std::uint16_t((v & keepMask) | (c.depth[i] << layout.shift));
                std::memcpy(p, &v, 2);
            } else {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                v = std::uint32_t((v & keepMask) | (c.depth[i] << layout.shift));
                std::memcpy(p, &v, 4);
            }
        }
    }
    Write(state, c);
}

} // namespace

#if defined(__SSE2__)
const WeightTables kWeights;
#endif

// The presets write every channel, so a partial write mask is tested first and forces the general
// path, which also handles unblended writes under a mask. Anything not recognised falls back to
// General.
BlendKind KindOf(const PipelineState& state) {
    if (state.colorWriteMask != 0xF) return BlendKind::General;
    if (!state.blend) return BlendKind::Replace;
    if (state.blendOp != D3DBLENDOP_ADD) return BlendKind::General;
    // Source times one plus destination times zero is the source itself, so the target need not be
    // read.
    if (state.srcBlend == D3DBLEND_ONE && state.destBlend == D3DBLEND_ZERO)
        return BlendKind::Replace;
    if (state.srcBlend == D3DBLEND_SRCALPHA && state.destBlend == D3DBLEND_INVSRCALPHA) {
        return BlendKind::Normal;
    }
    if (state.srcBlend == D3DBLEND_SRCALPHA && state.destBlend == D3DBLEND_ONE)
        return BlendKind::Add;
    return BlendKind::General;
}

// Shades pixels x0 up to but not including x1 on row y; an empty range does nothing. The plan in
// the set-up decides for the whole span whether FastSpan takes it.
void ShadeSpan(const PipelineState& state, const PrimitiveSetup& setup, int y, int x0, int x1) {
    if (setup.plan.fast) {
        FastSpan(state, setup, y, x0, x1);
        return;
    }
    Chunk chunk;
    chunk.y = y;
    for (int x = x0; x < x1; x += kChunk) {
        chunk.x = x;
        // The last chunk takes the remainder, so n stays between 1 and kChunk.
        chunk.n = std::min(kChunk, x1 - x);
        ShadeChunk(state, setup, chunk);
    }
}

} // namespace d3d8_internal
