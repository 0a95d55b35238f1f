// Plays stretches of a clip (a wave file's samples, a disc's silence) through stream buffers
// of MCI's DirectSound object, and keeps the position a play has come to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "com_ref.h"
#include "dsound/dsound.h"
#include "dsound/dsound_stream.h"
#include "wakeup.h"
#include "wave_reader.h"

namespace winmm_internal {

// Frames of float samples, made on demand.
class Clip {
public:
    virtual ~Clip() = default;
    virtual WORD Channels() const = 0;
    virtual DWORD Rate() const = 0;
    virtual std::uint64_t Frames() const = 0;
    // Frames [first, first + count), all inside the clip, interleaved.
    virtual void Fill(float* samples, std::uint64_t first, std::size_t count) const = 0;
};

std::shared_ptr<const Clip> MakeWaveClip(WaveData wave);
std::shared_ptr<const Clip> MakeSilentClip(DWORD rate, WORD channels, std::uint64_t frames);

// Milliseconds and frames at `rate`: a time becomes the first frame at or after it, and a
// frame the time it starts in, so that a time read back from its frame is itself.
std::uint64_t FramesOf(DWORD milliseconds, DWORD rate);
DWORD MillisecondsOf(std::uint64_t frames, DWORD rate);

// Where plays go: MCI's DirectSound object, and the watcher to wake when one runs out.
struct Playback {
    IDirectSound8* directSound = nullptr;
    std::shared_ptr<Wakeup> wakeup;
};

class ClipPlayer {
public:
    ClipPlayer(std::shared_ptr<const Clip> clip, dsound_stream::Line line);
    ~ClipPlayer();
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    const Clip& GetClip() const { return *clip_; }
    // Plays from the position up to frame `to` (above the position, within the clip) in
    // place of any play; false when the stream cannot be made.
    bool Play(const Playback& playback, std::uint64_t to);
    // Ends the play; the position stays where it had come to.
    void Halt();
    // A play runs (it may have run out without TakeEnd having seen it yet).
    bool Playing() const { return source_ != nullptr; }
    // True once for a play that ran to its end, which then ends with the position there.
    bool TakeEnd();
    std::uint64_t Position() const;
    // Ends any play first.
    void SetPosition(std::uint64_t frame);

private:
    class Source;

    const std::shared_ptr<const Clip> clip_;
    const dsound_stream::Line line_;
    ComRef<IDirectSoundBuffer8> buffer_;
    std::shared_ptr<Source> source_;
    std::uint64_t position_ = 0; // while no play runs
};

} // namespace winmm_internal
