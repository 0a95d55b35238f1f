// The video stream: the format of its samples and the samples themselves.

#include "objects.h"
#include "test_failures.h"

namespace ddraw_internal {

// Settles the pixel layout for a movie's video and makes samples, each over a new surface of the
// video's size. SetFormat stores the layout and CreateSample reads it later, so a new format
// affects only samples made afterwards. The movie's lock guards its video and the stream's own
// lock guards the layout; the two are not held together. The stream keeps a counted reference on
// the DirectDraw object, if it was given one, until its destructor.
VideoStream::VideoStream(std::shared_ptr<Movie> movie, IDirectDraw* directDraw)
    : movie_(std::move(movie)), directDraw_(directDraw) {
    if (directDraw_ != nullptr) {
        directDraw_->AddRef();
    }
}

VideoStream::~VideoStream() {
    if (directDraw_ != nullptr) {
        directDraw_->Release();
    }
}

HRESULT VideoStream::QueryInterface(REFIID interfaceId, LPVOID* result) {
    return Answer(interfaceId, result, IID_IMediaStream, IID_IDirectDrawMediaStream);
}

HRESULT VideoStream::SetFormat(const DDSURFACEDESC* format, LPVOID palette) {
    if (format == nullptr || format->dwSize != sizeof(DDSURFACEDESC) || palette != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    dshow_media::PixelLayout layout = dshow_media::PixelLayout::Bgrx32;
    if ((format->dwFlags & DDSD_PIXELFORMAT) == 0 || !LayoutOf(format->ddpfPixelFormat, &layout)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    {
        // Only the dimensions flagged in the format are compared, and only when the movie has
        // video; otherwise the size is not checked.
        std::lock_guard movieLock(movie_->lock);
        if (movie_->video != nullptr &&
            (((format->dwFlags & DDSD_WIDTH) != 0 &&
              format->dwWidth != static_cast<DWORD>(movie_->video->Width())) ||
             ((format->dwFlags & DDSD_HEIGHT) != 0 &&
              format->dwHeight != static_cast<DWORD>(movie_->video->Height())))) {
            return MS_E_INCOMPATIBLE;
        }
    }
    // Reached only after the checks, so a refused format leaves the previous layout in force.
    std::lock_guard lock(lock_);
    layout_ = layout;
    return S_OK;
}

HRESULT VideoStream::CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                                  IDirectDrawStreamSample** sample) {
    if (sample == nullptr) {
        return E_POINTER;
    }
    *sample = nullptr;
    if (surface != nullptr || rect != nullptr || flags != 0) {
        return E_NOTIMPL;
    }
    int width = 0;
    int height = 0;
    {
        // The size is copied out so that the surface is made without holding the lock.
        std::lock_guard movieLock(movie_->lock);
        if (movie_->video == nullptr) {
            return MS_E_NOTINIT;
        }
        width = movie_->video->Width();
        height = movie_->video->Height();
    }
    if (ShouldFail(ddraw_testing::Call::CreateSample)) {
        return E_OUTOFMEMORY;
    }
    dshow_media::PixelLayout layout = dshow_media::PixelLayout::Bgrx32;
    {
        std::lock_guard lock(lock_);
        layout = layout_;
    }
    auto* made = new Surface(width, height, layout);
    *sample = new StreamSample(movie_, made);
    made->Release(); // the sample holds it
    return S_OK;
}

} // namespace ddraw_internal
