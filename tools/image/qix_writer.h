// The image archive layout: "QIX\0" + 4 bytes, then entries of a 32-byte header (name
// zero-padded to 16 bytes, width, height, texel type, stored size; little-endian) followed
// by the stored bytes. Texel type 1 = raw BGRA, 5 = the same LZSS-packed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkan::image {

inline constexpr std::uint32_t kTexelRaw = 1;
inline constexpr std::uint32_t kTexelPacked = 5;
inline constexpr size_t kMaxNameLength = 15;

struct QixEntry {
    std::string name; // lower case, at most 15 characters
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t type = kTexelRaw;
    std::vector<std::uint8_t> stored;
};

// Packs width x height BGRA texels: type 5 when the LZSS form is smaller, else type 1.
QixEntry MakeQixEntry(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& bgra);

// Whether a name can be stored and found: 1-15 characters, no capitals.
bool IsValidEntryName(const std::string& name);

// Writes the archive; false with a reason in `error` on a bad entry or a write failure.
bool WriteQix(const std::string& path, const std::vector<QixEntry>& entries, std::string& error);

} // namespace velkan::image
