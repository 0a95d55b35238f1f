// Encoding and checked decoding of the session protocol's messages.

#include <algorithm>
#include <cstring>

#include "wire.h"

namespace dplay8_internal {
namespace {

// Turns the session's messages into bytes and back. Encode writes a four-byte header (type,
// protocol version, body length) and then the body, with integers low byte first. On the receiving
// side FrameReader collects bytes in any split, and Next cuts them into frames once header and
// length are valid; the matching Decode then checks the body's contents and fills a message.
// LengthFits is the common rule for both steps, so a change in a message's layout must reach it,
// its Encode and its Decode together.
constexpr std::uint8_t kHelloMagic[4] = {'V', 'D', 'P', '8'};
constexpr std::size_t kHelloBytes = 4 + 16;
constexpr std::size_t kChallengeBytes = 4 + kNonceBytes;
// The tag, then a two-byte count of name units and two zero bytes; the name follows.
constexpr std::size_t kProofFixedBytes = kTagBytes + 4;
constexpr std::size_t kWelcomeBytes = 4;
constexpr std::size_t kRefuseBytes = 4;

// Whether a body of `length` bytes can be a message of `type`; false for unknown types.
bool LengthFits(std::uint8_t type, std::size_t length) {
    switch (static_cast<MessageType>(type)) {
    case MessageType::kHello:
        return length == kHelloBytes;
    case MessageType::kChallenge:
        return length == kChallengeBytes;
    case MessageType::kProof:
        // The name adds two bytes a unit: three units make kProofFixedBytes + 6, while an odd
        // remainder cannot be whole units.
        return length >= kProofFixedBytes && length <= kProofFixedBytes + 2 * kMaxNameUnits &&
               (length - kProofFixedBytes) % 2 == 0;
    case MessageType::kWelcome:
        return length == kWelcomeBytes;
    case MessageType::kRefuse:
        return length == kRefuseBytes;
    }
    return false;
}

// Low byte first: 0x1234 goes out as 34 12, whatever the host's byte order.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint16_t GetU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t GetU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A message with its header; `body` is filled by the caller after the call.
std::vector<std::uint8_t> StartMessage(MessageType type, std::size_t bodyBytes) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + bodyBytes);
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(kProtocolVersion);
    PutU16(out, static_cast<std::uint16_t>(bodyBytes));
    return out;
}

// Decoders index the body on the strength of this length check, so it must come first, even for a
// frame that FrameReader did not build.
bool HasForm(const Frame& frame, MessageType type) {
    return frame.type == type && LengthFits(static_cast<std::uint8_t>(type), frame.body.size());
}

} // namespace

// Data1 to Data3 go low byte first and Data4 in its own order, written byte by byte so that the
// result does not depend on the host; the hello's Decode reads the same layout.
std::array<std::uint8_t, 16> GuidBytes(const GUID& guid) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(guid.Data1 >> (8 * i));
    }
    bytes[4] = static_cast<std::uint8_t>(guid.Data2);
    bytes[5] = static_cast<std::uint8_t>(guid.Data2 >> 8);
    bytes[6] = static_cast<std::uint8_t>(guid.Data3);
    bytes[7] = static_cast<std::uint8_t>(guid.Data3 >> 8);
    std::copy(std::begin(guid.Data4), std::end(guid.Data4), bytes.begin() + 8);
    return bytes;
}

std::vector<std::uint8_t> Encode(const HelloMessage& message) {
    std::vector<std::uint8_t> out = StartMessage(MessageType::kHello, kHelloBytes);
    out.insert(out.end(), std::begin(kHelloMagic), std::end(kHelloMagic));
    const auto guid = GuidBytes(message.application);
    out.insert(out.end(), guid.begin(), guid.end());
    return out;
}

std::vector<std::uint8_t> Encode(const ChallengeMessage& message) {
    std::vector<std::uint8_t> out = StartMessage(MessageType::kChallenge, kChallengeBytes);
    out.push_back(message.passwordRequired ? 1 : 0);
    // Padding that Decode requires to be zero.
    out.insert(out.end(), 3, 0);
    out.insert(out.end(), message.nonce.begin(), message.nonce.end());
    return out;
}

std::vector<std::uint8_t> Encode(const ProofMessage& message) {
    // A longer name is cut, not refused, since LengthFits rejects more than kMaxNameUnits; the cut
    // counts 16-bit units and may split a surrogate pair.
    const std::size_t units = std::min(message.name.size(), kMaxNameUnits);
    std::vector<std::uint8_t> out = StartMessage(MessageType::kProof, kProofFixedBytes + 2 * units);
    out.insert(out.end(), message.tag.begin(), message.tag.end());
    PutU16(out, static_cast<std::uint16_t>(units));
    PutU16(out, 0);
    for (std::size_t i = 0; i < units; ++i) {
        PutU16(out, message.name[i]);
    }
    return out;
}

