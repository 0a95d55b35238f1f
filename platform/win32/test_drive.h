// The test drive: a test-only switch that lets an end-to-end test play the real program.
// When the environment variable VELKAN_TEST_DRIVE names a script when the program starts,
// the program runs on a frame clock (the frame pacing's sleeps on the main thread pass at
// once, so a minute of play takes seconds; every other thread keeps real time), the keys the
// script holds are pressed and released as SDL key events, and the frames it names are read
// back from the window presenter and written as PNG files. Programs started without the
// variable are not affected. Not part of the engine's surface: the window presenter calls it.
//
// The script, one order a line ('#' starts a comment):
//   keys 10-20 Z Right    keys held in presented frames 10 to 20 (frames count from 0)
//   keys 30 Escape        one frame
//   shot 120 title        frame 120 as it was presented, into title.png beside the script
//                         (and a line "120 title 640x480 window" in shots.txt there, or
//                         "full-screen" for a full-screen window)
// Keys are SDL's scancode names ("Z", "Return", "Escape", "Left Alt", "Left Shift", "Up",
// written with '_' for a space: Left_Alt). A key held in frame n is pressed before frame n
// reads its input (so from frame 1 on: the events go out as a frame is presented) and released
// before the first frame that does not hold it; Alt, Shift and Ctrl held with other keys are
// their modifiers. Message boxes are answered at once (AnswerTestDriveBox).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/win32.h"

namespace win32_internal {

// A presented picture read back as 0x00RRGGBB pixels, row after row.
struct PresentedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Whether a test drive script is running.
bool IsTestDriveOn();

// The window presenter calls this once for every frame it presents, before the picture is
// shown: `readBack` fills in the picture when the script wants this frame (false when it
// cannot). Then the key changes of the next frame are queued as SDL events.
void OnTestDriveFrame(const std::function<bool(PresentedPicture&)>& readBack);

// Under a test drive nobody is there to click a message box: the box is appended to
// messages.txt beside the script (caption|text, UTF-8) and answered with its default button
// (OK, No, Cancel). False, with nothing done, when no script runs.
bool AnswerTestDriveBox(const std::string& captionUtf8, const std::string& textUtf8, UINT type,
                        int* answer);

// Writes `picture` as an 8-bit RGB PNG file; false when the file cannot be written whole.
bool WritePicturePng(const std::string& posixPath, const PresentedPicture& picture);

} // namespace win32_internal
