/*
 * Checks how pad input becomes masks, from the pure step up to real device events. The first tests
 * feed bits straight into StepPadBits on a local record and compare pushed, released, held and
 * repeat frame by frame. The next ones probe the ranges of the setters and write masks by hand to
 * move menu cursors. The last ones send keys and virtual joystick input through UpdatePad.
 * Settings and pad records are shared by the whole process, so several tests put back what they
 * changed.
 */
#include "frame/pad.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <set>
#include <vector>

#include "dinput/dinput.h"
#include "frame/input.h"
#include "pad_devices.h"

namespace {

constexpr std::uint32_t kB1 = 1u << kPadBitButton1;
// The bit right after B1, for the second button.
constexpr std::uint32_t kB2 = kB1 << 1;

// ---------------------------------------------------------------------------------------
// The edge and repeat step.

// B1 is down in frames 1 to 40 (up in frame 0 and 41): the frames whose repeat mask has it.
struct RepeatCase {
    int delay;
    int interval;
    // Left empty, the set is filled by the test for an interval of 1.
    std::set<int> repeatFrames;
};

// A bit repeats when its counter is 0, and later when the counter is above the delay and divides
// by the interval. The counter is 0 in the first held frame, one after the push. With delay 20 and
// interval 5, counter 20 is not yet above the delay, so the next repeat comes at 25, in frame 27.
TEST(PadStepTest, RepeatFiresOnTheFirstHeldFrameThenAfterTheDelayAtEachInterval) {
    constexpr int kHeldUntil = 40;
    const RepeatCase cases[] = {
        {20, 5, {2, 27, 32, 37}}, // counters 0, 25, 30, 35
        {0, 1, {}},               // every held frame: filled below
        {3, 2, {2, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40}},
        {50, 5, {2}}, // the delay outlasts the press
        {2, 0, {}},   // an interval below 1 counts as 1: as {2, 1}
    };
    // Taken by value because an empty set is filled in below.
    for (RepeatCase c : cases) {
        if (c.repeatFrames.empty()) {
            for (int frame = 2; frame <= kHeldUntil; ++frame) {
                // The counter in a frame is frame - 2. For delay 2 the repeats are frame 2 and
                // then 5 to 40, as frame 4 has counter 2, which is not above the delay.
                if (frame == 2 || frame - 2 > c.delay) c.repeatFrames.insert(frame);
            }
        }
        // A new zeroed record for each case, since the step carries the earlier bits and the
        // counters from frame to frame.
        PadRecord pad{};
        // Runs one frame past the press so that the release is seen too.
        for (int frame = 0; frame <= kHeldUntil + 1; ++frame) {
            const std::uint32_t bits = frame >= 1 && frame <= kHeldUntil ? kB1 : 0;
            StepPadBits(&pad, bits, c.delay, c.interval);
            EXPECT_EQ(pad.pushed, frame == 1 ? kB1 : 0) << frame;
            EXPECT_EQ(pad.released, frame == kHeldUntil + 1 ? kB1 : 0) << frame;
            EXPECT_EQ(pad.held, frame >= 2 && frame <= kHeldUntil ? kB1 : 0) << frame;
            EXPECT_EQ(pad.repeat, c.repeatFrames.count(frame) != 0 ? kB1 : 0)
                << "delay " << c.delay << " interval " << c.interval << " frame " << frame;
        }
        EXPECT_EQ(pad.repeatCounter[kPadBitButton1], 0u); // back to 0 once released
    }
}

TEST(PadStepTest, EachBitKeepsItsOwnCounter) {
    PadRecord pad{};
    std::vector<std::uint32_t> repeats;
    // B1 from frame 0, B2 from frame 3; delay 2, interval 1.
    for (int frame = 0; frame < 8; ++frame) {
        // B1 is held from frame 1 and B2 from frame 4. Counter 3 is the first above the delay, so
        // B1 repeats in 1 and again from 4, B2 in 4 and again in 7. One shared counter would make
        // them repeat together.
        StepPadBits(&pad, kB1 | (frame >= 3 ? kB2 : 0), 2, 1);
        repeats.push_back(pad.repeat);
    }
    EXPECT_EQ(repeats, (std::vector<std::uint32_t>{0, kB1, 0, 0, kB1 | kB2, kB1, kB1, kB1 | kB2}));
}

// ---------------------------------------------------------------------------------------
// Settings and indexes.

TEST(PadSettingsTest, ValuesOutsideTheirRangesAreRefused) {
    struct Case {
        int pads, keyboard, delay, interval, result;
    };
    // The cases accept 0 and 16 pads, a delay of 0 and an interval of 1, and refuse the values
    // just beyond. An interval of 0 is refused here although StepPadBits itself copes with it.
    const Case cases[] = {
        {0, 0, 0, 1, 1},   {16, 1, 20, 5, 1}, {17, 1, 20, 5, 0},
        {-1, 1, 20, 5, 0}, {1, 1, 20, 0, 0},  {1, 1, -1, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetPadSettings(c.pads, c.keyboard, c.delay, c.interval), c.result)
            << c.pads << " " << c.delay << " " << c.interval;
    }
    // The settings outlive the test, so the defaults are put back for the next one.
    ASSERT_EQ(SetPadSettings(0, 0, kDefaultPadRepeatDelay, kDefaultPadRepeatInterval), 1);
}

TEST(PadSettingsTest, PadAndBitIndexesAreChecked) {
    // The accepted calls touch the edges of each range: button bits 4 to 11, joystick buttons up
    // to 15, pads up to 15 and key codes up to 255. The refused ones step just outside.
    EXPECT_EQ(SetPadButton(0, 4, 15), 1);
    EXPECT_EQ(SetPadButton(0, 11, 0), 1);
    EXPECT_EQ(SetPadButton(0, 3, 0), 0); // direction bits come from the axes
    EXPECT_EQ(SetPadButton(0, 12, 0), 0);
    EXPECT_EQ(SetPadButton(0, 4, 16), 0);
    EXPECT_EQ(SetPadButton(16, 4, 0), 0);
    EXPECT_EQ(SetPadKey(15, 0, 255), 1);
    EXPECT_EQ(SetPadKey(0, 12, DIK_Z), 0);
    EXPECT_EQ(SetPadKey(0, -1, DIK_Z), 0);
    EXPECT_EQ(SetPadKey(0, 0, 256), 0);
    EXPECT_EQ(SetPadKey(-1, 0, DIK_Z), 0);
    EXPECT_EQ(SetPadDisabledMask(16, 1), 0);
    // The value 7 sets bits 0, 1 and 2, so bit 2 reads as set and bit 3 as clear.
    EXPECT_EQ(SetPadMask(0, kPadPrevious, 7), 1);
    EXPECT_EQ(IsPad(0, kPadPrevious, 2), 1);
    EXPECT_EQ(IsPad(0, kPadPrevious, 3), 0);
    EXPECT_EQ(SetPadMask(0, 6, 1), 0);
    EXPECT_EQ(SetPadMask(0, -1, 1), 0);
    EXPECT_EQ(IsPad(0, 6, 0), 0);
    EXPECT_EQ(IsPad(0, kPadPrevious, 12), 0);
    EXPECT_EQ(IsPad(0, kPadPrevious, -1), 0);
    EXPECT_EQ(IsPad(16, kPadPrevious, 0), 0);
    // Clears the bits again, as the record is shared with later tests.
    EXPECT_EQ(SetPadMask(0, kPadPrevious, 0), 1);
}

// ---------------------------------------------------------------------------------------
// Cursor steps.

struct CursorCase {
    // The function under test; its arguments are the pad, the cursor to change and the number of
    // entries.
    int (*move)(int, int*, int);
    const char* name;
    int count;
    int cursor;
    // The repeat mask the pad shows when the function is called.
    std::uint32_t repeat;
    int result;
    // The cursor's expected value afterwards, equal to `cursor` when it stays put.
    int after;
};

TEST(PadCursorTest, StepsWrapOrStopAtTheEnds) {
    constexpr std::uint32_t kUp = 1u << kPadBitUp;
    constexpr std::uint32_t kDown = 1u << kPadBitDown;
    constexpr std::uint32_t kLeft = 1u << kPadBitLeft;
    constexpr std::uint32_t kRight = 1u << kPadBitRight;
    // Up is tested before down and left before right. In the clamping kind, a blocked up does not
    // fall through to down, so both together at entry 0 move nothing. Wrapping in a list of one
    // entry lands on the same entry but still reports a move.
    const CursorCase cases[] = {
        {MoveCursorWrapV, "WrapV", 5, 0, kUp, kCursorMovedUp, 4},
        {MoveCursorWrapV, "WrapV", 5, 2, kUp, kCursorMovedUp, 1},
        {MoveCursorWrapV, "WrapV", 5, 4, kDown, kCursorMovedDown, 0},
        {MoveCursorWrapV, "WrapV", 5, 1, kDown, kCursorMovedDown, 2},
        {MoveCursorWrapV, "WrapV", 5, 1, kUp | kDown, kCursorMovedUp, 0}, // up first
        {MoveCursorWrapV, "WrapV", 5, 1, kLeft | kRight, kCursorNotMoved, 1},
        {MoveCursorWrapV, "WrapV", 1, 0, kDown, kCursorMovedDown, 0},
        {MoveCursorWrapH, "WrapH", 3, 0, kLeft, kCursorMovedLeft, 2},
        {MoveCursorWrapH, "WrapH", 3, 2, kRight, kCursorMovedRight, 0},
        {MoveCursorWrapH, "WrapH", 3, 1, kLeft | kRight, kCursorMovedLeft, 0},
        {MoveCursorWrapH, "WrapH", 3, 1, kUp, kCursorNotMoved, 1},
        {MoveCursorClampV, "ClampV", 5, 0, kUp, kCursorNotMoved, 0},
        {MoveCursorClampV, "ClampV", 5, 0, kUp | kDown, kCursorNotMoved, 0}, // up wins, blocked
        {MoveCursorClampV, "ClampV", 5, 3, kUp, kCursorMovedUp, 2},
        {MoveCursorClampV, "ClampV", 5, 4, kDown, kCursorNotMoved, 4},
        {MoveCursorClampV, "ClampV", 5, 3, kDown, kCursorMovedDown, 4},
        {MoveCursorClampH, "ClampH", 4, 0, kLeft, kCursorNotMoved, 0},
        {MoveCursorClampH, "ClampH", 4, 3, kRight, kCursorNotMoved, 3},
        {MoveCursorClampH, "ClampH", 4, 1, kRight, kCursorMovedRight, 2},
        {MoveCursorClampH, "ClampH", 4, 2, kLeft, kCursorMovedLeft, 1},
        {MoveCursorWrapV, "WrapV", 0, 0, kUp, kCursorNotMoved, 0}, // no entries
    };
    for (const CursorCase& c : cases) {
        // Writes the mask directly, so no device or UpdatePad is needed to set up a case.
        ASSERT_EQ(SetPadMask(0, kPadRepeat, c.repeat), 1);
        int cursor = c.cursor;
        EXPECT_EQ(c.move(0, &cursor, c.count), c.result)
            << c.name << " count " << c.count << " from " << c.cursor << " repeat " << c.repeat;
        EXPECT_EQ(cursor, c.after) << c.name << " from " << c.cursor << " repeat " << c.repeat;
    }
    // The cursor steps read the repeat mask only.
    ASSERT_EQ(SetPadMask(0, kPadRepeat, 0), 1);
    // Up is pushed but not repeating, so a cursor that read the pushed mask would move here.
    ASSERT_EQ(SetPadMask(0, kPadPushed, 1u << kPadBitUp), 1);
    int cursor = 2;
    EXPECT_EQ(MoveCursorWrapV(0, &cursor, 5), kCursorNotMoved);
    // A null cursor and a pad index of 16 both report no move instead of being used.
    EXPECT_EQ(MoveCursorWrapV(0, nullptr, 5), kCursorNotMoved);
    EXPECT_EQ(MoveCursorWrapV(16, &cursor, 5), kCursorNotMoved);
    ASSERT_EQ(SetPadMask(0, kPadPushed, 0), 1);
}

// ---------------------------------------------------------------------------------------
// UpdatePad on the devices.

class PadTest : public test_support::PadDevicesTest {};

TEST_F(PadTest, AHeldKeyPushesThenRepeats) {
    StartInput(20, 5);
    ASSERT_EQ(SetPadKey(0, kPadBitButton1, DIK_Z), 1);
    std::vector<int> pushed, repeat, released;
    // Z is down in frames 1 to 40 and again from 43. The second press is first held in frame 44,
    // where its counter is 0 again and the repeat fires at once.
    for (int frame = 0; frame <= 45; ++frame) {
        if (frame == 1) Key(SDL_SCANCODE_Z, true);
        if (frame == 41) Key(SDL_SCANCODE_Z, false);
        if (frame == 43) Key(SDL_SCANCODE_Z, true);
        RunFrame();
        if (IsPad(0, kPadPushed, kPadBitButton1)) pushed.push_back(frame);
        if (IsPad(0, kPadRepeat, kPadBitButton1)) repeat.push_back(frame);
        if (IsPad(0, kPadReleased, kPadBitButton1)) released.push_back(frame);
    }
    EXPECT_EQ(pushed, (std::vector<int>{1, 43}));
    EXPECT_EQ(repeat, (std::vector<int>{2, 27, 32, 37, 44})); // the counter restarts
    EXPECT_EQ(released, (std::vector<int>{41}));
    // The loop ends with Z still down.
    EXPECT_EQ(IsPad(0, kPadCurrent, kPadBitButton1), 1);
}

TEST_F(PadTest, DisabledBitsLeaveTheMasksButNotTheCurrentBits) {
    StartInput();
    ASSERT_EQ(SetPadKey(0, kPadBitButton1, DIK_Z), 1);
    ASSERT_EQ(SetPadKey(0, kPadBitButton1 + 1, DIK_X), 1);
    // B1 is taken out of the masks but stays in the current and previous bits, while B2, held
    // beside it, shows what an enabled bit does.
    ASSERT_EQ(SetPadDisabledMask(0, kB1), 1);
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_X, true);
    RunFrame();
    EXPECT_EQ(Masks().pushed, kB2);
    RunFrame();
    // The second frame is B2's first held one, so it repeats at counter 0.
    EXPECT_EQ(Masks(), (formats::pad::Frame{0, 0, kB2, kB2}));
    EXPECT_EQ(IsPad(0, kPadCurrent, kPadBitButton1), 1);
    EXPECT_EQ(IsPad(0, kPadPrevious, kPadBitButton1), 1);
    EXPECT_EQ(IsPad(0, kPadHeld, kPadBitButton1), 0);
    Key(SDL_SCANCODE_Z, false);
    Key(SDL_SCANCODE_X, false);
    RunFrame();
    EXPECT_EQ(Masks().released, kB2);
    // Cleared so that later tests do not find B1 disabled.
    ASSERT_EQ(SetPadDisabledMask(0, 0), 1);
}

