// The SDL2 output: float stereo at the mixer's rate, which SDL converts to the device's
// format. Small callback blocks keep a loop point's seek close to where it was asked for.

#include <memory>
#include <utility>

#include <SDL.h>

#include "output.h"

namespace dsound_internal {
namespace {

constexpr Uint16 kCallbackFrames = 256;

class SdlOutput final : public Output {
public:
    explicit SdlOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;
    ~SdlOutput() override {
        Close();
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Open(DWORD rate) override {
        Close();
        if (!subsystem_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return false;
            }
            subsystem_ = true;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(rate);
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = kCallbackFrames;
        wanted.callback = &SdlOutput::Callback;
        wanted.userdata = mixer_.get();
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts from exactly this format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ != 0) {
            // Waits for a running callback to return.
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
    }

private:
    static void Callback(void* mixer, Uint8* stream, int bytes) {
        static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream),
                                           static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
    }

    std::shared_ptr<Mixer> mixer_;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

std::unique_ptr<Output> CreateSdlOutput(std::shared_ptr<Mixer> mixer) {
    return std::make_unique<SdlOutput>(std::move(mixer));
}

} // namespace dsound_internal
