// Menu parts, battle overlays (messages, gauges, radar, pause) and items.
#include <cmath>

#include "image/art.h"
#include "image/shot_paint.h"
#include "image/text.h"
#include "image/ui_kit.h"

namespace velkan::image {
namespace {

const Rgb kPanelBody = Hex(0x1A2044);
const Rgb kGold = Hex(0xE8C070);
const Rgb kCursor = Hex(0xFFD86A);

// Callers change the returned copy, as PaintHeader does with its face. The outline grows with the
// letters: size 20 gives 1.4, size 26 gives 1.82.
TextStyle LabelStyle(double size) {
    TextStyle t;
    t.size = size;
    t.fill = Hex(0xFFFFFF);
    t.fillBottom = Hex(0xFFE6A8);
    t.outline = Hex(0x1A1030);
    t.outlineWidth = size * 0.07;
    t.bold = true;
    return t;
}

// Unlike LabelStyle, the outline stays at 1 whatever the size, which suits the small captions it
// is used for (11 and 13).
TextStyle CaptionStyle(double size) {
    TextStyle t;
    t.size = size;
    t.fill = kGold;
    t.outline = Hex(0x101020);
    t.outlineWidth = 1;
    return t;
}

// Like the other part painters here, it works in coordinates local to its own cell: (0, 0) is the
// part's corner, and DrawMenuSheet decides where that lands on the sheet.
void PaintHeader(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 576, 48, Hex(0x2A1A4A), 0.92, kGold, 10);
    // Both halves come from one pass mirrored about the centre, x = 288. Side -1 puts the sparkle
    // at 88 and the rule from 178 to 102; side 1 gives 488 and 398 to 474. The rules stop 10
    // texels short of the title box (188-388), so widening that box means moving them.
    for (int side : {-1, 1}) {
        const double x = 288 + side * 200;
        PaintSparkle(cr, x, 24, 9, kCursor);
        cairo_move_to(cr, 288 + side * 110, 24);
        cairo_line_to(cr, x - side * 14, 24);
        cairo_set_line_width(cr, 1.5);
        Source(cr, kGold, 0.8);
        cairo_stroke(cr);
    }
    TextStyle t = LabelStyle(26);
    t.face = Face::Gothic;
    DrawTextInBox(cr, "Korvath", 188, 6, 200, 36, t);
}

void PaintEntries(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 128, 128, kPanelBody, 0.85, kGold);
    TextStyle t = LabelStyle(24);
    // The boxes are 28 tall and centred on y 34 and 72, so they cover rows 20-48 and 58-86. The
    // rule at 53 lies midway between them and has to move if either box does.
    DrawTextInBox(cr, "出撃", 0, 34 - 14, 128, 28, t);
    DrawTextInBox(cr, "装備", 0, 72 - 14, 128, 28, t);
    cairo_move_to(cr, 20, 53);
    cairo_line_to(cr, 108, 53);
    cairo_set_line_width(cr, 1);
    Source(cr, kGold, 0.5);
    cairo_stroke(cr);
    PaintMagicCircle(cr, 64, 104, 16, kGold, 0.35);
}

void PaintHelpBox(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 416, 140, kPanelBody, 0.82, kGold);
}

void PaintHighlight(cairo_t* cr) {
    // This is the same rectangle the frame below gets from its inset of 4 in a 180 by 54 part: x
    // 4-176, y 4-50. Change the two together or the tint will no longer meet the frame.
    RoundRectPath(cr, 4, 4, 172, 46, 8);
    Source(cr, kCursor, 0.18);
    cairo_fill(cr);
    PaintGlowFrame(cr, 0, 0, 180, 54, kCursor, 4, 1.5);
}

void PaintEquipFields(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 272, 144, kPanelBody, 0.85, kGold);
    const char* captions[3] = {"キャラクター", "Ｚキーのカード", "Ｘキーのカード"};
    // Each row is 44 texels: the caption at y 24, 68 and 112, and its slot 4 below it. The last
    // slot ends at 136, inside the 144-high panel.
    for (int i = 0; i < 3; ++i) {
        DrawText(cr, captions[i], 12, 24 + 44 * i, CaptionStyle(11));
        RoundRectPath(cr, 12, 28 + 44 * i, 248, 20, 3);
        Source(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
    }
}

