// Waves reverb: the input at its gain, plus a late reverb of it at the reverb mix, with the
// high frequencies decaying in their ratio of the reverb time.

#include <algorithm>
#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"
#include "reverb_network.h"

namespace dsound_internal {
namespace {

// Where the high-frequency reverb time applies.
constexpr float kHighFrequencyHertz = 4000.0f;

// Dry and reverberated sound are made in one pass: Process scales each frame in place, feeds its
// mono average to the ReverbNetwork and adds the network's two outputs on top.
class WavesReverb final : public StandardEffect<WavesReverb, IDirectSoundFXWavesReverb8> {
public:
    using Parameters = DSFXWavesReverb;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXWavesReverb8;

    // The lower bounds above zero keep both decay times given to the network positive.
    static bool IsValid(const DSFXWavesReverb& p) {
        return InRange(p.fInGain, -96, 0) && InRange(p.fReverbMix, -96, 0) &&
               InRange(p.fReverbTime, 0.001f, 3000) && InRange(p.fHighFreqRTRatio, 0.001f, 0.999f);
    }

    explicit WavesReverb(const EffectFormat& format) : format_(format), late_(format.rate) {
        // Going through SetParameters configures the network and both gains before the first
        // Process.
        SetParameters({0, 0, 1000, 0.001f});
    }

    void SetParameters(const DSFXWavesReverb& p) {
        parameters_ = p;
        inGain_ = DecibelsToGain(p.fInGain);
        mix_ = DecibelsToGain(p.fReverbMix);
        // Milliseconds to seconds: the default 1000 with ratio 0.001 gives 1 s at low frequencies
        // and 0.001 s at the reference frequency.
        const float seconds = p.fReverbTime / 1000;
        late_.Configure(seconds, seconds * p.fHighFreqRTRatio, kHighFrequencyHertz, 1, 1);
    }
    const DSFXWavesReverb& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const int channels = format_.channels;
        for (std::size_t i = 0; i < frames; ++i) {
            float* frame = samples + i * channels;
            for (int c = 0; c < channels; ++c) {
                // Done before the mono average is taken, so the input gain also sets the level
                // that enters the reverb.
                frame[c] *= inGain_;
            }
            // Averaging keeps equal channels at their own level: 0.4 and 0.4 give 0.4, not 0.8.
            const float mono = channels == 2 ? 0.5f * (frame[0] + frame[1]) : frame[0];
            float left = 0;
            float right = 0;
            late_.Process(mono, left, right);
            if (channels == 2) {
                frame[0] += mix_ * left;
                frame[1] += mix_ * right;
            } else {
                // A mono buffer has no second sample to write, so it takes the average of both
                // outputs.
                frame[0] += mix_ * 0.5f * (left + right);
            }
        }
    }

private:
    EffectFormat format_;
    DSFXWavesReverb parameters_{};
    ReverbNetwork late_;
    float inGain_ = 1;
    float mix_ = 1;
};

} // namespace

std::shared_ptr<Effect> CreateWavesReverb(const EffectFormat& format) {
    return std::make_shared<WavesReverb>(format);
}

} // namespace dsound_internal
