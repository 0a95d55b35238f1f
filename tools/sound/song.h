// A composed piece of music as notes on a beat grid, and the style a track is composed in.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/instrument.h"

namespace velkan::sound {

struct NoteEvent {
    double beat;    // from the loop start; the intro lies before it (negative beats)
    double length;  // beats held
    float pitch;    // MIDI note
    float velocity; // 0..1
    Instrument instrument;
    float pan = 0.0f; // -1 left .. +1 right
    std::uint32_t seed = 1;
};

struct Song {
    double loopBeats = 0.0;
    // Beats of the loop's end that are also played just before the loop start, so that what
    // rings into the loop start is the same on the first pass and on every repeat.
    double turnaroundBeats = 8.0;
    std::vector<NoteEvent> intro; // beats in [-introBeats, -turnaroundBeats)
    std::vector<NoteEvent> loop;  // beats in [0, loopBeats)
};

enum class DrumStyle { Ballad, Rock, Drive, March, HalfTime, Dance, Light, Boss };
enum class BassStyle { Held, Roots, Eighths, Pump, Walk, Gallop };
enum class ScaleKind { Major, Minor, Dorian, HarmonicMinor, Mixolydian, Phrygian };

struct TrackStyle {
    int root; // MIDI note of the tonic in the middle octave (the melody sits an octave above)
    ScaleKind scale;
    // Chord degrees (0 = tonic) one per bar; each section cycles through one progression.
    std::vector<std::vector<int>> progressions;
    std::vector<int> turnaround; // the two chords of the loop's last two bars
    const char* form;            // section letters of the loop, e.g. "ABAC" (A = progression 0)
    Instrument lead;
    Instrument harmony; // held chords (Pad, Strings, Organ) or stabs (EPiano, Pluck)
    Instrument bass;
    Instrument arp;
    DrumStyle drums;
    BassStyle bassStyle;
    int busyness; // melody rhythm: 0 sparse, 1 medium, 2 busy
    bool sixteenthArp;
    float reverb; // wet level
    float echo;   // lead echo level
    std::uint32_t seed;
};

// Composes the loop of `loopBars` bars and an intro that fills `introBeats` beats before it.
Song Compose(const TrackStyle& style, int loopBars, double introBeats);

} // namespace velkan::sound