void PaintEquipText(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 272, 224, kPanelBody, 0.85, kGold);
    cairo_move_to(cr, 14, 150);
    cairo_line_to(cr, 258, 150);
    cairo_set_line_width(cr, 1);
    Source(cr, kGold, 0.6);
    cairo_stroke(cr);
}

void PaintEquipGrid(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 320, 384, kPanelBody, 0.85, kGold);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // (x, y) is the corner of a 48 by 64 cell, and the socket extends 3 texels past it on
            // each side, hence 54 by 70. The last socket starts at (253, 301) and ends at (307,
            // 371), within the 320 by 384 panel. PaintGridCursor's window has the same 48 by 64
            // size, so the two must change together.
            const double x = 16 + 80 * c;
            const double y = 16 + 96 * r;
            // An empty socket: a recessed dark slot that reads as empty.
            RoundRectPath(cr, x - 3, y - 3, 54, 70, 4);
            Source(cr, {0, 0, 0}, 0.45);
            cairo_fill(cr);
            // cairo_fill consumes the current path, so the outline needs it built again.
            RoundRectPath(cr, x - 3, y - 3, 54, 70, 4);
            cairo_set_line_width(cr, 1);
            Source(cr, kGold, 0.45);
            cairo_stroke(cr);
        }
    }
}

void PaintBar(cairo_t* cr, double w, double h) {
    MarkPatterned(cr, 0, 0, w, h);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 0.55, 1.0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.3, 0.45, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.45, 0.9, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only the local one.
    // Without it each bar would leak a pattern.
    cairo_pattern_destroy(p);
    // The light line along the bottom stops at 80% of the width, before the bar has faded out: 192
    // texels for a bar of 240.
    cairo_rectangle(cr, 0, h - 1.5, w * 0.8, 1.5);
    Source(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
}

void PaintGridCursor(cairo_t* cr) {
    // Window for the cell at (33, 34)-(81, 98); the frame hugs it with corner marks.
    PaintGlowFrame(cr, 27, 28, 60, 76, kCursor, 0, 1.5);
    // i % 2 picks the column and i / 2 the row, giving (28, 29), (86, 29), (28, 103) and (86,
    // 103): each one texel inside a corner of the frame, which spans x 27-87 and y 28-104.
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? 86 : 28;
        const double y = i / 2 ? 103 : 29;
        PaintSparkle(cr, x, y, 7, kCursor, kPi / 4);
    }
    // Arrows above and below point at the chosen cell.
    for (int side : {-1, 1}) {
        const double y = side < 0 ? 18 : 114;
        cairo_move_to(cr, 57 - 7, y - side * 4);
        cairo_line_to(cr, 57 + 7, y - side * 4);
        cairo_line_to(cr, 57, y + side * 4);
        cairo_close_path(cr);
        FillOutline(cr, kCursor, Hex(0x5A3A0A), 1);
    }
}

void PaintDifficulty(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 608, 64, kPanelBody, 0.85, kGold);
    // The stars fill columns first: (20, 18), (20, 46), (140, 18), (140, 46). Dividing by 3.0
    // rather than 3 keeps the mix weight fractional (0, 1/3, 2/3, 1); integer division would give
    // the first three stars the same colour.
    for (int i = 0; i < 4; ++i) {
        const double x = 20 + 120 * (i / 2);
        const double y = 18 + 28 * (i % 2);
        PaintStar(cr, x, y, 6, 5, 0, Mix(Hex(0x7AE07A), Hex(0xFF4A4A), i / 3.0));
    }
    TextStyle t = LabelStyle(22);
    DrawText(cr, "難易度をえらぶ", 430, 40, t, Align::Centre);
    PaintMagicCircle(cr, 560, 32, 24, kGold, 0.35);
}

