// Pixel shaders as the device keeps them: checked token streams. Nothing draws with them.
#pragma once

#include <string>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

struct PixelProgram {
    DWORD version = 0;
    std::vector<DWORD> tokens; // the program as created, end token included
};

// Checks a ps.1.0-1.4 program (d3d8_internal::CheckShader) and keeps a copy of its tokens.
// False, with the reason in `error` when it is not null, for a program the device refuses
// (a vertex shader included); `out` is unchanged then.
bool CheckPixelShader(const DWORD* tokens, PixelProgram* out, std::string* error);

} // namespace d3d8_internal
