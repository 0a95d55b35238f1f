/*
 * Runs the network module against a DirectPlay implementation whose calls can be made to fail and
 * whose last hosted session can be inspected. A test initialises the module, creates or joins a
 * session, and then checks the kept error text, the session state and the log. TestPeer plays the
 * other side within the same process, and the last test uses a real second process instead.
 * Session calls report through GetNetworkError, so it is read after each step, before the next
 * call can replace the text.
 */
#include "frame/network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "dplay8/dplay8.h"
#include "dplay8/dplay8_testing.h"
#include "frame/log.h"
#include "program_folder.h"
#include "support/child_process.h"
#include "support/dplay8_session.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

using dplay8_test::TestPeer;
using testing::HasSubstr;
using testing::Not;
using Call = dplay8_testing::Call;

// Texts as the module keeps them (this file's literals are CP932 like the engine's).
constexpr const char* kPlayerInfoFailed = "プレイヤー情報の設定に失敗しました";
constexpr const char* kPortFailed = "ポートの設定に失敗しました";
constexpr const char* kHostFailed = "ホストの作成に失敗しました";
constexpr const char* kWrongPassword = "パスワードが間違っていますしました";
constexpr const char* kConnectFailed = "接続に失敗しました";
constexpr const char* kCloseFailed = "DirectPlayのクローズに失敗しました";
constexpr const char* kReinitializeFailed = "DirectPlayの初期化に失敗しました";

std::string ErrorText(int* finished = nullptr) {
    // The starting text tells a call that wrote nothing from one that wrote an empty string, which
    // stands for success in these tests.
    char text[kNetworkErrorBytes] = "unchanged";
    const int flag = GetNetworkError(text);
    if (finished != nullptr) {
        *finished = flag;
    }
    return text;
}

// Waits (at most dplay8_test::kWaitLimitMilliseconds) until IsSessionActive reads `active`.
bool WaitForSessionActive(int active) {
    const DWORD start = timeGetTime();
    while (IsSessionActive() != active) {
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
        // 0x10 the difference is 0x20, or 32 ms.
        if (timeGetTime() - start > static_cast<DWORD>(dplay8_test::kWaitLimitMilliseconds)) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The module with a log in a temporary program folder and captured boxes; stopped at the
// end of each test.
class NetworkTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears injected failures before the module is used, so that each test begins with calls
        // that work.
        dplay8_testing::Reset();
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        StartLogFile();
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes_.push_back(call);
            return IDOK;
        });
    }
    void TearDown() override {
        // Stops the module while the hook, boxes_ and the log folder still exist, because stopping
        // writes to the log. It also covers tests that stop early on a failed ASSERT.
        DestroyDirectPlay();
        win32_testing::SetMessageBoxHook({});
        dplay8_testing::Reset();
    }

    std::string LogText() {
        // A log that cannot be read counts as empty text, so checks for expected lines fail
        // instead of the read itself.
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }

    // The module's application GUID, read from a session it hosts.
    GUID ApplicationGuid() {
        // The module must already be initialised and have no session running. The disconnect below
        // leaves it that way again for the caller.
        CreateSession("probe", "probe", 0, nullptr);
        dplay8_testing::HostRecord record;
        EXPECT_TRUE(dplay8_testing::GetLastHost(&record));
        DisconnectSession();
        return record.application;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it covers the log's
    // whole use.
    test_support::ProgramFolder folder_;
    std::vector<win32_testing::MessageBoxCall> boxes_;
};

