// The image archive (QIX): an 8-byte header, "QIX" and a zero byte followed by 4 bytes that
// are not examined, then entries up to the end of the file. An entry is a 32-byte header
// (name zero-padded to 16 bytes, width, height, texel type, stored size; unsigned 32-bit
// little-endian) followed by the stored bytes: the texels, rows from the top, no padding,
// raw or LZSS-packed. Entries are found by name, first match wins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/binary_fields.h"

namespace formats::qix {

// Where the game keeps its archive in the program's folder.
inline constexpr const char* kGameArchivePath = "image/image_p.qix";

inline constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'I', 'X', 0};
inline constexpr std::size_t kFileHeaderBytes = 8;
inline constexpr std::size_t kEntryHeaderBytes = 32;
inline constexpr std::size_t kNameBytes = 16;
inline constexpr std::size_t kMaxNameLength = kNameBytes - 1; // the zero must fit

// Texel types: four channels in every type. Adding kPacked gives the same texels LZSS-packed
// (types 4 to 7); the stored size of a packed entry is the length of its LZSS stream, that
// of a raw entry exactly the decoded size.
inline constexpr std::uint32_t kChannels4Bit = 0;  // one 16-bit word of four 4-bit channels
inline constexpr std::uint32_t kChannels8Bit = 1;  // four 8-bit channels
inline constexpr std::uint32_t kChannels16Bit = 2; // four 16-bit channels
inline constexpr std::uint32_t kChannelsFloat = 3; // four 32-bit floats
inline constexpr std::uint32_t kPacked = 4;
inline constexpr std::uint32_t kTypeCount = 8;

constexpr bool IsPacked(std::uint32_t type) {
    return type >= kPacked && type < kTypeCount;
}

// Bytes of one texel of the type; 0 for a type above 7.
constexpr std::uint32_t TexelBytes(std::uint32_t type) {
    constexpr std::array<std::uint32_t, 4> kBytes = {2, 4, 8, 16};
    return type < kTypeCount ? kBytes[type % kPacked] : 0;
}

// Bytes of the decoded texels; sizes beyond 64 bits (which no buffer can hold) give the
// largest 64-bit value.
constexpr std::uint64_t DecodedSize(std::uint32_t width, std::uint32_t height, std::uint32_t type) {
    const std::uint64_t texels = std::uint64_t{width} * height;
    const std::uint32_t bytes = TexelBytes(type);
    if (bytes != 0 && texels > UINT64_MAX / bytes) return UINT64_MAX;
    return texels * bytes;
}

struct EntryHeader {
    std::array<char, kNameBytes> name{}; // zero-padded; zero-terminated when it is storable
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t type = 0;
    std::uint32_t storedSize = 0;
};

// Whether the first bytes of a file (at least kFileHeaderBytes of them) are an archive's.
constexpr bool IsFileHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kMagic, kFileHeaderBytes);
}

// The header a writer puts first: the magic and four zero bytes.
constexpr std::array<std::uint8_t, kFileHeaderBytes> FileHeader() {
    return {kMagic[0], kMagic[1], kMagic[2], kMagic[3], 0, 0, 0, 0};
}

// A name the lookup can find: 1 to 15 bytes, no zero byte and no capital letter (the
// engine lower-cases every key before it searches).
constexpr bool IsStorableName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char c : name) {
        if (c == '\0' || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

// The name up to its zero; all 16 bytes when none is there.
constexpr std::string_view EntryName(const EntryHeader& header) {
    return NameOfField(header.name);
}

// Copies a name into the header's field, zero-padded; false (header unchanged) when it does
// not fit with its zero.
constexpr bool SetEntryName(EntryHeader& header, std::string_view name) {
    return SetNameField(header.name, name);
}

// `bytes` holds kEntryHeaderBytes.
constexpr EntryHeader DecodeEntryHeader(const std::uint8_t* bytes) {
    EntryHeader header;
    for (std::size_t i = 0; i < kNameBytes; ++i)
        header.name[i] = static_cast<char>(bytes[i]);
    header.width = GetU32(bytes + 16);
    header.height = GetU32(bytes + 20);
    header.type = GetU32(bytes + 24);
    header.storedSize = GetU32(bytes + 28);
    return header;
}

constexpr std::array<std::uint8_t, kEntryHeaderBytes> EncodeEntryHeader(const EntryHeader& header) {
    std::array<std::uint8_t, kEntryHeaderBytes> bytes{};
    for (std::size_t i = 0; i < kNameBytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(header.name[i]);
    PutU32(bytes.data() + 16, header.width);
    PutU32(bytes.data() + 20, header.height);
    PutU32(bytes.data() + 24, header.type);
    PutU32(bytes.data() + 28, header.storedSize);
    return bytes;
}

} // namespace formats::qix
