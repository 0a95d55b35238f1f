/*
 * Measures audio in two separate ways. For loudness, range and true peak, a call opens its own
 * libebur128 state, feeds it the frames, asks for one figure and frees the state on return. For
 * spectral balance, windowed blocks go through a local FFT, their power is summed per bin, and the
 * sums are reduced to two shares and a centroid. Nothing is kept between calls, so they can be
 * made in any order.
 */
#include "sound/loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include <ebur128.h>

namespace velkan::sound {

namespace {

struct StateDeleter {
    // The library wants the address of the pointer, so that it can clear it; here it clears only
    // this local copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateDeleter>;

// The mode must cover the figure asked for later, or that query fails. The result is null when the
// library cannot create a state.
State Open(const AudioView& audio, int mode) {
    State state(ebur128_init(static_cast<unsigned>(audio.channels),
                             static_cast<unsigned long>(audio.rate), mode));
    // Dual mono counts the single channel twice, which reads about 3 dB higher than one speaker
    // alone.
    if (state && audio.channels == 1) ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
    return state;
}

constexpr double kSilence = -200.0;

// libebur128 reports silence as minus infinity; a finite floor keeps callers' sums and comparisons
// usable, such as MasterEffect's test against -70.
double Finite(double lufs) {
    return std::isfinite(lufs) ? lufs : kSilence;
}

constexpr std::size_t kFftSize = 4096;

// In-place radix-2 FFT of kFftSize points.
void Fft(std::vector<std::complex<double>>& x, const std::vector<std::complex<double>>& twiddle) {
    const std::size_t n = x.size();
    // Puts the input in bit-reversed order: j counts with its carry running from the top bit down,
    // so i = 1 pairs with j = 2048. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        // One table of n / 2 factors serves every stage: length 2 uses entry 0 alone, length 4096
        // steps through all 2048.
        const std::size_t stride = n / length;
        for (std::size_t i = 0; i < n; i += length) {
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> t = twiddle[k * stride] * x[i + k + length / 2];
                x[i + k + length / 2] = x[i + k] - t;
                x[i + k] += t;
            }
        }
    }
}

} // namespace

double Decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : kSilence;
}

double FromDecibels(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

double IntegratedLoudness(const AudioView& audio) {
    const State state = Open(audio, EBUR128_MODE_I);
    if (!state) return kSilence;
    ebur128_add_frames_float(state.get(), audio.samples, audio.frames);
    double lufs = kSilence;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) return kSilence;
    return Finite(lufs);
}

double LoudestWindow(const AudioView& audio, unsigned windowMs) {
    const State state = Open(audio, EBUR128_MODE_M);
    if (!state) return kSilence;
    // The momentary mode keeps 400 ms at least; a longer window needs a longer buffer.
    if (windowMs > 400) ebur128_set_max_window(state.get(), windowMs);
    // Steps of 5 ms, then a window of silence so that the sound's end is measured too.
    const std::size_t step = static_cast<std::size_t>(audio.rate) / 200;
    // The silence lasts one window: 100 ms at 44100 Hz is 4410 frames, fed in steps of 220.
    const std::size_t tail = static_cast<std::size_t>(audio.rate) * windowMs / 1000;
    const std::vector<float> silence(step * static_cast<std::size_t>(audio.channels), 0.0f);
    double loudest = kSilence;
    for (std::size_t at = 0; at < audio.frames + tail; at += step) {
        if (at < audio.frames) {
            const std::size_t frames = std::min(step, audio.frames - at);
            ebur128_add_frames_float(
                state.get(), audio.samples + at * static_cast<std::size_t>(audio.channels), frames);
        } else {
            ebur128_add_frames_float(state.get(), silence.data(), step);
        }
        double lufs = kSilence;
        if (ebur128_loudness_window(state.get(), windowMs, &lufs) == EBUR128_SUCCESS)
            loudest = std::max(loudest, Finite(lufs));
    }
    return loudest;
}

double LoudnessRange(const AudioView& audio) {
    const State state = Open(audio, EBUR128_MODE_LRA);
    if (!state) return 0.0;
    ebur128_add_frames_float(state.get(), audio.samples, audio.frames);
    // Zero, not the silence floor, marks failure here, as a range is a difference between levels.
    double range = 0.0;
    return ebur128_loudness_range(state.get(), &range) == EBUR128_SUCCESS ? range : 0.0;
}

double TruePeak(const AudioView& audio) {
    const State state = Open(audio, EBUR128_MODE_TRUE_PEAK);
    if (!state) return kSilence;
    ebur128_add_frames_float(state.get(), audio.samples, audio.frames);
    // Channel peaks are linear, so the largest is found before converting to decibels.
    double peak = 0.0;
    for (int c = 0; c < audio.channels; ++c) {
        double channel = 0.0;
        if (ebur128_true_peak(state.get(), static_cast<unsigned>(c), &channel) == EBUR128_SUCCESS)
            peak = std::max(peak, channel);
    }
    return Decibels(peak);
}

SpectralBalance MeasureBalance(const AudioView& audio) {
    std::vector<std::complex<double>> twiddle(kFftSize / 2);
    for (std::size_t k = 0; k < twiddle.size(); ++k)
        twiddle[k] = std::polar(1.0, -2.0 * 3.14159265358979323846 * static_cast<double>(k) /
                                         static_cast<double>(kFftSize));
    std::vector<double> window(kFftSize);
    for (std::size_t i = 0; i < kFftSize; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(i) /
                                         static_cast<double>(kFftSize));
    std::vector<double> power(kFftSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> x(kFftSize);
    const std::size_t channels = static_cast<std::size_t>(audio.channels);
    // Only whole blocks count: 10000 frames give blocks at 0, 2048 and 4096, and audio shorter
    // than 4096 frames gives none.
    for (std::size_t at = 0; at + kFftSize <= audio.frames; at += kFftSize / 2) {
        // Both channels in one transform: left as the real part, right as the imaginary.
        for (std::size_t i = 0; i < kFftSize; ++i) {
            const float* frame = audio.samples + (at + i) * channels;
            x[i] = {window[i] * frame[0], channels > 1 ? window[i] * frame[1] : 0.0};
        }
        Fft(x, twiddle);
        for (std::size_t k = 1; k <= kFftSize / 2; ++k) {
            // For real inputs the mirrored bin's conjugate is L - iR while this bin is L + iR, so
            // half the sum is L and half the difference is iR. Mono leaves the right part at zero.
            const std::complex<double> a = x[k], b = std::conj(x[(kFftSize - k) % kFftSize]);
            const double left = std::norm(0.5 * (a + b));
            const double right = std::norm(0.5 * (a - b));
            power[k] += left + right;
        }
    }
    const double binHz = static_cast<double>(audio.rate) / static_cast<double>(kFftSize);
    double total = 0.0, low = 0.0, presence = 0.0, weighted = 0.0;
    // Bin 0, the constant offset, is left out. At 44100 Hz a bin is about 10.77 Hz wide, so bins 1
    // to 11 count as low.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = binHz * static_cast<double>(k);
        total += power[k];
        if (f < 120.0) low += power[k];
        if (f >= 1000.0 && f < 4000.0) presence += power[k];
        weighted += f * power[k];
    }
    // Avoids dividing by zero for silence or when no block fitted.
    if (total <= 0.0) return {0.0, 0.0, 0.0};
    return {low / total, presence / total, weighted / total};
}

} // namespace velkan::sound
