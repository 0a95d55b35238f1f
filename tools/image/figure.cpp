/*
 * Paints humanoid figures as vector shapes in a unit cell, with the body centred on x = 12 and the
 * ground at y = 24, and turns finished drawings into hard-edged texels. DrawHumanoid is the
 * centre: it converts a row into a facing and a frame into swing and bob, then calls the part
 * painters from back to front, with an order that depends on the facing. The painters share no
 * state beyond the look they are given and the cairo context, whose line settings carry over from
 * one to the next. DrawCellGrid places the unit cell in the cells of a sheet and hands drawing to
 * a callback. DrawCrisp runs a painter at four times the size and lets the samples vote on the
 * colour of a texel.
 */
#include "image/figure.h"
#include "image/inked.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velkan::image {
namespace {

constexpr double kLine = kInkLine; // outline width in units
constexpr Ink kInk{0.6};

// The point (hx, hy) is the centre of the hand returned by the arm, and the weapon is painted over
// that hand. Of the poses, just Cast matters here, and it only brightens the staff's glow.
void DrawWeapon(cairo_t* cr, const FigureLook& look, double hx, double hy, Facing f, Pose pose) {
    const Rgb wood = Hex(0x7A5230);
    const Rgb metal = Hex(0xD8DCE6);
    switch (look.weapon) {
    case Weapon::Staff: {
        // Held upright and leaning out, clear of the head: a forked top with a glowing stone.
        const double tx = hx + (hx >= 12 ? 1.8 : -1.8) + f.x * 0.6;
        kInk.Limb(cr, hx - (tx - hx) * 0.3, hy + 4, tx, hy - 10, 1.5, wood);
        kInk.Limb(cr, tx - 1.2, hy - 11.8, tx, hy - 9.6, 0.8, wood);
        kInk.Limb(cr, tx + 1.2, hy - 11.8, tx, hy - 9.6, 0.8, wood);
        Glow(cr, tx, hy - 11, 3.6, look.accent, pose == Pose::Cast ? 1.0 : 0.75);
        cairo_arc(cr, tx, hy - 11, 1.5, 0, 2 * kPi);
        FillOutline(cr, Lighten(look.accent, 0.5), kInk.Outline(look.accent), 0.4);
        break;
    }
    case Weapon::Sword: {
        // The constant 1.5 keeps the blade slanted when f.x is zero and it would otherwise stand
        // upright. Facing right the tip is 7 units from the hand, facing left 4.
        const double tx = hx + f.x * 5.5 + 1.5;
        const double ty = hy - 6 + f.y * 1.5;
        kInk.Limb(cr, hx, hy, tx, ty, 1.2, metal);
        kInk.Limb(cr, hx - 1.2, hy + 0.6, hx + 1.2, hy - 0.6, 0.9, look.trim);
        break;
    }
    case Weapon::Lance: {
        const double tx = hx + f.x * 7 + 2;
        const double ty = hy - 10 + f.y * 2;
        // The butt lies on the line from tip to hand, extended by 0.3 of that length, so the pole
        // stays straight whatever the facing. Facing right, the tip is at (+9, -10) from the hand
        // and the butt at (-2.7, +3).
        kInk.Limb(cr, hx - (tx - hx) * 0.3, hy - (ty - hy) * 0.3, tx, ty, 0.9, wood);
        cairo_move_to(cr, tx, ty - 2.5);
        cairo_line_to(cr, tx + 1.1, ty + 0.8);
        cairo_line_to(cr, tx - 1.1, ty + 0.8);
        cairo_close_path(cr);
        FillOutline(cr, metal, Darken(metal, 0.5), 0.4);
        break;
    }
    case Weapon::Book:
        RoundRectPath(cr, hx - 1.8, hy - 2.2, 3.6, 3.0, 0.5);
        FillOutline(cr, look.accent, kInk.Outline(look.accent), 0.5);
        break;
    case Weapon::Orb:
        Glow(cr, hx + f.x, hy - 2.5, 3.8, look.accent, 0.8);
        cairo_arc(cr, hx + f.x, hy - 2.5, 1.4, 0, 2 * kPi);
        FillOutline(cr, Lighten(look.accent, 0.6), kInk.Outline(look.accent), 0.4);
        break;
    case Weapon::Fan:
        cairo_move_to(cr, hx, hy);
        // Angles run clockwise because y points down, so this negative range opens above the hand,
        // spanning 126 degrees. The move to the hand beforehand makes the arc a wedge.
        cairo_arc(cr, hx, hy, 3.6, -kPi * 0.95, -kPi * 0.25);
        cairo_close_path(cr);
        FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.5);
        break;
    case Weapon::Gun: {
        // A long rifle with a wooden stock.
        const double tx = hx + f.x * 6.5;
        // The barrel is foreshortened toward the viewer, with f.y moving it 3 units against the
        // 6.5 that f.x gives. The stock extends the opposite way from the hand.
        const double ty = hy + f.y * 3.0 - 0.5;
        kInk.Limb(cr, hx - f.x * 1.8, hy - f.y * 0.8 + 0.4, hx, hy, 2.0, wood);
        kInk.Limb(cr, hx, hy, tx, ty, 1.7, Hex(0x4A4A52));
        break;
    }
    case Weapon::None:
        break;
    }
}

