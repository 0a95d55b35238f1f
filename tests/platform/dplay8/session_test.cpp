// Two peers on 127.0.0.1 in one process, and peers and hosts that break the protocol.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dplay8/dplay8.h"
#include "dplay8/dplay8_testing.h"
#include "password_proof.h"
#include "support/dplay8_session.h"
#include "wire.h"

namespace {

using namespace dplay8_test;
namespace wire = dplay8_internal;

// Each test starts and ends with Reset, since tests change time-outs and arm failure switches that
// belong to the process and not to one peer. The peers, listeners and sockets are locals of the
// test bodies, so they are gone before TearDown runs.
class Session : public testing::Test {
protected:
    void SetUp() override { dplay8_testing::Reset(); }
    void TearDown() override { dplay8_testing::Reset(); }
};

// Whether `haystack` holds `needle` anywhere.
bool Contains(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle) {
    // An empty needle is found at the start of a non-empty haystack, so only non-empty needles
    // tell anything.
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        // Low byte first: U+30D1 gives D1 30, and an ASCII letter gives its code and a zero.
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST_F(Session, APeerJoinsAndTheHostSeesItBeforeConnectReturns) {
    TestPeer host;
    TestPeer first;
    TestPeer second;
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    const WORD port = host.Port();
    ASSERT_NE(port, 0);
    dplay8_testing::HostRecord record;
    ASSERT_TRUE(dplay8_testing::GetLastHost(&record));
    EXPECT_EQ(record.sessionFlags, DPNSESSION_MIGRATE_HOST);
    EXPECT_EQ(record.application, kApplication);
    EXPECT_EQ(record.sessionName, "テスト");
    EXPECT_FALSE(record.passwordGiven);
    EXPECT_EQ(record.port, port);

    ASSERT_EQ(first.SetName(u"ジョイナー"), DPN_OK);
    ASSERT_EQ(first.Join(kApplication, nullptr, port), DPN_OK);
    // "localhost" may name ::1 first, where nobody listens: the next address is tried.
    ASSERT_EQ(second.Join(kApplication, nullptr, port, u"localhost"), DPN_OK);

    // No wait is needed: Join returns only when the host's handler has had both messages for that
    // peer. Four entries mean two per joiner, INDICATE_CONNECT then CREATE_PLAYER, and none for
    // the host's own player. The joiners are numbered 2 and 3.
    const std::vector<MessageLog::Entry> seen = host.Log().Entries();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, DPN_MSGID_INDICATE_CONNECT);
    EXPECT_EQ(seen[0].name, u"ジョイナー");
    EXPECT_EQ(seen[1].id, DPN_MSGID_CREATE_PLAYER);
    EXPECT_EQ(seen[1].player, 2u);
    EXPECT_EQ(seen[2].id, DPN_MSGID_INDICATE_CONNECT);
    EXPECT_EQ(seen[2].name, u"");
    EXPECT_EQ(seen[3].player, 3u);
    EXPECT_TRUE(first.Log().Entries().empty());
}

TEST_F(Session, OnlyTheRightPasswordJoins) {
    struct Case {
        const char* what;
        const char16_t* hostPassword;
        const char16_t* joinPassword;
        HRESULT result;
    };
    // The comparison is exact, so one letter in another case fails, and an empty password fares
    // like a missing one. Fresh peers in each case let the counts below start at zero.
    const Case cases[] = {
        {"right password", u"秘密pass", u"秘密pass", DPN_OK},
        {"wrong password", u"秘密pass", u"秘密pasS", DPNERR_INVALIDPASSWORD},
        {"no password", u"秘密pass", nullptr, DPNERR_INVALIDPASSWORD},
        {"empty password", u"秘密pass", u"", DPNERR_INVALIDPASSWORD},
        {"a password the host does not ask for", nullptr, u"any", DPN_OK},
    };
    for (const Case& c : cases) {
        TestPeer host;
        TestPeer joiner;
        ASSERT_EQ(host.Host(kApplication, c.hostPassword), DPN_OK) << c.what;
        EXPECT_EQ(joiner.Join(kApplication, c.joinPassword, host.Port()), c.result) << c.what;
        // A wrong password is turned away before the handler hears of the peer: neither message is
        // logged, where an admitted peer logs one of each.
        const std::size_t admitted = c.result == DPN_OK ? 1 : 0;
        EXPECT_EQ(host.Log().Count(DPN_MSGID_INDICATE_CONNECT), admitted) << c.what;
        EXPECT_EQ(host.Log().Count(DPN_MSGID_CREATE_PLAYER), admitted) << c.what;
    }
}

TEST_F(Session, TheHostRefusesOtherApplicationsItsHandlerAndAFullSession) {
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication, nullptr, 0, nullptr, 2), DPN_OK);
    TestPeer stranger;
    EXPECT_EQ(stranger.Join(kOtherApplication, nullptr, host.Port()), DPNERR_INVALIDAPPLICATION);
    // The application is compared before the handler is asked, so the log is still empty.
    EXPECT_TRUE(host.Log().Entries().empty());

    // From here the handler answers INDICATE_CONNECT with a failure. The joiner sees
    // DPNERR_HOSTREJECTEDCONNECTION instead of the handler's own code, and no player is created.
    // The refused peer takes no place either, or member below would find the session of two full.
    host.Log().SetConnectAnswer(DPNERR_GENERIC);
    TestPeer rejected;
    EXPECT_EQ(rejected.Join(kApplication, nullptr, host.Port()), DPNERR_HOSTREJECTEDCONNECTION);
    EXPECT_EQ(host.Log().Count(DPN_MSGID_INDICATE_CONNECT), 1u);
    EXPECT_EQ(host.Log().Count(DPN_MSGID_CREATE_PLAYER), 0u);

    // Two players at most: the host and one peer.
    host.Log().SetConnectAnswer(DPN_OK);
    TestPeer member;
    TestPeer late;
    EXPECT_EQ(member.Join(kApplication, nullptr, host.Port()), DPN_OK);
    EXPECT_EQ(late.Join(kApplication, nullptr, host.Port()), DPNERR_SESSIONFULL);
    EXPECT_EQ(host.Log().Count(DPN_MSGID_CREATE_PLAYER), 1u);
}

