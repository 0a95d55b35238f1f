// The volume and pan laws that CSound, CMusic and CAudio apply to their buffers: the game's
// 0..100 volume and -100..100 pan become DirectSound's hundredths of a decibel.
#pragma once

#include "win32/win32.h"

// Above 100: 0 (full volume); below 0: -10000 (silence); otherwise -(100 - v)^2, computed in
// single precision as 100 raised to log10(100 - v) and truncated toward zero, so that values
// whose power lands just below the square lose one: 80 gives -400, 72 gives -783, 50 gives
// -2499. log10 is taken in double and rounded to float (glibc's log10f is 2 ulp high at 28
// and would give -784). A NaN gives silence.
LONG VolumeLaw(float volume);

// Above 100: 10000 (right only); below -100: -10000; above 0: 100 raised to log10(p); below
// 0 the negated value for -p; 0 (and NaN) stays 0. 28 gives 783, -50 gives -2499.
LONG PanLaw(float pan);
