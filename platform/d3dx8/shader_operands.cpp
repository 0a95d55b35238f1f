// Operands of the shader assembler: registers, write masks, swizzles and modifiers.
#include <cctype>
#include <charconv>
#include <cstring>

#include "d3d8/shader_code.h"
#include "shader_syntax.h"

namespace d3dx8_internal {

namespace {

using namespace d3d8_internal;

constexpr DWORD kMaxRegisterNumber = 2047; // larger numbers are no register of any shader

// Dots and underscores count, so a word keeps its suffixes, and text glued to a finished operand
// is noticed. The cast matters because isalnum is undefined for negative char values.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Component letters as indices 0-3: all from "xyzw" or all from "rgba"; false otherwise.
bool ComponentIndices(const std::string& letters, int* indices) {
    // Matching ignores case. The caller must have limited the text to four letters, as `indices`
    // is written without a bound.
    const std::string lower = Lower(letters);
    for (const char* set : {"xyzw", "rgba"}) {
        bool all = true;
        for (std::size_t i = 0; i < lower.size(); ++i) {
            const char* at = std::strchr(set, lower[i]);
            if (at == nullptr) {
                all = false;
                break;
            }
            // A failed try with "xyzw" may leave entries behind; the "rgba" try overwrites them
            // from the start. "ar" gives 3, 0, while "xg" mixes the sets and fails both.
            indices[i] = int(at - set);
        }
        if (all) return true;
    }
    return false;
}

// What ParseRegister hands to ParseDestination and ParseSource, which pack type and number into
// the token. `name` keeps the original spelling for error messages.
struct RegisterText {
    std::string name; // as written, without index
    DWORD type = 0;
    DWORD number = 0;
    bool relative = false;
};

bool ReadDecimal(Scanner& s, DWORD* value) {
    if (!IsDigit(s.Peek())) return false;
    DWORD v = 0;
    while (IsDigit(s.Peek())) {
        v = v * 10 + DWORD(*s.p++ - '0');
        // Stopping here keeps the next multiplication by ten well inside 32 bits however many
        // digits follow.
        if (v > 1000000) return false;
    }
    *value = v;
    return true;
}

// c[n], c[a0.x], c[a0.x + n], c[n + a0.x].
bool ParseIndex(Scanner& s, bool vertex, RegisterText* reg, std::string* error) {
    // The caller has seen the bracket. Number and address may come in either order, each at most
    // once and joined by '+'. For "c[a0.x + 5]" the first pass sets haveAddress, the '+' starts a
    // second pass that reads 5, and ']' ends with number 5 and relative true. Empty brackets or a
    // trailing '+' reach a break and the error below.
    ++s.p; // '['
    bool haveNumber = false;
    bool haveAddress = false;
    for (;;) {
        s.SkipSpaces();
        if (IsDigit(s.Peek())) {
            if (haveNumber || !ReadDecimal(s, &reg->number)) break;
            // With no number, as in "c[a0.x]", reg->number keeps the 0 that ParseRegister stored.
            haveNumber = true;
        } else if (Lower(std::string(s.p, std::size_t(std::min<std::ptrdiff_t>(4, s.end - s.p)))) ==
                   "a0.x") {
            if (haveAddress) break;
            if (!vertex) {
                *error = "relative addressing is not available in pixel shaders";
                return false;
            }
            s.p += 4;
            haveAddress = true;
        } else {
            break;
        }
        s.SkipSpaces();
        if (s.Peek() == '+') {
            ++s.p;
            continue;
        }
        if (s.Peek() == ']') {
            ++s.p;
            reg->relative = haveAddress;
            return true;
        }
        break;
    }
    *error = "invalid constant index in '" + reg->name + "[...]'";
    return false;
}

// The register at the scanner: letters, digits, an optional [index].
bool ParseRegister(Scanner& s, bool vertex, RegisterText* reg, std::string* error) {
    const char* start = s.p;
    while (IsLetter(s.Peek()))
        ++s.p;
    // Lower case is used for matching, so "oPos" and "OPOS" name the same register.
    const std::string letters = Lower(std::string(start, s.p));
    const char* digits = s.p;
    while (IsDigit(s.Peek()))
        ++s.p;
    reg->name = std::string(start, s.p);
    if (reg->name.empty()) {
        *error = "operand expected";
        return false;
    }
    // Tells "r" from "r0": both have number 0, but just the second names a register.
    const bool numbered = s.p != digits;
    DWORD number = 0;
    if (numbered) {
        // Five digits reach at most 99999, so the sum below cannot overflow before the range
        // check. Leading zeros count towards the limit.
        if (s.p - digits > 5) {
            *error = "register '" + reg->name + "' out of range";
            return false;
        }
        for (const char* d = digits; d < s.p; ++d)
            number = number * 10 + DWORD(*d - '0');
        if (number > kMaxRegisterNumber) {
            *error = "register '" + reg->name + "' out of range";
            return false;
        }
    }
    reg->number = number;
    const auto unknown = [&] {
        *error = "unknown register '" + reg->name + "'";
        return false;
    };
    if (letters == "c") {
        reg->type = kConst;
        if (s.Peek() == '[') {
            // "c[5]" and "c5" are both accepted; "c5[1]" is not.
            if (numbered) return unknown();
            return ParseIndex(s, vertex, reg, error);
        }
        return numbered || unknown();
    }
    if (s.Peek() == '[') {
        *error = "only constants take an index";
        return false;
    }
    if (letters == "r") {
        reg->type = kTemp;
    } else if (letters == "v") {
        // The same letter can mean a register in one shader kind and nothing in the other: "t0"
        // exists just in pixel shaders, "a0" and the output registers just in vertex shaders.
        reg->type = kInput;
    } else if (vertex && letters == "a" && numbered && number == 0) {
        reg->type = kAddress;
    } else if (!vertex && letters == "t") {
        reg->type = kTexture;
    } else if (vertex && !numbered &&
               (letters == "opos" || letters == "ofog" || letters == "opts")) {
        reg->type = kRasterOut;
        // These outputs share one register type and are told apart by number, so the name supplies
        // the number that other registers take from their digits.
        reg->number = letters == "opos"   ? kOutPosition
                      : letters == "ofog" ? kOutFog
                                          : kOutPointSize;
        return true;
    } else if (vertex && letters == "od") {
        reg->type = kAttributeOut;
    } else if (vertex && letters == "ot") {
        reg->type = kTexCoordOut;
    } else {
        return unknown();
    }
    // The remaining names need a number, so a bare "r" or "oT" is unknown.
    return numbered || unknown();
}

// The word after '.' or '_'.
std::string Suffix(Scanner& s) {
    // Steps over the separator without checking it. An underscore ends the suffix, so "r0.x_bias"
    // yields "x" and then "bias" in two calls.
    ++s.p;
    const char* start = s.p;
    while (std::isalnum(static_cast<unsigned char>(s.Peek())) != 0)
        ++s.p;
    return std::string(start, s.p);
}

} // namespace

// Stops in front of a line break, because the break ends a statement. Line comments stop there
// too, leaving the break for SkipBlank, SkipLine or AtLineEnd to see.
void Scanner::SkipSpaces() {
    while (!AtEnd()) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (c == ';' || (c == '/' && Peek(1) == '/')) {
            while (!AtEnd() && *p != '\n')
                ++p;
        } else if (c == '/' && Peek(1) == '*') {
            p += 2;
            while (!AtEnd() && !(*p == '*' && Peek(1) == '/')) {
                // A block comment may span lines without ending the statement, but its breaks must
                // be counted to keep `line` right.
                if (*p == '\n') ++line;
                ++p;
            }
            // An unclosed block comment runs to the end of the text.
            p = AtEnd() ? end : p + 2;
        } else {
            return;
        }
    }
}

