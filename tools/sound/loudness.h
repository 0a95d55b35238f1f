// Loudness and spectral balance of rendered audio: EBU R 128 integrated loudness, the loudest
// short window and the true peak (measured by libebur128), and the share of the energy in the
// low and the presence bands with the spectral centroid (a windowed FFT). The mastering of the
// music and the data validator measure with the same functions.
#pragma once

#include <cstddef>

namespace velkan::sound {

// Interleaved float samples (full scale 1.0) of one (mono) or two (left, right) channels. A
// mono sound is measured as the game plays it: the same signal on both speakers.
struct AudioView {
    const float* samples;
    std::size_t frames;
    int channels;
    int rate;
};

// Integrated loudness (LUFS, gated as EBU R 128 gates); -70 or lower for near silence.
double IntegratedLoudness(const AudioView& audio);
// The loudest window of `windowMs` milliseconds (LUFS), the sound followed by silence so that
// a sound shorter than the window counts as it is heard.
double LoudestWindow(const AudioView& audio, unsigned windowMs);
// Loudness range (LU, EBU Tech 3342): how much the loudness moves over the piece.
double LoudnessRange(const AudioView& audio);
// The largest true peak of any channel (dBTP, 4 times oversampled).
double TruePeak(const AudioView& audio);

// Where the energy lies, from the long-term power spectrum (Hann windows of 4096 frames,
// half overlapping, channels added).
struct SpectralBalance {
    double low;      // share of the energy below 120 Hz
    double presence; // share between 1 and 4 kHz
    double centroid; // Hz: the centre of gravity of the long-term power spectrum
};
SpectralBalance MeasureBalance(const AudioView& audio);

// Decibels of a linear level (a floor of -200 for silence), and back.
double Decibels(double level);
double FromDecibels(double decibels);

} // namespace velkan::sound
