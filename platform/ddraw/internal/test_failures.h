// The failure switches of ddraw_testing.h, as the layer reads them.
#pragma once

#include "ddraw/ddraw_testing.h"

namespace ddraw_internal {

bool ShouldFail(ddraw_testing::Call call);

} // namespace ddraw_internal
