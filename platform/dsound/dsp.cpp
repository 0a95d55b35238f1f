// Filter designs shared by the effects.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp.h"

namespace dsound_internal {
namespace {

// Turns musical settings (rate, frequency, width, gain) into biquad coefficients or a one-pole
// coefficient. The functions keep no state, so callers hold the result and the filter memory
// themselves. The biquad designs end in Normalised, which divides by a0 so that five numbers are
// enough to run the filter.
constexpr float kPi = std::numbers::pi_v<float>;

BiquadCoefficients Normalised(float b0, float b1, float b2, float a0, float a1, float a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

} // namespace

BiquadCoefficients PeakingBiquad(float sampleRate, float centre, float octaves,
                                 float gainDecibels) {
    // The gain at the centre is a squared, hence 40 rather than 20: +6 dB gives a = 1.41 and a
    // peak of about 2. At 0 dB numerator and denominator match and the signal passes unchanged.
    const float a = std::pow(10.0f, gainDecibels / 40.0f);
    const float w0 = 2.0f * kPi * UsableFrequency(centre, sampleRate) / sampleRate;
    // The factor w0 / sin(w0) makes up for the digital filter's narrowing towards half the rate;
    // it needs w0 strictly between 0 and pi.
    const float alpha =
        std::sin(w0) * std::sinh(std::numbers::ln2_v<float> / 2.0f * octaves * w0 / std::sin(w0));
    const float cosine = std::cos(w0);
    return Normalised(1.0f + alpha * a, -2.0f * cosine, 1.0f - alpha * a, 1.0f + alpha / a,
                      -2.0f * cosine, 1.0f - alpha / a);
}

BiquadCoefficients LowPassBiquad(float sampleRate, float cutoff) {
    const float w0 = 2.0f * kPi * UsableFrequency(cutoff, sampleRate) / sampleRate;
    // Q = 1 / sqrt(2): alpha = sin(w0) / (2 Q).
    const float alpha = std::sin(w0) / std::numbers::sqrt2_v<float>;
    const float cosine = std::cos(w0);
    return Normalised((1.0f - cosine) / 2.0f, 1.0f - cosine, (1.0f - cosine) / 2.0f, 1.0f + alpha,
                      -2.0f * cosine, 1.0f - alpha);
}

BiquadCoefficients BandPassBiquad(float sampleRate, float centre, float bandwidth) {
    const float f0 = UsableFrequency(centre, sampleRate);
    const float w0 = 2.0f * kPi * f0 / sampleRate;
    // The floor of 1 Hz keeps a zero bandwidth from dividing by zero; centre 2400 and width 2400
    // give q = 1.
    const float q = f0 / std::max(bandwidth, 1.0f);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float cosine = std::cos(w0);
    return Normalised(alpha, 0.0f, -alpha, 1.0f + alpha, -2.0f * cosine, 1.0f - alpha);
}

float OnePolePoleFor(float gain, float hertz, float sampleRate) {
    // |(1 - p) / (1 - p e^-jw)| = gain gives (1 - g^2) p^2 - 2 (1 - g^2 cos w) p + (1 - g^2) = 0.
    const float g2 = gain * gain;
    const float a = 1.0f - g2;
    // At a gain of 1 the equation loses its square term and the division by a below would fail; a
    // pole of 0 passes everything.
    if (std::fabs(a) < 1e-6f) {
        return 0.0f;
    }
    const float cosine = std::cos(2.0f * kPi * UsableFrequency(hertz, sampleRate) / sampleRate);
    const float b = 1.0f - g2 * cosine;
    const float discriminant = b * b - a * a;
    if (discriminant < 0.0f) {
        return -0.99f; // a lift beyond one pole's reach: as much as it gives
    }
    // The two roots multiply to 1, so the minus sign picks the one inside the unit circle, the
    // stable one. For gain 0.5 at a quarter of the rate: a = 0.75, b = 1, pole 0.45. The clamp
    // holds off the limit of 1 that a gain of 0 would give.
    return std::clamp((b - std::sqrt(discriminant)) / a, -0.99f, 0.9999f);
}

} // namespace dsound_internal
