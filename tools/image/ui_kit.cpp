/*
 * Paints backdrops and interface pieces with cairo straight into the caller's rectangle: a
 * landscape, a bordered panel, a glowing frame and a ringed star. The landscape is layered from
 * far to near, with Hills called once for the far ridge and once for the near one, so that the
 * later layers hide the feet of the earlier. Its scattered details come from Hash with fixed keys
 * instead of a running random state, so the same scene in the same rectangle is painted the same
 * way again.
 */
#include "image/ui_kit.h"

#include <cmath>
#include <initializer_list>

#include "image/canvas.h"
#include "image/shot_paint.h"

namespace velkan::image {
namespace {

// Fills a ridge from its crest down to the bottom of the rectangle. base is the distance of its
// foot line below y, and seed shifts the waves so that two ridges differ.
void Hills(cairo_t* cr, double x, double y, double w, double h, double base, double height,
           Rgb colour, int seed, int bumps) {
    cairo_move_to(cr, x, y + h);
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        double v = 0;
        for (int k = 1; k <= 3; ++k) {
            // Three sines of falling strength keep v within 1.83 either way, so the crest stays
            // between the base line and 1.1 times height above it.
            v += std::sin(t * kPi * bumps * k * 0.7 + Hash(seed, k) * 6.28) / k;
        }
        cairo_line_to(cr, x + t * w, y + base - height * (0.55 + 0.3 * v));
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    FillVertical(cr, y + base - height, y + h, colour, Darken(colour, 0.45));
}

} // namespace

// The order is sky, stars, moon, sun, far hills, castle, near hills. The clip keeps glows and
// towers inside the rectangle, and the restore at the end lifts it again.
void PaintScene(cairo_t* cr, double x, double y, double w, double h, const Scene& s) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    MarkPatterned(cr, x, y, w, h);
    // cairo_clip empties the path, so the rectangle is laid again for the fill.
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, y, y + h * s.horizon, s.skyTop, s.skyBottom);
    if (s.stars) {
        // One star per 900 square units: 300 by 180 gives 60. The last key of Hash separates
        // place, size, brightness and sparkle.
        for (int i = 0; i < static_cast<int>(w * h / 900); ++i) {
            const double sx = x + Hash(s.seed, i, 1) * w;
            const double sy = y + Hash(s.seed, i, 2) * h * s.horizon * 0.9;
            const double r = 0.5 + Hash(s.seed, i, 3) * 1.1;
            cairo_arc(cr, sx, sy, r, 0, 2 * kPi);
            Source(cr, {1, 1, 1}, 0.4 + 0.6 * Hash(s.seed, i, 4));
            cairo_fill(cr);
            if (Hash(s.seed, i, 5) > 0.96) PaintSparkle(cr, sx, sy, r * 4, Hex(0xD0E0FF));
        }
    }
    if (s.moon) {
        const double mx = x + w * 0.78;
        const double my = y + h * 0.18;
        const double mr = h * 0.07;
        Glow(cr, mx, my, mr * 4, Hex(0xD8E4FF), 0.35);
        cairo_arc(cr, mx, my, mr, 0, 2 * kPi);
        Source(cr, Hex(0xF4F4E8));
        cairo_fill(cr);
        // A second disc in the sky's colour, set to the upper right, cuts the moon to a crescent;
        // at 0.9 opacity the dark part still shows faintly.
        cairo_arc(cr, mx + mr * 0.45, my - mr * 0.2, mr * 0.85, 0, 2 * kPi);
        Source(cr, s.skyTop, 0.9);
        cairo_fill(cr);
    }
    const double horizon = y + h * s.horizon;
    if (s.sun) {
        Glow(cr, x + w * 0.5, horizon, h * 0.5, Hex(0xFFC86A), 0.7);
        // Centred on the horizon, so the far hills painted next cover its lower half.
        cairo_arc(cr, x + w * 0.5, horizon, h * 0.08, 0, 2 * kPi);
        Source(cr, Hex(0xFFF0C0));
        cairo_fill(cr);
    }
    Hills(cr, x, y, w, h, h * s.horizon, h * 0.16, s.farHills, s.seed, 3);
    if (s.castle) {
        const double cx = x + w * 0.62;
        const double base = horizon - h * 0.06;
        const Rgb dark = Darken(s.farHills, 0.55);
        // Each row holds the offset from cx and the half width as fractions of w, with the height
        // as a fraction of h between them. On a scene 400 by 200, the row with 0.30 stands 60
        // above base and is 24 wide.
        const double towers[7][3] = {
            {-0.10, 0.10, 0.020}, {-0.06, 0.16, 0.018}, {-0.025, 0.24, 0.025}, {0.0, 0.30, 0.03},
            {0.03, 0.22, 0.022},  {0.07, 0.14, 0.018},  {0.11, 0.09, 0.02}};
        for (const auto& t : towers) {
            const double tx = cx + t[0] * w;
            double th = t[1] * h;
            if (s.ruins) th *= 0.55 + 0.3 * Hash(static_cast<int>(t[0] * 100), 9);
            const double tw = t[2] * w;
            if (s.ruins) {
                // Broken, jagged tops.
                cairo_move_to(cr, tx - tw, y + h);
                cairo_line_to(cr, tx - tw, base - th);
                for (int k = 1; k <= 4; ++k) {
                    // A larger jag cuts deeper, and odd steps get 0.5 more, which makes the edge
                    // zigzag. At k = 4 the point reaches the right side of the tower.
                    const double jag = (k % 2 ? 0.5 : 0.0) + 0.6 * Hash(static_cast<int>(tx), k);
                    cairo_line_to(cr, tx - tw + tw * 2 * k / 4.0, base - th + jag * tw * 1.6);
                }
                cairo_line_to(cr, tx + tw, y + h);
                cairo_close_path(cr);
            } else {
                cairo_rectangle(cr, tx - tw, base - th, tw * 2, y + h - (base - th));
            }
            Source(cr, dark);
            cairo_fill(cr);
            if (!s.ruins) {
                // The roof is filled with the dark source still set from the wall, so it has to
                // come before the glow.
                cairo_move_to(cr, tx - tw * 1.3, base - th);
                cairo_line_to(cr, tx, base - th - tw * 2.6);
                cairo_line_to(cr, tx + tw * 1.3, base - th);
                cairo_close_path(cr);
                cairo_fill(cr);
                Glow(cr, tx, base - th * 0.6, tw * 0.9, Hex(0xFF6A3A), 0.8);
            }
        }
    }
    // Painted last to hide the feet of the towers, which run down to the bottom edge.
    Hills(cr, x, y, w, h, h * (s.horizon + 0.16), h * 0.14, s.nearHills, s.seed + 5, 2);
    cairo_restore(cr);
}

