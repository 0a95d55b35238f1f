// The switches and records of dplay8_testing.h as the layer reads and writes them.
#pragma once

#include "dplay8/dplay8_testing.h"
#include "network_thread.h"

namespace dplay8_internal {

// Whether this call of `call` must fail (counting it).
bool ShouldFail(dplay8_testing::Call call);

void RecordHost(const dplay8_testing::HostRecord& record);

Clock::duration HelloTimeout();
Clock::duration ConnectTimeout();

} // namespace dplay8_internal
