// Tokens and values of the text form. Whitespace and comments ("#" or "//" to the end of
// the line) separate tokens; commas and semicolons between values are optional.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tokens.h"

namespace dxfile_internal {

class TextLexer {
public:
    TextLexer(const std::uint8_t* data, std::size_t size);

    Token Next();
    const Token& Peek();

    // One value, after any separators. False when the next token is not of that kind or
    // does not fit: integers must be whole numbers in the 32-bit range (signed or not).
    bool ReadInteger(std::int64_t* value);
    bool ReadFloat(float* value);
    bool ReadDouble(double* value);
    bool ReadString(std::string_view* value);
    bool ListPending() const { return false; }
    std::size_t BytesLeft() const {
        return static_cast<std::size_t>(end_ - (hasPeeked_ ? peekStart_ : p_));
    }

private:
    Token Lex();
    void SkipSpace();
    Token NextValue();

    const char* p_;
    const char* end_;
    Token peeked_;
    const char* peekStart_ = nullptr;
    bool hasPeeked_ = false;
};

// A GUID written as 8-4-4-4-12 hex digits.
bool ParseGuidText(std::string_view text, GUID* guid);

} // namespace dxfile_internal