TEST_F(Session, LeavingIsSeenOnTheOtherSide) {
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    TestPeer leaver;
    TestPeer stayer;
    ASSERT_EQ(leaver.Join(kApplication, nullptr, host.Port()), DPN_OK);
    ASSERT_EQ(stayer.Join(kApplication, nullptr, host.Port()), DPN_OK);

    // The arrow reaches the DirectPlay interface itself, the dot the helpers of TestPeer. The host
    // may learn of the departure only after Close has returned, hence the wait before its log is
    // read. The leaver joined first, so it is number 2.
    ASSERT_EQ(leaver->Close(0), DPN_OK);
    ASSERT_TRUE(host.Log().WaitFor(DPN_MSGID_DESTROY_PLAYER));
    const std::vector<MessageLog::Entry> seen = host.Log().Entries();
    EXPECT_EQ(seen.back().player, 2u);
    EXPECT_EQ(seen.back().reason, DPNDESTROYPLAYERREASON_NORMAL);
    EXPECT_TRUE(leaver.Log().Entries().empty()); // Close tells its own handler nothing

    ASSERT_EQ(host->Close(0), DPN_OK);
    ASSERT_TRUE(stayer.Log().WaitFor(DPN_MSGID_TERMINATE_SESSION));
    EXPECT_EQ(stayer.Log().Entries().back().code, DPNERR_NOCONNECTION);
    // The session is over, but the peer stays a member until it closes.
    EXPECT_EQ(stayer.Join(kApplication, nullptr, 1), DPNERR_ALREADYCONNECTED);
}

