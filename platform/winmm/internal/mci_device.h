// MCI's devices: what each command does to a wave file, a MIDI file or the CD. The caller
// (mci_send_string.cpp) finds the device, keeps its notifications and serialises the calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clip_player.h"
#include "winmm/winmm.h"

namespace winmm_internal {

enum class Mode { Stopped, Playing, Paused, DoorOpen, NotReady };
const char* ModeText(Mode mode);

// The times of a play command, in milliseconds; either may be left out.
struct PlayRange {
    std::optional<DWORD> from;
    std::optional<DWORD> to;
};

struct SeekTarget {
    enum class Place { Start, End, Time } place = Place::Start;
    DWORD milliseconds = 0; // Time
};

// The machine's CD drive (installed by tests only).
struct CdDrive {
    std::vector<DWORD> trackMilliseconds; // empty: no disc
    bool doorOpen = false;
};

// Each command returns 0 or an MCIERR_ code. `words` are the keywords after the device's
// name, in lower case, without "notify".
class Device {
public:
    virtual ~Device() = default;
    virtual MCIERROR Play(const Playback& playback, const PlayRange& range) = 0;
    virtual MCIERROR Stop() = 0;
    virtual MCIERROR Pause() = 0;
    virtual MCIERROR Resume(const Playback& playback) = 0;
    virtual MCIERROR Seek(const SeekTarget& target) = 0;
    virtual MCIERROR Status(const std::vector<std::string>& words, std::string& reply) = 0;
    virtual MCIERROR Set(const std::vector<std::string>& words) = 0;
    virtual Mode CurrentMode() = 0;
    // True once for a play that has reached its end, which then stops there.
    virtual bool TakeEnd() = 0;
    // Its plays' ends must be looked for (nothing wakes the watcher for them).
    virtual bool NeedsPolling() { return false; }
};

// A device that plays a clip: a wave file, or the CD's disc.
class ClipDevice : public Device {
public:
    ClipDevice(std::shared_ptr<const Clip> clip, dsound_stream::Line line)
        : player_(std::move(clip), line) {}

    MCIERROR Play(const Playback& playback, const PlayRange& range) override;
    MCIERROR Stop() override;
    MCIERROR Pause() override;
    MCIERROR Resume(const Playback& playback) override;
    MCIERROR Seek(const SeekTarget& target) override;
    // mode, position, length, time format, ready.
    MCIERROR Status(const std::vector<std::string>& words, std::string& reply) override;
    // time format milliseconds.
    MCIERROR Set(const std::vector<std::string>& words) override;
    Mode CurrentMode() override;
    bool TakeEnd() override { return player_.TakeEnd(); }

protected:
    DWORD Rate() const { return player_.GetClip().Rate(); }
    DWORD LengthMilliseconds() const;
    // Ends any play and forgets a pause; the position stays.
    void Halt();

private:
    ClipPlayer player_;
    bool paused_ = false;
    std::uint64_t playTo_ = 0; // where the play paused would have ended
};

// "time format milliseconds" (or "ms"): 0, MCIERR_BAD_TIME_FORMAT or
// MCIERR_MISSING_PARAMETER; null when the words are not a time format.
std::optional<MCIERROR> SetTimeFormat(const std::vector<std::string>& words);

// A wave file's device; MCIERR_FILE_NOT_FOUND or MCIERR_INVALID_FILE.
MCIERROR OpenWaveDevice(const std::string& path, std::unique_ptr<Device>& device);
// A MIDI file's device on DirectMusic, heard through `directSound`; MCIERR_FILE_NOT_FOUND,
// MCIERR_INVALID_FILE, or MCIERR_SEQ_NOMIDIPRESENT without a synthesiser.
MCIERROR OpenSequencerDevice(const std::string& path, IDirectSound8* directSound,
                             std::unique_ptr<Device>& device);
// The CD device on `drive`.
std::unique_ptr<Device> OpenCdDevice(std::shared_ptr<CdDrive> drive);

// A whole file (a Windows path, CP932), or null when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

} // namespace winmm_internal
