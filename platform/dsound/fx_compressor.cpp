// Compressor: a peak follower with attack and release on the undelayed signal; above the
// threshold the output rises by 1/ratio of the input's rise; the signal it turns down is
// delayed by the predelay, so the detector looks ahead.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {
namespace {

// Measures the loudest channel of each frame, smooths it into an envelope and turns the delayed
// frame down by how far that envelope exceeds the threshold. SetParameters converts times and
// ratio into per-frame numbers once, and Process uses them. Envelope and delay lines outlive a
// parameter change, so new settings take over mid-sound without a restart.
constexpr float kLongestPredelayMilliseconds = 4.0f;
// Floor for the envelope before the logarithm: digital silence reads as -180 dB instead of minus
// infinity, far below the lowest threshold.
constexpr float kSilence = 1e-9f;

class Compressor final : public StandardEffect<Compressor, IDirectSoundFXCompressor8> {
public:
    using Parameters = DSFXCompressor;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXCompressor8;

    static bool IsValid(const DSFXCompressor& p) {
        return InRange(p.fGain, -60, 60) && InRange(p.fAttack, 0.01f, 500) &&
               InRange(p.fRelease, 50, 3000) && InRange(p.fThreshold, -60, 0) &&
               InRange(p.fRatio, 1, 100) && InRange(p.fPredelay, 0, kLongestPredelayMilliseconds);
    }

    explicit Compressor(const EffectFormat& format) : format_(format) {
        // Rounded up so that the rounded predelay always fits: at 44100 Hz 4 ms is 176.4 frames,
        // giving 177 here and at most 176 in SetParameters.
        const auto longest =
            static_cast<std::size_t>(std::ceil(kLongestPredelayMilliseconds * format.rate / 1000));
        for (DelayLine& line : lines_) {
            line.Allocate(longest);
        }
        SetParameters({0, 10, 200, -20, 3, 4});
    }

    void SetParameters(const DSFXCompressor& p) {
        parameters_ = p;
        attack_ = Smoothing(p.fAttack);
        release_ = Smoothing(p.fRelease);
        predelay_ = static_cast<std::size_t>(std::lround(p.fPredelay * format_.rate / 1000));
        // Decibels of gain per decibel over the threshold, zero or negative. Ratio 3 gives -2/3:
        // 12 dB over is turned down by 8 dB, leaving a rise of 4 dB.
        slope_ = 1 / p.fRatio - 1;
    }
    const DSFXCompressor& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const int channels = format_.channels;
        for (std::size_t i = 0; i < frames; ++i) {
            float* frame = samples + i * channels;
            float peak = 0;
            for (int c = 0; c < channels; ++c) {
                // One peak for the whole frame gives both channels the same gain, so the stereo
                // image does not shift.
                peak = std::max(peak, std::fabs(frame[c]));
            }
            const float smoothing = peak > envelope_ ? attack_ : release_;
            // Moves part of the way to the peak: from 0.2 towards 1 with smoothing 0.5 it reaches
            // 0.6.
            envelope_ = peak + smoothing * (envelope_ - peak);
            const float over =
                20 * std::log10(std::max(envelope_, kSilence)) - parameters_.fThreshold;
            const float gain = DecibelsToGain(parameters_.fGain + (over > 0 ? over * slope_ : 0));
            for (int c = 0; c < channels; ++c) {
                // Pushed before the read, so that a predelay of 0 returns this very frame.
                lines_[c].Push(frame[c]);
                frame[c] = gain * lines_[c].Tap(predelay_);
            }
        }
    }

private:
    // The one-pole coefficient that moves 1 - 1/e of the way in `milliseconds`.
    float Smoothing(float milliseconds) const {
        // 10 ms at 44100 Hz is 441 frames, giving exp(-1/441) = 0.9977. IsValid's lower limits
        // keep the divisor above zero.
        return std::exp(-1000 / (milliseconds * format_.rate));
    }

    EffectFormat format_;
    DSFXCompressor parameters_{};
    DelayLine lines_[2];
    float attack_ = 0;
    float release_ = 0;
    std::size_t predelay_ = 0;
    float slope_ = 0;
    float envelope_ = 0;
};

} // namespace

std::shared_ptr<Effect> CreateCompressor(const EffectFormat& format) {
    return std::make_shared<Compressor>(format);
}

} // namespace dsound_internal
