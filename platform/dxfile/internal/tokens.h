// The tokens both file forms read as: the text lexer makes them from characters, the
// binary one reads them as the format's 16-bit token codes.
#pragma once

#include <cstdint>
#include <string_view>

#include "dxfile/dxfile.h"

namespace dxfile_internal {

enum class TokenKind : std::uint8_t {
    End,
    Bad, // malformed or truncated input
    Name,
    String,
    Number,      // text: a number as written
    Integer,     // binary: one DWORD
    IntegerList, // binary: DWORDs, read one at a time as values
    FloatList,   // binary: floats or doubles, likewise
    Guid,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    Dot,
    Comma,
    Semicolon,
    // Keywords, from here to the end.
    Template,
    Array,
    Word,
    Dword,
    Float,
    Double,
    Char,
    Uchar,
    Sword,
    Sdword,
    Void,
    Lpstr, // STRING
    Unicode,
    Cstring,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;     // Name, String, Number; a text keyword as written
    bool isFloat = false;      // Number with a fraction or an exponent
    std::uint32_t integer = 0; // Integer
    GUID guid{};               // Guid
};

inline bool IsSeparator(TokenKind kind) {
    return kind == TokenKind::Comma || kind == TokenKind::Semicolon;
}

} // namespace dxfile_internal
