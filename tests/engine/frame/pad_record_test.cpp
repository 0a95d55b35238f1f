/*
 * Drives pad 0 with simulated key presses, records the four masks that UpdatePad leaves after each
 * frame, and checks that saving, loading and replaying give the same masks back. The fixture maps
 * two keys and plays one fixed sequence of presses; the tests decode the saved file directly or
 * load it and replay it. Others hand the loader damaged or very wide files and the recorder bad
 * arguments. The pad record keeps its channels and frame indexes between calls, so order matters:
 * allocate, start, run the frames, save, then replay.
 */
#include "frame/pad_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dinput/dinput.h"
#include "formats/pad.h"
#include "frame/pad.h"
#include "pad_devices.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

using formats::pad::Frame;
using testing::HasSubstr;

constexpr std::uint32_t kB1 = 1u << kPadBitButton1;
constexpr std::uint32_t kRight = 1u << kPadBitRight;

// The frames a pad file holds for one channel.
std::vector<Frame> ChannelFrames(const std::string& file, std::uint32_t channel) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    std::vector<Frame> frames;
    // Bytes that IsHeader refuses give an empty list, so the caller's comparison fails instead of
    // decoding noise.
    if (!formats::pad::IsHeader(bytes, file.size())) return frames;
    const formats::pad::Header header = formats::pad::DecodeHeader(bytes);
    // The count comes from the header, and channels lie one after another in the file, so frame i
    // is a fixed step of kFrameBytes from the channel's own offset.
    for (std::uint32_t i = 0; i < header.frames; ++i) {
        frames.push_back(formats::pad::DecodeFrame(
            bytes + formats::pad::ChannelOffset(header, channel) + i * formats::pad::kFrameBytes));
    }
    return frames;
}

// Builds a pad file whose header and data need not agree: `channels` and `frames` go into the
// header as given, while `dataBytes` alone sets how much follows. PadFile(1, 3, 0) promises three
// frames and holds none.
std::string PadFile(std::uint32_t channels, std::uint32_t frames, std::size_t dataBytes,
                    std::uint8_t fill = 0) {
    std::string bytes(formats::pad::kHeaderBytes + dataBytes, static_cast<char>(fill));
    formats::pad::EncodeHeader(reinterpret_cast<std::uint8_t*>(bytes.data()), {channels, frames});
    return bytes;
}

// Adds a known key map and a known sequence of presses to the device fixture. Expected masks can
// then be worked out by hand or taken from Record and compared with a replay.
class PadRecordTest : public test_support::PadDevicesTest {
protected:
    // Z is B1, the right arrow RIGHT; delay 3, interval 2.
    void StartKeys() {
        // A short delay and interval let repeats fire within a 14-frame play: a bit repeats at
        // counter 0, then at counters above 3 that divide by 2, so at 4, 6 and so on.
        StartInput(3, 2);
        ASSERT_EQ(SetPadKey(0, kPadBitButton1, DIK_Z), 1);
        ASSERT_EQ(SetPadKey(0, kPadBitRight, DIK_RIGHT), 1);
    }
    // Frame `frame` of a fixed play: Z held in frames 2-9, RIGHT in frames 5-7 and 11.
    static void Play(int frame) {
        // Only changes are sent, so a play must run in order from frame 0 with both keys up. The
        // event is queued before RunFrame and counts in that same frame: Z pushes in 2, is held in
        // 3 to 9 and releases in 10.
        if (frame == 2) Key(SDL_SCANCODE_Z, true);
        if (frame == 10) Key(SDL_SCANCODE_Z, false);
        if (frame == 5 || frame == 11) Key(SDL_SCANCODE_RIGHT, true);
        if (frame == 8 || frame == 12) Key(SDL_SCANCODE_RIGHT, false);
        RunFrame();
    }
    // Records `frames` frames of the play on channel 0; the masks of each frame.
    std::vector<Frame> Record(int frames) {
        // EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(AllocPadRecord(0, 1, frames), 1);
        EXPECT_EQ(StartPadRecord(0, 0, 1), 1);
        std::vector<Frame> masks;
        for (int frame = 0; frame < frames; ++frame) {
            Play(frame);
            // Read after UpdatePad has run, so entry n is what a replay of frame n has to show.
            masks.push_back(Masks());
        }
        EXPECT_EQ(StopPadRecord(0, 0), 1);
        return masks;
    }
    std::string RunTool(const std::string& command) const {
        std::string output;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return "<no tool>";
        char buffer[4096];
        // Reads until fread gives 0, so output longer than the buffer is still collected whole.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, got);
        }
        // pclose waits for the command to end and gives its status, so a tool that prints the
        // right text but exits with an error still fails the test.
        EXPECT_EQ(pclose(pipe), 0) << command;
        return output;
    }
    // The quotes make the shell pass a path with spaces as one argument.
    std::string Quoted(const std::string& name) const { return "'" + folder_.File(name) + "'"; }
};

