// The performance: its DirectMusic and DirectSound objects, its audio paths and the plays
// of segments on them.

#include <mutex>

#include "dsound/dsound_stream.h"
#include "objects.h"
#include "soundfont.h"
#include "test_failures.h"

namespace dmusic_internal {
namespace {

// Volume, pan and effects, as a music buffer offers them.
constexpr DWORD kPathBufferFlags =
    DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX;

// Stereo 16-bit PCM at kSynthRate. One frame is 2 channels of 2 bytes, which gives the block align
// of 4 and kSynthRate * 4 bytes a second; changing the channels or the sample width means changing
// both derived fields with them.
WAVEFORMATEX SynthFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kSynthRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kSynthRate * 4;
    return format;
}

} // namespace

// Yields null when the object is not a Performance, which is how Segment::Download tells a
// performance from other objects.
Performance* FindPerformance(IUnknown* object) {
    return dynamic_cast<Performance*>(object);
}

Performance::~Performance() {
    std::lock_guard lock(lock_);
    CloseDownLocked();
}

bool Performance::Initialized() {
    std::lock_guard lock(lock_);
    return initialized_;
}

// Each of the two objects is taken from the caller when its pointer leads to one, and made here
// otherwise. The members are set only at the end, so a failed call leaves the performance
// uninitialized and it can be tried again. No audio path is made here: the default type and
// channel count are kept for the first play that needs them.
HRESULT Performance::InitAudio(IDirectMusic** directMusic, IDirectSound8** directSound, HWND window,
                               DWORD defaultPathType, DWORD performanceChannels, DWORD /*flags*/,
                               DMUS_AUDIOPARAMS* parameters) {
    std::lock_guard lock(lock_);
    if (initialized_) {
        return DMUS_E_ALREADY_INITED;
    }
    // Type 0 is accepted and means no default path; PlaySegmentEx then answers DMUS_E_NOT_FOUND
    // when it is given no path.
    if (parameters != nullptr ||
        (defaultPathType != 0 && defaultPathType != DMUS_APATH_SHARED_STEREOPLUSREVERB &&
         defaultPathType != DMUS_APATH_DYNAMIC_STEREO)) {
        return E_INVALIDARG;
    }
    if (ShouldFail(dmusic_testing::Call::InitAudio) || SoundFontPath().empty()) {
        return DMUS_E_SYNTHNOTCONFIGURED;
    }

    IDirectSound8* sound = directSound != nullptr ? *directSound : nullptr;
    bool madeSound = false;
    if (sound != nullptr) {
        // The performance holds its own reference to a caller's object, so that the Release in
        // CloseDownLocked balances it.
        sound->AddRef();
    } else {
        if (const HRESULT made = DirectSoundCreate8(nullptr, &sound, nullptr); FAILED(made)) {
            return made;
        }
        madeSound = true;
        // The cooperative level is set only on an object made here; one the caller brought keeps
        // the level it has.
        if (window != nullptr) {
            sound->SetCooperativeLevel(window, DSSCL_PRIORITY);
        }
    }
    IDirectMusic* music = directMusic != nullptr ? *directMusic : nullptr;
    bool madeMusic = false;
    if (music != nullptr) {
        music->AddRef();
    } else {
        music = new DirectMusicObject();
        madeMusic = true;
    }
    // What was made goes back to the caller with a reference of its own.
    if (madeSound && directSound != nullptr) {
        sound->AddRef();
        *directSound = sound;
    }
    if (madeMusic && directMusic != nullptr) {
        music->AddRef();
        *directMusic = music;
    }
    // The references taken or made above pass to the members and are given back in
    // CloseDownLocked.
    directSound_ = sound;
    directMusic_ = music;
    defaultPathType_ = defaultPathType;
    defaultChannels_ = performanceChannels;
    initialized_ = true;
    return S_OK;
}

HRESULT Performance::CloseDown() {
    std::lock_guard lock(lock_);
    CloseDownLocked();
    return S_OK;
}

// The caller must hold lock_. Afterwards the members are as before InitAudio, so the performance
// can be initialized again, and a second close finds nothing to release.
void Performance::CloseDownLocked() {
    for (AudioPath* path : paths_) {
        // The buffer is closed explicitly because Release may not destroy the path: a caller of
        // CreateStandardAudioPath can still hold a reference to it.
        path->Buffer().Close();
        path->Release();
    }
    paths_.clear();
    // defaultPath_ holds no reference of its own, it points at an entry of paths_, so it has to be
    // cleared along with the list.
    defaultPath_ = nullptr;
    if (directSound_ != nullptr) {
        directSound_->Release();
        directSound_ = nullptr;
    }
    if (directMusic_ != nullptr) {
        directMusic_->Release();
        directMusic_ = nullptr;
    }
    initialized_ = false;
}

HRESULT Performance::CreateStandardAudioPath(DWORD type, DWORD performanceChannels, BOOL activate,
                                             IDirectMusicAudioPath** path) {
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    *path = nullptr;
    std::lock_guard lock(lock_);
    AudioPath* made = nullptr;
    if (const HRESULT result =
            CreatePathLocked(type, performanceChannels, activate != FALSE, &made);
        FAILED(result)) {
        return result;
    }
    // The first reference belongs to paths_ and this one to the caller, who can therefore release
    // the path while the performance goes on using it.
    made->AddRef();
    *path = made;
    return S_OK;
}

