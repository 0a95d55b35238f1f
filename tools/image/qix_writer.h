// Writes image archives (formats/qix.h) of BGRA pictures: four 8-bit channels a texel, raw or
// LZSS-packed with the engine's coder, whichever is smaller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/qix.h"

namespace velkan::image {

inline constexpr std::uint32_t kTexelRaw = formats::qix::kChannels8Bit;
inline constexpr std::uint32_t kTexelPacked = formats::qix::kChannels8Bit + formats::qix::kPacked;

struct QixEntry {
    std::string name; // formats::qix::IsStorableName
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t type = kTexelRaw;
    std::vector<std::uint8_t> stored;
};

// Packs width x height BGRA texels: packed when the LZSS form is smaller, else raw.
QixEntry MakeQixEntry(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& bgra);

// Writes the archive; false with a reason in `error` on a bad entry or a write failure.
bool WriteQix(const std::string& path, const std::vector<QixEntry>& entries, std::string& error);

} // namespace velkan::image
