// The sequencer device: a Standard MIDI file played by DirectMusic (our FluidSynth
// synthesiser) on an audio path of its own, heard on the mixer's synthesiser line.

#include "com_ref.h"
#include "dmusic/dmusic.h"
#include "mci_device.h"

namespace winmm_internal {
namespace {

constexpr DWORD kPerformanceChannels = 16;

// Open loads the segment and builds the performance, the path and the buffer that the other
// methods use. Play, Resume and Seek steer by start_, the position that Halt saves and Start plays
// from, so a pause is a halt that remembers it may be resumed. playing_ and paused_ are never both
// true.
class SequencerDevice final : public Device {
public:
    // Copes with an Open that failed halfway: Halt leaves the COM objects alone unless a play is
    // running, and CloseDown is called only if the performance was created. The buffer, path and
    // segment are released before the performance is closed.
    ~SequencerDevice() override {
        Halt();
        buffer_.Reset();
        path_.Reset();
        segment_.Reset();
        if (performance_) {
            performance_->CloseDown();
        }
    }

    MCIERROR Open(const std::vector<std::uint8_t>& bytes, IDirectSound8* directSound) {
        ComRef<IDirectMusicLoader8> loader;
        if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IDirectMusicLoader8, loader.PutVoid()))) {
            return MCIERR_SEQ_NOMIDIPRESENT;
        }
        DMUS_OBJECTDESC description{};
        description.dwSize = sizeof(description);
        description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
        description.guidClass = CLSID_DirectMusicSegment;
        description.llMemLength = static_cast<LONGLONG>(bytes.size());
        description.pbMemData = const_cast<BYTE*>(bytes.data());
        if (FAILED(loader->GetObject(&description, IID_IDirectMusicSegment8, segment_.PutVoid()))) {
            return MCIERR_INVALID_FILE;
        }
        // InitAudio takes the address of a DirectSound pointer, and giving it one already set
        // makes the performance play through the caller's object.
        IDirectSound8* sound = directSound;
        if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IDirectMusicPerformance8, performance_.PutVoid())) ||
            FAILED(performance_->InitAudio(nullptr, &sound, nullptr, 0, kPerformanceChannels,
                                           DMUS_AUDIOF_ALL, nullptr)) ||
            FAILED(performance_->CreateStandardAudioPath(
                DMUS_APATH_SHARED_STEREOPLUSREVERB, kPerformanceChannels, TRUE, path_.Put()))) {
            return MCIERR_SEQ_NOMIDIPRESENT;
        }
        // The buffer is kept so that SegmentSounding can ask whether it still plays.
        if (FAILED(path_->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                          IID_IDirectSoundBuffer8, buffer_.PutVoid())) ||
            FAILED(segment_->Download(path_.Get()))) {
            return MCIERR_HARDWARE;
        }
        return 0;
    }

    // Any `to`, or a `from` other than 0, is refused before Halt, so a running play goes on
    // undisturbed. With no `from` the play continues at the position Halt saved; `from 0` starts
    // over.
    MCIERROR Play(const Playback& /*playback*/, const PlayRange& range) override {
        if (range.to || (range.from && *range.from != 0)) {
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
        Halt();
        // Must follow Halt, which would otherwise overwrite start_ with the position reached.
        if (range.from) {
            start_ = 0;
        }
        return Start();
    }
    MCIERROR Stop() override {
        Halt();
        return 0;
    }
    MCIERROR Pause() override {
        if (playing_) {
            Halt();
            // Set after Halt, which clears it. A second pause finds playing_ false and leaves
            // paused_ as it is.
            paused_ = true;
        }
        return 0;
    }
    MCIERROR Resume(const Playback& /*playback*/) override {
        if (!paused_) {
            return 0;
        }
        paused_ = false;
        return Start();
    }
    MCIERROR Seek(const SeekTarget& target) override {
        if (target.place == SeekTarget::Place::End ||
            (target.place == SeekTarget::Place::Time && target.milliseconds != 0)) {
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
        Halt();
        start_ = 0;
        return 0;
    }
    MCIERROR Status(const std::vector<std::string>& words, std::string& reply) override {
        if (words == std::vector<std::string>{"mode"}) {
            reply = ModeText(CurrentMode());
        } else if (words == std::vector<std::string>{"ready"}) {
            reply = "true";
        } else if (words == std::vector<std::string>{"time", "format"}) {
            reply = "milliseconds";
        } else {
            return words.empty() ? MCIERR_MISSING_PARAMETER : MCIERR_UNSUPPORTED_FUNCTION;
        }
        return 0;
    }
    MCIERROR Set(const std::vector<std::string>& words) override {
        return SetTimeFormat(words).value_or(words.empty() ? MCIERR_MISSING_PARAMETER
                                                           : MCIERR_UNSUPPORTED_FUNCTION);
    }
    Mode CurrentMode() override {
        if (playing_) {
            return Mode::Playing;
        }
        return paused_ ? Mode::Paused : Mode::Stopped;
    }
    // Reports an end once: Halt clears playing_, so later calls return false until another play
    // starts.
    bool TakeEnd() override {
        if (!playing_ || SegmentSounding()) {
            return false;
        }
        Halt();
        return true;
    }
    bool NeedsPolling() override { return playing_; }

private:
    // Plays from the kept start; a start at (or past) the end is a play that is done at once.
    MCIERROR Start() {
        // A refused start point rewinds to 0 and returns success with playing_ still false, so the
        // play after it begins at the start.
        if (FAILED(segment_->SetStartPoint(start_))) {
            start_ = 0;
            return 0;
        }
        if (FAILED(performance_->PlaySegmentEx(segment_.Get(), nullptr, nullptr, 0, 0, state_.Put(),
                                               nullptr, path_.Get()))) {
            return MCIERR_HARDWARE;
        }
        playing_ = true;
        return 0;
    }
    // Ends a play, keeping where it had come to.
    void Halt() {
        // Cleared even when nothing plays, so that a stop, seek or play on a paused device drops
        // the pause.
        paused_ = false;
        if (!playing_) {
            return;
        }
        playing_ = false;
        MUSIC_TIME reached = 0;
        // Asked before Stop and before state_ is released; if it fails, start_ keeps its older
        // value.
        if (SUCCEEDED(state_->GetSeek(&reached))) {
            start_ = reached;
        }
        performance_->Stop(nullptr, state_.Get(), 0, 0);
        state_.Reset();
    }
    bool SegmentSounding() {
        DWORD status = 0;
        // A failed GetStatus counts as silence, so TakeEnd then treats the play as over.
        return SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
    }

    ComRef<IDirectMusicPerformance8> performance_;
    ComRef<IDirectMusicSegment8> segment_;
    ComRef<IDirectMusicAudioPath> path_;
    ComRef<IDirectSoundBuffer8> buffer_;
    ComRef<IDirectMusicSegmentState> state_;
    MUSIC_TIME start_ = 0; // where the next play starts, in music time
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace

MCIERROR OpenSequencerDevice(const std::string& path, IDirectSound8* directSound,
                             std::unique_ptr<Device>& device) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        return MCIERR_FILE_NOT_FOUND;
    }
    auto sequencer = std::make_unique<SequencerDevice>();
    if (const MCIERROR opened = sequencer->Open(*bytes, directSound); opened != 0) {
        return opened;
    }
    // Reached only when Open succeeded, so a failed open leaves the caller's `device` untouched.
    device = std::move(sequencer);
    return 0;
}

} // namespace winmm_internal