// Moves to the next text on this line or a later one, counting each break it crosses.
void Scanner::SkipBlank() {
    for (;;) {
        SkipSpaces();
        if (AtEnd() || *p != '\n') return;
        ++p;
        ++line;
    }
}

// Drops the rest of the line unread, comment marks included, and stands at the start of the next.
void Scanner::SkipLine() {
    while (!AtEnd() && *p != '\n')
        ++p;
    if (!AtEnd()) {
        ++p;
        ++line;
    }
}

// Trailing spaces and comments are consumed, so a line holding nothing more than a comment counts
// as ended.
bool Scanner::AtLineEnd() {
    SkipSpaces();
    return AtEnd() || *p == '\n';
}

std::string Scanner::Word() {
    const char* start = p;
    while (!AtEnd() && IsWordChar(*p))
        ++p;
    return std::string(start, p);
}

// Reads a register with an optional write mask and packs both into a token. Without a mask all
// four components are written, and `maskGiven` lets the caller tell that from an explicit ".xyzw".
bool ParseDestination(Scanner& scanner, bool vertex, DWORD* token, bool* maskGiven,
                      std::string* error) {
    RegisterText reg;
    if (!ParseRegister(scanner, vertex, &reg, error)) return false;
    if (reg.relative) {
        *error = "a destination cannot be addressed through a0.x";
        return false;
    }
    DWORD mask = 0xF;
    *maskGiven = false;
    if (scanner.Peek() == '.') {
        const std::string letters = Suffix(scanner);
        int indices[4];
        // The length tests must come first: they keep ComponentIndices within the four entries.
        bool valid = !letters.empty() && letters.size() <= 4 && ComponentIndices(letters, indices);
        mask = 0;
        for (std::size_t i = 0; valid && i < letters.size(); ++i) {
            // Letters must be in rising order without repeats. ".xz" has indices 0 and 2 and gives
            // 1 | 4 = 5; ".zx" and ".xx" are refused.
            valid = i == 0 || indices[i] > indices[i - 1];
            mask |= 1u << indices[i];
        }
        if (!valid) {
            *error = "invalid write mask '." + letters + "'";
            return false;
        }
        *maskGiven = true;
    }
    // Catches leftovers such as a second suffix, which would otherwise be taken for the start of
    // the next operand.
    if (scanner.Peek() == '_' || IsWordChar(scanner.Peek())) {
        *error = "unexpected text after '" + reg.name + "'";
        return false;
    }
    *token = kParameterBit | reg.type << kRegisterTypeShift | reg.number | mask << kWriteMaskShift;
    return true;
}

