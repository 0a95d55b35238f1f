// CMedia: playing a movie and copying its frames into the texture.

#include "sound/media.h"

#include "graphics/pixel_copy.h"

namespace {

// Taking the pointer by reference lets it be nulled after its release, and a null is skipped, so
// the destructor also copes with a movie whose opening stopped halfway.
template <class Interface> void ReleaseInterface(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

CMedia::~CMedia() {
    ReleaseInterface(texture_);
    ReleaseInterface(surface_);
    ReleaseInterface(videoStream_);
    ReleaseInterface(multiMediaStream_);
    ReleaseInterface(drawStream_);
    ReleaseInterface(sample_);
}

int CMedia::CopyFrame() {
    if (texture_ == nullptr) {
        return 0;
    }
    DDSURFACEDESC description{};
    // Lock rejects a description whose size field is not filled in beforehand.
    description.dwSize = sizeof(DDSURFACEDESC);
    if (surface_ != nullptr &&
        SUCCEEDED(surface_->Lock(nullptr, &description, DDLOCK_WAIT, nullptr))) {
        void* bits = nullptr;
        int pitch = 0;
        if (texture_->Lock(&bits, &pitch) != 0) {
            // The sizes usually differ, so the copy stretches: a 320x240 frame fills a 512x256
            // texture. Both pitches come from the locks, since a row may be longer than its
            // pixels.
            const PixelBuffer to{bits, pitch, texture_->GetWidth(), texture_->GetHeight()};
            const PixelBuffer from{description.lpSurface, description.lPitch, width_, height_};
            StretchCopyPixels(&to, &from, texture_->GetFormat(), nullptr);
            texture_->Unlock();
        }
        surface_->Unlock(nullptr);
    }
    texture_->Update();
    return 1;
}

int CMedia::Play(int loop) {
    // valid_ is set only after the stream, sample and texture exist. As playing_ can become 1 only
    // here, Stop and UpdateFrame use those pointers without checking them.
    if (valid_ == 0) {
        return 0;
    }
    multiMediaStream_->Seek(0);
    multiMediaStream_->SetState(STREAMSTATE_RUN);
    playing_ = 1;
    loop_ = loop;
    return 1;
}

int CMedia::Stop() {
    if (playing_ != 0) {
        multiMediaStream_->SetState(STREAMSTATE_STOP);
        multiMediaStream_->Seek(0);
        playing_ = 0;
        loop_ = 0;
    }
    return 1;
}

int CMedia::UpdateFrame() {
    if (playing_ == 0) {
        return 0;
    }
    // With no flags, event or callback, Update is synchronous and blocks until the frame is in the
    // surface.
    if (SUCCEEDED(sample_->Update(0, nullptr, nullptr, 0))) {
        CopyFrame();
    }
    STREAM_TIME time = 0;
    multiMediaStream_->GetTime(&time);
    if (time < duration_) {
        return 0;
    }
    if (loop_ == 0) {
        playing_ = 0;
        return 1;
    }
    // playing_ stays 1, so the next call carries on from the first frame.
    multiMediaStream_->Seek(0);
    return 0;
}

int CMedia::GetTexture(CTexture** texture) {
    if (texture == nullptr || texture_ == nullptr) {
        return 0;
    }
    texture_->AddRef();
    *texture = texture_;
    return 1;
}

int CMedia::GetWidth() {
    return width_;
}

int CMedia::GetHeight() {
    return height_;
}
