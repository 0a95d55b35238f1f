// The failure switches of dshow_testing.h, as the layer reads them.
#pragma once

#include "dshow/dshow_testing.h"

namespace dshow_internal {

bool ShouldFail(dshow_testing::Call call);

} // namespace dshow_internal
