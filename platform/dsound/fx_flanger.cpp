// Flanger: a swept delay of up to 4 ms.

#include <memory>

#include "effect.h"
#include "modulated_delay.h"

namespace dsound_internal {
namespace {

// Feeds a buffer's samples in place through a ModulatedDelay that does the sweeping and keeps the
// sound's history. This class holds the limits, the defaults and the last parameters set, and
// hands the sweep its settings whenever they change. SetParameters takes values as they come, so
// they must have passed IsValid.
class Flanger final : public StandardEffect<Flanger, IDirectSoundFXFlanger8> {
public:
    using Parameters = DSFXFlanger;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXFlanger8;

    // The delay limit has to stay equal to the 4 ms the constructor gives the sweep.
    // Range-checking the phase is enough because its constants are consecutive integers.
    static bool IsValid(const DSFXFlanger& p) {
        return InRange(p.fWetDryMix, 0, 100) && InRange(p.fDepth, 0, 100) &&
               InRange(p.fFeedback, -99, 99) && InRange(p.fFrequency, 0, 10) &&
               (p.lWaveform == DSFXFLANGER_WAVE_TRIANGLE || p.lWaveform == DSFXFLANGER_WAVE_SIN) &&
               InRange(p.fDelay, 0, 4) && p.lPhase >= DSFXFLANGER_PHASE_NEG_180 &&
               p.lPhase <= DSFXFLANGER_PHASE_180;
    }

    explicit Flanger(const EffectFormat& format) : sweep_(format, 4) {
        // The negative feedback returns the delayed sound inverted; 0.25 Hz makes one sweep last
        // four seconds.
        SetParameters({50, 100, -50, 0.25f, DSFXFLANGER_WAVE_SIN, 2, DSFXFLANGER_PHASE_ZERO});
    }

    void SetParameters(const DSFXFlanger& p) {
        parameters_ = p;
        sweep_.Configure({p.fWetDryMix, p.fDepth, p.fFeedback, p.fFrequency,
                          p.lWaveform == DSFXFLANGER_WAVE_SIN, p.fDelay, p.lPhase});
    }
    const DSFXFlanger& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override { sweep_.Process(samples, frames); }

private:
    ModulatedDelay sweep_;
    DSFXFlanger parameters_{};
};

} // namespace

std::shared_ptr<Effect> CreateFlanger(const EffectFormat& format) {
    return std::make_shared<Flanger>(format);
}

} // namespace dsound_internal