void DrawHeadgearBack(cairo_t* cr, const FigureLook& look, double cx, double cy, double r,
                      Facing f) {
    // DrawHead calls this before the skull is painted, so the head covers the knot of the ribbon.
    if (look.headgear == Headgear::Band) {
        // Ribbon ends trailing behind the head.
        const double bx = cx - f.x * r * 0.9;
        kInk.Limb(cr, bx, cy - 0.8, bx - f.x * 2.5 + 0.8, cy + 2.5, 0.9, look.trim);
        kInk.Limb(cr, bx, cy - 0.8, bx - f.x * 2.0 - 0.9, cy + 3.2, 0.9, look.trim);
    }
}

void DrawHeadgear(cairo_t* cr, const FigureLook& look, double cx, double cy, double r, Facing f) {
    switch (look.headgear) {
    case Headgear::Band:
        // The band is a plain rectangle clipped to the head circle, which gives it round ends. The
        // save and restore pair is what removes the clip; without it the rest of the figure would
        // be cut to the head.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy - r * 0.55, 2 * r, r * 0.32);
        Source(cr, look.trim);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case Headgear::Hood: {
        // An arc is joined by a line to any current point, so a path left over from earlier
        // drawing must be dropped first.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - 0.2, r + 0.9, kPi * 0.93, kPi * 2.07);
        cairo_line_to(cr, cx + r + 0.9, cy + r * 0.5);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.35);
        // This arc runs backward over the top of the face and closes the rim into a band, leaving
        // the face open.
        cairo_arc_negative(cr, cx, cy + 0.4, r * 0.62, -0.15, kPi + 0.15);
        cairo_line_to(cr, cx - r - 0.9, cy + r * 0.5);
        cairo_close_path(cr);
        // From behind there is no opening, so the path built above is thrown away and replaced by
        // a full disc.
        if (f.y < -0.3) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r + 0.9, 0, 2 * kPi);
        }
        FillOutline(cr, Darken(look.coat, 0.1), kInk.Outline(look.coat), kLine);
        break;
    }
    case Headgear::WitchHat: {
        // A pointed hat whose tip bends back, kept low enough to stay inside the cell.
        const double brimY = cy - r * 0.45;
        EllipsePath(cr, cx, brimY, r * 1.4, r * 0.36);
        FillOutline(cr, look.coat, kInk.Outline(look.coat), kLine);
        cairo_move_to(cr, cx - r * 0.8, brimY);
        // The tip bends away from the facing but keeps a lean to the left: it ends 5.1 units left
        // of the centre when facing right and 0.1 left when facing left.
        cairo_curve_to(cr, cx - r * 0.5, brimY - r * 0.8, cx - f.x * 1.0, brimY - r * 1.0,
                       cx - f.x * 2.5 - 2.6, brimY - r * 1.1);
        cairo_curve_to(cr, cx + r * 0.1, brimY - r * 0.8, cx + r * 0.6, brimY - r * 0.6,
                       cx + r * 0.8, brimY);
        cairo_close_path(cr);
        FillOutline(cr, look.coat, kInk.Outline(look.coat), kLine);
        cairo_rectangle(cr, cx - r * 0.72, brimY - r * 0.3, r * 1.44, r * 0.26);
        Source(cr, look.trim);
        cairo_fill(cr);
        break;
    }
    case Headgear::Helmet:
        cairo_new_path(cr);
        // The half turn from pi to 2 pi is the upper half of the circle, and closing it leaves a
        // flat lower edge at cy - 0.3. The brim drawn next spans cy - 0.8 to cy + 0.3 and hides
        // that edge.
        cairo_arc(cr, cx, cy - 0.3, r + 0.5, kPi, 2 * kPi);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0x9AA0AA), Hex(0x3A3E48), kLine);
        cairo_rectangle(cr, cx - r - 0.8, cy - 0.8, 2 * r + 1.6, 1.1);
        FillOutline(cr, Hex(0x7A808A), Hex(0x3A3E48), 0.4);
        break;
    case Headgear::Crest:
        cairo_move_to(cr, cx - 1.2 - f.x, cy - r + 0.3);
        cairo_curve_to(cr, cx - f.x * 2, cy - r - 3.5, cx - f.x * 4 - 2, cy - r - 2.5,
                       cx - f.x * 5 - 2.5, cy - r - 0.5);
        cairo_curve_to(cr, cx - f.x * 3, cy - r - 0.2, cx + 1, cy - r, cx + 1.2, cy - r + 0.8);
        cairo_close_path(cr);
        FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.5);
        break;
    case Headgear::None:
        break;
    }
}