TEST_F(Session, PeersJoinAndHostAgainAfterClosing) {
    TestPeer host;
    TestPeer joiner;
    ASSERT_EQ(host.Host(kApplication, u"pw"), DPN_OK);
    const WORD port = host.Port();
    ASSERT_EQ(joiner.Join(kApplication, u"pw", port), DPN_OK);
    ASSERT_EQ(joiner->Close(0), DPN_OK);
    // Close leaves a peer uninitialised, so it must be initialised again before it can join or
    // host.
    ASSERT_EQ(joiner.Reinitialize(), DPN_OK);
    ASSERT_EQ(joiner.Join(kApplication, u"pw", port), DPN_OK);
    ASSERT_TRUE(host.Log().WaitFor(DPN_MSGID_DESTROY_PLAYER));
    // The last entry is the second join. It has number 3: the host does not hand out 2 again,
    // although its owner has left.
    EXPECT_EQ(host.Log().Entries().back().player, 3u);

    // A new session on the same port at once.
    ASSERT_EQ(host->Close(0), DPN_OK);
    ASSERT_EQ(host.Reinitialize(), DPN_OK);
    // The port must be free to bind as soon as Close has returned, although connections of the old
    // session used it a moment ago. The joiner was a member of that session and has to close
    // before it joins this one.
    ASSERT_EQ(host.Host(kApplication, nullptr, port), DPN_OK);
    EXPECT_EQ(host.Port(), port);
    ASSERT_EQ(joiner->Close(0), DPN_OK);
    ASSERT_EQ(joiner.Reinitialize(), DPN_OK);
    EXPECT_EQ(joiner.Join(kApplication, nullptr, port), DPN_OK);
}

TEST_F(Session, TheLastReleaseOfAHostEndsItsSession) {
    // A plain interface pointer, not a TestPeer, so that the test itself makes the last Release
    // and never calls Close. hostLog is the handler's context and has to outlive the peer.
    IDirectPlay8Peer* host = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectPlay8Peer, reinterpret_cast<void**>(&host)),
              S_OK);
    MessageLog hostLog;
    ASSERT_EQ(host->Initialize(&hostLog, MessageLog::Handler, 0), DPN_OK);
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    AddressPtr device = TcpIpAddress();
    IDirectPlay8Address* devices[] = {device.get()};
    ASSERT_EQ(host->Host(&description, devices, 1, nullptr, nullptr, nullptr, 0), DPN_OK);
    TestPeer member;
    ASSERT_EQ(member.Join(kApplication, nullptr, dplay8_testing::GetHostPort(host)), DPN_OK);
    EXPECT_EQ(host->Release(), 0u);
    ASSERT_TRUE(member.Log().WaitFor(DPN_MSGID_TERMINATE_SESSION));
}

TEST_F(Session, ConnectEndsWhenNobodyOrNobodyUsefulAnswers) {
    WORD closedPort = 0;
    {
        // Hosting and then leaving the block gives a port that was in use a moment ago and has no
        // listener now.
        TestPeer gone;
        ASSERT_EQ(gone.Host(kApplication), DPN_OK);
        closedPort = gone.Port();
    }
    TestPeer joiner;
    EXPECT_EQ(joiner.Join(kApplication, nullptr, closedPort), DPNERR_NOCONNECTION);

    // A listener that accepts and says nothing: the connect time-out.
    dplay8_testing::SetConnectTimeout(200);
    RawListener silent;
    EXPECT_EQ(joiner.Join(kApplication, nullptr, silent.Port()), DPNERR_TIMEDOUT);
    dplay8_testing::SetConnectTimeout(5000);

    // A host that answers the hello with nonsense, or hangs up.
    for (const bool hangUp : {false, true}) {
        RawListener broken;
        // Join blocks until the attempt ends, so the fake host has to answer from a thread of its
        // own. It reads the hello first, which puts the reply or the hang-up in the middle of the
        // handshake. The thread uses broken by reference and is joined before broken goes out of
        // scope.
        std::thread answer([&broken, hangUp] {
            RawSocket socket = broken.Accept();
            ReceiveMessage(socket);
            if (hangUp) {
                socket.Close();
                return;
            }
            socket.Send({'H', 'T', 'T', 'P', '/', '1', '.', '0', ' ', '2', '0', '0'});
            // Keeps this end open until the joiner closes, so the nonsense alone must make Join
            // fail, not a hang-up.
            socket.WaitClosed();
        });
        EXPECT_EQ(joiner.Join(kApplication, nullptr, broken.Port()), DPNERR_NOCONNECTION) << hangUp;
        answer.join();
    }
    // The failures left no membership behind.
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    EXPECT_EQ(joiner.Join(kApplication, nullptr, host.Port()), DPN_OK);
}

