/*
 * Generates repeatable noise from a 32-bit xorshift state, filters it into pink noise, and
 * scrambles integers into nonzero seeds.
 */
#include "sound/noise.h"

namespace velkan::sound {

float Noise::Next() {
    // These shifts turn a nonzero state into another nonzero one; a zero state would stay zero, so
    // seeds must not be zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967296.0f) - 1.0f;
}

float Noise::NextPink() {
    const float white = Next();
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
}

std::uint32_t HashSeed(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value == 0 ? 1u : value;
}

} // namespace velkan::sound