// ---------------------------------------------------------------------------------------
// Record and replay.

TEST_F(PadRecordTest, AReplayOverridesTheDevicesUntilItsLastFrame) {
    StartKeys();
    const std::vector<Frame> recorded = Record(14);
    // Stopping leaves the index at the number of frames recorded. The replay that follows must
    // still begin at frame 0.
    ASSERT_EQ(GetPadRecord(0)->frameIndex[0], 14u);
    // Nothing pressed but X, which is no pad key, then Z: the replay holds for its 14 frames.
    ASSERT_EQ(StartPadReplay(0, 0, 1), 1);
    Key(SDL_SCANCODE_X, true);
    for (int frame = 0; frame < 14; ++frame) {
        if (frame == 1) Key(SDL_SCANCODE_Z, true);
        RunFrame();
        EXPECT_EQ(Masks(), recorded[frame]) << frame;
        // The replay covers the four masks but not the current bits, which keep following the
        // keyboard. Z therefore shows here from frame 1, although the recording first pushes it in
        // frame 2.
        EXPECT_EQ(IsPad(0, kPadCurrent, kPadBitButton1), frame >= 1 ? 1 : 0) << frame;
    }
    RunFrame(); // past the end the devices show through: Z held 13 frames, counter 12
    EXPECT_EQ(Masks(), (Frame{0, 0, kB1, kB1}));
    Key(SDL_SCANCODE_X, false);
    Key(SDL_SCANCODE_Z, false);
}

// Each channel keeps its own frame index: one channel recording and another replaying in the
// same frames both step through their frames one by one.
TEST_F(PadRecordTest, TwoActiveChannelsKeepTheirOwnFrames) {
    StartKeys();
    const std::vector<Frame> played = Record(14);
    ASSERT_EQ(SavePadRecord(0, "played.pad"), 1);
    ASSERT_EQ(AllocPadRecord(0, 2, 14), 1);
    // Channel 1 gets the play; channel 0 records what the devices give while channel 1
    // replays over it.
    ASSERT_EQ(StartPadRecord(0, 1, 1), 1);
    // The first play ended with both keys up, so this second one gives the same masks as `played`,
    // now stored in channel 1.
    for (int frame = 0; frame < 14; ++frame)
        Play(frame);
    ASSERT_EQ(StopPadRecord(0, 1), 1);
    ASSERT_EQ(StartPadRecord(0, 0, 1), 1);
    ASSERT_EQ(StartPadReplay(0, 1, 1), 1);
    Key(SDL_SCANCODE_RIGHT, true);
    for (int frame = 0; frame < 14; ++frame) {
        RunFrame();
        // What the game sees is the replay on channel 1, even though RIGHT is down on the keyboard
        // all the while.
        EXPECT_EQ(Masks(), played[frame]) << frame;
    }
    EXPECT_EQ(GetPadRecord(0)->frameIndex[0], 14u);
    EXPECT_EQ(GetPadRecord(0)->frameIndex[1], 14u);
    Key(SDL_SCANCODE_RIGHT, false);
    ASSERT_EQ(SavePadRecord(0, "two.pad"), 1);
    const std::vector<Frame> held = ChannelFrames(FileBytes("two.pad"), 0);
    ASSERT_EQ(held.size(), 14u);
    EXPECT_EQ(held[0], (Frame{kRight, 0, 0, 0}));
    // The repeat mask differs from frame to frame, so just the held bit is compared. RIGHT was
    // pushed in frame 0 and is held from frame 1 on.
    for (int frame = 1; frame < 14; ++frame) {
        EXPECT_EQ(held[frame].held, kRight) << frame;
    }
    // Replaying a channel must not alter its stored frames.
    EXPECT_EQ(ChannelFrames(FileBytes("two.pad"), 1), played);
}

