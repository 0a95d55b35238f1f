// POSIX sockets for the peer: an owning descriptor, a listening TCP socket, name lookup and
// non-blocking connects, and the pipe that wakes the network thread. Every descriptor is
// non-blocking and close-on-exec.
#pragma once

#include <string>
#include <vector>

#include <sys/socket.h>

namespace dplay8_internal {

// A file descriptor, closed with the object.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset();

private:
    int fd_ = -1;
};

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// The addresses of `host` (a name or a numeric address, UTF-8) with `port`; empty when it
// does not resolve. `passive` looks up a local address to listen on.
std::vector<SocketAddress> ResolveAddress(const std::string& host, unsigned port, bool passive);

// A TCP socket listening at `address` (SO_REUSEADDR, so a session can follow a closed one
// on the same port at once). Invalid on failure; *boundPort gets the port it listens on.
Descriptor ListenAt(const SocketAddress& address, unsigned* boundPort);

// Accepts one waiting connection; invalid when none waits.
Descriptor AcceptFrom(const Descriptor& listener);

// Starts connecting to `address`; invalid when it failed at once. The connect has ended
// when the socket is writable: then ConnectError tells how.
Descriptor StartConnect(const SocketAddress& address);
int ConnectError(const Descriptor& socket); // 0 when connected, else the errno

// Results of ReadSome and WriteSome.
enum class IoResult { kDone, kWouldBlock, kClosed, kFailed };

// Reads what has arrived (at most `capacity` bytes); kClosed at the peer's end of stream.
IoResult ReadSome(const Descriptor& socket, void* buffer, std::size_t capacity, std::size_t* got);
// Writes what the socket takes now; never raises SIGPIPE.
IoResult WriteSome(const Descriptor& socket, const void* bytes, std::size_t count,
                   std::size_t* written);

// The self-pipe that wakes a poll from another thread.
class WakePipe {
public:
    WakePipe();
    bool Valid() const { return read_.Valid() && write_.Valid(); }
    int ReadEnd() const { return read_.Get(); }
    void Wake();  // safe from any thread, never blocks
    void Drain(); // on the polling thread

private:
    Descriptor read_;
    Descriptor write_;
};

} // namespace dplay8_internal
