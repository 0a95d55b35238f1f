#include "sound/mastering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <vector>

#include "sound/loudness.h"

namespace velkan::sound {

namespace {

// How far a measured true peak may pass the aim before the levelling is done again, aiming lower.
constexpr double kPeakMargin = 0.2;
// The most an effect's peaks are held down by the limiter (dB).
constexpr double kMaxEffectLimiting = 9.0;

// A second-order section in double precision (the shelves sit far below the sample rate).
class Section {
public:
    enum class Kind { HighPass, LowShelf, Peak, HighShelf };

    Section(Kind kind, double frequency, double gainDb, double q) {
        const double w = 2.0 * kPi * frequency / kSampleRate;
        const double cosw = std::cos(w), sinw = std::sin(w);
        const double a = std::pow(10.0, gainDb / 40.0);
        const double alpha = sinw / (2.0 * q);
        const double shelf = 2.0 * std::sqrt(a) * alpha;
        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
        case Kind::HighPass:
            b0 = b2 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            a0 = 1.0 + alpha;
            a1 = -2.0 * cosw;
            a2 = 1.0 - alpha;
            break;
        case Kind::LowShelf:
            b0 = a * ((a + 1) - (a - 1) * cosw + shelf);
            b1 = 2 * a * ((a - 1) - (a + 1) * cosw);
            b2 = a * ((a + 1) - (a - 1) * cosw - shelf);
            a0 = (a + 1) + (a - 1) * cosw + shelf;
            a1 = -2 * ((a - 1) + (a + 1) * cosw);
            a2 = (a + 1) + (a - 1) * cosw - shelf;
            break;
        case Kind::Peak:
            b0 = 1.0 + alpha * a;
            b1 = -2.0 * cosw;
            b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a;
            a1 = -2.0 * cosw;
            a2 = 1.0 - alpha / a;
            break;
        case Kind::HighShelf:
            b0 = a * ((a + 1) + (a - 1) * cosw + shelf);
            b1 = -2 * a * ((a - 1) + (a + 1) * cosw);
            b2 = a * ((a + 1) + (a - 1) * cosw - shelf);
            a0 = (a + 1) - (a - 1) * cosw + shelf;
            a1 = 2 * ((a - 1) - (a + 1) * cosw);
            a2 = (a + 1) - (a - 1) * cosw - shelf;
            break;
        }
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }

    void Run(Mono& signal) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& s : signal) {
            const double x = s;
            const double y = b0_ * x + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s = static_cast<float>(y);
        }
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
};

// The 4 times oversampling interpolator of the loudness meter's true peak (EBU R 128's
// suggestion as libebur128 builds it): a 49-tap Hann-windowed sinc at the oversampled rate,
// split into one filter per phase. Phase p over the frames i - 5 .. i + 6 gives the point
// p / 4 of a frame after frame i; phase 0 is the frame itself.
constexpr int kPhases = 3;
constexpr int kPhaseTaps = 12;
constexpr int kAhead = 6; // frames after frame i that the filters read
std::array<std::array<float, kPhaseTaps>, kPhases> InterpolatorTaps() {
    constexpr int kTaps = 49;
    std::array<std::array<float, kPhaseTaps>, kPhases> taps{};
    for (int j = 0; j < kTaps; ++j) {
        if (j % 4 == 0) continue; // phase 0: zeros but for the centre
        const double m = j - (kTaps - 1) / 2.0;
        const double sinc = std::sin(m * kPi / 4.0) / (m * kPi / 4.0);
        const double window = 0.5 * (1.0 - std::cos(2.0 * kPi * j / (kTaps - 1)));
        // Tap j weighs frame i + kAhead - j / 4 for phase j % 4.
        taps[static_cast<std::size_t>(j % 4 - 1)][static_cast<std::size_t>(j / 4)] =
            static_cast<float>(sinc * window);
    }
    return taps;
}

