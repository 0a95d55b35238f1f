// The front scenes' pictures: the part `source` of an image drawn to `destination` at z 0
// and angle 0, white and Normal unless said otherwise.
#pragma once

#include "game/draw.h"

void DrawPicture(int image, const RECT& source, const RECT& destination, D3DCOLOR colour = kWhite,
                 int blend = kBlendNormal);

// The rectangle of `width` x `height` at (left, top).
constexpr RECT CellAt(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}
