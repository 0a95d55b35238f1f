// The front scenes' fades: an alpha of 0-255 moved by 10 a frame.
#pragma once

#include <algorithm>

inline constexpr int kFadeStep = 10;
inline constexpr int kOpaque = 255;

inline void FadeIn(int& alpha) {
    alpha = std::min(alpha + kFadeStep, kOpaque);
}
inline void FadeOut(int& alpha) {
    alpha = std::max(alpha - kFadeStep, 0);
}
