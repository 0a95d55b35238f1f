// Writes the game's image archive <folder>/image/image_p.qix (formats::qix::kGameArchivePath):
// the 127 pictures the game loads, drawn here by code, in the game's load order, each
// LZSS-packed when that is smaller. Optionally writes a PNG preview of every picture on a
// checkerboard.
#pragma once

#include <string>

namespace velkan::image {

// Creates the folders as needed. `sheetFolder` empty: no previews. False with a reason in
// `error` when a file cannot be written. Draws and packs on all cores (at most 8 workers;
// each packs in its own LZSS work area).
bool BuildImageArchive(const std::string& folder, const std::string& sheetFolder,
                       std::string& error);

} // namespace velkan::image
