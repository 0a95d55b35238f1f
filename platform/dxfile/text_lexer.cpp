// The text form's lexer. Names start with a letter, "_" or a byte of 0x80 and up (Shift-JIS
// names) and go on with those, digits, "-" and "."; strings run between double quotes with
// no escapes; GUIDs sit between angle brackets.

#include <charconv>
#include <cstring>
#include <limits>

#include "text_lexer.h"

namespace dxfile_internal {
namespace {

// Splits text into tokens and converts number, string and GUID text into values. Lex produces the
// token at p_, Peek holds one back, and Next hands out the held token before lexing another. The
// Read methods go through NextValue, which passes over separators, so they respect a token already
// peeked at. Token text is a view into the input and not a copy, so the input must outlive the
// tokens.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

struct Keyword {
    std::string_view text;
    TokenKind kind;
};

// Matching is exact and case-sensitive, so "Word" is an ordinary name. Some spellings share a
// kind: BYTE with UCHAR, and STRING with LPSTR.
constexpr Keyword kKeywords[] = {
    {"template", TokenKind::Template}, {"array", TokenKind::Array},
    {"WORD", TokenKind::Word},         {"DWORD", TokenKind::Dword},
    {"FLOAT", TokenKind::Float},       {"DOUBLE", TokenKind::Double},
    {"CHAR", TokenKind::Char},         {"UCHAR", TokenKind::Uchar},
    {"BYTE", TokenKind::Uchar},        {"SWORD", TokenKind::Sword},
    {"SDWORD", TokenKind::Sdword},     {"VOID", TokenKind::Void},
    {"STRING", TokenKind::Lpstr},      {"LPSTR", TokenKind::Lpstr},
    {"CSTRING", TokenKind::Cstring},   {"UNICODE", TokenKind::Unicode},
};

TokenKind NameKind(std::string_view text) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.text == text) {
            return keyword.kind;
        }
    }
    return TokenKind::Name;
}

