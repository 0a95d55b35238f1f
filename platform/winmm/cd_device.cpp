// The cdaudio device on a test's drive: its disc's tracks lie back to back from 0 ms and play
// silence on the mixer's CD line.

#include <numeric>
#include <string>

#include "mci_command.h"
#include "mci_device.h"

namespace winmm_internal {
namespace {

// Answers MCI commands for a CD drive by treating the whole disc as one silent clip, which
// ClipDevice plays, pauses and seeks. Each override first looks at the shared CdDrive, where the
// door and the tracks are kept, and passes on to ClipDevice what does not depend on them. Track
// positions are computed from the track lengths on request.
constexpr DWORD kDiscRate = 44100;
constexpr WORD kDiscChannels = 2;

// Sums in 64 bits and caps the result at the largest DWORD, so a very long track list cannot wrap
// round to a short disc.
DWORD DiscMilliseconds(const CdDrive& drive) {
    const std::uint64_t total = std::accumulate(drive.trackMilliseconds.begin(),
                                                drive.trackMilliseconds.end(), std::uint64_t{0});
    return static_cast<DWORD>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
}

class CdDevice final : public ClipDevice {
public:
    // The base is built first and reads *drive for the clip's length; only then is the pointer
    // moved into drive_. The clip keeps the length the disc had at this moment.
    explicit CdDevice(std::shared_ptr<CdDrive> drive)
        : ClipDevice(MakeSilentClip(kDiscRate, kDiscChannels,
                                    FramesOf(DiscMilliseconds(*drive), kDiscRate)),
                     dsound_stream::Line::CompactDisc),
          drive_(std::move(drive)) {}

    MCIERROR Play(const Playback& playback, const PlayRange& range) override {
        return HasMedia() ? ClipDevice::Play(playback, range) : MCIERR_DEVICE_NOT_READY;
    }
    MCIERROR Resume(const Playback& playback) override {
        return HasMedia() ? ClipDevice::Resume(playback) : MCIERR_DEVICE_NOT_READY;
    }
    MCIERROR Seek(const SeekTarget& target) override {
        return HasMedia() ? ClipDevice::Seek(target) : MCIERR_DEVICE_NOT_READY;
    }

    // The order of the checks matters: media, mode, ready and time questions are answered even
    // with no disc or an open door, while everything after the HasMedia check needs a disc.
    MCIERROR Status(const std::vector<std::string>& words, std::string& reply) override {
        if (words == std::vector<std::string>{"media", "present"}) {
            reply = HasMedia() ? "true" : "false";
            return 0;
        }
        if (words == std::vector<std::string>{"mode"}) {
            reply = ModeText(CurrentMode());
            return 0;
        }
        if (words == std::vector<std::string>{"ready"}) {
            reply = HasMedia() ? "true" : "false";
            return 0;
        }
        // The base accepts only "time format" among these and refuses other two-word requests.
        if (words.size() == 2 && words[0] == "time") {
            return ClipDevice::Status(words, reply);
        }
        if (!HasMedia()) {
            return MCIERR_DEVICE_NOT_READY;
        }
        const std::vector<DWORD>& tracks = drive_->trackMilliseconds;
        if (words == std::vector<std::string>{"number", "of", "tracks"}) {
            reply = std::to_string(tracks.size());
            return 0;
        }
        if (words.size() == 3 && words[1] == "track" &&
            (words[0] == "position" || words[0] == "length")) {
            const std::optional<DWORD> track = ParseNumber(words[2]);
            if (!track) {
                return MCIERR_BAD_INTEGER;
            }
            // Tracks count from 1, so this also keeps the index *track - 1 within the list.
            if (*track < 1 || *track > tracks.size()) {
                return MCIERR_OUTOFRANGE;
            }
            // Adds up the tracks before this one. With tracks of 2000, 3000 and 4000 ms, track 3
            // has position 5000 and length 4000; track 1 sums nothing and starts at 0.
            const DWORD start =
                std::accumulate(tracks.begin(), tracks.begin() + (*track - 1), DWORD{0});
            reply = std::to_string(words[0] == "position" ? start : tracks[*track - 1]);
            return 0;
        }
        // Plain "position" and "length" end here and refer to the whole disc.
        return ClipDevice::Status(words, reply);
    }

    MCIERROR Set(const std::vector<std::string>& words) override {
        if (words.size() == 2 && words[0] == "door") {
            if (words[1] == "open") {
                // The play is ended and the position reset before the door is marked open. The
                // call names ClipDevice::Seek because this class's own Seek would refuse when the
                // drive has no tracks.
                Halt();
                ClipDevice::Seek({});
                drive_->doorOpen = true;
                return 0;
            }
            if (words[1] == "closed") {
                drive_->doorOpen = false;
                return 0;
            }
            return MCIERR_BAD_CONSTANT;
        }
        return ClipDevice::Set(words);
    }

    Mode CurrentMode() override {
        // An open door is reported before an empty drive, so a drive that is both says "open".
        if (drive_->doorOpen) {
            return Mode::DoorOpen;
        }
        if (drive_->trackMilliseconds.empty()) {
            return Mode::NotReady;
        }
        return ClipDevice::CurrentMode();
    }

private:
    // Asked afresh for each command, because the drive is shared and its state can change between
    // commands.
    bool HasMedia() const { return !drive_->doorOpen && !drive_->trackMilliseconds.empty(); }

    const std::shared_ptr<CdDrive> drive_;
};

} // namespace

std::unique_ptr<Device> OpenCdDevice(std::shared_ptr<CdDrive> drive) {
    return std::make_unique<CdDevice>(std::move(drive));
}

} // namespace winmm_internal
