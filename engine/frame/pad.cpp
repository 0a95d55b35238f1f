/*
 * Turns controller and keyboard state into bit masks for each pad. UpdatePad polls the devices
 * once, collects a pad's bits with ReadPadBits, lets StepPadBits derive edges and repeat from
 * them, then removes disabled bits and runs the recorder. The setters write the pad records and
 * settings this path reads, so a new mapping counts from the next UpdatePad. IsPad reads the
 * resulting words.
 */
#include "frame/pad.h"

#include <cstdint>

#include "frame/input.h"
#include "frame/pad_record.h"

namespace {

// Axis readings beyond these (strictly) set a direction: a little more than half deflection
// on the rescaled axes of the input module.
constexpr std::int32_t kAxisThreshold = 32768;
constexpr int kButtonBits = 8;
constexpr int kMaskKinds = 6;

struct PadSettings {
    int padCount = 0;
    bool keyboardEnabled = false;
    int repeatDelay = kDefaultPadRepeatDelay;
    int repeatInterval = kDefaultPadRepeatInterval;
};

PadSettings g_pads;

bool IsBit(int bit) {
    return bit >= 0 && bit < kPadBits;
}

std::uint32_t* MaskWord(PadRecord& pad, int kind) {
    switch (kind) {
    case kPadPushed:
        return &pad.pushed;
    case kPadReleased:
        return &pad.released;
    case kPadHeld:
        return &pad.held;
    case kPadRepeat:
        return &pad.repeat;
    case kPadCurrent:
        return &pad.current;
    case kPadPrevious:
        return &pad.previous;
    default:
        return nullptr;
    }
}

// The bits the devices give pad `index` this frame.
std::uint32_t ReadPadBits(int index, const PadRecord& pad) {
    std::uint32_t bits = 0;
    JoystickState state;
    if (GetJoystickState(index, &state) != 0) {
        const std::int32_t x = state.position[0];
        const std::int32_t y = state.position[1];
        if (x < -kAxisThreshold) bits |= 1u << kPadBitLeft;
        if (x > kAxisThreshold) bits |= 1u << kPadBitRight;
        if (y < -kAxisThreshold) bits |= 1u << kPadBitUp;
        if (y > kAxisThreshold) bits |= 1u << kPadBitDown;
        for (int i = 0; i < kButtonBits; ++i) {
            const std::int32_t button = pad.buttonIndex[i];
            if (button >= 0 && button < static_cast<std::int32_t>(sizeof state.button) &&
                state.button[button] != 0) {
                // Slot i maps to pad bit 4 + i: with buttonIndex[2] = 5, controller button 5 sets
                // bit 6.
                bits |= 1u << (kPadBitButton1 + i);
            }
        }
    }
    if (g_pads.keyboardEnabled) {
        for (int bit = 0; bit < kPadBits; ++bit) {
            // Keys add to the controller's bits and clear none, so opposite directions can both be
            // set.
            if (GetKeyDown(pad.keyCode[bit]) == 1) {
                bits |= 1u << bit;
            }
        }
    }
    return bits;
}

} // namespace

int SetPadSettings(int padCount, int keyboardEnabled, int repeatDelay, int repeatInterval) {
    // An interval of 0 would divide by zero in the repeat step.
    if (padCount < 0 || padCount > kMaxPads || repeatDelay < 0 || repeatInterval < 1) {
        // The count limit also matters to UpdatePad, which uses its records without a null test.
        return 0;
    }
    g_pads.padCount = padCount;
    g_pads.keyboardEnabled = keyboardEnabled != 0;
    g_pads.repeatDelay = repeatDelay;
    g_pads.repeatInterval = repeatInterval;
    return 1;
}

int SetPadButton(int pad, int bit, int button) {
    PadRecord* record = GetPadRecord(pad);
    if (record == nullptr || bit < kPadBitButton1 || bit >= kPadBits || button < 0 ||
        button >= static_cast<int>(sizeof(JoystickState::button))) {
        return 0;
    }
    record->buttonIndex[bit - kPadBitButton1] = button;
    return 1;
}

int SetPadKey(int pad, int bit, int keyCode) {
    PadRecord* record = GetPadRecord(pad);
    if (record == nullptr || !IsBit(bit) || keyCode < 0 || keyCode >= kKeyTableSize) {
        return 0;
    }
    record->keyCode[bit] = keyCode;
    return 1;
}

int SetPadDisabledMask(int pad, std::uint32_t mask) {
    PadRecord* record = GetPadRecord(pad);
    if (record == nullptr) {
        return 0;
    }
    record->disabledMask = mask;
    return 1;
}

// For a pad that UpdatePad steps, the value lasts until that call, but a written current word
// becomes previous there and so shapes the next edges.
int SetPadMask(int pad, int kind, std::uint32_t value) {
    PadRecord* record = GetPadRecord(pad);
    std::uint32_t* word = record != nullptr ? MaskWord(*record, kind) : nullptr;
    if (word == nullptr) {
        return 0;
    }
    *word = value;
    return 1;
}

int IsPad(int pad, int kind, int bit) {
    PadRecord* record = GetPadRecord(pad);
    const std::uint32_t* word =
        record != nullptr && kind >= 0 && kind < kMaskKinds ? MaskWord(*record, kind) : nullptr;
    if (word == nullptr || !IsBit(bit)) {
        return 0;
    }
    return (*word >> bit) & 1u;
}

void StepPadBits(PadRecord* pad, std::uint32_t bits, int repeatDelay, int repeatInterval) {
    // Direct callers bypass the check in SetPadSettings, so the interval is raised to 1 here to
    // keep the modulo defined.
    const std::uint32_t interval =
        repeatInterval < 1 ? 1u : static_cast<std::uint32_t>(repeatInterval);
    // Previous must be saved before current is overwritten. With previous 0011 and current 0110 in
    // binary, pushed is 0100, released 0001 and held 0010.
    pad->previous = pad->current;
    pad->current = bits;
    pad->pushed = pad->current & ~pad->previous;
    pad->released = pad->previous & ~pad->current;
    pad->held = pad->previous & pad->current;
    pad->repeat = 0;
    for (int bit = 0; bit < kPadBits; ++bit) {
        // Counts the held frames so far; the press frame itself is not held and leaves it 0. With
        // delay 10 and interval 4 the repeat bit is set at counts 0, 12, 16 and so on. The 64-bit
        // comparison keeps a negative delay from turning into a huge unsigned one.
        std::uint32_t& counter = pad->repeatCounter[bit];
        if ((pad->held >> bit & 1u) == 0) {
            counter = 0;
            continue;
        }
        // Fires on the first held frame, then on every count above the delay that is a
        // multiple of the interval.
        if (counter == 0 || (std::int64_t{counter} > repeatDelay && counter % interval == 0)) {
            pad->repeat |= 1u << bit;
        }
        ++counter;
    }
}

void UpdatePad() {
    UpdateInput();
    for (int i = 0; i < g_pads.padCount; ++i) {
        PadRecord* pad = GetPadRecord(i);
        StepPadBits(pad, ReadPadBits(i, *pad), g_pads.repeatDelay, g_pads.repeatInterval);
        // Masking comes after the step, so current, previous and the counters keep following a
        // disabled button: enabling it while it is down gives held, not a new pushed.
        pad->pushed &= ~pad->disabledMask;
        pad->released &= ~pad->disabledMask;
        pad->held &= ~pad->disabledMask;
        pad->repeat &= ~pad->disabledMask;
        RunPadRecorder(pad);
    }
}