TEST_F(NetworkTest, StartMakesThePeerOnItsThreadAndStopReleasesIt) {
    DestroyDirectPlay(); // harmless before a start
    ASSERT_EQ(InitializeDirectPlay(), 1);
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(IsSessionActive(), 0);
    DestroyDirectPlay();
    DestroyDirectPlay();
    // A stop without a peer logs only its heading; the stop that had a peer adds the release line.
    // That is why three headings but one release are expected.
    EXPECT_EQ(LogText(), "\n============================================== Destroy DirectPlay\n"
                         "\n============================================== Initialize DirectPlay\n"
                         "  ■ Create DirectPlayPeer Object\n"
                         "  ■ Initialize DirectPlayPeer Object\n"
                         "\n============================================== Destroy DirectPlay\n"
                         "  ■ Release DirectPlayPeer Object\n"
                         "\n============================================== Destroy DirectPlay\n");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(NetworkTest, WithoutAPeerEveryCallFailsCleanly) {
    dplay8_testing::FailCall(Call::CreatePeer);
    // Initialising returns 1 even though no peer was made. The failure shows only in the box and
    // the log, and in the session calls that follow.
    ASSERT_EQ(InitializeDirectPlay(), 1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "DirectX8.1が正しくインストールされていない可能性があります");
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_THAT(LogText(), HasSubstr("  Error Can't Create DirectPlayPeer Object\n"
                                     "    [ DirectX8.1以降をインストールしてください。 ]\n"));

    int finished = 0;
    CreateSession("player", "session", 0, "secret");
    EXPECT_EQ(ErrorText(&finished), kHostFailed);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(IsSessionActive(), 0);
    ConnectSession("player", "session", 2302, "127.0.0.1", nullptr);
    EXPECT_EQ(ErrorText(), kConnectFailed);
    EXPECT_EQ(IsSessionActive(), 0);
    DisconnectSession();
    // Without a peer a disconnect fails twice, at closing and at initialising again. Each failure
    // logs a line, and the text of the later one is kept.
    EXPECT_EQ(ErrorText(&finished), kReinitializeFailed);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CountOf(LogText(), "■ MirelNetwork::DisconnectSession : ERROR\n"), 2u);
    // A null buffer is accepted and the finished flag is still returned.
    EXPECT_EQ(GetNetworkError(nullptr), 1);

    // A peer that could not be initialised: the session calls fail, a disconnect recovers.
    DestroyDirectPlay();
    dplay8_testing::Reset();
    dplay8_testing::FailCall(Call::Initialize);
    ASSERT_EQ(InitializeDirectPlay(), 1);
    EXPECT_THAT(LogText(), HasSubstr("  Error Can't Initialize DirectPlayPeer Object\n"));
    CreateSession("player", "session", 0, nullptr);
    EXPECT_EQ(ErrorText(), kHostFailed);
    dplay8_testing::Reset();
    // The injected failure was cleared just before, so the new initialisation inside the
    // disconnect can succeed this time.
    DisconnectSession();
    EXPECT_EQ(ErrorText(), kCloseFailed); // nothing to close, but initialised again
    CreateSession("player", "session", 0, nullptr);
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(IsSessionActive(), 1);
}

TEST_F(NetworkTest, HostedSessionsCarryTheirFlagsAndPort) {
    ASSERT_EQ(InitializeDirectPlay(), 1);
    int finished = 0;
    CreateSession("host", "部屋", 0, nullptr);
    EXPECT_EQ(ErrorText(&finished), "");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(IsSessionActive(), 1);
    dplay8_testing::HostRecord record;
    ASSERT_TRUE(dplay8_testing::GetLastHost(&record));
    EXPECT_EQ(record.sessionFlags, 0x4u);
    EXPECT_EQ(record.sessionName, reinterpret_cast<const char*>(u8"部屋")); // UTF-8 there
    EXPECT_FALSE(record.passwordGiven);
    // Remembered to be asked for by number below. That second session also shows that the
    // disconnect gave the port back.
    const WORD chosen = record.port;
    EXPECT_NE(chosen, 0); // port 0: the system's choice
    DisconnectSession();
    EXPECT_EQ(IsSessionActive(), 0);

    CreateSession("host", "room", chosen, "pw");
    EXPECT_EQ(ErrorText(), "");
    ASSERT_TRUE(dplay8_testing::GetLastHost(&record));
    // A password adds 0x80 to the flags: 0x4 | 0x80 = 0x84.
    EXPECT_EQ(record.sessionFlags, 0x84u);
    EXPECT_EQ(record.sessionName, "room");
    EXPECT_TRUE(record.passwordGiven);
    EXPECT_EQ(record.port, chosen);

    // A second create without a disconnect: refused, the first session still runs, and
    // the addresses of the first call are not leaked (LeakSanitizer).
    CreateSession("host", "room", 0, nullptr);
    EXPECT_EQ(ErrorText(), kHostFailed);
    EXPECT_EQ(IsSessionActive(), 1);
    // Joining with the first session's password and port shows that the refused create left that
    // session usable.
    TestPeer joiner;
    EXPECT_EQ(joiner.Join(record.application, u"pw", chosen), DPN_OK);
    EXPECT_EQ(joiner.Join(record.application, u"pw", chosen), DPNERR_ALREADYCONNECTED);
    TestPeer wrong;
    // Passwords are compared with regard to case: "pW" is not "pw".
    EXPECT_EQ(wrong.Join(record.application, u"pW", chosen), DPNERR_INVALIDPASSWORD);
    TestPeer stranger;
    EXPECT_EQ(stranger.Join(dplay8_test::kApplication, u"pw", chosen), DPNERR_INVALIDAPPLICATION);

    DisconnectSession();
    EXPECT_EQ(ErrorText(), "");
    ASSERT_TRUE(joiner.Log().WaitFor(DPN_MSGID_TERMINATE_SESSION));
}

