/*
 * Builds the shared state block on first use; cache entries start at zero until ClearCaches marks
 * them unknown.
 */
#include "graphics/device_state.h"

namespace device_layer {

DeviceState& State() {
    static DeviceState state;
    return state;
}

void ClearCaches() {
    DeviceState& s = State();
    s.renderStates.fill(kUnknownState);
    for (auto& stage : s.stageStates)
        stage.fill(kUnknownState);
    s.textures.fill(nullptr);
}

} // namespace device_layer
