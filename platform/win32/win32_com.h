// COM: result codes, GUIDs, the IUnknown base, an initialisation counter per thread (there
// are no apartments) and CoCreateInstance over the classes our platform libraries build in.
#pragma once

#include "win32/win32_types.h"

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
inline constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

HRESULT CoInitialize(LPVOID reserved);  // S_OK the first time on a thread, then S_FALSE
void CoUninitialize();

// ---------------------------------------------------------------------------------------
// GUIDs and the IUnknown base.

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using REFGUID = const GUID&;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

inline constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}
inline constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
    return a == b;
}
inline constexpr GUID GUID_NULL{};
inline constexpr GUID IID_IUnknown = {
    0x00000000u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
public:
    // S_OK with one more reference in *object, or E_NOINTERFACE and null.
    virtual HRESULT QueryInterface(REFIID interfaceId, LPVOID* object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0; // the count left; 0 destroys the object

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// ---------------------------------------------------------------------------------------
// Object creation. There is no registry: CoCreateInstance knows the classes that platform
// libraries register (as LoadLibraryA knows the built-in modules). Aggregation is not
// supported and the context is not looked at.

inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Makes a new object of a class and answers `interfaceId` (its own result codes otherwise).
using BuiltInClassFactory = HRESULT (*)(REFIID interfaceId, LPVOID* object);
// Adds (or replaces) a class. Thread-safe; meant for static initialisers.
void RegisterBuiltInClass(REFCLSID classId, BuiltInClassFactory factory);

// E_INVALIDARG for a null `object`; else *object is null unless the factory succeeds.
// REGDB_E_CLASSNOTREG for a class nobody registered, CLASS_E_NOAGGREGATION with an outer.
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                         LPVOID* object);
