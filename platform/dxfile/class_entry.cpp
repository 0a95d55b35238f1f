// CLSID_CDirectXFile for CoCreateInstance.

#include "objects.h"
#include "test_switches.h"

namespace dxfile_internal {
namespace {

HRESULT CreateDirectXFile(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dxfile_testing::Call::CoCreateInstance)) {
        return REGDB_E_CLASSNOTREG;
    }
    auto* file = new DirectXFile();
    const HRESULT result = file->QueryInterface(interfaceId, object);
    file->Release();
    return result;
}

const bool kClassRegistered = (RegisterBuiltInClass(CLSID_CDirectXFile, CreateDirectXFile), true);

} // namespace
} // namespace dxfile_internal

// Referenced by the link options of platform_dxfile, so that every program that links the
// layer keeps the registration above.
extern "C" const bool velkan_dxfile_class_registered = dxfile_internal::kClassRegistered;