// Hair that hangs behind the head: long locks, a ponytail, twin tails. Drawn behind the
// body when the figure faces the viewer, over it otherwise (the head always covers the roots).
void DrawHairBack(cairo_t* cr, const FigureLook& look, double cx, double cy, Facing f,
                  double sway) {
    // This must stay the same radius that DrawHead computes, or the hair would no longer meet the
    // skull.
    const double r = 5.0 * look.headScale;
    const Rgb line = kInk.Outline(look.hair);
    switch (look.hairStyle) {
    case Hair::Long: {
        // Seen from the side, the locks fall behind the head's centre; from behind they stop
        // at the shoulder blades.
        const double w = r * (f.y > 0.35 ? 1.08 : (f.y < -0.35 ? 1.0 : 0.78));
        const double bottom = cy + r * (f.y > 0.35 ? 2.7 : 2.15);
        cx -= f.x * r * 0.45;
        const double lean = -f.x * 1.2 + sway * 0.5;
        cairo_move_to(cr, cx - w, cy - r * 0.1);
        cairo_curve_to(cr, cx - w - 0.6, cy + r, cx - w - 0.4 + lean, bottom - 2,
                       cx - w * 0.7 + lean, bottom);
        cairo_line_to(cr, cx - w * 0.25 + lean, bottom - 1.2);
        cairo_line_to(cr, cx + lean * 0.8, bottom + 0.2);
        cairo_line_to(cr, cx + w * 0.25 + lean, bottom - 1.2);
        cairo_line_to(cr, cx + w * 0.7 + lean, bottom);
        cairo_curve_to(cr, cx + w + 0.4 + lean, bottom - 2, cx + w + 0.6, cy + r, cx + w,
                       cy - r * 0.1);
        // Going backward from 0 to pi leads over the crown and not under the chin, so the outline
        // closes along the top of the head.
        cairo_arc_negative(cr, cx, cy - r * 0.1, w, 0, kPi);
        cairo_close_path(cr);
        FillOutline(cr, look.hair, line, kLine);
        break;
    }
    case Hair::Ponytail: {
        // Tied high at the back of the head, streaming away from the facing.
        const double bx = cx - f.x * r * 0.85;
        // The knot sits higher on a figure facing the viewer and lower on one seen from behind:
        // 3.75 and 1.75 units above the head centre with a radius of 5.
        const double by = cy - r * 0.55 - f.y * r * 0.2;
        const double ex = bx - f.x * 5.5 + sway;
        const double ey = cy + r * 2.3;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx - f.x * 4.5, by + 0.5, ex - f.x * 0.5, ey - 4, ex, ey);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 3.0 + kLine * 1.6);
        Source(cr, line);
        // The path is kept for a second, narrower stroke in the hair colour, which leaves the dark
        // line as a rim along the tail.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3.0);
        Source(cr, look.hair);
        cairo_stroke(cr);
        cairo_arc(cr, bx - f.x * 0.6, by + 0.3, 1.1, 0, 2 * kPi);
        FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.4);
        break;
    }
    case Hair::TwinTails:
        for (int side : {-1, 1}) {
            const double depth = side * f.x;
            const double bx = cx + side * r * (0.95 - std::fabs(f.x) * 0.3);
            const double by = cy - r * 0.35;
            // The tail with positive depth flares less: in profile it reaches 1.4 units outward
            // and the other one 3.0, before facing and sway are added.
            const double ex = bx + side * (2.2 - depth * 0.8) - f.x * 1.2 + sway * 0.6;
            const double ey = cy + r * 1.9;
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + side * 3.2, by + 1, ex + side * 1.0, ey - 3, ex, ey);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 2.6 + kLine * 1.6);
            Source(cr, line);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 2.6);
            Source(cr, look.hair);
            cairo_stroke(cr);
            cairo_arc(cr, bx, by, 1.0, 0, 2 * kPi);
            FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.4);
        }
        break;
    case Hair::Bun: {
        // A bun on the crown pierced by two pins.
        const double bx = cx - f.x * r * 0.45;
        const double by = cy - r * 0.92 - f.y * 0.3;
        // Both pins go into one path and are stroked before the bun, which then covers their
        // middle and leaves the ends sticking out.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, bx - side * 2.8, by + 1.0);
            cairo_line_to(cr, bx + side * 2.8, by - 1.6);
        }
        cairo_set_line_width(cr, 0.7);
        Source(cr, look.trim);
        cairo_stroke(cr);
        cairo_arc(cr, bx, by, r * 0.55, 0, 2 * kPi);
        FillOutline(cr, look.hair, line, kLine);
        break;
    }
    case Hair::Short:
    // Neither style has anything hanging behind the head; the spikes are added by DrawHead.
    case Hair::Spiky:
        break;
    }
}

// Spikes of hair standing up over the crown, swept back from the facing.
void DrawSpikes(cairo_t* cr, const FigureLook& look, double cx, double cy, Facing f) {
    const double r = 5.0 * look.headScale;
    // Five spikes spread around straight up. Bases are 0.5 radians apart and 0.6 wide, so
    // neighbours overlap without gaps, while the tips are 0.62 apart and fan out.
    for (int i = -2; i <= 2; ++i) {
        const double a = -kPi / 2 + i * 0.5 - f.x * 0.25;
        // The tips turn further against the facing than the bases do, which makes the hair look
        // swept back. Smaller angles lie to the left here, so facing right leans the spikes left.
        const double tip = -kPi / 2 + i * 0.62 - f.x * 0.45;
        const double reach = r * (1.45 - std::abs(i) * 0.08);
        cairo_move_to(cr, cx + std::cos(a - 0.3) * r * 0.8, cy + std::sin(a - 0.3) * r * 0.8);
        cairo_line_to(cr, cx + std::cos(tip) * reach, cy + std::sin(tip) * reach);
        cairo_line_to(cr, cx + std::cos(a + 0.3) * r * 0.8, cy + std::sin(a + 0.3) * r * 0.8);
        cairo_close_path(cr);
        FillOutline(cr, look.hair, kInk.Outline(look.hair), kLine * 0.8);
    }
}

