// Reference counting and QueryInterface for this layer's objects.
#pragma once

#include <atomic>
#include <initializer_list>

#include "win32/win32.h"

namespace dmusic_internal {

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

    // The object itself, with a reference, when `asked` is IID_IUnknown or one of `answered`.
    HRESULT Answer(REFIID asked, std::initializer_list<GUID> answered, LPVOID* result) {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        *result = nullptr;
        bool known = asked == IID_IUnknown;
        for (const GUID& id : answered) {
            known = known || asked == id;
        }
        if (!known) {
            return E_NOINTERFACE;
        }
        *result = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

} // namespace dmusic_internal