std::vector<std::uint8_t> Encode(const WelcomeMessage& message) {
    std::vector<std::uint8_t> out = StartMessage(MessageType::kWelcome, kWelcomeBytes);
    PutU32(out, message.player);
    return out;
}

std::vector<std::uint8_t> Encode(const RefuseMessage& message) {
    std::vector<std::uint8_t> out = StartMessage(MessageType::kRefuse, kRefuseBytes);
    PutU32(out, static_cast<std::uint32_t>(message.reason));
    return out;
}

void FrameReader::Append(const std::uint8_t* bytes, std::size_t count) {
    // Drop what was returned, so the buffer never holds more than one partial message
    // beside the new bytes.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

FrameReader::Result FrameReader::Next(Frame* frame) {
    // Once a header was wrong there is no telling where the next message starts, so the reader
    // stays bad.
    if (bad_) {
        return Result::kBad;
    }
    if (Pending() < kHeaderBytes) {
        return Result::kNeedMore;
    }
    const std::uint8_t* header = buffer_.data() + start_;
    const std::size_t length = GetU16(header + 2);
    // Checked on the header alone, so that a wrong length is refused at once and not waited for.
    if (header[1] != kProtocolVersion || !LengthFits(header[0], length)) {
        bad_ = true;
        return Result::kBad;
    }
    // Nothing is consumed yet: the next call reads the same header again.
    if (Pending() < kHeaderBytes + length) {
        return Result::kNeedMore;
    }
    frame->type = static_cast<MessageType>(header[0]);
    // The body is copied out, so the frame outlives the next Append, which erases these bytes.
    frame->body.assign(header + kHeaderBytes, header + kHeaderBytes + length);
    start_ += kHeaderBytes + length;
    return Result::kFrame;
}

bool Decode(const Frame& frame, HelloMessage* message) {
    if (!HasForm(frame, MessageType::kHello) ||
        std::memcmp(frame.body.data(), kHelloMagic, sizeof kHelloMagic) != 0) {
        return false;
    }
    const std::uint8_t* guid = frame.body.data() + 4;
    message->application.Data1 = GetU32(guid);
    message->application.Data2 = GetU16(guid + 4);
    message->application.Data3 = GetU16(guid + 6);
    std::copy(guid + 8, guid + 16, std::begin(message->application.Data4));
    return true;
}

bool Decode(const Frame& frame, ChallengeMessage* message) {
    if (!HasForm(frame, MessageType::kChallenge)) {
        return false;
    }
    const std::uint8_t* body = frame.body.data();
    if (body[0] > 1 || body[1] != 0 || body[2] != 0 || body[3] != 0) {
        return false;
    }
    message->passwordRequired = body[0] == 1;
    std::copy(body + 4, body + 4 + kNonceBytes, message->nonce.begin());
    return true;
}

bool Decode(const Frame& frame, ProofMessage* message) {
    if (!HasForm(frame, MessageType::kProof)) {
        return false;
    }
    const std::uint8_t* body = frame.body.data();
    const std::size_t units = GetU16(body + kTagBytes);
    // The count must agree with the real body size, which LengthFits has already limited; with
    // that, the loop below stays inside the body and units is at most kMaxNameUnits.
    if (GetU16(body + kTagBytes + 2) != 0 || frame.body.size() != kProofFixedBytes + 2 * units) {
        return false;
    }
    std::copy(body, body + kTagBytes, message->tag.begin());
    message->name.resize(units);
    for (std::size_t i = 0; i < units; ++i) {
        message->name[i] = static_cast<char16_t>(GetU16(body + kProofFixedBytes + 2 * i));
    }
    return true;
}

bool Decode(const Frame& frame, WelcomeMessage* message) {
    if (!HasForm(frame, MessageType::kWelcome)) {
        return false;
    }
    message->player = GetU32(frame.body.data());
    // Zero is no valid player here; the message is written even when this returns false.
    return message->player != 0;
}

bool Decode(const Frame& frame, RefuseMessage* message) {
    if (!HasForm(frame, MessageType::kRefuse)) {
        return false;
    }
    const std::uint32_t reason = GetU32(frame.body.data());
    // Range check before the cast; it relies on the reasons from kApplication to kFull having no
    // gaps.
    if (reason < static_cast<std::uint32_t>(Refusal::kApplication) ||
        reason > static_cast<std::uint32_t>(Refusal::kFull)) {
        return false;
    }
    message->reason = static_cast<Refusal>(reason);
    return true;
}

} // namespace dplay8_internal
