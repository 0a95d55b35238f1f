// COM initialisation as a per-thread counter: the layer's objects need no apartment.

#include "win32/win32.h"

namespace {

thread_local int initialisations = 0;

} // namespace

HRESULT CoInitialize(LPVOID /*reserved*/) {
    return initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (initialisations > 0) {
        --initialisations;
    }
}
