// The network thread's loop: one poll over the wake pipe, the listening socket and every
// connection, with the earliest deadline as its time-out.

#include <algorithm>
#include <cerrno>

#include <poll.h>

#include "connection.h"

namespace dplay8_internal {
namespace {

// At kReadsPerTurn reads a turn takes at most 4 * 1024 = 4096 bytes from one connection. What is
// left stays in the socket, and poll reports it again on the next turn.
constexpr std::size_t kReadChunkBytes = 1024;
// Reads per connection and turn, so that a flooding peer cannot starve the others.
constexpr int kReadsPerTurn = 4;

} // namespace

// The thread starts only if the wake pipe opened, because without it nothing could interrupt a
// poll that has no deadline. Peer::Initialize asks Started() and discards the object otherwise.
NetworkThread::NetworkThread(MessageHandler handler, Clock::duration helloTimeout)
    : handler_(std::move(handler)), helloTimeout_(helloTimeout) {
    if (!wake_.Valid()) {
        return;
    }
    thread_ = std::thread([this] { Run(); });
    started_ = true;
}

NetworkThread::~NetworkThread() {
    if (!started_) {
        return;
    }
    {
        // The flag is set before the wake, so the turn that the wake starts finds it in
        // TakeCommands.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.Wake();
    thread_.join();
}

void NetworkThread::StartHosting(HostSettings settings) {
    {
        const std::lock_guard lock(mutex_);
        newHost_ = std::move(settings);
    }
    wake_.Wake();
}

// Blocks the caller until the network thread calls FinishJoin. There is one slot for the request
// and one for the result, so only one join may run at a time; Peer::Connect ensures that by
// holding callMutex_. Called on the network thread it would wait for itself.
HRESULT NetworkThread::Join(JoinSettings settings) {
    std::unique_lock lock(mutex_);
    newJoin_ = std::move(settings);
    // Clears the result of an earlier join, which would otherwise satisfy the wait below at once.
    joinResult_.reset();
    wake_.Wake();
    joinFinished_.wait(lock, [this] { return joinResult_.has_value(); });
    return *joinResult_;
}

// Ends the current join and releases the caller in Join. join_ is empty afterwards, so code on the
// network thread must not use it after this call.
void NetworkThread::FinishJoin(HRESULT result) {
    join_.reset();
    const std::lock_guard lock(mutex_);
    joinResult_ = result;
    joinFinished_.notify_all();
}

// Moves the requests of other threads into host_ and join_, which the network thread then uses
// without a lock.
void NetworkThread::TakeCommands(bool* stop) {
    std::optional<HostSettings> host;
    std::optional<JoinSettings> join;
    {
        // The lock covers only the swaps. ConnectNextAddress below can end in FinishJoin, which
        // takes the same mutex and would deadlock if it were still held.
        const std::lock_guard lock(mutex_);
        *stop = stop_;
        host.swap(newHost_);
        join.swap(newJoin_);
    }
    if (host) {
        host_ = std::move(host);
        nextPlayer_ = 2;
    }
    if (join) {
        join_ = std::move(join);
        nextAddress_ = 0;
        ConnectNextAddress();
    }
}

// Milliseconds until the earliest deadline of the join or of a connection, -1 for no limit when
// there is none, and 0 when one has already passed.
int NetworkThread::PollTimeout(Clock::time_point now) const {
    Clock::time_point earliest = join_ ? join_->deadline : Clock::time_point::max();
    for (const auto& connection : connections_) {
        earliest = std::min(earliest, connection->deadline);
    }
    if (earliest == Clock::time_point::max()) {
        return -1;
    }
    if (earliest <= now) {
        return 0;
    }
    // Rounded up: with 0.4 ms left, truncation would give 0 and the loop would spin until the
    // deadline. The cap keeps the value within an int; a wait cut short at 60,000 ms only costs
    // one extra turn.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, 60'000));
}

// Each turn takes commands, polls, serves what is ready, handles passed deadlines and then removes
// finished connections. Commands come first, so host_ does not change between filling `polled` and
// reading its results.
void NetworkThread::Run() {
    std::vector<pollfd> polled;
    for (;;) {
        bool stop = false;
        TakeCommands(&stop);
        if (stop) {
            break;
        }
        polled.clear();
        // Slot 0 is the wake pipe, slot 1 the listener if we host, and the connections follow in
        // the order of connections_. The code after the poll relies on this layout.
        polled.push_back({wake_.ReadEnd(), POLLIN, 0});
        if (host_) {
            polled.push_back({host_->listener.Get(), POLLIN, 0});
        }
        const std::size_t firstConnection = polled.size();
        for (const auto& connection : connections_) {
            short events = POLLIN;
            // A non-blocking connect reports its end as writability. Otherwise POLLOUT is asked
            // for only with bytes waiting, since an idle socket is nearly always writable and
            // would keep poll from sleeping.
            if (connection->stage == Connection::Stage::kConnecting ||
                !connection->outgoing.empty()) {
                events |= POLLOUT;
            }
            polled.push_back({connection->socket.Get(), events, 0});
        }
        const int ready = poll(polled.data(), polled.size(), PollTimeout(Clock::now()));
        // An interrupted poll is no error: the results are skipped, but the deadlines below are
        // still checked.
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0) {
            if (polled[0].revents != 0) {
                wake_.Drain();
            }
            if (host_ && polled[1].revents != 0) {
                AcceptWaiting();
            }
            // Connections added during this turn (a join's next address) are not in
            // `polled`; they are served from the next turn on.
            const std::size_t served = polled.size() - firstConnection;
            for (std::size_t i = 0; i < served; ++i) {
                if (polled[firstConnection + i].revents != 0 && !connections_[i]->finished) {
                    Service(*connections_[i], polled[firstConnection + i].revents);
                }
            }
        }
        // Read again because the poll and the handlers called while serving may have taken time.
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            if (!connections_[i]->finished && connections_[i]->deadline <= now) {
                Expire(*connections_[i]);
            }
        }
        // The deadline covers the whole join, whichever address or handshake step it has reached.
        if (join_ && join_->deadline <= now) {
            for (auto& connection : connections_) {
                if (!connection->incoming && connection->stage != Connection::Stage::kAdmitted) {
                    connection->finished = true;
                }
            }
            FinishJoin(DPNERR_TIMEDOUT);
        }
        // Connections are removed only here. Erasing one earlier would shift the indices that
        // match `polled` and could destroy a Connection that a caller still refers to.
        std::erase_if(connections_, [](const auto& connection) { return connection->finished; });
    }
    connections_.clear();
    host_.reset();
    // A caller may still be blocked in Join; without this it would never return.
    if (join_) {
        FinishJoin(DPNERR_USERCANCEL);
    }
}

