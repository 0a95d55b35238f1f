// VertexShaderMachine: runs decoded programs over batches of kShaderLanes vertices.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "vertex_shader.h"

namespace d3d8_internal {

namespace {

// Executes a decoded program on kLanes vertices at a time, holding each register as four component
// rows with one float per vertex. Run and RunIndexed check the vertex numbers against the stream
// sizes; RunAll then prepares constants and defaults once, and for each batch fetches inputs,
// executes the instructions and stores the outputs. These stages share the machine's one register
// file, so their order matters and one machine can't serve two runs at the same time. Fetch and
// Execute do no stream bounds checks of their own.
constexpr int kLanes = kShaderLanes;

// A source as four component rows of kLanes values.
struct Operand {
    // The rows lie in the register file or a scratch block, so an operand shows later writes to
    // them.
    const float* c[4];
};

float Clamp01(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN gives 0
}

// a0.x from a float: rounded down; values far outside the constant file (and NaN) become
// an index that reads zero.
std::int32_t AddressOf(float value) {
    if (!(value >= -1024.0f && value <= 1024.0f)) return -1024;
    // Floor rather than a plain cast, which would round towards zero: -0.5 gives -1, not 0.
    return std::int32_t(std::floor(value));
}

void FillBlock(float (*block)[kLanes], float x, float y, float z, float w) {
    const float values[4] = {x, y, z, w};
    for (int c = 0; c < 4; ++c)
        std::fill(block[c], block[c] + kLanes, values[c]);
}

// The element at p as (x, y, z, w).
void ReadElement(DWORD type, const BYTE* p, float out[4]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    out[3] = 1.0f;
    switch (type) {
    case D3DVSDT_FLOAT1:
    case D3DVSDT_FLOAT2:
    case D3DVSDT_FLOAT3:
    case D3DVSDT_FLOAT4:
        // The float types are numbered 0 to 3, so type + 1 floats are read; FLOAT1 leaves the rest
        // at the defaults and yields (x, 0, 0, 1).
        std::memcpy(out, p, 4 * (type + 1));
        break;
    case D3DVSDT_D3DCOLOR:
        // A D3DCOLOR lies in memory as blue, green, red, alpha, so bytes 00 80 FF FF become about
        // (1, 0.502, 0, 1).
        out[0] = float(p[2]) / 255.0f;
        out[1] = float(p[1]) / 255.0f;
        out[2] = float(p[0]) / 255.0f;
        out[3] = float(p[3]) / 255.0f;
        break;
    case D3DVSDT_UBYTE4:
        for (int i = 0; i < 4; ++i)
            out[i] = float(p[i]);
        break;
    case D3DVSDT_SHORT2:
    case D3DVSDT_SHORT4: {
        std::int16_t s[4];
        std::memcpy(s, p, type == D3DVSDT_SHORT2 ? 4 : 8);
        const int n = type == D3DVSDT_SHORT2 ? 2 : 4;
        for (int i = 0; i < n; ++i)
            out[i] = float(s[i]);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Counts the vertices that every used stream can supply. The last vertex needs room only up to the
// furthest byte of its elements, not for a full stride: with 100 bytes, stride 24 and 16 needed,
// (100 - 16) / 24 + 1 = 4, as vertex 3 ends at byte 88. UINT_MAX means that no stream sets a
// limit.
UINT VerticesAvailable(const VertexDeclaration& declaration, const VertexStreams& streams) {
    std::array<UINT, kMaxVertexStreams> need{};
    for (const VertexElement& e : declaration.elements) {
        need[e.stream] = std::max(need[e.stream], UINT(e.offset) + VertexElementBytes(e.type));
    }
    UINT available = UINT_MAX;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        // A stream that no element uses may stay unset.
        if (need[std::size_t(s)] == 0) continue;
        const VertexStreamSource& stream = streams[std::size_t(s)];
        if (stream.data == nullptr || stream.bytes < need[std::size_t(s)]) return 0;
        if (stream.stride == 0) continue; // every vertex reads the same bytes
        available = std::min(available, (stream.bytes - need[std::size_t(s)]) / stream.stride + 1);
    }
    return available;
}

VertexShaderMachine::VertexShaderMachine() : registers_(std::make_unique<Registers>()) {}

bool VertexShaderMachine::Run(const VertexProgram& program, const VertexDeclaration& declaration,
                              const VertexStreams& streams, const float (*constants)[4], UINT first,
                              UINT count, VertexShaderOutput* out) {
    if (count == 0) return true;
    const UINT available = VerticesAvailable(declaration, streams);
    // Written without first + count, which could wrap: count is tested against available first, so
    // the subtraction can't go below zero.
    if (count > available || first > available - count) return false;
    return RunAll(
        program, declaration, streams, constants, count, [first](UINT i) { return first + i; },
        out);
}

bool VertexShaderMachine::RunIndexed(const VertexProgram& program,
                                     const VertexDeclaration& declaration,
                                     const VertexStreams& streams, const float (*constants)[4],
                                     const UINT* vertices, UINT count, VertexShaderOutput* out) {
    const UINT available = VerticesAvailable(declaration, streams);
    // The numbers are all checked before the first batch, so a failure leaves `out` untouched.
    // They may repeat and come in any order.
    for (UINT i = 0; i < count; ++i) {
        if (vertices[i] >= available) return false;
    }
    return RunAll(
        program, declaration, streams, constants, count, [vertices](UINT i) { return vertices[i]; },
        out);
}

// `number` maps a position in the output to a vertex number, which lets consecutive and indexed
// runs share this loop. Were kLanes 8, a count of 11 would make batches of 8 and 3, the second
// with its third vertex repeated in lanes 3 to 7.
template <typename Number>
bool VertexShaderMachine::RunAll(const VertexProgram& program, const VertexDeclaration& declaration,
                                 const VertexStreams& streams, const float (*constants)[4],
                                 UINT count, Number number, VertexShaderOutput* out) {
    Prepare(program, declaration, constants);
    UINT vertices[kLanes];
    for (UINT base = 0; base < count; base += kLanes) {
        const UINT lanes = std::min<UINT>(kLanes, count - base);
        // A short batch repeats its last vertex, so every lane holds real data.
        for (UINT l = 0; l < UINT(kLanes); ++l)
            vertices[l] = number(base + std::min(l, lanes - 1));
        Fetch(declaration, streams, vertices);
        Execute(program, constants);
        Store(lanes, out + base);
    }
    return true;
}

// Fills what stays the same for the whole run. Programs have no branches, so an output component
// that the program doesn't write keeps its default in every batch. Only directly read constants
// are spread over the lanes; relative reads go to `constants` itself.
void VertexShaderMachine::Prepare(const VertexProgram& program,
                                  const VertexDeclaration& declaration,
                                  const float (*constants)[4]) {
    Registers& r = *registers_;
    for (const std::uint8_t reg : program.constantsRead) {
        const float* c = constants[reg];
        FillBlock(r.block[kBlockConst + reg], c[0], c[1], c[2], c[3]);
    }
    for (int reg = 0; reg < kVertexInputRegisters; ++reg) {
        const DWORD bit = 1u << reg;
        // Inputs that the declaration doesn't supply read as (0, 0, 0, 1). Fetch doesn't touch
        // these blocks, so one fill lasts for all batches.
        if ((program.inputsRead & bit) != 0 && (declaration.registerMask & bit) == 0) {
            FillBlock(r.block[kBlockInput + reg], 0, 0, 0, 1);
        }
    }
    for (int t = 0; t < 12; ++t)
        FillBlock(r.block[kBlockTemp + t], 0, 0, 0, 0);
    FillBlock(r.block[kBlockPosition], 0, 0, 0, 0);
    FillBlock(r.block[kBlockDiffuse], 1, 1, 1, 1);
    FillBlock(r.block[kBlockDiffuse + 1], 0, 0, 0, 0);
    for (int t = 0; t < 8; ++t)
        FillBlock(r.block[kBlockTexCoord + t], 0, 0, 0, 1);
    FillBlock(r.block[kBlockFog], 1, 1, 1, 1);
    FillBlock(r.block[kBlockPointSize], 1, 1, 1, 1);
    std::fill(r.address, r.address + kLanes, 0);
}

// Turns vertices stored one after another into rows by component: block[c][l] is component c of
// lane l. The vertex numbers must already be in range.
void VertexShaderMachine::Fetch(const VertexDeclaration& declaration, const VertexStreams& streams,
                                const UINT* vertices) {
    Registers& r = *registers_;
    for (const VertexElement& e : declaration.elements) {
        if (e.reg >= kVertexInputRegisters) continue; // fixed-function only
        const VertexStreamSource& stream = streams[e.stream];
        float(*block)[kLanes] = r.block[kBlockInput + e.reg];
        const BYTE* base = stream.data + e.offset;
        if (e.type == D3DVSDT_FLOAT3) { // the common case, without the general defaults
            for (int l = 0; l < kLanes; ++l) {
                float v[3];
                // Copied bytewise because an element's address need not be aligned for float.
                std::memcpy(v, base + std::size_t(vertices[l]) * stream.stride, sizeof(v));
                block[0][l] = v[0];
                block[1][l] = v[1];
                block[2][l] = v[2];
                block[3][l] = 1.0f;
            }
            continue;
        }
        if (e.type == D3DVSDT_FLOAT2) { // texture coordinates
            for (int l = 0; l < kLanes; ++l) {
                float v[2];
                std::memcpy(v, base + std::size_t(vertices[l]) * stream.stride, sizeof(v));
                block[0][l] = v[0];
                block[1][l] = v[1];
                block[2][l] = 0.0f;
                block[3][l] = 1.0f;
            }
            continue;
        }
        for (int l = 0; l < kLanes; ++l) {
            float v[4];
            ReadElement(e.type, base + std::size_t(vertices[l]) * stream.stride, v);
            for (int c = 0; c < 4; ++c)
                block[c][l] = v[c];
        }
    }
}

// Runs the instructions in order, each one for all lanes before the next. An operation fills
// `result`, and the masked copy at the end of the loop moves it to the destination block.
void VertexShaderMachine::Execute(const VertexProgram& program, const float (*constants)[4]) {
    Registers& r = *registers_;
    // The four (swizzled) component rows of a source; negated and relative reads go
    // through the source's scratch block.
    const auto resolve = [&](const VertexSource& s, int slot, int row) {
        Operand op;
        // A plain read copies nothing: the swizzle just selects row pointers, so .yxzw gives rows
        // 1, 0, 2, 3.
        if (!s.relative && !s.negate) {
            const float(*block)[kLanes] = r.block[s.block + row];
            for (int c = 0; c < 4; ++c)
                op.c[c] = block[s.swizzle[std::size_t(c)]];
            return op;
        }
        // Each slot has its own scratch block, since a mad may need three at once. Matrix rows can
        // reuse slot 1 because each row is used up before the next is resolved.
        float(*scratch)[kLanes] = r.block[kBlockScratch + slot];
        const float sign = s.negate ? -1.0f : 1.0f;
        if (s.relative) {
            float gathered[4][kLanes];
            for (int l = 0; l < kLanes; ++l) {
                // Here s.block is a constant number, not a block: c[a0.x + 5] with 3 in the lane
                // reads constant 8. Each lane has its own index, and one outside the constant file
                // reads as zero instead of past the array.
                const std::int32_t index = r.address[l] + s.block + row;
                const bool inside = index >= 0 && index < kVertexConstantRegisters;
                for (int c = 0; c < 4; ++c)
                    gathered[c][l] = inside ? constants[index][c] : 0.0f;
            }
            for (int c = 0; c < 4; ++c) {
                const float* from = gathered[s.swizzle[std::size_t(c)]];
                for (int l = 0; l < kLanes; ++l)
                    scratch[c][l] = from[l] * sign;
            }
        } else {
            const float(*block)[kLanes] = r.block[s.block + row];
            for (int c = 0; c < 4; ++c) {
                const float* from = block[s.swizzle[std::size_t(c)]];
                for (int l = 0; l < kLanes; ++l)
                    scratch[c][l] = -from[l];
            }
        }
        for (int c = 0; c < 4; ++c)
            op.c[c] = scratch[c];
        return op;
    };

    // Results are collected apart from the registers because operands may point into the
    // destination: in mov r0.xy, r0.yxzw, writing x directly would spoil the x that y still needs.
    alignas(32) float result[4][kLanes];
    for (const VertexInstruction& in : program.code) {
        const Operand a = resolve(in.source[0], 0, 0);
        // Component-wise results, and a dot product replicated into every component.
        const auto perComponent = [&](auto f) {
            for (int c = 0; c < 4; ++c) {
                for (int l = 0; l < kLanes; ++l)
                    result[c][l] = f(c, l);
            }
        };
        const auto replicate = [&](auto f) {
            for (int l = 0; l < kLanes; ++l)
                result[0][l] = f(l);
            for (int c = 1; c < 4; ++c)
                std::memcpy(result[c], result[0], sizeof(result[0]));
        };
        switch (in.op) {
        case VertexOp::kMov:
            perComponent([&](int c, int l) { return a.c[c][l]; });
            break;
        case VertexOp::kMovAddress:
            for (int l = 0; l < kLanes; ++l)
                r.address[l] = AddressOf(a.c[0][l]);
            // The address lives in r.address, not in a block, so the masked write below must be
            // skipped.
            continue;
        case VertexOp::kAdd: {
            const Operand b = resolve(in.source[1], 1, 0);
            perComponent([&](int c, int l) { return a.c[c][l] + b.c[c][l]; });
            break;
        }
        case VertexOp::kMul: {
            const Operand b = resolve(in.source[1], 1, 0);
            perComponent([&](int c, int l) { return a.c[c][l] * b.c[c][l]; });
            break;
        }
        case VertexOp::kMad: {
            const Operand b = resolve(in.source[1], 1, 0);
            const Operand d = resolve(in.source[2], 2, 0);
            perComponent([&](int c, int l) { return a.c[c][l] * b.c[c][l] + d.c[c][l]; });
            break;
        }
        case VertexOp::kDp3: {
            const Operand b = resolve(in.source[1], 1, 0);
            replicate([&](int l) {
                return a.c[0][l] * b.c[0][l] + a.c[1][l] * b.c[1][l] + a.c[2][l] * b.c[2][l];
            });
            break;
        }
        case VertexOp::kDp4: {
            const Operand b = resolve(in.source[1], 1, 0);
            replicate([&](int l) {
                return a.c[0][l] * b.c[0][l] + a.c[1][l] * b.c[1][l] + a.c[2][l] * b.c[2][l] +
                       a.c[3][l] * b.c[3][l];
            });
            break;
        }
        case VertexOp::kRcp:
            replicate([&](int l) {
                // A scalar operation reads w. A source such as r1.x is swizzled to the same
                // component in all four rows, so w holds the chosen one. Zero of either sign gives
                // positive infinity.
                const float f = a.c[3][l];
                return f == 0.0f ? INFINITY : 1.0f / f;
            });
            break;
        case VertexOp::kRsq:
            replicate([&](int l) {
                // The sign is dropped, so -4 gives 0.5.
                const float f = std::fabs(a.c[3][l]);
                return f == 0.0f ? INFINITY : 1.0f / std::sqrt(f);
            });
            break;
        case VertexOp::kMin: {
            const Operand b = resolve(in.source[1], 1, 0);
            // If either value is NaN the comparison fails and the second source is taken; kMax
            // behaves likewise.
            perComponent(
                [&](int c, int l) { return a.c[c][l] < b.c[c][l] ? a.c[c][l] : b.c[c][l]; });
            break;
        }
        case VertexOp::kMax: {
            const Operand b = resolve(in.source[1], 1, 0);
            perComponent(
                [&](int c, int l) { return a.c[c][l] >= b.c[c][l] ? a.c[c][l] : b.c[c][l]; });
            break;
        }
        case VertexOp::kSlt: {
            const Operand b = resolve(in.source[1], 1, 0);
            perComponent([&](int c, int l) { return a.c[c][l] < b.c[c][l] ? 1.0f : 0.0f; });
            break;
        }
        case VertexOp::kSge: {
            const Operand b = resolve(in.source[1], 1, 0);
            perComponent([&](int c, int l) { return a.c[c][l] >= b.c[c][l] ? 1.0f : 0.0f; });
            break;
        }
        case VertexOp::kExp:
            replicate([&](int l) { return std::exp2(a.c[3][l]); });
            break;
        case VertexOp::kExpP:
            for (int l = 0; l < kLanes; ++l) {
                const float w = a.c[3][l];
                const float v = std::floor(w);
                // The partial-precision 2^w keeps only the top 16 bits of its mantissa.
                const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::exp2(w));
                // For w = 2.5 the result is (4, 0.5, about 5.657, 1): the power of the whole part,
                // the fraction and the full power.
                result[0][l] = std::exp2(v);
                result[1][l] = w - v;
                result[2][l] = std::bit_cast<float>(bits & 0xFFFFFF00u);
                result[3][l] = 1.0f;
            }
            break;
        case VertexOp::kLog:
            replicate([&](int l) {
                const float v = std::fabs(a.c[3][l]);
                return v != 0.0f ? std::log2(v) : -FLT_MAX;
            });
            break;
        case VertexOp::kLogP:
            for (int l = 0; l < kLanes; ++l) {
                const float v = std::fabs(a.c[3][l]);
                if (v != 0.0f) {
                    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
                    // fabs cleared the sign bit, so the top bits are the exponent alone, stored
                    // with a bias of 127; joining the mantissa with the exponent of 1.0 gives a
                    // value in [1, 2). For 10 = 1.25 * 2^3 this makes x = 3, y = 1.25 and z about
                    // 3.32.
                    result[0][l] = float(int(bits >> 23) - 127);
                    result[1][l] = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u);
                    result[2][l] = std::log2(v);
                } else {
                    result[0][l] = -FLT_MAX;
                    result[1][l] = 1.0f;
                    result[2][l] = -FLT_MAX;
                }
                result[3][l] = 1.0f;
            }
            break;
        case VertexOp::kLit:
            for (int l = 0; l < kLanes; ++l) {
                constexpr float kMaxPower = 127.9961f;
                const float power = std::clamp(a.c[3][l], -kMaxPower, kMaxPower);
                result[0][l] = 1.0f;
                result[1][l] = 0.0f;
                result[2][l] = 0.0f;
                result[3][l] = 1.0f;
                // Both lighting terms stay 0 when x isn't positive, and the specular one also
                // needs a positive y. Source (0.5, 0.5, 0, 2) gives (1, 0.5, 0.25, 1).
                if (a.c[0][l] > 0.0f) {
                    result[1][l] = a.c[0][l];
                    if (a.c[1][l] > 0.0f) result[2][l] = std::pow(a.c[1][l], power);
                }
            }
            break;
        case VertexOp::kDst: {
            const Operand b = resolve(in.source[1], 1, 0);
            for (int l = 0; l < kLanes; ++l) {
                // With the usual sources (-, d*d, d*d, -) and (-, 1/d, -, 1/d) this yields (1, d,
                // d*d, 1/d); for d = 4 that is (1, 4, 16, 0.25).
                result[0][l] = 1.0f;
                result[1][l] = a.c[1][l] * b.c[1][l];
                result[2][l] = a.c[2][l];
                result[3][l] = b.c[3][l];
            }
            break;
        }
        case VertexOp::kFrc:
            // Floor rounds down for negative values too: -1.25 gives 0.75, not -0.25.
            perComponent([&](int c, int l) { return a.c[c][l] - std::floor(a.c[c][l]); });
            break;
        case VertexOp::kMatrix3:
            // Each row is a dot product with the next register of the matrix. Components from
            // in.rows on are not computed; the mask set by the decoder keeps them out of the
            // destination.
            for (int row = 0; row < in.rows; ++row) {
                const Operand m = resolve(in.source[1], 1, row);
                for (int l = 0; l < kLanes; ++l) {
                    result[row][l] =
                        a.c[0][l] * m.c[0][l] + a.c[1][l] * m.c[1][l] + a.c[2][l] * m.c[2][l];
                }
            }
            break;
        case VertexOp::kMatrix4:
            for (int row = 0; row < in.rows; ++row) {
                const Operand m = resolve(in.source[1], 1, row);
                for (int l = 0; l < kLanes; ++l) {
                    result[row][l] = a.c[0][l] * m.c[0][l] + a.c[1][l] * m.c[1][l] +
                                     a.c[2][l] * m.c[2][l] + a.c[3][l] * m.c[3][l];
                }
            }
            break;
        }
        float(*dest)[kLanes] = r.block[in.dest];
        for (int c = 0; c < 4; ++c) {
            if ((in.mask & (1u << c)) != 0) std::memcpy(dest[c], result[c], sizeof(result[c]));
        }
    }
}

// Copies only the first `lanes` lanes, so the repeated vertices of a short batch are dropped and
// `out` is not overrun. Colours are limited to 0 to 1, while position and texture coordinates pass
// unchanged.
void VertexShaderMachine::Store(UINT lanes, VertexShaderOutput* out) const {
    const Registers& r = *registers_;
    for (UINT l = 0; l < lanes; ++l) {
        VertexShaderOutput& o = out[l];
        for (int c = 0; c < 4; ++c) {
            o.position[std::size_t(c)] = r.block[kBlockPosition][c][l];
            o.diffuse[std::size_t(c)] = Clamp01(r.block[kBlockDiffuse][c][l]);
            o.specular[std::size_t(c)] = Clamp01(r.block[kBlockDiffuse + 1][c][l]);
            for (int t = 0; t < 4; ++t) {
                o.texCoord[std::size_t(t)][std::size_t(c)] = r.block[kBlockTexCoord + t][c][l];
            }
        }
        // Fog and point size are single values, taken from the x row.
        o.fog = r.block[kBlockFog][0][l];
        o.pointSize = r.block[kBlockPointSize][0][l];
    }
}

} // namespace d3d8_internal
