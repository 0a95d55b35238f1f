// The failure switches of dsound_testing.h and the output kind, as the layer reads them.
#pragma once

#include "dsound/dsound_testing.h"

namespace dsound_internal {

bool ShouldFail(dsound_testing::Call call);
dsound_testing::OutputKind ChosenOutputKind();

} // namespace dsound_internal
