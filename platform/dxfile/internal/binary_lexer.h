// Tokens and values of the binary form: 16-bit little-endian token codes, some followed by
// their data. Values come one at a time from integer and float lists, which may run on
// over several members; lone integers and separators between values are taken too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tokens.h"

namespace dxfile_internal {

// The token codes of the binary form that the grammar uses (parentheses and angle brackets
// have codes too, but no place in it).
enum BinaryToken : std::uint16_t {
    kTokenName = 1,
    kTokenString = 2,
    kTokenInteger = 3,
    kTokenGuid = 5,
    kTokenIntegerList = 6,
    kTokenFloatList = 7,
    kTokenOpenBrace = 10,
    kTokenCloseBrace = 11,
    kTokenOpenBracket = 14,
    kTokenCloseBracket = 15,
    kTokenDot = 18,
    kTokenComma = 19,
    kTokenSemicolon = 20,
    kTokenTemplate = 31,
    kTokenWord = 40,
    kTokenDword = 41,
    kTokenFloat = 42,
    kTokenDouble = 43,
    kTokenChar = 44,
    kTokenUchar = 45,
    kTokenSword = 46,
    kTokenSdword = 47,
    kTokenVoid = 48,
    kTokenLpstr = 49,
    kTokenUnicode = 50,
    kTokenCstring = 51,
    kTokenArray = 52,
};

class BinaryLexer {
public:
    // `doubles`: float lists hold 64-bit values.
    BinaryLexer(const std::uint8_t* data, std::size_t size, bool doubles);

    Token Next();
    const Token& Peek();

    bool ReadInteger(std::int64_t* value);
    bool ReadFloat(float* value);
    bool ReadDouble(double* value);
    bool ReadString(std::string_view* value);
    // Values of a list are left that no member took.
    bool ListPending() const { return listLeft_ > 0; }
    std::size_t BytesLeft() const;

private:
    Token Lex();
    enum class Source { None, List, Single };
    // Where the next value comes from: a list, now current, or a lone integer in *single.
    Source NextSource(std::uint32_t* single);

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool doubles_;
    Token peeked_;
    const std::uint8_t* peekStart_ = nullptr;
    bool hasPeeked_ = false;
    // The current list: its next element and how many are left.
    const std::uint8_t* list_ = nullptr;
    std::size_t listLeft_ = 0;
    bool listOfFloats_ = false;
};

} // namespace dxfile_internal
