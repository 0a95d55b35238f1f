/*
 * Draws one picture by forwarding to DrawImage with depth and angle zero.
 */
#include "game/picture.h"

#include "frame/math_table.h"

void DrawPicture(int image, const RECT& source, const RECT& destination, D3DCOLOR colour,
                 int blend) {
    DrawImage(image, &destination, 0.0f, &source, DegreeToAngle(0), colour, blend);
}
