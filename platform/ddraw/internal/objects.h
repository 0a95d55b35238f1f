// The objects of the DirectDraw and multimedia stream layer.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "com_object.h"
#include "ddraw/amstream.h"
#include "ddraw/ddraw.h"
#include "dshow/dshow_media.h"
#include "stream_clock.h"

namespace ddraw_internal {

// The pixel format of a surface in `layout`.
DDPIXELFORMAT PixelFormatOf(dshow_media::PixelLayout layout);
// The layout a pixel format describes; false for any other format.
bool LayoutOf(const DDPIXELFORMAT& format, dshow_media::PixelLayout* layout);

class DirectDraw final : public ComObject<IDirectDraw> {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    HRESULT Initialize(GUID* driver) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT GetDisplayMode(DDSURFACEDESC* description) override;

    bool Initialized();

private:
    std::mutex lock_;
    bool initialized_ = false;
    DWORD level_ = 0;
};

// Our object behind an interface pointer, or null.
DirectDraw* FindDirectDraw(IUnknown* object);

class Surface final : public ComObject<IDirectDrawSurface> {
public:
    Surface(int width, int height, dshow_media::PixelLayout layout);

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPVOID bits) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* description) override;

    // The current frame of `video` into the whole surface; false while the surface is
    // locked.
    bool DrawFrame(dshow_media::VideoDecoder& video);

private:
    void Describe(DDSURFACEDESC& description) const;

    const int width_;
    const int height_;
    const dshow_media::PixelLayout layout_;
    const int pitch_;
    std::mutex lock_;
    std::vector<std::uint8_t> bits_;
    bool locked_ = false;
};

// What a multimedia stream and its streams and samples share: the open movie and its clock.
struct Movie {
    std::mutex lock; // guards everything below
    std::unique_ptr<dshow_media::VideoDecoder> video;
    std::unique_ptr<dshow_media::AudioPlayback> audio;
    StreamClock clock;
    STREAM_TIME duration = 0;
    bool running = false;
};

class StreamSample final : public ComObject<IDirectDrawStreamSample> {
public:
    StreamSample(std::shared_ptr<Movie> movie, Surface* surface);

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    HRESULT Update(DWORD flags, HANDLE event, LPVOID apc, DWORD_PTR apcData) override;
    HRESULT GetSurface(IDirectDrawSurface** surface, RECT* rect) override;

private:
    ~StreamSample() override;

    const std::shared_ptr<Movie> movie_;
    Surface* const surface_; // one reference
};

class VideoStream final : public ComObject<IDirectDrawMediaStream> {
public:
    // `directDraw` (may be null) gets a reference.
    VideoStream(std::shared_ptr<Movie> movie, IDirectDraw* directDraw);

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    HRESULT SetFormat(const DDSURFACEDESC* format, LPVOID palette) override;
    HRESULT CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                         IDirectDrawStreamSample** sample) override;

private:
    ~VideoStream() override;

    const std::shared_ptr<Movie> movie_;
    IDirectDraw* const directDraw_;
    std::mutex lock_;
    dshow_media::PixelLayout layout_ = dshow_media::PixelLayout::Bgrx32;
};

class MultiMediaStream final : public ComObject<IAMMultiMediaStream> {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) override;
    HRESULT SetState(STREAM_STATE state) override;
    HRESULT GetTime(STREAM_TIME* time) override;
    HRESULT GetDuration(STREAM_TIME* duration) override;
    HRESULT Seek(STREAM_TIME time) override;
    HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) override;
    HRESULT AddMediaStream(IUnknown* streamObject, const MSPID* purpose, DWORD flags,
                           IMediaStream** stream) override;
    HRESULT OpenFile(LPCWSTR file, DWORD flags) override;

private:
    ~MultiMediaStream() override;

    const std::shared_ptr<Movie> movie_ = std::make_shared<Movie>();
    std::mutex lock_; // guards the members below
    bool initialized_ = false;
    bool opened_ = false;
    bool withSound_ = false;
    VideoStream* video_ = nullptr; // one reference
};

} // namespace ddraw_internal
