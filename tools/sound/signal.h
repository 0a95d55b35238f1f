// Sample buffers of the synthesiser: float samples at 22050 Hz, mono or stereo, and the
// operations that combine them (mixing at an offset, gain, saturation, 16-bit conversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkan::sound {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;

    explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
    std::size_t Frames() const { return left.size(); }
};

// Whole samples in `seconds` (rounded to the nearest sample).
std::size_t SamplesFor(double seconds);
// Frequency of MIDI note `note` (69 = A 440 Hz).
float NoteFrequency(float note);

// dst[offset + i] += src[i] * gain; grows dst when src reaches past its end.
void MixInto(Mono& dst, const Mono& src, std::size_t offset, float gain = 1.0f);
// Equal-power pan: -1 left, 0 centre, +1 right. dst must be long enough or it grows.
void MixPanned(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan);

void Scale(Mono& signal, float gain);
void Scale(Stereo& signal, float gain);
float Peak(const Mono& signal);
float Peak(const Stereo& signal);
float Rms(const Mono& signal);
// Scales so that the largest magnitude is `peak` (a silent signal stays silent).
void NormalisePeak(Mono& signal, float peak);
void NormalisePeak(Stereo& signal, float peak);
// Pads with silence to at least `frames` samples.
void PadTo(Mono& signal, std::size_t frames);

// Smooth saturation: linear near 0, approaching +-1, never beyond.
float SoftClip(float x);
void SoftClip(Mono& signal, float drive);
void SoftClip(Stereo& signal, float drive);

// Rounds to 16-bit PCM, saturating at the limits.
std::vector<std::int16_t> ToPcm16(const Mono& signal);
// Interleaved left, right.
std::vector<std::int16_t> ToPcm16(const Stereo& signal);

} // namespace velkan::sound
