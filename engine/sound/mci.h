// MCI audio: CD tracks, one wave file and one MIDI file played through MCI command strings,
// with looping items restarted when MCI reports that they stopped; the mixer's volumes are in
// audio_mixer.h. Every call is for the main thread (MciNotify runs in the window procedure).
// Started by the module order for the MCI bit.
#pragma once

#include "frame/module_steps.h"
#include "winmm/winmm.h"

// Opens the CD device, then the mixer (InitializeAudioMixer). 1.
int InitializeMci();
// Stops the CD, closes the MIDI and wave files, restores the mixer's starting volumes and
// closes the CD device. Harmless when the module never started.
void DestroyMci();

inline constexpr ModuleSteps kMciModule = {
    .name = "MCI", .start = &InitializeMci, .stop = &DestroyMci};

// ---------------------------------------------------------------------------------------
// CD audio. Play requests do nothing until ReadCdStatus has found a disc.

// "close cdaudio"; the play state is cleared. Its MCI result.
MCIERROR CloseCdAudio();
// Stops a play and opens the door; the disc counts as gone. Its MCI result.
MCIERROR OpenCdDoor();
// Closes the door and reads the disc again: 1 with a disc, 0 without.
int CloseCdDoor();
// Reads whether a disc is there and, with one, its track table (at most 126 tracks, times
// in milliseconds): 1 with a disc, 0 without.
int ReadCdStatus();
// Plays tracks `first` to `last` (1 up to the track count; anything else does nothing), a
// play still running stopped first; `loop` plays them again each time they end.
void PlayCdTracks(int first, int last, int loop);
void PlayCdAll();
void PlayCdAllLoop();
void PlayCdTrack(int track);
void PlayCdTrackLoop(int track);
void PlayCdRange(int first, int last);
void PlayCdRangeLoop(int first, int last);
void StopCd();
// A toggle while the CD plays: the first call stops it and keeps its position, the second
// plays on from there to the end of the tracks asked for.
void PauseCd();

// ---------------------------------------------------------------------------------------
// One wave file and one MIDI file, each opened afresh for every play (the old one is
// closed). A path holding a quote, or too long for the 256-byte command, is refused with
// MCIERR_INVALID_FILE or MCIERR_PARAM_OVERFLOW, and nothing is sent. Each play returns the
// MCI result of its open, or else of its play command.

MCIERROR PlayWaveFile(const char* path);
MCIERROR PlayWaveFileLoop(const char* path);
// A toggle while open: the first call stops the file, the second plays it from the start.
void PauseWaveFile();
void CloseWaveFile();

MCIERROR PlayMidiFile(const char* path);
MCIERROR PlayMidiFileLoop(const char* path);
void PauseMidiFile();
void CloseMidiFile();

// For MM_MCINOTIFY (the window procedure passes it the successful ones): each item that
// plays and is not paused, now found stopped, starts again from its start when it loops and
// is closed (the CD stopped) when it does not.
void MciNotify();
