// The DirectX file (X file) object model the engine's model loader calls: the file object,
// its enumerator, data objects and data references.
//
// X files come in three forms, all read here: text ("xof 0302txt 0032"), the binary token
// stream ("bin ") and both of them MSZIP-compressed ("tzip", "bzip"); floats are 32 or 64
// bits ("0032", "0064"). A file is parsed whole when its enumerator is created: a damaged
// header or compressed block fails CreateEnumObject, a damaged object ends the enumeration
// with its error after the objects before it. Every count, size and reference in a file is
// checked against the data that is there.
//
// The interfaces are abstract classes with the DirectX names and arguments (not in vtable
// order), reference counted as COM objects are. The file object comes from
// CoCreateInstance(CLSID_CDirectXFile, ..., IID_IDirectXFile, ...). Main thread only.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// Results.

inline constexpr HRESULT MakeDxFileError(std::uint32_t code) {
    return static_cast<HRESULT>(0x88760000u | code);
}
inline constexpr HRESULT DXFILE_OK = 0;
inline constexpr HRESULT DXFILEERR_BADVALUE = MakeDxFileError(851); // a bad argument
inline constexpr HRESULT DXFILEERR_NOTFOUND = MakeDxFileError(855); // no such member
inline constexpr HRESULT DXFILEERR_FILENOTFOUND = MakeDxFileError(857);
inline constexpr HRESULT DXFILEERR_RESOURCENOTFOUND = MakeDxFileError(858);
inline constexpr HRESULT DXFILEERR_BADFILETYPE = MakeDxFileError(861);    // not "xof " + form
inline constexpr HRESULT DXFILEERR_BADFILEVERSION = MakeDxFileError(862); // not 0302 or 0303
inline constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = MakeDxFileError(863);
inline constexpr HRESULT DXFILEERR_BADFILE = MakeDxFileError(865); // damaged compression
inline constexpr HRESULT DXFILEERR_PARSEERROR = MakeDxFileError(866);
inline constexpr HRESULT DXFILEERR_NOTEMPLATE = MakeDxFileError(867);       // unknown template
inline constexpr HRESULT DXFILEERR_BADARRAYSIZE = MakeDxFileError(868);     // more than the data
inline constexpr HRESULT DXFILEERR_BADDATAREFERENCE = MakeDxFileError(869); // names nothing
inline constexpr HRESULT DXFILEERR_NOMOREOBJECTS = MakeDxFileError(871);

// ---------------------------------------------------------------------------------------
// Class, interfaces and templates. The class and interface ids are this layer's own; the
// template ids are those of the X-file format, as files carry them.

