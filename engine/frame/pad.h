// Pads: each controller, and optionally the keyboard, as a 12-bit digital pad with edge
// masks, key repeat and a disabled mask, and cursor steps for menus. UpdatePad polls the
// input devices itself (UpdateInput), so a program calls either it or UpdateInput once a
// frame. The pad words live in the input module's controller records (PadRecord); the
// recorder beside them is in pad_record.h.
#pragma once

#include <cstdint>

#include "frame/input.h"

inline constexpr int kMaxPads = kMaxJoysticks; // pads 0-15: pad i reads controller i

// Pad bits: bit index k has the value 1 << k.
inline constexpr int kPadBitUp = 0;
inline constexpr int kPadBitDown = 1;
inline constexpr int kPadBitLeft = 2;
inline constexpr int kPadBitRight = 3;
inline constexpr int kPadBitButton1 = 4; // buttons 1-8 are bits 4-11
inline constexpr std::uint32_t kPadAllBits = (1u << kPadBits) - 1;

// The mask words SetPadMask and IsPad name.
enum PadMaskKind : int {
    kPadPushed = 0,
    kPadReleased = 1,
    kPadHeld = 2,
    kPadRepeat = 3,
    kPadCurrent = 4,
    kPadPrevious = 5,
};

// Results of the cursor steps.
inline constexpr int kCursorMovedUp = 0;
inline constexpr int kCursorMovedDown = 1;
inline constexpr int kCursorMovedLeft = 2;
inline constexpr int kCursorMovedRight = 3;
inline constexpr int kCursorNotMoved = 13;

// Until SetPadSettings: no pads, no keyboard, repeat delay 0 and interval 1.
inline constexpr int kDefaultPadRepeatDelay = 0;
inline constexpr int kDefaultPadRepeatInterval = 1;

// One set for all pads: the pads UpdatePad reads (0-16), whether the keyboard adds its keys
// to every pad, and the key repeat in frames (delay >= 0, interval >= 1). 0 and nothing
// changed when a value is outside its range.
int SetPadSettings(int padCount, int keyboardEnabled, int repeatDelay, int repeatInterval);

// Which of the controller's 16 buttons sets pad bit `bit` (4-11), and which DirectInput key
// code (0-255) sets pad bit `bit` (0-11). 0 and nothing changed for an index out of range.
int SetPadButton(int pad, int bit, int button);
int SetPadKey(int pad, int bit, int keyCode);
// Bits taken out of the pushed, released, held and repeat masks (not current and previous).
int SetPadDisabledMask(int pad, std::uint32_t mask);
// Writes one mask word (PadMaskKind) directly.
int SetPadMask(int pad, int kind, std::uint32_t value);
// 1 when bit `bit` (0-11) is set in the mask of `kind`; 0 also for any index out of range.
int IsPad(int pad, int kind, int bit);

// Once a frame: polls the input devices, then for each pad below the pad count builds the
// current bits (controller axes beyond half deflection, buttons, keys), the edge masks and
// the repeat mask, takes out the disabled bits, and records or replays the pad's channels.
void UpdatePad();

// The edge and repeat step of UpdatePad for one pad and one frame, on bits already read:
// previous = current, current = `bits`; pushed, released and held from the two; repeat when a
// bit is held and its counter is 0, or above `repeatDelay` and a multiple of `repeatInterval`
// (taken as 1 when smaller). Tools that write recordings use it to frame bits as a pad would.
void StepPadBits(PadRecord* pad, std::uint32_t bits, int repeatDelay, int repeatInterval);

// Cursor steps on the pad's repeat mask, for a cursor in 0..count-1. Up and left are tested
// first: when both directions repeat, only up (or left) moves. The wrapping steps go from 0 to
// count - 1 and back; the clamping ones stop at the ends. kCursorNotMoved also for a pad out
// of range, a null cursor or a count below 1.
int MoveCursorWrapV(int pad, int* cursor, int count);
int MoveCursorWrapH(int pad, int* cursor, int count);
int MoveCursorClampV(int pad, int* cursor, int count);
int MoveCursorClampH(int pad, int* cursor, int count);
