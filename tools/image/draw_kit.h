// Small drawing vocabulary shared by every painter: colours, paths, soft glows and a
// deterministic hash for variation. All coordinates are cairo user units (texels).
#pragma once

#include <cairo.h>

#include <cstdint>

namespace velkan::image {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr double kPi = 3.14159265358979323846;

Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighten(Rgb c, double t) {
    return Mix(c, {1, 1, 1}, t);
}
inline Rgb Darken(Rgb c, double t) {
    return Mix(c, {0, 0, 0}, t);
}

void Source(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (nothing is filled).
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turn);

// Fills the current path and strokes its outline (width <= 0: no outline).
void FillOutline(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha = 1.0);
// Fills the current path with a light-from-top-left radial shading of `base`.
void FillShaded(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha = 1.0);

// A soft round glow: `alpha` at the centre falling smoothly to 0 at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A soft elliptical ground shadow.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// A vertical linear gradient over the current path from `top` to `bottom`.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Deterministic pseudo-random value in [0, 1) from up to three integers.
double Hash(int a, int b = 0, int c = 0);
// Smooth value noise in [0, 1) with a lattice of 1 unit, and three octaves of it.
double Noise(double x, double y, int seed);
double Turbulence(double x, double y, int seed);

// Saves the state, moves the origin to (x, y) and clips to w x h; restores on destruction.
class CellScope {
public:
    CellScope(cairo_t* cr, double x, double y, double w, double h);
    ~CellScope();
    CellScope(const CellScope&) = delete;
    CellScope& operator=(const CellScope&) = delete;

private:
    cairo_t* cr_;
};

} // namespace velkan::image
