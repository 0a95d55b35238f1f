// The failure switches of dxfile_testing.h as the layer reads them.
#pragma once

#include "dxfile/dxfile_testing.h"

namespace dxfile_internal {

// Whether this call of `call` must fail (counting it).
bool ShouldFail(dxfile_testing::Call call);

} // namespace dxfile_internal
