// The objects of the DirectMusic layer.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "com_object.h"
#include "dmusic/dmusic.h"
#include "path_synth.h"
#include "smf.h"

namespace dmusic_internal {

// The rate the synthesisers render at; the mixer converts it to its output's.
inline constexpr DWORD kSynthRate = 44100;

class DirectMusicObject final : public ComObject<IDirectMusic> {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusic}, result);
    }
};

class Segment final : public ComObject<IDirectMusicSegment8> {
public:
    explicit Segment(Sequence sequence)
        : sequence_(std::make_shared<const Sequence>(std::move(sequence))) {}

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusicSegment8}, result);
    }
    HRESULT SetRepeats(DWORD repeats) override;
    HRESULT SetStartPoint(MUSIC_TIME start) override;
    HRESULT Download(IUnknown* audioPath) override;

    // A new play of the segment with its current start point and repeats.
    std::shared_ptr<PlayState> NewPlay(MUSIC_TIME* start);

private:
    const std::shared_ptr<const Sequence> sequence_;
    std::mutex lock_;
    DWORD repeats_ = 0;
    MUSIC_TIME start_ = 0;
};

class SegmentState final : public ComObject<IDirectMusicSegmentState> {
public:
    SegmentState(std::shared_ptr<PathSynth> synth, std::shared_ptr<PlayState> state)
        : synth_(std::move(synth)), state_(std::move(state)) {}

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusicSegmentState}, result);
    }
    HRESULT GetSeek(MUSIC_TIME* seek) override;

    // The performance stops the play through these.
    PathSynth& Synth() const { return *synth_; }
    const PlayState* State() const { return state_.get(); }

private:
    const std::shared_ptr<PathSynth> synth_;
    const std::shared_ptr<PlayState> state_;
};

// The sound buffer of an audio path: the stream buffer that plays the path's synthesiser,
// which it starts when a segment starts and stops once the path has fallen silent (or, for
// SetFX, once no segment plays). Its status is PLAYING while a segment plays.
class PathBuffer final : public ComObject<IDirectSoundBuffer8> {
public:
    PathBuffer(IDirectSoundBuffer8* stream, std::shared_ptr<PathSynth> synth)
        : stream_(stream), synth_(std::move(synth)) {}

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectSoundBuffer8, IID_IDirectSoundBuffer}, result);
    }
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;
    HRESULT SetFX(DWORD count, const DSEFFECTDESC* effects, DWORD* results) override;
    HRESULT GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId,
                            LPVOID* result) override;

    // Plays `state` from `start` on the path and lets the stream buffer pull it.
    void StartPlay(const std::shared_ptr<PlayState>& state, MUSIC_TIME start);
    // Silences the path for good.
    void Close();

private:
    ~PathBuffer() override;
    // Stops the stream buffer when the path has fallen silent (the control lock held).
    void SettleLocked();

    IDirectSoundBuffer8* const stream_;
    const std::shared_ptr<PathSynth> synth_;
    // Keeps a status check from stopping the stream while a play starts.
    std::mutex control_;
};

class AudioPath final : public ComObject<IDirectMusicAudioPath> {
public:
    AudioPath(const void* owner, std::shared_ptr<PathSynth> synth, PathBuffer* buffer,
              DWORD channels, bool active)
        : owner_(owner), synth_(std::move(synth)), buffer_(buffer), channels_(channels),
          active_(active) {}

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusicAudioPath}, result);
    }
    HRESULT GetObjectInPath(DWORD performanceChannel, DWORD stage, DWORD buffer, REFGUID object,
                            DWORD index, REFGUID interfaceId, void** result) override;

    const void* Owner() const { return owner_; }
    bool Active() const { return active_; }
    const std::shared_ptr<PathSynth>& Synth() const { return synth_; }
    PathBuffer& Buffer() const { return *buffer_; }

private:
    ~AudioPath() override;

    const void* const owner_; // the performance that made it
    const std::shared_ptr<PathSynth> synth_;
    PathBuffer* const buffer_;
    const DWORD channels_;
    const bool active_;
};

class Performance final : public ComObject<IDirectMusicPerformance8> {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusicPerformance8}, result);
    }
    HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound8** directSound, HWND window,
                      DWORD defaultPathType, DWORD performanceChannels, DWORD flags,
                      DMUS_AUDIOPARAMS* parameters) override;
    HRESULT CloseDown() override;
    HRESULT CreateStandardAudioPath(DWORD type, DWORD performanceChannels, BOOL activate,
                                    IDirectMusicAudioPath** path) override;
    HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                          LONGLONG startTime, IDirectMusicSegmentState** segmentState,
                          IUnknown* from, IUnknown* audioPath) override;
    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* segmentState,
                 MUSIC_TIME time, DWORD flags) override;

    bool Initialized();

private:
    ~Performance() override;
    HRESULT CreatePathLocked(DWORD type, DWORD performanceChannels, bool active, AudioPath** path);
    void CloseDownLocked();

    std::mutex lock_;
    bool initialized_ = false;
    IDirectMusic* directMusic_ = nullptr;
    IDirectSound8* directSound_ = nullptr;
    DWORD defaultPathType_ = 0;
    DWORD defaultChannels_ = 0;
    AudioPath* defaultPath_ = nullptr;
    std::vector<AudioPath*> paths_; // every path made, with a reference each
};

class Loader final : public ComObject<IDirectMusicLoader8> {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        return Answer(interfaceId, {IID_IDirectMusicLoader8}, result);
    }
    HRESULT GetObject(DMUS_OBJECTDESC* description, REFIID interfaceId, void** result) override;
    HRESULT LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                               void** result) override;
};

// Our object behind an interface pointer, or null.
Segment* FindSegment(IUnknown* object);
AudioPath* FindAudioPath(IUnknown* object);
Performance* FindPerformance(IUnknown* object);

} // namespace dmusic_internal
