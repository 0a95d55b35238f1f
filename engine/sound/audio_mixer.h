// The four volumes of the first mixer device that the MCI module controls, and their
// starting values, put back at shutdown. Main thread only.
#pragma once

enum MixerEntry {
    kMixerSpeaker = 0,     // the speakers' (master) volume
    kMixerWaveOut = 1,     // wave out
    kMixerSynthesizer = 2, // the MIDI synthesiser
    kMixerCdAudio = 3,     // CD audio
};
inline constexpr int kMixerEntries = 4;

// Logs the device's lines and finds their volume controls; 1 when the device was scanned
// (whatever it supports), 0 without a mixer device or when it cannot be opened.
int InitializeAudioMixer();
// Puts every supported entry back to its starting volume, speaker, wave out, synthesiser and
// CD in that order. Afterwards the mixer is no longer used.
void RestoreMixerVolumes();
// Sets entry k (a MixerEntry) to `value` clamped to 0..65535: 1 when the mixer took it; 0
// before the start, for an entry out of range or unsupported, or when the device, its
// control or the setting fails.
int SetMixerVolume(int value, int k);
// Entry k's volume as the start found it (0 for an entry out of range or unsupported:
// entries start cleared).
int GetMixerStartVolume(int k);
