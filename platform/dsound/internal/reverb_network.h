// The late reverb of both reverbs: a mono input through a chain of diffusing all-passes into
// a feedback delay network of eight lines mixed by a Hadamard matrix. Each line loses the
// level that gives the decay time asked for, and a one-pole filter in the loop makes high
// frequencies decay in their own time. Two orthogonal sums of the lines give decorrelated
// left and right outputs whose first pass carries the input's energy.
#pragma once

#include <array>
#include <cstddef>

#include "dsp.h"

namespace dsound_internal {

class ReverbNetwork {
public:
    static constexpr int kLines = 8;

    explicit ReverbNetwork(float sampleRate);

    // Seconds to fall by 60 dB at low frequencies and at `referenceHertz`; `diffusion` and
    // `density` in [0, 1] (density shortens the lines, diffusion thickens the echoes).
    void Configure(float decay, float decayAtReference, float referenceHertz, float diffusion,
                   float density);
    void Process(float in, float& left, float& right);

private:
    struct AllPass {
        DelayLine line;
        std::size_t length = 1;
    };

    float rate_;
    std::array<DelayLine, kLines> lines_;
    std::array<std::size_t, kLines> lengths_{};
    std::array<float, kLines> gains_{};
    std::array<float, kLines> poles_{};
    std::array<OnePole, kLines> damping_{};
    std::array<AllPass, 4> diffusers_{};
    float diffusion_ = 0.0f;
};

} // namespace dsound_internal
