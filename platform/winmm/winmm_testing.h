// Hooks that let tests give the machine a CD drive, make the mixer fail where a real machine
// can, see the MCI commands sent, and drive MCI's playback themselves. Programs never use
// them. Process-wide; Reset restores everything.
#pragma once

#include <string>
#include <vector>

#include "dsound/dsound.h"
#include "winmm/winmm.h"

namespace winmm_testing {

// A CD drive holding a disc whose tracks last these many milliseconds (none: an empty
// drive). The tracks lie back to back from 0 ms; the disc plays silence on the CD line.
void InstallCdDrive(const std::vector<DWORD>& trackMilliseconds);
// No drive, as at the start. Devices already open on the drive stay open.
void RemoveCdDrive();

// Mixer calls that can be made to fail, each from now on until Reset.
enum class Call {
    MixerGetNumDevs,       // no devices: 0
    MixerOpen,             // MMSYSERR_NODRIVER
    MixerGetDevCaps,       // MMSYSERR_NODRIVER
    MixerGetLineControls,  // MMSYSERR_NODRIVER
    MixerGetControlDetails // MMSYSERR_NODRIVER
};
void FailCall(Call call);

// Every command string mciSendStringA received since the last Reset, as sent.
std::vector<std::string> SentCommands();
void ClearSentCommands();

// The DirectSound object MCI plays through, while a device that plays is open (null
// otherwise): with dsound_testing's memory output, tests render MCI's sound from it.
IDirectSound8* PlaybackDirectSound();
// Looks at once, on the caller's thread, for plays that have ended (MCI's own thread does
// so when a wave or CD play ends and every few milliseconds while a sequencer plays) and
// posts their notifications. Tests call it after rendering past an end.
void CheckPlays();

// Closes every MCI device, removes the drive, clears the failures and the sent commands.
void Reset();

} // namespace winmm_testing
