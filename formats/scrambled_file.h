// The scrambled data file: "QWX" and a zero byte, the unsigned 32-bit length n of the data
// (little-endian), then the n data bytes, each XORed with a key and then nibble-swapped. The
// 8-bit key starts from a value made from n and steps by a fixed amount after each byte. The
// sound packs share the magic; only the length tells the two apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/binary_fields.h"

namespace formats::scrambled {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'W', 'X', 0};
inline constexpr std::size_t kHeaderBytes = 8;

// The key of the first byte: the four bytes of n folded together and offset, so that files
// of different lengths start with different keys.
constexpr std::uint8_t StartKey(std::uint32_t length) {
    return static_cast<std::uint8_t>((length ^ (length >> 8) ^ (length >> 16) ^ (length >> 24)) +
                                     0xA5);
}

// An odd step: the key runs through all 256 values before it repeats.
inline constexpr std::uint8_t kKeyStep = 0x3B;

constexpr std::uint8_t NextKey(std::uint8_t key) {
    return static_cast<std::uint8_t>(key + kKeyStep);
}

constexpr std::uint8_t SwapNibbles(std::uint8_t byte) {
    return static_cast<std::uint8_t>((byte << 4) | (byte >> 4));
}

constexpr std::uint8_t ScrambleByte(std::uint8_t byte, std::uint8_t key) {
    return SwapNibbles(static_cast<std::uint8_t>(byte ^ key));
}

constexpr std::uint8_t UnscrambleByte(std::uint8_t stored, std::uint8_t key) {
    return static_cast<std::uint8_t>(SwapNibbles(stored) ^ key);
}

constexpr std::array<std::uint8_t, kHeaderBytes> EncodeHeader(std::uint32_t length) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    for (std::size_t i = 0; i < kMagic.size(); ++i)
        header[i] = kMagic[i];
    PutU32(header.data() + kMagic.size(), length);
    return header;
}

// Whether `size` bytes start with the magic; the length is then GetU32(bytes + 4).
constexpr bool IsHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kMagic, kHeaderBytes);
}

} // namespace formats::scrambled
