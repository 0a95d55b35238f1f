// Deterministic noise: the same seed always gives the same samples, so every render of a sound
// is identical (a repeated bar of music renders to the same samples).
#pragma once

#include <cstdint>

namespace velkan::sound {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    // White noise, uniform in -1..1.
    float Next();
    // Pink-ish noise (-3 dB per octave, Kellet's economy filter), about -1..1.
    float NextPink();

private:
    std::uint32_t state_;
    float b0_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f;
};

// Mixes the bits of `value` into a well-spread seed.
std::uint32_t HashSeed(std::uint32_t value);

} // namespace velkan::sound