TEST_F(PadRecordTest, ARecordingSurvivesSaveAndLoad) {
    StartKeys();
    ASSERT_EQ(AllocPadRecord(0, 2, 600), 1);
    ASSERT_EQ(StartPadRecord(0, 0, 1), 1);
    std::vector<Frame> recorded;
    for (int frame = 0; frame < 600; ++frame) {
        // The play repeats each 20 frames. Both keys are up from frame 12, so each of the 30
        // rounds starts from the same released state.
        Play(frame % 20);
        recorded.push_back(Masks());
    }
    ASSERT_EQ(SavePadRecord(0, "round.pad"), 1);
    const std::string file = FileBytes("round.pad");
    ASSERT_EQ(file.size(), 19212u); // 12 + 2 x 600 x 16
    // The length is passed because the text contains zero bytes. The counts are little-endian:
    // 0x58 and 2 make 2 x 256 + 88 = 600 frames.
    EXPECT_EQ(file.substr(0, 12), std::string("PAD\0\2\0\0\0\x58\2\0\0", 12));
    EXPECT_EQ(ChannelFrames(file, 0), recorded);
    EXPECT_EQ(ChannelFrames(file, 1), std::vector<Frame>(600)); // never recorded: zero

    // Empties the record first, so the frames replayed below can have come only from the file.
    ASSERT_EQ(AllocPadRecord(0, 0, 0), 1);
    ASSERT_EQ(LoadPadRecord(0, "round.pad"), 1);
    EXPECT_EQ(GetPadRecord(0)->channelCount, 2u);
    EXPECT_EQ(GetPadRecord(0)->frameCount, 600u);
    EXPECT_EQ(GetPadRecord(0)->recordFlag[0], 0); // a load clears the record flags
    ASSERT_EQ(StartPadReplay(0, 0, 1), 1);
    for (int frame = 0; frame < 600; ++frame) {
        RunFrame();
        // ASSERT ends the test at the first difference, as one lost frame would shift the hundreds
        // that follow.
        ASSERT_EQ(Masks(), recorded[frame]) << frame;
    }
}

// ---------------------------------------------------------------------------------------
// Pad files from outside.

