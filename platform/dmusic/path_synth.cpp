// An audio path's synthesiser (FluidSynth) and the sequencer that feeds it, rendering in the
// mixer's pull.

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "path_synth.h"

namespace dmusic_internal {
namespace {

// FluidSynth's own level (its default is 0.2) raised so that General MIDI music sits near
// the level of the game's sounds without clipping a full arrangement.
constexpr double kSynthGain = 0.5;
// How long notes may ring on after a play ends before they are cut.
constexpr std::size_t kTailSeconds = 2;

void Quiet(int /*level*/, const char* /*message*/, void* /*data*/) {}

// FluidSynth reports to stderr by default; our callers get result codes instead.
void SilenceFluidLog() {
    // The log functions belong to the whole process, so they are set once, however many
    // synthesisers are made and from whichever threads.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, Quiet, nullptr);
        }
    });
}

bool IsNoteMessage(std::uint8_t status) {
    // Drops the channel in the low four bits, so 0x93 is judged as 0x90. Note off, note on and key
    // pressure count as note messages, which Start leaves out when it chases.
    const std::uint8_t kind = status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

} // namespace

std::shared_ptr<PathSynth> PathSynth::Create(const std::string& soundFont, bool reverb,
                                             DWORD rate) {
    if (soundFont.empty()) {
        return nullptr;
    }
    SilenceFluidLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    fluid_settings_setint(settings, "synth.reverb.active", reverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // Send takes the channel from four bits of the status byte, 0 to 15, so sixteen channels cover
    // every value it can pass.
    fluid_settings_setint(settings, "synth.midi-channels", 16);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Our own lock serialises every call; the samples need not be locked into memory.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    // The final 1 makes FluidSynth assign the channels' presets again, now from the font just
    // loaded.
    if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    // The object owns both handles from here on; the failures above had to free them by hand. The
    // constructor is private, which rules out make_shared.
    return std::shared_ptr<PathSynth>(new PathSynth(rate, settings, synth));
}

PathSynth::PathSynth(DWORD rate, fluid_settings_t* settings, fluid_synth_t* synth)
    : rate_(rate), settings_(settings), synth_(synth) {}

PathSynth::~PathSynth() {
    // The synthesiser was built on the settings and uses them, so it must go first.
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

// Fills the whole buffer, two floats a frame, in stretches that end where the next event falls
// due. Each turn sends what is due, then repeats, ends or renders up to the next event, so events
// land inside a buffer and not just at its edges. The lock is held throughout, so a Start or Stop
// takes effect between two reads.
std::size_t PathSynth::Read(float* samples, std::size_t frames) {
    std::lock_guard lock(lock_);
    if (closed_) {
        std::fill(samples, samples + 2 * frames, 0.0f);
        return frames;
    }
    std::size_t done = 0;
    while (done < frames) {
        PlayState* state = current_ != nullptr && current_->playing ? current_.get() : nullptr;
        if (state == nullptr) {
            RenderTail(samples + 2 * done, frames - done);
            break;
        }
        const Sequence& sequence = *state->sequence;
        const std::vector<Event>& events = sequence.events;
        // Everything due goes out before the next stretch is measured, so a tempo change already
        // counts for it.
        while (state->next < events.size() && events[state->next].time <= state->time) {
            Send(sequence, events[state->next++], *state);
        }
        if (state->next >= events.size() && state->time >= sequence.length) {
            // A sequence of no length ends even with repeats left: it would go round without ever
            // rendering a frame, and fmod would divide by zero.
            if (state->repeatsLeft > 0 && sequence.length > 0) {
                // The first pass is not counted: 2 repeats left give three passes, going to 1,
                // then 0, then End.
                if (state->repeatsLeft != DMUS_SEG_REPEAT_INFINITE) {
                    --state->repeatsLeft;
                }
                // Round again from 0, keeping the part of a frame already past the end.
                state->time = std::fmod(state->time - sequence.length, sequence.length);
                state->next = 0;
                continue;
            }
            End(*state);
            // The next turn finds nothing playing and gives the rest of the buffer to the tail.
            continue;
        }
        const double target = state->next < events.size()
                                  ? std::min<double>(events[state->next].time, sequence.length)
                                  : sequence.length;
        // Frames in a quarter note divided by the ticks in it. At 44100 and 500000 microseconds a
        // quarter lasts 22050 frames, so a tick lasts 22050 / DMUS_PPQ.
        const double framesPerTick =
            rate_ * (state->microsecondsPerQuarter / 1e6) / static_cast<double>(DMUS_PPQ);
        // Rounded up so that the event is due once the stretch is done: 28.7 frames become 29, and
        // the event comes 0.3 of a frame late. The music time advances by the frames really
        // rendered, so these fractions do not add up to drift.
        const double needed = std::ceil((target - state->time) * framesPerTick);
        // At least one frame, so that the loop always moves on even if rounding leaves nothing to
        // render, and no more than the buffer still holds.
        const std::size_t count =
            std::min(frames - done, static_cast<std::size_t>(std::max(1.0, needed)));
        Render(samples + 2 * done, count);
        state->time += static_cast<double>(count) / framesPerTick;
        done += count;
    }
    return frames;
}

void PathSynth::Render(float* samples, std::size_t frames) {
    // Both channels go into one array, the left from index 0 and the right from 1, each stepping
    // by 2.
    fluid_synth_write_float(synth_, static_cast<int>(frames), samples, 0, 2, samples, 1, 2);
}

void PathSynth::RenderTail(float* samples, std::size_t frames) {
    if (fluid_synth_get_active_voice_count(synth_) == 0) {
        std::fill(samples, samples + 2 * frames, 0.0f);
        return;
    }
    Render(samples, frames);
    tailFrames_ += frames;
    // Counted across reads since End: at 44100 the limit is 88200 frames. The test follows the
    // rendering, so the tail can overrun it by part of a read.
    if (tailFrames_ >= kTailSeconds * rate_) {
        fluid_synth_all_sounds_off(synth_, -1);
    }
}

void PathSynth::Send(const Sequence& sequence, const Event& event, PlayState& state) {
    switch (event.kind) {
    case EventKind::Tempo:
        state.microsecondsPerQuarter = event.value;
        return;
    case EventKind::SysEx:
        // The value is an offset into the sequence's shared store, not a pointer. No reply is
        // asked for, and the last 0 makes FluidSynth act on the message instead of only checking
        // it.
        fluid_synth_sysex(synth_,
                          reinterpret_cast<const char*>(sequence.sysex.data() + event.value),
                          static_cast<int>(event.length), nullptr, nullptr, nullptr, 0);
        return;
    case EventKind::Channel:
        break;
    }
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth_, channel, event.data1);
        break;
    case 0x90:
        // A velocity of 0 is a note off by MIDI convention, and FluidSynth treats it so.
        fluid_synth_noteon(synth_, channel, event.data1, event.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth_, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth_, channel, event.data1, event.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth_, channel, event.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth_, channel, event.data1);
        break;
    case 0xE0:
        // Two seven-bit halves, the low one first: 0x00 and 0x40 give 8192, the centre.
        fluid_synth_pitch_bend(synth_, channel, event.data1 | (event.data2 << 7));
        break;
    default:
        break;
    }
}