// The caller must hold lock_. The path handed back is borrowed: its one reference belongs to
// paths_, so whoever passes it on outside must add another, as CreateStandardAudioPath does. A
// path joins the list only after its synth and its stream exist, so a failure leaves paths_
// unchanged.
HRESULT Performance::CreatePathLocked(DWORD type, DWORD performanceChannels, bool active,
                                      AudioPath** path) {
    if (!initialized_) {
        return DMUS_E_NOT_INIT;
    }
    if (type != DMUS_APATH_SHARED_STEREOPLUSREVERB && type != DMUS_APATH_DYNAMIC_STEREO) {
        return DMUS_E_TYPE_UNSUPPORTED;
    }
    if (ShouldFail(dmusic_testing::Call::CreateStandardAudioPath)) {
        return E_OUTOFMEMORY;
    }
    // The two path types differ here only in the second argument, which is true for the shared
    // stereo-plus-reverb type.
    std::shared_ptr<PathSynth> synth =
        PathSynth::Create(SoundFontPath(), type == DMUS_APATH_SHARED_STEREOPLUSREVERB, kSynthRate);
    if (synth == nullptr) {
        return DMUS_E_SYNTHNOTCONFIGURED;
    }
    WAVEFORMATEX format = SynthFormat();
    // The description points at the local format, which therefore has to live until the stream
    // buffer has been created.
    const DSBUFFERDESC description{sizeof(DSBUFFERDESC), kPathBufferFlags, 0, 0, &format, {}};
    IDirectSoundBuffer8* stream = nullptr;
    if (const HRESULT result = dsound_stream::CreateStreamBuffer(
            directSound_, description, synth, dsound_stream::Line::Synthesizer, &stream);
        FAILED(result)) {
        return result;
    }
    // The buffer and the path share one synth. The buffer must be given it first, since the next
    // statement moves it into the path.
    auto* buffer = new PathBuffer(stream, synth);
    auto* made = new AudioPath(this, std::move(synth), buffer, performanceChannels, active);
    paths_.push_back(made);
    *path = made;
    return S_OK;
}

// Finds the path, takes a fresh PlayState from the segment and starts it on the path's buffer. The
// caller's state pointer is cleared first, so it is null after every failure. The segment name,
// transition, flags, start time and from arguments have no effect.
HRESULT Performance::PlaySegmentEx(IUnknown* source, WCHAR* /*segmentName*/,
                                   IUnknown* /*transition*/, DWORD /*flags*/,
                                   LONGLONG /*startTime*/, IDirectMusicSegmentState** segmentState,
                                   IUnknown* /*from*/, IUnknown* audioPath) {
    if (segmentState != nullptr) {
        *segmentState = nullptr;
    }
    Segment* segment = FindSegment(source);
    if (segment == nullptr) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(lock_);
    // The member is read directly because lock_ is already held here; Initialized() would lock it
    // again.
    if (!initialized_) {
        return DMUS_E_NOT_INIT;
    }
    AudioPath* path = FindAudioPath(audioPath);
    if (audioPath == nullptr) {
        // The default path is made by the first play that names no path and reused by later ones
        // until the performance is closed.
        if (defaultPath_ == nullptr) {
            if (defaultPathType_ == 0) {
                return DMUS_E_NOT_FOUND;
            }
            if (const HRESULT made =
                    CreatePathLocked(defaultPathType_, defaultChannels_, true, &defaultPath_);
                FAILED(made)) {
                return made;
            }
        }
        path = defaultPath_;
    }
    // Refuses an object that is not an audio path as well as a path that belongs to another
    // performance.
    if (path == nullptr || path->Owner() != this) {
        return E_INVALIDARG;
    }
    if (!path->Active()) {
        return DMUS_E_AUDIOPATH_INACTIVE;
    }
    MUSIC_TIME start = 0;
    std::shared_ptr<PlayState> state = segment->NewPlay(&start);
    path->Buffer().StartPlay(state, start);
    // The state object is made only on request. It gets the synth and the same PlayState the
    // buffer was given, which is what lets Stop and GetSeek find this one play later.
    if (segmentState != nullptr) {
        *segmentState = new SegmentState(path->Synth(), std::move(state));
    }
    return S_OK;
}

// A segment state takes precedence and stops just its own play; the segment argument is then not
// looked at. Otherwise the request goes to the synth of each path in paths_. The time and flags
// are ignored, so a stop is not scheduled for later.
HRESULT Performance::Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* segmentState,
                          MUSIC_TIME /*time*/, DWORD /*flags*/) {
    std::lock_guard lock(lock_);
    if (segmentState != nullptr) {
        auto* state = dynamic_cast<SegmentState*>(segmentState);
        if (state == nullptr) {
            return E_INVALIDARG;
        }
        state->Synth().Stop(state->State());
        return S_OK;
    }
    // Keeps a null segment, which is passed on to the synths as null, apart from an object that is
    // not a Segment, which is refused.
    const Segment* which = segment != nullptr ? FindSegment(segment) : nullptr;
    if (segment != nullptr && which == nullptr) {
        return E_INVALIDARG;
    }
    for (AudioPath* path : paths_) {
        path->Synth()->StopSegment(which);
    }
    return S_OK;
}

} // namespace dmusic_internal