TEST_F(PadRecordTest, DamagedFilesAreRefusedWholeAndChangeNothing) {
    StartKeys();
    const std::vector<Frame> recorded = Record(14);
    // The data bytes of one channel of three frames, 48.
    const std::uint32_t frames16 = 16 * 3;
    std::string wrongMagic = PadFile(1, 3, frames16);
    wrongMagic[3] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each file breaks one rule or a few: the four magic bytes, the 12-byte header, or data as
    // long as the header promises. "One byte short" has 95 of the 96 bytes that two channels of
    // three frames need.
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"no magic zero", std::string("PAD ") + PadFile(1, 3, frames16).substr(4)},
        {"short header", PadFile(1, 3, 0).substr(0, 11)},
        {"one byte short", PadFile(2, 3, 2 * frames16 - 1)},
        {"header only", PadFile(1, 3, 0)},
        // 2^28 frames x 16 wraps in 32 bits to 0 bytes; the file holds none of them.
        {"frames x 16 wraps", PadFile(1, 0x10000000, 0)},
        {"frames beyond the limit", PadFile(1, 0xFFFFFFFF, 64)},
        // 2^32 - 1 channels of 2^27 frames: the bytes would need 64 bits and more.
        {"channels x frames x 16 overflows", PadFile(0xFFFFFFFF, 0x7FFFFFF, 64)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test_support::WriteFileBytes(folder_.File("bad.pad"), c.bytes));
        EXPECT_EQ(LoadPadRecord(0, "bad.pad"), 0) << c.name;
        // The counts and the index still describe the 14 recorded frames, so a refused file must
        // be turned down before the record is touched.
        EXPECT_EQ(GetPadRecord(0)->channelCount, 1u) << c.name;
        EXPECT_EQ(GetPadRecord(0)->frameCount, 14u) << c.name;
        EXPECT_EQ(GetPadRecord(0)->frameIndex[0], 14u) << c.name;
    }
    EXPECT_EQ(LoadPadRecord(0, "missing.pad"), 0);
    // The recording is still there, whole.
    ASSERT_EQ(SavePadRecord(0, "kept.pad"), 1);
    EXPECT_EQ(ChannelFrames(FileBytes("kept.pad"), 0), recorded);
}

TEST_F(PadRecordTest, AFileOfMoreThan256ChannelsGivesTheFirst256) {
    StartKeys();
    std::string file = PadFile(300, 2, 300 * 2 * 16);
    for (std::uint32_t channel = 0; channel < 300; ++channel) {
        // Each channel takes 32 bytes, two frames of 16, and carries its own number as the pushed
        // mask of its first frame. A replay thus shows which channel was read.
        formats::pad::EncodeFrame(reinterpret_cast<std::uint8_t*>(file.data()) + 12 + channel * 32,
                                  {channel, 0, 0, 0});
    }
    ASSERT_TRUE(test_support::WriteFileBytes(folder_.File("wide.pad"), file));
    ASSERT_EQ(LoadPadRecord(0, "wide.pad"), 1);
    EXPECT_EQ(GetPadRecord(0)->channelCount, 256u);
    ASSERT_EQ(StartPadReplay(0, 255, 1), 1);
    RunFrame();
    // Channel 255 is the last one kept, and its number proves that the channels were not shifted
    // by the cut.
    EXPECT_EQ(Masks().pushed, 255u);
    ASSERT_EQ(SavePadRecord(0, "cut.pad"), 1);
    EXPECT_EQ(FileBytes("cut.pad").size(), 12u + 256 * 2 * 16);
}

TEST_F(PadRecordTest, RecorderCallsCheckTheirArguments) {
    StartKeys();
    EXPECT_EQ(AllocPadRecord(16, 1, 10), 0);
    EXPECT_EQ(AllocPadRecord(0, -1, 10), 0);
    EXPECT_EQ(AllocPadRecord(0, 1, -10), 0);
    EXPECT_EQ(AllocPadRecord(0, 1, 0x8000000), 0); // a channel would pass 2^31 bytes
    // Too many channels are cut to 256 and the call succeeds, unlike the arguments above, which
    // are refused.
    ASSERT_EQ(AllocPadRecord(0, 300, 1), 1);
    EXPECT_EQ(GetPadRecord(0)->channelCount, 256u);
    // The values just outside the valid channels, 0 to 255.
    for (const int channel : {-1, 256}) {
        EXPECT_EQ(StartPadRecord(0, channel, 1), 0) << channel;
        EXPECT_EQ(StartPadReplay(0, channel, 1), 0) << channel;
        EXPECT_EQ(StopPadRecord(0, channel), 0) << channel;
        EXPECT_EQ(StopPadReplay(0, channel), 0) << channel;
    }
    EXPECT_EQ(StartPadRecord(16, 0, 1), 0);
    EXPECT_EQ(SavePadRecord(16, "x.pad"), 0);
    EXPECT_EQ(LoadPadRecord(-1, "x.pad"), 0);
    EXPECT_EQ(SavePadRecord(0, nullptr), 0);
    // A folder of that name: the file cannot be written.
    ASSERT_TRUE(std::filesystem::create_directory(folder_.File("taken.pad")));
    EXPECT_EQ(SavePadRecord(0, "taken.pad"), 0);

    win32_testing::SetVirtualAllocFails(true);
    // EXPECT lets the test go on after a failure, so the allocator is switched back in either
    // case. A failed allocation also loses the earlier channels, where a failed load keeps them.
    EXPECT_EQ(AllocPadRecord(0, 2, 10), 0);
    win32_testing::SetVirtualAllocFails(false);
    EXPECT_EQ(GetPadRecord(0)->channelCount, 0u); // no half-made channels
    EXPECT_EQ(GetPadRecord(0)->channelBuffer[0], nullptr);
}