void PaintPanel(cairo_t* cr, double x, double y, double w, double h, Rgb body, double bodyAlpha,
                Rgb border, double radius) {
    MarkPatterned(cr, x, y, w, h);
    // The inset of 1.5 is half the 3 unit border stroked on this same outline below, so the
    // border's outer edge falls exactly on the rectangle.
    RoundRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = Lighten(body, 0.12);
    const Rgb bottom = Darken(body, 0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, bodyAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bodyAlpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one can be given up after the
    // fill.
    cairo_pattern_destroy(p);
    RoundRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    cairo_set_line_width(cr, 3);
    Source(cr, Darken(border, 0.45));
    cairo_stroke(cr);
    // The radius shrinks as the inset grows, which keeps the corner curves of the lines nearly
    // parallel.
    RoundRectPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, radius - 1);
    cairo_set_line_width(cr, 1.2);
    Source(cr, border);
    cairo_stroke(cr);
    RoundRectPath(cr, x + 5, y + 5, w - 10, h - 10, radius - 2);
    cairo_set_line_width(cr, 0.8);
    Source(cr, border, 0.35);
    cairo_stroke(cr);
    // Corner studs.
    for (double cx : {x + 6, x + w - 6}) {
        for (double cy : {y + 6, y + h - 6}) {
            cairo_arc(cr, cx, cy, 2, 0, 2 * kPi);
            Source(cr, Lighten(border, 0.3));
            cairo_fill(cr);
        }
    }
}

void PaintGlowFrame(cairo_t* cr, double x, double y, double w, double h, Rgb colour, double inset,
                    double width) {
    // Widest and faintest first: a width of 2 gives strokes of 6, 4 and 2 at opacities 0.25, 0.5
    // and 1.0, so the light core ends up on top.
    for (int pass = 0; pass < 3; ++pass) {
        const double lw = width * (3 - pass);
        const double a = pass == 2 ? 1.0 : 0.25 + pass * 0.25;
        RoundRectPath(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 5);
        cairo_set_line_width(cr, lw);
        Source(cr, pass == 2 ? Lighten(colour, 0.5) : colour, a);
        cairo_stroke(cr);
    }
}

void PaintMagicCircle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha) {
    cairo_save(cr);
    Source(cr, colour, alpha);
    // The fixed 0.6 keeps the lines visible on small circles; a radius of 100 gives 1.8.
    cairo_set_line_width(cr, r * 0.012 + 0.6);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * kPi);
    cairo_stroke(cr);
    StarPath(cr, cx, cy, r * 0.92, r * 0.35, 6, 0);
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
        // 24 steps of 15 degrees close the circle, and 0.96 r puts the dots midway between the two
        // outer rings.
        const double a = i * kPi / 12;
        cairo_arc(cr, cx + std::cos(a) * r * 0.96, cy + std::sin(a) * r * 0.96, r * 0.015 + 0.5, 0,
                  2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace velkan::image