TEST_F(Session, PeersThatBreakTheHelloAreDroppedUnseen) {
    // Set before hosting. The cases that send half a hello or nothing and stay connected end only
    // by this time-out, so 100 ms keeps the loop quick.
    dplay8_testing::SetHelloTimeout(100);
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    const std::vector<std::uint8_t> hello = wire::Encode(wire::HelloMessage{kApplication});
    // 10 of the hello's 24 bytes: past the 4-byte header but short of the whole body, so the host
    // has to wait for more.
    const std::vector<std::uint8_t> halfHello(hello.begin(), hello.begin() + 10);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool hangUp; // closes its end after sending
    };
    const Case cases[] = {
        {"a request of another protocol",
         {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '0', '\r', '\n'},
         false},
        {"a header announcing 65535 bytes", {1, 1, 0xFF, 0xFF}, false},
        {"a hello with another magic",
         [&] {
             std::vector<std::uint8_t> bad = hello;
             // Byte 4 is the first behind the 4-byte header, where the magic begins; the rest
             // remains a well-formed hello.
             bad[4] = 'X';
             return bad;
         }(),
         false},
        {"a proof before the hello", wire::Encode(wire::ProofMessage{}), false},
        {"half a hello, then silence", halfHello, false},
        {"half a hello, then hanging up", halfHello, true},
        {"nothing at all", {}, false},
    };
    for (const Case& c : cases) {
        RawSocket raw = RawSocket::Connect("127.0.0.1", host.Port());
        ASSERT_TRUE(raw.Valid()) << c.what;
        ASSERT_TRUE(c.bytes.empty() || raw.Send(c.bytes)) << c.what;
        if (c.hangUp) {
            raw.Close();
        } else {
            std::vector<std::uint8_t> answer;
            // A dropped peer gets no reply, not even a refusal: answer collects what arrives until
            // the close and has to stay empty. With hangUp there is no socket left to watch, so
            // only the checks after the loop cover that case.
            EXPECT_TRUE(raw.WaitClosed(kWaitLimitMilliseconds, &answer)) << c.what;
            EXPECT_TRUE(answer.empty()) << c.what;
        }
    }
    // The host went on: nothing reached its handler, and a real peer still joins.
    EXPECT_TRUE(host.Log().Entries().empty());
    TestPeer joiner;
    EXPECT_EQ(joiner.Join(kApplication, nullptr, host.Port()), DPN_OK);
}

TEST_F(Session, AMalformedHeaderIsDroppedAtOnceNotAtTheHelloTimeOut) {
    TestPeer host; // hello time-out 5 s
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    RawSocket raw = RawSocket::Connect("127.0.0.1", host.Port());
    ASSERT_TRUE(raw.Send({3, 1, 0xFF, 0xFF}));
    // 4 s is under the 5 s time-out, so a drop within it must come from the header, which
    // announces 0xFFFF = 65535 bytes.
    EXPECT_TRUE(raw.WaitClosed(4000));
}

