/*
 * Draws shapes with a rim derived from their fill colour, under the fill for limbs and over it for
 * shaded shapes.
 */
#include "image/inked.h"

namespace velkan::image {

void Ink::Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c,
               bool round) const {
    cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // Adds 0.75 x 1.6 = 1.2 units, so 0.6 of rim shows on either side.
    cairo_set_line_width(cr, width + kInkLine * 1.6);
    Source(cr, Outline(c));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    Source(cr, c);
    cairo_stroke(cr);
}

void Ink::Shaded(cairo_t* cr, double cx, double cy, double r, Rgb c, double line) const {
    // Copied before the fill so that the same outline can be stroked afterwards.
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, cx, cy, r, c);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Source(cr, Outline(c));
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

} // namespace velkan::image
