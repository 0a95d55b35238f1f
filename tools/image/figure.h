// The figure builder: people and creatures drawn in a unit cell of 24 x 32 with the
// standing point at (12, 24), facing one of the eight rows (row r faces r x 45 degrees
// clockwise from screen-up: 0 back view, 4 front view).
#pragma once

#include <functional>

#include "image/canvas.h"
#include "image/palette.h"

namespace velkan::image {

enum class Pose { Walk, Down, Rest, Charge, Cast, Air };

// Screen direction of a facing row: x right, y down.
struct Facing {
    double x = 0, y = 1;
};
Facing FacingOfRow(int row);

// Walk cycle of frame 0-3: leg swing (-1..1) and body lift (units, negative is up).
double WalkSwing(int frame);
double WalkBob(int frame);

// A humanoid in the unit cell.
void DrawHumanoid(cairo_t* cr, const FigureLook& look, int row, int frame, Pose pose);

// Maps the unit cell onto a cell of w x h texels so that the standing point lands at
// (w / 2, h / 2 + 8), as the game anchors sprites drawn at double size.
void EnterUnitCell(cairo_t* cr, int w, int h);

// Paints a whole sheet crisp, as pixel art: `paint` draws on a context 4 times finer and
// without anti-aliasing; each texel that is mostly covered by opaque paint takes the most
// common colour of its samples (edges inside the figure fall on whole texels), and only the
// texels along the silhouette and soft effects (shadows, glows) are averaged.
void DrawCrisp(Canvas& canvas, const std::function<void(cairo_t*)>& paint);

// Fills a sheet of `columns` x `rows` cells of w x h: draw(cr, row, column) paints one
// unit cell (already clipped and mapped).
void DrawCellGrid(Canvas& canvas, int w, int h, int columns, int rows,
                  const std::function<void(cairo_t*, int, int)>& draw);
void DrawCellGrid(cairo_t* cr, int w, int h, int columns, int rows,
                  const std::function<void(cairo_t*, int, int)>& draw);

} // namespace velkan::image
