// Full-screen pictures: the title sheet (openings, title, loading label, prompt, digits),
// the menu background and the six ending pictures.
#include <cmath>
#include <string>

#include "image/art.h"
#include "image/figure.h"
#include "image/shot_paint.h"
#include "image/text.h"
#include "image/ui_kit.h"

namespace velkan::image {
namespace {

// Starting point for the dark pictures. It returns a plain value, so callers change single fields,
// such as the moon or the sky, before they pass it to PaintScene.
Scene NightScene(int seed) {
    Scene s;
    s.skyTop = Hex(0x0A1030);
    s.skyBottom = Hex(0x3A3A7A);
    s.farHills = Hex(0x2A2A5A);
    s.nearHills = Hex(0x1A2A3A);
    s.stars = true;
    s.moon = true;
    s.seed = seed;
    return s;
}

// Counterpart of NightScene with a sun and no stars or moon set. The ending pictures vary the seed
// and a few fields on top of it.
Scene DawnScene(int seed) {
    Scene s;
    s.skyTop = Hex(0x3A5AAA);
    s.skyBottom = Hex(0xFFB88A);
    s.farHills = Hex(0x6A5A8A);
    s.nearHills = Hex(0x3A5A3A);
    s.sun = true;
    s.seed = seed;
    return s;
}

// The Korvath logo: big gradient letters with an outline and a glow, centred on (cx, baseline).
void PaintLogo(cairo_t* cr, double cx, double baseline, double size) {
    // Lengths in this function are fractions of `size`, so the logo keeps its proportions. At size
    // 96 the outline is 5.76 wide and the line below is 28.8 high with its baseline 43.2 lower;
    // the ending uses size 72.
    Glow(cr, cx, baseline - size * 0.35, size * 2.2, Hex(0xFF8A3A), 0.25);
    TextStyle logo;
    logo.size = size;
    logo.face = Face::Gothic;
    logo.fill = Hex(0xFFF4C8);
    logo.fillBottom = Hex(0xE0902A);
    logo.outline = Hex(0x3A1A0A);
    logo.outlineWidth = size * 0.06;
    logo.bold = true;
    logo.shadow = size * 0.05;
    DrawText(cr, "Korvath", cx, baseline, logo, Align::Centre);
    TextStyle sub;
    sub.size = size * 0.3;
    sub.fill = Hex(0xE8F0FF);
    sub.outline = Hex(0x1A2040);
    sub.outlineWidth = size * 0.025;
    sub.bold = true;
    DrawText(cr, "コルヴァス 魔導戦記", cx, baseline + size * 0.45, sub, Align::Centre);
}

// Draws the eight characters in a row. `x` is where the middle of the first figure goes and
// `ground` the line they stand on; the last one is 7 * spacing further right.
void PaintLineUp(cairo_t* cr, double x, double ground, double scale, double spacing) {
    for (int c = 0; c < 8; ++c) {
        cairo_save(cr);
        // Puts the figure's own point (12, 24) at the wanted spot. The translation comes before
        // the scaling, so the offsets have to be multiplied by the scale here. For x 372 and scale
        // 2.6 the first origin is at 372 - 31.2 = 340.8.
        cairo_translate(cr, x + c * spacing - 12 * scale, ground - 24 * scale);
        cairo_scale(cr, scale, scale);
        DrawHumanoid(cr, CharacterLook(c), c % 2 == 0 ? 4 : 5, 0, Pose::Walk);
        // Without the restore, each figure would inherit the shift and scale of the one before.
        cairo_restore(cr);
    }
}

void PaintOpening(cairo_t* cr, double x, double y, bool first) {
    if (first) {
        Scene s = NightScene(11);
        PaintScene(cr, x, y, 320, 240, s);
        PaintMagicCircle(cr, x + 160, y + 100, 70, Hex(0x9AC8FF), 0.35);
    } else {
        // The second opening begins as a night scene too and keeps its stars, but trades the moon
        // for a castle and the blue tones for dark reds.
        Scene s = NightScene(12);
        s.skyTop = Hex(0x1A0A1A);
        s.skyBottom = Hex(0x7A2A2A);
        s.farHills = Hex(0x3A1A2A);
        s.nearHills = Hex(0x1A1016);
        s.moon = false;
        s.castle = true;
        PaintScene(cr, x, y, 320, 240, s);
    }
    TextStyle t;
    t.size = 20;
    t.fill = Hex(0xF4F0FF);
    t.outline = Hex(0x101020);
    t.outlineWidth = 1.5;
    t.bold = true;
    DrawText(cr, first ? "古き魔導の国コルヴァス" : "闇の塔が、ふたたび目覚めた", x + 160, y + 212,
             t, Align::Centre);
}

void PaintTitleScreen(cairo_t* cr, double x, double y) {
    Scene s = NightScene(3);
    s.castle = true;
    s.skyBottom = Hex(0x5A3A7A);
    // Painted from back to front: scene, magic circle, logo, figures, key help. A later step
    // covers an earlier one, so the order decides what stays visible.
    PaintScene(cr, x, y, 640, 480, s);
    PaintMagicCircle(cr, x + 320, y + 120, 150, Hex(0xFFD07A), 0.18);
    PaintLogo(cr, x + 320, y + 170, 96);
    // The heroes on the right, clear of the prompt box at (116, 292)-(321, 340).
    PaintLineUp(cr, x + 372, y + 448, 2.6, 34);
    TextStyle small;
    small.size = 13;
    small.fill = Hex(0xC8C8E0);
    small.outline = Hex(0x101020);
    small.outlineWidth = 1;
    DrawText(cr, "Z : 決定   X : もどる   矢印 : 移動", x + 24, y + 466, small);
}

void PaintDigits(cairo_t* cr, double x, double y) {
    TextStyle d;
    d.size = 32;
    d.face = Face::Gothic;
    d.fill = Hex(0xFFFFFF);
    d.fillBottom = Hex(0xFFD27A);
    d.outline = Hex(0x2A1A0A);
    d.outlineWidth = 1.6;
    d.bold = true;
    // Digit n has its own cell from 32 * n to 32 * n + 32, so a digit's place follows from its
    // value: 7 starts at x + 224.
    for (int n = 0; n < 10; ++n) {
        CellScope cell(cr, x + 32 * n, y, 32, 32);
        // Ink stays within x 1-30: neighbours overlap by 3 texels.
        DrawTextInBox(cr, std::to_string(n).c_str(), 2, 2, 28, 28, d);
    }
}

} // namespace

// Lays out the sheet in fixed rectangles that do not overlap. Painters are called with (0, 0)
// because the cell supplies the position, and the braces close one cell before the next is opened
// in sheet coordinates.
void DrawTitleSheet(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    {
        CellScope a(cr, 320, 0, 320, 240);
        PaintOpening(cr, 0, 0, true);
    }
    {
        // The second opening sits in the left half and the first one in the right half, so the
        // order on the sheet is the reverse of the order in the names.
        CellScope b(cr, 0, 0, 320, 240);
        PaintOpening(cr, 0, 0, false);
    }
    {
        CellScope t(cr, 0, 240, 640, 480);
        PaintTitleScreen(cr, 0, 0);
    }
    {
        CellScope load(cr, 640, 480, 128, 32);
        TextStyle l;
        l.size = 17;
        l.face = Face::Gothic;
        l.fill = Hex(0xE8ECFF);
        l.outline = Hex(0x2A3A8A);
        l.outlineWidth = 1.2;
        l.bold = true;
        DrawTextInBox(cr, "NOW LOADING", 2, 2, 124, 28, l);
    }
    {
        CellScope prompt(cr, 640, 512, 205, 48);
        Glow(cr, 102, 24, 90, Hex(0xFFD07A), 0.25);
        TextStyle p;
        p.size = 24;
        p.face = Face::Gothic;
        p.fill = Hex(0xFFFFFF);
        p.fillBottom = Hex(0xFFE08A);
        p.outline = Hex(0x4A2A0A);
        p.outlineWidth = 1.8;
        p.bold = true;
        DrawTextInBox(cr, "PRESS Z KEY", 3, 3, 199, 42, p);
    }
    // The digits open their own cells and therefore get sheet coordinates: they fill (0, 720) to
    // (320, 752), directly below the title picture, which ends at 240 + 480 = 720.
    PaintDigits(cr, 0, 720);
}

void DrawMenuBackground(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    CellScope area(cr, 0, 0, 640, 480);
    Scene s = NightScene(7);
    s.skyTop = Hex(0x10183A);
    s.skyBottom = Hex(0x3A4A8A);
    s.horizon = 0.7;
    s.moon = false;
    PaintScene(cr, 0, 0, 640, 480, s);
    // Two circles share one centre, and the smaller, warmer one is painted second so that it lies
    // on top.
    PaintMagicCircle(cr, 320, 330, 190, Hex(0x9AB8FF), 0.2);
    PaintMagicCircle(cr, 320, 330, 120, Hex(0xFFD07A), 0.15);
    // The heroes gather at the bottom of the main menu.
    PaintLineUp(cr, 122, 462, 2.2, 56);
}

// Draws sheet `n`, counted from 1, as two 640 x 480 pictures on top of each other.
void DrawEndingSheet(Canvas& canvas, int n) {
    cairo_t* cr = canvas.Cr();
    TextStyle caption;
    caption.size = 22;
    caption.fill = Hex(0xFFFFFF);
    caption.outline = Hex(0x101020);
    caption.outlineWidth = 1.6;
    caption.bold = true;
    for (int half = 0; half < 2; ++half) {
        CellScope pic(cr, 0, 480 * half, 640, 480);
        // Sheet 2 with half 1 gives (2 - 1) * 2 + 1 = 3, the fourth picture. Sheet 3 with half 1
        // gives 5, which has no case of its own and reaches the default branch.
        const int picture = (n - 1) * 2 + half; // 0-5
        switch (picture) {
        case 0: {
            Scene s = DawnScene(21);
            s.castle = true;
            s.ruins = true;
            PaintScene(cr, 0, 0, 640, 480, s);
            DrawText(cr, "闇の塔は崩れ落ち、", 320, 420, caption, Align::Centre);
            break;
        }
        case 1: {
            Scene s = DawnScene(22);
            s.horizon = 0.55;
            PaintScene(cr, 0, 0, 640, 480, s);
            // The row runs from 96 to 96 + 7 * 64 = 544, which centres it on 320. Scale, spacing
            // and start have to be changed together to keep that.
            PaintLineUp(cr, 96, 400, 4.2, 64);
            DrawText(cr, "八人の魔導士は朝をむかえた。", 320, 456, caption, Align::Centre);
            break;
        }
        case 2: {
            Scene s = NightScene(23);
            s.moon = false;
            PaintScene(cr, 0, 0, 640, 480, s);
            for (int i = 0; i < 7; ++i) {
                // Each property of a burst takes its own second argument to Hash, 5 to 8, so that
                // place, colour and size do not vary in step with one another.
                const double x = 80 + Hash(i, 5) * 480;
                const double y = 60 + Hash(i, 6) * 180;
                const Rgb c = Mix(Hex(0xFF5A8A), Hex(0x5AD0FF), Hash(i, 7));
                PaintBlast(cr, x, y, 40 + Hash(i, 8) * 30, 1, 4, c);
                for (int k = 0; k < 12; ++k) {
                    // Twelve steps of pi / 6 make one full circle, so the sparkles stand 30
                    // degrees apart on a ring of radius 50. The ring does not follow the blast's
                    // varying size.
                    const double a = k * kPi / 6;
                    PaintSparkle(cr, x + std::cos(a) * 50, y + std::sin(a) * 50, 5, c, a);
                }
            }
            DrawText(cr, "街には祝いの火があがり、", 320, 420, caption, Align::Centre);
            break;
        }
        case 3: {
            Scene s = DawnScene(24);
            s.skyTop = Hex(0x2A3A7A);
            s.skyBottom = Hex(0xFF8A5A);
            s.horizon = 0.6;
            PaintScene(cr, 0, 0, 640, 480, s);
            // Only the first two characters appear, centred at x 270 and 350. The offsets 12 * 5
            // and 24 * 5 are the ones PaintLineUp uses, worked out for scale 5.
            for (int c : {0, 1}) {
                cairo_save(cr);
                cairo_translate(cr, 270 + c * 80 - 12 * 5, 420 - 24 * 5);
                cairo_scale(cr, 5, 5);
                DrawHumanoid(cr, CharacterLook(c), 0, 0, Pose::Walk);
                cairo_restore(cr);
            }
            DrawText(cr, "旅はまだ、つづいてゆく。", 320, 456, caption, Align::Centre);
            break;
        }
        case 4: {
            Scene s = NightScene(25);
            PaintScene(cr, 0, 0, 640, 480, s);
            PaintMagicCircle(cr, 320, 200, 160, Hex(0xD0E0FF), 0.3);
            DrawText(cr, "いつかまた、魔導の光が呼ぶその日まで。", 320, 420, caption,
                     Align::Centre);
            break;
        }
        default: {
            // The closing picture, shown for about half a minute.
            Scene s = NightScene(26);
            s.horizon = 0.8;
            PaintScene(cr, 0, 0, 640, 480, s);
            PaintLogo(cr, 320, 150, 72);
            // Copies of the caption style keep its outline and bold face and change only what
            // differs, leaving `caption` itself as it was.
            TextStyle end = caption;
            end.size = 40;
            end.face = Face::Gothic;
            DrawText(cr, "THE END", 320, 260, end, Align::Centre);
            TextStyle thanks = caption;
            thanks.size = 20;
            DrawText(cr, "遊んでくれて、ありがとう。", 320, 310, thanks, Align::Centre);
            TextStyle credit = caption;
            credit.size = 14;
            credit.fill = Hex(0xC8D0F0);
            DrawText(cr, "絵・音・ステージ：すべてプログラムで描かれました", 320, 350, credit,
                     Align::Centre);
            PaintLineUp(cr, 152, 460, 2.2, 48);
            break;
        }
        }
    }
    // The unused right and bottom margins stay black (the sheets are opaque).
    cairo_rectangle(cr, 640, 0, 384, 1024);
    // Both rectangles go into one path and are filled together. They meet without overlapping and
    // cover what the two pictures leave of a 1024 x 1024 area. This comes after the loop because
    // the cells are closed by then.
    cairo_rectangle(cr, 0, 960, 640, 64);
    Source(cr, {0, 0, 0});
    cairo_fill(cr);
}

} // namespace velkan::image
