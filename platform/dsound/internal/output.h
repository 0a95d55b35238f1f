// Where the mixer's stereo float frames go: an SDL2 audio device that pulls them from its
// callback, or a memory output that tests and benchmarks pull from themselves.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "mixer.h"

namespace dsound_internal {

class Output {
public:
    virtual ~Output() = default;
    // Starts, or starts again, taking frames at `rate`; false when the device cannot.
    virtual bool Open(DWORD rate) = 0;
    // Stops taking frames: the mixer is not called once Close has returned.
    virtual void Close() = 0;
};

std::unique_ptr<Output> CreateSdlOutput(std::shared_ptr<Mixer> mixer);

class MemoryOutput final : public Output {
public:
    explicit MemoryOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
    bool Open(DWORD /*rate*/) override { return true; }
    void Close() override {}
    // The next `frames` frames, interleaved left and right.
    std::vector<float> Render(std::size_t frames) {
        std::vector<float> stereo(2 * frames);
        mixer_->Render(stereo.data(), frames);
        return stereo;
    }

private:
    std::shared_ptr<Mixer> mixer_;
};

} // namespace dsound_internal
