// CheckPixelShader: what CreatePixelShader accepts and keeps.
#include "pixel_shader.h"
#include "d3d8/shader_code.h"

namespace d3d8_internal {

// Validates the tokens, folds a failed check or a vertex version into one message, and fills `out`
// only on success, so a rejected shader leaves it untouched.
bool CheckPixelShader(const DWORD* tokens, PixelProgram* out, std::string* error) {
    const ShaderCheck check = CheckShader(tokens, kMaxShaderTokens);
    std::string message;
    if (!check.valid) {
        message = check.instruction >= 0
                      ? "instruction " + std::to_string(check.instruction) + ": " + check.message
                      : check.message;
    } else if (IsVertexVersion(check.version)) {
        message = "not a pixel shader";
    }
    if (!message.empty()) {
        if (error != nullptr) *error = message;
        return false;
    }
    out->version = check.version;
    // Copies the tokens, so the caller's array need not outlive this call.
    out->tokens.assign(tokens, tokens + check.tokenCount);
    return true;
}

} // namespace d3d8_internal
