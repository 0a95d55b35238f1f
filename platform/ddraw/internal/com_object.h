// Reference counting for this layer's objects.
#pragma once

#include <atomic>

#include "win32/win32.h"

namespace ddraw_internal {

// An object of one interface, created with one reference and deleted at the last Release.
template <class Interface> class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~ComObject() = default;

    // This object, with a reference, for IID_IUnknown and the ids in `answered`.
    template <class... Ids> HRESULT Answer(REFIID asked, LPVOID* result, const Ids&... answered) {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        *result = nullptr;
        if (asked != IID_IUnknown && !((asked == answered) || ...)) {
            return E_NOINTERFACE;
        }
        *result = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

} // namespace ddraw_internal