TEST_F(Session, AMemberThatSendsAnythingIsDropped) {
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication, u"pw"), DPN_OK);
    // From here the test plays the joiner by hand: hello, challenge, proof, welcome. Each step
    // needs the one before, so the order is fixed.
    RawSocket raw = RawSocket::Connect("127.0.0.1", host.Port());
    ASSERT_TRUE(raw.Send(wire::Encode(wire::HelloMessage{kApplication})));
    const std::vector<std::uint8_t> challengeBytes = ReceiveMessage(raw);
    wire::Frame frame;
    wire::FrameReader reader;
    reader.Append(challengeBytes.data(), challengeBytes.size());
    ASSERT_EQ(reader.Next(&frame), wire::FrameReader::Result::kFrame);
    wire::ChallengeMessage challenge;
    ASSERT_TRUE(wire::Decode(frame, &challenge));
    EXPECT_TRUE(challenge.passwordRequired);
    ASSERT_TRUE(wire::StartCrypto());
    wire::ProofMessage proof;
    // The tag covers the name, so the name is set first and sent unchanged. It also covers the
    // host's nonce, which is why the challenge must be read before a proof can be made.
    proof.name = u"raw";
    proof.tag =
        wire::MakeProof(wire::PasswordKey(u"pw"), kApplication, challenge.nonce, proof.name);
    ASSERT_TRUE(raw.Send(wire::Encode(proof)));
    EXPECT_EQ(ReceiveMessage(raw), wire::Encode(wire::WelcomeMessage{2}));

    // A well-formed hello, so it is not its bytes but its coming from a member that ends the
    // connection. The host logs CONNECTIONLOST, where a peer that leaves with Close gives NORMAL.
    ASSERT_TRUE(raw.Send(wire::Encode(wire::HelloMessage{kApplication})));
    EXPECT_TRUE(raw.WaitClosed());
    ASSERT_TRUE(host.Log().WaitFor(DPN_MSGID_DESTROY_PLAYER));
    EXPECT_EQ(host.Log().Entries().back().reason, DPNDESTROYPLAYERREASON_CONNECTIONLOST);
}

TEST_F(Session, ThePasswordNeverTravels) {
    const std::u16string password = u"hunter2-パス";
    RawListener fakeHost;
    std::vector<std::uint8_t> received;
    // A fake host records what the joiner sends. It asks for a password with a fixed nonce, takes
    // the proof and refuses it, so Join ends with DPNERR_INVALIDPASSWORD whatever the proof holds.
    // The main thread reads received only after joining this one.
    std::thread host([&] {
        RawSocket socket = fakeHost.Accept();
        received = ReceiveMessage(socket);
        wire::ChallengeMessage challenge;
        challenge.passwordRequired = true;
        challenge.nonce.fill(7);
        socket.Send(wire::Encode(challenge));
        const std::vector<std::uint8_t> proof = ReceiveMessage(socket);
        received.insert(received.end(), proof.begin(), proof.end());
        socket.Send(wire::Encode(wire::RefuseMessage{wire::Refusal::kPassword}));
        socket.WaitClosed();
    });
    TestPeer joiner;
    ASSERT_EQ(joiner.SetName(u"name"), DPN_OK);
    EXPECT_EQ(joiner.Join(kApplication, password.c_str(), fakeHost.Port()), DPNERR_INVALIDPASSWORD);
    host.join();
    // Hello (24 bytes) and a proof with a 4-unit name (4 + 36 + 8).
    ASSERT_EQ(received.size(), 24u + 48u);
    // The exact size above shows that both messages were caught, so these searches do not pass on
    // an empty buffer. They look for the password as UTF-16, for its ASCII start as UTF-16, and
    // for that start as single bytes.
    EXPECT_FALSE(Contains(received, Utf16Bytes(password)));
    EXPECT_FALSE(Contains(received, Utf16Bytes(u"hunter2")));
    EXPECT_FALSE(Contains(received, {'h', 'u', 'n', 't', 'e', 'r', '2'}));
}

