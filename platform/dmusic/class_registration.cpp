// The classes CoCreateInstance makes: the loader and the performance.

#include "objects.h"
#include "test_failures.h"

namespace dmusic_internal {
namespace {

template <class Object> HRESULT CreateObject(REFIID interfaceId, LPVOID* object) {
    auto* made = new Object();
    const HRESULT answered = made->QueryInterface(interfaceId, object);
    made->Release();
    return answered;
}

HRESULT CreateLoader(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dmusic_testing::Call::CreateLoader)) {
        return REGDB_E_CLASSNOTREG;
    }
    return CreateObject<Loader>(interfaceId, object);
}

HRESULT CreatePerformance(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dmusic_testing::Call::CreatePerformance)) {
        return REGDB_E_CLASSNOTREG;
    }
    return CreateObject<Performance>(interfaceId, object);
}

const bool kClassesRegistered =
    (RegisterBuiltInClass(CLSID_DirectMusicLoader, CreateLoader),
     RegisterBuiltInClass(CLSID_DirectMusicPerformance, CreatePerformance), true);

} // namespace
} // namespace dmusic_internal

// Referenced by the link options of platform_dmusic, so that every program that links the
// layer keeps the registrations above.
extern "C" const bool velkan_dmusic_class_registered = dmusic_internal::kClassesRegistered;
