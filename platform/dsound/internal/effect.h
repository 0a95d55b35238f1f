// The standard effects: the DSP that a buffer runs on its samples, and the COM interface
// objects through which parameters are read and set.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

#include "dsound/dsound.h"
#include "mixer.h"

namespace dsound_internal {

// The buffer's rate and channels: effects run on its samples before resampling.
struct EffectFormat {
    float rate = 44100.0f;
    int channels = 1;
};

// One effect in a buffer's chain. Process runs on the mixer's thread with the mixer's lock
// held; parameters change under that lock.
class Effect : public std::enable_shared_from_this<Effect> {
public:
    virtual ~Effect() = default;
    // Processes `frames` interleaved frames in place.
    virtual void Process(float* samples, std::size_t frames) = 0;
    // A new interface object with one reference when `interfaceId` is this effect's
    // interface, else null.
    virtual IUnknown* OpenInterface(REFIID interfaceId, std::shared_ptr<Mixer> mixer) = 0;
};

// The effect of class `effectClass` (GUID_DSFX_*) with its default parameters, or null
// for a class we do not have.
std::shared_ptr<Effect> CreateStandardEffect(REFGUID effectClass, const EffectFormat& format);

std::shared_ptr<Effect> CreateGargle(const EffectFormat& format);
std::shared_ptr<Effect> CreateChorus(const EffectFormat& format);
std::shared_ptr<Effect> CreateFlanger(const EffectFormat& format);
std::shared_ptr<Effect> CreateEcho(const EffectFormat& format);
std::shared_ptr<Effect> CreateDistortion(const EffectFormat& format);
std::shared_ptr<Effect> CreateCompressor(const EffectFormat& format);
std::shared_ptr<Effect> CreateParamEq(const EffectFormat& format);
std::shared_ptr<Effect> CreateI3DL2Reverb(const EffectFormat& format);
std::shared_ptr<Effect> CreateWavesReverb(const EffectFormat& format);

// The interface object of an effect class `Dsp`, which provides
//   using Parameters; static constexpr const GUID& kInterface;
//   static bool IsValid(const Parameters&);
//   void SetParameters(const Parameters&); const Parameters& GetParameters() const;
template <typename Interface, typename Dsp> class EffectInterface : public Interface {
public:
    EffectInterface(std::shared_ptr<Dsp> dsp, std::shared_ptr<Mixer> mixer)
        : dsp_(std::move(dsp)), mixer_(std::move(mixer)) {}
    EffectInterface(const EffectInterface&) = delete;
    EffectInterface& operator=(const EffectInterface&) = delete;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        if (interfaceId != Dsp::kInterface && interfaceId != IID_IUnknown) {
            *result = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *result = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT SetAllParameters(const typename Dsp::Parameters* parameters) override {
        if (parameters == nullptr || !Dsp::IsValid(*parameters)) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        dsp_->SetParameters(*parameters);
        return DS_OK;
    }
    HRESULT GetAllParameters(typename Dsp::Parameters* parameters) override {
        if (parameters == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        *parameters = dsp_->GetParameters();
        return DS_OK;
    }

protected:
    virtual ~EffectInterface() = default;

    std::shared_ptr<Dsp> dsp_;
    std::shared_ptr<Mixer> mixer_;

private:
    std::atomic<ULONG> references_{1};
};

// The common part of every effect: its interface object is an EffectInterface (or, with
// `Opened`, a class derived from one).
template <typename Self, typename Interface, typename Opened = EffectInterface<Interface, Self>>
class StandardEffect : public Effect {
public:
    IUnknown* OpenInterface(REFIID interfaceId, std::shared_ptr<Mixer> mixer) override {
        if (interfaceId != Self::kInterface) {
            return nullptr;
        }
        auto self = std::static_pointer_cast<Self>(shared_from_this());
        return static_cast<Interface*>(new Opened(std::move(self), std::move(mixer)));
    }
};

// Whether `value` lies in [low, high] (false for NaN).
inline bool InRange(float value, float low, float high) {
    return value >= low && value <= high;
}

} // namespace dsound_internal