TEST_F(Session, TheHostListensOnLoopbackUnlessTheDeviceNamesAnAddress) {
    TestPeer host;
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    // 127.0.0.2 reaches this machine too, but not a socket bound to 127.0.0.1.
    TestPeer joiner;
    EXPECT_EQ(joiner.Join(kApplication, nullptr, host.Port(), u"127.0.0.2"), DPNERR_NOCONNECTION);

    TestPeer other;
    ASSERT_EQ(other.Host(kApplication, nullptr, 0, u"127.0.0.2"), DPN_OK);
    EXPECT_EQ(joiner.Join(kApplication, nullptr, other.Port(), u"127.0.0.1"), DPNERR_NOCONNECTION);
    EXPECT_EQ(joiner.Join(kApplication, nullptr, other.Port(), u"127.0.0.2"), DPN_OK);

    // A port in use, and an address that is not this machine's.
    TestPeer clash;
    EXPECT_EQ(clash.Host(kApplication, nullptr, host.Port()), DPNERR_INVALIDDEVICEADDRESS);
    EXPECT_EQ(clash.Host(kApplication, nullptr, 0, u"192.0.2.1"), DPNERR_INVALIDDEVICEADDRESS);
    EXPECT_EQ(clash.Host(kApplication), DPN_OK);
}

TEST_F(Session, CallsOutOfTurnOrWithBadArgumentsFail) {
    IDirectPlay8Peer* peer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectPlay8Peer, reinterpret_cast<void**>(&peer)),
              S_OK);
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    AddressPtr device = TcpIpAddress();
    AddressPtr hostAddress = TcpIpAddress(u"127.0.0.1", 9);
    IDirectPlay8Address* devices[] = {device.get()};
    DPN_PLAYER_INFO info{sizeof info, DPNINFO_NAME, u"n"};
    EXPECT_EQ(peer->Host(&description, devices, 1, nullptr, nullptr, nullptr, 0),
              DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer->Connect(&description, hostAddress.get(), device.get(), nullptr, nullptr,
                            nullptr, 0, nullptr, nullptr, nullptr, DPNCONNECT_SYNC),
              DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC),
              DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer->Close(0), DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer->Initialize(nullptr, nullptr, 0), DPNERR_INVALIDPARAM);
    EXPECT_EQ(peer->Release(), 0u);

    TestPeer joiner;
    EXPECT_EQ(joiner->Initialize(nullptr, MessageLog::Handler, 0), DPNERR_ALREADYINITIALIZED);
    auto connect = [&](const DPN_APPLICATION_DESC& desc, IDirectPlay8Address* host,
                       IDirectPlay8Address* local, DWORD flags) {
        return joiner->Connect(&desc, host, local, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                               nullptr, flags);
    };
    DPN_APPLICATION_DESC shortDescription = description;
    shortDescription.dwSize = sizeof description - 4;
    DPN_APPLICATION_DESC noPassword = description;
    noPassword.dwFlags = DPNSESSION_REQUIREPASSWORD;
    const std::u16string longText(256, u'x');
    DPN_APPLICATION_DESC longPassword = noPassword;
    longPassword.pwszPassword = longText.c_str();
    AddressPtr noPort = TcpIpAddress(u"127.0.0.1");
    AddressPtr noName = TcpIpAddress(nullptr, 9);
    // Built like noName but used as the device: a host address needs a name, while a device
    // address given to Connect must not carry a port.
    AddressPtr localPort = TcpIpAddress(nullptr, 9);
    struct Case {
        const char* what;
        HRESULT result;
        HRESULT expected;
    };
    // The calls run while the array is built, in the order written, and the loop merely compares
    // results. All go to one peer, so each must leave it neither connected nor hosting; the Host
    // after the loop confirms that.
    const Case cases[] = {
        {"short description",
         connect(shortDescription, hostAddress.get(), device.get(), DPNCONNECT_SYNC),
         DPNERR_INVALIDPARAM},
        {"asynchronous", connect(description, hostAddress.get(), device.get(), 0),
         DPNERR_UNSUPPORTED},
        {"unknown flag",
         connect(description, hostAddress.get(), device.get(), DPNCONNECT_SYNC | 0x10),
         DPNERR_INVALIDPARAM},
        {"password flag without one",
         connect(noPassword, hostAddress.get(), device.get(), DPNCONNECT_SYNC),
         DPNERR_INVALIDPARAM},
        {"password of 256 units",
         connect(longPassword, hostAddress.get(), device.get(), DPNCONNECT_SYNC),
         DPNERR_INVALIDPARAM},
        {"host without port", connect(description, noPort.get(), device.get(), DPNCONNECT_SYNC),
         DPNERR_ADDRESSING},
        {"host without name", connect(description, noName.get(), device.get(), DPNCONNECT_SYNC),
         DPNERR_ADDRESSING},
        {"device with a port",
         connect(description, hostAddress.get(), localPort.get(), DPNCONNECT_SYNC),
         DPNERR_UNSUPPORTED},
        {"null host", connect(description, nullptr, device.get(), DPNCONNECT_SYNC),
         DPNERR_INVALIDPARAM},
        {"name of 256 units",
         [&] {
             DPN_PLAYER_INFO longName{sizeof longName, DPNINFO_NAME, longText.c_str()};
             return joiner->SetPeerInfo(&longName, nullptr, nullptr, DPNSETPEERINFO_SYNC);
         }(),
         DPNERR_INVALIDPARAM},
        {"asynchronous peer info", joiner->SetPeerInfo(&info, nullptr, nullptr, 0),
         DPNERR_UNSUPPORTED},
        {"host with no device",
         joiner->Host(&description, devices, 0, nullptr, nullptr, nullptr, 0), DPNERR_INVALIDPARAM},
        {"host with session name of 256 units",
         [&] {
             DPN_APPLICATION_DESC longName = description;
             longName.pwszSessionName = longText.c_str();
             return joiner->Host(&longName, devices, 1, nullptr, nullptr, nullptr, 0);
         }(),
         DPNERR_INVALIDPARAM},
        {"close with flags", joiner->Close(1), DPNERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what;
    }
    ASSERT_EQ(joiner.Host(kApplication), DPN_OK);
    EXPECT_EQ(joiner.Host(kApplication), DPNERR_ALREADYCONNECTED);
    EXPECT_EQ(joiner.Join(kApplication, nullptr, joiner.Port()), DPNERR_ALREADYCONNECTED);
}

