// A stream sample: the next frame, when it is due, into the sample's surface.

#include <algorithm>

#include "objects.h"

namespace ddraw_internal {
namespace {

// Sleeps until `units` (100 ns) have passed, in whole milliseconds rounded up.
void SleepFor(LONGLONG units) {
    const LONGLONG milliseconds = (units + 9999) / 10000;
    Sleep(static_cast<DWORD>(std::min<LONGLONG>(milliseconds, 0x7FFFFFFF)));
}

} // namespace

StreamSample::StreamSample(std::shared_ptr<Movie> movie, Surface* surface)
    : movie_(std::move(movie)), surface_(surface) {
    surface_->AddRef();
}

StreamSample::~StreamSample() {
    surface_->Release();
}

HRESULT StreamSample::QueryInterface(REFIID interfaceId, LPVOID* result) {
    return Answer(interfaceId, result, IID_IStreamSample, IID_IDirectDrawStreamSample);
}

HRESULT StreamSample::GetSurface(IDirectDrawSurface** surface, RECT* rect) {
    if (surface != nullptr) {
        surface_->AddRef();
        *surface = surface_;
    }
    if (rect != nullptr) {
        DDSURFACEDESC description{};
        description.dwSize = sizeof(DDSURFACEDESC);
        surface_->GetSurfaceDesc(&description);
        *rect = {0, 0, static_cast<LONG>(description.dwWidth),
                 static_cast<LONG>(description.dwHeight)};
    }
    return S_OK;
}

HRESULT StreamSample::Update(DWORD flags, HANDLE event, LPVOID apc, DWORD_PTR /*apcData*/) {
    if (flags != 0 || event != nullptr || apc != nullptr) {
        return E_INVALIDARG;
    }
    for (;;) {
        LONGLONG wait = 0;
        {
            std::lock_guard lock(movie_->lock);
            if (!movie_->running || movie_->video == nullptr) {
                return MS_E_NOTRUNNING;
            }
            dshow_media::VideoDecoder& video = *movie_->video;
            const LONGLONG now = movie_->clock.Now();
            LONGLONG due = 0;
            if (!video.PeekTime(&due)) {
                // No frame is left: the sample ends with the stream.
                if (now >= movie_->duration) {
                    return MS_S_ENDOFSTREAM;
                }
                wait = movie_->duration - now;
            } else if (due <= now) {
                video.Take();
                // A caller that has fallen behind gets the latest frame that is due.
                while (video.PeekTime(&due) && due <= now) {
                    video.Take();
                }
                return surface_->DrawFrame(video) ? S_OK : MS_E_BUSY;
            } else {
                wait = due - now;
            }
        }
        // Outside the lock, so that the stream can be stopped or moved meanwhile.
        SleepFor(wait);
    }
}

} // namespace ddraw_internal
