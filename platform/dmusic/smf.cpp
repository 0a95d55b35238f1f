// Standard MIDI files: the header, the tracks and their events, merged into one sequence in
// music time. Every read is checked against the bytes that are there.

#include <algorithm>
#include <cstring>
#include <optional>

#include "smf.h"

namespace dmusic_internal {
namespace {

// The latest music time a sequence may reach, far beyond any real piece (about 90 hours at
// 120 quarters per minute), so that times and their sums stay within 32 bits.
constexpr std::uint64_t kLatestTime = 0x3FFFFFFF;

class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t end, std::size_t at)
        : bytes_(bytes), end_(end), at_(at) {}

    std::size_t At() const { return at_; }
    std::size_t Left() const { return end_ - at_; }
    bool Byte(std::uint8_t& value) {
        if (at_ >= end_) return false;
        value = bytes_[at_++];
        return true;
    }
    bool Peek(std::uint8_t& value) const {
        if (at_ >= end_) return false;
        value = bytes_[at_];
        return true;
    }
    bool BigEndian(int count, std::uint32_t& value) {
        if (Left() < static_cast<std::size_t>(count)) return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | bytes_[at_++];
        }
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool Quantity(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    bool Skip(std::size_t count) {
        if (Left() < count) return false;
        at_ += count;
        return true;
    }
    const std::uint8_t* Here() const { return bytes_ + at_; }

private:
    const std::uint8_t* bytes_;
    std::size_t end_;
    std::size_t at_;
};

bool IsTag(const std::uint8_t* bytes, const char* tag) {
    return std::memcmp(bytes, tag, 4) == 0;
}

class TrackParser {
public:
    TrackParser(Sequence& sequence, std::uint32_t division)
        : sequence_(sequence), division_(division), latestTick_(kLatestTime * division / DMUS_PPQ) {
    }

    // The events of one track, up to its end-of-track event or the first damaged event;
    // returns the track's end in music time: the end-of-track event, or the last whole event.
    MUSIC_TIME Parse(Reader reader) {
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (reader.Left() > 0) {
            std::uint32_t delta = 0;
            if (!reader.Quantity(delta) || tick + delta > latestTick_) break;
            tick += delta;
            std::uint8_t status = 0;
            if (!reader.Peek(status)) break;
            if ((status & 0x80) != 0) {
                reader.Skip(1);
            } else if (running != 0) {
                status = running;
            } else {
                break; // data without a status
            }
            if (status < 0xF0) {
                running = status;
                if (!ChannelMessage(reader, status, tick)) break;
            } else if (status == 0xF0 || status == 0xF7) {
                running = 0;
                if (!SystemExclusive(reader, status, tick)) break;
            } else if (status == 0xFF) {
                running = 0;
                bool ended = false;
                if (!Meta(reader, tick, ended)) break;
                if (ended) {
                    lastTick_ = tick;
                    break;
                }
            } else {
                break; // system common and real-time messages have no place in a file
            }
            lastTick_ = tick;
        }
        return ToMusicTime(lastTick_);
    }

private:
    MUSIC_TIME ToMusicTime(std::uint64_t tick) const {
        return static_cast<MUSIC_TIME>((tick * DMUS_PPQ + division_ / 2) / division_);
    }

    bool ChannelMessage(Reader& reader, std::uint8_t status, std::uint64_t tick) {
        const std::uint8_t kind = status & 0xF0;
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        std::uint8_t data[2] = {0, 0};
        for (int i = 0; i < dataBytes; ++i) {
            if (!reader.Byte(data[i]) || (data[i] & 0x80) != 0) return false;
        }
        sequence_.events.push_back(
            Event{ToMusicTime(tick), EventKind::Channel, status, data[0], data[1], 0, 0});
        return true;
    }

    bool SystemExclusive(Reader& reader, std::uint8_t status, std::uint64_t tick) {
        std::uint32_t length = 0;
        if (!reader.Quantity(length) || length > reader.Left()) return false;
        const std::uint8_t* bytes = reader.Here();
        reader.Skip(length);
        if (status == 0xF7) {
            return true; // an escaped packet: not sent
        }
        // The store keeps the bytes between F0 and the closing F7.
        std::uint32_t kept = length;
        if (kept > 0 && bytes[kept - 1] == 0xF7) --kept;
        const auto offset = static_cast<std::uint32_t>(sequence_.sysex.size());
        sequence_.sysex.insert(sequence_.sysex.end(), bytes, bytes + kept);
        sequence_.events.push_back(
            Event{ToMusicTime(tick), EventKind::SysEx, status, 0, 0, offset, kept});
        return true;
    }

    bool Meta(Reader& reader, std::uint64_t tick, bool& ended) {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if (!reader.Byte(type) || !reader.Quantity(length) || length > reader.Left()) {
            return false;
        }
        const std::uint8_t* bytes = reader.Here();
        reader.Skip(length);
        if (type == 0x2F) {
            ended = true;
        } else if (type == 0x51 && length >= 3) {
            const std::uint32_t microseconds =
                (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
            if (microseconds > 0) {
                sequence_.events.push_back(
                    Event{ToMusicTime(tick), EventKind::Tempo, 0xFF, 0x51, 0, microseconds, 0});
            }
        }
        return true;
    }

    Sequence& sequence_;
    std::uint64_t division_;
    std::uint64_t latestTick_;
    std::uint64_t lastTick_ = 0;
};

} // namespace

std::optional<Sequence> ParseStandardMidiFile(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 14 || !IsTag(bytes, "MThd")) {
        return std::nullopt;
    }
    Reader header(bytes, size, 4);
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    if (!header.BigEndian(4, headerLength) || headerLength < 6 || headerLength > size - 8 ||
        !header.BigEndian(2, format) || !header.BigEndian(2, trackCount) ||
        !header.BigEndian(2, division)) {
        return std::nullopt;
    }
    // Format 2 (independent patterns) and SMPTE time are not read.
    if (format > 1 || trackCount == 0 || division == 0 || (division & 0x8000) != 0) {
        return std::nullopt;
    }

    Sequence sequence;
    std::size_t at = 8 + headerLength;
    std::uint32_t tracks = 0;
    while (tracks < trackCount && size - at >= 8) {
        Reader chunk(bytes, size, at);
        std::uint32_t length = 0;
        const std::uint8_t* tag = chunk.Here();
        chunk.Skip(4);
        chunk.BigEndian(4, length);
        // A chunk that claims more than there is holds what there is.
        const std::size_t body = std::min<std::size_t>(length, size - at - 8);
        if (IsTag(tag, "MTrk")) {
            sequence.length = std::max(
                sequence.length,
                TrackParser(sequence, division).Parse(Reader(bytes, at + 8 + body, at + 8)));
            ++tracks;
        }
        at += 8 + body;
    }
    if (tracks == 0) {
        return std::nullopt;
    }
    std::stable_sort(sequence.events.begin(), sequence.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return sequence;
}

} // namespace dmusic_internal
