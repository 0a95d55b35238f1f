// A small independent reader of sound packs for the tests: header "QWX\0", then entries of a
// 32-byte name, a 32-bit size, an 18-byte wave format and the data.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sound_test {

// One sound as stored: the numeric fields are copied from the file as they stand, without being
// checked against each other.
struct PackEntry {
    std::string name;
    std::uint16_t formatTag, channels;
    std::uint32_t samplesPerSecond, averageBytesPerSecond;
    std::uint16_t blockAlign, bitsPerSample, extraSize;
    std::vector<std::int16_t> samples;

    double Seconds() const {
        // samples counts every channel's values, so it is divided by channels first: 88200 values
        // in stereo at 22050 Hz last 2 seconds.
        return static_cast<double>(samples.size()) / channels / samplesPerSecond;
    }
};

inline std::uint32_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t at,
                                  int size) {
    std::uint32_t value = 0;
    // Starts at the last, most significant byte and shifts it up as lower ones join: the bytes
    // 0x22 0x56 give 0x56, then 0x5622, which is 22050. The caller must have checked that the
    // bytes are there.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Every entry of the pack, or nothing when the file is missing or malformed.
inline std::optional<std::vector<PackEntry>> ReadPack(const std::string& path) {
    // Opened at its end so that tellg gives the file's size; the read then needs the seek back to
    // 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Comparing four bytes takes in the literal's own terminating zero, which is part of the
    // header. A file that holds only this header yields an empty list, not a failure.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "QWX", 4) != 0) return std::nullopt;
    std::vector<PackEntry> entries;
    std::size_t at = 4;
    while (at < bytes.size()) {
        // 54 is 32 + 4 + 18, the fixed part of an entry. As at never passes the end, the
        // subtraction cannot wrap, and fewer leftover bytes than this make the whole pack
        // malformed.
        if (bytes.size() - at < 54) return std::nullopt;
        PackEntry entry;
        const char* name = reinterpret_cast<const char*>(bytes.data() + at);
        if (std::memchr(name, 0, 32) == nullptr) return std::nullopt; // no terminator
        entry.name = name;
        const std::uint32_t size = LittleEndian(bytes, at + 32, 4);
        entry.formatTag = static_cast<std::uint16_t>(LittleEndian(bytes, at + 36, 2));
        entry.channels = static_cast<std::uint16_t>(LittleEndian(bytes, at + 38, 2));
        entry.samplesPerSecond = LittleEndian(bytes, at + 40, 4);
        entry.averageBytesPerSecond = LittleEndian(bytes, at + 44, 4);
        entry.blockAlign = static_cast<std::uint16_t>(LittleEndian(bytes, at + 48, 2));
        entry.bitsPerSample = static_cast<std::uint16_t>(LittleEndian(bytes, at + 50, 2));
        entry.extraSize = static_cast<std::uint16_t>(LittleEndian(bytes, at + 52, 2));
        at += 54;
        // Checked before the resize and copy, so a wrong size cannot read past the buffer; an odd
        // size cannot be whole 16-bit samples.
        if (bytes.size() - at < size || size % 2 != 0) return std::nullopt;
        entry.samples.resize(size / 2);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(entry.samples.data(), bytes.data() + at, size);
        } else {
            for (std::size_t i = 0; i < entry.samples.size(); ++i)
                entry.samples[i] = static_cast<std::int16_t>(LittleEndian(bytes, at + 2 * i, 2));
        }
        at += size;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace sound_test
