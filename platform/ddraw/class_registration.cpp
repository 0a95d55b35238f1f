// The classes CoCreateInstance makes: the DirectDraw object and the multimedia stream.

#include "objects.h"
#include "test_failures.h"

namespace ddraw_internal {
namespace {

template <class Object> HRESULT CreateObject(REFIID interfaceId, LPVOID* object) {
    auto* made = new Object();
    const HRESULT answered = made->QueryInterface(interfaceId, object);
    made->Release();
    return answered;
}

HRESULT CreateDirectDraw(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(ddraw_testing::Call::CreateDirectDraw)) {
        return REGDB_E_CLASSNOTREG;
    }
    return CreateObject<DirectDraw>(interfaceId, object);
}

HRESULT CreateMultiMediaStream(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(ddraw_testing::Call::CreateMultiMediaStream)) {
        return REGDB_E_CLASSNOTREG;
    }
    return CreateObject<MultiMediaStream>(interfaceId, object);
}

const bool kClassesRegistered =
    (RegisterBuiltInClass(CLSID_DirectDraw, CreateDirectDraw),
     RegisterBuiltInClass(CLSID_AMMultiMediaStream, CreateMultiMediaStream), true);

} // namespace
} // namespace ddraw_internal

// Referenced by the link options of platform_ddraw, so that every program that links the
// layer keeps the registrations above.
extern "C" const bool velkan_ddraw_classes_registered = ddraw_internal::kClassesRegistered;
