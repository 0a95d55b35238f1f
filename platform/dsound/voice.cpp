// A buffer's voice: decoding, effects, cubic resampling, the end of one-shot sounds and the
// notifications.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "voice.h"

namespace dsound_internal {
namespace {

// Adds one sound, from a buffer in memory or a stream source, to interleaved stereo float output.
// Render repeats RenderPart, which decodes ahead into window_, resamples from there, collects the
// events of passed notifications and then finishes the voice or moves the window on. origin_ is
// the whole frame the play cursor stands on; position_ (32.32 fixed point), decodedEnd_ and
// streamEnd_ are all counted from it, so they have to change together. Events are only appended to
// the caller's vector, never signalled here.
constexpr std::uint64_t kWholeFrame = std::uint64_t{1} << 32;
// 2 to the power of -32: turns the low half of a position into the cubic's t, so 0x80000000 gives
// 0.5.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Catmull-Rom through p1 (t = 0) and p2 (t = 1).
inline float Cubic(float p0, float p1, float p2, float p3, float t) {
    return p1 +
           0.5f * t *
               (p2 - p0 +
                t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

// The % operator keeps the sign of the value; this brings the rest into 0 to divisor - 1, so
// Modulo(-1, 100) is 99. The divisor must be positive.
std::int64_t Modulo(std::int64_t value, std::int64_t divisor) {
    const std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

} // namespace

// The sample memory is not copied, so it has to outlive the voice. Bytes after the last whole
// frame are ignored.
Voice::Voice(Mixer& mixer, const SampleFormat& format, const std::uint8_t* data, DWORD bytes,
             dsound_stream::Line line)
    : mixer_(mixer), format_(format), data_(data),
      frames_(bytes / static_cast<DWORD>(format.blockAlign)), line_(line),
      window_(kWindowFrames * static_cast<std::size_t>(format.channels)) {}

Voice::Voice(Mixer& mixer, const SampleFormat& format,
             std::shared_ptr<dsound_stream::Source> source, dsound_stream::Line line)
    : mixer_(mixer), format_(format), source_(std::move(source)), line_(line),
      window_(kWindowFrames * static_cast<std::size_t>(format.channels)) {}

// Takes the voice off the mixer so that no pointer to it is left there; this also runs for a voice
// that is already stopped.
Voice::~Voice() {
    mixer_.RemoveVoiceLocked(this);
}

void Voice::Play(bool looping) {
    looping_ = looping;
    // On a playing voice only the loop mode changes. An empty buffer has nothing to play, and a
    // stream whose source has run out cannot be started again.
    if (playing_ || (source_ == nullptr && frames_ == 0) || sourceEnded_) {
        return;
    }
    playing_ = true;
    // A buffer's memory may have changed while it was stopped; a stream goes on from the
    // frames it has already handed out.
    if (source_ == nullptr) {
        ResetWindow();
    }
    mixer_.AddVoiceLocked(this);
}

void Voice::Stop(std::vector<HANDLE>& events) {
    if (!playing_) {
        return;
    }
    playing_ = false;
    mixer_.RemoveVoiceLocked(this);
    // A buffer keeps its whole frame (the mixer moves the origin on after every render); a
    // stream keeps what it has decoded for the next Play.
    if (source_ == nullptr) {
        position_ = 0;
    }
    // Reached only when the voice was playing, so stopping twice reports the stop once.
    for (const Notification& notification : notifications_) {
        if (notification.atStop) {
            events.push_back(notification.event);
        }
    }
}

void Voice::Seek(DWORD frame) {
    origin_ = frame;
    position_ = 0;
    // The window's frames are counted from the old origin and would be wrong for the new one.
    ResetWindow();
}

DWORD Voice::PlayFrame() const {
    return origin_;
}

DWORD Voice::WriteFrame() const {
    if (!playing_ || decodedEnd_ <= 0) {
        return origin_;
    }
    // Everything decoded is already fixed, so writing may start behind it. A buffer wraps: origin
    // 990 with 20 frames decoded in a buffer of 1000 gives 10. A stream's count just runs on.
    const std::int64_t ahead = static_cast<std::int64_t>(origin_) + decodedEnd_;
    return source_ != nullptr ? static_cast<DWORD>(ahead)
                              : static_cast<DWORD>(Modulo(ahead, std::max<DWORD>(frames_, 1)));
}

void Voice::SetGains(float left, float right) {
    gainLeft_ = left;
    gainRight_ = right;
}

void Voice::SetFrequency(DWORD hertz) {
    frequency_ = hertz;
}

void Voice::SetEffects(std::vector<std::shared_ptr<Effect>> effects) {
    effects_ = std::move(effects);
}

void Voice::SetNotifications(std::vector<Notification> notifications) {
    notifications_ = std::move(notifications);
}

bool Voice::Render(float* out, std::size_t frames, DWORD rate, std::vector<HANDLE>& events) {
    const DWORD hertz = frequency_ != 0 ? frequency_ : format_.rate;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives
    // 0x80000000, half a frame. A frequency of 0 means the format's own rate.
    const std::uint64_t step = (static_cast<std::uint64_t>(hertz) << 32) / rate;
    while (frames > 0 && playing_) {
        const std::size_t done = RenderPart(out, frames, step, events);
        out += 2 * done;
        frames -= done;
    }
    return playing_;
}

std::size_t Voice::RenderPart(float* out, std::size_t frames, std::uint64_t step,
                              std::vector<HANDLE>& events) {
    // The window holds frame -1 up to three frames past the last one passed.
    const std::uint64_t room = (static_cast<std::uint64_t>(kWindowFrames - 5) << 32) - position_;
    // This limit keeps the decoding below inside the window: its end is at most kWindowFrames - 2,
    // which takes kWindowFrames - 1 slots with frame -1.
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, room / step));

    // The end is counted from origin_. A looping buffer has none, and a stream has none until a
    // short read has shown it.
    std::optional<std::int64_t> end = streamEnd_;
    if (source_ == nullptr && !looping_) {
        end = static_cast<std::int64_t>(frames_) - origin_;
    }
    bool ends = false;
    if (end) {
        const std::uint64_t endPosition =
            static_cast<std::uint64_t>(std::max<std::int64_t>(*end, 0)) << 32;
        // Already at the end, as after a Seek to the end of a one-shot buffer: finish without
        // output.
        if (position_ >= endPosition) {
            Finish(events);
            return 0;
        }
        // Rounded up, so that every output frame starting before the end is made: 10 frames left
        // at a step of 1.5 give 7, at 0, 1.5 and so on to 9.
        const std::uint64_t toEnd = (endPosition - position_ + step - 1) / step;
        if (toEnd <= count) {
            count = static_cast<std::size_t>(toEnd);
            ends = true;
        }
    }

    std::uint64_t last = position_ + count * step;
    // The cubic at frame i reads frames i - 1 to i + 2, so decoding has to reach i + 3, exclusive.
    Decode(static_cast<std::int64_t>(last >> 32) + 3);
    // A stream may have ended in what was just decoded.
    if (!end && streamEnd_) {
        const std::uint64_t endPosition =
            static_cast<std::uint64_t>(std::max<std::int64_t>(*streamEnd_, 0)) << 32;
        // Cut the part at the newly found end. An end further on is left in streamEnd_ for a later
        // part. The min keeps the unsigned difference from wrapping if the end lies behind
        // position_.
        if (endPosition <= last) {
            count = static_cast<std::size_t>(
                (endPosition - std::min(endPosition, position_) + step - 1) / step);
            last = position_ + count * step;
            ends = true;
        }
    }
    Resample(out, count, step);
    position_ = last;
    const auto passed = static_cast<std::int64_t>(last >> 32);
    // Offsets are measured from origin_, so this has to come before Finish or MoveOrigin changes
    // it. Streams report no offsets.
    if (source_ == nullptr) {
        Notify(passed, events);
    }
    if (ends) {
        Finish(events);
    } else {
        MoveOrigin(passed);
    }
    return count;
}

void Voice::Decode(std::int64_t end) {
    // Only frames not yet in the window are decoded and sent through the effects, so a later part
    // does not process the kept ones again.
    if (end <= decodedEnd_) {
        return;
    }
    const int channels = format_.channels;
    // Frame -1 is in slot 0, so frame n is in slot n + 1.
    float* const fresh = window_.data() + (decodedEnd_ + 1) * channels;
    const std::int64_t count = end - decodedEnd_;
    if (source_ == nullptr) {
        DecodeBuffer(decodedEnd_, count, fresh);
    } else {
        // Frame -1 is silence before the stream's first frame.
        float* to = fresh;
        std::int64_t first = decodedEnd_;
        if (first < 0) {
            std::fill(to, to + channels, 0.0f);
            to += channels;
            first = 0;
        }
        const auto wanted = static_cast<std::size_t>(end - first);
        // The min guards against a source that claims more frames than it was asked for.
        const std::size_t got = sourceEnded_ ? 0 : std::min(source_->Read(to, wanted), wanted);
        if (got < wanted) {
            std::fill(to + got * channels, to + wanted * channels, 0.0f);
            if (!streamEnd_) {
                // With first at 100, 50 frames wanted and 20 read, the end is 120 and the other 30
                // are silence. One short read ends the source for good: it is not read again.
                streamEnd_ = first + static_cast<std::int64_t>(got);
            }
            sourceEnded_ = true;
        }
    }
    for (const std::shared_ptr<Effect>& effect : effects_) {
        effect->Process(fresh, static_cast<std::size_t>(count));
    }
    decodedEnd_ = end;
}

void Voice::DecodeBuffer(std::int64_t first, std::int64_t count, float* to) const {
    const int channels = format_.channels;
    const auto frames = static_cast<std::int64_t>(frames_);
    std::int64_t frame = static_cast<std::int64_t>(origin_) + first;
    // Copies in runs that stop at the buffer's edges. Looping over 100 frames from frame -1 takes
    // frame 99 and then goes on at 0; without looping, frames outside the buffer are silence.
    while (count > 0) {
        std::int64_t run = 0;
        bool silent = false;
        if (looping_) {
            frame = Modulo(frame, frames);
            run = std::min(count, frames - frame);
        } else if (frame < 0) {
            run = std::min(count, -frame);
            silent = true;
        } else if (frame >= frames) {
            run = count;
            silent = true;
        } else {
            run = std::min(count, frames - frame);
        }
        const auto samples = static_cast<std::size_t>(run * channels);
        if (silent) {
            std::fill(to, to + samples, 0.0f);
        } else if (format_.bitsPerSample == 16) {
            const std::uint8_t* from = data_ + frame * format_.blockAlign;
            for (std::size_t i = 0; i < samples; ++i) {
                std::int16_t sample;
                // Copied bytewise because the buffer's memory need not be aligned for 16-bit
                // reads.
                std::memcpy(&sample, from + 2 * i, sizeof sample);
                to[i] = static_cast<float>(sample) * (1.0f / 32768.0f);
            }
        } else {
            const std::uint8_t* from = data_ + frame * format_.blockAlign;
            for (std::size_t i = 0; i < samples; ++i) {
                // 8-bit samples are unsigned around 128: 0 becomes -1 and 128 becomes 0.
                to[i] = static_cast<float>(static_cast<int>(from[i]) - 128) * (1.0f / 128.0f);
            }
        }
        to += samples;
        frame += run;
        count -= run;
    }
}

void Voice::Resample(float* out, std::size_t frames, std::uint64_t step) const {
    const float line = dsound_stream::GetLineGain(line_);
    const float left = gainLeft_ * line;
    const float right = gainRight_ * line;
    const float* window = window_.data();
    std::uint64_t position = position_;
    // window[0] holds frame -1: the taps of frame i are window[i .. i + 3].
    if (format_.channels == 1) {
        // At a step of exactly one frame and no fraction the cubic returns p1 itself, so the
        // samples are taken directly, one slot on from the first tap.
        if (step == kWholeFrame && (position & (kWholeFrame - 1)) == 0) {
            const float* from = window + (position >> 32) + 1;
            for (std::size_t j = 0; j < frames; ++j) {
                out[2 * j] += from[j] * left;
                out[2 * j + 1] += from[j] * right;
            }
            return;
        }
        for (std::size_t j = 0; j < frames; ++j) {
            const float* taps = window + (position >> 32);
            const float t = static_cast<float>(position & (kWholeFrame - 1)) * kFractionScale;
            const float sample = Cubic(taps[0], taps[1], taps[2], taps[3], t);
            out[2 * j] += sample * left;
            out[2 * j + 1] += sample * right;
            position += step;
        }
        return;
    }
    for (std::size_t j = 0; j < frames; ++j) {
        // Two interleaved channels: a frame is two floats, with the left taps at even and the
        // right taps at odd indices.
        const float* taps = window + 2 * (position >> 32);
        const float t = static_cast<float>(position & (kWholeFrame - 1)) * kFractionScale;
        out[2 * j] += Cubic(taps[0], taps[2], taps[4], taps[6], t) * left;
        out[2 * j + 1] += Cubic(taps[1], taps[3], taps[5], taps[7], t) * right;
        position += step;
    }
}

void Voice::Notify(std::int64_t passed, std::vector<HANDLE>& events) const {
    const auto frames = static_cast<std::int64_t>(frames_);
    for (const Notification& notification : notifications_) {
        if (notification.atStop) {
            continue;
        }
        // Frames from the origin until the cursor reaches the offset (a whole lap when it
        // stands on it).
        std::int64_t distance = static_cast<std::int64_t>(notification.frame) - origin_;
        // Looping over 100 frames with the origin at 90, offset 10 is 20 frames ahead.
        if (looping_) {
            distance = Modulo(distance, frames);
            if (distance == 0) {
                distance = frames;
            }
        }
        // Without looping, an offset at or behind the origin is not reported. A part that passes
        // an offset several times reports it once.
        if (distance > 0 && distance <= passed) {
            events.push_back(notification.event);
        }
    }
}

void Voice::MoveOrigin(std::int64_t passed) {
    if (passed == 0) {
        return;
    }
    if (source_ == nullptr && looping_) {
        origin_ = static_cast<DWORD>(Modulo(static_cast<std::int64_t>(origin_) + passed, frames_));
    } else {
        origin_ += static_cast<DWORD>(passed);
    }
    // Only the fraction of a frame is left in position_.
    position_ -= static_cast<std::uint64_t>(passed) << 32;
    // Keep the frames from the new frame -1 on.
    const int channels = format_.channels;
    // With 3 frames passed and decodedEnd_ at 8, frames 2 to 7 are kept: 6 frames, which become -1
    // to 4. The ranges may overlap, hence memmove.
    const std::int64_t kept = decodedEnd_ - passed + 1;
    std::memmove(window_.data(), window_.data() + passed * channels,
                 static_cast<std::size_t>(kept * channels) * sizeof(float));
    decodedEnd_ -= passed;
    if (streamEnd_) {
        *streamEnd_ -= passed;
    }
}

// Unlike Stop, this rewinds to frame 0 and leaves the mixer's list alone; Render's false result
// tells its caller that the voice is done.
void Voice::Finish(std::vector<HANDLE>& events) {
    playing_ = false;
    origin_ = 0;
    position_ = 0;
    ResetWindow();
    for (const Notification& notification : notifications_) {
        if (notification.atStop) {
            events.push_back(notification.event);
        }
    }
}

void Voice::ResetWindow() {
    // -1 means that not even frame -1 is decoded. sourceEnded_ is left as it is, so a finished
    // stream stays finished.
    decodedEnd_ = -1;
    streamEnd_.reset();
}

} // namespace dsound_internal
