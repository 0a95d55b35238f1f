// The explosion strips "bomb1" and "bomb2": six square frames of a fireball seen from above,
// drawn with normal blending and turned by the game. Frame by frame: a white flash with a
// shock ring, a billowing fireball with a white-hot core, the fire breaking up into tongues
// inside rising smoke, and the smoke thinning around the last embers. Sparks fly out and
// fade over the frames.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/art.h"
#include "image/draw_kit.h"
#include "image/shot_paint.h"

namespace velkan::image {
namespace {

constexpr int kFrames = 6;

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Fire colours by heat: dark red at the edge of the flame, white at its hottest.
Rgb FireColour(double heat) {
    struct Stop {
        double at;
        Rgb c;
    };
    static const Stop kStops[] = {{0.0, Hex(0x6A1408)},  {0.25, Hex(0xC8300A)},
                                  {0.5, Hex(0xFF7A12)},  {0.72, Hex(0xFFC23A)},
                                  {0.88, Hex(0xFFF09A)}, {1.0, Hex(0xFFFFF4)}};
    for (size_t k = 1; k < std::size(kStops); ++k) {
        if (heat <= kStops[k].at) {
            const double t = (heat - kStops[k - 1].at) / (kStops[k].at - kStops[k - 1].at);
            return Mix(kStops[k - 1].c, kStops[k].c, Clamp01(t));
        }
    }
    return kStops[std::size(kStops) - 1].c;
}

// Fire and smoke at stage t in a cell of `cell` texels, 2 x 2 samples per texel.
void PaintCloud(cairo_t* cr, int cell, double t, int seed) {
    const double c = cell / 2.0;
    const double R = c - 1;
    // How far fire and smoke reach, and how strong each is, over the frames.
    const double fireReach = R * (0.42 + 0.40 * std::sqrt(t)) * (1 - 0.6 * t * t);
    const double fireHeat = std::max(0.0, 1.05 - 0.2 * t - 0.75 * t * t);
    const double smokeReach = R * (0.50 + 0.48 * t);
    const double smokeAmount = t < 0.1 ? 0.0 : std::min(0.95, 0.35 + 1.6 * t) * (1 - 0.4 * t * t);
    // Features grow with the cloud.
    const double scale = cell / (5.5 * (1 + 0.5 * t));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell, cell);
    cairo_surface_flush(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            double pr = 0, pg = 0, pb = 0, pa = 0;
            for (int s = 0; s < 4; ++s) {
                const double sx = x + 0.25 + 0.5 * (s & 1) - c;
                const double sy = y + 0.25 + 0.5 * (s >> 1) - c;
                const double d = std::hypot(sx, sy);
                const double n = Turbulence(sx / scale + 9, sy / scale + 9, seed);
                const double m = Turbulence(sx / scale * 0.7 + 31, sy / scale * 0.7 + 5, seed + 9);
                // Smoke: a lumpy disc, thinner toward its rim and holed as it spreads.
                double smoke = Clamp01((1 - d / smokeReach) * 2.2 + (m - 0.5) * 1.6) * smokeAmount;
                smoke *= Clamp01(1.5 - t * 0.8 + (m - 0.45) * 2.0 * t);
                // Fire: a lumpy core, broken into tongues as it cools.
                const double body = 1 - d / fireReach + (n - 0.5) * (0.7 + 0.8 * t);
                const double heat = Clamp01(body * 1.3) * fireHeat;
                const double fire = Clamp01(body * 4);
                // Lit smoke: lighter toward the light (top left) and where the noise swells.
                const double lit = 0.75 + 0.5 * (m - 0.5) - 0.25 * (sx + sy) / (R * 2);
                Rgb smokeColour = Mix(Hex(0x221E1C), Hex(0x6A625C), Clamp01(lit * (0.3 + 0.7 * t)));
                // Fire glow tints the smoke near it.
                smokeColour = Mix(smokeColour, Hex(0xA8481A), Clamp01(heat * 1.2) * 0.5);
                double a = smoke;
                Rgb colour = smokeColour;
                if (fire > 0) {
                    const Rgb fc = FireColour(heat);
                    const double fa = fire * Clamp01(0.15 + 1.8 * heat);
                    colour = Mix(colour, fc, a > 0 ? fa / (fa + a * (1 - fa)) : 1.0);
                    a = fa + a * (1 - fa);
                }
                if (d > R) a *= Clamp01(1 - (d - R));
                pr += colour.r * a;
                pg += colour.g * a;
                pb += colour.b * a;
                pa += a;
            }
            auto byte = [](double v) {
                return static_cast<std::uint32_t>(std::lround(Clamp01(v / 4) * 255));
            };
            auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
            *px = (byte(pa) << 24) | (byte(pr) << 16) | (byte(pg) << 8) | byte(pb);
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_set_source_surface(cr, out, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(out);
}

// Sparks: bright streaks flung outward, shortening and cooling frame by frame.
void PaintSparks(cairo_t* cr, int cell, double t, int seed) {
    const double c = cell / 2.0;
    const double R = c - 1.5;
    const int count = cell >= 64 ? 14 : 9;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < count; ++k) {
        const double a = (k + Hash(seed, k) * 0.8) * 2 * kPi / count;
        const double speed = 0.55 + 0.45 * Hash(seed, k, 1);
        const double life = 0.6 + 0.4 * Hash(seed, k, 2); // fraction of the strip it lasts
        if (t > life) continue;
        const double reach = R * std::min(1.0, 0.3 + speed * (0.2 + 0.85 * t));
        const double tail = R * (0.22 - 0.16 * t) * speed;
        const double fade = 1 - t / life;
        const double x1 = c + std::cos(a) * reach;
        const double y1 = c + std::sin(a) * reach;
        const double x0 = c + std::cos(a) * (reach - tail);
        const double y0 = c + std::sin(a) * (reach - tail);
        const double w = std::max(0.8, cell / 40.0) * (0.6 + 0.6 * fade);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_width(cr, w * 2.2);
        Source(cr, Hex(0xFF7A1A), 0.45 * fade);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, w);
        Source(cr, Mix(Hex(0xFFB03A), Hex(0xFFFFE0), fade), std::min(1.0, 0.4 + fade));
        cairo_stroke(cr);
    }
}

} // namespace

void PaintFireball(cairo_t* cr, int cell, double t, int seed) {
    const double c = cell / 2.0;
    if (t < 0.1) {
        // The flash: a white burst.
        Glow(cr, c, c, c - 1, Hex(0xFFE8A0), 0.85);
    }
    PaintCloud(cr, cell, t, seed);
    if (t < 0.3) {
        // The shock ring round it.
        const bool first = t < 0.1;
        cairo_arc(cr, c, c, (c - 2) * (first ? 0.72 : 0.95), 0, 2 * kPi);
        cairo_set_line_width(cr, cell / (first ? 20.0 : 32.0));
        Source(cr, Hex(0xFFF4D0), first ? 0.75 : 0.35);
        cairo_stroke(cr);
    }
    PaintSparks(cr, cell, t, seed);
    MarkPatterned(cr, 0, 0, cell, cell);
}

void DrawExplosionStrip(Canvas& canvas, int cell) {
    cairo_t* cr = canvas.Cr();
    const int seed = cell >= 64 ? 401 : 467;
    for (int f = 0; f < kFrames; ++f) {
        CellScope scope(cr, cell * f, 0, cell, cell);
        PaintFireball(cr, cell, static_cast<double>(f) / (kFrames - 1), seed);
    }
}

} // namespace velkan::image
