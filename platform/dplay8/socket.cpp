// The peer's sockets on POSIX.

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include "socket.h"

namespace dplay8_internal {
namespace {

constexpr int kListenBacklog = 16;

// Turns off the delay that gathers small writes, so short handshake messages leave at once. A
// failure is ignored, as the socket works without it.
void SetNoDelay(int fd) {
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this test a self-move would close the descriptor that it should keep.
    if (this != &other) {
        Reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void Descriptor::Reset() {
    if (fd_ >= 0) {
        close(fd_);
        // Makes a second Reset harmless; the system may by then have given the same number to
        // another file.
        fd_ = -1;
    }
}

// Gives the addresses in the resolver's order, and an empty list when the lookup fails. Callers
// try them in turn.
std::vector<SocketAddress> ResolveAddress(const std::string& host, unsigned port, bool passive) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // The service is always a number in digits, so no service name has to be looked up.
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    std::vector<SocketAddress> addresses;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
        return addresses;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        SocketAddress address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

// Gives an invalid descriptor on any failure and writes boundPort only on success.
Descriptor ListenAt(const SocketAddress& address, unsigned* boundPort) {
    Descriptor socket(::socket(address.storage.ss_family,
                               SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket.Valid()) {
        return socket;
    }
    // Lets a port be bound again while old connections on it are still in TIME_WAIT.
    const int on = 1;
    setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) !=
            0 ||
        listen(socket.Get(), kListenBacklog) != 0) {
        return Descriptor();
    }
    // Asked back from the system because with port 0 the real number is known only after the bind.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return Descriptor();
    }
    *boundPort = bound.ss_family == AF_INET6
                     ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
                     : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return socket;
}

Descriptor AcceptFrom(const Descriptor& listener) {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // asked for here; a blocking one could stall the whole loop.
    Descriptor socket(accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (socket.Valid()) {
        SetNoDelay(socket.Get());
    }
    return socket;
}

Descriptor StartConnect(const SocketAddress& address) {
    Descriptor socket(::socket(address.storage.ss_family,
                               SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket.Valid()) {
        return socket;
    }
    SetNoDelay(socket.Get());
    // EINPROGRESS is the usual answer of a non-blocking connect. One that succeeds at once needs
    // no special case, since its socket is already writable at the next poll.
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address.storage),
                address.length) != 0 &&
        errno != EINPROGRESS) {
        return Descriptor();
    }
    return socket;
}

// Gives 0 for a successful connect, otherwise the error number. Reading SO_ERROR also clears it,
// so a second call would not see the same error.
int ConnectError(const Descriptor& socket) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

IoResult ReadSome(const Descriptor& socket, void* buffer, std::size_t capacity, std::size_t* got) {
    *got = 0;
    for (;;) {
        const ssize_t result = recv(socket.Get(), buffer, capacity, 0);
        if (result > 0) {
            *got = static_cast<std::size_t>(result);
            return IoResult::kDone;
        }
        // Zero bytes from recv means that the peer has closed its sending side, which Drop later
        // treats as an orderly end.
        if (result == 0) {
            return IoResult::kClosed;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? IoResult::kWouldBlock : IoResult::kFailed;
    }
}

IoResult WriteSome(const Descriptor& socket, const void* bytes, std::size_t count,
                   std::size_t* written) {
    *written = 0;
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a connection that the peer has closed would raise
        // SIGPIPE, which by default ends the process.
        const ssize_t result = send(socket.Get(), bytes, count, MSG_NOSIGNAL);
        // A partial write is also kDone; the caller has to look at `written` and keep the rest.
        if (result >= 0) {
            *written = static_cast<std::size_t>(result);
            return IoResult::kDone;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? IoResult::kWouldBlock : IoResult::kFailed;
    }
}

WakePipe::WakePipe() {
    int fds[2];
    // Either both ends open or neither does. Both are non-blocking: Wake must not stall its
    // caller, and Drain has to stop when the pipe is empty.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        read_ = Descriptor(fds[0]);
        write_ = Descriptor(fds[1]);
    }
}

// The byte carries no meaning. Callers store their request under the mutex first, so the woken
// thread finds it there.
void WakePipe::Wake() {
    const char byte = 1;
    // A full pipe already wakes the poll: a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(write_.Get(), &byte, 1);
}

void WakePipe::Drain() {
    char bytes[64];
    // Several wakes may be read together, because the next TakeCommands picks up everything stored
    // so far. A wake that comes after the last read stays in the pipe and ends the next poll.
    while (read(read_.Get(), bytes, sizeof bytes) > 0) {
    }
}

} // namespace dplay8_internal
