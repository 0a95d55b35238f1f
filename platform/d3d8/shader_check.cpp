// CheckShader: the validation a shader token stream passes before the device keeps it.
#include <array>
#include <cstdint>
#include <string>

#include "d3d8/shader_code.h"

namespace d3d8_internal {

// Validates a vs.1.x or ps.1.x token stream in one forward pass, without running or changing it.
// Checker::Run finds the instruction boundaries with ParameterCount and passes each instruction to
// the vertex or the pixel rules, which test its operands against the limits of the version. State
// carried between instructions records which register components have been written, how many slots
// are used and, for pixel shaders, the order of instruction classes. The first broken rule ends
// the pass with a message and, where one applies, the instruction's index.
int ParameterCount(DWORD opcode, DWORD version) {
    const bool ps14 = !IsVertexVersion(version) && MinorVersion(version) >= 4;
    switch (opcode) {
    case kNop:
    case kPhase:
        return 0;
    case kTexKill:
    case kTexDepth:
        return 1;
    // From ps.1.4 on these name their coordinate source explicitly; before that the destination's
    // stage number implies it, so there is a single parameter.
    case kTexCoord:
    case kTex:
        return ps14 ? 2 : 1;
    case kMov:
    case kRcp:
    case kRsq:
    case kExp:
    case kLog:
    case kLit:
    case kFrc:
    case kExpP:
    case kLogP:
    case kTexBem:
    case kTexBemL:
    case kTexReg2Ar:
    case kTexReg2Gb:
    case kTexM3x2Pad:
    case kTexM3x2Tex:
    case kTexM3x3Pad:
    case kTexM3x3Tex:
    case kTexM3x3Diff:
    case kTexM3x3VSpec:
    case kTexReg2Rgb:
    case kTexDp3Tex:
    case kTexM3x2Depth:
    case kTexDp3:
    case kTexM3x3:
        return 2;
    case kAdd:
    case kSub:
    case kMul:
    case kDp3:
    case kDp4:
    case kMin:
    case kMax:
    case kSlt:
    case kSge:
    case kDst:
    case kM4x4:
    case kM4x3:
    case kM3x4:
    case kM3x3:
    case kM3x2:
    case kTexM3x3Spec:
    case kBem:
        return 3;
    case kMad:
    case kLrp:
    case kCnd:
    case kCmp:
        return 4;
    case kDef:
        return 5;
    default:
        // Distinct from 0, which is a valid count for nop and phase. Run cannot find the next
        // instruction without a count, so it stops here.
        return -1;
    }
}

namespace {

constexpr int kVertexTemps = 12;
constexpr int kVertexInputs = 16;
constexpr int kVertexConsts = 96;
constexpr int kVertexSlots = 128;
constexpr int kTexCoordOutputs = 8;
constexpr const char* kComponentNames = "xyzw";

// Instruction slots a vs.1.x instruction takes (macros expand), 0 when it is not one.
int VertexSlots(DWORD opcode) {
    switch (opcode) {
    case kNop:
    case kMov:
    case kAdd:
    case kSub:
    case kMad:
    case kMul:
    case kRcp:
    case kRsq:
    case kDp3:
    case kDp4:
    case kMin:
    case kMax:
    case kSlt:
    case kSge:
    case kLit:
    case kDst:
    case kExpP:
    case kLogP:
        return 1;
    case kM3x2:
        return 2;
    case kFrc:
    case kM4x3:
    case kM3x3:
        return 3;
    case kM4x4:
    case kM3x4:
        return 4;
    case kExp:
    case kLog:
        return 12;
    default:
        return 0;
    }
}

// Rows of a matrix macro, 0 for other opcodes.
int MatrixRows(DWORD opcode) {
    switch (opcode) {
    case kM4x4:
    case kM3x4:
        return 4;
    case kM4x3:
    case kM3x3:
        return 3;
    case kM3x2:
        return 2;
    default:
        return 0;
    }
}

enum class PixelKind { kNone, kArithmetic, kTexture, kDef, kPhase };

// What an opcode is in ps.1.<minor>.
PixelKind PixelKindOf(DWORD opcode, DWORD minor) {
    switch (opcode) {
    case kNop:
    case kMov:
    case kAdd:
    case kSub:
    case kMad:
    case kMul:
    case kDp3:
    case kLrp:
    case kCnd:
        return PixelKind::kArithmetic;
    case kDp4:
    case kCmp:
        return minor >= 2 ? PixelKind::kArithmetic : PixelKind::kNone;
    case kBem:
        return minor >= 4 ? PixelKind::kArithmetic : PixelKind::kNone;
    case kDef:
        return PixelKind::kDef;
    case kPhase:
        return minor >= 4 ? PixelKind::kPhase : PixelKind::kNone;
    case kTex:
    case kTexCoord:
    case kTexKill:
        return PixelKind::kTexture;
    case kTexDepth:
        return minor >= 4 ? PixelKind::kTexture : PixelKind::kNone;
    case kTexBem:
    case kTexBemL:
    case kTexReg2Ar:
    case kTexReg2Gb:
    case kTexM3x2Pad:
    case kTexM3x2Tex:
    case kTexM3x3Pad:
    case kTexM3x3Tex:
    case kTexM3x3Spec:
    case kTexM3x3VSpec:
        return minor <= 3 ? PixelKind::kTexture : PixelKind::kNone;
    case kTexReg2Rgb:
    case kTexDp3Tex:
    case kTexDp3:
    case kTexM3x3:
        return minor == 2 || minor == 3 ? PixelKind::kTexture : PixelKind::kNone;
    case kTexM3x2Depth:
        return minor == 3 ? PixelKind::kTexture : PixelKind::kNone;
    default:
        return PixelKind::kNone;
    }
}

// prefix and number. (Not "text" + std::to_string(n): GCC 12 warns falsely on that form.)
std::string Numbered(const char* prefix, DWORD number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

std::string RegisterName(bool vertex, DWORD parameter) {
    const DWORD type = RegisterTypeOf(parameter);
    const DWORD number = RegisterNumberOf(parameter);
    switch (type) {
    case kTemp:
        return Numbered("r", number);
    case kInput:
        return Numbered("v", number);
    case kConst:
        return (parameter & kRelativeBit) != 0 ? Numbered("c[a0.x + ", number) + "]"
                                               : Numbered("c", number);
    // Address and texture registers share one type code, so only the kind of shader tells a0 from
    // t0.
    case kAddress:
        return vertex ? "a0" : Numbered("t", number);
    case kRasterOut:
        return number == kOutPosition ? "oPos" : number == kOutFog ? "oFog" : "oPts";
    case kAttributeOut:
        return Numbered("oD", number);
    case kTexCoordOut:
        return Numbered("oT", number);
    default:
        return Numbered("register type ", type);
    }
}

// The state of one pass over one program. Nothing resets it, so an object serves a single Run, and
// the caller's tokens must stay in place until that returns.
class Checker {
public:
    Checker(const DWORD* tokens, std::size_t maxTokens) : tokens_(tokens), max_(maxTokens) {}

    ShaderCheck Run();

private:
    // Returns false so that a check can set the message and leave in one statement. Callers pass
    // the false on without another Fail, which would replace the first message.
    bool Fail(std::string message) {
        result_.message = std::move(message);
        return false;
    }
    bool Version();
    bool Instruction(std::size_t at, DWORD opcode, bool coissue);
    bool VertexInstruction(DWORD opcode, const DWORD* params);
    bool VertexDestination(DWORD opcode, DWORD dest);
    bool VertexSource(DWORD source, bool matrixRows, int rows);
    bool PixelInstruction(DWORD opcode, const DWORD* params, bool coissue);
    bool PixelDestination(DWORD opcode, PixelKind kind, DWORD dest);
    bool PixelSource(DWORD opcode, PixelKind kind, DWORD source);
    bool ReadPorts(const DWORD* sources, int count);
    bool CheckTempReads(DWORD opcode, const DWORD* sources, int count, DWORD resultMask);
    DWORD ResultMask(DWORD opcode, DWORD dest) const;

    const DWORD* tokens_;
    std::size_t max_;
    ShaderCheck result_;
    bool vertex_ = false;
    DWORD minor_ = 0;
    std::array<std::uint8_t, kVertexTemps> tempWritten_{}; // components written, per r
    bool addressWritten_ = false;
    // Collects the oPos components over several instructions: writing .xyz and then .w gives 0x7 |
    // 0x8 = 0xF, which Run requires at the end.
    std::uint8_t positionWritten_ = 0;
    int slots_ = 0;
    // Pixel shaders: instruction classes per phase and their order.
    int textureCount_ = 0;
    int arithmeticCount_ = 0;
    bool arithmeticSeen_ = false;
    bool phaseSeen_ = false;
    // Set by the first instruction that is not a def, after which PixelInstruction accepts no more
    // of them.
    bool nonDefSeen_ = false;
    bool previousArithmetic_ = false;
    // Write mask of the preceding instruction; it is read only for a co-issue, which
    // previousArithmetic_ must allow first.
    DWORD previousMask_ = 0;
};

ShaderCheck Checker::Run() {
    result_.instruction = -1;
    if (tokens_ == nullptr || max_ == 0) {
        Fail("no program");
        return result_;
    }
    if (!Version()) return result_;
    std::size_t at = 1;
    int index = 0;
    for (;;) {
        // Tested on every round, comments included, so a program whose last instruction exactly
        // fills the buffer still fails for want of an end token.
        if (at >= max_) {
            result_.instruction = -1;
            Fail("no end token");
            return result_;
        }
        const DWORD token = tokens_[at];
        if (token == kEndToken) break;
        const DWORD opcode = OpcodeOf(token);
        if (opcode == kComment) {
            const std::size_t size = (token & kCommentSizeMask) >> kCommentSizeShift;
            // The payload must fit behind this token. With max_ 10 and at 4 five tokens remain, so
            // size 5 passes and size 6, equal to 10 - 4, fails. Comparing with the difference
            // avoids an overflow in at + size.
            if ((token & 0x80000000u) != 0 || size >= max_ - at) {
                result_.instruction = index;
                Fail("comment runs past the program");
                return result_;
            }
            at += 1 + size;
            // Comments do not advance index, so reported positions count real instructions only.
            continue;
        }
        result_.instruction = index;
        const int count = ParameterCount(opcode, result_.version);
        if (count < 0) {
            Fail("unknown opcode " + std::to_string(opcode));
            return result_;
        }
        // The bound is proved before any parameter is read; the checks further down index the
        // parameters without testing it again.
        if (std::size_t(count) >= max_ - at) {
            Fail("instruction runs past the program");
            return result_;
        }
        const bool coissue = (token & kCoissueBit) != 0;
        // Only the co-issue bit may be set besides the opcode.
        if ((token & ~(kOpcodeMask | kCoissueBit)) != 0 || (coissue && vertex_)) {
            Fail("reserved bits set in the instruction token");
            return result_;
        }
        // Raw floats cannot be held to the bit 31 rule, as that bit is their sign: 1.0 is
        // 0x3F800000 and would be refused.
        const int params = opcode == kDef ? 1 : count; // def: four raw floats follow
        for (int p = 0; p < params; ++p) {
            if ((tokens_[at + 1 + p] & kParameterBit) == 0) {
                Fail("parameter token without bit 31");
                return result_;
            }
        }
        if (!Instruction(at, opcode, coissue)) return result_;
        at += 1 + count;
        ++index;
    }
    // Counts the version and end tokens too. A version, one mov with two parameters and the end
    // token leave at at 4, giving 5.
    result_.tokenCount = at + 1;
    result_.instruction = -1;
    if (vertex_ && positionWritten_ != 0xF) {
        Fail("oPos is not fully written");
        return result_;
    }
    result_.valid = true;
    return result_;
}

// Accepts vs.1.0 and vs.1.1, and ps.1.0 to ps.1.4. It must run first, since vertex_ and minor_
// select the rules for everything after it.
bool Checker::Version() {
    const DWORD version = tokens_[0];
    result_.version = version;
    const DWORD major = (version >> 8) & 0xFF;
    minor_ = MinorVersion(version);
    vertex_ = IsVertexVersion(version);
    if (vertex_ && major == 1 && minor_ <= 1) return true;
    if ((version & 0xFFFF0000u) == kPixelVersionBase && major == 1 && minor_ <= 4) return true;
    return Fail("unsupported version token");
}

bool Checker::Instruction(std::size_t at, DWORD opcode, bool coissue) {
    const DWORD* params = tokens_ + at + 1;
    return vertex_ ? VertexInstruction(opcode, params) : PixelInstruction(opcode, params, coissue);
}

// The components of the destination that an instruction writes.
DWORD Checker::ResultMask(DWORD opcode, DWORD dest) const {
    const DWORD mask = WriteMaskOf(dest);
    switch (MatrixRows(opcode)) {
    case 4:
        return mask & 0xF;
    case 3:
        return mask & 0x7;
    case 2:
        return mask & 0x3;
    default:
        return mask;
    }
}

// Which result components read each source, as a component mask before the swizzle.
DWORD LanesRead(DWORD opcode, int source, DWORD resultMask) {
    switch (opcode) {
    case kDp3:
    case kM3x4:
    case kM3x3:
    case kM3x2:
        return 0x7;
    case kDp4:
    case kM4x4:
    case kM4x3:
        return 0xF;
    case kRcp:
    case kRsq:
    case kExp:
    case kLog:
    case kExpP:
    case kLogP:
        // The scalar instructions take lane w of the swizzled source. With a replicate such as .x
        // that lane selects x, so only x has to have been written.
        return 0x8;
    case kLit:
        return 0xB;
    case kDst:
        // The result is (1, a.y * b.y, a.z, b.w), so the first source is needed in y and z and the
        // second in y and w, each only where the destination keeps that component.
        return source == 0 ? resultMask & 0x6 : resultMask & 0xA;
    default:
        return resultMask;
    }
}

// Follows each needed lane through the source's swizzle to the component it really reads. For add
// r1.x, r0.y, v0 the mask is 0x1, lane 0 selects component 1, and r0 must have bit 0x2 set.
// Register numbers index tempWritten_ unchecked, so the source checks have to come first.
bool Checker::CheckTempReads(DWORD opcode, const DWORD* sources, int count, DWORD resultMask) {
    for (int s = 0; s < count; ++s) {
        const DWORD source = sources[s];
        if (RegisterTypeOf(source) != kTemp) continue;
        const DWORD lanes = LanesRead(opcode, s, resultMask);
        // The second operand of a matrix macro stands for consecutive registers: m4x4 with r4
        // reads r4 to r7, and each must be written.
        const int rows = s == 1 ? MatrixRows(opcode) : 0;
        for (int row = 0; row < (rows > 0 ? rows : 1); ++row) {
            const DWORD number = RegisterNumberOf(source) + DWORD(row);
            for (int lane = 0; lane < 4; ++lane) {
                if ((lanes & (1u << lane)) == 0) continue;
                const DWORD component = SwizzleComponent(source, lane);
                if ((tempWritten_[number] & (1u << component)) == 0) {
                    return Fail(Numbered("r", number) + "." + kComponentNames[component] +
                                " is read before it is written");
                }
            }
        }
    }
    return true;
}

// Distinct registers read per type: vs.1.x has one constant and one input read port,
// ps.1.x two constant, input and texture ports. (The temporaries' ports, three in vs.1.1
// and ps.1.4 and two in ps.1.0-1.3 with its two temporaries, cannot be exceeded.)
bool Checker::ReadPorts(const DWORD* sources, int count) {
    constexpr int kTypes = 4;
    std::array<std::array<DWORD, 3>, kTypes> seen{};
    std::array<int, kTypes> used{};
    for (int s = 0; s < count; ++s) {
        const DWORD type = RegisterTypeOf(sources[s]);
        if (type >= kTypes) continue;
        // A relative constant read is a register of its own.
        const DWORD key = sources[s] & (kRegisterNumberMask | kRelativeBit);
        bool found = false;
        for (int i = 0; i < used[type]; ++i)
            found = found || seen[type][i] == key;
        if (!found) seen[type][used[type]++] = key;
    }
    const int otherPorts = vertex_ ? 1 : 2;
    if (used[kConst] > otherPorts) return Fail("too many constant registers read");
    if (used[kInput] > otherPorts) return Fail("too many input registers read");
    if (!vertex_ && used[kTexture] > otherPorts) return Fail("too many texture registers read");
    return true;
}

bool Checker::VertexInstruction(DWORD opcode, const DWORD* params) {
    const int slots = VertexSlots(opcode);
    if (slots == 0) return Fail("not a vertex shader instruction");
    slots_ += slots;
    // The budget is in expanded slots: 32 m4x4 instructions at four slots each fill it exactly,
    // and one more instruction fails.
    if (slots_ > kVertexSlots) return Fail("more than 128 instruction slots");
    if (opcode == kNop) return true;
    const int sourceCount = ParameterCount(opcode, result_.version) - 1;
    const DWORD dest = params[0];
    const DWORD* sources = params + 1;
    // Destination and sources are checked before anything uses their register numbers as an index.
    if (!VertexDestination(opcode, dest)) return false;
    const int rows = MatrixRows(opcode);
    for (int s = 0; s < sourceCount; ++s) {
        if (!VertexSource(sources[s], rows > 0 && s == 1, rows)) return false;
    }
    if (rows > 0) {
        const DWORD rowsSource = sources[1];
        if (SwizzleOf(rowsSource) != kIdentitySwizzle || SourceModifierOf(rowsSource) != 0) {
            return Fail("the matrix operand takes no swizzle or negation");
        }
        // The macro runs as one dot product per row, so a shared register would lose components
        // that later rows still read. Type and number are compared, whatever the masks and
        // swizzles.
        if ((dest & (kRegisterTypeMask | kRegisterNumberMask)) ==
            (sources[0] & (kRegisterTypeMask | kRegisterNumberMask))) {
            return Fail("the destination must differ from the first source");
        }
    }
    const DWORD mask = WriteMaskOf(dest);
    if (opcode == kFrc && mask != 0x2 && mask != 0x3) {
        return Fail("frc writes only .y or .xy");
    }
    // Either the full mask or exactly one bit per row: m3x2 takes 0xF or 0x3.
    if (rows > 0 && mask != 0xF && mask != (1u << rows) - 1) {
        return Fail("wrong write mask for a matrix instruction");
    }
    if (!ReadPorts(sources, sourceCount)) return false;
    const DWORD resultMask = ResultMask(opcode, dest);
    // Reads are checked before this instruction's own writes are recorded; otherwise add r0, r0,
    // v0 would count as initialising the r0 it reads.
    if (!CheckTempReads(opcode, sources, sourceCount, resultMask)) return false;
    for (int s = 0; s < sourceCount; ++s) {
        if ((sources[s] & kRelativeBit) != 0 && !addressWritten_) {
            return Fail("a0 is read before it is written");
        }
    }
    // The instruction's writes.
    const DWORD type = RegisterTypeOf(dest);
    if (type == kTemp) tempWritten_[RegisterNumberOf(dest)] |= std::uint8_t(resultMask);
    if (type == kAddress) addressWritten_ = true;
    if (type == kRasterOut && RegisterNumberOf(dest) == kOutPosition) {
        positionWritten_ |= std::uint8_t(resultMask);
    }
    return true;
}

bool Checker::VertexDestination(DWORD opcode, DWORD dest) {
    // Bits 13-15 (relative addressing, reserved) and the modifiers are not used.
    if ((dest & (0xE000u | kResultModifierMask | kResultShiftMask)) != 0) {
        return Fail("destination modifiers are not available in vertex shaders");
    }
    const DWORD mask = WriteMaskOf(dest);
    if (mask == 0) return Fail("empty write mask");
    const DWORD number = RegisterNumberOf(dest);
    switch (RegisterTypeOf(dest)) {
    case kTemp:
        if (number < kVertexTemps) return true;
        break;
    case kAddress:
        if (number != 0) break;
        if (minor_ < 1) return Fail("a0 needs vs.1.1");
        // Sources may use a0.x only once addressWritten_ is set, and this mov is the one
        // instruction that can set it.
        if (opcode != kMov || mask != 0x1) return Fail("a0.x is written only by mov");
        return true;
    case kRasterOut:
        if (number > kOutPointSize) break;
        // The fog and point size outputs are scalars; the full mask is what a destination written
        // without a mask carries, so it is accepted as well.
        if (number != kOutPosition && mask != 0x1 && mask != 0xF) {
            return Fail(RegisterName(true, dest) + " takes only .x");
        }
        return true;
    case kAttributeOut:
        if (number < 2) return true;
        break;
    case kTexCoordOut:
        if (number < kTexCoordOutputs) return true;
        break;
    default:
        return Fail(RegisterName(true, dest) + " is not a vertex shader destination");
    }
    return Fail(RegisterName(true, dest) + " out of range");
}

bool Checker::VertexSource(DWORD source, bool matrixRows, int rows) {
    const DWORD modifier = SourceModifierOf(source);
    if (modifier != kModNone && modifier != kModNegate) {
        return Fail("only negation modifies a vertex shader source");
    }
    if ((source & 0xC000u) != 0) return Fail("reserved bits set in a source");
    const DWORD type = RegisterTypeOf(source);
    const DWORD number = RegisterNumberOf(source);
    // The whole block of rows has to exist. For m4x4 a first row of c92 ends at c95 and passes;
    // c93 would end at c96 and fails.
    const DWORD last = number + DWORD(matrixRows ? rows - 1 : 0);
    const bool relative = (source & kRelativeBit) != 0;
    if (relative && type != kConst) return Fail("only constants are addressed through a0.x");
    if (relative && minor_ < 1) return Fail("a0 needs vs.1.1");
    switch (type) {
    case kTemp:
        if (last < kVertexTemps) return true;
        break;
    case kInput:
        if (last < kVertexInputs) return true;
        break;
    case kConst:
        // For a relative read this bounds the offset in the token only, as the value of a0.x is
        // not known until the shader runs.
        if (last < kVertexConsts) return true;
        break;
    default:
        return Fail(RegisterName(true, source) + " is not a vertex shader source");
    }
    return Fail(RegisterName(true, source) + (matrixRows ? " and the rows after it" : "") +
                " out of range");
}

bool Checker::PixelInstruction(DWORD opcode, const DWORD* params, bool coissue) {
    const PixelKind kind = PixelKindOf(opcode, minor_);
    if (kind == PixelKind::kNone) {
        return Fail("not an instruction of ps.1." + std::to_string(minor_));
    }
    const bool ps14 = minor_ >= 4;
    if (kind == PixelKind::kDef) {
        if (nonDefSeen_) return Fail("def must come before the instructions");
        const DWORD dest = params[0];
        if (RegisterTypeOf(dest) != kConst || RegisterNumberOf(dest) >= 8 ||
            WriteMaskOf(dest) != 0xF || (dest & (kResultModifierMask | kResultShiftMask)) != 0) {
            return Fail("def defines c0-c7");
        }
        previousArithmetic_ = false;
        return true;
    }
    nonDefSeen_ = true;
    if (kind == PixelKind::kPhase) {
        if (phaseSeen_) return Fail("phase appears twice");
        phaseSeen_ = true;
        // Each phase has its own budget and its own texture-then-arithmetic order, so texture
        // instructions may appear again after the marker. Registers written before it stay marked
        // as written.
        textureCount_ = 0;
        arithmeticCount_ = 0;
        arithmeticSeen_ = false;
        previousArithmetic_ = false;
        return true;
    }
    // Co-issue joins this instruction to the one before it. The flag is false after a co-issued
    // instruction, so a third cannot join the pair.
    if (coissue && (kind != PixelKind::kArithmetic || !previousArithmetic_)) {
        return Fail("co-issue follows an arithmetic instruction only");
    }
    if (kind == PixelKind::kTexture) {
        if (arithmeticSeen_) return Fail("texture instructions come before arithmetic ones");
        // The increment comes first, so the fourth texture instruction passes and the fifth fails,
        // or the sixth and the seventh in ps.1.4.
        if (++textureCount_ > (ps14 ? 6 : 4)) return Fail("too many texture instructions");
    } else {
        arithmeticSeen_ = true;
        // A co-issued instruction shares the slot of its partner and is not counted. A nop does
        // count.
        if (!coissue && ++arithmeticCount_ > 8) return Fail("too many arithmetic instructions");
    }
    const int count = ParameterCount(opcode, result_.version);
    if (count == 0) { // nop
        previousArithmetic_ = false;
        return true;
    }
    const DWORD dest = params[0];
    if (!PixelDestination(opcode, kind, dest)) return false;
    const DWORD* sources = params + 1;
    const int sourceCount = count - 1;
    for (int s = 0; s < sourceCount; ++s) {
        if (!PixelSource(opcode, kind, sources[s])) return false;
    }
    // Texture instructions of ps.1.0-1.3 read texture registers of lower stages.
    if (!ps14 && kind == PixelKind::kTexture && sourceCount > 0) {
        // texbem t1, t0 passes, while texbem t1, t1 and texbem t1, t2 fail because their source is
        // not from a lower stage.
        if (RegisterTypeOf(sources[0]) != kTexture ||
            RegisterNumberOf(sources[0]) >= RegisterNumberOf(dest)) {
            return Fail("a texture instruction reads a texture register of an earlier stage");
        }
    }
    if (opcode == kTexM3x3Spec && RegisterTypeOf(sources[1]) != kConst) {
        return Fail("texm3x3spec takes the eye vector from a constant");
    }
    if (!ReadPorts(sources, sourceCount)) return false;
    const DWORD mask = WriteMaskOf(dest);
    if (kind == PixelKind::kArithmetic && !CheckTempReads(opcode, sources, sourceCount, mask)) {
        return false;
    }
    if (coissue) {
        // One of the pair writes colour, the other alpha.
        if ((mask & previousMask_) != 0 || (mask != 0x8 && previousMask_ != 0x8)) {
            return Fail("co-issued instructions write colour and alpha apart");
        }
    }
    // texkill's only parameter sits in the destination's place but is tested, not written, so it
    // must not mark the register.
    if (RegisterTypeOf(dest) == kTemp && opcode != kTexKill) {
        tempWritten_[RegisterNumberOf(dest)] |= std::uint8_t(mask);
    }
    previousArithmetic_ = kind == PixelKind::kArithmetic && !coissue;
    previousMask_ = mask;
    return true;
}

bool Checker::PixelDestination(DWORD opcode, PixelKind kind, DWORD dest) {
    const bool ps14 = minor_ >= 4;
    if ((dest & 0xE000u) != 0) return Fail("reserved bits set in the destination");
    const DWORD shift = (dest & kResultShiftMask) >> kResultShiftShift;
    const DWORD modifiers = dest & kResultModifierMask;
    if (modifiers != 0 && modifiers != kSaturateBit) return Fail("unknown result modifier");
    // The shift is a signed four-bit power of two: 1 and 2 scale by 2 and 4, and 15 stands for -1,
    // a half. ps.1.4 adds 3 for 8, 14 for a quarter and 13 for an eighth.
    const bool shiftValid = shift == 0 || shift == 1 || shift == 2 || shift == 15 ||
                            (ps14 && (shift == 3 || shift == 14 || shift == 13));
    if (!shiftValid) return Fail("unknown result shift");
    if (kind == PixelKind::kTexture && (shift != 0 || modifiers != 0)) {
        return Fail("texture instructions take no result modifier");
    }
    const DWORD mask = WriteMaskOf(dest);
    if (mask == 0) return Fail("empty write mask");
    if (kind == PixelKind::kArithmetic && !ps14 && mask != 0xF && mask != 0x7 && mask != 0x8) {
        return Fail("ps.1.0-1.3 write masks are .rgba, .rgb and .a");
    }
    // The coordinate instruction is the exception, and may write part of a register.
    if (kind == PixelKind::kTexture && opcode != kTexCoord && mask != 0xF) {
        return Fail("texture instructions write the whole register");
    }
    if (opcode == kBem && mask != 0x3) return Fail("bem writes .rg");
    const DWORD number = RegisterNumberOf(dest);
    switch (RegisterTypeOf(dest)) {
    case kTemp:
        // Before ps.1.4 texture instructions write only t registers. In ps.1.4 they write r
        // registers, and t registers are no destination at all.
        if (number < (ps14 ? 6u : 2u) && (ps14 || kind != PixelKind::kTexture)) return true;
        break;
    case kTexture:
        if (!ps14 && number < 4) return true;
        break;
    default:
        break;
    }
    return Fail(RegisterName(false, dest) + " is not a destination here");
}

bool Checker::PixelSource(DWORD opcode, PixelKind kind, DWORD source) {
    const bool ps14 = minor_ >= 4;
    // The bits include the relative addressing one, which pixel shaders do not have.
    if ((source & 0xE000u) != 0) return Fail("reserved bits set in a source");
    const DWORD modifier = SourceModifierOf(source);
    const DWORD swizzle = SwizzleOf(source);
    const bool addressing = ps14 && (opcode == kTex || opcode == kTexCoord);
    if (addressing) {
        if (modifier != kModNone && modifier != kModDivideZ && modifier != kModDivideW) {
            return Fail("texld and texcrd take only _dz and _dw");
        }
        // .xyz (xyzz) or .xyw (xyww), or none.
        if (swizzle != kIdentitySwizzle && swizzle != 0xA4 && swizzle != 0xF4) {
            return Fail("texld and texcrd read .xyz or .xyw");
        }
    } else if (kind == PixelKind::kTexture) {
        if (modifier != kModNone || swizzle != kIdentitySwizzle) {
            return Fail("texture instructions take no source modifier or swizzle");
        }
    } else {
        // Compares codes by their numeric order: everything up to kModComplement exists in all
        // versions, and those after it up to kModTimes2Negate need ps.1.4.
        if (modifier > kModComplement && !(ps14 && modifier <= kModTimes2Negate)) {
            return Fail("unknown source modifier");
        }
        // Identity or a replicate: .a always, .b from ps.1.1, .r and .g in ps.1.4.
        const bool valid = swizzle == kIdentitySwizzle || swizzle == 0xFF ||
                           (swizzle == 0xAA && minor_ >= 1) ||
                           (ps14 && (swizzle == 0x00 || swizzle == 0x55));
        // A replicate repeats one two-bit code in all four lanes: 0xAA is 10 four times and
        // selects blue, 0xFF selects alpha, 0x55 green and 0x00 red.
        if (!valid) return Fail("swizzle not available in ps.1." + std::to_string(minor_));
    }
    const DWORD number = RegisterNumberOf(source);
    switch (RegisterTypeOf(source)) {
    case kTemp:
        if (number < (ps14 ? 6u : 2u)) return true;
        break;
    case kConst:
        if (number < 8 && !addressing) return true;
        break;
    case kTexture:
        // In ps.1.4 texture registers can be read only by texld and texcrd, so arithmetic has to
        // go through an r register.
        if (number < (ps14 ? 6u : 4u) && (!ps14 || addressing)) return true;
        break;
    case kInput:
        if (number < 2 && !addressing) return true;
        break;
    default:
        break;
    }
    return Fail(RegisterName(false, source) + " is not a source here");
}

} // namespace

// Each call builds its own Checker, so no state passes from one program to the next.
ShaderCheck CheckShader(const DWORD* tokens, std::size_t maxTokens) {
    return Checker(tokens, maxTokens).Run();
}

} // namespace d3d8_internal