// The largest magnitude of either channel over each frame and the three points oversampling
// puts between it and the next frame. Where no interpolated point can reach `floor` (the taps'
// magnitudes times the largest sample they see stay under it) the frame's own magnitude is
// kept: the limiter never acts there.
std::vector<float> PeakEnvelope(std::initializer_list<const Mono*> channels, float floor) {
    static const auto taps = InterpolatorTaps();
    static const float reach = [] {
        float most = 0.0f;
        for (const auto& phase : taps) {
            float sum = 0.0f;
            for (float tap : phase)
                sum += std::fabs(tap);
            most = std::max(most, sum);
        }
        return most;
    }();
    const std::size_t frames = (*channels.begin())->size();
    std::vector<float> envelope(frames, 0.0f);
    for (const Mono* channel : channels) {
        const Mono& x = *channel;
        for (std::size_t i = 0; i < frames; ++i) {
            float peak = std::fabs(x[i]);
            if (i + 1 >= kPhaseTaps - kAhead && i + kAhead < frames) {
                // from[k] is frame i + kAhead - k.
                const float* newest = &x[i + kAhead];
                float largest = 0.0f;
                for (int k = 0; k < kPhaseTaps; ++k)
                    largest = std::max(largest, std::fabs(newest[-k]));
                if (largest * reach >= floor) {
                    for (const auto& phase : taps) {
                        float y = 0.0f;
                        for (int k = 0; k < kPhaseTaps; ++k)
                            y += newest[-k] * phase[static_cast<std::size_t>(k)];
                        peak = std::max(peak, std::fabs(y));
                    }
                }
            }
            envelope[i] = std::max(envelope[i], peak);
        }
    }
    return envelope;
}

// The gain for every frame that keeps `gain` x envelope under `ceiling`: each reduction held
// over a look-ahead window on both sides and averaged over it (so it never falls short at the
// peak itself), and released with a time constant of 60 ms.
std::vector<float> LimiterGain(const std::vector<float>& envelope, float gain, float ceiling) {
    const std::size_t n = envelope.size();
    constexpr std::size_t kWindow = 66; // 3 ms
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float peak = gain * envelope[i];
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Minimum over [i - kWindow, i + kWindow] (a monotonic queue of indices).
    std::vector<float> held(n);
    std::deque<std::size_t> queue;
    for (std::size_t j = 0; j < n + kWindow; ++j) {
        if (j < n) {
            while (!queue.empty() && need[queue.back()] >= need[j])
                queue.pop_back();
            queue.push_back(j);
        }
        if (j < kWindow) continue;
        const std::size_t i = j - kWindow;
        while (queue.front() + kWindow < i)
            queue.pop_front();
        held[i] = need[queue.front()];
    }
    // Average over the same window: every frame averaged holds no more than its own need.
    std::vector<float> out(n);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t j = 0; j < n + kWindow; ++j) {
        if (j < n) {
            sum += held[j];
            ++count;
        }
        if (j >= 2 * kWindow + 1) {
            sum -= held[j - 2 * kWindow - 1];
            --count;
        }
        if (j < kWindow) continue;
        out[j - kWindow] = static_cast<float>(sum / static_cast<double>(count));
    }
    const float release = 1.0f - std::exp(-1.0f / (0.06f * kSampleRate));
    float level = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        level = std::min(out[i], level + release * (out[i] - level));
        out[i] = std::min(level, need[i]);
    }
    return out;
}

double LoopLoudness(const Stereo& audio, const std::vector<float>& gain, float scale,
                    std::size_t loopStart, std::size_t loopEnd) {
    std::vector<float> interleaved(2 * (loopEnd - loopStart));
    for (std::size_t i = loopStart; i < loopEnd; ++i) {
        const float g = scale * gain[i];
        interleaved[2 * (i - loopStart)] = audio.left[i] * g;
        interleaved[2 * (i - loopStart) + 1] = audio.right[i] * g;
    }
    return IntegratedLoudness({interleaved.data(), loopEnd - loopStart, 2, kSampleRate});
}

} // namespace

void EqualiseMaster(Stereo& audio) {
    using K = Section::Kind;
    const std::array<Section, 5> sections{{
        {K::HighPass, 40.0, 0.0, 0.707},    // rumble below the bass notes
        {K::LowShelf, 150.0, -5.0, 0.707},  // bass and kick under the melody, not over it
        {K::Peak, 350.0, -2.5, 0.8},        // the low-mid build-up of pads and chords
        {K::Peak, 2500.0, 5.0, 0.6},        // presence: melody and attacks on small speakers
        {K::HighShelf, 6000.0, 4.0, 0.707}, // air
    }};
    for (const Section& section : sections) {
        section.Run(audio.left);
        section.Run(audio.right);
    }
}

