// The audio renderer: the one DirectSound object through which every filter graph and
// multimedia stream of the process plays, made at the first use and released with the last.
#pragma once

#include <memory>

#include "dsound/dsound.h"

namespace dshow_internal {

class Renderer {
public:
    // The live renderer, or a new one; null with *failure VFW_E_NO_AUDIO_HARDWARE when the
    // sound output cannot be opened.
    static std::shared_ptr<Renderer> Acquire(HRESULT* failure);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    IDirectSound8* DirectSound() const { return directSound_; }

private:
    explicit Renderer(IDirectSound8* directSound) : directSound_(directSound) {}
    IDirectSound8* const directSound_;
};

// The live renderer's DirectSound object (no reference added), or null.
IDirectSound8* LiveRendererDirectSound();

} // namespace dshow_internal