// ---------------------------------------------------------------------------------------
// The two commands: a recording written by the recorder, listed by velkan_pad_print, written
// again from a script by velkan_pad_script, and replayed through UpdatePad frame for frame.

TEST_F(PadRecordTest, TheRecorderTheCommandsAndTheReplayAgree) {
    StartKeys();
    const std::vector<Frame> recorded = Record(14);
    ASSERT_EQ(SavePadRecord(0, "play.pad"), 1);

    const std::string listing = RunTool(std::string(VELKAN_PAD_PRINT) + " " + Quoted("play.pad"));
    // Equal neighbouring frames share a line, as 0-1 does. Z is first held in frame 3, so its
    // counters 0, 4 and 6 repeat in frames 3, 7 and 9; RIGHT is first held in frame 6 and repeats
    // there.
    EXPECT_EQ(listing, "PAD recording: 1 channel, 14 frames\n"
                       "channel 0\n"
                       "  0-1           pushed -, released -, held -, repeat -\n"
                       "  2             pushed B1, released -, held -, repeat -\n"
                       "  3             pushed -, released -, held B1, repeat B1\n"
                       "  4             pushed -, released -, held B1, repeat -\n"
                       "  5             pushed RIGHT, released -, held B1, repeat -\n"
                       "  6             pushed -, released -, held RIGHT+B1, repeat RIGHT\n"
                       "  7             pushed -, released -, held RIGHT+B1, repeat B1\n"
                       "  8             pushed -, released RIGHT, held B1, repeat -\n"
                       "  9             pushed -, released -, held B1, repeat B1\n"
                       "  10            pushed -, released B1, held -, repeat -\n"
                       "  11            pushed RIGHT, released -, held -, repeat -\n"
                       "  12            pushed -, released RIGHT, held -, repeat -\n"
                       "  13            pushed -, released -, held -, repeat -\n");

    // The script names the frames in which a button is down, both ends included, so 2-9 matches a
    // press in frame 2 and a release in frame 10. The repeat line must equal the delay and
    // interval of StartKeys.
    ASSERT_TRUE(test_support::WriteFileBytes(folder_.File("play.txt"),
                                             "# the play of the recorder test\n"
                                             "frames 14\n"
                                             "repeat 3 2\n"
                                             "2-9 b1\n"
                                             "5-7 RIGHT\n"
                                             "11 RIGHT\n"));
    EXPECT_EQ(RunTool(std::string(VELKAN_PAD_SCRIPT) + " " + Quoted("play.txt") + " " +
                      Quoted("script.pad")),
              "");
    // Equal bytes mean the command derives pushed, released, held and repeat from those ranges
    // just as UpdatePad does from the keys.
    EXPECT_EQ(FileBytes("script.pad"), FileBytes("play.pad"));

    ASSERT_EQ(AllocPadRecord(0, 0, 0), 1);
    ASSERT_EQ(LoadPadRecord(0, "script.pad"), 1);
    ASSERT_EQ(StartPadReplay(0, 0, 1), 1);
    for (int frame = 0; frame < 14; ++frame) {
        RunFrame();
        EXPECT_EQ(Masks(), recorded[frame]) << frame;
    }
}

} // namespace