void LimitTruePeaks(Stereo& audio, double ceilingDb) {
    const float ceiling = static_cast<float>(FromDecibels(ceilingDb));
    const std::vector<float> gain =
        LimiterGain(PeakEnvelope({&audio.left, &audio.right}, ceiling), 1.0f, ceiling);
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        audio.left[i] *= gain[i];
        audio.right[i] *= gain[i];
    }
}

double MasterTrack(Stereo& audio, std::size_t loopStart, std::size_t loopEnd) {
    EqualiseMaster(audio);
    const std::vector<float> unity(audio.Frames(), 1.0f);
    const double before = LoopLoudness(audio, unity, 1.0f, loopStart, loopEnd);
    // The levelling moves the gain by a dB or two from the first guess, far less than 12 dB:
    // peaks that stay 12 dB under the ceiling at the first guess need no interpolation.
    const std::vector<float> envelope = PeakEnvelope(
        {&audio.left, &audio.right},
        static_cast<float>(FromDecibels(kMusicPeakCeiling - 12.0 - (kMusicLoudness - before))));
    const float ceiling = static_cast<float>(FromDecibels(kMusicPeakCeiling));
    float scale = static_cast<float>(FromDecibels(kMusicLoudness - before));
    std::vector<float> gain;
    double loudness = 0.0;
    // Limiting takes a little loudness away: measure again and make up for it.
    for (int pass = 0; pass < 4; ++pass) {
        gain = LimiterGain(envelope, scale, ceiling);
        loudness = LoopLoudness(audio, gain, scale, loopStart, loopEnd);
        if (std::fabs(loudness - kMusicLoudness) < 0.05) break;
        scale *= static_cast<float>(FromDecibels(kMusicLoudness - loudness));
    }
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        audio.left[i] *= scale * gain[i];
        audio.right[i] *= scale * gain[i];
    }
    return loudness;
}

double MasterEffect(Mono& effect, double loudness) {
    const std::vector<float> envelope = PeakEnvelope({&effect}, 0.0f);
    const float largest = *std::max_element(envelope.begin(), envelope.end());
    auto levelled = [&](const std::vector<float>& gain, float scale) {
        Mono out(effect.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = effect[i] * scale * gain[i];
        return out;
    };
    auto measure = [](const Mono& out) {
        return LoudestWindow({out.data(), out.size(), 1, kSampleRate}, 100);
    };
    const double before = measure(effect);
    if (before <= -70.0) return before; // nothing to level
    double ceilingDb = kMusicPeakCeiling;
    for (;;) {
        const float ceiling = static_cast<float>(FromDecibels(ceilingDb));
        float scale = static_cast<float>(FromDecibels(loudness - before));
        std::vector<float> gain;
        Mono out;
        double reached = 0.0;
        for (int pass = 0; pass < 4; ++pass) {
            // Never more than kMaxEffectLimiting dB into the limiter: a very peaky effect stays
            // a little quieter rather than losing its attack.
            scale = std::min(scale, static_cast<float>(FromDecibels(kMaxEffectLimiting)) * ceiling /
                                        largest);
            gain = LimiterGain(envelope, scale, ceiling);
            out = levelled(gain, scale);
            reached = measure(out);
            if (std::fabs(reached - loudness) < 0.05) break;
            scale *= static_cast<float>(FromDecibels(loudness - reached));
        }
        // The envelope follows the meter's interpolator; the meter itself has the last word.
        const double peak = TruePeak({out.data(), out.size(), 1, kSampleRate});
        if (peak < kMusicPeakCeiling + kPeakMargin || ceilingDb < kMusicPeakCeiling - 3.0) {
            effect = std::move(out);
            return reached;
        }
        ceilingDb -= peak - kMusicPeakCeiling;
    }
}

} // namespace velkan::sound
