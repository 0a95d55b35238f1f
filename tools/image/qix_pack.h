// Packing picture files (PNG) into an image archive with the archive writer the data build
// uses: four 8-bit channels a texel, LZSS-packed where that is smaller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkan::image {

// One picture to pack: its entry name and its file.
struct PackInput {
    std::string name;
    std::string path;
};

// "name=path", or a bare path whose entry name is the file's stem in lower case.
PackInput ParsePackArgument(const std::string& argument);

// A PNG file as width x height BGRA texels (blue, green, red, alpha), top row first; false
// with the reason in `error`.
bool ReadPngTexels(const std::string& path, int& width, int& height,
                   std::vector<std::uint8_t>& bgra, std::string& error);

// Writes the archive with the pictures in the order given; false with the reason in `error`
// (a picture that cannot be read, a name the archive cannot hold, a write failure).
bool PackImages(const std::string& archivePath, const std::vector<PackInput>& inputs,
                std::string& error);

} // namespace velkan::image
