// Standard MIDI files for tests: tracks of events at absolute ticks, written with delta
// times, running status left out, and an end-of-track event at each track's end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_support {

// Events gather in `events_` at absolute ticks through chained calls, and nothing is encoded until
// Chunk() walks them in order and turns ticks into deltas. Chunk() is const, so a track can be
// extended and encoded again.
class MidiTrack {
public:
    // One event's bytes (status first) at `tick`; events are kept in time order.
    MidiTrack& Add(std::uint32_t tick, std::initializer_list<std::uint8_t> bytes) {
        events_.push_back({tick, std::vector<std::uint8_t>(bytes)});
        // The sort has to be stable: events at the same tick keep the order they were added in, so
        // a note-off added before the next note-on still precedes it.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Timed& a, const Timed& b) { return a.tick < b.tick; });
        return *this;
    }
    // Adds a note-on at `tick` and a note-off at `tick + length`. `channel` must be 0 to 15,
    // because it is ORed into the low half of the status byte; larger values would change the
    // event type.
    MidiTrack& Note(std::uint32_t tick, std::uint32_t length, std::uint8_t key,
                    std::uint8_t velocity = 100, std::uint8_t channel = 0) {
        Add(tick, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
        return Add(tick + length, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
    }
    MidiTrack& Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter) {
        // The tempo goes out as three bytes, high byte first: 500000 is 0x07A120 and gives 07 A1
        // 20. Bits above the 24th are dropped.
        return Add(tick, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                          static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                          static_cast<std::uint8_t>(microsecondsPerQuarter)});
    }
    // Where the end-of-track event goes (at the last event when not set).
    MidiTrack& End(std::uint32_t tick) {
        end_ = tick;
        return *this;
    }

    // The MTrk chunk.
    std::vector<std::uint8_t> Chunk() const {
        std::vector<std::uint8_t> body;
        std::uint32_t at = 0;
        for (const Timed& event : events_) {
            // The subtraction is unsigned and cannot wrap, since Add keeps the ticks ascending.
            // Events at 0, 96 and 96 get deltas 0, 96 and 0.
            Quantity(event.tick - at, body);
            at = event.tick;
            body.insert(body.end(), event.bytes.begin(), event.bytes.end());
        }
        // An `end_` before the last event, such as the default 0, yields a delta of 0 instead of
        // wrapping round.
        Quantity(std::max(end_, at) - at, body);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
        BigEndian(static_cast<std::uint32_t>(body.size()), 4, chunk);
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

    // Splits the value into 7-bit groups, low group first, then writes them in reverse with the
    // high bit set on all but the last. 200 gives groups 0x48 and 0x01, written as 81 48. The
    // do-while makes 0 one zero byte, and five groups cover 32 bits.
    static void Quantity(std::uint32_t value, std::vector<std::uint8_t>& out) {
        std::uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (count > 0) {
            --count;
            out.push_back(static_cast<std::uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
        }
    }
    static void BigEndian(std::uint32_t value, int bytes, std::vector<std::uint8_t>& out) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

private:
    struct Timed {
        std::uint32_t tick;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Timed> events_;
    std::uint32_t end_ = 0;
};

// The whole file: format 0 for one track, else 1.
inline std::vector<std::uint8_t> MidiFile(const std::vector<MidiTrack>& tracks,
                                          std::uint16_t division = 96) {
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    MidiTrack::BigEndian(tracks.size() == 1 ? 0 : 1, 2, file);
    MidiTrack::BigEndian(static_cast<std::uint32_t>(tracks.size()), 2, file);
    MidiTrack::BigEndian(division, 2, file);
    for (const MidiTrack& track : tracks) {
        const std::vector<std::uint8_t> chunk = track.Chunk();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace test_support