void NetworkThread::AcceptWaiting() {
    for (;;) {
        Descriptor socket = AcceptFrom(host_->listener);
        if (!socket.Valid()) {
            return;
        }
        // Counted afresh for each accepted socket, so those added earlier in this loop count too.
        // Refused connections that are still closing count as pending.
        std::size_t pending = 0;
        std::size_t admitted = 0;
        for (const auto& connection : connections_) {
            if (!connection->incoming || connection->finished) {
                continue;
            }
            if (connection->stage == Connection::Stage::kAdmitted) {
                ++admitted;
            } else {
                ++pending;
            }
        }
        if (pending >= kMaxPendingHellos || admitted >= kMaxAdmittedPeers) {
            continue; // closed at once
        }
        auto connection = std::make_unique<Connection>();
        connection->socket = std::move(socket);
        connection->incoming = true;
        connection->stage = Connection::Stage::kAwaitHello;
        // Set once for the whole handshake: the proof gets no extra time after the hello. Only a
        // refusal or admission replaces it.
        connection->deadline = Clock::now() + helloTimeout_;
        connections_.push_back(std::move(connection));
    }
}

void NetworkThread::Service(Connection& connection, short events) {
    if (connection.stage == Connection::Stage::kConnecting) {
        if ((events & (POLLOUT | POLLERR | POLLHUP)) == 0) {
            return;
        }
        // Writability says only that the attempt has ended; the socket's error tells whether it
        // succeeded. Only a failure here moves on to the next address, while one later in the
        // handshake ends the join.
        if (ConnectError(connection.socket) != 0) {
            connection.finished = true;
            ConnectNextAddress();
            return;
        }
        connection.stage = Connection::Stage::kAwaitChallenge;
        Queue(connection, Encode(HelloMessage{join_->application}));
        return;
    }
    // Errors and hang-ups go to the read as well, because its result tells a closed connection
    // from a failed one.
    if ((events & (POLLIN | POLLERR | POLLHUP)) != 0) {
        ReadFrames(connection);
    }
    if (!connection.finished && (events & POLLOUT) != 0) {
        Flush(connection);
    }
}

