// Registers the device as the built-in module "D3D8.DLL", so that programs reach
// Direct3DCreate8 through LoadLibraryA and GetProcAddress as they do on Windows. The
// registration runs from a static initialiser; platform/CMakeLists.txt makes every program
// that links this library keep this file (the linker would otherwise drop it, as nothing
// calls into it by name).

#include "d3d8/d3d8.h"

namespace {

IDirect3D8* CreateEntry(UINT sdkVersion) {
    return Direct3DCreate8(sdkVersion);
}

int RegisterModule() {
    static const BuiltInExport exports[] = {
        // Through void (*)(), the generic function pointer type.
        {"Direct3DCreate8", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&CreateEntry))},
    };
    RegisterBuiltInModule("D3D8.DLL", exports, 1);
    return 1;
}

} // namespace

// Referenced by name from the link line (--undefined), which keeps this object file.
extern "C" const int velkan_d3d8_module_registered = RegisterModule();
