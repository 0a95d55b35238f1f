// The graph's event interface.

#include "filter_graph.h"
#include "test_failures.h"

namespace dshow_internal {

HRESULT FilterGraph::GetEvent(LONG* code, LONG_PTR* parameter1, LONG_PTR* parameter2,
                              LONG milliseconds) {
    if (code == nullptr || parameter1 == nullptr || parameter2 == nullptr) {
        return E_POINTER;
    }
    // Not under the graph's lock: a wait must not hold up the graph.
    return events_->Take(code, parameter1, parameter2, milliseconds) ? S_OK : E_ABORT;
}

HRESULT FilterGraph::FreeEventParams(LONG /*code*/, LONG_PTR /*parameter1*/,
                                     LONG_PTR /*parameter2*/) {
    return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) {
    if (ShouldFail(dshow_testing::Call::SetNotifyWindow)) {
        return E_INVALIDARG;
    }
    events_->SetWindow(reinterpret_cast<HWND>(window), static_cast<UINT>(message), instanceData);
    return S_OK;
}

} // namespace dshow_internal
