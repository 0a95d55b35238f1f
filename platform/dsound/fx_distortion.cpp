// Distortion: a low-pass, then a soft clipper (tanh) whose drive rises with the edge; the
// harmonics the clipper adds pass a band-pass at the post-EQ centre and width and join the
// low-passed signal, at the output gain.

#include <cmath>
#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {
namespace {

// Drive at an edge of 100 %.
constexpr float kLargestDrive = 10.0f;

class Distortion final : public StandardEffect<Distortion, IDirectSoundFXDistortion8> {
public:
    using Parameters = DSFXDistortion;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXDistortion8;

    static bool IsValid(const DSFXDistortion& p) {
        return InRange(p.fGain, -60, 0) && InRange(p.fEdge, 0, 100) &&
               InRange(p.fPostEQCenterFrequency, 100, 8000) &&
               InRange(p.fPostEQBandwidth, 100, 8000) && InRange(p.fPreLowpassCutoff, 100, 8000);
    }

    explicit Distortion(const EffectFormat& format) : format_(format) {
        SetParameters({-18, 15, 2400, 2400, 8000});
    }

    void SetParameters(const DSFXDistortion& p) {
        parameters_ = p;
        gain_ = DecibelsToGain(p.fGain);
        drive_ = kLargestDrive * p.fEdge / 100;
        lowPass_ = LowPassBiquad(format_.rate, p.fPreLowpassCutoff);
        band_ = BandPassBiquad(format_.rate, p.fPostEQCenterFrequency, p.fPostEQBandwidth);
    }
    const DSFXDistortion& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const int channels = format_.channels;
        for (std::size_t i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                float& sample = samples[i * channels + c];
                const float clean = lowPassState_[c].Process(sample, lowPass_);
                // tanh(d x) / d has a slope of 1 at 0: what it adds is harmonics only.
                const float clipped = drive_ > 0 ? std::tanh(drive_ * clean) / drive_ : clean;
                const float harmonics = bandState_[c].Process(clipped - clean, band_);
                sample = gain_ * (clean + harmonics);
            }
        }
    }

private:
    EffectFormat format_;
    DSFXDistortion parameters_{};
    float gain_ = 1.0f;
    float drive_ = 0.0f;
    BiquadCoefficients lowPass_;
    BiquadCoefficients band_;
    Biquad lowPassState_[2];
    Biquad bandState_[2];
};

} // namespace

std::shared_ptr<Effect> CreateDistortion(const EffectFormat& format) {
    return std::make_shared<Distortion>(format);
}

} // namespace dsound_internal
