// The filter graph object: one file's audio through the renderer, behind the six interfaces
// the engine asks of it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "dshow/dshow.h"
#include "dshow/dshow_media.h"
#include "event_queue.h"

namespace dshow_internal {

// Joins playback control, seeking, events and the window and audio settings in one
// reference-counted object. RenderFile creates audio_, which the other calls then steer under
// lock_. When the decoder reaches its end, the playback posts a completion event to events_, and
// GetEvent takes it from there without holding lock_.
class FilterGraph final : public IGraphBuilder,
                          public IMediaControl,
                          public IMediaSeeking,
                          public IMediaEventEx,
                          public IVideoWindow,
                          public IBasicAudio {
public:
    FilterGraph() = default;
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) override;

    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(LONG milliseconds, OAFilterState* state) override;

    HRESULT GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetCurrentPosition(LONGLONG* current) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                         DWORD stopFlags) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;

    HRESULT GetEvent(LONG* code, LONG_PTR* parameter1, LONG_PTR* parameter2,
                     LONG milliseconds) override;
    HRESULT FreeEventParams(LONG code, LONG_PTR parameter1, LONG_PTR parameter2) override;
    HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) override;

    HRESULT put_Owner(OAHWND owner) override;
    HRESULT put_Visible(LONG visible) override;

    HRESULT put_Volume(LONG volume) override;
    HRESULT put_Balance(LONG balance) override;

private:
    // Private, so that the object lives on the heap and goes only through Release.
    ~FilterGraph();

    // Starts at 1: the creator already owns a reference and must release it.
    std::atomic<ULONG> references_{1};
    std::mutex lock_; // guards the members below
    std::unique_ptr<dshow_media::AudioPlayback> audio_;
    bool hasVideo_ = false;
    OAFilterState state_ = State_Stopped;
    double rate_ = 1.0;
    // Usable without lock_, since the pointer never changes and the queue locks itself. Being
    // declared after audio_, it is destroyed first, so an end reached while the playback is torn
    // down finds its weak pointer expired.
    const std::shared_ptr<EventQueue> events_ = std::make_shared<EventQueue>();
};

} // namespace dshow_internal
