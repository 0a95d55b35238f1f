// The shader module: vertex and pixel shader objects, assembly and the built-in composition.

#include "render3d/shader.h"

#include <cstring>
#include <vector>

#include "frame/app_settings.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "render3d/mesh_shader_sources.h"

namespace {

// Holds both shader kinds. The Create functions below append to it, and DestroyShader releases
// what is still in it.
CModuleList shaders;

// Direct3D 8 wants a vertex shader created for the kind of vertex processing it will run under, so
// the usage is asked for at each creation.
DWORD VertexShaderUsage() {
    return IsSoftwareVertexProcessing() != 0 ? D3DUSAGE_SOFTWAREPROCESSING : 0;
}

// Every kind of the description has its piece (and the transform kind its declaration).
bool KnownKinds(const VertexShaderDesc& desc) {
    // Compares for equality, not by bits: a transform kind of 3, which is 1 and 2 together,
    // matches no entry and is refused.
    auto in = [](DWORD value, const auto& table) {
        for (DWORD kind : table) {
            if (kind == value) return true;
        }
        return false;
    };
    return in(desc.transformKind, kShaderTransformKinds) && in(desc.colorKind, kShaderColorKinds) &&
           in(desc.textureKind, kShaderTextureKinds) && in(desc.fogKind, kShaderFogKinds);
}

// Assembles `text` into `*code` (null before, null on failure). True when the assembler
// succeeded.
bool AssembleText(const char* text, ID3DXBuffer** code) {
    if (text == nullptr) return false;
    // The length leaves out the terminating zero. The last argument would receive the assembler's
    // messages; with null there, a failure is known only by the result.
    return SUCCEEDED(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), 0, nullptr,
                                        code, nullptr)) &&
           *code != nullptr;
}

// The same for a file named from the program's folder.
bool AssembleFile(const char* file, ID3DXBuffer** code) {
    if (file == nullptr) return false;
    // Changes the current directory of the whole process and does not put it back, so relative
    // paths used afterwards also start at the program's folder.
    SetCurrentDirectoryToExe();
    return SUCCEEDED(D3DXAssembleShaderFromFileA(file, 0, nullptr, code, nullptr)) &&
           *code != nullptr;
}

// `code` must not be null. The tokens belong to the buffer and are valid only while it is held.
const DWORD* Tokens(ID3DXBuffer* code) {
    return static_cast<const DWORD*>(code->GetBufferPointer());
}

} // namespace

// ---------------------------------------------------------------------------------------
// CShaderBase

CShaderBase::~CShaderBase() {
    ReleaseCode();
}

DWORD CShaderBase::GetHandle() {
    return handle_;
}

ID3DXBuffer* CShaderBase::GetCode() {
    return code_;
}

void CShaderBase::ReleaseCode() {
    // Clearing the pointer after the release makes a second call harmless, as when the destructor
    // runs after a failed assembly.
    if (code_ != nullptr) code_->Release();
    code_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// CVertexShader

CVertexShader::~CVertexShader() {
    // Done here and not in the base, since vertex and pixel shaders are deleted by different
    // device calls. The base destructor then releases the code.
    DeleteDeviceShader();
}

void CVertexShader::DeleteDeviceShader() {
    if (handle_ == kNoShader) return;
    // When the device is already gone there is nothing to delete from, but the handle is forgotten
    // all the same.
    if (IDirect3DDevice8* device = GetDevice()) device->DeleteVertexShader(handle_);
    handle_ = kNoShader;
}

// Needs code_ to be assembled; the callers ensure it by running this only after the assembly
// succeeded. handle_ is written only on success, so after a failure it is still kNoShader, while
// the code stays available through GetCode.
bool CVertexShader::Create(const DWORD* declaration) {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || declaration == nullptr) return false;
    DWORD handle = kNoShader;
    if (FAILED(
            device->CreateVertexShader(declaration, Tokens(code_), &handle, VertexShaderUsage()))) {
        return false;
    }
    handle_ = handle;
    return true;
}

bool CVertexShader::CreateFromFile(const char* file, const DWORD* declaration) {
    // The old shader goes before the new one is tried, so a failed call leaves no shader at all,
    // not the former one. The release also leaves code_ null, as the assembling helpers expect;
    // otherwise the old buffer would be overwritten without being released.
    DeleteDeviceShader();
    ReleaseCode();
    return AssembleFile(file, &code_) && Create(declaration);
}

