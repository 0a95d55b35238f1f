// Pad scripts: a text that says which pad bits are held in which frames, turned into the
// recording a pad recorder would have made of a player holding them. velkan_pad_script
// writes it as a PAD file.
//
//   # comments run to the end of the line
//   frames 600          the frames of every channel (required, before any range)
//   repeat 20 5         the program's key repeat delay and interval (default 0 and 1)
//   channel 1           the channel the lines below describe (channel 0 until one is named)
//   disabled B8         the pad's disabled mask while that channel was recorded
//   10-20 RIGHT B1      bits held in frames 10 to 20 (frames count from 0)
//   30 UP               a single frame
//
// Bits: UP DOWN LEFT RIGHT B1 ... B8, in any letter case. Ranges add up; frames no line
// names hold nothing. The channels are 0 to the highest one named. Each frame's masks are
// made by the engine's own step (StepPadBits) from a pad that held nothing before frame 0,
// so a script and a recording of the same presses are equal byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "pad/pad_file.h"

namespace velkan::pad {

// false with "line N: ..." in `error` for a line it cannot take.
bool CompileScript(std::string_view text, Recording& recording, std::string& error);

} // namespace velkan::pad