void NetworkThread::ReadFrames(Connection& connection) {
    std::uint8_t chunk[kReadChunkBytes];
    for (int read = 0; read < kReadsPerTurn && !connection.finished; ++read) {
        std::size_t got = 0;
        const IoResult result = ReadSome(connection.socket, chunk, sizeof chunk, &got);
        if (result == IoResult::kWouldBlock) {
            return;
        }
        if (result != IoResult::kDone) {
            Drop(connection, result == IoResult::kFailed);
            return;
        }
        // Reading goes on so that the peer's close is noticed and waiting bytes do not make every
        // poll return at once.
        if (connection.stage == Connection::Stage::kClosing) {
            continue; // a refused peer's further bytes are not looked at
        }
        connection.reader.Append(chunk, got);
        Frame frame;
        // One read can hold several frames or only part of one, so frames are taken until the
        // reader needs more bytes.
        for (;;) {
            const FrameReader::Result next = connection.reader.Next(&frame);
            if (next == FrameReader::Result::kNeedMore) {
                break;
            }
            if (next == FrameReader::Result::kBad) {
                Drop(connection, true);
                return;
            }
            HandleFrame(connection, frame);
            if (connection.finished || connection.stage == Connection::Stage::kClosing) {
                break;
            }
        }
    }
}

// Tries to send at once. Whatever the socket does not take stays in outgoing, and Run then polls
// for POLLOUT. The send can fail and drop the connection, so callers set the new stage before
// queueing.
void NetworkThread::Queue(Connection& connection, const std::vector<std::uint8_t>& bytes) {
    connection.outgoing.insert(connection.outgoing.end(), bytes.begin(), bytes.end());
    Flush(connection);
}

void NetworkThread::Flush(Connection& connection) {
    while (!connection.outgoing.empty()) {
        std::size_t written = 0;
        const IoResult result = WriteSome(connection.socket, connection.outgoing.data(),
                                          connection.outgoing.size(), &written);
        if (result == IoResult::kWouldBlock) {
            return;
        }
        if (result != IoResult::kDone) {
            Drop(connection, true);
            return;
        }
        // A write may take only part: of 100 bytes with 60 written, the last 40 move to the front
        // for the next try.
        connection.outgoing.erase(connection.outgoing.begin(),
                                  connection.outgoing.begin() +
                                      static_cast<std::ptrdiff_t>(written));
    }
    // Reached only with outgoing empty, so the refusal has been handed to the system before the
    // connection is closed.
    if (connection.stage == Connection::Stage::kClosing) {
        connection.finished = true;
    }
}

void NetworkThread::Expire(Connection& connection) {
    // A refusal that could not be sent in time, or a peer that did not finish its hello:
    // closed without a word. Our own joins run to the join's deadline instead.
    if (connection.incoming || connection.stage == Connection::Stage::kClosing) {
        connection.finished = true;
    }
}

} // namespace dplay8_internal
