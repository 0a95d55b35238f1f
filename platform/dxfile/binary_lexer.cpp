// The binary form's lexer. A name is a DWORD count and its bytes (no NUL); a string the same and
// then its terminator, a comma or semicolon token (taken whether written as a WORD or a DWORD); an
// integer one DWORD; a GUID 16 bytes; an integer list a DWORD count and the DWORDs; a float list a
// DWORD count and floats of the file's float size. Every length is checked against the bytes that
// are left.

#include <cstring>
#include <limits>

#include "binary_lexer.h"

namespace dxfile_internal {
namespace {

// Reads binary X file tokens and typed values straight from the caller's bytes, which have to
// outlive the lexer and its tokens, as names, strings and lists only point into them. Lex takes
// one token at p_, and Next and Peek add a look-ahead of one. The number readers take single
// integers or draw on an open list, tracked by list_ and listLeft_; while values are left in it,
// Next, Peek and ReadString refuse. Numbers are put together from little-endian bytes, so neither
// alignment nor the host's byte order matters.
std::uint32_t Load16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t Load32(const std::uint8_t* p) {
    return Load16(p) | Load16(p + 2) << 16;
}

TokenKind SimpleKind(std::uint32_t code) {
    switch (code) {
    case kTokenOpenBrace:
        return TokenKind::OpenBrace;
    case kTokenCloseBrace:
        return TokenKind::CloseBrace;
    case kTokenOpenBracket:
        return TokenKind::OpenBracket;
    case kTokenCloseBracket:
        return TokenKind::CloseBracket;
    case kTokenDot:
        return TokenKind::Dot;
    case kTokenComma:
        return TokenKind::Comma;
    case kTokenSemicolon:
        return TokenKind::Semicolon;
    case kTokenTemplate:
        return TokenKind::Template;
    case kTokenWord:
        return TokenKind::Word;
    case kTokenDword:
        return TokenKind::Dword;
    case kTokenFloat:
        return TokenKind::Float;
    case kTokenDouble:
        return TokenKind::Double;
    case kTokenChar:
        return TokenKind::Char;
    case kTokenUchar:
        return TokenKind::Uchar;
    case kTokenSword:
        return TokenKind::Sword;
    case kTokenSdword:
        return TokenKind::Sdword;
    case kTokenVoid:
        return TokenKind::Void;
    case kTokenLpstr:
        return TokenKind::Lpstr;
    case kTokenUnicode:
        return TokenKind::Unicode;
    case kTokenCstring:
        return TokenKind::Cstring;
    case kTokenArray:
        return TokenKind::Array;
    // Codes that carry data are handled in Lex before this is asked, so what ends here is unknown.
    default:
        return TokenKind::Bad;
    }
}

} // namespace

BinaryLexer::BinaryLexer(const std::uint8_t* data, std::size_t size, bool doubles)
    : p_(data), end_(data + size), doubles_(doubles) {}

std::size_t BinaryLexer::BytesLeft() const {
    // p_ already stands behind an open list, and behind a peeked token, so unread data is counted
    // from list_ or peekStart_. After 3 of 10 integers, the other 28 bytes still count.
    if (listLeft_ > 0) {
        return static_cast<std::size_t>(end_ - list_);
    }
    return static_cast<std::size_t>(end_ - (hasPeeked_ ? peekStart_ : p_));
}

Token BinaryLexer::Lex() {
    Token t;
    const std::size_t left = static_cast<std::size_t>(end_ - p_);
    if (left == 0) {
        t.kind = TokenKind::End;
        return t;
    }
    // A single byte cannot hold a token code. It gives Bad once, and End from then on.
    if (left < 2) {
        t.kind = TokenKind::Bad;
        p_ = end_;
        return t;
    }
    const std::uint32_t code = Load16(p_);
    const std::uint8_t* at = p_ + 2;
    const std::size_t rest = left - 2;
    // Each break below is a damaged token: it leads to the end of the function, which drops the
    // rest of the input.
    t.kind = TokenKind::Bad;
    switch (code) {
    case kTokenName:
    case kTokenString: {
        if (rest < 4) break;
        const std::uint32_t count = Load32(at);
        // rest is at least 4 here, so the subtraction cannot wrap; adding 4 to a huge count
        // instead might overflow where std::size_t has 32 bits.
        if (count > rest - 4) break;
        t.text = std::string_view(reinterpret_cast<const char*>(at + 4), count);
        // A name is text: a NUL in it is damage (a string is cut there as C text is).
        if (code == kTokenName && t.text.find('\0') != std::string_view::npos) break;
        at += 4 + count;
        if (code == kTokenString) {
            // The terminator may be missing; the string is then taken as it is.
            if (end_ - at >= 2 && (Load16(at) == kTokenComma || Load16(at) == kTokenSemicolon)) {
                at += 2;
                // The upper half of a terminator written as a DWORD, which would otherwise be
                // lexed as the next token.
                if (end_ - at >= 2 && Load16(at) == 0) at += 2;
            }
            t.kind = TokenKind::String;
        } else {
            t.kind = TokenKind::Name;
        }
        p_ = at;
        return t;
    }
    case kTokenInteger:
        if (rest < 4) break;
        t.kind = TokenKind::Integer;
        t.integer = Load32(at);
        p_ = at + 4;
        return t;
    case kTokenGuid:
        if (rest < 16) break;
        t.kind = TokenKind::Guid;
        t.guid.Data1 = Load32(at);
        t.guid.Data2 = static_cast<WORD>(Load16(at + 4));
        t.guid.Data3 = static_cast<WORD>(Load16(at + 6));
        std::memcpy(t.guid.Data4, at + 8, 8);
        p_ = at + 16;
        return t;
    case kTokenIntegerList:
    case kTokenFloatList: {
        if (rest < 4) break;
        const std::uint32_t count = Load32(at);
        const std::size_t width = code == kTokenIntegerList ? 4 : (doubles_ ? 8 : 4);
        // Dividing avoids an overflow in count * width: with 40 bytes left after the count, at
        // most 5 values of 8 bytes pass.
        if (count > (rest - 4) / width) break;
        t.kind = code == kTokenIntegerList ? TokenKind::IntegerList : TokenKind::FloatList;
        // For a list, integer holds the number of values and text their raw bytes, decoded only
        // when they are read.
        t.integer = count;
        t.text = std::string_view(reinterpret_cast<const char*>(at + 4), count * width);
        p_ = at + 4 + count * width;
        return t;
    }
    default:
        t.kind = SimpleKind(code);
        if (t.kind == TokenKind::Bad) break;
        p_ = at;
        return t;
    }
    p_ = end_;
    t.kind = TokenKind::Bad;
    return t;
}

Token BinaryLexer::Next() {
    if (listLeft_ > 0) {
        Token t;
        t.kind = TokenKind::Bad; // structure while a list still has values
        return t;
    }
    if (hasPeeked_) {
        hasPeeked_ = false;
        return peeked_;
    }
    return Lex();
}

const Token& BinaryLexer::Peek() {
    if (listLeft_ > 0) {
        // This loses no look-ahead: a list is opened only by NextSource, whose call to Next has
        // already used up any peeked token.
        peeked_ = Token{};
        peeked_.kind = TokenKind::Bad;
        return peeked_;
    }
    if (!hasPeeked_) {
        // Kept for BytesLeft, since Lex moves p_ past the token.
        peekStart_ = p_;
        peeked_ = Lex();
        hasPeeked_ = true;
    }
    return peeked_;
}

BinaryLexer::Source BinaryLexer::NextSource(std::uint32_t* single) {
    for (;;) {
        const Token t = Next();
        if (IsSeparator(t.kind)) continue;
        if (t.kind == TokenKind::Integer) {
            *single = t.integer;
            return Source::Single;
        }
        if (t.kind == TokenKind::IntegerList || t.kind == TokenKind::FloatList) {
            // Skipped, because the callers read a first value from an opened list without checking
            // its count again.
            if (t.integer == 0) continue;
            list_ = reinterpret_cast<const std::uint8_t*>(t.text.data());
            listLeft_ = t.integer;
            listOfFloats_ = t.kind == TokenKind::FloatList;
            return Source::List;
        }
        // The token that did not fit is used up and cannot be read again.
        return Source::None;
    }
}

bool BinaryLexer::ReadInteger(std::int64_t* value) {
    // A list stays open between calls, so its values are handed out one by one before the next
    // token is looked at.
    if (listLeft_ == 0) {
        std::uint32_t single = 0;
        const Source source = NextSource(&single);
        if (source == Source::Single) {
            *value = single;
            return true;
        }
        if (source == Source::None) return false;
    }
    // Floats are not converted to integers. The list stays open at the same value, so ReadDouble
    // can still take it.
    if (listOfFloats_) {
        return false;
    }
    *value = Load32(list_);
    // Values are widened as unsigned: 0xFFFFFFFF reads as 4294967295, not -1.
    list_ += 4;
    --listLeft_;
    return true;
}

bool BinaryLexer::ReadDouble(double* value) {
    if (listLeft_ == 0) {
        std::uint32_t single = 0;
        const Source source = NextSource(&single);
        if (source == Source::Single) {
            *value = single;
            return true;
        }
        if (source == Source::None) return false;
    }
    // Integers are accepted where floats are wanted and converted by value; the entries of a float
    // list are taken as bit patterns.
    if (!listOfFloats_) {
        *value = Load32(list_);
        list_ += 4;
    } else if (doubles_) {
        const std::uint64_t bits = Load32(list_) | std::uint64_t(Load32(list_ + 4)) << 32;
        std::memcpy(value, &bits, 8);
        list_ += 8;
    } else {
        const std::uint32_t bits = Load32(list_);
        float f = 0;
        std::memcpy(&f, &bits, 4);
        *value = f;
        list_ += 4;
    }
    --listLeft_;
    return true;
}

bool BinaryLexer::ReadFloat(float* value) {
    double wide = 0;
    if (!ReadDouble(&wide)) {
        return false;
    }
    // 64-bit values beyond the float range become infinities (NaN stays NaN).
    if (wide > std::numeric_limits<float>::max()) {
        *value = std::numeric_limits<float>::infinity();
    } else if (wide < -std::numeric_limits<float>::max()) {
        *value = -std::numeric_limits<float>::infinity();
    } else {
        *value = static_cast<float>(wide);
    }
    return true;
}

bool BinaryLexer::ReadString(std::string_view* value) {
    if (listLeft_ > 0) {
        return false;
    }
    // Separators left over from the value before are skipped. Any other token is used up even when
    // this fails.
    Token t = Next();
    while (IsSeparator(t.kind))
        t = Next();
    if (t.kind != TokenKind::String) {
        return false;
    }
    *value = t.text;
    return true;
}

} // namespace dxfile_internal
