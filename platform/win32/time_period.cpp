// The multimedia timer period. Our clocks and sleeps have no coarse tick to refine, so a
// request always succeeds and changes nothing.

#include "win32/win32.h"

MMRESULT timeBeginPeriod(UINT /*milliseconds*/) {
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT /*milliseconds*/) {
    return TIMERR_NOERROR;
}
