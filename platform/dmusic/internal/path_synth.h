// The synthesiser of one audio path and the sequencer that plays segments on it: the
// source of the path's stream buffer. Its sequencer runs in the mixer's pull, so the music
// moves on exactly as fast as its sound is played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <fluidsynth.h>

#include "dmusic/dmusic.h"
#include "dsound/dsound_stream.h"
#include "smf.h"

namespace dmusic_internal {

// One play of a segment, shared by the path and the segment state that reports on it. Its
// fields are guarded by the lock of the path's synthesiser.
struct PlayState {
    std::shared_ptr<const Sequence> sequence;
    const void* segment = nullptr; // the segment played, for Stop(segment)
    double time = 0;               // the music time reached, within the current repeat
    std::size_t next = 0;          // the next event to send
    std::uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
    DWORD repeatsLeft = 0; // DMUS_SEG_REPEAT_INFINITE: never counted down
    bool playing = false;
};

class PathSynth final : public dsound_stream::Source {
public:
    // Stereo at `rate` from the SoundFont at `soundFont`, with or without reverb; null when
    // the synthesiser cannot be made or the SoundFont not read.
    static std::shared_ptr<PathSynth> Create(const std::string& soundFont, bool reverb, DWORD rate);
    ~PathSynth() override;
    PathSynth(const PathSynth&) = delete;
    PathSynth& operator=(const PathSynth&) = delete;

    std::size_t Read(float* samples, std::size_t frames) override;

    // Plays `state` from `start` (below its sequence's length) in place of the one playing:
    // the synthesiser is reset, then the programs, controllers, tempo and system exclusive
    // messages from before `start` are sent.
    void Start(const std::shared_ptr<PlayState>& state, MUSIC_TIME start);
    // Stops `state` when it is the one playing; its notes are released.
    void Stop(const PlayState* state);
    // Stops what plays when it plays `segment` (null: whatever plays).
    void StopSegment(const void* segment);
    // The music time `state` has reached.
    MUSIC_TIME Seek(const PlayState& state);
    // A segment plays.
    bool Playing();
    // Nothing plays and no note sounds any more.
    bool Idle();
    // Stops everything for good: from now on the path is silent.
    void Close();

private:
    PathSynth(DWORD rate, fluid_settings_t* settings, fluid_synth_t* synth);

    void Render(float* samples, std::size_t frames);
    void RenderTail(float* samples, std::size_t frames);
    void Send(const Sequence& sequence, const Event& event, PlayState& state);
    void End(PlayState& state);

    std::mutex lock_;
    const DWORD rate_;
    fluid_settings_t* const settings_;
    fluid_synth_t* const synth_;
    std::shared_ptr<PlayState> current_;
    std::size_t tailFrames_ = 0; // rendered since the last play ended
    bool closed_ = false;
};

} // namespace dmusic_internal
