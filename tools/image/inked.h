// Shapes inked with a darker rim of their own colour, the look shared by the figures and the
// creatures on bodies of their own. The two families differ only in how dark the rim is.
#pragma once

#include "image/draw_kit.h"

namespace velkan::image {

// Rim width in units.
constexpr double kInkLine = 0.75;

struct Ink {
    double darken = 0.62; // how far the rim colour goes from the fill towards black

    Rgb Outline(Rgb c) const { return Darken(c, darken); }
    // A stroke of `width` from (x0, y0) to (x1, y1) over a wider one in the rim colour.
    void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c,
              bool round = true) const;
    // Fills the current path with FillShaded(cx, cy, r, c) and strokes it in the rim colour;
    // the path is consumed.
    void Shaded(cairo_t* cr, double cx, double cy, double r, Rgb c, double line = kInkLine) const;
};

} // namespace velkan::image
