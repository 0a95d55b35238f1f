/*
 * Drives DirectPlay 8 peers and plain TCP sockets for session tests. A TestPeer registers
 * MessageLog::Handler with its own log as the context; the handler records each message under a
 * mutex and wakes the tests that wait for it. Host and Join describe the session and build their
 * addresses through TcpIpAddress. The raw sockets work below that interface, sending and receiving
 * bytes directly. Waits have time limits, so a missing message or reply fails a test rather than
 * hanging it.
 */
#include "support/dplay8_session.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "dplay8/dplay8_testing.h"

namespace dplay8_test {
namespace {

constexpr auto kWaitLimit = std::chrono::milliseconds(kWaitLimitMilliseconds);

constexpr const char* kProviderUrl =
    "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D";

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Never negative, because poll takes a negative timeout as no limit at all; 0 still picks up
    // data that has already arrived.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

AddressPtr MakeAddress(const std::string& url) {
    IDirectPlay8Address* address = nullptr;
    if (CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDirectPlay8Address, reinterpret_cast<void**>(&address)) != S_OK) {
        return nullptr;
    }
    // Takes over the reference before the URL is parsed, so that the failure return below releases
    // the object.
    AddressPtr owned(address);
    // BuildFromURLA takes a pointer to non-const characters, so it gets a copy of its own.
    std::string copy = url;
    if (address->BuildFromURLA(copy.data()) != DPN_OK) {
        return nullptr;
    }
    return owned;
}

// A null hostname or a port of 0 leaves that component out of the address; with neither, only the
// provider is named. Any component that cannot be added makes the whole result null.
AddressPtr TcpIpAddress(const char16_t* hostname, DWORD port) {
    AddressPtr address = MakeAddress(kProviderUrl);
    if (address && hostname != nullptr) {
        // The size is in bytes and counts the terminating null: u"localhost" has 9 characters, so
        // (9 + 1) * 2 = 20.
        const DWORD bytes =
            static_cast<DWORD>((std::char_traits<char16_t>::length(hostname) + 1) * 2);
        if (address->AddComponent(DPNA_KEY_HOSTNAME, hostname, bytes, DPNA_DATATYPE_STRING) !=
            DPN_OK) {
            return nullptr;
        }
    }
    if (address && port != 0 &&
        address->AddComponent(DPNA_KEY_PORT, &port, sizeof port, DPNA_DATATYPE_DWORD) != DPN_OK) {
        return nullptr;
    }
    return address;
}

// Copies what the tests look at out of the message, acts on the settings, and only then logs the
// entry. Messages without a case of their own are logged with just their id. The answer differs
// from DPN_OK only for a connection request, where SetConnectAnswer decides it.
HRESULT MessageLog::Handler(void* context, DWORD messageId, void* message) {
    auto* log = static_cast<MessageLog*>(context);
    Entry entry;
    entry.id = messageId;
    switch (messageId) {
    case DPN_MSGID_INDICATE_CONNECT: {
        const auto* indicate = static_cast<DPNMSG_INDICATE_CONNECT*>(message);
        entry.name = indicate->pwszName;
        break;
    }
    case DPN_MSGID_CREATE_PLAYER:
        entry.player = static_cast<DPNMSG_CREATE_PLAYER*>(message)->dpnidPlayer;
        break;
    case DPN_MSGID_DESTROY_PLAYER: {
        const auto* destroyed = static_cast<DPNMSG_DESTROY_PLAYER*>(message);
        entry.player = destroyed->dpnidPlayer;
        entry.reason = destroyed->dwReason;
        break;
    }
    case DPN_MSGID_TERMINATE_SESSION:
        entry.code = static_cast<DPNMSG_TERMINATE_SESSION*>(message)->hResultCode;
        break;
    default:
        break;
    }
    HRESULT answer = DPN_OK;
    IDirectPlay8Peer* closing = nullptr;
    {
        // The settings are read under the lock, but Close is called after it is released. Closing
        // can bring further messages to this handler, and they would block on a mutex that is
        // still held.
        const std::lock_guard lock(log->mutex_);
        if (messageId == DPN_MSGID_INDICATE_CONNECT) {
            answer = log->connectAnswer_;
        }
        if (messageId == DPN_MSGID_CREATE_PLAYER) {
            closing = log->closeOnCreate_;
        }
    }
    if (closing != nullptr) {
        const HRESULT closed = closing->Close(0);
        const std::lock_guard lock(log->mutex_);
        // Stored before the entry is logged, so a test that has waited for the create-player
        // message can read CloseResult straight away.
        log->closeResult_ = closed;
    }
    {
        const std::lock_guard lock(log->mutex_);
        // Messages handled while Close runs enter the log ahead of the create-player message that
        // caused it.
        log->entries_.push_back(entry);
    }
    log->changed_.notify_all();
    return answer;
}

// Counts from the start of the log, including messages that came before the call, and entries are
// not used up. To wait for a second message of the same kind, pass 2 rather than 1 again. Returns
// false when the time limit passes first.
bool MessageLog::WaitFor(DWORD id, std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kWaitLimit, [&] {
        std::size_t seen = 0;
        for (const Entry& entry : entries_) {
            seen += entry.id == id ? 1 : 0;
        }
        return seen >= count;
    });
}

