// The player characters' sheets: 4 walk frames x 8 facing rows of 24 x 32, and the
// game-over pose at (96, 0).
#include "image/art.h"
#include "image/figure.h"

namespace velkan::image {

void DrawCharacterSheet(Canvas& canvas, int character) {
    const FigureLook& look = CharacterLook(character);
    DrawCrisp(canvas, [&](cairo_t* cr) {
        DrawCellGrid(cr, 24, 32, 4, 8, [&](cairo_t* cell, int row, int column) {
            DrawHumanoid(cell, look, row, column, Pose::Walk);
        });
        CellScope cell(cr, 96, 0, 24, 32);
        DrawHumanoid(cr, look, 4, 0, Pose::Down);
    });
}

void DrawPlaceholder(Canvas& canvas) {
    canvas.ClearRect(0, 0, canvas.Width(), canvas.Height());
}

} // namespace velkan::image
