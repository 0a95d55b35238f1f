/*
 * Both laws settle NaN and out-of-range input first, then share one squaring helper that sees only
 * values from 0 to 100.
 */
#include "sound/volume_law.h"

#include <cmath>

namespace {

// 100^log10(x) in single precision, truncated: x squared, give or take the float rounding.
LONG SquareByPower(float x) {
    const auto exponent = static_cast<float>(std::log10(static_cast<double>(x)));
    return static_cast<LONG>(std::pow(100.0f, exponent));
}

} // namespace

LONG VolumeLaw(float volume) {
    if (std::isnan(volume) || volume < 0.0f) {
        return -10000;
    }
    if (volume > 100.0f) {
        return 0;
    }
    // At volume 100 the helper gets 0: log10 gives minus infinity, and 100 to that power is 0.
    return -SquareByPower(100.0f - volume);
}

LONG PanLaw(float pan) {
    if (std::isnan(pan) || pan == 0.0f) {
        return 0;
    }
    if (pan > 100.0f) {
        return 10000;
    }
    if (pan < -100.0f) {
        return -10000;
    }
    return pan > 0.0f ? SquareByPower(pan) : -SquareByPower(-pan);
}