TEST_F(PadTest, TheKeyboardCountsOnlyWhenEnabled) {
    StartInput();
    ASSERT_EQ(SetPadKey(0, kPadBitUp, DIK_UP), 1);
    // Keeps pad 0 active but switches its keyboard off, after StartInput had switched it on.
    ASSERT_EQ(SetPadSettings(1, 0, 0, 1), 1);
    Key(SDL_SCANCODE_UP, true);
    RunFrame();
    EXPECT_EQ(IsPad(0, kPadCurrent, kPadBitUp), 0);
    ASSERT_EQ(SetPadSettings(1, 1, 0, 1), 1);
    // The key was down all along and no new event is sent. It still counts as a push, because the
    // frame before had the bit clear.
    RunFrame();
    EXPECT_EQ(IsPad(0, kPadPushed, kPadBitUp), 1);
    // Pads beyond the pad count are left alone.
    EXPECT_EQ(GetPadRecord(1)->current, 0u);
    Key(SDL_SCANCODE_UP, false);
    RunFrame();
}

// X and Y count strictly beyond 32768 on the rescaled axes: SDL's 16383 reads 32767 and
// 16384 reads 32769 in the default range.
TEST_F(PadTest, AxesBeyondHalfDeflectionAndButtonsSetBits) {
    // Attached before StartInput, as the fixture requires, so that the input module finds it.
    SDL_Joystick* joystick = AttachJoystick();
    StartInput();
    ASSERT_EQ(SetPadButton(0, kPadBitButton1, 3), 1);
    ASSERT_EQ(SetPadButton(0, kPadBitButton1 + 1, 9), 1); // DirectInput's 0x80 byte
    struct Case {
        Sint16 x, y;
        // The rescaled values that GetJoystickState gives, checked beside the bits to tell a
        // scaling error from a threshold error.
        std::int32_t readX, readY;
        std::uint32_t bits;
    };
    constexpr std::uint32_t kUp = 1u << kPadBitUp, kDown = 1u << kPadBitDown;
    constexpr std::uint32_t kLeft = 1u << kPadBitLeft, kRight = 1u << kPadBitRight;
    // The rows sit on both sides of the limit. On the negative side -16385 reads -32767 and sets
    // nothing, while -16386 reads -32769 and sets LEFT and UP. The last row takes both axes to
    // their ends; negative Y is up.
    const Case cases[] = {
        {16383, 16383, 32767, 32767, 0},
        {16384, 16384, 32769, 32769, kRight | kDown},
        {-16385, -16385, -32767, -32767, 0},
        {-16386, -16386, -32769, -32769, kLeft | kUp},
        {32767, -32768, 65535, -65533, kRight | kUp},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(joystick, 0, c.x);
        SDL_JoystickSetVirtualAxis(joystick, 1, c.y);
        RunFrame();
        JoystickState state;
        ASSERT_EQ(GetJoystickState(0, &state), 1);
        EXPECT_EQ(state.position[0], c.readX) << c.x;
        EXPECT_EQ(state.position[1], c.readY) << c.y;
        EXPECT_EQ(GetPadRecord(0)->current, c.bits) << c.x << " " << c.y;
    }
    // Centres both axes, so the exact comparison below sees the two buttons alone.
    SDL_JoystickSetVirtualAxis(joystick, 0, 0);
    SDL_JoystickSetVirtualAxis(joystick, 1, 0);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 9, SDL_PRESSED);
    RunFrame();
    EXPECT_EQ(GetPadRecord(0)->current, kB1 | kB2);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_RELEASED);
    RunFrame();
    // B1 went up in this frame. B2 was pushed in the frame before, so this is its first held frame
    // and it repeats.
    EXPECT_EQ(Masks(), (formats::pad::Frame{0, kB1, kB2, kB2}));
}

} // namespace
