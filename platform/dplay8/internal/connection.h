// One TCP connection of a peer and where it stands in the handshake.
#pragma once

#include <cstdint>
#include <vector>

#include "network_thread.h"

namespace dplay8_internal {

struct NetworkThread::Connection {
    enum class Stage {
        kConnecting,     // ours, the TCP connect still running
        kAwaitChallenge, // ours, hello sent
        kAwaitWelcome,   // ours, proof sent
        kAwaitHello,     // accepted by the host
        kAwaitProof,     // accepted, challenge sent
        kAdmitted,       // either side: a member of the session
        kClosing,        // a refusal still being sent; then closed
    };

    Descriptor socket;
    Stage stage = Stage::kConnecting;
    bool incoming = false;
    bool finished = false; // to be removed after this turn of the loop
    FrameReader reader;
    std::vector<std::uint8_t> outgoing;
    Clock::time_point deadline = Clock::time_point::max();
    Nonce nonce{};    // the challenge sent (incoming connections)
    DPNID player = 0; // once admitted, on the host
};

} // namespace dplay8_internal
