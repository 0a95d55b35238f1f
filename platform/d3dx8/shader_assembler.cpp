// The shader assembler: statements into tokens, then the device's own check, with every
// error reported at its source line.
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "d3d8/shader_code.h"
#include "shader_assembler.h"
#include "shader_syntax.h"

namespace d3dx8_internal {

namespace {

using namespace d3d8_internal;

// Turns shader source text into the token stream of a Direct3D 8 shader, plus declaration
// constants for vertex shaders, or into a list of errors with their lines. Run reads the version
// word first, since it decides which instructions and suffixes are allowed. It then takes one
// statement after another: Statement looks up the mnemonic and passes on to Instruction or Define,
// which append tokens only after the operands have parsed. Errors pile up in one string instead of
// stopping the work. CheckShader sees the finished stream only if parsing found no error, and
// lines_ leads its verdict back to a source line.
enum Where : std::uint8_t { kVertex = 1, kPixel = 2, kBoth = 3 };

struct Mnemonic {
    std::string_view name;
    DWORD opcode;
    std::uint8_t where;
    std::uint8_t minMinor = 0; // pixel shaders: first ps.1.x with this spelling
    std::uint8_t maxMinor = 4; // and the last
};

// Minor limits matter where one opcode changed its spelling: tex serves ps.1.0 to ps.1.3 and texld
// ps.1.4, both with kTex. Names are in lower case and without suffixes, as Statement looks them
// up.
constexpr std::array kMnemonics = {
    Mnemonic{"nop", kNop, kBoth},
    Mnemonic{"mov", kMov, kBoth},
    Mnemonic{"add", kAdd, kBoth},
    Mnemonic{"sub", kSub, kBoth},
    Mnemonic{"mad", kMad, kBoth},
    Mnemonic{"mul", kMul, kBoth},
    Mnemonic{"rcp", kRcp, kVertex},
    Mnemonic{"rsq", kRsq, kVertex},
    Mnemonic{"dp3", kDp3, kBoth},
    Mnemonic{"dp4", kDp4, kBoth},
    Mnemonic{"min", kMin, kVertex},
    Mnemonic{"max", kMax, kVertex},
    Mnemonic{"slt", kSlt, kVertex},
    Mnemonic{"sge", kSge, kVertex},
    Mnemonic{"exp", kExp, kVertex},
    Mnemonic{"expp", kExpP, kVertex},
    Mnemonic{"log", kLog, kVertex},
    Mnemonic{"logp", kLogP, kVertex},
    Mnemonic{"lit", kLit, kVertex},
    Mnemonic{"dst", kDst, kVertex},
    Mnemonic{"frc", kFrc, kVertex},
    Mnemonic{"m4x4", kM4x4, kVertex},
    Mnemonic{"m4x3", kM4x3, kVertex},
    Mnemonic{"m3x4", kM3x4, kVertex},
    Mnemonic{"m3x3", kM3x3, kVertex},
    Mnemonic{"m3x2", kM3x2, kVertex},
    Mnemonic{"def", kDef, kBoth},
    Mnemonic{"lrp", kLrp, kPixel},
    Mnemonic{"cnd", kCnd, kPixel},
    Mnemonic{"cmp", kCmp, kPixel},
    Mnemonic{"bem", kBem, kPixel},
    Mnemonic{"phase", kPhase, kPixel},
    Mnemonic{"tex", kTex, kPixel, 0, 3},
    Mnemonic{"texld", kTex, kPixel, 4, 4},
    Mnemonic{"texcoord", kTexCoord, kPixel, 0, 3},
    Mnemonic{"texcrd", kTexCoord, kPixel, 4, 4},
    Mnemonic{"texkill", kTexKill, kPixel},
    Mnemonic{"texdepth", kTexDepth, kPixel},
    Mnemonic{"texbem", kTexBem, kPixel},
    Mnemonic{"texbeml", kTexBemL, kPixel},
    Mnemonic{"texreg2ar", kTexReg2Ar, kPixel},
    Mnemonic{"texreg2gb", kTexReg2Gb, kPixel},
    Mnemonic{"texreg2rgb", kTexReg2Rgb, kPixel},
    Mnemonic{"texm3x2pad", kTexM3x2Pad, kPixel},
    Mnemonic{"texm3x2tex", kTexM3x2Tex, kPixel},
    Mnemonic{"texm3x2depth", kTexM3x2Depth, kPixel},
    Mnemonic{"texm3x3pad", kTexM3x3Pad, kPixel},
    Mnemonic{"texm3x3tex", kTexM3x3Tex, kPixel},
    Mnemonic{"texm3x3spec", kTexM3x3Spec, kPixel},
    Mnemonic{"texm3x3vspec", kTexM3x3VSpec, kPixel},
    Mnemonic{"texm3x3", kTexM3x3, kPixel},
    Mnemonic{"texdp3", kTexDp3, kPixel},
    Mnemonic{"texdp3tex", kTexDp3Tex, kPixel},
};

const Mnemonic* FindMnemonic(std::string_view name) {
    for (const Mnemonic& m : kMnemonics) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "vs.1.1", "ps.1.4" and the "vs_1_1" spelling; 0 for anything else.
DWORD VersionToken(const std::string& word) {
    const std::string w = Lower(word);
    // Both separators must be the same character, so vs_1_1 passes and vs.1_1 does not.
    if (w.size() != 6 || w[3] != '1' || w[2] != w[4] || (w[2] != '.' && w[2] != '_')) return 0;
    const int minor = w[5] - '0';
    if (w.compare(0, 2, "vs") == 0 && (minor == 0 || minor == 1)) {
        return kVertexVersionBase | 0x100 | DWORD(minor);
    }
    if (w.compare(0, 2, "ps") == 0 && minor >= 0 && minor <= 4) {
        return kPixelVersionBase | 0x100 | DWORD(minor);
    }
    return 0;
}

// Rows written by a matrix macro when no mask is given.
DWORD MacroMask(DWORD opcode) {
    // One bit per row: m4x3 and m3x3 write three rows, so 0x7 stands for x, y and z. Ordinary
    // instructions end in the default and get the full mask.
    switch (opcode) {
    case kM4x3:
    case kM3x3:
        return 0x7;
    case kM3x2:
        return 0x3;
    default:
        return 0xF;
    }
}

// Holds the state of one assembly. Run moves the results out, so an object serves for a single
// run, and the source text must outlive it because the scanner is set to point into it.
class Assembler {
public:
    Assembler(const char* text, std::size_t length, const std::string& name) : name_(name) {
        scanner_.p = text;
        scanner_.end = text + length;
    }

    bool Run(AssembledShader* out);

private:
    // Builds lines such as name(12): error: ',' expected. A non-empty errors_ is also the sign of
    // failure that Run tests.
    void Error(int line, const std::string& message) {
        errors_ += name_ + "(" + std::to_string(line) + "): error: " + message + "\n";
    }
    bool Statement();
    bool Instruction(const Mnemonic& mnemonic, const std::string& spelled, DWORD modifiers,
                     bool coissue);
    bool Define(int line);
    bool Comma();
    bool Modifiers(const std::string& suffixes, DWORD* modifiers, int line);

    std::string name_;
    Scanner scanner_;
    std::string errors_;
    DWORD version_ = 0;
    bool vertex_ = false;
    std::vector<DWORD> tokens_;
    // Vertex shader def values, kept apart from tokens_ as entries of five DWORDs.
    std::vector<DWORD> constants_;
    // Must grow by one entry with each instruction appended to tokens_, or the index from
    // CheckShader would point at the wrong line.
    std::vector<int> lines_; // source line of each instruction in tokens_
    // Line of the last statement begun, used when an error can't be tied to an instruction.
    int lastLine_ = 1;
};

bool Assembler::Run(AssembledShader* out) {
    scanner_.SkipBlank();
    if (scanner_.AtEnd()) {
        Error(scanner_.line, "empty program");
    } else {
        const int line = scanner_.line;
        version_ = VersionToken(scanner_.Word());
        if (version_ == 0) {
            Error(line, "the program must start with vs.1.0, vs.1.1 or ps.1.0 to ps.1.4");
        }
        lastLine_ = line;
    }
    // With a bad version the rest is not read, as nothing in it could be judged, and the version
    // error stands alone.
    if (version_ != 0) {
        vertex_ = IsVertexVersion(version_);
        tokens_.push_back(version_);
        for (;;) {
            scanner_.SkipBlank();
            if (scanner_.AtEnd()) break;
            lastLine_ = scanner_.line;
            // Skipping the rest of the line after a failed statement lets one run report errors
            // from many lines. A good statement leaves whatever follows it to the next round.
            if (!Statement()) scanner_.SkipLine();
        }
        tokens_.push_back(kEndToken);
    }
    if (errors_.empty()) {
        const ShaderCheck check = CheckShader(tokens_.data(), tokens_.size());
        if (!check.valid) {
            // The instruction index may be negative or past the last instruction, and then the
            // line of the last statement is reported.
            const bool located =
                check.instruction >= 0 && std::size_t(check.instruction) < lines_.size();
            Error(located ? lines_[std::size_t(check.instruction)] : lastLine_, check.message);
        }
    }
    out->errors = errors_;
    if (!errors_.empty()) {
        out->tokens.clear();
        out->constants.clear();
        return false;
    }
    out->tokens = std::move(tokens_);
    out->constants = std::move(constants_);
    return true;
}

bool Assembler::Statement() {
    const int line = scanner_.line;
    bool coissue = false;
    // A leading plus sign pairs this instruction with the one before it; the sign becomes
    // kCoissueBit in the opcode token.
    if (scanner_.Peek() == '+') {
        coissue = true;
        ++scanner_.p;
        scanner_.SkipSpaces();
    }
    if (scanner_.Peek() == '#') {
        Error(line, "preprocessor directives are not supported");
        return false;
    }
    const std::string word = scanner_.Word();
    if (word.empty()) {
        const unsigned char c = static_cast<unsigned char>(scanner_.Peek());
        Error(line, c >= 0x21 && c < 0x7F ? std::string("unexpected '") + char(c) + "'"
                                          : "unexpected character");
        return false;
    }
    if (VersionToken(word) != 0) {
        Error(line, "the version is given only once, first");
        return false;
    }
    const std::string lower = Lower(word);
    // The first underscore splits the name from its suffixes: mul_x2_sat gives the base mul and
    // the suffixes _x2_sat. Without one, cut is npos and substr takes the whole word.
    const std::size_t cut = lower.find('_');
    const std::string base = lower.substr(0, cut);
    const Mnemonic* mnemonic = FindMnemonic(base);
    const DWORD minor = MinorVersion(version_);
    // A spelling outside its ps.1.x range counts as unknown, so tex is refused in ps.1.4. Vertex
    // shaders skip the range test, as the limits are for pixel shader minors.
    if (mnemonic == nullptr ||
        (!vertex_ && (minor < mnemonic->minMinor || minor > mnemonic->maxMinor))) {
        Error(line, "unknown instruction '" + word + "'");
        return false;
    }
    if ((mnemonic->where & (vertex_ ? kVertex : kPixel)) == 0) {
        Error(line,
              "'" + base + "' is not a " + (vertex_ ? "vertex" : "pixel") + " shader instruction");
        return false;
    }
    DWORD modifiers = 0;
    if (cut != std::string::npos && !Modifiers(lower.substr(cut), &modifiers, line)) return false;
    if (coissue && vertex_) {
        Error(line, "co-issue is not available in vertex shaders");
        return false;
    }
    // The operands of def are literal numbers, which Instruction doesn't parse, so it goes its own
    // way.
    if (mnemonic->opcode == kDef) {
        if (modifiers != 0 || coissue) {
            Error(line, "def takes no modifiers");
            return false;
        }
        return Define(line);
    }
    return Instruction(*mnemonic, base, modifiers, coissue);
}

// Instruction suffixes of pixel shaders: _x2 _x4 _x8 _d2 _d4 _d8 and _sat.
bool Assembler::Modifiers(const std::string& suffixes, DWORD* modifiers, int line) {
    if (vertex_) {
        Error(line, "instruction modifiers are not available in vertex shaders");
        return false;
    }
    bool shifted = false;
    std::size_t at = 0;
    while (at < suffixes.size()) {
        const std::size_t next = suffixes.find('_', at + 1);
        // For _x2_sat the first pass takes x2 between the underscores at 0 and 3. In the second,
        // next is npos, the length becomes huge and substr stops at the end of the string, giving
        // sat.
        const std::string part = suffixes.substr(at + 1, next - at - 1);
        // The shifts are powers of two in four-bit two's complement: 1 doubles the result, while
        // 15 is -1 and halves it.
        static constexpr std::pair<std::string_view, DWORD> kShifts[] = {
            {"x2", 1}, {"x4", 2}, {"x8", 3}, {"d2", 15}, {"d4", 14}, {"d8", 13}};
        bool known = false;
        // A repeated _sat or a second shift matches nothing and is reported as unknown.
        if (part == "sat" && (*modifiers & kSaturateBit) == 0) {
            *modifiers |= kSaturateBit;
            known = true;
        }
        for (const auto& [text, shift] : kShifts) {
            if (part == text && !shifted) {
                *modifiers |= shift << kResultShiftShift;
                shifted = known = true;
            }
        }
        if (!known) {
            Error(line, "unknown instruction modifier '_" + part + "'");
            return false;
        }
        at = next == std::string::npos ? suffixes.size() : next;
    }
    return true;
}

// A ',' on the same line as the operand before it.
bool Assembler::Comma() {
    const int line = scanner_.line;
    scanner_.SkipSpaces();
    if (scanner_.Peek() != ',') {
        Error(line, "',' expected");
        return false;
    }
    ++scanner_.p;
    // Line breaks are allowed after a comma but not before it. A missing operand is reported at
    // the comma's line, as the scanner may have moved on by then.
    scanner_.SkipBlank();
    if (scanner_.AtEnd()) {
        Error(line, "operand expected");
        return false;
    }
    return true;
}

bool Assembler::Instruction(const Mnemonic& mnemonic, const std::string& spelled, DWORD modifiers,
                            bool coissue) {
    const int line = scanner_.line;
    // The opcode and version fix the number of operands; the first is parsed as the destination,
    // the others as sources.
    const int count = ParameterCount(mnemonic.opcode, version_);
    std::vector<DWORD> params;
    std::string error;
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            scanner_.SkipSpaces();
            if (scanner_.AtLineEnd()) {
                Error(line, "operand expected");
                return false;
            }
        } else if (!Comma()) {
            return false;
        }
        const int operandLine = scanner_.line;
        DWORD token = 0;
        bool ok = false;
        if (i == 0) {
            bool maskGiven = false;
            ok = ParseDestination(scanner_, vertex_, &token, &maskGiven, &error);
            if (ok && !maskGiven) {
                token = (token & ~kWriteMaskMask) | MacroMask(mnemonic.opcode) << kWriteMaskShift;
            }
            token |= modifiers;
        } else {
            ok = ParseSource(scanner_, vertex_, &token, &error);
        }
        if (!ok) {
            Error(operandLine, error);
            return false;
        }
        params.push_back(token);
    }
    const int endLine = scanner_.line;
    scanner_.SkipSpaces();
    if (scanner_.Peek() == ',') {
        Error(endLine, "too many operands for '" + spelled + "'");
        return false;
    }
    // Appended only now that the operands are good, so a failed statement leaves no half
    // instruction in tokens_ and lines_ stays in step.
    tokens_.push_back(mnemonic.opcode | (coissue ? kCoissueBit : 0));
    tokens_.insert(tokens_.end(), params.begin(), params.end());
    lines_.push_back(line);
    return true;
}

// def cN, x, y, z, w: vertex shaders return it as declaration constants, pixel shaders keep
// it in the program.
bool Assembler::Define(int line) {
    scanner_.SkipSpaces();
    DWORD dest = 0;
    bool maskGiven = false;
    std::string error;
    if (scanner_.AtLineEnd()) {
        Error(line, "operand expected");
        return false;
    }
    if (!ParseDestination(scanner_, vertex_, &dest, &maskGiven, &error)) {
        Error(line, error);
        return false;
    }
    const DWORD number = RegisterNumberOf(dest);
    // A written mask is refused even if it names all four components, since def fills the whole
    // register.
    if (RegisterTypeOf(dest) != kConst || maskGiven) {
        Error(line, "def defines a constant register");
        return false;
    }
    std::array<float, 4> values{};
    for (float& value : values) {
        if (!Comma()) return false;
        const int numberLine = scanner_.line;
        if (!ParseNumber(scanner_, &value, &error)) {
            Error(numberLine, error);
            return false;
        }
    }
    scanner_.SkipSpaces();
    if (scanner_.Peek() == ',') {
        Error(scanner_.line, "too many operands for 'def'");
        return false;
    }
    std::array<DWORD, 4> bits{};
    // The bit patterns of the floats are stored unchanged, not converted to integers.
    std::memcpy(bits.data(), values.data(), sizeof(bits));
    if (vertex_) {
        // Vertex constant registers run from c0 to c95.
        if (number >= 96) {
            Error(line, std::string("c").append(std::to_string(number)).append(" out of range"));
            return false;
        }
        // One header token for a single register, then its four values. No entry goes into lines_,
        // because tokens_ gets no instruction here.
        constants_.push_back(D3DVSD_CONST(number, 1));
        constants_.insert(constants_.end(), bits.begin(), bits.end());
        return true;
    }
    // In a pixel shader def is an instruction of six tokens in the program itself, and so it takes
    // an entry in lines_.
    tokens_.push_back(kDef);
    tokens_.push_back(dest);
    tokens_.insert(tokens_.end(), bits.begin(), bits.end());
    lines_.push_back(line);
    return true;
}

} // namespace

bool AssembleShader(const char* text, std::size_t length, const std::string& name,
                    AssembledShader* out) {
    return Assembler(text, length, name).Run(out);
}

} // namespace d3dx8_internal
