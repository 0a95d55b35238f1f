// The feedback delay network of the reverbs.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "reverb_network.h"

namespace dsound_internal {
namespace {

// Line lengths in milliseconds at full density: no two share a factor that would line
// their echoes up.
constexpr std::array<float, ReverbNetwork::kLines> kLineMilliseconds = {29.7f, 37.1f, 41.1f, 43.7f,
                                                                        47.3f, 53.9f, 59.3f, 67.1f};
constexpr std::array<float, 4> kDiffuserMilliseconds = {4.7f, 3.6f, 12.7f, 9.3f};
constexpr float kLargestDiffusion = 0.7f;
// Output signs: orthogonal over the lines, so left and right are uncorrelated.
constexpr std::array<float, ReverbNetwork::kLines> kLeftSigns = {1, -1, 1, -1, 1, -1, 1, -1};
constexpr std::array<float, ReverbNetwork::kLines> kRightSigns = {1, 1, -1, -1, 1, 1, -1, -1};

// The fast Walsh-Hadamard transform, scaled to keep the energy (an orthogonal mix).
void Hadamard(std::array<float, ReverbNetwork::kLines>& v) {
    for (int span = 1; span < ReverbNetwork::kLines; span <<= 1) {
        for (int i = 0; i < ReverbNetwork::kLines; i += 2 * span) {
            for (int j = i; j < i + span; ++j) {
                const float a = v[j];
                const float b = v[j + span];
                v[j] = a + b;
                v[j + span] = a - b;
            }
        }
    }
    constexpr float kScale = 0.35355339f; // 1 / sqrt(8)
    for (float& x : v) {
        x *= kScale;
    }
}

} // namespace

ReverbNetwork::ReverbNetwork(float sampleRate) : rate_(sampleRate) {
    for (int i = 0; i < kLines; ++i) {
        lines_[i].Allocate(
            static_cast<std::size_t>(std::ceil(kLineMilliseconds[i] * rate_ / 1000)));
    }
    for (std::size_t i = 0; i < diffusers_.size(); ++i) {
        diffusers_[i].length = std::max<std::size_t>(
            1, static_cast<std::size_t>(kDiffuserMilliseconds[i] * rate_ / 1000));
        diffusers_[i].line.Allocate(diffusers_[i].length);
    }
    Configure(1.0f, 1.0f, 5000.0f, 1.0f, 1.0f);
}

void ReverbNetwork::Configure(float decay, float decayAtReference, float referenceHertz,
                              float diffusion, float density) {
    diffusion_ = kLargestDiffusion * std::clamp(diffusion, 0.0f, 1.0f);
    const float scale = 0.5f + 0.5f * std::clamp(density, 0.0f, 1.0f);
    for (int i = 0; i < kLines; ++i) {
        lengths_[i] = std::max<std::size_t>(
            2, static_cast<std::size_t>(kLineMilliseconds[i] * scale * rate_ / 1000));
        // 60 dB in `decay` seconds: the loss of one pass through the line.
        const float passes = rate_ / static_cast<float>(lengths_[i]);
        const float gain = std::pow(10.0f, -3.0f / (passes * std::max(decay, 1e-6f)));
        const float gainAtReference =
            std::pow(10.0f, -3.0f / (passes * std::max(decayAtReference, 1e-6f)));
        gains_[i] = gain;
        float pole = gain > 0 ? OnePolePoleFor(gainAtReference / gain, referenceHertz, rate_) : 0;
        // A lift (pole below 0) rises on towards the Nyquist frequency, where the loop's gain
        // g (1 - p) / (1 + p) must stay below 1.
        pole = std::max(pole, (gain - 1) / (gain + 1) + 1e-3f);
        poles_[i] = pole;
    }
}

void ReverbNetwork::Process(float in, float& left, float& right) {
    // Schroeder all-passes smear the input into a dense burst.
    float x = in;
    for (AllPass& diffuser : diffusers_) {
        const float delayed = diffuser.line.Tap(diffuser.length - 1);
        const float inner = x + diffusion_ * delayed;
        diffuser.line.Push(inner);
        x = delayed - diffusion_ * inner;
    }

    std::array<float, kLines> v{};
    left = 0;
    right = 0;
    for (int i = 0; i < kLines; ++i) {
        v[i] = damping_[i].Process(gains_[i] * lines_[i].Tap(lengths_[i] - 1), poles_[i]);
        left += kLeftSigns[i] * v[i];
        right += kRightSigns[i] * v[i];
    }
    Hadamard(v);
    constexpr float kInputShare = 0.35355339f; // 1 / sqrt(8) into every line
    for (int i = 0; i < kLines; ++i) {
        lines_[i].Push(v[i] + kInputShare * x);
    }
}

} // namespace dsound_internal
