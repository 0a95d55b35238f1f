/*
 * Runs the module start and stop order once in a child process and checks it from the outside.
 * Settings come first, then the main window, then InitializeModules, whose last two start-up lines
 * must be input followed by DirectPlay. A session opened between start and stop shows that the
 * peer works and that FinalizeModules ends it. The log file, read after the stop, gives the order
 * of both phases.
 */
#include "app/module_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/main_window.h"
#include "frame/network.h"
#include "frame/startup_text.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

// The DirectPlay bit starts the network module after input, with its start-up line drawn
// before the step, and stops it before input; the peer is there between the two.
TEST(NetworkModuleTest, TheDirectPlayBitStartsAndStopsTheModuleInItsPlace) {
    test_support::ProgramFolder folder;
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  win32_testing::FakeClock clock;
                  win32_testing::ScopedClock scoped(clock);
                  ASSERT_EQ(SetLogFile("debug.log"), 1);
                  // The process id, taken in the child, keeps the application name distinct
                  // between runs going on at once.
                  SetApplicationName(("NetworkModuleTest-" + std::to_string(getpid())).c_str());
                  SetWindowMode(1);
                  SetUseFlags(kUseInput | kUseDirectPlay);
                  ASSERT_EQ(CreateMainWindow(), 1);
                  ASSERT_EQ(InitializeModules(), 1);
                  // Guards the index below: with fewer than two lines, count - 2 would be
                  // negative.
                  ASSERT_GE(GetStartupLineCount(), 2);
                  EXPECT_STREQ(GetStartupLine(GetStartupLineCount() - 2),
                               " -> Initialize Directinput...");
                  EXPECT_STREQ(GetStartupLine(GetStartupLineCount() - 1),
                               " -> Initialize DirectPlay...");
                  // Without an open session, the 0 expected after FinalizeModules would prove
                  // nothing.
                  CreateSession("host", "session", 0, nullptr);
                  EXPECT_EQ(IsSessionActive(), 1);
                  FinalizeModules();
                  EXPECT_EQ(IsSessionActive(), 0);
                  const std::string log =
                      test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
                  const std::size_t started = log.find("= Initialize DirectPlay\n");
                  const std::size_t stopped = log.find("= Destroy DirectPlay\n");
                  ASSERT_NE(started, std::string::npos);
                  ASSERT_NE(stopped, std::string::npos);
                  // A missing input line gives npos, the largest value, so this fails then too.
                  EXPECT_LT(log.find("= Initialize DirectInput\n"), started);
                  EXPECT_LT(stopped, log.find("= Destroy DirectInput\n"));
                  EXPECT_LT(stopped, log.find("  ■ Release DirectPlayPeer Object\n"));
              }),
              0);
}

} // namespace
