// The handshake of both sides and the end of a membership. The host admits a peer only
// after its hello names our application, its proof checks out against the session
// password and the handler has accepted it; anything out of turn drops the connection.

#include "connection.h"

namespace dplay8_internal {
namespace {

// How long a refusal may take to leave before the connection is closed regardless.
constexpr auto kRefusalLinger = std::chrono::seconds(1);

HRESULT RefusalResult(Refusal reason) {
    switch (reason) {
    case Refusal::kApplication:
        return DPNERR_INVALIDAPPLICATION;
    case Refusal::kPassword:
        return DPNERR_INVALIDPASSWORD;
    case Refusal::kFull:
        return DPNERR_SESSIONFULL;
    // Shares the result below with any value outside the enum, so an unexpected reason still ends
    // the join as a rejection.
    case Refusal::kRejected:
        break;
    }
    return DPNERR_HOSTREJECTEDCONNECTION;
}

} // namespace

// Each stage takes one step of the handshake. The host goes from kAwaitHello through kAwaitProof
// to kAdmitted, the joining side from kAwaitChallenge through kAwaitWelcome to kAdmitted.
void NetworkThread::HandleFrame(Connection& connection, const Frame& frame) {
    switch (connection.stage) {
    case Connection::Stage::kAwaitHello:
        OnHello(connection, frame);
        return;
    case Connection::Stage::kAwaitProof:
        OnProof(connection, frame);
        return;
    case Connection::Stage::kAwaitChallenge:
        OnChallenge(connection, frame);
        return;
    case Connection::Stage::kAwaitWelcome:
        OnWelcome(connection, frame);
        return;
    case Connection::Stage::kConnecting:
    case Connection::Stage::kAdmitted:
    case Connection::Stage::kClosing:
        break;
    }
    // Members send nothing after the handshake.
    Drop(connection, true);
}

void NetworkThread::OnHello(Connection& connection, const Frame& frame) {
    HelloMessage hello;
    if (!Decode(frame, &hello)) {
        Drop(connection, true);
        return;
    }
    // host_ can be used unchecked: incoming connections come only from AcceptWaiting, which needs
    // it, and Run clears them before it resets host_.
    if (!(hello.application == host_->application)) {
        Refuse(connection, Refusal::kApplication);
        return;
    }
    // A fresh nonce for each connection keeps a proof seen on one from being used on another.
    connection.nonce = RandomNonce();
    connection.stage = Connection::Stage::kAwaitProof;
    Queue(connection, Encode(ChallengeMessage{host_->passwordRequired, connection.nonce}));
}

void NetworkThread::OnProof(Connection& connection, const Frame& frame) {
    ProofMessage proof;
    if (!Decode(frame, &proof)) {
        Drop(connection, true);
        return;
    }
    // The tag covers the name too, so a changed name fails the check. Without a required password
    // the tag is not looked at.
    if (host_->passwordRequired &&
        !CheckProof(host_->key, host_->application, connection.nonce, proof.name, proof.tag)) {
        Refuse(connection, Refusal::kPassword);
        return;
    }
    // Checked after the password, so only a peer that knows it learns that the session is full.
    // This connection is still in kAwaitProof and does not count itself.
    std::size_t admitted = 0;
    for (const auto& other : connections_) {
        if (other->incoming && !other->finished && other->stage == Connection::Stage::kAdmitted) {
            ++admitted;
        }
    }
    // The host is one of the players that dwMaxPlayers counts.
    if (admitted >= kMaxAdmittedPeers ||
        (host_->maxPlayers != 0 && admitted + 1 >= host_->maxPlayers)) {
        Refuse(connection, Refusal::kFull);
        return;
    }
    // The name points into `proof`, so it is valid only during the handler's call.
    DPNMSG_INDICATE_CONNECT indicate{sizeof indicate, proof.name.c_str()};
    if (FAILED(handler_(DPN_MSGID_INDICATE_CONNECT, &indicate))) {
        Refuse(connection, Refusal::kRejected);
        return;
    }
    connection.player = nextPlayer_++;
    // Set before the welcome is queued: if that send fails, Drop sees an admitted peer and reports
    // DESTROY_PLAYER to match the CREATE_PLAYER below.
    connection.stage = Connection::Stage::kAdmitted;
    // Replaces the handshake deadline, which would otherwise expire the member later.
    connection.deadline = Clock::time_point::max();
    // The player exists on the host before the peer's Connect returns.
    DPNMSG_CREATE_PLAYER created{sizeof created, connection.player};
    handler_(DPN_MSGID_CREATE_PLAYER, &created);
    Queue(connection, Encode(WelcomeMessage{connection.player}));
}

void NetworkThread::OnChallenge(Connection& connection, const Frame& frame) {
    RefuseMessage refusal;
    // The host may answer a hello with a refusal or a challenge, so both are tried.
    if (Decode(frame, &refusal)) {
        // Set directly rather than through Drop, which would end the join with DPNERR_NOCONNECTION
        // and hide the host's reason.
        connection.finished = true;
        FinishJoin(RefusalResult(refusal.reason));
        return;
    }
    ChallengeMessage challenge;
    if (!Decode(frame, &challenge)) {
        Drop(connection, true);
        return;
    }
    ProofMessage proof;
    proof.name = join_->name;
    // The tag is made and sent even when the challenge says that no password is required.
    proof.tag = MakeProof(join_->key, join_->application, challenge.nonce, proof.name);
    connection.stage = Connection::Stage::kAwaitWelcome;
    Queue(connection, Encode(proof));
}

void NetworkThread::OnWelcome(Connection& connection, const Frame& frame) {
    RefuseMessage refusal;
    if (Decode(frame, &refusal)) {
        connection.finished = true;
        FinishJoin(RefusalResult(refusal.reason));
        return;
    }
    WelcomeMessage welcome;
    if (!Decode(frame, &welcome)) {
        Drop(connection, true);
        return;
    }
    connection.player = welcome.player;
    connection.stage = Connection::Stage::kAdmitted;
    // Lets Peer::Connect return. The connection stays in the loop, and from here on its loss is
    // reported as TERMINATE_SESSION.
    FinishJoin(DPN_OK);
}

void NetworkThread::Refuse(Connection& connection, Refusal reason) {
    // The stage has to change before Queue, because Flush finishes a connection in kClosing as
    // soon as its last byte is written.
    connection.stage = Connection::Stage::kClosing;
    connection.deadline = Clock::now() + kRefusalLinger;
    Queue(connection, Encode(RefuseMessage{reason}));
}

void NetworkThread::Drop(Connection& connection, bool broken) {
    // Reads and writes can both find the same break; only the first report counts, so the handler
    // hears of a loss once.
    if (connection.finished) {
        return;
    }
    connection.finished = true;
    if (connection.stage == Connection::Stage::kAdmitted) {
        if (connection.incoming) {
            // Only `broken` decides the reason: an orderly close by the peer is NORMAL, while a
            // failed socket or an unexpected frame is CONNECTIONLOST.
            DPNMSG_DESTROY_PLAYER destroyed{sizeof destroyed, connection.player,
                                            broken ? DPNDESTROYPLAYERREASON_CONNECTIONLOST
                                                   : DPNDESTROYPLAYERREASON_NORMAL};
            handler_(DPN_MSGID_DESTROY_PLAYER, &destroyed);
        } else {
            DPNMSG_TERMINATE_SESSION terminated{sizeof terminated, DPNERR_NOCONNECTION};
            handler_(DPN_MSGID_TERMINATE_SESSION, &terminated);
        }
        return;
    }
    // Our join broke off before the host answered; a peer of the host that broke off in
    // its hello is forgotten without a word.
    if (!connection.incoming && connection.stage != Connection::Stage::kClosing && join_) {
        FinishJoin(DPNERR_NOCONNECTION);
    }
}

// Tries the resolved addresses one after another, never two at once. An address that fails
// immediately is skipped here, one that fails later brings Service back to this method, and when
// none is left the join fails.
void NetworkThread::ConnectNextAddress() {
    while (join_ && nextAddress_ < join_->addresses.size()) {
        Descriptor socket = StartConnect(join_->addresses[nextAddress_++]);
        if (socket.Valid()) {
            auto connection = std::make_unique<Connection>();
            connection->socket = std::move(socket);
            connection->stage = Connection::Stage::kConnecting;
            // The vector may reallocate, but it holds pointers, so a Connection reference held by
            // the caller stays valid.
            connections_.push_back(std::move(connection));
            return;
        }
    }
    if (join_) {
        FinishJoin(DPNERR_NOCONNECTION);
    }
}

} // namespace dplay8_internal
