// The pad recording (PAD): a 12-byte header, "PAD" and a zero byte, the channel count and the
// frame count (unsigned 32-bit little-endian), then each channel's frames, channel 0 first.
// A frame is 16 bytes, four unsigned 32-bit masks: pushed, released, held, repeat. Pad bits:
// 0 up, 1 down, 2 left, 3 right, 4-11 buttons 1-8.
//
// A reader takes at most kMaxChannels channels and refuses a file that does not hold every
// frame its header counts (the channels beyond kMaxChannels too), so that a damaged header
// can never make it read or allocate beyond the file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/binary_fields.h"

namespace formats::pad {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'P', 'A', 'D', 0};
inline constexpr std::size_t kHeaderBytes = 12;
inline constexpr std::size_t kFrameBytes = 16;
inline constexpr std::uint32_t kMaxChannels = 256;
// The most frames a channel may have: its bytes stay below 2^31.
inline constexpr std::uint32_t kMaxFrames = 0x7FFFFFFF / kFrameBytes;

inline constexpr int kBits = 12;
inline constexpr std::uint32_t kUp = 1u << 0;
inline constexpr std::uint32_t kDown = 1u << 1;
inline constexpr std::uint32_t kLeft = 1u << 2;
inline constexpr std::uint32_t kRight = 1u << 3;
// Button n (1-8) is bit 3 + n.
constexpr std::uint32_t Button(int n) {
    return 1u << (3 + n);
}
inline constexpr std::uint32_t kAllBits = (1u << kBits) - 1;

// The names of bits 0-11 in scripts and listings.
inline constexpr std::array<const char*, kBits> kBitNames = {
    "UP", "DOWN", "LEFT", "RIGHT", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};

struct Header {
    std::uint32_t channels = 0;
    std::uint32_t frames = 0;

    bool operator==(const Header&) const = default;
};

// One frame of a channel: the four masks a pad recorder stores.
struct Frame {
    std::uint32_t pushed = 0;
    std::uint32_t released = 0;
    std::uint32_t held = 0;
    std::uint32_t repeat = 0;

    bool operator==(const Frame&) const = default;
};

constexpr bool IsHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kMagic, kHeaderBytes);
}

// `bytes` holds kHeaderBytes starting with the magic.
constexpr Header DecodeHeader(const std::uint8_t* bytes) {
    return {GetU32(bytes + 4), GetU32(bytes + 8)};
}

constexpr void EncodeHeader(std::uint8_t* bytes, const Header& header) {
    for (std::size_t i = 0; i < kMagic.size(); ++i)
        bytes[i] = kMagic[i];
    PutU32(bytes + 4, header.channels);
    PutU32(bytes + 8, header.frames);
}

constexpr Frame DecodeFrame(const std::uint8_t* bytes) {
    return {GetU32(bytes), GetU32(bytes + 4), GetU32(bytes + 8), GetU32(bytes + 12)};
}

constexpr void EncodeFrame(std::uint8_t* bytes, const Frame& frame) {
    PutU32(bytes, frame.pushed);
    PutU32(bytes + 4, frame.released);
    PutU32(bytes + 8, frame.held);
    PutU32(bytes + 12, frame.repeat);
}

// Bytes of one channel of `frames` frames (frames <= kMaxFrames).
constexpr std::uint64_t ChannelBytes(std::uint32_t frames) {
    return std::uint64_t{frames} * kFrameBytes;
}

// The channels a reader keeps.
constexpr std::uint32_t StoredChannels(const Header& header) {
    return std::min(header.channels, kMaxChannels);
}

// Whether a file of `fileBytes` holds the header and every frame the header counts. The
// frame count is checked first, so no product can wrap.
constexpr bool HoldsAllFrames(const Header& header, std::uint64_t fileBytes) {
    if (header.frames > kMaxFrames || fileBytes < kHeaderBytes) return false;
    return std::uint64_t{header.channels} * ChannelBytes(header.frames) <= fileBytes - kHeaderBytes;
}

// Where a channel's frames start in the file (channel < header.channels, the file checked
// with HoldsAllFrames).
constexpr std::uint64_t ChannelOffset(const Header& header, std::uint32_t channel) {
    return kHeaderBytes + std::uint64_t{channel} * ChannelBytes(header.frames);
}

} // namespace formats::pad
