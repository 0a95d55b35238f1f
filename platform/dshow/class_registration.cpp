// The class CoCreateInstance makes: the filter graph.

#include "filter_graph.h"
#include "test_failures.h"

namespace dshow_internal {
namespace {

HRESULT CreateFilterGraph(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dshow_testing::Call::CreateFilterGraph)) {
        return REGDB_E_CLASSNOTREG;
    }
    auto* graph = new FilterGraph();
    const HRESULT answered = graph->QueryInterface(interfaceId, object);
    graph->Release();
    return answered;
}

const bool kClassRegistered = (RegisterBuiltInClass(CLSID_FilterGraph, CreateFilterGraph), true);

} // namespace
} // namespace dshow_internal

// Referenced by the link options of platform_dshow, so that every program that links the
// layer keeps the registration above.
extern "C" const bool velkan_dshow_class_registered = dshow_internal::kClassRegistered;
