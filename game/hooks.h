// The game's side of the engine's message callbacks (registered by GameInit): each one calls
// one operation of the current state and makes its result the current state.
#pragma once

#include <cstdint>

std::int32_t MessageCallbackKeyDown(std::uint32_t wParam, std::int32_t lParam);
std::int32_t MessageCallbackSysKeyDown(std::uint32_t wParam, std::int32_t lParam);
// The mouse buttons (513, 516, 514, 517): one callback per message number.
template <unsigned message>
std::int32_t MessageCallbackMouse(std::uint32_t wParam, std::int32_t lParam);
std::int32_t MessageCallbackMouseMove(std::uint32_t wParam, std::int32_t lParam);

// x and y of a mouse message: the low and high 16 bits of lParam, sign-extended.
inline int MouseX(std::int32_t lParam) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFF);
}
inline int MouseY(std::int32_t lParam) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) >> 16);
}

// What GameInit found in Game.conf, logged once the log has started (GameMain): the values
// read, or -1 when the file could not be opened.
int GetKeyConfigValuesRead();