TEST_F(NetworkTest, JoiningReportsTheRightTextsAndASessionOnlyAfterSuccess) {
    ASSERT_EQ(InitializeDirectPlay(), 1);
    // The host must use the module's own GUID, or the joins would be refused for the application
    // before any password is compared.
    const GUID application = ApplicationGuid();
    TestPeer host;
    ASSERT_EQ(host.Host(application, u"合言葉"), DPN_OK);
    const int port = host.Port();
    int finished = 0;

    ConnectSession("guest", "ignored", port, "127.0.0.1", "違う");
    EXPECT_EQ(ErrorText(&finished), kWrongPassword);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(IsSessionActive(), 0);
    // Giving no password to a protected session is reported the same way as giving a wrong one.
    ConnectSession("guest", "ignored", port, "127.0.0.1", nullptr);
    EXPECT_EQ(ErrorText(), kWrongPassword);
    EXPECT_EQ(IsSessionActive(), 0);

    ConnectSession("ゲスト", "ignored", port, "localhost", "合言葉");
    EXPECT_EQ(ErrorText(&finished), "");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(IsSessionActive(), 1);
    // The single entry is the guest that got in, so the two refused attempts created no player at
    // the host.
    ASSERT_EQ(host.Log().Count(DPN_MSGID_CREATE_PLAYER), 1u);
    EXPECT_EQ(host.Log().Entries()[0].name, u"ゲスト");

    // Connecting again without a disconnect fails and keeps the session.
    ConnectSession("guest", "ignored", port, "127.0.0.1", "合言葉");
    EXPECT_EQ(ErrorText(), kConnectFailed);
    EXPECT_EQ(IsSessionActive(), 1);

    DisconnectSession();
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(IsSessionActive(), 0);
    ASSERT_TRUE(host.Log().WaitFor(DPN_MSGID_DESTROY_PLAYER));

    // Reconnecting works, and the host's end of the session ends ours.
    ConnectSession("guest", "ignored", port, "127.0.0.1", "合言葉");
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(IsSessionActive(), 1);
    ASSERT_EQ(host->Close(0), DPN_OK);
    // The host's closing reaches the module asynchronously, so the state is polled rather than
    // read once.
    EXPECT_TRUE(WaitForSessionActive(0));

    // Nobody there, a host of another program, port 0, no host name.
    DisconnectSession();
    ConnectSession("guest", "ignored", port, "127.0.0.1", nullptr);
    EXPECT_EQ(ErrorText(), kConnectFailed);
    TestPeer other;
    ASSERT_EQ(other.Host(dplay8_test::kApplication), DPN_OK);
    ConnectSession("guest", "ignored", other.Port(), "127.0.0.1", nullptr);
    EXPECT_EQ(ErrorText(), kConnectFailed);
    ConnectSession("guest", "ignored", 0, "127.0.0.1", nullptr);
    EXPECT_EQ(ErrorText(), kConnectFailed);
    ConnectSession("guest", "ignored", other.Port(), nullptr, nullptr);
    EXPECT_EQ(ErrorText(), kConnectFailed);
    // Seven connects fail in this test, but eight lines are expected: the count is of error lines,
    // not of failed calls.
    EXPECT_EQ(CountOf(LogText(), "■ MirelNetwork::ConnectSession : ERROR\n"), 8u);
    EXPECT_EQ(IsSessionActive(), 0);
}