TEST_F(Session, TheHandlerCannotCloseItsOwnPeer) {
    TestPeer host;
    // Makes the handler call Close on its own peer when CREATE_PLAYER arrives. That message is
    // handled before Join returns, so the result can be read without a wait.
    host.Log().CloseOnCreatePlayer(host.Get());
    ASSERT_EQ(host.Host(kApplication), DPN_OK);
    TestPeer joiner;
    ASSERT_EQ(joiner.Join(kApplication, nullptr, host.Port()), DPN_OK);
    EXPECT_EQ(host.Log().CloseResult(), DPNERR_GENERIC);
    EXPECT_NE(host.Port(), 0); // still hosting
}

TEST_F(Session, FailureSwitchesGiveTheirResults) {
    TestPeer peer;
    dplay8_testing::FailCall(dplay8_testing::Call::SetPeerInfo);
    EXPECT_EQ(peer.SetName(u"n"), DPNERR_GENERIC);
    dplay8_testing::FailCall(dplay8_testing::Call::Host);
    EXPECT_EQ(peer.Host(kApplication), DPNERR_INVALIDDEVICEADDRESS);
    dplay8_testing::FailCall(dplay8_testing::Call::Connect);
    EXPECT_EQ(peer.Join(kApplication, nullptr, 9), DPNERR_NOCONNECTION);
    dplay8_testing::FailCall(dplay8_testing::Call::Close);
    EXPECT_EQ(peer->Close(0), DPNERR_GENERIC);
    EXPECT_EQ(peer->Close(0), DPNERR_UNINITIALIZED); // closed all the same
    // The peer is closed by now, so Reinitialize would succeed but for the switch.
    dplay8_testing::FailCall(dplay8_testing::Call::Initialize);
    EXPECT_EQ(peer.Reinitialize(), DPNERR_OUTOFMEMORY);
    // Non-null at first, so the null checked below must come from the failed call.
    void* object = reinterpret_cast<void*>(1);
    dplay8_testing::FailCall(dplay8_testing::Call::CreatePeer);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectPlay8Peer, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

} // namespace
