// The multimedia streams as the engine calls them: a movie file read through a stream whose
// video is decoded into DirectDraw surfaces at the stream's clock, with its sound through
// the audio renderer of the DirectShow layer.
//
// The stream's clock runs in RUN state from the position it was given (Seek) and stands
// still in STOP; it is read from the performance counter, so a test's fake clock drives it.
// A sample's synchronous Update waits (Sleep) until the next frame is due, then decodes it
// into the sample's surface; a caller that has fallen behind gets the latest frame due, the
// frames between are skipped. At the end it waits for the stream's duration and answers
// MS_S_ENDOFSTREAM. Sound plays from the mixer's pull, at the output's pace.
#pragma once

#include "ddraw/ddraw.h"
#include "dshow/dshow.h"

// Stream times in 100-nanosecond units.
using STREAM_TIME = LONGLONG;
using MSPID = GUID;
using REFMSPID = const GUID&;

// ---------------------------------------------------------------------------------------
// Identifiers. Their values are this layer's own; only their identity matters.

namespace amstream_detail {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B00u + kind, 0x4D49, 0x5245, {0x4C, 0x41, 0x4D, 0x53, 0x54, 0x52, 0x00, 0x01}};
}
} // namespace amstream_detail

inline constexpr GUID CLSID_AMMultiMediaStream = amstream_detail::MakeGuid(0x01);
inline constexpr GUID IID_IAMMultiMediaStream = amstream_detail::MakeGuid(0x02);
inline constexpr GUID IID_IMultiMediaStream = amstream_detail::MakeGuid(0x03);
inline constexpr GUID IID_IMediaStream = amstream_detail::MakeGuid(0x04);
inline constexpr GUID IID_IDirectDrawMediaStream = amstream_detail::MakeGuid(0x05);
inline constexpr GUID IID_IStreamSample = amstream_detail::MakeGuid(0x06);
inline constexpr GUID IID_IDirectDrawStreamSample = amstream_detail::MakeGuid(0x07);
inline constexpr MSPID MSPID_PrimaryVideo = amstream_detail::MakeGuid(0x10);
inline constexpr MSPID MSPID_PrimaryAudio = amstream_detail::MakeGuid(0x11);

// ---------------------------------------------------------------------------------------
// Results.

inline constexpr HRESULT MS_S_ENDOFSTREAM = 0x00040004;
inline constexpr HRESULT MS_E_NOSTREAM = static_cast<HRESULT>(0x80040401u);
inline constexpr HRESULT MS_E_INCOMPATIBLE = static_cast<HRESULT>(0x80040403u);
inline constexpr HRESULT MS_E_PURPOSEID = static_cast<HRESULT>(0x80040404u);
inline constexpr HRESULT MS_E_NOTINIT = static_cast<HRESULT>(0x80040405u);
inline constexpr HRESULT MS_E_BUSY = static_cast<HRESULT>(0x80040407u);
inline constexpr HRESULT MS_E_NOTRUNNING = static_cast<HRESULT>(0x80040411u);

// ---------------------------------------------------------------------------------------
// Constants.

enum STREAM_TYPE : DWORD { STREAMTYPE_READ = 0, STREAMTYPE_WRITE = 1, STREAMTYPE_TRANSFORM = 2 };
enum STREAM_STATE : DWORD { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };

// AddMediaStream: the audio stream plays through the default renderer (it has no stream
// object of its own).
inline constexpr DWORD AMMSF_ADDDEFAULTRENDERER = 0x1;

// ---------------------------------------------------------------------------------------
// Interfaces.

// A stream of a multimedia stream; its own calls are those of the interfaces above it.
class IMediaStream : public IUnknown {
protected:
    ~IMediaStream() = default;
};

class IStreamSample : public IUnknown {
public:
    // Synchronous only: `flags` 0 and no event or APC (E_INVALIDARG else). S_OK with the
    // next frame in the sample, MS_S_ENDOFSTREAM after the last, MS_E_NOTRUNNING while the
    // stream is stopped.
    virtual HRESULT Update(DWORD flags, HANDLE event, LPVOID apc, DWORD_PTR apcData) = 0;

protected:
    ~IStreamSample() = default;
};

class IDirectDrawStreamSample : public IStreamSample {
public:
    // The sample's surface (with a reference) and the rectangle the frames fill.
    virtual HRESULT GetSurface(IDirectDrawSurface** surface, RECT* rect) = 0;

protected:
    ~IDirectDrawStreamSample() = default;
};

class IDirectDrawMediaStream : public IMediaStream {
public:
    // The format of the samples made from now on: the movie's size and one of X8R8G8B8,
    // R5G6B5 and X1R5G5B5 in ddpfPixelFormat (DDSD_PIXELFORMAT; a size, when given, must be
    // the movie's); DDERR_INVALIDPIXELFORMAT for another. `palette` must be null.
    virtual HRESULT SetFormat(const DDSURFACEDESC* format, LPVOID palette) = 0;
    // A sample over a new surface of the stream's format (`surface` and `rect` null, `flags`
    // 0; a surface of the caller is not taken: E_NOTIMPL). After OpenFile (MS_E_NOTINIT).
    virtual HRESULT CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                                 IDirectDrawStreamSample** sample) = 0;

protected:
    ~IDirectDrawMediaStream() = default;
};

class IMultiMediaStream : public IUnknown {
public:
    virtual HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) = 0;
    // RUN starts the clock and the sound; STOP stands both still where they are.
    virtual HRESULT SetState(STREAM_STATE state) = 0;
    virtual HRESULT GetTime(STREAM_TIME* time) = 0;
    // The movie's duration: the longer of its video and its sound.
    virtual HRESULT GetDuration(STREAM_TIME* duration) = 0;
    // Moves the clock, the video and the sound to `time` (the next Update gives the frame
    // shown then).
    virtual HRESULT Seek(STREAM_TIME time) = 0;

protected:
    ~IMultiMediaStream() = default;
};

class IAMMultiMediaStream : public IMultiMediaStream {
public:
    // STREAMTYPE_READ without a graph of the caller's (E_NOTIMPL else); once.
    virtual HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) = 0;
    // Before OpenFile. MSPID_PrimaryVideo: a video stream drawing into surfaces of the
    // DirectDraw object `streamObject` (null: one of its own); `stream` (may be null) gets
    // it. MSPID_PrimaryAudio with no object and AMMSF_ADDDEFAULTRENDERER: the sound goes to
    // the audio renderer (`stream` must be null). MS_E_PURPOSEID for a purpose added twice.
    virtual HRESULT AddMediaStream(IUnknown* streamObject, const MSPID* purpose, DWORD flags,
                                   IMediaStream** stream) = 0;
    // Opens the movie (a Windows path, at most MAX_PATH characters): its video for the
    // video stream (which must have been added: MS_E_NOSTREAM; a file without video gives
    // VFW_E_CANNOT_RENDER) and, when the renderer was added, its sound, if it has any (a
    // machine whose sound output cannot be opened plays the movie silent). Once; `flags` 0.
    // Other failures as IGraphBuilder::RenderFile's.
    virtual HRESULT OpenFile(LPCWSTR file, DWORD flags) = 0;

protected:
    ~IAMMultiMediaStream() = default;
};
