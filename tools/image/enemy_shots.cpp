// Enemy bullets and blasts ("tama_ene").
#include <cmath>

#include "image/art.h"
#include "image/shot_paint.h"

namespace velkan::image {
namespace {

template <typename F> void InCell(cairo_t* cr, double x, double y, double w, double h, F paint) {
    CellScope cell(cr, x, y, w, h);
    paint();
}

const Rgb kEnemyRed = Hex(0xFF3A4A);
const Rgb kEnemyViolet = Hex(0xC04AFF);

} // namespace

void DrawEnemyShots(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    // 12000/12500 bolt and its flash (two frames).
    InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 6, kEnemyRed); });
    InCell(cr, 0, 16, 16, 16, [&] { PaintSparkle(cr, 8, 8, 7.5, kEnemyRed); });
    InCell(cr, 32, 16, 16, 16, [&] { PaintSparkle(cr, 8, 8, 5.5, Hex(0xFF9A5A), kPi / 4); });
    // 13000 glob, drawn turned by 180: its nose points down in the cell.
    InCell(cr, 0, 32, 16, 16, [&] {
        cairo_translate(cr, 8, 8);
        cairo_rotate(cr, kPi);
        PaintBolt(cr, 0, 0, 13, 8, Hex(0x7AE04A));
    });
    // 13001 slowing puddle.
    InCell(cr, 0, 48, 48, 48, [&] { PaintPuddle(cr, 24, 24, 23.5, Hex(0x5AB83A)); });
    // 15000 slow orb, 4 frames.
    for (int i = 0; i < 4; ++i) {
        InCell(cr, 16 * i, 96, 16, 16, [&] {
            PaintOrb(cr, 8, 8, 6.5 + (i % 2), Hex(0xFF8A2A));
            PaintSparkle(cr, 8, 8, 4, {1, 1, 1}, i * kPi / 8);
        });
    }
    // 15001 bursting flash, two frames.
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 32 * i, 112, 32, 32,
               [&] { PaintBlast(cr, 16, 16, 15.5, i + 1, 4, Hex(0xFF8A2A)); });
    }
    // 17000 and 20000 glowing shots (drawn in Add).
    InCell(cr, 0, 144, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 7, Hex(0xFF5AD0)); });
    InCell(cr, 0, 160, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 6, Hex(0x5AC8FF)); });
    // 19000 vortex, 4 frames.
    for (int i = 0; i < 4; ++i) {
        InCell(cr, 16 * i, 176, 16, 16, [&] { PaintVortex(cr, 8, 8, 7.5, i, kEnemyViolet); });
    }
    // 18000 ring bullets, two frames.
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 16 * i, 192, 16, 16,
               [&] { PaintOrb(cr, 8, 8, 7.5, i == 0 ? Hex(0xFFD03A) : Hex(0xFF7A2A)); });
    }
    // 22000 small fast bullet, 21000 fused shot, 23000 mine (nose down: round anyway).
    InCell(cr, 64, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 11, 4, Hex(0xFFE05A)); });
    InCell(cr, 64, 16, 16, 16, [&] {
        PaintShell(cr, 8, 9, 6, Hex(0x8A5A3A));
        PaintSparkle(cr, 8, 3, 3, Hex(0xFFD04A));
    });
    InCell(cr, 64, 32, 16, 16, [&] { PaintMine(cr, 8, 8, 7.5, true, kEnemyRed); });
    // 23001 the mine's fireball, two frames.
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 64, 48 + 48 * i, 48, 48, [&] { PaintFireball(cr, 48, 0.25 + 0.35 * i, 503); });
    }
    // 41000 homing orb and 41001 light pillar, two frames each.
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 64 + 16 * i, 144, 16, 16,
               [&] { PaintOrb(cr, 8, 8, 7 + i * 0.5, Hex(0x3AF0FF)); });
        InCell(cr, 64 + 16 * i, 160, 16, 48, [&] {
            // Point at 3/4 of the height: 96 px above and 32 below when drawn.
            cairo_rectangle(cr, 0, 0, 16, 48);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.3, 0.95, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 0.5, 1, 1, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.95, 1, 0.2);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            PaintBeamBody(cr, 2 - i, 0, 12 + 2 * i, 36, Hex(0x3AF0FF));
            Glow(cr, 8, 36, 7.5, {1, 1, 1}, 0.9);
        });
    }
    // 60000 ground marker, two frames (Add).
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 128 + 48 * i, 48, 48, 16, [&] {
            cairo_save(cr);
            cairo_translate(cr, 24, 8);
            cairo_scale(cr, 3, 1);
            PaintRing(cr, 0, 0, 5.5 - i, 1.2, kEnemyRed);
            cairo_restore(cr);
        });
    }
    // 60001 the boss's expanding blast ring, two frames (Add).
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 128 + 48 * i, 0, 48, 48, [&] {
            Glow(cr, 24, 24, 23.5, Hex(0xFF5A2A), 0.5);
            PaintRing(cr, 24, 24, 20 - i * 2, 3, Hex(0xFFA03A));
        });
    }
}

} // namespace velkan::image
