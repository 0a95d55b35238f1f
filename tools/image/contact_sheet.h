// PNG previews for people: a picture over a grey checkerboard, so transparency shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkan::image {

bool WriteContactSheet(const std::string& path, const std::vector<std::uint8_t>& bgra, int width,
                       int height);

} // namespace velkan::image
