// The shader module: Direct3D 8 vertex and pixel shaders as engine objects, assembled from a
// file, a text or (vertex shaders) a text composed from the built-in pieces that a
// VertexShaderDesc chooses, then created on the device. Both kinds live in one class list.
// Device shaders survive a device reset, so the module has no device walks. Main thread only.
#pragma once

#include "d3d8/d3d8.h"
#include "d3dx8/d3dx8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"

// The handle of a shader that is not on the device.
inline constexpr DWORD kNoShader = 0xFFFFFFFF;

// What a built-in vertex shader is made of: one value of each table of the pieces
// (render3d/mesh_shader_sources.h). `flags` is written by CreateBuiltIn.
struct VertexShaderDesc {
    DWORD transformKind; // 1, 2, 4, 8: rigid, morph, skin, morph and skin
    DWORD colorKind;     // 0x100-0x2000
    DWORD textureKind;   // 0x10000-0x4000000, one bit each
    DWORD fogKind;       // 0x10000000, 0x20000000, 0x40000000
    DWORD flags;         // the OR of the four kinds
};

class CShaderBase : public CListBase {
public:
    CShaderBase() = default;
    ~CShaderBase() override; // releases the code

    virtual DWORD GetHandle();      // kNoShader until the device took the shader
    virtual ID3DXBuffer* GetCode(); // the assembled code, null until assembled; no reference

protected:
    // Drops the assembled code; a shader made again starts without it.
    void ReleaseCode();

    DWORD handle_ = kNoShader;
    ID3DXBuffer* code_ = nullptr;
};

class CVertexShader : public CShaderBase {
public:
    // Deletes the device shader when there is one.
    ~CVertexShader() override;

    // Assembles the file (after making the program's folder the current directory) or the
    // text and creates the shader with `declaration`, with the software-processing usage when
    // the device processes vertices in software. True when both steps succeeded; a shader
    // made before goes first.
    virtual bool CreateFromFile(const char* file, const DWORD* declaration);
    virtual bool CreateFromText(const char* text, const DWORD* declaration);
    // Composes the transform, colour, texture and fog pieces of `desc`, writes its flags and
    // creates the shader. False, with no device call, when a kind is outside its table.
    virtual bool CreateBuiltIn(VertexShaderDesc* desc);
    // The declaration of the transform kind; null for an unknown one.
    virtual const DWORD* GetDeclaration(const VertexShaderDesc* desc);
    virtual void Reserved(int, int) {} // a slot of two arguments that does nothing
    // The piece of the matching kind into `buffer`: zeroed whole, then at most size - 1
    // characters; an unknown kind leaves it empty.
    virtual void GetTransformSource(char* buffer, unsigned size, const VertexShaderDesc* desc);
    virtual void GetColorSource(char* buffer, unsigned size, const VertexShaderDesc* desc);
    virtual void GetTextureSource(char* buffer, unsigned size, const VertexShaderDesc* desc);
    virtual void GetFogSource(char* buffer, unsigned size, const VertexShaderDesc* desc);

private:
    bool Create(const DWORD* declaration); // the code onto the device
    void DeleteDeviceShader();
};

class CPixelShader : public CShaderBase {
public:
    ~CPixelShader() override; // deletes the device shader when there is one

    virtual bool CreateFromFile(const char* file); // from the program's folder
    virtual bool CreateFromText(const char* text);

private:
    bool Create();
    void DeleteDeviceShader();
};

// Sizes of the composition buffers of CreateBuiltIn.
inline constexpr unsigned kShaderTextBytes = 65536;
inline constexpr unsigned kShaderPieceBytes = 4096;

// The one list of every live vertex and pixel shader.
CObjectList* GetShaderList();

// Each makes an empty shader (handle kNoShader, no code) at the end of the shader list; the
// caller owns one reference.
CVertexShader* CreateVertexShader();
CPixelShader* CreatePixelShader();

int InitializeShader(); // clears the list; returns 1
void DestroyShader();   // releases every object still in the list; harmless before the start

inline constexpr ModuleSteps kShaderModule = {
    .name = "shader", .start = &InitializeShader, .stop = &DestroyShader};
