// The command-string interpreter: what it refuses and what it answers, the reply buffer's
// bounds, and the machine without a CD drive.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mci_fixture.h"

namespace {

using mci_test::MciTest;

// Feeds tables of command strings to the interpreter and compares the error code and, where given,
// the reply text. The rows of a table run in order against the same devices, so a row may depend
// on what earlier ones opened, moved or closed. Further tests call mciSendStringA directly to
// control the reply buffer and the callback window, and look at the notification queue and the
// playback mixer for side effects.
struct Case {
    const char* command;
    MCIERROR result;
    const char* reply = nullptr; // checked when given
};

class MciStringsTest : public MciTest {
protected:
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // The marker tells three outcomes apart: a reply replaces it, a success without a
            // reply leaves an empty text, and a failure must not touch the buffer at all.
            char reply[256] = "(untouched)";
            EXPECT_EQ(mciSendStringA(c.command, reply, sizeof(reply), window_), c.result)
                << c.command;
            if (c.reply != nullptr) {
                EXPECT_STREQ(reply, c.reply) << c.command;
            } else if (c.result != 0) {
                EXPECT_STREQ(reply, "(untouched)") << c.command;
            }
        }
    }
};

TEST_F(MciStringsTest, RefusesWhatItDoesNotUnderstand) {
    // A real, playable file, so that the refusals of commands naming it come from their words and
    // not from the file.
    const std::string tone = WriteTone("tone.wav", 0.25);
    // This file exists but has no RIFF header, so it is refused as invalid, whereas the missing
    // one is refused as not found.
    test_support::WriteBytes(folder_.File("text.wav"), {'n', 'o', 't', ' ', 'w', 'a', 'v', 'e'});
    const std::string text = folder_.WindowsFile("text.wav");
    const std::string missing = folder_.WindowsFile("missing.wav");
    const std::string openTone = "open \"" + tone + "\"";
    // The cases keep only pointers into these strings, so the vector must outlive them and must
    // not change once they are built. The cases refer to it by index: a command inserted in the
    // middle would shift the expected results of those after it.
    const std::vector<std::string> commands = {
        openTone + " alias w",
        openTone + " type videodisc alias w",
        openTone + " type waveaudio alias",
        openTone + " type waveaudio type sequencer alias w",
        openTone + " type waveaudio alias w color red",
        "open \"" + missing + "\" type waveaudio alias w",
        "open \"" + text + "\" type waveaudio alias w",
        "open \"" + text + "\" type sequencer alias m",
        // A quote inside the path would let it append keywords of its own.
        "open \"" + tone + "\" type sequencer alias m\" type waveaudio alias w",
        "open \"" + tone + "\"x type waveaudio alias w",
        "open \"" + tone + " type waveaudio alias w",
    };
    // A verb alone lacks a device name, while a verb with an unknown name has an invalid one;
    // "close all" succeeds even with nothing open. A file opened without a type is refused too, as
    // the device is not worked out from ".wav". Quotes may only enclose a whole word: text stuck
    // to either side of one counts as extra characters.
    const std::vector<Case> cases = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"  \t ", MCIERR_MISSING_COMMAND_STRING},
        {"dance wave", MCIERR_UNRECOGNIZED_COMMAND},
        {"\"play\" wave", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"play nothing", MCIERR_INVALID_DEVICE_NAME},
        {"close nothing", MCIERR_INVALID_DEVICE_NAME},
        {"close all", 0, ""},
        {commands[0].c_str(), MCIERR_INVALID_DEVICE_NAME},
        {commands[1].c_str(), MCIERR_INVALID_DEVICE_NAME},
        {commands[2].c_str(), MCIERR_MISSING_STRING_ARGUMENT},
        {commands[3].c_str(), MCIERR_DUPLICATE_FLAGS},
        {commands[4].c_str(), MCIERR_UNRECOGNIZED_KEYWORD},
        {commands[5].c_str(), MCIERR_FILE_NOT_FOUND},
        {commands[6].c_str(), MCIERR_INVALID_FILE},
        {commands[7].c_str(), MCIERR_INVALID_FILE},
        {commands[8].c_str(), MCIERR_EXTRA_CHARACTERS},
        {commands[9].c_str(), MCIERR_EXTRA_CHARACTERS},
        {commands[10].c_str(), MCIERR_NO_CLOSING_QUOTE},
        {"open a\"b type waveaudio alias w", MCIERR_EXTRA_CHARACTERS},
    };
    Run(cases);
    // Nothing was opened, so nothing plays or holds the mixer.
    EXPECT_EQ(winmm_testing::PlaybackDirectSound(), nullptr);
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(MciStringsTest, AnswersForAnOpenWaveDevice) {
    const std::string tone = WriteTone("tone.wav", 0.25);
    const std::string open = "open \"" + tone + "\" type waveaudio alias w";
    // The reply to an open is the device's number. The refused duplicates here and below use up no
    // number, so the next device that opens gets 2.
    Run({{open.c_str(), 0, "1"}, {open.c_str(), MCIERR_DUPLICATE_ALIAS}});
    const std::string again = "open \"" + tone + "\" type waveaudio alias W";
    const std::string unaliased = "open \"" + tone + "\" type waveaudio";
    // Names and keywords ignore case, so alias W clashes with w. Without an alias the device goes
    // by its path, and a second such open finds it already open. The tone lasts 250 ms, so 250 is
    // the last valid position and 251 is out of range. Numbers are plain digits that fit a DWORD:
    // -5 and 99999999999 are both bad integers. Every play here fails, so the position stays 0
    // until the seek to 120.
    Run({
        {again.c_str(), MCIERR_DUPLICATE_ALIAS},
        {unaliased.c_str(), 0, "2"},
        {unaliased.c_str(), MCIERR_DEVICE_OPEN},
        {"STATUS W MODE", 0, "stopped"},
        {"status w length", 0, "250"},
        {"status w position", 0, "0"},
        {"status w time format", 0, "milliseconds"},
        {"status w ready", 0, "true"},
        {"status w", MCIERR_MISSING_PARAMETER},
        {"status w media present", MCIERR_UNSUPPORTED_FUNCTION},
        {"set w time format frames", MCIERR_BAD_TIME_FORMAT},
        {"set w time format", MCIERR_MISSING_PARAMETER},
        {"set w time format ms", 0, ""},
        {"set w door open", MCIERR_UNSUPPORTED_FUNCTION},
        {"play w from", MCIERR_MISSING_PARAMETER},
        {"play w from x", MCIERR_BAD_INTEGER},
        {"play w from -5", MCIERR_BAD_INTEGER},
        {"play w from 99999999999", MCIERR_BAD_INTEGER},
        {"play w from 100 from 10", MCIERR_DUPLICATE_FLAGS},
        {"play w to 251", MCIERR_OUTOFRANGE},
        {"play w from 200 to 100", MCIERR_OUTOFRANGE},
        {"play w wait", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play w notify notify", MCIERR_DUPLICATE_FLAGS},
        {"seek w", MCIERR_MISSING_PARAMETER},
        {"seek w to", MCIERR_MISSING_PARAMETER},
        {"seek w to 251", MCIERR_OUTOFRANGE},
        {"seek w to middle", MCIERR_BAD_INTEGER},
        {"seek w to 120", 0, ""},
        {"status w position", 0, "120"},
        {"seek w to end", 0, ""},
        {"status w position", 0, "250"},
        {"stop w now", MCIERR_UNRECOGNIZED_KEYWORD},
        {"record w", MCIERR_UNRECOGNIZED_COMMAND},
        {"close w", 0, ""},
        {"close w", MCIERR_INVALID_DEVICE_NAME},
    });
}

TEST_F(MciStringsTest, ReadsTheCommandBeforeTheReplyOverwritesItAndBoundsTheReply) {
    const std::string tone = WriteTone("tone.wav", 0.25);
    ASSERT_EQ(Send("open \"" + tone + "\" type waveaudio alias w"), 0u);

    // One buffer serves as command and reply, so clearing or filling the reply before the command
    // is read would destroy the command.
    char shared[256];
    std::strcpy(shared, "status w length");
    EXPECT_EQ(mciSendStringA(shared, shared, sizeof(shared), nullptr), 0u);
    EXPECT_STREQ(shared, "250");

    // "250" needs four bytes with its zero: three give an error and leave them as they were.
    char small[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(mciSendStringA("status w length", small, 3, nullptr), MCIERR_PARAM_OVERFLOW);
    EXPECT_EQ(std::string(small, 4), "abcd");
    EXPECT_EQ(mciSendStringA("status w length", small, 4, nullptr), 0u);
    EXPECT_STREQ(small, "250");
    // Without a buffer the reply is dropped; commands with no reply leave an empty text.
    EXPECT_EQ(mciSendStringA("status w length", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendStringA(nullptr, small, 4, nullptr), MCIERR_MISSING_COMMAND_STRING);
    // Reply starts its buffer as "(none)", so an empty result shows that the empty text was really
    // written.
    EXPECT_EQ(Reply("seek w to start"), "");

    // The log keeps each command as it was sent, even the one whose buffer the reply then
    // overwrote. The four length queries include the one that failed for lack of room; the null
    // command leaves no entry.
    EXPECT_EQ(winmm_testing::SentCommands(),
              (std::vector<std::string>{"open \"" + tone + "\" type waveaudio alias w",
                                        "status w length", "status w length", "status w length",
                                        "status w length", "seek w to start"}));
}

TEST_F(MciStringsTest, TheCdIsRefusedCleanlyOnAMachineWithoutADrive) {
    // No drive is installed here, so both opens fail and the name cdaudio never comes to stand for
    // a device. The later commands therefore report an invalid name and not a missing drive.
    Run({
        {"open cdaudio", MCIERR_DEVICE_NOT_INSTALLED},
        {"open cdaudio alias cd shareable notify", MCIERR_DEVICE_NOT_INSTALLED},
        {"status cdaudio media present", MCIERR_INVALID_DEVICE_NAME},
        {"status cdaudio mode", MCIERR_INVALID_DEVICE_NAME},
        {"set cdaudio time format milliseconds", MCIERR_INVALID_DEVICE_NAME},
        {"play cdaudio from 0 to 1000 notify", MCIERR_INVALID_DEVICE_NAME},
        {"set cdaudio door open", MCIERR_INVALID_DEVICE_NAME},
        {"close cdaudio", MCIERR_INVALID_DEVICE_NAME},
    });
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_EQ(winmm_testing::PlaybackDirectSound(), nullptr);
}

TEST_F(MciStringsTest, NotifyOnACommandDoneAtOncePostsItsSuccessToTheCallback) {
    const std::string tone = WriteTone("tone.wav", 0.25);
    ASSERT_EQ(Send("open \"" + tone + "\" type waveaudio alias w notify"), 0u);
    ASSERT_EQ(Send("seek w to 100 notify"), 0u);
    // Send passes no reply buffer, so the mode is dropped, but the notification is still posted.
    ASSERT_EQ(Send("status w mode notify"), 0u);
    // A failed command posts nothing; without a callback window nothing is posted.
    ASSERT_EQ(Send("seek w to 999 notify"), MCIERR_OUTOFRANGE);
    ASSERT_EQ(mciSendStringA("seek w to 0 notify", nullptr, 0, nullptr), 0u);
    // Closing also posts its success, and the messages outlast the device: all four, from the
    // open, the first seek, the status and the close, are read afterwards.
    ASSERT_EQ(Send("close w notify"), 0u);
    EXPECT_EQ(TakeNotifications(), (std::vector<mci_test::Notification>{
                                       {MCI_NOTIFY_SUCCESSFUL, 1},
                                       {MCI_NOTIFY_SUCCESSFUL, 1},
                                       {MCI_NOTIFY_SUCCESSFUL, 1},
                                       {MCI_NOTIFY_SUCCESSFUL, 1},
                                   }));
    // The last device closed: MCI lets go of its mixer.
    EXPECT_EQ(winmm_testing::PlaybackDirectSound(), nullptr);
}

} // namespace
