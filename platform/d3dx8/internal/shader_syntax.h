// The shader assembler's scanner and operand parser.
#pragma once

#include <cstddef>
#include <string>

#include "d3d8/d3d8.h"

namespace d3dx8_internal {

// A position in the source text with its line number (1-based).
struct Scanner {
    const char* p = nullptr;
    const char* end = nullptr;
    int line = 1;

    bool AtEnd() const { return p >= end; }
    char Peek(std::size_t ahead = 0) const {
        return std::size_t(end - p) > ahead ? p[ahead] : '\0';
    }
    // Spaces, tabs and comments, but not the end of the line. A '/* */' comment may hold
    // line breaks, which are counted.
    void SkipSpaces();
    // SkipSpaces and line breaks.
    void SkipBlank();
    // Past the next line break (or to the end).
    void SkipLine();
    // True when only spaces and comments remain on the line.
    bool AtLineEnd();
    // Letters, digits, '_' and '.'.
    std::string Word();
};

// Parses a destination operand (register, optional write mask) into its parameter token,
// without result modifiers. `maskGiven` tells whether a write mask was written. False with
// the reason in `error`.
bool ParseDestination(Scanner& scanner, bool vertex, DWORD* token, bool* maskGiven,
                      std::string* error);
// Parses a source operand (modifiers, register, relative index, swizzle) into its token.
bool ParseSource(Scanner& scanner, bool vertex, DWORD* token, std::string* error);
// Parses a number of a def: an optional sign, digits with a point and exponent, an
// optional 'f'.
bool ParseNumber(Scanner& scanner, float* value, std::string* error);

} // namespace d3dx8_internal
