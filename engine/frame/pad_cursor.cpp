// Cursor steps on a pad's repeat mask, for menus.

#include "frame/pad.h"

namespace {

// One axis: `back` (up or left) moves the cursor down by one and is tested first.
int MoveCursor(int pad, int* cursor, int count, int backBit, int forwardBit, int backResult,
               int forwardResult, bool wrap) {
    if (cursor == nullptr || count < 1) {
        return kCursorNotMoved;
    }
    if (IsPad(pad, kPadRepeat, backBit) != 0) {
        if (*cursor <= 0) {
            if (!wrap) {
                return kCursorNotMoved;
            }
            *cursor = count - 1;
        } else {
            --*cursor;
        }
        return backResult;
    }
    if (IsPad(pad, kPadRepeat, forwardBit) != 0) {
        if (*cursor >= count - 1) {
            if (!wrap) {
                return kCursorNotMoved;
            }
            *cursor = 0;
        } else {
            ++*cursor;
        }
        return forwardResult;
    }
    return kCursorNotMoved;
}

} // namespace

int MoveCursorWrapV(int pad, int* cursor, int count) {
    return MoveCursor(pad, cursor, count, kPadBitUp, kPadBitDown, kCursorMovedUp, kCursorMovedDown,
                      true);
}

int MoveCursorWrapH(int pad, int* cursor, int count) {
    return MoveCursor(pad, cursor, count, kPadBitLeft, kPadBitRight, kCursorMovedLeft,
                      kCursorMovedRight, true);
}

int MoveCursorClampV(int pad, int* cursor, int count) {
    return MoveCursor(pad, cursor, count, kPadBitUp, kPadBitDown, kCursorMovedUp, kCursorMovedDown,
                      false);
}

int MoveCursorClampH(int pad, int* cursor, int count) {
    return MoveCursor(pad, cursor, count, kPadBitLeft, kPadBitRight, kCursorMovedLeft,
                      kCursorMovedRight, false);
}