TEST_F(NetworkTest, EveryFailingStepLeavesItsTextAndTheLastOneIsKept) {
    struct Case {
        const char* what;
        Call call;
        // How many calls of this kind work before the failing one. Connecting adds the host name
        // first and the port second, so 0 hits the name and 1 hits the port.
        int succeedFirst;
        bool connect; // else create
        const char* text;
        // Error lines from all functions together. One early failure makes later steps fail as
        // well, so a missing address on connecting gives 6 lines while a failed Connect gives 1.
        int errorLines;
        // Some failures do not stop the session: without peer info, or without the port when
        // hosting, it still starts and the error text stays set.
        int active;
    };
    const Case cases[] = {
        {"create: peer info", Call::SetPeerInfo, 0, false, kPlayerInfoFailed, 1, 1},
        {"create: address", Call::CreateAddress, 0, false, kHostFailed, 4, 0},
        {"create: provider URL", Call::BuildFromURL, 0, false, kHostFailed, 2, 0},
        {"create: port", Call::AddComponent, 0, false, kPortFailed, 1, 1},
        {"create: host", Call::Host, 0, false, kHostFailed, 1, 0},
        {"connect: peer info", Call::SetPeerInfo, 0, true, kPlayerInfoFailed, 1, 1},
        {"connect: host address", Call::Duplicate, 0, true, kConnectFailed, 4, 0},
        {"connect: host name", Call::AddComponent, 0, true, kConnectFailed, 3, 0},
        {"connect: port", Call::AddComponent, 1, true, kConnectFailed, 2, 0},
        {"connect: address", Call::CreateAddress, 0, true, kConnectFailed, 6, 0},
        {"connect: connect", Call::Connect, 0, true, kConnectFailed, 1, 0},
    };
    ASSERT_EQ(InitializeDirectPlay(), 1);
    const GUID application = ApplicationGuid();
    TestPeer host;
    ASSERT_EQ(host.Host(application), DPN_OK);
    // A port nobody listens on, for the hosted sessions.
    const int freePort = dplay8_test::RawListener().Port();
    for (const Case& c : cases) {
        // The log grows over all rows, so each row is judged by the difference from this count.
        const std::size_t linesBefore = CountOf(LogText(), " : ERROR\n");
        dplay8_testing::FailCall(c.call, c.succeedFirst);
        if (c.connect) {
            ConnectSession("guest", "s", host.Port(), "127.0.0.1", nullptr);
        } else {
            CreateSession("host", "s", freePort, nullptr);
        }
        // Ends the injected failure before the disconnect below, which has to succeed for every
        // row.
        dplay8_testing::Reset();
        int finished = 0;
        EXPECT_EQ(ErrorText(&finished), c.text) << c.what;
        EXPECT_EQ(finished, 1) << c.what;
        EXPECT_EQ(CountOf(LogText(), " : ERROR\n") - linesBefore, c.errorLines) << c.what;
        EXPECT_EQ(IsSessionActive(), c.active) << c.what;
        // Drops the session of rows that still got one, so the next row does not fail for being a
        // second create or connect. The text must be cleared even when the row before ended with
        // an error.
        DisconnectSession();
        EXPECT_EQ(ErrorText(), "") << c.what;
    }
    dplay8_testing::FailCall(Call::Close);
    DisconnectSession();
    EXPECT_EQ(ErrorText(), kCloseFailed);
}

