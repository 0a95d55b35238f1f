// The CD device on a drive the test installs: the disc's table, the door, and plays of
// ranges of tracks on the CD line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mci_fixture.h"

namespace {

using mci_test::MciTest;
using mci_test::Notification;

// Drives the CD device with command strings on a drive that the test installs first. A play moves
// on as Render produces sound, and Render then has the plays that ran out reported. The tests
// therefore render past a chosen time and read the notifications queued for the fixture's window.
class MciCdTest : public MciTest {};

TEST_F(MciCdTest, AnswersForItsDiscAndPlaysRangesToTheirEnd) {
    // The list holds track lengths in milliseconds, so the tracks start at 0, 3000 and 7000 and
    // the disc ends at 12000. Without a drive the open would fail.
    winmm_testing::InstallCdDrive({3000, 4000, 5000});
    ASSERT_EQ(Reply("open cdaudio"), "1");
    struct Case {
        const char* command;
        MCIERROR result;
        const char* reply;
    };
    // The rows share one open device and run in order: the time format is set before lengths are
    // asked for. Tracks count from 1, and 12001 is one past the disc's end.
    const std::vector<Case> cases = {
        {"status cdaudio media present", 0, "true"},
        {"status cdaudio ready", 0, "true"},
        {"status cdaudio mode", 0, "stopped"},
        {"status cdaudio number of tracks", 0, "3"},
        {"set cdaudio time format milliseconds", 0, ""},
        {"status cdaudio length", 0, "12000"},
        {"status cdaudio position track 1", 0, "0"},
        {"status cdaudio position track 3", 0, "7000"},
        {"status cdaudio length track 2", 0, "4000"},
        {"status cdaudio length track 4", MCIERR_OUTOFRANGE, nullptr},
        {"status cdaudio position track 0", MCIERR_OUTOFRANGE, nullptr},
        {"status cdaudio position track two", MCIERR_BAD_INTEGER, nullptr},
        {"set cdaudio door ajar", MCIERR_BAD_CONSTANT, nullptr},
        {"play cdaudio from 3000 to 12001", MCIERR_OUTOFRANGE, nullptr},
    };
    for (const Case& c : cases) {
        char reply[64] = "";
        EXPECT_EQ(mciSendStringA(c.command, reply, sizeof(reply), nullptr), c.result) << c.command;
        if (c.reply != nullptr) {
            EXPECT_STREQ(reply, c.reply) << c.command;
        }
    }

    // Track 2, played on the CD line (silence), ends at 7000 ms.
    ASSERT_EQ(Send("play cdaudio from 3000 to 7000 notify"), 0u);
    EXPECT_EQ(Reply("status cdaudio mode"), "playing");
    // Track 2 lasts 4 s: 3.9 s leaves it playing, and 0.2 s more carries it past its end.
    Render(3.9);
    EXPECT_TRUE(TakeNotifications().empty());
    Render(0.2);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}}));
    EXPECT_EQ(Reply("status cdaudio position"), "7000");
    EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
}

TEST_F(MciCdTest, TheDoorTakesTheDiscAwayAndAnEmptyDriveIsNotReady) {
    winmm_testing::InstallCdDrive({1000, 1000});
    ASSERT_EQ(Send("open cdaudio notify"), 0u);
    ASSERT_EQ(Send("play cdaudio from 0 to 2000 notify"), 0u);
    // The open door cuts the play short, so its notify is answered as aborted, after the success
    // already queued for the open.
    ASSERT_EQ(Send("set cdaudio door open"), 0u);
    EXPECT_EQ(Reply("status cdaudio mode"), "open");
    EXPECT_EQ(Reply("status cdaudio media present"), "false");
    EXPECT_EQ(Send("play cdaudio"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(Send("status cdaudio number of tracks"), MCIERR_DEVICE_NOT_READY);
    ASSERT_EQ(Send("set cdaudio door closed"), 0u);
    EXPECT_EQ(Reply("status cdaudio media present"), "true");
    EXPECT_EQ(Reply("status cdaudio position"), "0");
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}, {MCI_NOTIFY_ABORTED, 1}}));
    ASSERT_EQ(Send("close cdaudio"), 0u);

    // A drive with no tracks can still be opened, but its mode is "not ready", where the open door
    // gave "open".
    winmm_testing::InstallCdDrive({});
    ASSERT_EQ(Send("open cdaudio alias cd"), 0u);
    EXPECT_EQ(Reply("status cd media present"), "false");
    EXPECT_EQ(Reply("status cd mode"), "not ready");
    EXPECT_EQ(Send("play cd"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(Send("seek cd to start"), MCIERR_DEVICE_NOT_READY);
}

} // namespace