// A long scarf: a band round the neck whose two ends stream behind the figure.
void DrawScarfEnds(cairo_t* cr, const FigureLook& look, double cx, double neckY, Facing f,
                   double sway) {
    for (int k = 0; k < 2; ++k) {
        const double bx = cx - f.x * 1.5 + (k ? 0.8 : -0.8);
        // From the front the two ends part to 2 units either side of the neck. In profile the
        // outward term vanishes, both stream 7.5 units backward, and the difference in ey tells
        // them apart.
        const double ex = bx - f.x * 7.5 + sway * 1.2 + (k ? 1.2 : -1.2) * (1 - std::fabs(f.x));
        const double ey = neckY + 8.5 + k * 1.2 - std::fabs(f.x) * 2.5;
        cairo_move_to(cr, bx, neckY + 0.5);
        cairo_curve_to(cr, bx - f.x * 3, neckY + 3, ex + f.x * 1.5, ey - 3, ex, ey);
        // Butt caps give the cloth a square cut. The cap has to be set here because the hair
        // painters may have left it round on this context.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_width(cr, 1.8 + kLine * 1.6);
        Source(cr, kInk.Outline(look.trim));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.8);
        Source(cr, look.trim);
        cairo_stroke(cr);
    }
}

// Paints the head from the inside out: ribbon ends, skull, then face or back hair, beard, spikes
// and finally the headgear, which must come last to lie over the hair.
void DrawHead(cairo_t* cr, const FigureLook& look, double cx, double cy, Facing f, bool eyesShut) {
    const double r = 5.0 * look.headScale;
    DrawHeadgearBack(cr, look, cx, cy, r, f);
    const bool back = f.y < -0.35;
    // Head shape.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillOutline(cr, back ? look.hair : look.skin, kInk.Outline(back ? look.hair : look.skin),
                kLine);
    if (back) {
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        FillShaded(cr, cx, cy, r, look.hair);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * 1.6, cy - r * 0.7);
            cairo_curve_to(cr, cx + i * 2.0, cy, cx + i * 1.8, cy + r * 0.5, cx + i * 1.4,
                           cy + r * 0.9);
        }
        cairo_set_line_width(cr, 0.45);
        Source(cr, Darken(look.hair, 0.3));
        cairo_stroke(cr);
    } else {
        // Hair cap, shifted away from the way the face turns.
        const double shift = -f.x * 1.5;
        // The cap outline below runs well outside the skull, and this clip trims it to a circle
        // slightly larger than the head. The restore after the fill lets the side lock and the
        // headgear reach beyond it.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r + 0.3, 0, 2 * kPi);
        cairo_clip(cr);
        cairo_new_path(cr);
        // The path takes in everything above the forehead and returns from right to left along the
        // fringe. The fringe ends take 0.3 of the shift, so they stay near the temples while the
        // middle moves.
        cairo_move_to(cr, cx - r - 1, cy + r * 0.5);
        cairo_line_to(cr, cx - r - 1, cy - r - 1);
        cairo_line_to(cr, cx + r + 1, cy - r - 1);
        cairo_line_to(cr, cx + r + 1, cy + r * 0.5);
        // Fringe: three soft scallops over the forehead.
        const double fy = cy - r * 0.15;
        cairo_line_to(cr, cx + r * 0.9 + shift * 0.3, fy + 1.2);
        cairo_curve_to(cr, cx + r * 0.6 + shift, fy - 1.2, cx + r * 0.3 + shift, fy + 0.6,
                       cx + shift, fy - 0.6);
        cairo_curve_to(cr, cx - r * 0.3 + shift, fy + 0.9, cx - r * 0.6 + shift, fy - 1.0,
                       cx - r * 0.9 + shift * 0.3, fy + 1.2);
        cairo_close_path(cr);
        FillShaded(cr, cx, cy - r * 0.5, r, look.hair);
        cairo_restore(cr);
        // Side lock on the back side of a turned head.
        if (std::fabs(f.x) > 0.3) {
            EllipsePath(cr, cx - f.x * r * 0.7, cy + 0.5, r * 0.42, r * 0.75);
            FillOutline(cr, look.hair, kInk.Outline(look.hair), 0.5);
        }
        // The hair cap has covered part of the skull's outline, so the circle is stroked once more
        // on top.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_line_width(cr, kLine);
        Source(cr, kInk.Outline(look.skin));
        cairo_stroke(cr);
        // Eyes.
        const double ey = cy + r * 0.22;
        const double centre = cx + f.x * r * 0.42;
        // The eyes move closer together as the head turns. With a radius of 5 they are 1.8 either
        // side of the centre from the front; in profile the one that remains lands at 2.1 + 1.17 +
        // 0.6 = 3.87 from the middle of the head, still inside it.
        const double spread = r * 0.36 * (1 - std::fabs(f.x) * 0.35);
        const bool profile = std::fabs(f.x) > 0.9;
        for (int side : {-1, 1}) {
            if (profile && side == (f.x > 0 ? -1 : 1)) continue;
            const double ex = centre + side * spread + (profile ? f.x * 0.6 : 0);
            // Shut eyes are small crosses, and the continue skips the pupil and its highlight.
            if (eyesShut) {
                cairo_move_to(cr, ex - 0.8, ey - 0.6);
                cairo_line_to(cr, ex + 0.8, ey + 0.6);
                cairo_move_to(cr, ex + 0.8, ey - 0.6);
                cairo_line_to(cr, ex - 0.8, ey + 0.6);
                cairo_set_line_width(cr, 0.5);
                Source(cr, look.eyes);
                cairo_stroke(cr);
                continue;
            }
            EllipsePath(cr, ex, ey, 0.75, 1.15);
            Source(cr, look.eyes);
            cairo_fill(cr);
            cairo_arc(cr, ex - 0.25, ey - 0.45, 0.32, 0, 2 * kPi);
            Source(cr, {1, 1, 1});
            cairo_fill(cr);
        }
        // Mouth and cheeks appear on rows 3, 4 and 5; a profile shows its eye alone.
        if (f.y > 0.3) {
            // Angles between 0 and pi lie in the lower half of the circle, so the arc reads as a
            // smile.
            cairo_arc(cr, centre, ey + 2.0, 0.5, 0.2, kPi - 0.2);
            cairo_set_line_width(cr, 0.4);
            Source(cr, Darken(look.skin, 0.45));
            cairo_stroke(cr);
            // Cheeks.
            for (int side : {-1, 1}) {
                Glow(cr, centre + side * spread * 1.6, ey + 1.3, 1.2, Hex(0xFF8A8A), 0.45);
            }
        }
    }
    if (look.beard && !back) {
        const double bx = cx + f.x * r * 0.35;
        cairo_move_to(cr, bx - r * 0.75, cy + r * 0.35);
        cairo_curve_to(cr, bx - r * 0.8, cy + r * 1.3, bx - r * 0.3, cy + r * 1.75, bx,
                       cy + r * 1.8);
        cairo_curve_to(cr, bx + r * 0.3, cy + r * 1.75, bx + r * 0.8, cy + r * 1.3, bx + r * 0.75,
                       cy + r * 0.35);
        cairo_curve_to(cr, bx + r * 0.3, cy + r * 0.75, bx - r * 0.3, cy + r * 0.75, bx - r * 0.75,
                       cy + r * 0.35);
        cairo_close_path(cr);
        FillOutline(cr, look.hair, kInk.Outline(look.hair), kLine * 0.8);
    }
    // A hood would be pierced by the spikes, so they are left out under it. Other headgear is
    // painted over them.
    if (look.hairStyle == Hair::Spiky && look.headgear != Headgear::Hood) {
        DrawSpikes(cr, look, cx, cy, f);
    }
    DrawHeadgear(cr, look, cx, cy, r, f);
}

