// A peer's network thread: it owns the listening socket and every connection, runs the
// handshakes of both sides and calls the message handler. The API thread hands it work
// (start hosting, join a host) through a small command area and waits only for a join's
// outcome, which the thread always gives by the join's deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dplay8/dplay8.h"
#include "password_proof.h"
#include "socket.h"
#include "wire.h"

namespace dplay8_internal {

using Clock = std::chrono::steady_clock;

// Calls the application's handler; runs on the network thread only.
using MessageHandler = std::function<HRESULT(DWORD messageId, void* message)>;

struct HostSettings {
    Descriptor listener; // already listening
    GUID application{};
    bool passwordRequired = false;
    PasswordKey key;
    DWORD maxPlayers = 0; // the host counts; 0 for the layer's own limit only
};

struct JoinSettings {
    std::vector<SocketAddress> addresses; // tried in order until one accepts
    GUID application{};
    PasswordKey key;
    std::u16string name;
    Clock::time_point deadline;
};

// Admitted peers per session, and peers in their hello at once: beyond these a new
// connection is closed as soon as it is accepted.
inline constexpr std::size_t kMaxAdmittedPeers = 64;
inline constexpr std::size_t kMaxPendingHellos = 16;

class NetworkThread {
public:
    NetworkThread(MessageHandler handler, Clock::duration helloTimeout);
    // Stops the thread: every socket closes, a join still waiting gets DPNERR_USERCANCEL.
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // False when the thread or its wake pipe could not be made.
    bool Started() const { return started_; }
    std::thread::id Id() const { return thread_.get_id(); }

    void StartHosting(HostSettings settings);
    // Blocks until the host admits or refuses the peer, or the deadline passes. DPN_OK
    // leaves the connection open as the peer's membership.
    HRESULT Join(JoinSettings settings);

private:
    struct Connection;

    void Run();
    void TakeCommands(bool* stop);
    int PollTimeout(Clock::time_point now) const;
    void AcceptWaiting();
    void Service(Connection& connection, short events);
    void ReadFrames(Connection& connection);
    void Queue(Connection& connection, const std::vector<std::uint8_t>& bytes);
    void Flush(Connection& connection);
    void Expire(Connection& connection);

    // The handshake rules (session_handshake.cpp).
    void HandleFrame(Connection& connection, const Frame& frame);
    void OnHello(Connection& connection, const Frame& frame);
    void OnProof(Connection& connection, const Frame& frame);
    void OnChallenge(Connection& connection, const Frame& frame);
    void OnWelcome(Connection& connection, const Frame& frame);
    void Refuse(Connection& connection, Refusal reason);
    // The connection ended: by its end of stream (`broken` false) or a protocol fault.
    void Drop(Connection& connection, bool broken);
    void ConnectNextAddress();
    void FinishJoin(HRESULT result);

    MessageHandler handler_;
    Clock::duration helloTimeout_;
    WakePipe wake_;
    bool started_ = false;

    // The command area, shared with the API thread.
    std::mutex mutex_;
    std::condition_variable joinFinished_;
    bool stop_ = false;
    std::optional<HostSettings> newHost_;
    std::optional<JoinSettings> newJoin_;
    std::optional<HRESULT> joinResult_;

    // The network thread's own.
    std::optional<HostSettings> host_;
    DPNID nextPlayer_ = 2; // the host is player 1
    std::optional<JoinSettings> join_;
    std::size_t nextAddress_ = 0;
    std::vector<std::unique_ptr<Connection>> connections_;

    std::thread thread_; // last: starts once everything above exists
};

} // namespace dplay8_internal
