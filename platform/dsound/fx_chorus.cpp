// Chorus: a swept delay of up to 20 ms.

#include <memory>

#include "effect.h"
#include "modulated_delay.h"

namespace dsound_internal {
namespace {

// Feeds a buffer's samples in place through a ModulatedDelay, which holds the delayed sound and
// does the sweeping. This class supplies the limits and defaults and translates the DirectSound
// parameters into the sweep's settings. SetParameters does not check its input, so IsValid has to
// have accepted a set first.
class Chorus final : public StandardEffect<Chorus, IDirectSoundFXChorus8> {
public:
    using Parameters = DSFXChorus;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXChorus8;

    // Feedback stops short of 100 % either way, since a loop at full strength would not die away.
    static bool IsValid(const DSFXChorus& p) {
        return InRange(p.fWetDryMix, 0, 100) && InRange(p.fDepth, 0, 100) &&
               InRange(p.fFeedback, -99, 99) && InRange(p.fFrequency, 0, 10) &&
               (p.lWaveform == DSFXCHORUS_WAVE_TRIANGLE || p.lWaveform == DSFXCHORUS_WAVE_SIN) &&
               InRange(p.fDelay, 0, 20) && p.lPhase >= DSFXCHORUS_PHASE_NEG_180 &&
               p.lPhase <= DSFXCHORUS_PHASE_180;
    }

    // The 20 is the longest delay in milliseconds and has to match the upper limit of fDelay in
    // IsValid.
    explicit Chorus(const EffectFormat& format) : sweep_(format, 20) {
        SetParameters({50, 10, 25, 1.1f, DSFXCHORUS_WAVE_SIN, 16, DSFXCHORUS_PHASE_90});
    }

    void SetParameters(const DSFXChorus& p) {
        parameters_ = p;
        sweep_.Configure({p.fWetDryMix, p.fDepth, p.fFeedback, p.fFrequency,
                          p.lWaveform == DSFXCHORUS_WAVE_SIN, p.fDelay, p.lPhase});
    }
    const DSFXChorus& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override { sweep_.Process(samples, frames); }

private:
    ModulatedDelay sweep_;
    DSFXChorus parameters_{};
};

} // namespace

std::shared_ptr<Effect> CreateChorus(const EffectFormat& format) {
    return std::make_shared<Chorus>(format);
}

} // namespace dsound_internal