// Both callers add the bob to top and pass 0 for bob, so the whole cape moves with the shoulders.
// A bob passed separately would shift the upper edge and leave the hem in place.
void DrawCape(cairo_t* cr, const FigureLook& look, double cx, double top, double bob, Facing f,
              double swing) {
    const double w = 4.6 * look.bulk;
    cairo_move_to(cr, cx - w, top + bob);
    cairo_line_to(cr, cx + w, top + bob);
    cairo_curve_to(cr, cx + w + 1.5, top + 5 + bob, cx + w + 1.2 - f.x * swing, top + 8,
                   cx + w + 0.5 - f.x * 1.5, top + 10.2);
    cairo_line_to(cr, cx - w - 0.5 - f.x * 1.5, top + 10.2);
    cairo_curve_to(cr, cx - w - 1.2 - f.x * swing, top + 8, cx - w - 1.5, top + 5 + bob, cx - w,
                   top + bob);
    cairo_close_path(cr);
    FillOutline(cr, Darken(look.coat, 0.35), kInk.Outline(look.coat), kLine);
}

} // namespace

// Rows go clockwise in steps of 45 degrees from facing away: row 0 is (0, -1), row 2 is (1, 0) to
// the right, row 4 is (0, 1) toward the viewer and row 6 is (-1, 0). The mask wraps other values,
// so 8 acts as 0. The sine of pi is not exactly zero in floating point, which is why the painters
// compare f.x with 0.01 and not with 0.
Facing FacingOfRow(int row) {
    const double a = (row & 7) * kPi / 4;
    return {std::sin(a), -std::cos(a)};
}

// Frames 0 and 2 are opposite strides and frames 1 and 3 the same passing pose; larger frame
// numbers wrap round.
double WalkSwing(int frame) {
    static constexpr double kSwing[4] = {1, 0, -1, 0};
    return kSwing[frame & 3];
}

// The body rises on the odd frames, the ones where WalkSwing is zero and the legs pass each other.
double WalkBob(int frame) {
    return (frame & 1) ? -0.7 : 0.0;
}

