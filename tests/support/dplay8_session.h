// Peers, addresses, a message log and raw sockets for the session tests on 127.0.0.1.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dplay8/dplay8.h"

namespace dplay8_test {

// Every wait of these tests ends after this, so that a fault fails instead of hanging. (No
// <chrono> here: the engine's tests, compiled to CP932, include this header.)
inline constexpr int kWaitLimitMilliseconds = 5000;

inline constexpr GUID kApplication = {
    0x7E1CA000u, 0x5A5A, 0x4C4C, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
inline constexpr GUID kOtherApplication = {
    0x7E1CA001u, 0x5A5A, 0x4C4C, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AddressPtr = std::unique_ptr<IDirectPlay8Address, Releaser>;

// An address built from `url`; null when that failed.
AddressPtr MakeAddress(const std::string& url);
// The TCP/IP provider with a host name and port where given.
AddressPtr TcpIpAddress(const char16_t* hostname = nullptr, DWORD port = 0);

// What a peer's handler was told, kept for the test thread.
class MessageLog {
public:
    struct Entry {
        DWORD id = 0;
        DPNID player = 0;
        DWORD reason = 0;
        std::u16string name;
        HRESULT code = 0;
    };

    static HRESULT Handler(void* context, DWORD messageId, void* message);

    // True once `count` messages of `id` have come (within kWaitLimitMilliseconds).
    bool WaitFor(DWORD id, std::size_t count = 1);
    std::size_t Count(DWORD id);
    std::vector<Entry> Entries();

    // What the handler answers to DPN_MSGID_INDICATE_CONNECT.
    void SetConnectAnswer(HRESULT answer);
    // Makes the handler call `peer`->Close when a player is created, keeping the result.
    void CloseOnCreatePlayer(IDirectPlay8Peer* peer);
    HRESULT CloseResult();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    HRESULT connectAnswer_ = DPN_OK;
    IDirectPlay8Peer* closeOnCreate_ = nullptr;
    HRESULT closeResult_ = S_FALSE;
};

// A peer made through CoCreateInstance and initialised with its own log; closed and
// released at the end.
class TestPeer {
public:
    TestPeer();
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    IDirectPlay8Peer* operator->() const { return peer_; }
    IDirectPlay8Peer* Get() const { return peer_; }
    MessageLog& Log() { return log_; }

    HRESULT Reinitialize(); // Initialize again after a Close
    HRESULT SetName(const char16_t* name);
    // Hosts `application`; a password makes the session require it. `bindHost` is the
    // device's host name (null: none).
    HRESULT Host(const GUID& application, const char16_t* password = nullptr, DWORD port = 0,
                 const char16_t* bindHost = nullptr, DWORD maxPlayers = 0);
    // Joins the host at `hostname`:`port`.
    HRESULT Join(const GUID& application, const char16_t* password, DWORD port,
                 const char16_t* hostname = u"127.0.0.1");
    WORD Port() const;

private:
    IDirectPlay8Peer* peer_ = nullptr;
    MessageLog log_;
};

// A plain TCP socket, for peers that do not follow the protocol.
class RawSocket {
public:
    explicit RawSocket(int fd = -1) : fd_(fd) {}
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    // Connected to `host`:`port` (numeric IPv4), or invalid.
    static RawSocket Connect(const char* host, WORD port);
    bool Valid() const { return fd_ >= 0; }
    bool Send(const std::vector<std::uint8_t>& bytes);
    // Exactly `count` bytes within kWaitLimitMilliseconds; false when the other end closed first or
    // time ran out.
    bool Receive(std::size_t count, std::vector<std::uint8_t>* bytes);
    // True when the other end closes (or resets) within `milliseconds`; what came before is
    // in *received when given.
    bool WaitClosed(int milliseconds = kWaitLimitMilliseconds,
                    std::vector<std::uint8_t>* received = nullptr);
    void Close();

private:
    int fd_;
};

// A listening socket on 127.0.0.1 at a free port, for hosts that do not follow the protocol.
class RawListener {
public:
    RawListener();
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    WORD Port() const { return port_; }
    // The next connection within kWaitLimitMilliseconds, or invalid.
    RawSocket Accept();

private:
    int fd_ = -1;
    WORD port_ = 0;
};

// One whole message of the protocol read from `socket` (header and body); empty on failure.
std::vector<std::uint8_t> ReceiveMessage(RawSocket& socket);

} // namespace dplay8_test
