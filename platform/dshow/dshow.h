// DirectShow as the engine calls it: a filter graph that renders an audio file, with its
// control, seeking, events, video window and audio interfaces.
//
// The graph reads the file with FFmpeg (only the demuxers listed in media_input.cpp open
// files from outside) and plays its first audio stream through our DirectSound mixer, as a
// stream buffer on the wave line of one DirectSound object that every graph and multimedia
// stream of the process shares. A file's video stream is not shown: it only makes the video
// window answer (put_Owner succeeds), as a graph with a video renderer does. A file without
// an audio stream cannot be rendered.
//
// The interfaces are plain C++ classes of COM's shape: created with one reference, gone at
// the last Release. Every call is thread-safe and none needs another thread (the main
// window's, say) to finish: RenderFile reads the file on the calling thread.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// Times in 100-nanosecond units.
using REFERENCE_TIME = LONGLONG;
// A window handle as the automation interfaces pass it.
using OAHWND = LONG_PTR;
inline constexpr LONG OATRUE = -1;
inline constexpr LONG OAFALSE = 0;

// ---------------------------------------------------------------------------------------
// Identifiers. Their values are this layer's own; only their identity matters.

namespace dshow_detail {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B00u + kind, 0x4D49, 0x5245, {0x4C, 0x44, 0x53, 0x48, 0x4F, 0x57, 0x00, 0x01}};
}
} // namespace dshow_detail

inline constexpr GUID CLSID_FilterGraph = dshow_detail::MakeGuid(0x01);
inline constexpr GUID IID_IGraphBuilder = dshow_detail::MakeGuid(0x02);
inline constexpr GUID IID_IMediaControl = dshow_detail::MakeGuid(0x03);
inline constexpr GUID IID_IMediaSeeking = dshow_detail::MakeGuid(0x04);
inline constexpr GUID IID_IMediaEventEx = dshow_detail::MakeGuid(0x05);
inline constexpr GUID IID_IVideoWindow = dshow_detail::MakeGuid(0x06);
inline constexpr GUID IID_IBasicAudio = dshow_detail::MakeGuid(0x07);

// ---------------------------------------------------------------------------------------
// Results.

inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
inline constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = static_cast<HRESULT>(0x80040240u);
inline constexpr HRESULT VFW_E_NO_AUDIO_HARDWARE = static_cast<HRESULT>(0x80040256u);
inline constexpr HRESULT VFW_E_UNSUPPORTED_AUDIO = static_cast<HRESULT>(0x8004025Cu);

// ---------------------------------------------------------------------------------------
// Constants.

// Events (IMediaEventEx::GetEvent).
inline constexpr LONG EC_COMPLETE = 0x01; // the audio has played to its end; parameter 1 S_OK

// Graph states (IMediaControl::GetState).
using OAFilterState = LONG;
inline constexpr OAFilterState State_Stopped = 0;
inline constexpr OAFilterState State_Paused = 1;
inline constexpr OAFilterState State_Running = 2;

// IMediaSeeking::SetPositions flags (the positioning part; other bits are not looked at).
inline constexpr DWORD AM_SEEKING_NoPositioning = 0;
inline constexpr DWORD AM_SEEKING_AbsolutePositioning = 1;
inline constexpr DWORD AM_SEEKING_RelativePositioning = 2;
inline constexpr DWORD AM_SEEKING_PositioningBitsMask = 3;

// ---------------------------------------------------------------------------------------
// Interfaces.

class IGraphBuilder : public IUnknown {
public:
    // Builds the graph for a file (a Windows path, at most MAX_PATH characters): its first
    // audio stream to the audio renderer. Once per graph (VFW_E_WRONG_STATE after). Fails
    // with VFW_E_NOT_FOUND for a missing file, VFW_E_UNKNOWN_FILE_TYPE when no allowed
    // demuxer reads it, VFW_E_CANNOT_RENDER without an audio stream that can be decoded,
    // and VFW_E_NO_AUDIO_HARDWARE when the sound output cannot be opened. `playList` must be
    // null.
    virtual HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) = 0;

protected:
    ~IGraphBuilder() = default;
};

class IMediaControl : public IUnknown {
public:
    // Running plays from the current position; paused and stopped keep it (a stopped graph
    // does not rewind by itself). A graph that has played to its end stays running and
    // silent until it is moved back. S_OK in every state; VFW_E_WRONG_STATE before
    // RenderFile.
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // The state at once (the time-out is not needed).
    virtual HRESULT GetState(LONG milliseconds, OAFilterState* state) = 0;

protected:
    ~IMediaControl() = default;
};

class IMediaSeeking : public IUnknown {
public:
    // 0 and the duration.
    virtual HRESULT GetAvailable(LONGLONG* earliest, LONGLONG* latest) = 0;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
    // The position of the audio the renderer has taken (to the sample).
    virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
    // Moves the current position (absolute, or relative to where it is), clamped to
    // 0..duration; the stop position only takes AM_SEEKING_NoPositioning (E_NOTIMPL else).
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                 DWORD stopFlags) = 0;
    // Plays faster or slower by resampling: speed and pitch change together. Above 0
    // (E_INVALIDARG else); VFW_E_UNSUPPORTED_AUDIO when the rate times the file's sample rate
    // leaves DirectSound's frequency range.
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;

protected:
    ~IMediaSeeking() = default;
};

class IMediaEventEx : public IUnknown {
public:
    // The oldest event; E_ABORT when none comes within `milliseconds` (0: at once).
    virtual HRESULT GetEvent(LONG* code, LONG_PTR* parameter1, LONG_PTR* parameter2,
                             LONG milliseconds) = 0;
    // The parameters of an event hold nothing to free.
    virtual HRESULT FreeEventParams(LONG code, LONG_PTR parameter1, LONG_PTR parameter2) = 0;
    // From now on every event also posts `message` (wParam 0, lParam `instanceData`) to
    // `window` through its thread's queue; a null window posts nothing.
    virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) = 0;

protected:
    ~IMediaEventEx() = default;
};

class IVideoWindow : public IUnknown {
public:
    // Only a graph whose file has a video stream has a video window: E_NOINTERFACE else.
    virtual HRESULT put_Owner(OAHWND owner) = 0;
    virtual HRESULT put_Visible(LONG visible) = 0; // OATRUE or OAFALSE

protected:
    ~IVideoWindow() = default;
};

class IBasicAudio : public IUnknown {
public:
    // Hundredths of a decibel, -10000..0, and -10000 (left only)..10000 (right only), with
    // DirectSound's laws; E_INVALIDARG outside. Before RenderFile: VFW_E_WRONG_STATE.
    virtual HRESULT put_Volume(LONG volume) = 0;
    virtual HRESULT put_Balance(LONG balance) = 0;

protected:
    ~IBasicAudio() = default;
};
