/*
 * Passes pictures and texts first to an optional recorder and then to the loaded image or main
 * font, skipping the drawing when that object is null. Both print functions format into a local
 * buffer with Format and hand the finished string to DrawFormatted. The recorder pointer is shared
 * by pictures and texts.
 */
#include "game/draw.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "draw2d/font.h"
#include "frame/sjis.h"
#include "game/state.h"

namespace {

DrawRecorder* drawRecorder = nullptr;

// Formats into `text` (kFontTextBytes); a double-byte character cut by the end is dropped.
void Format(char (&text)[kFontTextBytes], const char* format, va_list args) {
    if (std::vsnprintf(text, sizeof text, format, args) < 0) {
        text[0] = '\0';
        return;
    }
    // Walks from the start because a trail byte can have the value of a lead byte, so the last
    // byte alone does not tell whether a character was cut. Clearing a lone lead byte also ends
    // the loop.
    for (int at = 0; text[at] != '\0';) {
        if (IsShiftJisLeadByte(static_cast<std::uint8_t>(text[at])) == 0) {
            at += 1;
        } else if (text[at + 1] == '\0') {
            text[at] = '\0';
        } else {
            at += 2;
        }
    }
}

void DrawFormatted(int x, int y, D3DCOLOR colour, const char* text) {
    if (drawRecorder != nullptr) {
        drawRecorder->texts.push_back(TextCall{x, y, colour, text});
    }
    if (game.mainFont != nullptr) {
        game.mainFont->Printf(x, y, colour, "%s", text);
    }
}

} // namespace

void DrawImage(int image, const RECT* dst, float z, const RECT* src, int angle, D3DCOLOR colour,
               int blend) {
    // An index outside the list is still recorded, with an empty key, but draws nothing.
    const bool known = image >= 0 && image < kImageCount;
    if (drawRecorder != nullptr) {
        drawRecorder->draws.push_back(
            DrawCall{image, known ? kImageKeys[static_cast<std::size_t>(image)] : "", *dst, z, *src,
                     angle, colour, blend});
    }
    if (known && game.images[image] != nullptr) {
        game.images[image]->DrawRotate(dst, z, src, angle, colour, blend);
    }
}

void BeginText() {
    if (game.mainFont != nullptr) {
        game.mainFont->BeginDraw();
    }
}

void EndText() {
    if (game.mainFont != nullptr) {
        game.mainFont->EndDraw();
    }
}

void PrintText(int x, int y, D3DCOLOR colour, const char* format, ...) {
    char text[kFontTextBytes];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    DrawFormatted(x, y, colour, text);
}

void PrintShadowedText(int x, int y, D3DCOLOR colour, const char* format, ...) {
    char text[kFontTextBytes];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    // The shadow goes first so that the coloured text lies over it.
    DrawFormatted(x + 2, y + 2, kTextShadow, text);
    DrawFormatted(x, y, colour, text);
}

// Only the pointer is kept: the recorder must outlive its use here, or be removed with null first.
void SetDrawRecorder(DrawRecorder* recorder) {
    drawRecorder = recorder;
}
