// The session protocol on the wire. Every message is a 4-byte header (type, protocol
// version, body length as a little-endian 16-bit number) and a body whose length is fixed or
// bounded by its type:
//   hello      connector -> host  "VDP8", the application GUID (20 bytes)
//   challenge  host -> connector  flags (bit 0: a password is required), 3 zero bytes,
//                                 a 32-byte random nonce (36 bytes)
//   proof      connector -> host  the 32-byte tag, the name's length in UTF-16 units (at
//                                 most 255), 2 zero bytes, the name (36 + 2 x units bytes)
//   welcome    host -> connector  the player id given to the connector (4 bytes)
//   refuse     host -> connector  the reason (4 bytes), then the host closes
// Nothing else is sent: once admitted, either side closing its end ends the membership.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dplay8/dplay8.h"

namespace dplay8_internal {

inline constexpr std::size_t kHeaderBytes = 4;
inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kNonceBytes = 32;
inline constexpr std::size_t kTagBytes = 32;
inline constexpr std::size_t kMaxNameUnits = 255;
// The largest whole message, header included.
inline constexpr std::size_t kMaxMessageBytes = kHeaderBytes + 36 + 2 * kMaxNameUnits;

using Nonce = std::array<std::uint8_t, kNonceBytes>;
using Tag = std::array<std::uint8_t, kTagBytes>;

enum class MessageType : std::uint8_t {
    kHello = 1,
    kChallenge = 2,
    kProof = 3,
    kWelcome = 4,
    kRefuse = 5,
};

enum class Refusal : std::uint32_t {
    kApplication = 1, // another application GUID
    kPassword = 2,
    kRejected = 3, // the host's handler said no
    kFull = 4,
};

struct HelloMessage {
    GUID application{};
};
struct ChallengeMessage {
    bool passwordRequired = false;
    Nonce nonce{};
};
struct ProofMessage {
    Tag tag{};
    std::u16string name; // at most kMaxNameUnits
};
struct WelcomeMessage {
    DPNID player = 0;
};
struct RefuseMessage {
    Refusal reason = Refusal::kRejected;
};

// Whole messages, header included.
std::vector<std::uint8_t> Encode(const HelloMessage& message);
std::vector<std::uint8_t> Encode(const ChallengeMessage& message);
std::vector<std::uint8_t> Encode(const ProofMessage& message); // the name cut to 255 units
std::vector<std::uint8_t> Encode(const WelcomeMessage& message);
std::vector<std::uint8_t> Encode(const RefuseMessage& message);

// One received message: its type and body.
struct Frame {
    MessageType type{};
    std::vector<std::uint8_t> body;
};

// Cuts the received byte stream into frames. A header is judged as soon as its 4 bytes are
// in: an unknown type, another version or a length its type cannot have makes the stream
// bad at once (a peer cannot make us wait for, or hold, more than kMaxMessageBytes).
class FrameReader {
public:
    enum class Result { kNeedMore, kFrame, kBad };

    void Append(const std::uint8_t* bytes, std::size_t count);
    // The next whole frame into *frame, if there is one.
    Result Next(Frame* frame);
    // Bytes received but not yet returned as frames.
    std::size_t Pending() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool bad_ = false;
};

// The bodies, each checked whole (size, magic, reserved zeros, the name's length). False
// for a body that is not exactly its type's form.
bool Decode(const Frame& frame, HelloMessage* message);
bool Decode(const Frame& frame, ChallengeMessage* message);
bool Decode(const Frame& frame, ProofMessage* message);
bool Decode(const Frame& frame, WelcomeMessage* message);
bool Decode(const Frame& frame, RefuseMessage* message);

// The 16 bytes of a GUID as the wire and the proof carry them (fields little-endian).
std::array<std::uint8_t, 16> GuidBytes(const GUID& guid);

} // namespace dplay8_internal
