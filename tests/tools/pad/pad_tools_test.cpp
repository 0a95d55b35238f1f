/*
 * Checks pad recordings through their three forms: a script compiled into frames, the bytes of a
 * PAD file, and a text listing. A Recording is the value passed between these stages, holding one
 * list of frames per channel. Most tests start from a short script, while the listing test also
 * writes raw bytes to reach channels and bits that need checking beyond the usual ones. Refusals
 * are compared with the full error text, so a change of wording fails here too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "formats/pad.h"
#include "pad/pad_file.h"
#include "pad/pad_listing.h"
#include "pad/pad_script.h"

namespace {

using formats::pad::Frame;
using velkan::pad::Recording;

constexpr std::uint32_t kUp = formats::pad::kUp;
constexpr std::uint32_t kB1 = formats::pad::Button(1);
constexpr std::uint32_t kB8 = formats::pad::Button(8);

// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. After
// a failed compile the test therefore goes on with whatever the recording holds.
Recording Compile(const std::string& script) {
    Recording recording;
    std::string error;
    EXPECT_TRUE(velkan::pad::CompileScript(script, recording, error)) << error;
    return recording;
}

// A frame's masks are pushed, released, held and repeat, in that order. Ranges include both ends
// and overlapping lines add up: UP covers frames 1 to 4 and B8 joins it on frame 2. A push shows
// only in the first frame of a hold, held starts one frame later, and a release shows in the first
// frame after the range. UP is thus pushed on 1, held on 2 to 4 and released on 5, with repeat
// firing on 2 and 4. Lines before any "channel" go to channel 0.
TEST(PadScriptTest, RangesBecomeTheMasksOfAPadHoldingTheBits) {
    const Recording recording = Compile("frames 6\n"
                                        "repeat 1 1\n"
                                        "1-4 up   # held four frames\n"
                                        "2 B8\n"
                                        "channel 2\n"
                                        "disabled B1\n"
                                        "0-5 B1 UP\n");
    // The highest channel named sets the count: index 2 gives three channels.
    EXPECT_EQ(recording.headerChannels, 3u);
    EXPECT_EQ(recording.frames, 6u);
    ASSERT_EQ(recording.channels.size(), 3u);
    EXPECT_EQ(recording.channels[0],
              (std::vector<Frame>{{0, 0, 0, 0},
                                  {kUp, 0, 0, 0},
                                  {kB8, 0, kUp, kUp},
                                  {0, kB8, kUp, 0}, // counter 1 is not above the delay
                                  {0, 0, kUp, kUp},
                                  {0, kUp, 0, 0}}));
    EXPECT_EQ(recording.channels[1], std::vector<Frame>(6));    // named by channel 2's number
    EXPECT_EQ(recording.channels[2][0], (Frame{kUp, 0, 0, 0})); // B1 disabled
    EXPECT_EQ(recording.channels[2][1], (Frame{0, 0, kUp, kUp}));
}

TEST(PadScriptTest, LinesItCannotTakeNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"", "the script gives no frames"},
        {"1 UP\n", "line 1: the frames must be given first"},
        {"frames 5\nframes 6\n", "line 2: the frames are given twice"},
        {"frames x\n", "line 1: frames takes one count up to 134217727"},
        {"frames 134217728\n", "line 1: frames takes one count up to 134217727"},
        {"frames 5\n\n5 UP\n", "line 3: frame 5 is beyond the 5 frames"},
        {"frames 5\n3-1 UP\n", "line 2: \"3-1\" is not a frame or a range of frames"},
        {"frames 5\n1-x UP\n", "line 2: \"1-x\" is not a frame or a range of frames"},
        {"frames 5\n1 JUMP\n", "line 2: unknown pad bit \"JUMP\""},
        {"frames 5\nrepeat 3 0\n", "line 2: repeat takes a delay and an interval of at least 1"},
        {"frames 5\nchannel 256\n", "line 2: channel takes an index from 0 to 255"},
        {"frames 5\ndisabled B9\n", "line 2: unknown pad bit \"B9\""},
    };
    for (const Case& c : cases) {
        Recording recording;
        std::string error;
        EXPECT_FALSE(velkan::pad::CompileScript(c.script, recording, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(PadFileTest, EncodeAndDecodeAgree) {
    Recording recording = Compile("frames 3\n0-2 B1\nchannel 1\n1 UP\n");
    const std::string bytes = velkan::pad::EncodeRecording(recording);
    // A 12-byte header, then 2 channels of 3 frames with four 32-bit masks each: 12 + 96 = 108
    // bytes.
    ASSERT_EQ(bytes.size(), 12u + 2 * 3 * 16);
    Recording read;
    std::string error;
    ASSERT_TRUE(velkan::pad::DecodeRecording(bytes, read, error)) << error;
    EXPECT_EQ(read.headerChannels, 2u);
    EXPECT_EQ(read.channels, recording.channels);

    struct Case {
        std::string bytes;
        const char* error;
    };
    // The last case passes its length of 12 because the literal contains zero bytes, and a plain
    // conversion would stop after "PAD". It declares one channel of 0xFFFFFFFF frames with no data
    // behind it; the expected message requires the frame limit to be tested before the file's
    // length.
    const Case cases[] = {
        {bytes.substr(0, bytes.size() - 1), "the file is shorter than its 2 channels of 3 frames"},
        {"PAD", "not a PAD file (no \"PAD\" header)"},
        {"QAD" + bytes.substr(3), "not a PAD file (no \"PAD\" header)"},
        {std::string("PAD\0\1\0\0\0\xFF\xFF\xFF\xFF", 12),
         "more frames than a PAD file can hold (4294967295)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(velkan::pad::DecodeRecording(c.bytes, read, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// Channels beyond 256 and bits beyond the pad's 12 are shown for what they are.
TEST(PadListingTest, ListsRunsOrEveryFrame) {
    // Zero bytes are idle frames, so only the first frame of channel 0 has anything pushed. The
    // string has its full size of 12 + 300 * 16 = 4812 bytes before its data pointer is taken, as
    // growing it later could leave the pointer dangling.
    std::string bytes(12 + 300 * 16, '\0');
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    formats::pad::EncodeHeader(data, {300, 1});
    formats::pad::EncodeFrame(data + 12, {kB1 | 1u << 12 | 1u << 31, 0, 0, 0});
    Recording recording;
    std::string error;
    ASSERT_TRUE(velkan::pad::DecodeRecording(bytes, recording, error)) << error;
    const std::string listing = velkan::pad::ListRecording(recording, false);
    EXPECT_EQ(listing.substr(0, listing.find("channel 1\n")),
              "PAD recording: 300 channels, 1 frame\n"
              "(a program reads the first 256 channels only)\n"
              "channel 0\n"
              "  0             pushed B1+bit12+bit31, released -, held -, repeat -\n");
    // Channels 0 to 255 are the last ones listed. The notice above them says "256 channels", which
    // this search does not match.
    EXPECT_EQ(listing.find("channel 256"), std::string::npos);

    const Recording runs = Compile("frames 4\n");
    EXPECT_EQ(velkan::pad::ListRecording(runs, false),
              "PAD recording: 1 channel, 4 frames\n"
              "channel 0\n"
              "  0-3           pushed -, released -, held -, repeat -\n");
    const std::string line = "pushed -, released -, held -, repeat -\n";
    EXPECT_EQ(velkan::pad::ListRecording(runs, true), "PAD recording: 1 channel, 4 frames\n"
                                                      "channel 0\n"
                                                      "  0             " +
                                                          line + "  1             " + line +
                                                          "  2             " + line +
                                                          "  3             " + line);
}

} // namespace