TEST_F(NetworkTest, NoPasswordReachesTheLog) {
    ASSERT_EQ(InitializeDirectPlay(), 1);
    const GUID application = ApplicationGuid();
    // Both passwords contain "Secret" and 秘密, so the two searches below cover hosting and joining,
    // in ASCII and in Japanese.
    CreateSession("host", "s", 0, "HostSecret-秘密");
    DisconnectSession();
    TestPeer host;
    ASSERT_EQ(host.Host(application, u"right"), DPN_OK);
    // Peer info fails first and the wrong password second. The connect goes on after the first
    // failure, and the later text replaces the earlier one.
    dplay8_testing::FailCall(Call::SetPeerInfo);
    ConnectSession("guest", "s", host.Port(), "127.0.0.1", "JoinSecret-秘密");
    EXPECT_EQ(ErrorText(), kWrongPassword);
    DestroyDirectPlay();
    const std::string log = LogText();
    // Shows that the failed join did reach the log; otherwise the missing passwords would prove
    // nothing.
    EXPECT_THAT(log, HasSubstr("■ MirelNetwork::ConnectSession : ERROR"));
    EXPECT_THAT(log, Not(HasSubstr("Secret")));
    EXPECT_THAT(log, Not(HasSubstr("秘密")));
}

// Reads the port a background host writes into `fd`, within the tests' wait limit.
int ReadPort(int fd) {
    pollfd polled{fd, POLLIN, 0};
    int port = 0;
    // The poll gives 0 on a timeout. If the host ended without writing, the poll succeeds but the
    // read returns no bytes. Both cases give port 0, which the caller takes as failure.
    if (poll(&polled, 1, dplay8_test::kWaitLimitMilliseconds) != 1 ||
        read(fd, &port, sizeof port) != sizeof port) {
        return 0;
    }
    return port;
}

TEST_F(NetworkTest, TwoProgramsMeetOnLoopbackAndOnlyTheRightPasswordJoins) {
    int portPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    // The host, in a process of its own with its own log, started before any thread here.
    test_support::BackgroundProcess hostProgram([&] {
        close(portPipe[0]);
        // A separate file keeps the two programs' lines apart, since the fixture has already
        // chosen debug.log for this test.
        ASSERT_EQ(SetLogFile("host.log"), 1);
        StartLogFile();
        ASSERT_EQ(InitializeDirectPlay(), 1);
        CreateSession("ホスト", "対戦", 0, "Pass-合言葉");
        char text[kNetworkErrorBytes];
        EXPECT_EQ(GetNetworkError(text), 1);
        EXPECT_STREQ(text, "");
        dplay8_testing::HostRecord record;
        ASSERT_TRUE(dplay8_testing::GetLastHost(&record));
        const int port = record.port;
        // Sent only after hosting has succeeded, so the other program cannot try to join before
        // there is a session.
        ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    });
    // The parent's copy of the write end must be closed, or a host that died early would not cause
    // an end of file and ReadPort would wait out its full limit.
    close(portPipe[1]);
    const int port = ReadPort(portPipe[0]);
    close(portPipe[0]);
    ASSERT_NE(port, 0);

    ASSERT_EQ(InitializeDirectPlay(), 1);
    // The wrong password comes first, so the later success also shows that a refused join does not
    // block another try.
    ConnectSession("ゲスト", "対戦", port, "127.0.0.1", "Pass-間違い");
    EXPECT_EQ(ErrorText(), kWrongPassword);
    EXPECT_EQ(IsSessionActive(), 0);
    ConnectSession("ゲスト", "対戦", port, "127.0.0.1", "Pass-合言葉");
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(IsSessionActive(), 1);
    DisconnectSession();
    DestroyDirectPlay();
    // The host is kept running until the joins are done. A result of 0 means that the checks
    // inside it passed as well, and its log is read only after it has stopped.
    EXPECT_EQ(hostProgram.Stop(), 0);

    const std::string hostLog = test_support::ReadFileBytes(folder_.File("host.log")).value_or("");
    const std::string joinLog = LogText();
    EXPECT_THAT(hostLog, HasSubstr("  ■ Initialize DirectPlayPeer Object\n"));
    EXPECT_THAT(joinLog, HasSubstr("■ MirelNetwork::ConnectSession : ERROR\n"));
    for (const std::string& log : {hostLog, joinLog}) {
        // Both passwords begin with "Pass-", and the two endings are searched separately so that a
        // partly logged password is found too.
        EXPECT_THAT(log, Not(HasSubstr("Pass-")));
        EXPECT_THAT(log, Not(HasSubstr("合言葉")));
        EXPECT_THAT(log, Not(HasSubstr("間違い")));
    }
}

} // namespace