// Called with the lock held. Notes are released, not cut, and the tail count starts from zero, so
// RenderTail lets them fade within its limit.
void PathSynth::End(PlayState& state) {
    state.playing = false;
    fluid_synth_all_notes_off(synth_, -1);
    tailFrames_ = 0;
}

void PathSynth::Start(const std::shared_ptr<PlayState>& state, MUSIC_TIME start) {
    std::lock_guard lock(lock_);
    if (closed_) {
        return;
    }
    if (current_ != nullptr && current_->playing) {
        // The old state is only marked, without End, since its sound is cut outright below. It
        // keeps the time it reached, which Seek can still report.
        current_->playing = false;
    }
    // Voices end at the start of the synthesiser's next block: render it away, so that the
    // new play starts from silence, then bring every channel back to its defaults.
    fluid_synth_all_sounds_off(synth_, -1);
    // Room for exactly one internal block in stereo: a block of 64 frames takes 128 floats, and
    // Render is given 64.
    std::vector<float> flushed(2 *
                               static_cast<std::size_t>(fluid_synth_get_internal_bufsize(synth_)));
    Render(flushed.data(), flushed.size() / 2);
    fluid_synth_system_reset(synth_);
    const Sequence& sequence = *state->sequence;
    state->time = start;
    state->next = 0;
    state->playing = true;
    // Chase: what was set before the start point holds at the start point.
    while (state->next < sequence.events.size() && sequence.events[state->next].time < start) {
        const Event& event = sequence.events[state->next++];
        // Skipped notes still move the position on, so they are never sent late. Events exactly at
        // the start are left to Read: from 960, a note at 960 sounds and one at 959 does not.
        if (event.kind != EventKind::Channel || !IsNoteMessage(event.status)) {
            Send(sequence, event, *state);
        }
    }
    current_ = state;
    tailFrames_ = 0;
}

void PathSynth::Stop(const PlayState* state) {
    std::lock_guard lock(lock_);
    // Compared by identity, so stopping a play that has been replaced leaves its successor alone.
    if (current_ != nullptr && current_.get() == state && current_->playing) {
        End(*current_);
    }
}

void PathSynth::StopSegment(const void* segment) {
    std::lock_guard lock(lock_);
    if (current_ != nullptr && current_->playing &&
        (segment == nullptr || current_->segment == segment)) {
        End(*current_);
    }
}

MUSIC_TIME PathSynth::Seek(const PlayState& state) {
    std::lock_guard lock(lock_);
    // Stretches are rounded up to whole frames, so the time can stand slightly past the end until
    // the next read deals with it. The cast then drops the fraction of a tick.
    const double time = std::clamp(state.time, 0.0, static_cast<double>(state.sequence->length));
    return static_cast<MUSIC_TIME>(time);
}

bool PathSynth::Playing() {
    std::lock_guard lock(lock_);
    return !closed_ && current_ != nullptr && current_->playing;
}

bool PathSynth::Idle() {
    std::lock_guard lock(lock_);
    // Read renders nothing after Close, so voices told to stop might stay in the count; a closed
    // path is idle whatever it says.
    if (closed_) {
        return true;
    }
    const bool playing = current_ != nullptr && current_->playing;
    return !playing && fluid_synth_get_active_voice_count(synth_) == 0;
}

void PathSynth::Close() {
    std::lock_guard lock(lock_);
    if (current_ != nullptr) {
        current_->playing = false;
    }
    fluid_synth_all_sounds_off(synth_, -1);
    // Never cleared again: Read now gives zeros, and Start returns without touching the state it
    // is handed.
    closed_ = true;
}

} // namespace dmusic_internal
