// The fields of the system's binary files: little-endian integers, zero-padded names, and the
// magic bytes a file starts with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formats {

constexpr std::uint16_t GetU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint32_t GetU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr void PutU16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void PutU32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A name field of N bytes: the name, then zeros to the end. The name reads up to its first
// zero, or is all N bytes when none is there.
template <std::size_t N> constexpr std::string_view NameOfField(const std::array<char, N>& field) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0')
        ++length;
    return std::string_view(field.data(), length);
}

// Stores a name with at least one zero after it; false (field unchanged) when it does not fit.
template <std::size_t N>
constexpr bool SetNameField(std::array<char, N>& field, std::string_view name) {
    if (name.size() >= N) return false;
    field = {};
    for (std::size_t i = 0; i < name.size(); ++i)
        field[i] = name[i];
    return true;
}

// Whether `size` bytes are at least a header of `headerBytes` that starts with `magic`.
template <std::size_t N>
constexpr bool StartsWithMagic(const std::uint8_t* bytes, std::size_t size,
                               const std::array<std::uint8_t, N>& magic, std::size_t headerBytes) {
    if (size < headerBytes || size < N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (bytes[i] != magic[i]) return false;
    }
    return true;
}

} // namespace formats
