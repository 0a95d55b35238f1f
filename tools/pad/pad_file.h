// PAD recordings as the tools hold them: every channel's frames in memory, read and written
// in the layout of formats/pad.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/pad.h"

namespace velkan::pad {

struct Recording {
    // The channel count of the header; a program keeps at most the first 256 channels, and
    // so does `channels`.
    std::uint32_t headerChannels = 0;
    std::uint32_t frames = 0;
    std::vector<std::vector<formats::pad::Frame>> channels; // each `frames` long
};

// Reads a PAD file, by the same rules as the engine's LoadPadRecord; false with the reason in
// `error` when it is not a PAD file or does not hold every frame its header counts.
bool DecodeRecording(std::string_view bytes, Recording& recording, std::string& error);

// The file's bytes: a header counting `channels`, then their frames.
std::string EncodeRecording(const Recording& recording);

} // namespace velkan::pad
