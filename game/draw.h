// How the game draws: every picture is one CTexture::DrawRotate of an image of the list, and
// every text goes through the main font's Printf. Both pass a recorder first when one is
// installed (tests read the calls; nothing else changes), then draw.
#pragma once

#include <string>
#include <vector>

#include "graphics/texture.h"

// The colour of alpha `a` on white: (a x 0x1000000) + 0xFFFFFF, in unsigned arithmetic.
constexpr D3DCOLOR AlphaWhite(int a) {
    return static_cast<D3DCOLOR>(a) * 0x1000000u + 0xFFFFFFu;
}
inline constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
inline constexpr D3DCOLOR kTextShadow = 0xFF404040;
inline constexpr int kBlendNormal = 1;
inline constexpr int kBlendAdd = 2;

// `CTexture::DrawRotate` of the picture `image` (an index of the image list): destination in
// screen pixels, z, source in texels, angle (65536 a turn), colour, blend mode 0-7. Nothing
// is drawn for an image that was not loaded.
void DrawImage(int image, const RECT* dst, float z, const RECT* src, int angle, D3DCOLOR colour,
               int blend);

// The main font's BeginDraw and EndDraw around a run of texts.
void BeginText();
void EndText();
// Formats the text (printf) and draws it with the main font at (x, y). The text reaches
// CFont::Printf as an argument of "%s", never as its format, so texts from data files go in
// as PrintText(x, y, colour, "%s", text). Cut at kFontTextBytes - 1 bytes (a whole character).
[[gnu::format(printf, 4, 5)]] void PrintText(int x, int y, D3DCOLOR colour, const char* format,
                                             ...);
// The game's way of writing: the text in kTextShadow at (x + 2, y + 2), then in `colour`.
[[gnu::format(printf, 4, 5)]] void PrintShadowedText(int x, int y, D3DCOLOR colour,
                                                     const char* format, ...);

// ---------------------------------------------------------------------------------------
// The recorder (tests).

struct DrawCall {
    int image;
    const char* key; // the image's key
    RECT dst;
    float z;
    RECT src;
    int angle;
    D3DCOLOR colour;
    int blend;
};

struct TextCall {
    int x;
    int y;
    D3DCOLOR colour;
    std::string text; // as formatted
};

struct DrawRecorder {
    std::vector<DrawCall> draws;
    std::vector<TextCall> texts;
    void Clear() {
        draws.clear();
        texts.clear();
    }
};

// Every later draw and text is appended to `recorder` (null: none).
void SetDrawRecorder(DrawRecorder* recorder);
