/*
 * Implements the buffer arithmetic that the rest of the synthesiser builds on. Sounds are mixed as
 * floats that may exceed 1, buffers grow to fit what is mixed in, and limits are applied late, by
 * soft clipping or by the conversion to 16 bits. The stereo versions mostly apply the mono ones
 * per channel, but peak normalising uses one common gain so that the balance between the sides is
 * kept.
 */
#include "sound/signal.h"

#include <algorithm>
#include <cmath>

namespace velkan::sound {

std::size_t SamplesFor(double seconds) {
    // Half a second gives 11025. Negative times become 0 rather than being converted to a huge
    // unsigned count.
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

float NoteFrequency(float note) {
    // Twelve semitones double the frequency: note 81 gives 440 * 2 = 880 Hz.
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

void MixInto(Mono& dst, const Mono& src, std::size_t offset, float gain) {
    // Growing must come before the pointer is taken, because a resize can move the samples.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    float* out = dst.data() + offset;
    for (std::size_t i = 0; i < src.size(); ++i)
        out[i] += src[i] * gain;
}

void MixPanned(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan) {
    // Maps -1..1 to 0..pi/2. The centre gives pi/4, where both gains are about 0.707 and their
    // squares add up to 1, so loudness holds across the pan range.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(kPi) / 4.0f;
    MixInto(dst.left, src, offset, gain * std::cos(angle));
    MixInto(dst.right, src, offset, gain * std::sin(angle));
    // Evens out the channels in case they differed in length, since Frames() looks at the left one
    // alone.
    const std::size_t frames = std::max(dst.left.size(), dst.right.size());
    dst.left.resize(frames, 0.0f);
    dst.right.resize(frames, 0.0f);
}

void Scale(Mono& signal, float gain) {
    for (float& s : signal)
        s *= gain;
}

void Scale(Stereo& signal, float gain) {
    Scale(signal.left, gain);
    Scale(signal.right, gain);
}

float Peak(const Mono& signal) {
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float Peak(const Stereo& signal) {
    return std::max(Peak(signal.left), Peak(signal.right));
}

float Rms(const Mono& signal) {
    // Avoids dividing by a zero length.
    if (signal.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : signal)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size())));
}

void NormalisePeak(Mono& signal, float peak) {
    const float current = Peak(signal);
    // A silent signal has no peak to divide by and is left as it is.
    if (current > 0.0f) Scale(signal, peak / current);
}

void NormalisePeak(Stereo& signal, float peak) {
    const float current = Peak(signal);
    if (current > 0.0f) Scale(signal, peak / current);
}

void PadTo(Mono& signal, std::size_t frames) {
    if (signal.size() < frames) signal.resize(frames, 0.0f);
}

float SoftClip(float x) {
    // Linear up to the knee, then a tanh bend towards 1 that joins with slope 1.
    constexpr float kKnee = 0.6f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // An input of 1.0 gives 0.6 + 0.4 * tanh(1), about 0.905; larger inputs creep towards 1.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -bent : bent;
}

void SoftClip(Mono& signal, float drive) {
    for (float& s : signal)
        s = SoftClip(s * drive);
}

void SoftClip(Stereo& signal, float drive) {
    SoftClip(signal.left, drive);
    SoftClip(signal.right, drive);
}

namespace {

std::int16_t ToSample(float s) {
    const float scaled = std::round(s * 32767.0f);
    // The clamp precedes the cast because converting an out-of-range float to an integer is
    // undefined. Full scale 1.0 gives 32767, and 1.5 gives 32767 as well.
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

std::vector<std::int16_t> ToPcm16(const Mono& signal) {
    std::vector<std::int16_t> out(signal.size());
    std::transform(signal.begin(), signal.end(), out.begin(), ToSample);
    return out;
}

std::vector<std::int16_t> ToPcm16(const Stereo& signal) {
    std::vector<std::int16_t> out(signal.Frames() * 2);
    for (std::size_t i = 0; i < signal.Frames(); ++i) {
        out[2 * i] = ToSample(signal.left[i]);
        out[2 * i + 1] = ToSample(signal.right[i]);
    }
    return out;
}

} // namespace velkan::sound