// Expects the unit-cell transform from EnterUnitCell. The row chooses the facing for the upright
// poses, and the frame has an effect in the Walk pose alone.
void DrawHumanoid(cairo_t* cr, const FigureLook& look, int row, int frame, Pose pose) {
    cairo_save(cr);
    if (pose == Pose::Down) {
        // Lying on the ground, head to the left, eyes shut.
        GroundShadow(cr, 12, 23.5, 11, 2.6, 0.35);
        // Read from the last call up, this centres the figure's point (12, 14) on the origin,
        // shrinks it, turns it a quarter to the left and sets it down at (12, 20.5). A head at
        // (12, 8.4) ends near (6.8, 20.5). The shadow is painted before the turn so that it stays
        // flat on the ground.
        cairo_translate(cr, 12, 20.5);
        cairo_rotate(cr, -kPi / 2);
        cairo_scale(cr, 0.92, 0.92);
        cairo_translate(cr, -12, -14);
        // The lying figure is drawn as a front view whatever row was asked for.
        row = 4;
        frame = 1;
    } else {
        GroundShadow(cr, 12, 24, 6.5 * look.bulk, 2.2, 0.38);
    }
    const Facing f = FacingOfRow(row);
    const double swing = pose == Pose::Walk ? WalkSwing(frame) : 0.0;
    double bob = pose == Pose::Walk ? WalkBob(frame) : 0.0;
    if (pose == Pose::Rest) bob = 1.6;
    const double cx = 12;
    // The hips follow the bob but the feet do not, so the legs take up the difference: a resting
    // body sinks by 1.6 and its legs get shorter.
    const double hipY = 18.2 + bob;
    // The feet stand 1.5 from the centre line in profile and 2.5 in a straight front or back view.
    const double lat = 1.5 + 1.0 * std::fabs(f.y);
    const double hs = look.height;
    const bool back = f.y < -0.35;

    if (pose == Pose::Charge) {
        // Charging: a bright aura and a barrier arc ahead of the body.
        Glow(cr, cx, 15, 12, look.accent, 0.85);
        const Facing ahead = FacingOfRow(row);
        cairo_save(cr);
        cairo_translate(cr, cx + ahead.x * 3, 15 + ahead.y * 2);
        // The arc is defined around straight up, the direction of row 0, and turned by 45 degrees
        // per row, so it lies ahead of the figure: row 2 brings it to the right.
        cairo_rotate(cr, row * kPi / 4);
        cairo_arc(cr, 0, 0, 9.5, -kPi * 0.8, -kPi * 0.2);
        cairo_set_line_width(cr, 1.6);
        Source(cr, Lighten(look.accent, 0.6), 0.95);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // A cape seen from the front hangs behind everything else; so do long hair and a scarf.
    if (look.cape && !back) DrawCape(cr, look, cx, 12.8 + bob + (1 - hs) * 3, 0, f, swing);
    // A shorter figure keeps its hips and lowers head and shoulders together: a height of 0.8
    // moves both down by 0.6. The same term appears wherever the shoulder line is worked out, and
    // the copies must agree.
    const double headY = 8.4 + bob + (1 - hs) * 3;
    const double headX = cx + f.x * 0.4;
    // Profiles are neither back nor facingViewer. Their cape therefore hangs behind the body,
    // while their hair and scarf ends are drawn over it.
    const bool facingViewer = f.y > 0.35;
    // Hair and scarf swing against the stride, which makes them seem to trail behind it.
    const double sway = -swing * 0.6;
    if (facingViewer) {
        DrawHairBack(cr, look, headX, headY, f, sway);
        if (look.scarf) DrawScarfEnds(cr, look, cx, 12.8 + bob + (1 - hs) * 3, f, sway);
    }

    // Legs: the one further from the viewer first.
    const double legW = 2.3 * std::sqrt(look.bulk);
    for (int pass = 0; pass < 2; ++pass) {
        for (int side : {-1, 1}) {
            const double depth = side * f.x; // > 0: this leg is toward the back
            // One leg satisfies the bracketed test and the other does not, so the passes draw one
            // leg apiece. With f.x near zero there is no further leg, and side -1 goes first.
            if ((pass == 0) != (depth > 0.01 || (std::fabs(f.x) < 0.01 && side < 0))) continue;
            const double s = swing * side;
            const double fx = cx + side * lat * (1 - std::fabs(f.x) * 0.5) + f.x * s * 2.2;
            const double fy = 23.6 + f.y * s * 1.5 - (s > 0 ? s * 1.3 : 0.0);
            // At rest the feet come up while the hips go down: the leg shrinks from 23.6 - 18.2 =
            // 5.4 units to 21.8 - 19.8 = 2.0, which reads as crouching.
            const double kneeUp = pose == Pose::Rest ? 1.8 : 0;
            kInk.Limb(cr, cx + side * lat * 0.8, hipY, fx, fy - kneeUp, legW, look.legs);
            EllipsePath(cr, fx + f.x * 0.5, fy - kneeUp + 0.1, 1.5, 0.95);
            FillOutline(cr, Darken(look.legs, 0.35), Darken(look.legs, 0.7), 0.4);
        }
    }
    const double shoulderY = 12.8 + bob + (1 - hs) * 3;
    if (look.robe) {
        // A long robe from the waist to the ankles, its hem swinging with the stride.
        const double top = hipY - 1.5;
        // The hem has a fixed height, so a bobbing body stretches the robe and does not lift it
        // off the feet.
        const double hem = 23.2;
        const double w = 3.9 * look.bulk;
        cairo_move_to(cr, cx - w * 1.02, top);
        cairo_line_to(cr, cx + w * 1.02, top);
        cairo_line_to(cr, cx + w * 1.42 + swing * f.x * 0.6, hem);
        cairo_curve_to(cr, cx + w * 0.5, hem + 0.9, cx - w * 0.5, hem + 0.9,
                       cx - w * 1.42 + swing * f.x * 0.6, hem);
        cairo_close_path(cr);
        FillOutline(cr, Darken(look.coat, 0.1), kInk.Outline(look.coat), kLine);
        cairo_move_to(cr, cx - w * 1.38 + swing * f.x * 0.6, hem - 0.9);
        cairo_curve_to(cr, cx - w * 0.5, hem, cx + w * 0.5, hem, cx + w * 1.38 + swing * f.x * 0.6,
                       hem - 0.9);
        cairo_set_line_width(cr, 0.9);
        Source(cr, look.trim);
        cairo_stroke(cr);
    }

    // Back arm (behind the body when turned).
    const double bw = 3.9 * look.bulk;
    // Draws one arm and returns the centre of its hand, which is where DrawWeapon attaches. The
    // swing term has the opposite sign to that of the leg on the same side.
    auto arm = [&](int side) {
        const double sx = cx + side * bw * (1 - std::fabs(f.x) * 0.35);
        // Casting raises both hands by 3 units and, in turned views, pushes them up to 2.5 toward
        // the facing.
        const double reach = pose == Pose::Cast ? -3.0 : 0.0;
        const double hx =
            sx + side * 0.8 - f.x * swing * side * 1.6 + f.x * (pose == Pose::Cast ? 2.5 : 0);
        const double hy = shoulderY + 5.0 + reach - f.y * swing * side * 0.4;
        kInk.Limb(cr, sx, shoulderY + 0.8, hx, hy, 1.9, look.coat);
        cairo_arc(cr, hx, hy, 1.05, 0, 2 * kPi);
        FillOutline(cr, look.skin, kInk.Outline(look.skin), 0.45);
        return std::pair<double, double>(hx, hy);
    };
    const int weaponSide = f.x > 0.01 ? 1 : (f.x < -0.01 ? -1 : 1);
    const int backSide = std::fabs(f.x) > 0.01 ? -weaponSide : -1;
    std::pair<double, double> backHand{0, 0};
    // In turned views the far arm goes down before the torso, which then overlaps it. Straight
    // views draw both arms after the torso.
    if (std::fabs(f.x) > 0.01) backHand = arm(backSide);

    // Body.
    const double bodyTop = shoulderY;
    const double bodyBottom = hipY + 0.8;
    cairo_move_to(cr, cx - bw, bodyTop + 1.0);
    cairo_curve_to(cr, cx - bw, bodyTop - 0.4, cx + bw, bodyTop - 0.4, cx + bw, bodyTop + 1.0);
    cairo_line_to(cr, cx + bw * 1.08, bodyBottom);
    cairo_curve_to(cr, cx + bw * 0.5, bodyBottom + 0.9, cx - bw * 0.5, bodyBottom + 0.9,
                   cx - bw * 1.08, bodyBottom);
    cairo_close_path(cr);
    // A copy of the torso path is kept so that the stroke after the shaded fill follows exactly
    // the same shape. The copy belongs to this function and has to be destroyed after use.
    cairo_path_t* body = cairo_copy_path(cr);
    FillShaded(cr, cx, bodyTop + 2, 6, look.coat);
    cairo_append_path(cr, body);
    cairo_set_line_width(cr, kLine);
    Source(cr, kInk.Outline(look.coat));
    cairo_stroke(cr);
    cairo_path_destroy(body);
    if (look.skirt) {
        cairo_move_to(cr, cx - bw * 1.0, hipY - 1.2);
        cairo_line_to(cr, cx + bw * 1.0, hipY - 1.2);
        cairo_line_to(cr, cx + bw * 1.45, hipY + 2.6);
        cairo_curve_to(cr, cx + bw * 0.5, hipY + 3.4, cx - bw * 0.5, hipY + 3.4, cx - bw * 1.45,
                       hipY + 2.6);
        cairo_close_path(cr);
        FillOutline(cr, Darken(look.coat, 0.12), kInk.Outline(look.coat), kLine);
    }
    // Belt and collar in the trim colour.
    cairo_rectangle(cr, cx - bw * 1.02, hipY - 1.5, bw * 2.04, 1.1);
    // The belt comes after the torso and skirt because it hides the skirt's upper edge: it spans
    // hipY - 1.5 to hipY - 0.4 and the skirt starts at hipY - 1.2.
    Source(cr, look.trim);
    cairo_fill(cr);
    if (!back) {
        cairo_move_to(cr, cx - 1.8 + f.x * 1.2, bodyTop + 0.2);
        cairo_line_to(cr, cx + f.x * 1.2, bodyTop + 2.6);
        cairo_line_to(cr, cx + 1.8 + f.x * 1.2, bodyTop + 0.2);
        cairo_set_line_width(cr, 0.9);
        Source(cr, look.trim);
        cairo_stroke(cr);
    }
    // From behind, the cape covers torso and belt; scarf, hair and both or the nearer arm are
    // painted over it afterwards.
    if (look.cape && back) DrawCape(cr, look, cx, shoulderY, 0, f, swing);
    if (!facingViewer) {
        if (look.scarf) DrawScarfEnds(cr, look, cx, shoulderY, f, sway);
        DrawHairBack(cr, look, headX, headY, f, sway);
    }
    if (look.scarf) {
        // The wrap round the neck.
        RoundRectPath(cr, cx - 2.6, shoulderY - 0.9, 5.2, 1.9, 0.8);
        FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.5);
    }

    // Front arm(s) and the weapon.
    std::pair<double, double> hand;
    if (std::fabs(f.x) > 0.01) {
        hand = arm(weaponSide);
    } else {
        backHand = arm(-1);
        hand = arm(1);
    }
    (void)backHand;
    // A fallen figure carries no weapon.
    if (pose != Pose::Down) {
        if (back) {
            // Seen from behind, the weapon is mostly hidden by the body: draw it first-ish.
            DrawWeapon(cr, look, hand.first, hand.second, f, pose);
        } else {
            DrawWeapon(cr, look, hand.first, hand.second, f, pose);
        }
    }

    // Head.
    DrawHead(cr, look, headX, headY, f, pose == Pose::Down);
    if (pose == Pose::Rest) {
        // Breathless puffs.
        for (int i = 0; i < 3; ++i) {
            // The puffs grow from 0.6 to 1.1 in radius as they rise to the right of the head, on
            // the same side for all facings.
            cairo_arc(cr, cx + 6.5 + i * 1.6, headY - 3 - i * 1.4, 0.6 + i * 0.25, 0, 2 * kPi);
            Source(cr, {1, 1, 1}, 0.75);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void EnterUnitCell(cairo_t* cr, int w, int h) {
    const double ground = h / 2.0 + 8;
    // Small cells keep the unit scale; larger ones leave room for horns and hats.
    const double scale = w <= 24 ? 1.0 : (ground - 0.5) / 24.5;
    // For cells wider than 24, the scale makes unit y = -0.5 land half a texel below the top edge.
    // A 48 by 48 cell has its ground at 32 and a scale of 31.5 / 24.5, about 1.29.
    cairo_translate(cr, w / 2.0 - 12 * scale, ground - 24 * scale);
    cairo_scale(cr, scale, scale);
}

void DrawCellGrid(cairo_t* cr, int w, int h, int columns, int rows,
                  const std::function<void(cairo_t*, int, int)>& draw) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            CellScope cell(cr, c * w, r * h, w, h);
            EnterUnitCell(cr, w, h);
            // The callback receives the row before the column, although the sizes and counts above
            // are given horizontally first.
            draw(cr, r, c);
        }
    }
}

