// The player characters' sheets: 4 walk frames x 8 facing rows of 24 x 32, and the
// game-over pose at (96, 0).
#include "image/art.h"
#include "image/figure.h"

namespace velkan::image {

void DrawCharacterSheet(Canvas& canvas, int character) {
    const FigureLook& look = CharacterLook(character);
    DrawCellGrid(canvas, 24, 32, 4, 8, [&](cairo_t* cr, int row, int column) {
        DrawHumanoid(cr, look, row, column, Pose::Walk);
    });
    CellScope cell(canvas.Cr(), 96, 0, 24, 32);
    DrawHumanoid(canvas.Cr(), look, 4, 0, Pose::Down);
}

void DrawPlaceholder(Canvas& canvas) {
    canvas.ClearRect(0, 0, canvas.Width(), canvas.Height());
}

} // namespace velkan::image