// Reads an optional '-' or "1-", a register, then at most one swizzle and one modifier in either
// order. Sign and modifier share one field of the token, so they are combined into a single value
// at the end.
bool ParseSource(Scanner& scanner, bool vertex, DWORD* token, std::string* error) {
    bool negate = false;
    bool complement = false;
    if (scanner.Peek() == '-') {
        negate = true;
        ++scanner.p;
        scanner.SkipSpaces();
    } else if (!vertex && scanner.Peek() == '1') {
        // 1-x: the complement.
        Scanner after = scanner;
        ++after.p;
        after.SkipSpaces();
        // The look-ahead runs on a copy, so a '1' without a minus leaves the scanner in place and
        // ParseRegister reports it.
        if (after.Peek() == '-') {
            ++after.p;
            after.SkipSpaces();
            scanner = after;
            complement = true;
        }
    }
    RegisterText reg;
    if (!ParseRegister(scanner, vertex, &reg, error)) return false;
    DWORD swizzle = kIdentitySwizzle;
    std::string modifier;
    bool haveSwizzle = false;
    while (scanner.Peek() == '.' || scanner.Peek() == '_') {
        const bool dot = scanner.Peek() == '.';
        const std::string word = Suffix(scanner);
        if (dot && !haveSwizzle) {
            int indices[4];
            if (word.empty() || word.size() > 4 || !ComponentIndices(word, indices)) {
                *error = "invalid swizzle '." + word + "'";
                return false;
            }
            swizzle = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                // A short swizzle repeats its last letter. ".xy" reads components 0, 1, 1, 1,
                // which packs two bits each to 4 + 16 + 64 = 0x54; ".w" spreads one component to
                // all four.
                const int from = indices[std::min(i, word.size() - 1)];
                swizzle |= DWORD(from) << (2 * i);
            }
            haveSwizzle = true;
        } else if (!dot && modifier.empty() && !word.empty()) {
            modifier = Lower(word);
        } else {
            *error = "unexpected text after '" + reg.name + "'";
            return false;
        }
    }
    if (IsWordChar(scanner.Peek())) {
        *error = "unexpected text after '" + reg.name + "'";
        return false;
    }
    DWORD mod = kModNone;
    if (modifier.empty()) {
        // Both flags cannot be set, since '-' and "1-" are tried as alternatives.
        mod = complement ? kModComplement : negate ? kModNegate : kModNone;
    } else if (complement) {
        *error = "'1-' takes no other modifier";
        return false;
    } else if (modifier == "bias") {
        mod = negate ? kModBiasNegate : kModBias;
    } else if (modifier == "bx2") {
        mod = negate ? kModSignNegate : kModSign;
    } else if (modifier == "x2") {
        // The divide modifiers have no negated form here, so "-r0_dz" falls through to the error.
        mod = negate ? kModTimes2Negate : kModTimes2;
    } else if (!negate && (modifier == "dz" || modifier == "db")) {
        mod = kModDivideZ;
    } else if (!negate && (modifier == "dw" || modifier == "da")) {
        mod = kModDivideW;
    } else {
        *error = "unknown source modifier '_" + modifier + "'";
        return false;
    }
    *token = kParameterBit | reg.type << kRegisterTypeShift | reg.number |
             swizzle << kSwizzleShift | mod << kSourceModifierShift |
             (reg.relative ? kRelativeBit : 0);
    return true;
}

// Reads the sign itself because from_chars accepts no leading '+'.
bool ParseNumber(Scanner& scanner, float* value, std::string* error) {
    const char* start = scanner.p;
    bool negative = false;
    if (scanner.Peek() == '-' || scanner.Peek() == '+') {
        negative = scanner.Peek() == '-';
        ++scanner.p;
    }
    float parsed = 0.0f;
    const auto [next, code] = std::from_chars(scanner.p, scanner.end, parsed);
    // A value too large for a float also arrives here, as from_chars reports it through `code`.
    if (code != std::errc() || next == scanner.p) {
        *error = "number expected";
        // Puts back the sign, so the caller finds the scanner where it was.
        scanner.p = start;
        return false;
    }
    scanner.p = next;
    if (scanner.Peek() == 'f' || scanner.Peek() == 'F') ++scanner.p;
    // Refuses a number that runs into other text: "1.0.2" stops after "1.0" with a dot left over.
    if (IsWordChar(scanner.Peek())) {
        *error = "invalid number";
        return false;
    }
    *value = negative ? -parsed : parsed;
    return true;
}

} // namespace d3dx8_internal
