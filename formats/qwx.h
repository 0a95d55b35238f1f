// The sound pack (QWX): "QWX" and a zero byte, then entries back to back up to the end of the
// file. An entry is a 54-byte header (name zero-padded to 32 bytes, the unsigned 32-bit byte
// count of its sample data, an 18-byte wave format; little-endian, no alignment) followed by
// the sample data. Names match exactly (case matters), first match wins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/binary_fields.h"

namespace formats::qwx {

// Where the game keeps its two packs in the program's folder.
inline constexpr const char* kEffectPackPath = "sound/sound_p.qwx";
inline constexpr const char* kMusicPackPath = "music/music.qwx";

inline constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'W', 'X', 0};
inline constexpr std::size_t kFileHeaderBytes = 4;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kMaxNameLength = kNameBytes - 1; // the zero must fit
inline constexpr std::size_t kWaveFormatBytes = 18;
inline constexpr std::size_t kEntryHeaderBytes = kNameBytes + 4 + kWaveFormatBytes;

inline constexpr std::uint16_t kFormatPcm = 1;

// The 18 bytes of WAVEFORMATEX, in file order.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    bool operator==(const WaveFormat&) const = default;
};

// 16-bit PCM with `channels` interleaved channels at `rate` samples a second.
constexpr WaveFormat Pcm16Format(std::uint16_t channels, std::uint32_t rate) {
    const auto align = static_cast<std::uint16_t>(channels * 2);
    return {kFormatPcm, channels, rate, rate * align, align, 16, 0};
}

struct EntryHeader {
    std::array<char, kNameBytes> name{}; // zero-padded; zero-terminated when it is storable
    std::uint32_t dataSize = 0;
    WaveFormat format;
};

constexpr bool IsFileHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kMagic, kFileHeaderBytes);
}

// A name an entry can hold with its zero: 1 to 31 bytes, no zero byte.
constexpr bool IsStorableName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           name.find('\0') == std::string_view::npos;
}

// The name up to its zero; all 32 bytes when none is there.
constexpr std::string_view EntryName(const EntryHeader& header) {
    return NameOfField(header.name);
}

// Copies a name into the header's field, zero-padded; false (header unchanged) when it does
// not fit with its zero.
constexpr bool SetEntryName(EntryHeader& header, std::string_view name) {
    return SetNameField(header.name, name);
}

// `bytes` holds kWaveFormatBytes.
constexpr WaveFormat DecodeWaveFormat(const std::uint8_t* bytes) {
    return {GetU16(bytes),      GetU16(bytes + 2),  GetU32(bytes + 4), GetU32(bytes + 8),
            GetU16(bytes + 12), GetU16(bytes + 14), GetU16(bytes + 16)};
}

constexpr void EncodeWaveFormat(const WaveFormat& format, std::uint8_t* bytes) {
    PutU16(bytes, format.formatTag);
    PutU16(bytes + 2, format.channels);
    PutU32(bytes + 4, format.samplesPerSecond);
    PutU32(bytes + 8, format.averageBytesPerSecond);
    PutU16(bytes + 12, format.blockAlign);
    PutU16(bytes + 14, format.bitsPerSample);
    PutU16(bytes + 16, format.extraSize);
}

// `bytes` holds kEntryHeaderBytes.
constexpr EntryHeader DecodeEntryHeader(const std::uint8_t* bytes) {
    EntryHeader header;
    for (std::size_t i = 0; i < kNameBytes; ++i)
        header.name[i] = static_cast<char>(bytes[i]);
    header.dataSize = GetU32(bytes + kNameBytes);
    header.format = DecodeWaveFormat(bytes + kNameBytes + 4);
    return header;
}

constexpr std::array<std::uint8_t, kEntryHeaderBytes> EncodeEntryHeader(const EntryHeader& header) {
    std::array<std::uint8_t, kEntryHeaderBytes> bytes{};
    for (std::size_t i = 0; i < kNameBytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(header.name[i]);
    PutU32(bytes.data() + kNameBytes, header.dataSize);
    EncodeWaveFormat(header.format, bytes.data() + kNameBytes + 4);
    return bytes;
}

} // namespace formats::qwx
