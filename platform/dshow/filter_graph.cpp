// The filter graph: building it for a file, its states, video window and audio controls.

#include "filter_graph.h"

#include "test_failures.h"

namespace dshow_internal {

// Builds the graph around one audio playback and drives it. RenderFile has to succeed first: until
// then audio_ is null, and the transport and volume calls answer VFW_E_WRONG_STATE. Each of those
// calls holds lock_ while it works on the playback, so state_ changes together with the sound.
FilterGraph::~FilterGraph() = default;

HRESULT FilterGraph::QueryInterface(REFIID interfaceId, LPVOID* result) {
    if (result == nullptr) {
        return E_POINTER;
    }
    *result = nullptr;
    // Each interface is a separate base with its own pointer, hence the casts. IID_IUnknown gives
    // the IGraphBuilder base, so a caller comparing identities sees one address.
    if (interfaceId == IID_IUnknown || interfaceId == IID_IGraphBuilder) {
        *result = static_cast<IGraphBuilder*>(this);
    } else if (interfaceId == IID_IMediaControl) {
        *result = static_cast<IMediaControl*>(this);
    } else if (interfaceId == IID_IMediaSeeking) {
        *result = static_cast<IMediaSeeking*>(this);
    } else if (interfaceId == IID_IMediaEventEx) {
        *result = static_cast<IMediaEventEx*>(this);
    } else if (interfaceId == IID_IVideoWindow) {
        *result = static_cast<IVideoWindow*>(this);
    } else if (interfaceId == IID_IBasicAudio &&
               !ShouldFail(dshow_testing::Call::QueryBasicAudio)) {
        *result = static_cast<IBasicAudio*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG FilterGraph::AddRef() {
    return ++references_;
}

ULONG FilterGraph::Release() {
    // The count is kept in a local because no member may be read after the delete.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT FilterGraph::RenderFile(LPCWSTR file, LPCWSTR playList) {
    if (file == nullptr) {
        return E_POINTER;
    }
    if (playList != nullptr) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(lock_);
    // A graph takes one file for its lifetime. A failed attempt leaves audio_ null, so another
    // file may still be tried.
    if (audio_ != nullptr) {
        return VFW_E_WRONG_STATE;
    }
    const std::string path = dshow_media::PosixPathFromWide(file);
    HRESULT failure = VFW_E_NOT_FOUND;
    std::unique_ptr<dshow_media::AudioDecoder> decoder =
        dshow_media::AudioDecoder::Open(path, &failure);
    if (decoder == nullptr) {
        return failure;
    }
    // Must be read before the decoder is moved into the playback below.
    const bool hasVideo = decoder->FileHasVideo();
    // The end of the audio is the graph's completion, announced from the mixer's pull.
    std::weak_ptr<EventQueue> events = events_;
    // The callback runs on the mixer's thread, so it touches only the event queue and never lock_,
    // which graph methods hold while they call the playback. The weak pointer lets it do nothing
    // once the queue is gone.
    audio_ = dshow_media::AudioPlayback::Create(
        std::move(decoder),
        [events] {
            if (std::shared_ptr<EventQueue> queue = events.lock()) {
                queue->Post(EC_COMPLETE, S_OK, 0);
            }
        },
        &failure);
    if (audio_ == nullptr) {
        return failure;
    }
    hasVideo_ = hasVideo;
    state_ = State_Stopped;
    return S_OK;
}

HRESULT FilterGraph::Run() {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    audio_->Run();
    state_ = State_Running;
    return S_OK;
}

HRESULT FilterGraph::Pause() {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    audio_->Stop();
    state_ = State_Paused;
    return S_OK;
}

HRESULT FilterGraph::Stop() {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    // The same call as in Pause: the position is kept, not rewound, and only the reported state
    // differs.
    audio_->Stop();
    state_ = State_Stopped;
    return S_OK;
}

HRESULT FilterGraph::GetState(LONG /*milliseconds*/, OAFilterState* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(lock_);
    *state = state_;
    return S_OK;
}

HRESULT FilterGraph::put_Owner(OAHWND /*owner*/) {
    std::lock_guard lock(lock_);
    // The owner is not stored; the answer only tells whether the rendered file has video, so it is
    // E_NOINTERFACE before RenderFile too.
    return hasVideo_ ? S_OK : E_NOINTERFACE;
}

HRESULT FilterGraph::put_Visible(LONG visible) {
    std::lock_guard lock(lock_);
    if (!hasVideo_) {
        return E_NOINTERFACE;
    }
    return visible == OATRUE || visible == OAFALSE ? S_OK : E_INVALIDARG;
}

HRESULT FilterGraph::put_Volume(LONG volume) {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    // Hundredths of a decibel from -10000 to 0: -600 passes and plays 6 dB quieter, 1 is refused.
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
        return E_INVALIDARG;
    }
    return audio_->SetVolume(volume);
}

HRESULT FilterGraph::put_Balance(LONG balance) {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    if (balance < DSBPAN_LEFT || balance > DSBPAN_RIGHT) {
        return E_INVALIDARG;
    }
    return audio_->SetPan(balance);
}

} // namespace dshow_internal
