// The failure switches of winmm_testing.h.
#pragma once

#include "winmm/winmm_testing.h"

namespace winmm_internal {

bool ShouldFail(winmm_testing::Call call);
void ClearFailures();

} // namespace winmm_internal
