// The process's audio renderer.

#include "renderer.h"

#include <mutex>

#include "dshow/dshow.h"

namespace dshow_internal {
namespace {

// Shares one Renderer across the process: it is held here only weakly, so it dies with its last
// user and the next Acquire opens DirectSound again. The mutex guards the weak pointer together
// with the raw DirectSound pointer beside it.
struct LiveRenderer {
    std::mutex lock;
    std::weak_ptr<Renderer> renderer;
    IDirectSound8* directSound = nullptr; // of the live renderer, for the tests' access
};

LiveRenderer& Live() {
    static LiveRenderer live;
    return live;
}

} // namespace

std::shared_ptr<Renderer> Renderer::Acquire(HRESULT* failure) {
    LiveRenderer& live = Live();
    std::lock_guard lock(live.lock);
    if (std::shared_ptr<Renderer> renderer = live.renderer.lock()) {
        return renderer;
    }
    IDirectSound8* directSound = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &directSound, nullptr))) {
        *failure = VFW_E_NO_AUDIO_HARDWARE;
        return nullptr;
    }
    std::shared_ptr<Renderer> renderer(new Renderer(directSound));
    live.renderer = renderer;
    live.directSound = directSound;
    return renderer;
}

Renderer::~Renderer() {
    {
        LiveRenderer& live = Live();
        std::lock_guard lock(live.lock);
        // Once the last reference is gone, another thread's Acquire can store a new renderer
        // before this lock is taken; its pointer must then stay.
        if (live.directSound == directSound_) {
            live.directSound = nullptr;
        }
    }
    directSound_->Release();
}

IDirectSound8* LiveRendererDirectSound() {
    LiveRenderer& live = Live();
    std::lock_guard lock(live.lock);
    return live.renderer.expired() ? nullptr : live.directSound;
}

} // namespace dshow_internal
