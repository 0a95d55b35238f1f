// The multimedia stream: its streams, the movie it opens, its state, clock and seeking.

#include <algorithm>

#include "objects.h"
#include "test_failures.h"

namespace ddraw_internal {

// Sets up one movie and plays it. The order is Initialize, AddMediaStream for the picture and
// optionally the sound, then OpenFile, which fixes the set of streams. From then on state changes,
// seeking and time queries work on the shared Movie, which the video stream also holds. One mutex
// guards the setup members and the Movie's own guards playback; OpenFile needs both and takes the
// setup mutex first.
MultiMediaStream::~MultiMediaStream() {
    if (video_ != nullptr) {
        video_->Release();
    }
    // A video stream still referenced elsewhere keeps the Movie alive, so the sound is stopped
    // here and not left to the Movie's destruction.
    std::lock_guard lock(movie_->lock);
    if (movie_->audio != nullptr) {
        movie_->audio->Stop();
    }
}

HRESULT MultiMediaStream::QueryInterface(REFIID interfaceId, LPVOID* result) {
    return Answer(interfaceId, result, IID_IAMMultiMediaStream, IID_IMultiMediaStream);
}

HRESULT MultiMediaStream::Initialize(STREAM_TYPE type, DWORD /*flags*/, IGraphBuilder* graph) {
    // Only reading is supported, and the caller cannot supply a filter graph.
    if (type != STREAMTYPE_READ || graph != nullptr) {
        return E_NOTIMPL;
    }
    std::lock_guard lock(lock_);
    if (initialized_) {
        return E_UNEXPECTED;
    }
    initialized_ = true;
    return S_OK;
}

HRESULT MultiMediaStream::AddMediaStream(IUnknown* streamObject, const MSPID* purpose, DWORD flags,
                                         IMediaStream** stream) {
    if (purpose == nullptr) {
        return E_POINTER;
    }
    // Cleared before the state checks, so that those failures leave the caller a null pointer.
    if (stream != nullptr) {
        *stream = nullptr;
    }
    std::lock_guard lock(lock_);
    if (!initialized_) {
        return MS_E_NOTINIT;
    }
    // OpenFile reads the choice of streams once, so a stream added later would have no effect on
    // the open movie.
    if (opened_) {
        return MS_E_BUSY;
    }
    if (*purpose == MSPID_PrimaryVideo) {
        if (video_ != nullptr) {
            return MS_E_PURPOSEID;
        }
        IDirectDraw* directDraw = nullptr;
        if (streamObject != nullptr) {
            DirectDraw* ours = FindDirectDraw(streamObject);
            if (ours == nullptr) {
                return E_NOINTERFACE;
            }
            if (!ours->Initialized()) {
                return DDERR_NOTINITIALIZED;
            }
            directDraw = ours;
        }
        // The reference from `new` belongs to video_ and is released in the destructor; the
        // caller's pointer gets a second one below.
        video_ = new VideoStream(movie_, directDraw);
        if (stream != nullptr) {
            video_->AddRef();
            *stream = video_;
        }
        return S_OK;
    }
    if (*purpose == MSPID_PrimaryAudio) {
        if (streamObject != nullptr || stream != nullptr ||
            (flags & AMMSF_ADDDEFAULTRENDERER) == 0) {
            return E_NOTIMPL; // the sound has no stream object of its own
        }
        if (withSound_) {
            return MS_E_PURPOSEID;
        }
        if (ShouldFail(ddraw_testing::Call::AddAudioStream)) {
            return VFW_E_NO_AUDIO_HARDWARE;
        }
        // Only records the wish for sound. Decoder and playback are created in OpenFile, when the
        // path is known.
        withSound_ = true;
        return S_OK;
    }
    return MS_E_PURPOSEID;
}

HRESULT MultiMediaStream::OpenFile(LPCWSTR file, DWORD flags) {
    if (file == nullptr) {
        return E_POINTER;
    }
    if (flags != 0) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(lock_);
    if (!initialized_) {
        return MS_E_NOTINIT;
    }
    if (opened_) {
        return MS_E_BUSY;
    }
    // A picture stream is required even if sound was added.
    if (video_ == nullptr) {
        return MS_E_NOSTREAM;
    }
    const std::string path = dshow_media::PosixPathFromWide(file);
    HRESULT failure = VFW_E_NOT_FOUND;
    // Everything is opened into locals first. If the video fails, neither the Movie nor opened_
    // has changed, and OpenFile can be called again.
    std::unique_ptr<dshow_media::VideoDecoder> video =
        dshow_media::VideoDecoder::Open(path, &failure);
    if (video == nullptr) {
        return failure;
    }
    std::unique_ptr<dshow_media::AudioPlayback> audio;
    if (withSound_) {
        // A movie without sound, or on a machine that cannot play it, plays silent.
        if (std::unique_ptr<dshow_media::AudioDecoder> decoder =
                dshow_media::AudioDecoder::Open(path, &failure)) {
            // `failure` may be overwritten here but is not returned any more; a null `audio`
            // simply means silence.
            audio = dshow_media::AudioPlayback::Create(std::move(decoder), nullptr, &failure);
        }
    }
    // Taken while lock_ is held. Code that took the two in the opposite order could deadlock with
    // this.
    std::lock_guard movieLock(movie_->lock);
    // The longer of the two counts: 5 s of video with 5.2 s of sound gives 52000000 units. This
    // must come before the moves below, which empty both locals.
    movie_->duration = std::max(video->Duration(), audio != nullptr ? audio->Duration() : 0);
    movie_->video = std::move(video);
    movie_->audio = std::move(audio);
    opened_ = true;
    return S_OK;
}

HRESULT MultiMediaStream::GetMediaStream(REFMSPID purpose, IMediaStream** stream) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    *stream = nullptr;
    std::lock_guard lock(lock_);
    // The picture stream can be fetched as soon as it is added, even before a file is open.
    if (purpose != MSPID_PrimaryVideo || video_ == nullptr) {
        return MS_E_NOSTREAM;
    }
    video_->AddRef();
    *stream = video_;
    return S_OK;
}

