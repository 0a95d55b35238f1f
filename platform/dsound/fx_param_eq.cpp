// Parametric equaliser: one peaking band.

#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {
namespace {

// Boosts or cuts one frequency band of a buffer's interleaved samples in place. SetParameters
// turns the settings into one set of biquad coefficients, which Process applies to each channel
// with that channel's own filter state. Later changes come through EffectInterface, which checks
// them with IsValid and holds the mixer's lock.
class ParamEq final : public StandardEffect<ParamEq, IDirectSoundFXParamEq8> {
public:
    using Parameters = DSFXParamEq;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXParamEq8;

    static bool IsValid(const DSFXParamEq& p) {
        return InRange(p.fCenter, 80, 16000) && InRange(p.fBandwidth, 1, 36) &&
               InRange(p.fGain, -15, 15);
    }

    explicit ParamEq(const EffectFormat& format) : format_(format) { SetParameters({8000, 12, 0}); }

    void SetParameters(const DSFXParamEq& p) {
        parameters_ = p;
        // Bandwidth counts semitones, so 12 becomes 1 octave and the limit of 36 becomes 3.
        band_ = PeakingBiquad(format_.rate, p.fCenter, p.fBandwidth / 12, p.fGain);
    }
    const DSFXParamEq& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const int channels = format_.channels;
        for (std::size_t i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                float& sample = samples[i * channels + c];
                sample = states_[c].Process(sample, band_);
            }
        }
    }

private:
    EffectFormat format_;
    DSFXParamEq parameters_{};
    BiquadCoefficients band_;
    // Kept when parameters change, so filtering carries on from past samples; there is room for
    // two channels at most.
    Biquad states_[2];
};

} // namespace

std::shared_ptr<Effect> CreateParamEq(const EffectFormat& format) {
    return std::make_shared<ParamEq>(format);
}

} // namespace dsound_internal
