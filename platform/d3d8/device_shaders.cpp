// The device's vertex and pixel shaders: creation checks, handles, constants.
#include <cstring>
#include <vector>

#include "d3d8/d3d8_testing.h"
#include "device.h"
#include "fvf_layout.h"

namespace d3d8_internal {

// Creates, selects and deletes shader programs and loads the vertex constant registers. Creation
// parses the caller's tokens into an object the device keeps in a map under a new handle, and both
// kinds of shader take their handles from one counter. Selecting a vertex shader stores its handle
// and copies its declared constants into the registers; the draw looks the handle up again. Each
// entry point takes the guard first and passes its result to the call recording, whether it
// succeeded or failed.
HRESULT Device::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                                   DWORD usage) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (handle == nullptr || declaration == nullptr || function == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        if ((usage & ~D3DUSAGE_SOFTWAREPROCESSING) != 0) return D3DERR_INVALIDCALL;
        const bool software = (usage & D3DUSAGE_SOFTWAREPROCESSING) != 0;
        if (software && (behaviourFlags_ & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0) {
            return D3DERR_INVALIDCALL;
        }
        auto shader = std::make_unique<VertexShaderObject>();
        shader->software = software;
        if (!ParseVertexDeclaration(declaration, &shader->declaration)) return D3DERR_INVALIDCALL;
        // Shifting out the streams the device has leaves only those it lacks: with MaxStreams 1, a
        // mask of binary 10 becomes 1 and is refused.
        if ((shader->declaration.streamMask >> Profile().caps.MaxStreams) != 0) {
            return D3DERR_INVALIDCALL; // a stream the device does not have
        }
        if (!DecodeVertexShader(function, &shader->program, nullptr)) return D3DERR_INVALIDCALL;
        // A handle is taken only after the checks have passed, so a refused call uses none up. The
        // step of two keeps the low bit the same in each handle, which matters because
        // SetVertexShader takes handles and FVF codes in the same DWORD.
        const DWORD made = nextShaderHandle_;
        nextShaderHandle_ += 2;
        vertexShaders_[made] = std::move(shader);
        *handle = made;
        return D3D_OK;
    }();
    if (Recording()) {
        d3d8_testing::RecordedCall call{"CreateVertexShader",
                                        {Given(declaration), Given(function), Given(handle), usage},
                                        result,
                                        {},
                                        {}};
        if (result == D3D_OK) { // the program as the device keeps it
            const std::vector<DWORD>& tokens = vertexShaders_[*handle]->program.tokens;
            const auto* p = reinterpret_cast<const std::uint8_t*>(tokens.data());
            call.data.assign(p, p + tokens.size() * sizeof(DWORD));
        }
        RecordCall(std::move(call));
    }
    return result;
}

// Leaves vertexShader_ alone: if the deleted shader is the current one, DrawTransformed fails to
// find it and refuses the draw.
HRESULT Device::DeleteVertexShader(DWORD handle) {
    const auto guard = Guard();
    const HRESULT result = vertexShaders_.erase(handle) != 0 ? D3D_OK : D3DERR_INVALIDCALL;
    return Record("DeleteVertexShader", {handle}, result);
}

HRESULT Device::SetVertexShader(DWORD handle) {
    const auto guard = Guard();
    HRESULT result = D3D_OK;
    // A value that is not a shader handle is taken as an FVF code and stored unchecked;
    // DrawTransformed tests its layout when it draws.
    if (IsShaderHandle(handle)) {
        const auto found = vertexShaders_.find(handle);
        if (found == vertexShaders_.end()) {
            result = D3DERR_INVALIDCALL;
        } else {
            // The declaration's constants overwrite their registers at each call, even when the
            // shader is already current, so other values for those registers must be set
            // afterwards.
            for (const DeclaredConstant& constant : found->second->declaration.constants) {
                std::memcpy(vertexConstants_[constant.reg], constant.value.data(),
                            sizeof(vertexConstants_[0]));
            }
        }
    }
    if (result == D3D_OK) {
        if (vertexShader_ != handle) StateChanged();
        vertexShader_ = handle;
    }
    return Record("SetVertexShader", {handle}, result);
}

HRESULT Device::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    // The sum is made in 64 bits so that it cannot wrap: reg 0xFFFFFFFF with count 1 would give 0
    // in 32 bits and pass. A count of 0 copies nothing and succeeds.
    if (data != nullptr && std::uint64_t(reg) + count <= kVertexConstantRegisters) {
        std::memcpy(vertexConstants_[reg], data, std::size_t(count) * sizeof(vertexConstants_[0]));
        result = D3D_OK;
    }
    if (Recording()) {
        d3d8_testing::RecordedCall call{
            "SetVertexShaderConstant", {reg, Given(data), count}, result, {}, {}};
        if (result == D3D_OK) {
            const auto* p = static_cast<const std::uint8_t*>(data);
            call.data.assign(p, p + std::size_t(count) * sizeof(vertexConstants_[0]));
        }
        RecordCall(std::move(call));
    }
    return result;
}

HRESULT Device::CreatePixelShader(const DWORD* function, DWORD* handle) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (function == nullptr || handle == nullptr) return D3DERR_INVALIDCALL;
        PixelProgram program;
        if (!CheckPixelShader(function, &program, nullptr)) return D3DERR_INVALIDCALL;
        const DWORD made = nextShaderHandle_;
        nextShaderHandle_ += 2;
        pixelShaders_[made] = std::move(program);
        *handle = made;
        return D3D_OK;
    }();
    return Record("CreatePixelShader", {Given(function), Given(handle)}, result);
}

HRESULT Device::DeletePixelShader(DWORD handle) {
    const auto guard = Guard();
    const HRESULT result = pixelShaders_.erase(handle) != 0 ? D3D_OK : D3DERR_INVALIDCALL;
    return Record("DeletePixelShader", {handle}, result);
}

} // namespace d3d8_internal