void PaintStagePanel(cairo_t* cr) {
    PaintPanel(cr, 0, 0, 608, 304, kPanelBody, 0.85, kGold);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            // (x, y) is the corner of a 32 by 32 icon area, the size PaintStageCursor surrounds,
            // and the slot adds 4 texels on each side. With a pitch of 56 the last slot ends at
            // (576, 280), inside the 608 by 304 panel.
            const double x = 36 + 56 * c;
            const double y = 20 + 56 * r;
            RoundRectPath(cr, x - 4, y - 4, 40, 40, 5);
            Source(cr, {0, 0, 0}, 0.45);
            cairo_fill(cr);
            // The link runs at mid-height from one texel past this slot's right edge (x + 36) to
            // one texel before the next slot (x + 52). The last column has no neighbour, so it
            // gets none.
            if (c < 9) {
                cairo_move_to(cr, x + 37, y + 16);
                cairo_line_to(cr, x + 51, y + 16);
                cairo_set_line_width(cr, 1.2);
                Source(cr, kGold, 0.35);
                cairo_stroke(cr);
            }
        }
    }
}

// Glow and frame share the icon's centre, (31, 31). The frame spans 9-53, which leaves 6 texels
// between it and the icon on every side.
void PaintStageCursor(cairo_t* cr) {
    // Drawn in Add before the icon, which covers (15, 15)-(47, 47).
    Glow(cr, 31, 31, 30, kCursor, 0.6);
    PaintGlowFrame(cr, 9, 9, 44, 44, kCursor, 0, 1.4);
}

} // namespace

void DrawMenuSheet(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    struct Part {
        int x, y, w, h;
        // A plain function pointer, so an entry can be a function or a lambda without captures.
        // That is why the bar entries repeat their width and height as literals, which must equal
        // the cell's.
        void (*paint)(cairo_t*);
    };
    const Part parts[] = {
        {0, 0, 576, 48, PaintHeader},
        {0, 48, 128, 128, PaintEntries},
        {128, 48, 416, 140, PaintHelpBox},
        {320, 560, 180, 54, PaintHighlight},
        {0, 192, 272, 144, PaintEquipFields},
        {0, 336, 272, 224, PaintEquipText},
        {0, 560, 320, 384, PaintEquipGrid},
        {640, 64, 66, 20, [](cairo_t* c) { PaintBar(c, 66, 20); }},
        {640, 96, 240, 20, [](cairo_t* c) { PaintBar(c, 240, 20); }},
        {320, 624, 121, 126, PaintGridCursor},
        {304, 192, 608, 64, PaintDifficulty},
        {304, 256, 608, 304, PaintStagePanel},
        {320, 768, 59, 60, PaintStageCursor},
    };
    // Each cell closes at the end of its pass, so a part's local coordinates never carry over to
    // the next. The clearing below has to follow the loop, since the cursor's glow may reach into
    // the window, and it adds the cell's origin (320, 624) because no cell is open by then.
    for (const Part& p : parts) {
        CellScope cell(cr, p.x, p.y, p.w, p.h);
        p.paint(cr);
    }
    // The grid cursor's window must show the cell beneath untouched.
    canvas.ClearRect(320 + 33, 624 + 34, 48, 64);
}

