// The text listing of a PAD recording that velkan_pad_print shows: the counts, then for each
// channel its frames with the four masks as bit names.
#pragma once

#include <cstdint>
#include <string>

#include "pad/pad_file.h"

namespace velkan::pad {

// "UP+B1" for the set bits (bits 12-31 as "bit12" ...), "-" for none.
std::string BitNames(std::uint32_t mask);

// One line per run of equal frames ("10-20" or "21"), or one per frame when `everyFrame`:
//   PAD recording: 1 channel, 600 frames
//   channel 0
//     0-9    pushed -, released -, held -, repeat -
//     10     pushed B1, released -, held -, repeat B1
std::string ListRecording(const Recording& recording, bool everyFrame);

} // namespace velkan::pad
