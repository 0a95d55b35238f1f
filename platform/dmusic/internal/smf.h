// Standard MIDI files taken apart into one time-ordered list of events in music time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dmusic/dmusic.h"

namespace dmusic_internal {

enum class EventKind : std::uint8_t {
    Channel, // a channel message: status and up to two data bytes
    SysEx,   // a system exclusive message: its bytes between F0 and F7 in the sequence's store
    Tempo,   // a tempo change: microseconds per quarter note
};

struct Event {
    MUSIC_TIME time;
    EventKind kind;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    std::uint32_t value;  // Tempo: microseconds per quarter; SysEx: offset into the store
    std::uint32_t length; // SysEx: byte count
};

struct Sequence {
    std::vector<Event> events;       // by time; at one time in file (track) order
    std::vector<std::uint8_t> sysex; // the bytes of every system exclusive message
    MUSIC_TIME length = 0;           // the end of the longest track
};

inline constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000; // 120 per minute

// Null when the bytes are not a Standard MIDI file that we read (see IDirectMusicLoader8).
std::optional<Sequence> ParseStandardMidiFile(const std::uint8_t* bytes, std::size_t size);

} // namespace dmusic_internal