void DrawMissionMessage(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    // Both messages are drawn squashed to 5/6 of their height: letters are drawn 6/5 tall.
    auto message = [&](double y, const char* big, const char* small, Rgb top, Rgb bottom,
                       Rgb glow) {
        CellScope cell(cr, 0, y, 480, 192);
        Glow(cr, 240, 96, 200, glow, 0.35);
        cairo_save(cr);
        // Moving to x = 240 before scaling makes x = 0 the centre line for both texts. Only y is
        // stretched: the lines at 92 and 136 land at 110.4 and 163.2 of the cell's 192 rows. The
        // glow is drawn before this, so it stays round.
        cairo_translate(cr, 240, 0);
        cairo_scale(cr, 1, 1.2);
        TextStyle t;
        t.size = 72;
        t.face = Face::Gothic;
        t.fill = top;
        t.fillBottom = bottom;
        t.outline = Hex(0x140A10);
        t.outlineWidth = 4;
        t.bold = true;
        t.shadow = 4;
        DrawText(cr, big, 0, 92, t, Align::Centre);
        // Starts from the large style to keep its face and colours. The outline and shadow are cut
        // down because at size 28 the large ones would clog the letters.
        TextStyle s = t;
        s.size = 28;
        s.outlineWidth = 2.5;
        s.shadow = 2;
        DrawText(cr, small, 0, 136, s, Align::Centre);
        cairo_restore(cr);
    };
    message(0, "STAGE CLEAR", "ステージクリア！", Hex(0xFFFFF0), Hex(0xFFC040), Hex(0xFFD07A));
    // Each message takes 192 rows, so this one starts where the first ends, and the bonus panel
    // follows at 384.
    message(192, "GAME OVER", "力つきてしまった…", Hex(0xE8E8F0), Hex(0xA03040), Hex(0x8A1A2A));
    {
        CellScope panel(cr, 0, 384, 369, 100);
        PaintPanel(cr, 0, 0, 369, 100, kPanelBody, 0.8, kGold, 8);
        TextStyle label = LabelStyle(20);
        DrawText(cr, "クリアボーナス", 18, 24, label);
        DrawText(cr, "撃破経験値", 18, 82, label);
        // The digits land in x 243-362 of rows 0-32 and 58-90: keep them plain.
        for (double y : {2.0, 60.0}) {
            RoundRectPath(cr, 240, y, 124, 30, 4);
            Source(cr, {0, 0, 0}, 0.35);
            cairo_fill(cr);
        }
        // The rule lies in the gap between the two digit plates, which cover rows 2-32 and 60-90.
        cairo_move_to(cr, 14, 45);
        cairo_line_to(cr, 355, 45);
        cairo_set_line_width(cr, 1);
        Source(cr, kGold, 0.5);
        cairo_stroke(cr);
    }
}

