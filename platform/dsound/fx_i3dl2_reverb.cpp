// I3DL2 reverb: the dry signal, plus early reflections after the reflections delay and the
// late reverb after the reverb delay, both from a mono sum of the input turned down by the
// room level and its high-frequency cut.

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>

#include "dsp.h"
#include "effect.h"
#include "i3dl2_presets.h"
#include "reverb_network.h"

namespace dsound_internal {
namespace {

// Early reflections: offsets after the reflections delay and their levels, alternating
// left and right.
constexpr std::array<float, 6> kTapMilliseconds = {0.0f, 3.7f, 5.9f, 8.7f, 11.7f, 14.9f};
// Even entries go to the left and odd ones to the right. The constructor scales them all by one
// factor, so only their proportions matter.
constexpr std::array<float, 6> kTapLevels = {0.84f, 0.71f, 0.62f, 0.55f, 0.47f, 0.41f};
// The longest reflections delay, the longest reverb delay and room for the last tap's 14.9 ms. It
// depends on the limits in IsValid: raising those means raising this.
constexpr float kLongestTapSeconds = 0.3f + 0.1f + 0.015f;

class I3DL2Reverb;
// Declared ahead because the reverb names it as a template argument, while its own definition
// needs the complete reverb class.
class I3DL2Interface;

class I3DL2Reverb final
    : public StandardEffect<I3DL2Reverb, IDirectSoundFXI3DL2Reverb8, I3DL2Interface> {
public:
    using Parameters = DSFXI3DL2Reverb;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXI3DL2Reverb8;

    // The long values are levels in hundredths of a decibel: -10000 is -100 dB, and reflections
    // and reverb may be raised by up to 10 and 20 dB.
    static bool IsValid(const DSFXI3DL2Reverb& p) {
        return p.lRoom >= -10000 && p.lRoom <= 0 && p.lRoomHF >= -10000 && p.lRoomHF <= 0 &&
               InRange(p.flRoomRolloffFactor, 0, 10) && InRange(p.flDecayTime, 0.1f, 20) &&
               InRange(p.flDecayHFRatio, 0.1f, 2) && p.lReflections >= -10000 &&
               p.lReflections <= 1000 && InRange(p.flReflectionsDelay, 0, 0.3f) &&
               p.lReverb >= -10000 && p.lReverb <= 2000 && InRange(p.flReverbDelay, 0, 0.1f) &&
               InRange(p.flDiffusion, 0, 100) && InRange(p.flDensity, 0, 100) &&
               InRange(p.flHFReference, 20, 20000);
    }

    explicit I3DL2Reverb(const EffectFormat& format) : format_(format), late_(format.rate) {
        input_.Allocate(static_cast<std::size_t>(std::ceil(kLongestTapSeconds * format.rate)));
        // Each side's reflections together carry the input's energy.
        float energy = 0;
        for (const float level : kTapLevels) {
            energy += level * level;
        }
        // The squared levels add up to 2.286, so the scale is about 0.935 and the scaled squares
        // of both sides together come to 2.
        tapScale_ = std::sqrt(2 / energy);
        // Comes last, since SetParameters multiplies by tapScale_ and configures late_. The result
        // is used without a null check, so the default preset must stay in the preset table.
        SetParameters(*I3DL2Preset(DSFX_I3DL2_ENVIRONMENT_PRESET_DEFAULT));
    }

    void SetParameters(const DSFXI3DL2Reverb& p) {
        parameters_ = p;
        roomGain_ = MillibelsToGain(p.lRoom);
        // The pole is chosen so that the filter's gain at the reference frequency equals the
        // high-frequency room level. That level is at most 0, so the filter only ever cuts; at 0
        // the pole is 0 and nothing is filtered.
        roomPole_ = OnePolePoleFor(MillibelsToGain(p.lRoomHF), p.flHFReference, format_.rate);
        reflectionsGain_ = MillibelsToGain(p.lReflections) * tapScale_;
        reverbGain_ = MillibelsToGain(p.lReverb);
        const float density = p.flDensity / 100;
        for (std::size_t i = 0; i < taps_.size(); ++i) {
            // Denser rooms pack their first reflections closer.
            const float seconds =
                p.flReflectionsDelay + kTapMilliseconds[i] * (0.5f + 0.5f * density) / 1000;
            taps_[i] = static_cast<std::size_t>(seconds * format_.rate);
        }
        // The reverb delay counts from the first reflection, so the two add up: at most 0.4 s,
        // within the 0.415 s allocated.
        lateTap_ =
            static_cast<std::size_t>((p.flReflectionsDelay + p.flReverbDelay) * format_.rate);
        // The network takes the decay time at high frequencies in seconds, not as a ratio: 2 s
        // with a ratio of 0.5 is passed as 1 s.
        late_.Configure(p.flDecayTime, p.flDecayTime * p.flDecayHFRatio, p.flHFReference,
                        p.flDiffusion / 100, density);
    }
    const DSFXI3DL2Reverb& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const int channels = format_.channels;
        for (std::size_t i = 0; i < frames; ++i) {
            float* frame = samples + i * channels;
            // The mean of both sides, so equal channels keep their level while opposite ones
            // cancel and leave no reverb.
            const float mono = channels == 2 ? 0.5f * (frame[0] + frame[1]) : frame[0];
            // Room level and filter act before the line, so a change reaches only sound still to
            // come; the reflections and reverb gains act after it and change what is already
            // stored too. The push precedes the taps because a tap of 0 means the current frame.
            input_.Push(roomFilter_.Process(roomGain_ * mono, roomPole_));

            float early[2] = {0, 0};
            for (std::size_t t = 0; t < taps_.size(); ++t) {
                // The lowest bit of the index picks the side: taps 0, 2 and 4 left, 1, 3 and 5
                // right.
                early[t & 1] += kTapLevels[t] * input_.Tap(taps_[t]);
            }
            float lateLeft = 0;
            float lateRight = 0;
            late_.Process(input_.Tap(lateTap_), lateLeft, lateRight);

            const float left = reflectionsGain_ * early[0] + reverbGain_ * lateLeft;
            const float right = reflectionsGain_ * early[1] + reverbGain_ * lateRight;
            if (channels == 2) {
                // Added on top of the input, which stays at full level whatever the room level is.
                frame[0] += left;
                frame[1] += right;
            } else {
                // One output channel takes the mean of the two reverb sides.
                frame[0] += 0.5f * (left + right);
            }
        }
    }

