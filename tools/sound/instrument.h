// The music's instruments: each renders one note (held for a time, then released) at unit
// loudness, from its first sample. The same arguments always give the same samples.
#pragma once

#include <cstdint>

#include "sound/signal.h"

namespace velkan::sound {

enum class Instrument {
    Lead,       // two detuned saws through a closing low-pass, delayed vibrato
    SquareLead, // narrow pulse, bright and plain
    Brass,      // saws with an opening filter
    Bell,       // FM bell
    EPiano,     // FM tine piano
    Pad,        // slow detuned saws
    Strings,    // ensemble with vibrato
    Bass,       // filtered saw and sub square
    SubBass,    // round sine bass
    Pluck,      // plucked string (delay-line)
    Arp,        // short pulse for arpeggios
    Organ,      // drawbar-like sines
    Kick,
    Snare,
    ClosedHat,
    OpenHat,
    Crash,
    Tom,
    Clap,
    Shaker,
    Timpani,
    Riser, // a noise swell that fills the held time
};

inline constexpr int kInstrumentCount = static_cast<int>(Instrument::Riser) + 1;

// The note's samples: `pitch` as a MIDI note (drums other than toms and timpani ignore it),
// `held` seconds before the release; `seed` chooses the noise.
Mono RenderNote(Instrument instrument, float pitch, float held, std::uint32_t seed);

} // namespace velkan::sound