void DrawMeter(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    // Radar scope at (288, 0)-(432, 140), the player at (75, 62).
    {
        CellScope radar(cr, 288, 0, 144, 140);
        const double cx = 75;
        const double cy = 62;
        // The marked square is the disc's bounding box, 2 * 58 on a side, and must follow the
        // radius.
        MarkPatterned(cr, cx - 58, cy - 58, 116, 116);
        cairo_arc(cr, cx, cy, 58, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 58);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.3, 0.25, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.15, 0.15, 0.85);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Source(cr, Hex(0x5AE0B0), 0.35);
        cairo_set_line_width(cr, 1);
        for (double r : {18.0, 36.0}) {
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_stroke(cr);
        }
        // Both lines go into one path and are stroked once, so the translucent colour does not
        // double where they cross. They reach 54 texels out, which is the inner edge of the rim
        // below.
        cairo_move_to(cr, cx - 54, cy);
        cairo_line_to(cr, cx + 54, cy);
        cairo_move_to(cr, cx, cy - 54);
        cairo_line_to(cr, cx, cy + 54);
        cairo_stroke(cr);
        // A 4-wide dark ring at radius 56 covers 54-58 and so hides the disc's edge. The 1.5-wide
        // gold ring over it leaves a dark line on both sides. The arc is repeated because
        // cairo_stroke consumes the path.
        cairo_arc(cr, cx, cy, 56, 0, 2 * kPi);
        cairo_set_line_width(cr, 4);
        Source(cr, Hex(0x2A3A4A));
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 56, 0, 2 * kPi);
        cairo_set_line_width(cr, 1.5);
        Source(cr, kGold);
        cairo_stroke(cr);
        // The player's marker.
        cairo_move_to(cr, cx, cy - 4);
        cairo_line_to(cr, cx + 3.5, cy + 3);
        cairo_line_to(cr, cx - 3.5, cy + 3);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0x7AF0FF), Hex(0x0A2A2A), 0.8);
    }
    // The enemy dot: two texels of the same colour.
    cairo_rectangle(cr, 432, 0, 2, 2);
    // The dot is placed in sheet coordinates, just right of the radar cell (288 + 144 = 432). Its
    // whole-number edges give it no blended border.
    Source(cr, Hex(0xFF4444));
    cairo_fill(cr);

    // Gauges: an empty and a full state of each, pixel-aligned; the fill is the lower
    // part of the full state drawn over the empty one.
    auto gauge = [&](double x, double y, bool full, bool hp) {
        CellScope g(cr, x, y, 135, 229);
        // The two kinds mirror each other: HP has its vial on the left (16-50) with the label to
        // its right, MP has it on the right (85-119) with the label to its left.
        const double vx = hp ? 16 : 85; // the vial's left edge
        const Rgb liquid = hp ? Hex(0xE8304A) : Hex(0x3A7AFF);
        // Number plate: the font writes "%4d/%4d" at (12, 201) or (27, 201).
        PaintPanel(cr, hp ? 4 : 19, 194, 112, 30, Hex(0x141830), 0.75, kGold, 5);
        // Vial.
        RoundRectPath(cr, vx, 10, 34, 178, 16);
        Source(cr, Hex(0x0A0C18), 0.7);
        cairo_fill(cr);
        if (full) {
            // The clip would otherwise stay in force and cut off the outline, shine and label
            // drawn later; the matching restore lifts it. It lies 3 texels inside the glass, so
            // the liquid spans rows 13-185.
            cairo_save(cr);
            RoundRectPath(cr, vx + 3, 13, 28, 172, 13);
            cairo_clip(cr);
            MarkPatterned(cr, vx, 10, 34, 178);
            cairo_rectangle(cr, vx, 10, 34, 178);
            // The shading runs only from left to right, so it looks the same at whatever height
            // the fill is cut.
            cairo_pattern_t* p = cairo_pattern_create_linear(vx, 0, vx + 34, 0);
            const Rgb light = Lighten(liquid, 0.45);
            const Rgb dark = Darken(liquid, 0.35);
            cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
            cairo_pattern_add_color_stop_rgb(p, 0.35, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Centres run from y 30 to 160 in steps of 26. Passing hp (1 or 0) to Hash gives the
            // two vials different x positions, while the radii use the same arguments in both.
            for (int i = 0; i < 6; ++i) {
                cairo_arc(cr, vx + 10 + Hash(i, hp) * 14, 30 + i * 26, 2 + Hash(i, 3) * 2, 0,
                          2 * kPi);
                Source(cr, {1, 1, 1}, 0.35);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        // Drawn for both states. The 3-wide stroke reaches 1.5 texels inward and the liquid starts
        // at 3, so a thin line of dark glass stays visible between them.
        RoundRectPath(cr, vx, 10, 34, 178, 16);
        cairo_set_line_width(cr, 3);
        Source(cr, Hex(0x2A2A3A));
        cairo_stroke(cr);
        RoundRectPath(cr, vx, 10, 34, 178, 16);
        cairo_set_line_width(cr, 1.2);
        Source(cr, kGold);
        cairo_stroke(cr);
        // Glass shine.
        RoundRectPath(cr, vx + 6, 18, 5, 150, 2.5);
        Source(cr, {1, 1, 1}, 0.25);
        cairo_fill(cr);
        // Label beside the vial.
        TextStyle t = LabelStyle(26);
        t.face = Face::Gothic;
        t.fill = full ? Lighten(liquid, 0.6) : Hex(0xB0B0C0);
        t.fillBottom = full ? liquid : Hex(0x707080);
        DrawText(cr, hp ? "HP" : "MP", hp ? 58 : 36, 40, t);
        PaintSparkle(cr, hp ? 74 : 58, 60, 6, full ? liquid : Hex(0x8A8A9A));
    };
    // The full state of each kind sits exactly 144 texels left of its empty one (0 and 144, 9 and
    // 153) in the same rows. Both use the same local coordinates, so a full strip fits over the
    // empty picture without a shift.
    gauge(144, 27, false, true);
    gauge(0, 27, true, true);
    gauge(153, 283, false, false);
    gauge(9, 283, true, false);
}

void DrawItemSet(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    struct Item {
        int x, y;
        bool large;
        std::uint32_t colour;
    };
    const Item items[4] = {{0, 0, false, 0xFF4A5A},
                           {16, 0, true, 0xFF3A4A},
                           {32, 0, false, 0x4A8AFF},
                           {0, 16, true, 0x3A6AFF}};
    for (const Item& it : items) {
        CellScope cell(cr, it.x, it.y, 16, 16);
        const Rgb c = Hex(it.colour);
        const double r = it.large ? 5.2 : 4.2;
        const double cy = 10;
        Glow(cr, 8, cy, 7.5, c, 0.35);
        // The neck's position follows the radius so that it overlaps the body by 0.4 texels. With
        // r = 4.2 it covers 3.4-6.2 and the body starts at 5.8.
        cairo_rectangle(cr, 6.6, cy - r - 2.4, 2.8, 2.8);
        FillOutline(cr, Hex(0xC8A070), Hex(0x4A3018), 0.5);
        cairo_arc(cr, 8, cy, r, 0, 2 * kPi);
        FillShaded(cr, 8, cy, r, c);
        cairo_arc(cr, 8, cy, r, 0, 2 * kPi);
        cairo_set_line_width(cr, 0.7);
        Source(cr, Darken(c, 0.6));
        cairo_stroke(cr);
        cairo_arc(cr, 6.4, cy - 1.5, r * 0.3, 0, 2 * kPi);
        Source(cr, {1, 1, 1}, 0.8);
        cairo_fill(cr);
        if (it.large) PaintSparkle(cr, 11.5, 5, 2.6, {1, 1, 1});
    }
}

void DrawWhiteBlack(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, canvas.Width(), 480);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
    // The black part takes whatever height is left below row 480, so a taller canvas has no
    // unpainted rows.
    cairo_rectangle(cr, 0, 480, canvas.Width(), canvas.Height() - 480);
    Source(cr, {0, 0, 0});
    cairo_fill(cr);
}

void DrawPauseSheet(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    {
        CellScope heading(cr, 0, 0, 192, 64);
        Glow(cr, 96, 32, 80, Hex(0x9AB8FF), 0.3);
        TextStyle t = LabelStyle(34);
        t.face = Face::Gothic;
        DrawText(cr, "PAUSE", 96, 38, t, Align::Centre);
        TextStyle s = CaptionStyle(13);
        DrawText(cr, "一時停止", 96, 56, s, Align::Centre);
    }
    {
        CellScope cursor(cr, 192, 0, 32, 32);
        Glow(cr, 16, 16, 15, kCursor, 0.45);
        cairo_move_to(cr, 8, 6);
        cairo_line_to(cr, 26, 16);
        cairo_line_to(cr, 8, 26);
        cairo_line_to(cr, 12, 16);
        cairo_close_path(cr);
        FillOutline(cr, kCursor, Hex(0x5A3A0A), 1.2);
    }
    const char* entries[3] = {"つづける", "やりなおす", "やめる"};
    for (int e = 0; e < 3; ++e) {
        for (int lit = 0; lit < 2; ++lit) {
            // Unlit entries fill the left column and lit ones the right, below the 64-high
            // heading. The last entry when lit is at (128, 192).
            CellScope cell(cr, 128 * lit, 64 * (e + 1), 128, 64);
            // Everything inside rows 9-55: the entry boxes overlap on screen.
            PaintPanel(cr, 4, 11, 120, 42, lit ? Hex(0x4A3A8A) : kPanelBody, lit ? 0.95 : 0.8,
                       lit ? kCursor : kGold, 8);
            TextStyle t = LabelStyle(20);
            // The lit entry keeps the bright label colours; the others are greyed so that the
            // chosen one stands out.
            if (!lit) {
                t.fill = Hex(0xC8C8D8);
                t.fillBottom = Hex(0xA0A0B8);
            }
            // The same rectangle as the panel above, so the text stays centred on it.
            DrawTextInBox(cr, entries[e], 4, 11, 120, 42, t);
        }
    }
}

} // namespace velkan::image
