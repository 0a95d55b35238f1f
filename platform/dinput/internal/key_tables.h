// The key tables of the input layer: SDL scan codes to DirectInput key codes, and virtual
// keys to SDL scan codes. Internal to platform/dinput (and its tests).
#pragma once

#include <cstdint>
#include <span>

namespace dinput_internal {

// The DIK code of an SDL scan code, 0 for a key DirectInput has no code for.
std::uint8_t DikOfScancode(int scancode);
// Every DIK code that some scan code gives, ascending, once each.
std::span<const std::uint8_t> KnownDikCodes();
// The SDL scan codes that stand for a virtual key (both sides for VK_SHIFT and the like);
// empty for an unknown key or a mouse button.
std::span<const int> ScancodesOfVirtualKey(int virtualKey);

} // namespace dinput_internal