std::size_t MessageLog::Count(DWORD id) {
    const std::lock_guard lock(mutex_);
    std::size_t seen = 0;
    for (const Entry& entry : entries_) {
        seen += entry.id == id ? 1 : 0;
    }
    return seen;
}

// Returns a copy, so the caller can go through it while the handler keeps adding entries.
std::vector<MessageLog::Entry> MessageLog::Entries() {
    const std::lock_guard lock(mutex_);
    return entries_;
}

void MessageLog::SetConnectAnswer(HRESULT answer) {
    const std::lock_guard lock(mutex_);
    connectAnswer_ = answer;
}

// Takes no reference, so the peer must stay alive while it is set. The setting is not used up:
// each later create-player message closes the peer again, until null is set.
void MessageLog::CloseOnCreatePlayer(IDirectPlay8Peer* peer) {
    const std::lock_guard lock(mutex_);
    closeOnCreate_ = peer;
}

HRESULT MessageLog::CloseResult() {
    const std::lock_guard lock(mutex_);
    return closeResult_;
}

TestPeer::TestPeer() {
    if (CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Peer,
                         reinterpret_cast<void**>(&peer_)) == S_OK) {
        // The peer keeps the address of log_ as its context, so this object must stay where it is
        // while the peer is in use.
        peer_->Initialize(&log_, MessageLog::Handler, 0);
    }
}

TestPeer::~TestPeer() {
    if (peer_ != nullptr) {
        // Messages can still arrive during Close. The log is a member and so outlives this
        // destructor's body.
        peer_->Close(0);
        peer_->Release();
    }
}

// Starts the peer again with the same log, so entries from before and after stand in one list and
// WaitFor counts both.
HRESULT TestPeer::Reinitialize() {
    return peer_->Initialize(&log_, MessageLog::Handler, 0);
}

HRESULT TestPeer::SetName(const char16_t* name) {
    DPN_PLAYER_INFO info{};
    info.dwSize = sizeof info;
    info.dwInfoFlags = DPNINFO_NAME;
    info.pwszName = name;
    // With the synchronous flag the returned value is the outcome itself, not a notice that the
    // operation is pending.
    return peer_->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC);
}

// The device address carries the port and the address to bind to; a port of 0 names none, and Port
// then tells which one is in use. A null password leaves the session open, while any other string,
// even an empty one, sets the password flag.
HRESULT TestPeer::Host(const GUID& application, const char16_t* password, DWORD port,
                       const char16_t* bindHost, DWORD maxPlayers) {
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DPNSESSION_MIGRATE_HOST;
    description.guidApplication = application;
    description.dwMaxPlayers = maxPlayers;
    description.pwszSessionName = u"テスト";
    if (password != nullptr) {
        description.dwFlags |= DPNSESSION_REQUIREPASSWORD;
        description.pwszPassword = password;
    }
    AddressPtr device = TcpIpAddress(bindHost, port);
    IDirectPlay8Address* devices[] = {device.get()};
    return peer_->Host(&description, devices, 1, nullptr, nullptr, nullptr,
                       DPNHOST_OKTOPROMPTFORADDRESSING);
}