HRESULT MultiMediaStream::SetState(STREAM_STATE state) {
    if (state != STREAMSTATE_RUN && state != STREAMSTATE_STOP) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(movie_->lock);
    if (movie_->video == nullptr) {
        return MS_E_NOTINIT;
    }
    const bool run = state == STREAMSTATE_RUN;
    // Asking for the current state again succeeds without touching clock or sound.
    if (run == movie_->running) {
        return S_OK;
    }
    movie_->running = run;
    if (run) {
        // Clock and sound change under the one lock that StreamSample::Update also takes, so it
        // does not see a half-made change.
        movie_->clock.Start();
        if (movie_->audio != nullptr) {
            movie_->audio->Run();
        }
    } else {
        movie_->clock.Stop();
        if (movie_->audio != nullptr) {
            movie_->audio->Stop();
        }
    }
    return S_OK;
}

HRESULT MultiMediaStream::GetTime(STREAM_TIME* time) {
    if (time == nullptr) {
        return E_POINTER;
    }
    // Needs no open movie: until then the clock can be neither started nor set, and the answer is
    // 0. While running, the time goes on past the duration.
    std::lock_guard lock(movie_->lock);
    *time = movie_->clock.Now();
    return S_OK;
}

HRESULT MultiMediaStream::GetDuration(STREAM_TIME* duration) {
    if (duration == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(movie_->lock);
    if (movie_->video == nullptr) {
        return MS_E_NOTINIT;
    }
    *duration = movie_->duration;
    return S_OK;
}

HRESULT MultiMediaStream::Seek(STREAM_TIME time) {
    std::lock_guard lock(movie_->lock);
    if (movie_->video == nullptr) {
        return MS_E_NOTINIT;
    }
    // With a duration of 50000000, a request for 60000000 lands on 50000000 and a negative one on
    // 0.
    time = std::clamp<STREAM_TIME>(time, 0, movie_->duration);
    // Clock, picture and sound get the same clamped time, and a running stream keeps running from
    // there.
    movie_->clock.Set(time);
    movie_->video->Seek(time);
    if (movie_->audio != nullptr) {
        movie_->audio->Seek(time);
    }
    return S_OK;
}

} // namespace ddraw_internal