inline constexpr GUID CLSID_CDirectXFile = {
    0x564C4B01u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
inline constexpr GUID IID_IDirectXFile = {
    0x564C4B02u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
inline constexpr GUID IID_IDirectXFileEnumObject = {
    0x564C4B03u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
inline constexpr GUID IID_IDirectXFileObject = {
    0x564C4B04u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
inline constexpr GUID IID_IDirectXFileData = {
    0x564C4B05u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
inline constexpr GUID IID_IDirectXFileDataReference = {
    0x564C4B06u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};
// No file form yields binary objects, so nothing answers this interface.
inline constexpr GUID IID_IDirectXFileBinary = {
    0x564C4B07u, 0x5846, 0x494C, {0x45, 0x44, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x00}};

// Retained-mode templates (D3DRM_XTEMPLATES).
inline constexpr GUID TID_D3DRMHeader = {
    0x3D82AB43u, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMVector = {
    0x3D82AB5Eu, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMCoords2d = {
    0xF6F23F44u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMatrix4x4 = {
    0xF6F23F45u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMColorRGBA = {
    0x35FF44E0u, 0x6C7C, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMColorRGB = {
    0xD3E16E81u, 0x7835, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMIndexedColor = {
    0x1630B820u, 0x7842, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMBoolean = {
    0x4885AE61u, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMBoolean2d = {
    0x4885AE63u, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMaterialWrap = {
    0x4885AE60u, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMTextureFilename = {
    0xA42790E1u, 0x7810, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMaterial = {
    0x3D82AB4Du, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMMeshFace = {
    0x3D82AB5Fu, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMMeshFaceWraps = {
    0x4885AE62u, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshTextureCoords = {
    0xF6F23F40u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshMaterialList = {
    0xF6F23F42u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshNormals = {
    0xF6F23F43u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshVertexColors = {
    0x1630B821u, 0x7842, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMesh = {
    0x3D82AB44u, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFrameTransformMatrix = {
    0xF6F23F41u, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMFrame = {
    0x3D82AB46u, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFloatKeys = {
    0x10DD46A9u, 0x775B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMTimedFloatKeys = {
    0xF406B180u, 0x7B3B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimationKey = {
    0x10DD46A8u, 0x775B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimationOptions = {
    0xE2BF56C0u, 0x840F, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimation = {
    0x3D82AB4Fu, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMAnimationSet = {
    0x3D82AB50u, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};

// Skinning templates, which the loader registers as text of its own.
inline constexpr GUID DXFILEOBJ_XSkinMeshHeader = {
    0x3CF169CEu, 0xFF7C, 0x44AB, {0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2}};
inline constexpr GUID DXFILEOBJ_VertexDuplicationIndices = {
    0xB8D65549u, 0xD7C9, 0x4995, {0x89, 0xCF, 0x53, 0xA9, 0xA8, 0xB0, 0x31, 0xE3}};
inline constexpr GUID DXFILEOBJ_SkinWeights = {
    0x6F0D123Bu, 0xBAD2, 0x4167, {0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB}};

// The retained-mode templates as one "xof 0302txt 0032" text (not the SDK's binary block):
// Header, Vector, Coords2d, Matrix4x4, ColorRGBA, ColorRGB, IndexedColor, Boolean,
// Boolean2d, MaterialWrap, TextureFilename, Material, MeshFace, MeshFaceWraps,
// MeshTextureCoords, MeshMaterialList, MeshNormals, MeshVertexColors, Mesh,
// FrameTransformMatrix, Frame, FloatKeys, TimedFloatKeys, AnimationKey, AnimationOptions,
// Animation, AnimationSet, Guid, StringProperty, PropertyBag, ExternalVisual, RightHanded.
extern const unsigned char D3DRM_XTEMPLATES[];
extern const DWORD D3DRM_XTEMPLATE_BYTES;

// ---------------------------------------------------------------------------------------
// Loading.

using DXFILELOADOPTIONS = DWORD;
inline constexpr DXFILELOADOPTIONS DXFILELOAD_FROMFILE = 0x0;     // source: the path (CP932)
inline constexpr DXFILELOADOPTIONS DXFILELOAD_FROMRESOURCE = 0x1; // source: DXFILELOADRESOURCE*

// A resource of the program, found with FindResourceA (win32_resources.h): name and type
// compare without regard to ASCII case.
struct DXFILELOADRESOURCE {
    HMODULE hModule;
    LPCSTR lpName;
    LPCSTR lpType;
};

class IDirectXFileObject : public IUnknown {
public:
    // The object's name with its NUL. *size is the buffer's size in bytes; with a null
    // buffer it receives the size needed, 0 for an unnamed object. DXFILEERR_BADVALUE,
    // writing nothing, when the buffer is too small.
    virtual HRESULT GetName(LPSTR name, DWORD* size) = 0;

protected:
    ~IDirectXFileObject() = default;
};

class IDirectXFileData : public IDirectXFileObject {
public:
    // The object's data, packed with no padding in its template's member order: WORD and
    // SWORD 2 bytes, DWORD, SDWORD and FLOAT 4, DOUBLE 8, CHAR, UCHAR and BYTE 1, a STRING a
    // char pointer (8 bytes, possibly unaligned), arrays and members of template type
    // inline. A FLOAT stored as 64 bits in the file is given as 32. With a null member the
    // whole data, else that member's bytes (DXFILEERR_NOTFOUND when the template has none
    // of that name). The bytes stay valid while any object of the file is alive.
    virtual HRESULT GetData(LPCSTR member, DWORD* size, void** data) = 0;
    // The object's template id; the GUID lives as long as the object.
    virtual HRESULT GetType(const GUID** type) = 0;
    // The next child in file order: a data object or a data reference (query the object
    // for IID_IDirectXFileData or IID_IDirectXFileDataReference); DXFILEERR_NOMOREOBJECTS
    // after the last.
    virtual HRESULT GetNextObject(IDirectXFileObject** child) = 0;

protected:
    ~IDirectXFileData() = default;
};

class IDirectXFileDataReference : public IDirectXFileObject {
public:
    // The data object referred to by name and/or id: the first of the file in file order,
    // at any depth. DXFILEERR_BADDATAREFERENCE when the file has none.
    virtual HRESULT Resolve(IDirectXFileData** data) = 0;

protected:
    ~IDirectXFileDataReference() = default;
};

class IDirectXFileEnumObject : public IUnknown {
public:
    // The next top-level data object; DXFILEERR_NOMOREOBJECTS after the last, or the
    // error of a damaged object (again on every later call).
    virtual HRESULT GetNextDataObject(IDirectXFileData** data) = 0;

protected:
    ~IDirectXFileEnumObject() = default;
};

class IDirectXFile : public IUnknown {
public:
    // Opens and parses a file or resource with the templates registered so far and those
    // the file declares itself (for this file only). In text, the commas and semicolons
    // between values may be left out.
    virtual HRESULT CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options,
                                     IDirectXFileEnumObject** enumerator) = 0;
    // Registers the templates of an X file of templates only (any form). A block with a
    // data object or an error registers nothing. A template replaces any of its name.
    virtual HRESULT RegisterTemplates(LPVOID data, DWORD size) = 0;

protected:
    ~IDirectXFile() = default;
};

using LPDIRECTXFILE = IDirectXFile*;
using LPDIRECTXFILEENUMOBJECT = IDirectXFileEnumObject*;
using LPDIRECTXFILEOBJECT = IDirectXFileObject*;
using LPDIRECTXFILEDATA = IDirectXFileData*;
using LPDIRECTXFILEDATAREFERENCE = IDirectXFileDataReference*;
