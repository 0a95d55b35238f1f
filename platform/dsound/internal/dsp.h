// Small DSP pieces the effects share: level conversions, a delay line, biquads, one-pole
// filters and low-frequency oscillators. All work on float samples of one channel.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace dsound_internal {

inline float DecibelsToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

// Hundredths of a decibel; -10000 and below are silence.
inline float MillibelsToGain(long millibels) {
    return millibels <= -10000 ? 0.0f : std::pow(10.0f, static_cast<float>(millibels) / 2000.0f);
}

// The highest frequency a filter is tuned to: a little below the Nyquist frequency.
inline float UsableFrequency(float hertz, float sampleRate) {
    return std::fmin(hertz, 0.45f * sampleRate);
}

// A circular delay line. Tap(0) is the sample pushed last, Tap(k) the one pushed k pushes
// before it.
class DelayLine {
public:
    // Room for taps up to `longestTap`.
    void Allocate(std::size_t longestTap) {
        std::size_t size = 1;
        while (size < longestTap + 2) {
            size <<= 1;
        }
        samples_.assign(size, 0.0f);
        mask_ = size - 1;
        newest_ = 0;
    }

    void Push(float sample) {
        newest_ = (newest_ + 1) & mask_;
        samples_[newest_] = sample;
    }

    float Tap(std::size_t age) const { return samples_[(newest_ - age) & mask_]; }

    // Linear interpolation between whole taps; `age` >= 0.
    float TapFractional(float age) const {
        const auto whole = static_cast<std::size_t>(age);
        const float fraction = age - static_cast<float>(whole);
        return Tap(whole) + fraction * (Tap(whole + 1) - Tap(whole));
    }

private:
    std::vector<float> samples_;
    std::size_t mask_ = 0;
    std::size_t newest_ = 0;
};

struct BiquadCoefficients {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// The usual second-order designs from the bilinear transform.
BiquadCoefficients PeakingBiquad(float sampleRate, float centre, float octaves, float gainDecibels);
BiquadCoefficients LowPassBiquad(float sampleRate, float cutoff);                   // Butterworth
BiquadCoefficients BandPassBiquad(float sampleRate, float centre, float bandwidth); // 0 dB peak

// One channel's state, transposed direct form II.
class Biquad {
public:
    float Process(float in, const BiquadCoefficients& c) {
        const float out = c.b0 * in + z1_;
        z1_ = c.b1 * in - c.a1 * out + z2_;
        z2_ = c.b2 * in - c.a2 * out;
        return out;
    }

private:
    float z1_ = 0.0f;
    float z2_ = 0.0f;
};

// y = (1 - p) x + p y[-1]: unity at 0 Hz. The pole p that gives the gain `gain` at
// `hertz`: below 1 a low-pass, above 1 a gentle lift (as much as one pole allows).
float OnePolePoleFor(float gain, float hertz, float sampleRate);

class OnePole {
public:
    float Process(float in, float pole) {
        state_ = in + pole * (state_ - in);
        return state_;
    }

private:
    float state_ = 0.0f;
};

// Low-frequency oscillators over a phase in [0, 1): -1 at phase 0 rising to +1 at 0.5.
inline float TriangleWave(float phase) {
    return 1.0f - 4.0f * std::fabs(phase - 0.5f);
}
inline float SineWave(float phase) {
    return std::sin(2.0f * std::numbers::pi_v<float> * phase);
}

inline float WrapPhase(float phase) {
    return phase - std::floor(phase);
}

} // namespace dsound_internal
