// What the mixer plays of one secondary buffer: its samples (its own memory or a stream),
// play state and cursor, gains, rate, effects and notifications. Every function runs with
// the mixer's lock held.
//
// The cursor counts source frames in 32.32 fixed point from an origin frame that moves on
// after every render. Decoded frames (and the effects applied to them, once each) wait in a
// small window from the frame before the cursor onwards, which the cubic interpolation
// reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dsound/dsound_stream.h"
#include "effect.h"
#include "mixer.h"
#include "sample_format.h"

namespace dsound_internal {

struct Notification {
    DWORD frame; // 0 to the frame count (the end); unused for stop notifications
    bool atStop;
    HANDLE event;
};

class Voice {
public:
    // Over `bytes` of the buffer's memory at `data` (whole frames are played).
    Voice(Mixer& mixer, const SampleFormat& format, const std::uint8_t* data, DWORD bytes,
          dsound_stream::Line line);
    // Over a stream.
    Voice(Mixer& mixer, const SampleFormat& format, std::shared_ptr<dsound_stream::Source> source,
          dsound_stream::Line line);
    // Leaves the mixer's playing list (the mixer's lock held).
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    bool IsPlaying() const { return playing_; }
    bool IsLooping() const { return looping_; }
    bool IsStream() const { return source_ != nullptr; }
    DWORD FrameCount() const { return frames_; }

    // Starts from the cursor (a playing voice only takes the looping flag).
    void Play(bool looping);
    // Keeps the cursor; adds the stop notifications' events to `events`.
    void Stop(std::vector<HANDLE>& events);
    // Moves the cursor to `frame` (below the frame count).
    void Seek(DWORD frame);
    DWORD PlayFrame() const;
    DWORD WriteFrame() const;

    void SetGains(float left, float right);
    void SetFrequency(DWORD hertz); // 0: the format's rate

    const std::vector<std::shared_ptr<Effect>>& Effects() const { return effects_; }
    void SetEffects(std::vector<std::shared_ptr<Effect>> effects);
    void SetNotifications(std::vector<Notification> notifications);

    // Adds `frames` frames into the interleaved stereo `out` at the output's `rate`; adds
    // the events of the notifications passed to `events`. False once the voice has stopped.
    bool Render(float* out, std::size_t frames, DWORD rate, std::vector<HANDLE>& events);

private:
    // Frames the window holds: the most a part of a render may read.
    static constexpr std::size_t kWindowFrames = 2048;

    std::size_t RenderPart(float* out, std::size_t frames, std::uint64_t step,
                           std::vector<HANDLE>& events);
    void Decode(std::int64_t end);
    void DecodeBuffer(std::int64_t first, std::int64_t count, float* to) const;
    void Resample(float* out, std::size_t frames, std::uint64_t step) const;
    void Notify(std::int64_t passed, std::vector<HANDLE>& events) const;
    void MoveOrigin(std::int64_t passed);
    void Finish(std::vector<HANDLE>& events);
    void ResetWindow();

    Mixer& mixer_;
    SampleFormat format_;
    const std::uint8_t* data_ = nullptr;
    DWORD frames_ = 0;
    std::shared_ptr<dsound_stream::Source> source_;
    dsound_stream::Line line_;

    bool playing_ = false;
    bool looping_ = false;
    DWORD origin_ = 0;           // buffer frame (or stream frame) at cursor 0
    std::uint64_t position_ = 0; // 32.32 frames from the origin, below 2^32 between renders
    // Decoded frames, window_[0] holding frame -1 from the origin; decoded up to decodedEnd_.
    std::vector<float> window_;
    std::int64_t decodedEnd_ = -1;
    std::optional<std::int64_t> streamEnd_; // where a stream's data ended, from the origin
    bool sourceEnded_ = false;              // the stream's Read gave fewer frames than asked

    DWORD frequency_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
    std::vector<std::shared_ptr<Effect>> effects_;
    std::vector<Notification> notifications_;
};

} // namespace dsound_internal
