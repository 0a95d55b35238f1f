// Shared painters for screens and panels: landscapes, framed panels, glowing frames.
#pragma once

#include <cairo.h>

#include "image/draw_kit.h"

namespace velkan::image {

struct Scene {
    Rgb skyTop, skyBottom;
    Rgb farHills, nearHills;
    bool stars = false;
    bool moon = false;
    bool sun = false;      // a low sun (dawn or dusk) on the horizon
    bool castle = false;   // a dark castle on the far hills
    bool ruins = false;    // the castle broken
    double horizon = 0.62; // horizon height as a share of the picture
    int seed = 1;
};

// Paints a landscape filling (x, y, w, h).
void PaintScene(cairo_t* cr, double x, double y, double w, double h, const Scene& scene);

// A framed panel: dark translucent body, bevelled border in `border`.
void PaintPanel(cairo_t* cr, double x, double y, double w, double h, Rgb body, double bodyAlpha,
                Rgb border, double radius = 6);

// A hollow glowing frame (highlights and cursors), `inset` texels inside the rectangle.
void PaintGlowFrame(cairo_t* cr, double x, double y, double w, double h, Rgb colour, double inset,
                    double width);

// A magic circle of radius r (decoration).
void PaintMagicCircle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha);

} // namespace velkan::image
