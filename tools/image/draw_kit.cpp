/*
 * Builds shapes, shading and repeatable noise on top of cairo. The path builders only append a
 * closed outline to the current path, and the fillers then paint and consume that path, so a
 * builder has to run before its filler. The glow and the shadow add their own circle and expect no
 * pending path. Nothing random is kept between calls, so equal arguments give equal pixels.
 */
#include "image/draw_kit.h"

#include <cmath>
#include <initializer_list>

namespace velkan::image {

Rgb Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Source(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A zero radius would give cairo a singular matrix and put the context into a lasting error state,
// hence the early return. The path survives the restore while the scale does not, so a later
// stroke keeps an even width.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so corner arcs can't overlap: w 10, h 4, r 3 gives
    // 2.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first outer point straight up when turn is 0.
        const double a = turn + i * kPi / points - kPi / 2;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void FillOutline(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha) {
    Source(cr, fill, alpha);
    if (width <= 0) {
        cairo_fill(cr);
        return;
    }
    // Preserving the path leaves it for the stroke, which is centred on the edge, so half the
    // width falls outside the shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Source(cr, line, alpha);
    cairo_stroke(cr);
}

void FillShaded(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.1);
    const Rgb hi = Lighten(base, 0.45);
    const Rgb lo = Darken(base, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, alpha * 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squashes y so that a circle of radius rx becomes the ellipse; rx and ry must both be
    // non-zero.
    cairo_scale(cr, 1, ry / rx);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, alpha * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, rx, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

double Hash(int a, int b, int c) {
    std::uint32_t h = 2166136261u;
    for (int v : {a, b, c}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 16777619u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
    }
    // Keeps 24 bits, so the largest result is 16777215 / 16777216, just below 1.
    return (h & 0xFFFFFF) / 16777216.0;
}

double Noise(double x, double y, int seed) {
    // Floor rather than a plain cast keeps negative coordinates continuous: -0.25 falls in cell -1
    // at 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash(ix, iy, seed);
    const double b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed);
    const double d = Hash(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    return top + ((c + (d - c) * tx) - top) * ty;
}

double Turbulence(double x, double y, int seed) {
    // The weights 4, 2 and 1 sum to 7, which keeps the range. Seeds closer than 3 apart share
    // lattices.
    return (Noise(x, y, seed) * 4 + Noise(x * 2.03, y * 2.03, seed + 1) * 2 +
            Noise(x * 4.1, y * 4.1, seed + 2)) /
           7;
}

// The clip can only shrink the one already set, and a path pending on entry would become part of
// it.
CellScope::CellScope(cairo_t* cr, double x, double y, double w, double h) : cr_(cr) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rectangle(cr_, 0, 0, w, h);
    cairo_clip(cr_);
}

// Undoes the origin and clip, so scopes on one context must end in reverse order.
CellScope::~CellScope() {
    cairo_restore(cr_);
}

} // namespace velkan::image