bool CVertexShader::CreateFromText(const char* text, const DWORD* declaration) {
    DeleteDeviceShader();
    ReleaseCode();
    return AssembleText(text, &code_) && Create(declaration);
}

bool CVertexShader::CreateBuiltIn(VertexShaderDesc* desc) {
    // A kind outside the tables has no piece and no declaration: nothing reaches the device.
    if (desc == nullptr || !KnownKinds(*desc)) return false;
    std::vector<char> text(kShaderTextBytes, '\0');
    std::vector<char> piece(kShaderPieceBytes, '\0');
    const DWORD* declaration = GetDeclaration(desc);
    std::size_t used = 0;
    // Copies at most what fits before the last byte, which therefore stays zero and ends the text.
    // Four pieces of at most 4095 characters make 16380, well inside the 65536 bytes, so the limit
    // is only a guard for larger piece sizes.
    auto append = [&] {
        const std::size_t length = std::strlen(piece.data());
        const std::size_t room = text.size() - 1 - used;
        const std::size_t n = length < room ? length : room;
        std::memcpy(text.data() + used, piece.data(), n);
        used += n;
    };
    // The same piece buffer serves all four parts, so each must be appended before the next one is
    // written. The order is the order of the instructions in the finished shader.
    GetTransformSource(piece.data(), kShaderPieceBytes, desc);
    append();
    GetColorSource(piece.data(), kShaderPieceBytes, desc);
    append();
    GetTextureSource(piece.data(), kShaderPieceBytes, desc);
    append();
    GetFogSource(piece.data(), kShaderPieceBytes, desc);
    append();
    // Kinds 1, 0x100, 0x10000 and 0x10000000 give 0x10010101. It is written before the assembly,
    // so the flags are set even when the creation then fails.
    desc->flags = desc->transformKind | desc->colorKind | desc->textureKind | desc->fogKind;
    return CreateFromText(text.data(), declaration);
}

const DWORD* CVertexShader::GetDeclaration(const VertexShaderDesc* desc) {
    return desc != nullptr ? ShaderDeclaration(desc->transformKind) : nullptr;
}

// A null description becomes kind 0, which is in none of the tables, so the buffer comes back
// empty. The three methods below do the same.
void CVertexShader::GetTransformSource(char* buffer, unsigned size, const VertexShaderDesc* desc) {
    WriteTransformPiece(buffer, size, desc != nullptr ? desc->transformKind : 0);
}

void CVertexShader::GetColorSource(char* buffer, unsigned size, const VertexShaderDesc* desc) {
    WriteColorPiece(buffer, size, desc != nullptr ? desc->colorKind : 0);
}

void CVertexShader::GetTextureSource(char* buffer, unsigned size, const VertexShaderDesc* desc) {
    WriteTexturePiece(buffer, size, desc != nullptr ? desc->textureKind : 0);
}

void CVertexShader::GetFogSource(char* buffer, unsigned size, const VertexShaderDesc* desc) {
    WriteFogPiece(buffer, size, desc != nullptr ? desc->fogKind : 0);
}

// ---------------------------------------------------------------------------------------
// CPixelShader

CPixelShader::~CPixelShader() {
    DeleteDeviceShader();
}

void CPixelShader::DeleteDeviceShader() {
    if (handle_ == kNoShader) return;
    if (IDirect3DDevice8* device = GetDevice()) device->DeletePixelShader(handle_);
    handle_ = kNoShader;
}

// Like the vertex shader's Create, this needs assembled code and keeps the handle only on success;
// a pixel shader has no declaration or usage.
bool CPixelShader::Create() {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return false;
    DWORD handle = kNoShader;
    if (FAILED(device->CreatePixelShader(Tokens(code_), &handle))) return false;
    handle_ = handle;
    return true;
}

bool CPixelShader::CreateFromFile(const char* file) {
    DeleteDeviceShader();
    ReleaseCode();
    return AssembleFile(file, &code_) && Create();
}

bool CPixelShader::CreateFromText(const char* text) {
    DeleteDeviceShader();
    ReleaseCode();
    return AssembleText(text, &code_) && Create();
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetShaderList() {
    return shaders.GetList();
}

CVertexShader* CreateVertexShader() {
    auto* shader = new CVertexShader;
    shaders.GetList()->InsertEnd(shader);
    return shader;
}

CPixelShader* CreatePixelShader() {
    auto* shader = new CPixelShader;
    shaders.GetList()->InsertEnd(shader);
    return shader;
}

int InitializeShader() {
    return shaders.Initialize();
}

void DestroyShader() {
    shaders.Destroy();
}
