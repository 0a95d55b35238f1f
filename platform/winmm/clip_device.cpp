// What wave files and the CD's disc have in common: plays of a clip, positions in
// milliseconds, pause and resume.

#include <string>

#include "mci_device.h"

namespace winmm_internal {

// Turns MCI commands into calls on a ClipPlayer, converting between the milliseconds of the
// commands and the frames of the player. The player holds the position and the running play; the
// device adds the paused flag and the frame where the play should end, which Resume needs to carry
// on to the same place. Ranges and seek times are checked before a running play is touched.
// Derived devices can change the reported mode by overriding CurrentMode, which Status calls.
const char* ModeText(Mode mode) {
    switch (mode) {
    case Mode::Playing:
        return "playing";
    case Mode::Paused:
        return "paused";
    case Mode::DoorOpen:
        return "open";
    case Mode::NotReady:
        return "not ready";
    case Mode::Stopped:
        break;
    }
    return "stopped";
}

// An empty result means the words are not about the time format, so the caller picks the error.
// Milliseconds are the only format accepted, so success has nothing to store.
std::optional<MCIERROR> SetTimeFormat(const std::vector<std::string>& words) {
    if (words.size() < 2 || words[0] != "time" || words[1] != "format") {
        return std::nullopt;
    }
    if (words.size() == 2) {
        return MCIERR_MISSING_PARAMETER;
    }
    if (words.size() == 3 && (words[2] == "milliseconds" || words[2] == "ms")) {
        return 0;
    }
    return MCIERR_BAD_TIME_FORMAT;
}

DWORD ClipDevice::LengthMilliseconds() const {
    return MillisecondsOf(player_.GetClip().Frames(), Rate());
}

// Keeps the position but drops the pause, so a Resume after this does nothing.
void ClipDevice::Halt() {
    player_.Halt();
    paused_ = false;
}

MCIERROR ClipDevice::Play(const Playback& playback, const PlayRange& range) {
    const std::uint64_t frames = player_.GetClip().Frames();
    // Without a start the play goes on from the current position, and without an end it runs to
    // the end of the clip.
    const std::uint64_t from = range.from ? FramesOf(*range.from, Rate()) : player_.Position();
    const std::uint64_t to = range.to ? FramesOf(*range.to, Rate()) : frames;
    // Checked before Halt, so a refused range leaves the current play running.
    if (from > frames || to > frames || from > to) {
        return MCIERR_OUTOFRANGE;
    }
    Halt();
    player_.SetPosition(from);
    playTo_ = to;
    // A play of nothing is done at once.
    if (from < to && !player_.Play(playback, to)) {
        return MCIERR_HARDWARE;
    }
    return 0;
}

MCIERROR ClipDevice::Stop() {
    Halt();
    return 0;
}

// Calls the player's Halt, not the device's, which would clear the pause. With nothing playing it
// succeeds and changes nothing.
MCIERROR ClipDevice::Pause() {
    if (player_.Playing()) {
        player_.Halt();
        paused_ = true;
    }
    return 0;
}

MCIERROR ClipDevice::Resume(const Playback& playback) {
    if (!paused_) {
        return 0;
    }
    // Cleared before the play starts, so a failed resume leaves the device stopped, not paused.
    paused_ = false;
    // A pause that came when all frames had been handed out leaves nothing to play, and that
    // counts as success.
    if (player_.Position() < playTo_ && !player_.Play(playback, playTo_)) {
        return MCIERR_HARDWARE;
    }
    return 0;
}

MCIERROR ClipDevice::Seek(const SeekTarget& target) {
    std::uint64_t frame = 0;
    switch (target.place) {
    case SeekTarget::Place::Start:
        break;
    case SeekTarget::Place::End:
        frame = player_.GetClip().Frames();
        break;
    case SeekTarget::Place::Time:
        frame = FramesOf(target.milliseconds, Rate());
        // The frame just past the last one is allowed, as for Place::End. A later time is refused
        // before Halt, so the play goes on.
        if (frame > player_.GetClip().Frames()) {
            return MCIERR_OUTOFRANGE;
        }
        break;
    }
    Halt();
    player_.SetPosition(frame);
    return 0;
}

MCIERROR ClipDevice::Status(const std::vector<std::string>& words, std::string& reply) {
    // Lets through one word or "time format". An empty request is refused here too, so words[0]
    // exists below.
    if (words.size() != 1 && !(words.size() == 2 && words[0] == "time" && words[1] == "format")) {
        return words.empty() ? MCIERR_MISSING_PARAMETER : MCIERR_UNSUPPORTED_FUNCTION;
    }
    const std::string& item = words[0];
    if (item == "mode") {
        reply = ModeText(CurrentMode());
    } else if (item == "position") {
        reply = std::to_string(MillisecondsOf(player_.Position(), Rate()));
    } else if (item == "length") {
        reply = std::to_string(LengthMilliseconds());
    } else if (item == "time") {
        reply = "milliseconds";
    } else if (item == "ready") {
        reply = "true";
    } else {
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    return 0;
}

MCIERROR ClipDevice::Set(const std::vector<std::string>& words) {
    // A success code of 0 is still a value, so the fallback errors apply only when the words were
    // not about the time format.
    return SetTimeFormat(words).value_or(words.empty() ? MCIERR_MISSING_PARAMETER
                                                       : MCIERR_UNSUPPORTED_FUNCTION);
}

Mode ClipDevice::CurrentMode() {
    // A running play comes first; paused_ only tells apart the two states without one.
    if (player_.Playing()) {
        return Mode::Playing;
    }
    return paused_ ? Mode::Paused : Mode::Stopped;
}

} // namespace winmm_internal