// Port and hostname go into the host's address, while the local device address names only the
// provider. The connect is synchronous, so the host's refusal comes back as the return value.
HRESULT TestPeer::Join(const GUID& application, const char16_t* password, DWORD port,
                       const char16_t* hostname) {
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = application;
    if (password != nullptr) {
        description.dwFlags = DPNSESSION_REQUIREPASSWORD;
        description.pwszPassword = password;
    }
    AddressPtr device = TcpIpAddress();
    AddressPtr host = TcpIpAddress(hostname, port);
    return peer_->Connect(&description, host.get(), device.get(), nullptr, nullptr, nullptr, 0,
                          nullptr, nullptr, nullptr,
                          DPNCONNECT_SYNC | DPNCONNECT_OKTOPROMPTFORADDRESSING);
}

WORD TestPeer::Port() const {
    return dplay8_testing::GetHostPort(peer_);
}

RawSocket::~RawSocket() {
    Close();
}

void RawSocket::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

// The host must be a dotted IPv4 address, since inet_pton looks up no names. The socket is owned
// from the first line, so a failed step closes it on return.
RawSocket RawSocket::Connect(const char* host, WORD port) {
    RawSocket raw(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!raw.Valid() || inet_pton(AF_INET, host, &address.sin_addr) != 1 ||
        connect(raw.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return RawSocket();
    }
    return raw;
}

bool RawSocket::Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a connection
        // closed by the other side return an error instead of raising SIGPIPE, which would end the
        // test process.
        const ssize_t result = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

// One deadline covers the whole count, so a slow trickle of bytes cannot extend it. On failure the
// buffer holds whatever had arrived.
bool RawSocket::Receive(std::size_t count, std::vector<std::uint8_t>* bytes) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    bytes->clear();
    while (bytes->size() < count) {
        pollfd polled{fd_, POLLIN, 0};
        if (poll(&polled, 1, MillisecondsLeft(deadline)) <= 0) {
            return false;
        }
        std::uint8_t chunk[1024];
        // Asks for no more than is still missing, so bytes of the next message stay in the socket.
        // For a count of 1500 the first read takes at most 1024.
        const ssize_t got = recv(fd_, chunk, std::min(sizeof chunk, count - bytes->size()), 0);
        if (got <= 0) {
            return false;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    return true;
}

// The end of the stream shows only after the data before it has been read, so that data is drained
// and, if asked for, appended to the buffer. A reset counts as closed too. False means that time
// ran out or another error came up.
bool RawSocket::WaitClosed(int milliseconds, std::vector<std::uint8_t>* received) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        pollfd polled{fd_, POLLIN, 0};
        if (poll(&polled, 1, MillisecondsLeft(deadline)) <= 0) {
            return false;
        }
        std::uint8_t chunk[1024];
        const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        if (received != nullptr) {
            received->insert(received->end(), chunk, chunk + got);
        }
    }
}

RawListener::RawListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so the system picks a free one, and getsockname writes
    // it back. port_ is set only when every step has worked.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
}

RawListener::~RawListener() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

RawSocket RawListener::Accept() {
    pollfd polled{fd_, POLLIN, 0};
    // Waits with poll first, because accept4 alone would block for good if nobody connects.
    if (poll(&polled, 1, kWaitLimitMilliseconds) <= 0) {
        return RawSocket();
    }
    return RawSocket(accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
}

// Reads one framed message and returns its header and body together, or nothing if either part
// fails to arrive in time.
std::vector<std::uint8_t> ReceiveMessage(RawSocket& socket) {
    std::vector<std::uint8_t> header;
    if (!socket.Receive(4, &header)) {
        return {};
    }
    // The length is stored low byte first and leaves out the 4-byte header: bytes 0x10 and 0x01
    // mean 16 + 256 = 272 more bytes. A length of 0 returns the header alone.
    const std::size_t length = header[2] | (header[3] << 8);
    std::vector<std::uint8_t> body;
    if (length > 0 && !socket.Receive(length, &body)) {
        return {};
    }
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

} // namespace dplay8_test
