// D3DXAssembleShader and D3DXAssembleShaderFromFileA: the assembler's results in buffers.
#include <cstdio>
#include <memory>
#include <string>

#include "d3dx8/d3dx8.h"
#include "buffer.h"
#include "shader_assembler.h"

namespace {

using d3dx8_internal::AssembledShader;
using d3dx8_internal::CreateBuffer;

// Shader sources are small; a larger "file" is not one.
constexpr long kMaxSourceBytes = 16l << 20;

// Runs before either entry point checks its arguments, so a call that fails early still leaves
// null in each output the caller passed. An output pointer may itself be null when the caller does
// not want that result.
void ClearOutputs(LPD3DXBUFFER* constants, LPD3DXBUFFER* code, LPD3DXBUFFER* errors) {
    for (LPD3DXBUFFER* out : {constants, code, errors}) {
        if (out != nullptr) *out = nullptr;
    }
}

// Shared by both entry points, which have already cleared the outputs. A failed assembly fills
// just the error buffer, a successful one just code and constants.
HRESULT Assemble(const char* text, std::size_t length, const std::string& name,
                 LPD3DXBUFFER* constants, LPD3DXBUFFER* code, LPD3DXBUFFER* errors) {
    AssembledShader shader;
    if (!d3dx8_internal::AssembleShader(text, length, name, &shader)) {
        if (errors != nullptr) {
            // The text with its terminating zero, as a C string.
            *errors = CreateBuffer(shader.errors.c_str(), shader.errors.size() + 1);
            if (*errors == nullptr) return E_OUTOFMEMORY;
        }
        return D3DXERR_INVALIDDATA;
    }
    ID3DXBuffer* made[2] = {nullptr, nullptr};
    if (code != nullptr) {
        // Buffer sizes are in bytes, so three tokens take 3 * sizeof(DWORD) = 12.
        made[0] = CreateBuffer(shader.tokens.data(), shader.tokens.size() * sizeof(DWORD));
        if (made[0] == nullptr) return E_OUTOFMEMORY;
    }
    // A shader that defines no constants succeeds with a null constants buffer rather than an
    // empty one.
    if (constants != nullptr && !shader.constants.empty()) {
        made[1] = CreateBuffer(shader.constants.data(), shader.constants.size() * sizeof(DWORD));
        if (made[1] == nullptr) {
            // Nothing has reached the caller yet, so the code buffer is released here or it would
            // leak.
            if (made[0] != nullptr) made[0]->Release();
            return E_OUTOFMEMORY;
        }
    }
    if (code != nullptr) *code = made[0];
    if (constants != nullptr) *constants = made[1];
    return D3D_OK;
}

} // namespace

HRESULT D3DXAssembleShader(LPCVOID source, UINT sourceLength, DWORD, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* code, LPD3DXBUFFER* errors) {
    ClearOutputs(constants, code, errors);
    if (source == nullptr) return D3DERR_INVALIDCALL;
    return Assemble(static_cast<const char*>(source), sourceLength, std::string(), constants, code,
                    errors);
}

HRESULT D3DXAssembleShaderFromFileA(LPCSTR file, DWORD, LPD3DXBUFFER* constants, LPD3DXBUFFER* code,
                                    LPD3DXBUFFER* errors) {
    ClearOutputs(constants, code, errors);
    if (file == nullptr) return D3DERR_INVALIDCALL;
    // unique_ptr calls its deleter just for a non-null pointer, so a failed open never reaches
    // fclose.
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> stream(crt_fopen(file, "rb"));
    if (!stream || std::fseek(stream.get(), 0, SEEK_END) != 0) return D3DERR_NOTFOUND;
    const long length = std::ftell(stream.get());
    // Rewinds as part of the check, since the read below must start at the first byte.
    if (length < 0 || length > kMaxSourceBytes || std::fseek(stream.get(), 0, SEEK_SET) != 0) {
        return D3DERR_NOTFOUND;
    }
    std::string text(std::size_t(length), '\0');
    // An empty file skips the read and goes to the assembler as empty text.
    if (length > 0 && std::fread(text.data(), 1, text.size(), stream.get()) != text.size()) {
        return D3DERR_NOTFOUND;
    }
    // The path serves as the source name; source from memory passes an empty one.
    return Assemble(text.data(), text.size(), file, constants, code, errors);
}
