/*
 * Checks the parser of standard MIDI files by feeding it files built in memory and comparing the
 * merged sequence it returns. Files come from the MidiTrack and MidiFile builders or, where exact
 * bytes matter, are spelled out by hand; Parse hands them over and Describe turns the events into
 * text that is easy to compare. Accepted files here count 96 ticks per quarter and results count
 * 768, so expected times are ticks times 8. A damaged track still yields a sequence, but a bad
 * header yields none.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "smf.h"
#include "support/midi_writer.h"

namespace {

using dmusic_internal::EventKind;
using dmusic_internal::ParseStandardMidiFile;
using dmusic_internal::Sequence;
using test_support::MidiFile;
using test_support::MidiTrack;
using Bytes = std::vector<std::uint8_t>;

// A file of one track whose body is given byte for byte.
Bytes FileWithTrackBody(const Bytes& body, std::uint32_t claimedLength = 0) {
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    // Zero stands for the true size; any other value is written as it is, even past the end of the
    // data, as with 5000 for a body of 11 bytes.
    MidiTrack::BigEndian(
        claimedLength != 0 ? claimedLength : static_cast<std::uint32_t>(body.size()), 4, file);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::optional<Sequence> Parse(const Bytes& file) {
    return ParseStandardMidiFile(file.data(), file.size());
}

// "time kind status data1" for each event, to compare in one go.
std::vector<std::string> Describe(const Sequence& sequence) {
    std::vector<std::string> lines;
    for (const auto& event : sequence.events) {
        // Whatever is neither a channel nor a system exclusive event prints as tempo, so a new
        // EventKind would need its own word here.
        const char* kind = event.kind == EventKind::Channel ? "ch"
                           : event.kind == EventKind::SysEx ? "sysex"
                                                            : "tempo";
        lines.push_back(std::to_string(event.time) + " " + kind + " " +
                        std::to_string(event.status) + " " + std::to_string(event.data1) + " " +
                        std::to_string(event.value));
    }
    return lines;
}

TEST(StandardMidiFile, TracksMergeInTimeOrderInMusicTime) {
    MidiTrack first;
    first.Tempo(0, 600000).Note(96, 48, 60).End(144);
    MidiTrack second;
    // Channel 1 shows in the low digit of the status: 0xC1 is 193, and the note gives 145 on and
    // 129 off. Its off at tick 96 meets the first track's note on at 768 and must come second.
    second.Add(0, {0xC1, 5}).Note(48, 48, 64, 90, 1);
    const std::optional<Sequence> sequence = Parse(MidiFile({first, second}, 96));
    ASSERT_TRUE(sequence);
    // 96 ticks per quarter become 768: every time times 8; at one time the first track first.
    const std::vector<std::string> expected = {"0 tempo 255 81 600000", "0 ch 193 5 0",
                                               "384 ch 145 64 0",       "768 ch 144 60 0",
                                               "768 ch 129 64 0",       "1152 ch 128 60 0"};
    EXPECT_EQ(Describe(*sequence), expected);
    EXPECT_EQ(sequence->length, 1152); // the end of the longest track
}

TEST(StandardMidiFile, RunningStatusSystemExclusiveAndTempo) {
    // The delta 0x0C is 12 ticks, so everything after the first note is at 12 * 8 = 96. The second
    // note has no status byte and takes over 0x90. The tempo bytes 07 A1 20 make 458752 + 41216 +
    // 32 = 500000.
    const Bytes body = {0x00, 0x90, 0x3C, 0x64,                         // note on
                        0x0C, 0x3E, 0x64,                               // running status
                        0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, // GM system on
                        0x00, 0xF7, 0x02, 0xF3, 0x01,                   // an escape: not sent
                        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // 500000 us
                        0x00, 0xFF, 0x01, 0x02, 'h',  'i',              // text: skipped
                        0x00, 0xFF, 0x2F, 0x00};
    const std::optional<Sequence> sequence = Parse(FileWithTrackBody(body));
    ASSERT_TRUE(sequence);
    const std::vector<std::string> expected = {"0 ch 144 60 0", "96 ch 144 62 0",
                                               "96 sysex 240 0 0", "96 tempo 255 81 500000"};
    EXPECT_EQ(Describe(*sequence), expected);
    // The message declares 5 bytes, but its closing F7 is not stored, nor is the leading F0, so 4
    // remain.
    EXPECT_EQ(sequence->sysex, (Bytes{0x7E, 0x7F, 0x09, 0x01}));
    EXPECT_EQ(sequence->events[2].length, 4u);
    EXPECT_EQ(sequence->length, 96);
}

TEST(StandardMidiFile, DamagedTracksEndAtTheirLastWholeEvent) {
    const Bytes good = {0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x00}; // on 0, off 48
    struct Case {
        const char* what;
        Bytes tail;
        std::uint32_t claimedLength; // 0: the true length
    };
    const Case cases[] = {
        {"cut inside an event", {0x10, 0x90, 0x40}, 0},
        {"claims more than there is", {0x10, 0x90, 0x40}, 5000},
        {"a system common message", {0x10, 0xF2, 0x40}, 0},
        {"a status byte inside the data", {0x10, 0x90, 0x40, 0x90}, 0},
        {"a quantity of five bytes", {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x40, 0x40}, 0},
        {"a system exclusive message past the end", {0x00, 0xF0, 0x7F, 0x01}, 0},
        {"a meta event past the end", {0x00, 0xFF, 0x51, 0x10, 0x07}, 0},
    };
    for (const Case& c : cases) {
        Bytes body = good;
        body.insert(body.end(), c.tail.begin(), c.tail.end());
        const std::optional<Sequence> sequence = Parse(FileWithTrackBody(body, c.claimedLength));
        ASSERT_TRUE(sequence) << c.what;
        EXPECT_EQ(sequence->events.size(), 2u) << c.what;
        // The good part ends at 48 * 8 = 384. A tail that starts with 0x10 would move the end to
        // (48 + 16) * 8 = 512 if the time of its broken event counted.
        EXPECT_EQ(sequence->length, 384) << c.what;
    }
}

TEST(StandardMidiFile, RefusesWhatIsNotAFileWeRead) {
    const Bytes track = MidiTrack().Note(0, 96, 60).Chunk();
    auto file = [&](Bytes header) {
        header.insert(header.end(), track.begin(), track.end());
        return header;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // In the SMPTE case the top bit of the division is set (0xE7), which marks frame-based time
    // instead of ticks per quarter.
    const Case cases[] = {
        {"no header", file({'M', 'T', 'r', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96})},
        {"a short header", file({'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 0, 0, 1, 0})},
        {"a header longer than the file",
         file({'M', 'T', 'h', 'd', 0x7F, 0, 0, 6, 0, 0, 0, 1, 0, 96})},
        {"format 2", file({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 2, 0, 1, 0, 96})},
        {"SMPTE time", file({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xE7, 0x28})},
        {"division 0", file({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0})},
        {"no tracks", file({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96})},
        {"no track chunk",
         {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'X', 'T', 'r', 'k', 0, 0, 0, 0}},
        {"too short", {'M', 'T', 'h', 'd', 0, 0, 0, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Parse(c.bytes)) << c.what;
    }
    EXPECT_FALSE(ParseStandardMidiFile(nullptr, 0));
}

TEST(StandardMidiFile, OtherChunksAreSkippedAndExtraHeaderBytesIgnored) {
    // The header announces 8 bytes, so 0xAA and 0xBB belong to it and the next chunk starts behind
    // them. The XYZW chunk must not use up the single track that the header declares.
    Bytes file = {'M', 'T',  'h',  'd', 0,   0,   0,   8, 0, 0, 0, 1, 0,
                  96,  0xAA, 0xBB, 'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
    const Bytes track = MidiTrack().Note(0, 96, 60).Chunk();
    file.insert(file.end(), track.begin(), track.end());
    const std::optional<Sequence> sequence = Parse(file);
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->events.size(), 2u);
    EXPECT_EQ(sequence->length, 768);
}

} // namespace