TokenKind PunctuationKind(char c) {
    switch (c) {
    case '{':
        return TokenKind::OpenBrace;
    case '}':
        return TokenKind::CloseBrace;
    case '[':
        return TokenKind::OpenBracket;
    case ']':
        return TokenKind::CloseBracket;
    case '.':
        return TokenKind::Dot;
    case ',':
        return TokenKind::Comma;
    case ';':
        return TokenKind::Semicolon;
    default:
        return TokenKind::Bad;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `digits` hex digits of `text` from `at`, advancing it.
bool ReadHex(std::string_view text, std::size_t* at, int digits, std::uint32_t* value) {
    // *at must not exceed the text's length, or the unsigned subtraction would wrap. Up to 8
    // digits fit the 32-bit result. On failure neither *at nor *value changes.
    if (text.size() - *at < static_cast<std::size_t>(digits)) {
        return false;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        const int h = HexValue(text[*at + i]);
        if (h < 0) {
            return false;
        }
        v = v << 4 | static_cast<std::uint32_t>(h);
    }
    *at += digits;
    *value = v;
    return true;
}

bool ReadDash(std::string_view text, std::size_t* at) {
    if (*at >= text.size() || text[*at] != '-') {
        return false;
    }
    ++*at;
    return true;
}

// The number's text without a leading "+", which from_chars does not take.
std::string_view Unsigned(std::string_view text) {
    return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

} // namespace

// Expects digits in groups of 8-4-4-4-12, in either case, with blanks or tabs allowed at both
// ends. *guid is written only when the whole text matches.
bool ParseGuidText(std::string_view text, GUID* guid) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::size_t at = 0;
    std::uint32_t v = 0;
    GUID g{};
    if (!ReadHex(text, &at, 8, &v)) return false;
    g.Data1 = v;
    if (!ReadDash(text, &at) || !ReadHex(text, &at, 4, &v)) return false;
    g.Data2 = static_cast<WORD>(v);
    if (!ReadDash(text, &at) || !ReadHex(text, &at, 4, &v)) return false;
    g.Data3 = static_cast<WORD>(v);
    if (!ReadDash(text, &at)) return false;
    for (int i = 0; i < 8; ++i) {
        // The last two groups together fill Data4, with the dash after its second byte:
        // AB39-0020AF71E433 gives AB 39 00 20 AF 71 E4 33.
        if (i == 2 && !ReadDash(text, &at)) return false;
        if (!ReadHex(text, &at, 2, &v)) return false;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    if (at != text.size()) {
        return false;
    }
    *guid = g;
    return true;
}

TextLexer::TextLexer(const std::uint8_t* data, std::size_t size)
    : p_(reinterpret_cast<const char*>(data)), end_(reinterpret_cast<const char*>(data) + size) {}

void TextLexer::SkipSpace() {
    while (p_ < end_) {
        // The cast matters: as a signed char, a byte from 0x80 up would be negative and pass for a
        // blank. All control characters count as space.
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c <= ' ') {
            ++p_;
        } else if (c == '#' || (c == '/' && end_ - p_ >= 2 && p_[1] == '/')) {
            // A comment runs through its newline, or to the end of the input if there is none. A
            // lone slash isn't skipped and becomes a Bad token.
            const void* eol = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
            p_ = eol != nullptr ? static_cast<const char*>(eol) + 1 : end_;
        } else {
            return;
        }
    }
}

Token TextLexer::Lex() {
    SkipSpace();
    Token t;
    if (p_ >= end_) {
        t.kind = TokenKind::End;
        return t;
    }
    const char* start = p_;
    const unsigned char c = static_cast<unsigned char>(*p_);
    if (IsNameStart(c)) {
        ++p_;
        while (p_ < end_ && IsNameChar(static_cast<unsigned char>(*p_)))
            ++p_;
        t.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
        t.kind = NameKind(t.text);
        return t;
    }
    // A point starts a number only if a digit follows; that is why "..." in a restriction comes
    // out as Dot tokens while ".5" is a number.
    if (IsDigit(c) || c == '-' || c == '+' ||
        (c == '.' && end_ - p_ >= 2 && IsDigit(static_cast<unsigned char>(p_[1])))) {
        if (c == '-' || c == '+') ++p_;
        // Set by digits on either side of the point, so "5." and "-.5" are numbers, while a sign
        // or "-." alone is Bad.
        bool digits = false;
        while (p_ < end_ && IsDigit(static_cast<unsigned char>(*p_))) {
            ++p_;
            digits = true;
        }
        if (p_ < end_ && *p_ == '.') {
            t.isFloat = true;
            ++p_;
            while (p_ < end_ && IsDigit(static_cast<unsigned char>(*p_))) {
                ++p_;
                digits = true;
            }
        }
        if (digits && p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            t.isFloat = true;
            ++p_;
            if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
            const char* exponent = p_;
            while (p_ < end_ && IsDigit(static_cast<unsigned char>(*p_)))
                ++p_;
            // An exponent needs digits of its own: "1e5" is a float, "1e" is Bad.
            if (p_ == exponent) digits = false;
        }
        t.kind = digits ? TokenKind::Number : TokenKind::Bad;
        t.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return t;
    }
    // Stepping over the character first makes string and GUID text begin after its delimiter, and
    // guarantees progress on an unknown character.
    ++p_;
    switch (c) {
    case '"': {
        // The string ends at the next quote, even across line breaks. Without one, the rest of the
        // input is given up and the following token is End.
        const void* close = std::memchr(p_, '"', static_cast<std::size_t>(end_ - p_));
        if (close == nullptr) {
            t.kind = TokenKind::Bad;
            p_ = end_;
            return t;
        }
        const char* stop = static_cast<const char*>(close);
        t.kind = TokenKind::String;
        t.text = std::string_view(p_, static_cast<std::size_t>(stop - p_));
        p_ = stop + 1;
        return t;
    }
    case '<': {
        const void* close = std::memchr(p_, '>', static_cast<std::size_t>(end_ - p_));
        if (close == nullptr ||
            !ParseGuidText(std::string_view(
                               p_, static_cast<std::size_t>(static_cast<const char*>(close) - p_)),
                           &t.guid)) {
            t.kind = TokenKind::Bad;
            p_ = end_;
            return t;
        }
        t.kind = TokenKind::Guid;
        p_ = static_cast<const char*>(close) + 1;
        return t;
    }
    default:
        t.kind = PunctuationKind(static_cast<char>(c));
        return t;
    }
}

Token TextLexer::Next() {
    if (hasPeeked_) {
        hasPeeked_ = false;
        return peeked_;
    }
    return Lex();
}

const Token& TextLexer::Peek() {
    if (!hasPeeked_) {
        // Skipping blanks before noting peekStart_ makes it mark the first byte of the token
        // itself, while p_ moves on behind the token.
        SkipSpace();
        peekStart_ = p_;
        peeked_ = Lex();
        hasPeeked_ = true;
    }
    return peeked_;
}

// Separators before a value carry no meaning, so "1;;,2" reads as 1 and then 2. The loop stops at
// End, which the Read methods then reject.
Token TextLexer::NextValue() {
    Token t = Next();
    while (IsSeparator(t.kind))
        t = Next();
    return t;
}

bool TextLexer::ReadInteger(std::int64_t* value) {
    const Token t = NextValue();
    if (t.kind != TokenKind::Number || t.isFloat) {
        return false;
    }
    const std::string_view text = Unsigned(t.text);
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Accepts -2147483648 to 4294967295, the signed and unsigned 32-bit ranges together, because
    // the caller's member may be of either kind. Parsing into 64 bits makes both ends testable.
    if (error != std::errc() || end != text.data() + text.size() ||
        v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    *value = v;
    return true;
}

bool TextLexer::ReadFloat(float* value) {
    const Token t = NextValue();
    if (t.kind != TokenKind::Number) {
        return false;
    }
    const std::string_view text = Unsigned(t.text);
    const char* const stop = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), stop, *value);
    if (error == std::errc::result_out_of_range && end == stop) {
        // Beyond the float range: through a double, to an infinity or a tiny value.
        double wide = 0;
        const auto [wideEnd, wideError] = std::from_chars(text.data(), stop, wide);
        if (wideError != std::errc() || wideEnd != stop) {
            return false;
        }
        // Compared before the cast, since converting a double outside the float range is undefined
        // in C++. Thus 1e39 becomes infinity and 1e-50 becomes 0, while 1e400 doesn't fit a double
        // either and has failed above.
        if (wide > std::numeric_limits<float>::max()) {
            *value = std::numeric_limits<float>::infinity();
        } else if (wide < -std::numeric_limits<float>::max()) {
            *value = -std::numeric_limits<float>::infinity();
        } else {
            *value = static_cast<float>(wide);
        }
        return true;
    }
    return error == std::errc() && end == stop;
}

// There is no wider type to fall back on as in ReadFloat, so a number outside the double range is
// an error.
bool TextLexer::ReadDouble(double* value) {
    const Token t = NextValue();
    if (t.kind != TokenKind::Number) {
        return false;
    }
    const std::string_view text = Unsigned(t.text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

// The result is a view of the input between the quotes, with no terminating zero; a caller that
// keeps it must copy it.
bool TextLexer::ReadString(std::string_view* value) {
    const Token t = NextValue();
    if (t.kind != TokenKind::String) {
        return false;
    }
    *value = t.text;
    return true;
}

} // namespace dxfile_internal