    // Public so that I3DL2Interface can reach it, under the mixer's lock. SetParameters does not
    // touch it.
    DWORD preset = DSFX_I3DL2_ENVIRONMENT_PRESET_DEFAULT;
    LONG quality = DSFX_I3DL2REVERB_QUALITY_DEFAULT;

private:
    EffectFormat format_;
    DSFXI3DL2Reverb parameters_{};
    // Filtered mono input, shared by the reflections and the late reverb, which read it at
    // different distances.
    DelayLine input_;
    OnePole roomFilter_;
    ReverbNetwork late_;
    std::array<std::size_t, kTapMilliseconds.size()> taps_{};
    std::size_t lateTap_ = 0;
    // Set once in the constructor; the parameters do not affect it.
    float tapScale_ = 1;
    float roomGain_ = 1;
    float roomPole_ = 0;
    float reflectionsGain_ = 1;
    float reverbGain_ = 1;
};

// The parameter interface with the presets and the quality.
class I3DL2Interface final : public EffectInterface<IDirectSoundFXI3DL2Reverb8, I3DL2Reverb> {
public:
    using EffectInterface::EffectInterface;

    // An unknown preset is turned down before anything changes. The lock spans both writes, so
    // whoever holds it finds parameters and preset number from the same call.
    HRESULT SetPreset(DWORD preset) override {
        const DSFXI3DL2Reverb* parameters = I3DL2Preset(preset);
        if (parameters == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        dsp_->SetParameters(*parameters);
        dsp_->preset = preset;
        return DS_OK;
    }
    HRESULT GetPreset(DWORD* preset) override {
        if (preset == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        *preset = dsp_->preset;
        return DS_OK;
    }
    // Both limits are allowed; a value outside them leaves the old quality in place.
    HRESULT SetQuality(LONG quality) override {
        if (quality < DSFX_I3DL2REVERB_QUALITY_MIN || quality > DSFX_I3DL2REVERB_QUALITY_MAX) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        dsp_->quality = quality;
        return DS_OK;
    }
    HRESULT GetQuality(LONG* quality) override {
        if (quality == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        *quality = dsp_->quality;
        return DS_OK;
    }
};

} // namespace

std::shared_ptr<Effect> CreateI3DL2Reverb(const EffectFormat& format) {
    return std::make_shared<I3DL2Reverb>(format);
}

} // namespace dsound_internal