void DrawCellGrid(Canvas& canvas, int w, int h, int columns, int rows,
                  const std::function<void(cairo_t*, int, int)>& draw) {
    DrawCellGrid(canvas.Cr(), w, h, columns, rows, draw);
}

// Replaces the whole canvas, since all its texels are written, transparent ones included. The
// painter works in canvas coordinates. The canvas must be an image surface with 32 bits per texel,
// because its memory is written directly.
void DrawCrisp(Canvas& canvas, const std::function<void(cairo_t*)>& paint) {
    constexpr int kFine = 4;
    const int w = canvas.Width();
    const int h = canvas.Height();
    cairo_surface_t* fine = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * kFine, h * kFine);
    cairo_t* cr = cairo_create(fine);
    // Without antialiasing a shape's edge covers a sample fully or not at all, so the samples
    // carry pure colours that can be compared in the vote. Glows still bring partial alpha.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_scale(cr, kFine, kFine);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(fine);
    const unsigned char* src = cairo_image_surface_get_data(fine);
    const int srcStride = cairo_image_surface_get_stride(fine);
    cairo_surface_t* target = canvas.Surface();
    // Pending drawing must reach the memory before it is touched directly, and the surface is
    // marked dirty after the loop so that cairo notices the change.
    cairo_surface_flush(target);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const int dstStride = cairo_image_surface_get_stride(target);
    constexpr int kCount = kFine * kFine;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t keys[kCount];
            int solid = 0;
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < kCount; ++k) {
                const int sx = x * kFine + k % kFine;
                const int sy = y * kFine + k / kFine;
                const std::uint32_t px =
                    *reinterpret_cast<const std::uint32_t*>(src + sy * srcStride + sx * 4);
                // All samples add to these premultiplied sums, faint ones too, because the
                // averaging branch needs them.
                for (int c = 0; c < 4; ++c)
                    sum[c] += (px >> (8 * c)) & 0xFF;
                const std::uint32_t a = px >> 24;
                // Samples below about 90 percent alpha get no vote. This also keeps zero out of
                // the division below.
                if (a < 230) continue;
                // Colour key on the 4-bit grid, un-premultiplied.
                std::uint32_t key = 0;
                for (int c = 0; c < 3; ++c) {
                    // Adding half of the alpha rounds to nearest: a channel of 120 at alpha 240
                    // becomes (30600 + 120) / 240 = 128.
                    const std::uint32_t v = (((px >> (8 * c)) & 0xFF) * 255 + a / 2) / a;
                    key |= QuantiseChannel(static_cast<int>(std::min(v, 255u))) << (8 * c);
                }
                keys[solid] = key;
                ++solid;
            }
            std::uint32_t out;
            // At least 8 of the 16 samples must be solid for the texel to become opaque. That also
            // means there is a key to pick whenever the vote runs.
            if (solid * 2 >= kCount) {
                int best = 0;
                int bestVotes = 0;
                for (int i = 0; i < solid; ++i) {
                    int votes = 0;
                    for (int j = 0; j < solid; ++j)
                        votes += keys[j] == keys[i];
                    // The strict comparison lets the colour met first in scan order win a tie, so
                    // the result is repeatable.
                    if (votes > bestVotes) {
                        bestVotes = votes;
                        best = i;
                    }
                }
                out = 0xFF000000u | keys[best];
            } else {
                // Mostly empty texels keep a soft average, rounded to nearest and still
                // premultiplied, as the surface format needs. Four opaque white samples give (1020
                // + 8) / 16 = 64 in all four channels.
                out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= ((sum[c] + kCount / 2) / kCount) << (8 * c);
            }
            *reinterpret_cast<std::uint32_t*>(dst + y * dstStride + x * 4) = out;
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(fine);
}

} // namespace velkan::image
