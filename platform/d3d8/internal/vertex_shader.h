// The vs.1.1 interpreter: a checked token stream is decoded once into a flat list of
// instructions on register blocks, then run over batches of vertices at a time, each
// register holding one value per vertex of the batch.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"
#include "vertex_declaration.h"

namespace d3d8_internal {

inline constexpr int kShaderLanes = 8; // vertices run together

// Register blocks of the machine, each 4 components x kShaderLanes floats.
enum VertexBlock : std::uint16_t {
    kBlockTemp = 0,                      // r0-r11
    kBlockInput = kBlockTemp + 12,       // v0-v15
    kBlockPosition = kBlockInput + 16,   // oPos
    kBlockDiffuse = kBlockPosition + 1,  // oD0, oD1
    kBlockTexCoord = kBlockDiffuse + 2,  // oT0-oT7
    kBlockFog = kBlockTexCoord + 8,      // oFog
    kBlockPointSize = kBlockFog + 1,     // oPts
    kBlockScratch = kBlockPointSize + 1, // one per source: negated or relative reads
    kBlockConst = kBlockScratch + 3,     // c0-c95
    kBlockCount = kBlockConst + kVertexConstantRegisters,
};

enum class VertexOp : std::uint8_t {
    kMov,
    kMovAddress, // a0.x = floor(src.x)
    kAdd,        // sub is add with the second source negated
    kMul,
    kMad,
    kDp3,
    kDp4,
    kRcp,
    kRsq,
    kMin,
    kMax,
    kSlt,
    kSge,
    kExp,
    kExpP,
    kLog,
    kLogP,
    kLit,
    kDst,
    kFrc,
    kMatrix3, // rows of 3-component dot products (m3x2, m3x3, m3x4)
    kMatrix4, // rows of 4-component dot products (m4x3, m4x4)
};

struct VertexSource {
    std::uint16_t block = 0; // register block; relative: the constant offset n of c[a0.x + n]
    std::array<std::uint8_t, 4> swizzle{0, 1, 2, 3};
    bool negate = false;
    bool relative = false;
};

struct VertexInstruction {
    VertexOp op = VertexOp::kMov;
    std::uint8_t mask = 0xF; // components written
    std::uint8_t rows = 0;   // matrix macros: rows of the matrix operand
    std::uint16_t dest = 0;  // register block
    std::array<VertexSource, 3> source{};
};

// Bits of VertexProgram::outputsWritten.
inline constexpr DWORD kWritesPosition = 1u << 0;
inline constexpr DWORD kWritesDiffuse = 1u << 1;
inline constexpr DWORD kWritesSpecular = 1u << 2;
inline constexpr DWORD kWritesTexCoord0 = 1u << 3; // << stage, 0-7
inline constexpr DWORD kWritesFog = 1u << 11;
inline constexpr DWORD kWritesPointSize = 1u << 12;

struct VertexProgram {
    DWORD version = 0;
    std::vector<DWORD> tokens; // the program as created, end token included
    std::vector<VertexInstruction> code;
    DWORD inputsRead = 0;                    // bit r: v_r is read
    DWORD outputsWritten = 0;                // kWrites* bits
    std::vector<std::uint8_t> constantsRead; // absolute constant registers read, ascending
    bool relativeConstants = false;          // some read goes through a0.x
};

// Checks (d3d8_internal::CheckShader) and decodes a vs.1.0 / vs.1.1 program. False, with the
// reason in `error` when it is not null, for a program the device refuses.
bool DecodeVertexShader(const DWORD* tokens, VertexProgram* out, std::string* error);

// What a vertex leaves the shader with. Colours are clamped to 0..1; outputs the program
// does not write hold diffuse (1,1,1,1), specular (0,0,0,0), texture coordinates
// (0,0,0,1), fog 1 and point size 1 (see VertexProgram::outputsWritten). oT4-oT7 are
// computed but not kept: the device has four texture stages.
struct VertexShaderOutput {
    std::array<float, 4> position; // clip space
    std::array<float, 4> diffuse;  // r, g, b, a
    std::array<float, 4> specular;
    std::array<std::array<float, 4>, 4> texCoord;
    float fog;
    float pointSize;
};

struct VertexStreamSource {
    const BYTE* data = nullptr;
    UINT bytes = 0; // readable bytes from data
    UINT stride = 0;
};
using VertexStreams = std::array<VertexStreamSource, kMaxVertexStreams>;

// Vertices [0, n) whose every declared element lies inside its stream: n is the largest
// count that may be run (0 when a declared stream has no data).
UINT VerticesAvailable(const VertexDeclaration& declaration, const VertexStreams& streams);

// Runs programs. Constant registers come from the caller (the device's 96); a relative
// read c[a0.x + n] takes a0.x rounded down at the mov, and an index outside 0-95 reads
// (0, 0, 0, 0). Inputs the declaration does not fill read (0, 0, 0, 1).
class VertexShaderMachine {
public:
    VertexShaderMachine();

    // Shades vertices first .. first + count - 1 into out[0 .. count). False (nothing
    // written) when a vertex lies outside its stream; no vertices at all always succeed.
    bool Run(const VertexProgram& program, const VertexDeclaration& declaration,
             const VertexStreams& streams, const float (*constants)[4], UINT first, UINT count,
             VertexShaderOutput* out);
    // Shades the vertices numbered vertices[0 .. count) into out[0 .. count).
    bool RunIndexed(const VertexProgram& program, const VertexDeclaration& declaration,
                    const VertexStreams& streams, const float (*constants)[4], const UINT* vertices,
                    UINT count, VertexShaderOutput* out);

private:
    using Block = float[4][kShaderLanes];
    template <typename Number>
    bool RunAll(const VertexProgram& program, const VertexDeclaration& declaration,
                const VertexStreams& streams, const float (*constants)[4], UINT count,
                Number number, VertexShaderOutput* out);
    void Prepare(const VertexProgram& program, const VertexDeclaration& declaration,
                 const float (*constants)[4]);
    void Fetch(const VertexDeclaration& declaration, const VertexStreams& streams,
               const UINT* vertices);
    void Execute(const VertexProgram& program, const float (*constants)[4]);
    void Store(UINT lanes, VertexShaderOutput* out) const;

    struct Registers {
        alignas(32) Block block[kBlockCount];
        alignas(32) std::int32_t address[kShaderLanes];
    };
    std::unique_ptr<Registers> registers_;
};

} // namespace d3d8_internal
