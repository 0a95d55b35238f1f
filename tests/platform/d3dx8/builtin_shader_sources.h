// The engine's built-in mesh vertex shaders as the engine composes them (its own piece tables,
// engine/render3d/mesh_shader_sources.h): the text of a transform, colour, texture and fog piece,
// and the declaration of each transform kind.
#pragma once

#include <string>
#include <vector>

#include "d3d8/d3d8.h"
#include "render3d/mesh_shader_sources.h"

namespace builtin_shaders {

inline constexpr const auto& kTransformKinds = kShaderTransformKinds;
inline constexpr const auto& kColorKinds = kShaderColorKinds;
inline constexpr const auto& kTextureKinds = kShaderTextureKinds;
inline constexpr const auto& kFogKinds = kShaderFogKinds;

inline std::string Piece(bool (*write)(char*, unsigned, DWORD), DWORD kind) {
    char buffer[4096];
    write(buffer, sizeof(buffer), kind);
    return buffer;
}

inline std::string Compose(DWORD transform, DWORD color, DWORD texture, DWORD fog) {
    return Piece(WriteTransformPiece, transform) + Piece(WriteColorPiece, color) +
           Piece(WriteTexturePiece, texture) + Piece(WriteFogPiece, fog);
}

// The stream-0 declaration of a transform kind (empty for an unknown one), and its vertex size.
inline std::vector<DWORD> Declaration(DWORD transform) {
    std::vector<DWORD> tokens;
    for (const DWORD* t = ShaderDeclaration(transform); t != nullptr; ++t) {
        tokens.push_back(*t);
        if (*t == D3DVSD_END()) break;
    }
    return tokens;
}
inline UINT VertexSize(DWORD transform) {
    return ShaderVertexSize(transform);
}

} // namespace builtin_shaders
