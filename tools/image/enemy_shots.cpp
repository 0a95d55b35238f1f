// Enemy bullets and blasts ("tama_ene") and the boss's layers and shadow.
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
    // 23001 big blast, two frames.
    for (int i = 0; i < 2; ++i) {
        InCell(cr, 64, 48 + 48 * i, 48, 48,
               [&] { PaintBlast(cr, 24, 24, 23.5, i + 1, 4, Hex(0xFF7A2A)); });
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

void DrawBossLayer(Canvas& canvas, int id) {
    cairo_t* cr = canvas.Cr();
    const double c = 128;
    switch (id) {
    case 51000: {
        // Outer layer: a spiked rune wheel, all inside the inscribed circle.
        Glow(cr, c, c, 126, Hex(0x8A2AE0), 0.35);
        StarPath(cr, c, c, 122, 96, 12, 0);
        FillOutline(cr, Hex(0x3A1A5A), Hex(0x140A20), 3);
        cairo_arc(cr, c, c, 92, 0, 2 * kPi);
        FillShaded(cr, c, c, 92, Hex(0x5A2A8A));
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            PaintOrb(cr, c + std::cos(a) * 104, c + std::sin(a) * 104, 9, Hex(0xFF5AD0));
        }
        PaintRing(cr, c, c, 80, 3, Hex(0xD07AFF));
        cairo_arc(cr, c, c, 62, 0, 2 * kPi);
        cairo_set_line_width(cr, 2);
        Source(cr, Hex(0xD07AFF), 0.7);
        cairo_stroke(cr);
        for (int i = 0; i < 24; ++i) {
            const double a = i * kPi / 12;
            cairo_move_to(cr, c + std::cos(a) * 64, c + std::sin(a) * 64);
            cairo_line_to(cr, c + std::cos(a) * 76, c + std::sin(a) * 76);
        }
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The core shows through the hole.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, c, c, 52, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    }
    case 50000:
    case 53000: {
        // Core: a crystal eye in a dark shell; the after-image is its pale ghost.
        const bool ghost = id == 50000;
        const Rgb shell = ghost ? Hex(0xB8A0FF) : Hex(0x2A1A3A);
        Glow(cr, c, c, 110, ghost ? Hex(0xD0C0FF) : Hex(0xFF3A6A), ghost ? 0.6 : 0.45);
        StarPath(cr, c, c, 86, 58, 8, kPi / 8);
        FillOutline(cr, shell, Darken(shell, 0.6), 3, ghost ? 0.6 : 1);
        cairo_arc(cr, c, c, 56, 0, 2 * kPi);
        FillShaded(cr, c, c, 56, ghost ? Hex(0xE0D8FF) : Hex(0x8A1A3A));
        EllipsePath(cr, c, c, 40, 26);
        FillOutline(cr, ghost ? Hex(0xFFFFFF) : Hex(0xFFE8D0), Hex(0x3A0A1A), 2.5);
        cairo_arc(cr, c, c, 18, 0, 2 * kPi);
        FillShaded(cr, c, c, 18, ghost ? Hex(0xB8B0FF) : Hex(0xE02A2A));
        EllipsePath(cr, c, c, 5, 15);
        Source(cr, Hex(0x100408));
        cairo_fill(cr);
        cairo_arc(cr, c - 8, c - 8, 5, 0, 2 * kPi);
        Source(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
        break;
    }
    case 54000: {
        // Last form: a burning black star with three eyes.
        Glow(cr, c, c, 126, Hex(0xFF4A1A), 0.55);
        StarPath(cr, c, c, 118, 54, 6, 0);
        FillOutline(cr, Hex(0x1A1014), Hex(0xFF6A2A), 3);
        StarPath(cr, c, c, 90, 46, 6, kPi / 6);
        FillOutline(cr, Hex(0x3A141A), Hex(0xFF8A3A), 2);
        cairo_arc(cr, c, c, 42, 0, 2 * kPi);
        FillShaded(cr, c, c, 42, Hex(0x8A1A1A));
        for (int i = 0; i < 3; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            const double x = c + std::cos(a) * 20;
            const double y = c + std::sin(a) * 20;
            EllipsePath(cr, x, y, 9, 6);
            FillOutline(cr, Hex(0xFFE07A), Hex(0x3A0A0A), 1.5);
            cairo_arc(cr, x, y, 3.5, 0, 2 * kPi);
            Source(cr, Hex(0x100404));
            cairo_fill(cr);
        }
        break;
    }
    default:
        break;
    }
}

void DrawBossShadow(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(128, 128, 0, 128, 128, 127);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 128, 128, 127, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace velkan::image
