// Echo: each channel repeats after its own delay, fed back by the feedback share; with pan
// delay every repeat changes sides.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {
namespace {

// Keeps one delay line per channel, holding the input plus the fed-back echoes, and mixes what
// comes out of it with the dry signal. SetParameters turns percentages into shares and
// milliseconds into frames for Process to use. It leaves the lines' contents alone, so echoes
// already under way go on under the new settings.
constexpr float kLongestDelayMilliseconds = 2000.0f;

class Echo final : public StandardEffect<Echo, IDirectSoundFXEcho8> {
public:
    using Parameters = DSFXEcho;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXEcho8;

    static bool IsValid(const DSFXEcho& p) {
        // Feedback may reach 100 %, at which the repeats no longer fade.
        return InRange(p.fWetDryMix, 0, 100) && InRange(p.fFeedback, 0, 100) &&
               InRange(p.fLeftDelay, 1, kLongestDelayMilliseconds) &&
               InRange(p.fRightDelay, 1, kLongestDelayMilliseconds) &&
               (p.lPanDelay == 0 || p.lPanDelay == 1);
    }

    explicit Echo(const EffectFormat& format) : format_(format) {
        const auto longest =
            static_cast<std::size_t>(std::ceil(kLongestDelayMilliseconds * format.rate / 1000));
        for (DelayLine& line : lines_) {
            line.Allocate(longest);
        }
        SetParameters({50, 50, 500, 500, 0});
    }

    void SetParameters(const DSFXEcho& p) {
        parameters_ = p;
        wet_ = p.fWetDryMix / 100;
        feedback_ = p.fFeedback / 100;
        delays_[0] = DelayFrames(p.fLeftDelay);
        delays_[1] = DelayFrames(p.fRightDelay);
    }
    const DSFXEcho& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const float dry = 1 - wet_;
        if (format_.channels == 1) {
            for (std::size_t i = 0; i < frames; ++i) {
                const float in = samples[i];
                // Read before this frame is pushed, when the newest stored sample is already one
                // frame old; hence the minus one.
                const float echoed = lines_[0].Tap(delays_[0] - 1);
                // With feedback and mix both at 50 %, a click of 1 comes out as 0.5 at once, 0.5
                // after one delay and 0.25 after two.
                lines_[0].Push(in + feedback_ * echoed);
                samples[i] = dry * in + wet_ * echoed;
            }
            return;
        }
        const bool swap = parameters_.lPanDelay != 0;
        for (std::size_t i = 0; i < frames; ++i) {
            float* frame = samples + 2 * i;
            // Both echoes are read before either push, because with pan delay each line is fed
            // from the other one.
            const float left = lines_[0].Tap(delays_[0] - 1);
            const float right = lines_[1].Tap(delays_[1] - 1);
            // With pan delay, a click on the left repeats on the left, then the right, then the
            // left again.
            lines_[0].Push(frame[0] + feedback_ * (swap ? right : left));
            lines_[1].Push(frame[1] + feedback_ * (swap ? left : right));
            // The frame is overwritten only now, since the pushes above need the dry input.
            frame[0] = dry * frame[0] + wet_ * left;
            frame[1] = dry * frame[1] + wet_ * right;
        }
    }

private:
    std::size_t DelayFrames(float milliseconds) const {
        // At least one frame, because Process subtracts one and an unsigned 0 would wrap round.
        // 500 ms at 44100 Hz gives 22050.
        return std::max<std::size_t>(1, std::lround(milliseconds * format_.rate / 1000));
    }

    EffectFormat format_;
    DSFXEcho parameters_{};
    DelayLine lines_[2];
    std::size_t delays_[2] = {1, 1};
    float wet_ = 0.5f;
    float feedback_ = 0.5f;
};

} // namespace

std::shared_ptr<Effect> CreateEcho(const EffectFormat& format) {
    return std::make_shared<Echo>(format);
}

} // namespace dsound_internal
