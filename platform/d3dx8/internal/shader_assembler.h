// The shader assembler behind D3DXAssembleShader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3dx8_internal {

struct AssembledShader {
    std::vector<DWORD> tokens;    // the program, end token included; empty on failure
    std::vector<DWORD> constants; // vertex shader def constants as D3DVSD_CONST tokens
    std::string errors;           // "name(line): error: text\n" per error
};

// Assembles `length` bytes of source text; `name` prefixes the error lines. False when the
// text has errors.
bool AssembleShader(const char* text, std::size_t length, const std::string& name,
                    AssembledShader* out);

} // namespace d3dx8_internal
