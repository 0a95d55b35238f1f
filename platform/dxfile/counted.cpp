// Reference counting and QueryInterface's answer for the layer's objects.

#include "objects.h"

namespace dxfile_internal {

ULONG Counted::ReleaseReference() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT Counted::Answer(bool matches, void* self, void** object) {
    if (object == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    if (!matches) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddReference();
    *object = self;
    return S_OK;
}

} // namespace dxfile_internal
