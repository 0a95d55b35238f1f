// Fiends on bodies of their own: the imp (hunched, pot-bellied, bat-winged, with a big-eared
// head and a barbed tail) and the ogre shaman (a huge stooping brute with a small tusked head
// sunk between its shoulders, long arms and a totem staff).
#include <cmath>

#include "image/creatures.h"
#include "image/figure.h"
#include "image/inked.h"

namespace velkan::image {
namespace {

constexpr double kLine = kInkLine; // outline width in units
// This file inks its fiends through one shared Ink value, so limbs, shaded shapes and outlines
// derived from a fill colour take their settings from here; the value differs from the 0.6 used
// for the humanoid figures.
constexpr Ink kInk{0.62};

// A pair of glowing eyes with a dark slit, on whole texels.
void SlitEyes(cairo_t* cr, double cx, double cy, Facing f, double gap, Rgb iris) {
    // The eight facings give f.y values of 0, about 0.71 or 1 in either direction, so this cut-off
    // singles out rows 7, 0 and 1, where the back of the head is turned to the viewer.
    if (f.y < -0.35) return;
    for (int side : {-1, 1}) {
        // In pure profile the far eye is dropped: facing right (f.x = 1) skips side -1. On a
        // diagonal |f.x| is about 0.71, so both eyes stay.
        if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
        // The pair shifts toward the facing and closes up as the head turns. With a gap of 1.5,
        // the eyes sit at cx - 1.5 and cx + 1.5 from the front, and the one left in right profile
        // sits at cx + 1.65 + 0.825.
        const double ex = cx + f.x * gap * 1.1 + side * gap * (1 - std::fabs(f.x) * 0.45);
        cairo_rectangle(cr, ex - 0.75, cy - 0.6, 1.5, 1.3);
        Source(cr, iris);
        cairo_fill(cr);
        cairo_rectangle(cr, ex - 0.2 + f.x * 0.3, cy - 0.6, 0.45, 1.3);
        Source(cr, Hex(0x180808));
        cairo_fill(cr);
    }
}

void BatWings(cairo_t* cr, double cx, double y, Facing f, int frame, double span, Rgb skin) {
    // Since y grows downward, the negative value on odd frames lifts the wing tips, 2.4 units
    // higher than on even frames.
    const double beat = (frame & 1) ? -1.6 : 0.8;
    for (int side : {-1, 1}) {
        // Turning shortens both wings, and the one on the side being faced shrinks further. With a
        // span of 8.5 both are 8.5 long from the front; in profile the leading wing is about 3.9
        // and the trailing one about 5.5.
        const double s = span * (1 - std::fabs(f.x) * 0.35) * (side * f.x > 0.3 ? 0.7 : 1.0);
        const double rootX = cx + side * 1.2 - f.x * 1.0;
        const double tipX = rootX + side * s;
        const double tipY = y - 5.0 + beat;
        cairo_move_to(cr, rootX, y);
        cairo_line_to(cr, tipX, tipY);
        // The trailing edge is three scallops walking back from the tip by 0.3 of the length at a
        // time, so the last one ends a tenth of the length from the root. Changing the count or
        // the step moves that end, which the next line joins to the root.
        for (int k = 1; k <= 3; ++k) {
            const double x = tipX - side * s * 0.3 * k;
            cairo_curve_to(cr, x + side * s * 0.2, tipY + 3 + k, x + side * s * 0.05, tipY + 4 + k,
                           x, tipY + 5.2 + k * 0.8);
        }
        cairo_line_to(cr, rootX, y + 3.2);
        cairo_close_path(cr);
        kInk.Shaded(cr, rootX + side * 2, y - 1, s * 0.7, skin);
        // The ribs run from the root and the tip to just under the first two scallop joints. They
        // are laid over the finished membrane, in its outline colour.
        cairo_move_to(cr, rootX, y);
        cairo_line_to(cr, tipX - side * s * 0.3, tipY + 6.8);
        cairo_move_to(cr, tipX - side * 0.3, tipY + 0.4);
        cairo_line_to(cr, tipX - side * s * 0.6, tipY + 7.6);
        cairo_set_line_width(cr, 0.45);
        Source(cr, kInk.Outline(skin));
        cairo_stroke(cr);
    }
}

void BarbedTail(cairo_t* cr, double cx, double y, Facing f, double sway, Rgb skin) {
    // The tail curls to the side opposite the facing. Straight front and back views have no such
    // side and fall to the right, and the 0.1 margin keeps rounding noise in f.x from choosing for
    // them.
    const double dir = f.x > 0.1 ? -1 : 1;
    const double ex = cx + dir * 7.5 + sway;
    const double ey = y - 2.5;
    cairo_move_to(cr, cx - f.x * 1.2, y);
    cairo_curve_to(cr, cx + dir * 3, y + 4.5, ex - dir * 1.5, ey + 4, ex, ey);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.1 + kLine * 1.6);
    Source(cr, kInk.Outline(skin));
    // The outline comes from stroking one curve twice, wide and dark, then narrow in the skin
    // colour. The path has to survive the first stroke, hence the preserving call; the rim left
    // showing is 0.8 * kLine on either side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.1);
    Source(cr, skin);
    cairo_stroke(cr);
    cairo_move_to(cr, ex, ey - 2.4);
    cairo_line_to(cr, ex + dir * 1.9, ey + 0.6);
    cairo_line_to(cr, ex - dir * 1.4, ey + 0.8);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xD03A2A), kInk.Outline(Hex(0xD03A2A)), 0.5);
}

} // namespace

// Works in unit-cell coordinates, with the body centred on x = 12 and the ground at y = 24, so the
// caller must have set that transform. Parts are painted back to front, and the order of the calls
// decides what hides what.
void DrawImp(cairo_t* cr, Rgb skin, Rgb wing, Rgb eyes, int row, int frame) {
    const Facing f = FacingOfRow(row);
    const bool back = f.y < -0.35;
    const double swing = WalkSwing(frame);
    const double bob = WalkBob(frame);
    const double cx = 12;
    GroundShadow(cr, cx, 24, 5.2, 1.9, 0.38);
    const Rgb belly = Lighten(skin, 0.35);
    const Rgb horn = Hex(0xEDE2C8);
    // Body and head ride on the bob while the feet are placed from a fixed ground height, so the
    // legs stretch and fold as the body rises.
    const double bodyY = 17.6 + bob;
    const double headY = 11.2 + bob;
    // Seen from the front or the side, wings and tail belong behind the body and go down first.
    // Back views draw them after the belly instead, so that they cover it.
    if (!back) {
        BatWings(cr, cx, bodyY - 3.2, f, frame, 8.5, wing);
        BarbedTail(cr, cx, bodyY + 2.4, f, -swing * 0.8, skin);
    }
    // Crooked legs: a thigh bent forward, a thin shin back to a clawed foot.
    for (int pass = 0; pass < 2; ++pass) {
        for (int side : {-1, 1}) {
            const double depth = side * f.x;
            // The test holds for one leg and fails for the other, so either leg is drawn in one
            // pass and the further one comes first. Facing right, side 1 has depth 1 and goes in
            // pass 0. In straight views f.x is near zero and side -1 goes first by convention.
            if ((pass == 0) != (depth > 0.01 || (std::fabs(f.x) < 0.01 && side < 0))) continue;
            const double s = swing * side;
            const double hx = cx + side * 1.8 * (1 - std::fabs(f.x) * 0.5);
            const double fx = hx + side * 0.6 + f.x * s * 2.0;
            // The stride moves the foot along the facing, and the leg with positive s is lifted as
            // well. Facing the viewer, s = 1 gives 23.6 + 1.2 - 1.2 = 23.6 and s = -1 gives 22.4.
            const double fy = 23.6 + f.y * s * 1.2 - (s > 0 ? s * 1.2 : 0.0);
            const double kx = hx + f.x * 1.6 + side * 0.9;
            const double ky = bodyY + 3.0;
            kInk.Limb(cr, hx, bodyY + 1.5, kx, ky, 1.7, skin);
            kInk.Limb(cr, kx, ky, fx, fy - 0.4, 1.2, skin);
            for (int t = -1; t <= 1; ++t)
                kInk.Limb(cr, fx, fy, fx + t * 0.8 + f.x * 1.0, fy + 0.6, 0.35, horn);
        }
    }
    // The pot belly.
    EllipsePath(cr, cx + f.x * 0.4, bodyY, 3.6, 3.9);
    kInk.Shaded(cr, cx - 0.8, bodyY - 1.2, 4.2, skin);
    if (!back) {
        EllipsePath(cr, cx + f.x * 1.3, bodyY + 0.6, 2.0 * (1 - std::fabs(f.x) * 0.4), 2.4);
        Source(cr, belly);
        cairo_fill(cr);
    }
    if (back) {
        BatWings(cr, cx, bodyY - 3.0, f, frame, 8.5, wing);
        BarbedTail(cr, cx, bodyY + 2.4, f, -swing * 0.8, skin);
    }
    // Long thin arms hanging to the knees, with claws.
    for (int side : {-1, 1}) {
        // The sign is opposite to that of the leg on the same side, so arms and legs swing in
        // counterstep.
        const double s = -swing * side;
        const double sx = cx + side * 3.2 * (1 - std::fabs(f.x) * 0.35);
        const double hx = sx + side * 1.3 + f.x * s * 1.4;
        const double hy = bodyY + 3.6 - f.y * s * 0.4;
        kInk.Limb(cr, sx, bodyY - 2.6, hx, hy, 1.2, skin);
        for (int t = -1; t <= 1; ++t)
            kInk.Limb(cr, hx, hy, hx + t * 0.7 + side * 0.3, hy + 1.5, 0.35, horn);
    }
    // The head: wide, low, with long ears swept out, horns and a grin.
    const double hx = cx + f.x * 1.0;
    // The ears go down before the head ellipse so that it covers their inner ends.
    for (int side : {-1, 1}) {
        const double ex = hx + side * 3.6 * (1 - std::fabs(f.x) * 0.4) - f.x * 0.8;
        cairo_move_to(cr, ex, headY - 1.2);
        cairo_line_to(cr, ex + side * 4.2 - f.x * 1.2, headY - 3.2);
        cairo_line_to(cr, ex - side * 0.2, headY + 1.2);
        cairo_close_path(cr);
        kInk.Shaded(cr, ex, headY - 1, 3, skin, 0.55);
    }
    EllipsePath(cr, hx, headY, 4.3, 3.8);
    kInk.Shaded(cr, hx - 1, headY - 1.2, 4.5, skin);
    // The horns are drawn after the head, unlike the ears, so their bases sit on top of the skull.
    for (int side : {-1, 1}) {
        const double bx = hx + side * 1.8 - f.x * 0.6;
        cairo_move_to(cr, bx - 0.8, headY - 3.0);
        cairo_curve_to(cr, bx + side * 0.2, headY - 5.2, bx + side * 1.2, headY - 5.8,
                       bx + side * 1.8, headY - 6.6);
        cairo_curve_to(cr, bx + side * 1.3, headY - 4.6, bx + 0.9, headY - 3.6, bx + 0.8,
                       headY - 2.8);
        cairo_close_path(cr);
        FillOutline(cr, horn, Hex(0x5A4A3A), 0.45);
    }
    SlitEyes(cr, hx, headY - 0.3, f, 1.5, eyes);
    // Profiles have f.y near zero and are left out here, so the grin appears on the three rows
    // turned toward the viewer.
    if (f.y > 0.3) {
        // A wide grin with two fangs.
        const double mx = hx + f.x * 1.2;
        cairo_move_to(cr, mx - 2.2, headY + 1.5);
        cairo_curve_to(cr, mx - 1, headY + 2.9, mx + 1, headY + 2.9, mx + 2.2, headY + 1.5);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0x3A0A10), Hex(0x200408), 0.35);
        for (int side : {-1, 1}) {
            cairo_rectangle(cr, mx + side * 1.1 - 0.5, headY + 1.5, 1.0, 0.9);
            Source(cr, Hex(0xFFF8E8));
            cairo_fill(cr);
        }
    }
}

// Uses the same unit cell as the imp. The glow colour goes to the charm on the staff, while the
// eyes have a fixed yellow of their own.
void DrawOgre(cairo_t* cr, Rgb skin, Rgb cloth, Rgb glow, int row, int frame) {
    const Facing f = FacingOfRow(row);
    const bool back = f.y < -0.35;
    const double swing = WalkSwing(frame);
    const double bob = WalkBob(frame) * 0.8;
    const double cx = 12;
    GroundShadow(cr, cx, 24, 8.5, 2.6, 0.42);
    const Rgb belly = Lighten(skin, 0.25);
    const Rgb bone = Hex(0xEDE2C8);
    const double bodyY = 15.6 + bob;
    // The staff is carried on the side being faced; straight views use side 1. Comparing with
    // -0.01 instead of 0 keeps rounding noise from moving it to the other hand.
    const int ws = f.x < -0.01 ? -1 : 1;

    // Everything is placed from the hand position passed in by the arm, so the whole staff follows
    // the swing and the bob.
    auto staff = [&](double hx, double hy) {
        // A totem staff: a gnarled pole topped with a horned skull and a burning charm.
        const double tx = hx + ws * 1.2 + f.x * 0.8;
        kInk.Limb(cr, hx - ws * 0.4, hy + 5.5, tx, hy - 11.5, 1.3, Hex(0x5A3A22));
        EllipsePath(cr, tx, hy - 12.6, 1.9, 1.7);
        FillOutline(cr, bone, Hex(0x5A4A3A), 0.5);
        for (int side : {-1, 1}) {
            kInk.Limb(cr, tx + side * 1.4, hy - 13.2, tx + side * 2.8, hy - 15.0, 0.6, bone);
        }
        cairo_rectangle(cr, tx - 1.0, hy - 12.9, 0.8, 0.7);
        cairo_rectangle(cr, tx + 0.3, hy - 12.9, 0.8, 0.7);
        Source(cr, Hex(0x201010));
        cairo_fill(cr);
        Glow(cr, tx, hy - 15.2, 3.6, glow, 0.9);
        cairo_rectangle(cr, tx - 0.7, hy - 15.9, 1.4, 1.4);
        Source(cr, Lighten(glow, 0.6));
        cairo_fill(cr);
    };
    // The elbow is fixed to the shoulder and the swing reaches the hand alone, so just the forearm
    // moves. A holding hand is raised by 1.5, and the staff is drawn last so that its pole crosses
    // over the fist.
    auto arm = [&](int side, bool holds) {
        const double s = -swing * side;
        const double sx = cx + side * 6.0 * (1 - std::fabs(f.x) * 0.35);
        const double ex = sx + side * 1.4;
        const double ey = bodyY + 1.5;
        const double hx = sx + side * 1.0 + f.x * s * 1.6;
        const double hy = bodyY + 6.2 - f.y * s * 0.5 - (holds ? 1.5 : 0);
        kInk.Limb(cr, sx, bodyY - 3.0, ex, ey, 3.2, skin);
        kInk.Limb(cr, ex, ey, hx, hy, 2.8, skin);
        cairo_arc(cr, hx, hy, 1.9, 0, 2 * kPi);
        kInk.Shaded(cr, hx - 0.4, hy - 0.4, 2, skin, 0.55);
        // A bone band round the wrist.
        kInk.Limb(cr, ex - 1.3, ey + 1.8, ex + 1.3, ey + 1.8, 0.7, bone);
        if (holds) staff(hx, hy);
    };

    // Legs: short, thick and bowed.
    for (int pass = 0; pass < 2; ++pass) {
        for (int side : {-1, 1}) {
            const double depth = side * f.x;
            if ((pass == 0) != (depth > 0.01 || (std::fabs(f.x) < 0.01 && side < 0))) continue;
            const double s = swing * side;
            const double hx = cx + side * 3.0 * (1 - std::fabs(f.x) * 0.5);
            const double fx = hx + side * 0.8 + f.x * s * 2.0;
            const double fy = 23.4 + f.y * s * 1.2 - (s > 0 ? s * 1.0 : 0.0);
            kInk.Limb(cr, hx, bodyY + 3.5, fx, fy - 0.8, 3.0, skin);
            EllipsePath(cr, fx + f.x * 0.6, fy, 2.2, 1.1);
            FillOutline(cr, Darken(skin, 0.3), kInk.Outline(skin), 0.5);
        }
    }
    // When the body is turned, the arm away from the staff goes behind the barrel of the body.
    // Straight views skip this call and draw both arms at the end, so no arm is painted twice.
    if (std::fabs(f.x) > 0.01) arm(-ws, false);
    // The stooping barrel of a body, its belly and a loincloth.
    EllipsePath(cr, cx + f.x * 0.8, bodyY, 6.6, 6.0);
    kInk.Shaded(cr, cx - 1.5, bodyY - 2.5, 7, skin);
    if (!back) {
        EllipsePath(cr, cx + f.x * 1.8, bodyY + 1.6, 3.8 * (1 - std::fabs(f.x) * 0.35), 3.6);
        Source(cr, belly);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 4.6, bodyY + 3.4);
    cairo_line_to(cr, cx + 4.6, bodyY + 3.4);
    // Two of the hem's points shift with the stride, scaled by f.x, so the cloth sways in turned
    // views and hangs still in straight ones.
    cairo_line_to(cr, cx + 3.2 + swing * f.x * 0.4, bodyY + 7.2);
    cairo_line_to(cr, cx + 0.6, bodyY + 6.2);
    cairo_line_to(cr, cx - 1.4 + swing * f.x * 0.4, bodyY + 7.4);
    cairo_line_to(cr, cx - 3.6, bodyY + 6.4);
    cairo_close_path(cr);
    FillOutline(cr, cloth, kInk.Outline(cloth), kLine);
    cairo_rectangle(cr, cx - 4.8, bodyY + 2.9, 9.6, 1.1);
    FillOutline(cr, Hex(0x5A3A22), Hex(0x2A1A10), 0.4);
    // The head, small and low between the shoulders: brow, tusks, horns.
    const double hx = cx + f.x * 2.6;
    // The head centre lies just inside the top of the body ellipse, which is what sinks it between
    // the shoulders. Facing the viewer without bob, it is at 15.6 - 5.8 + 0.6 = 10.4, and the body
    // starts at 9.6.
    const double hy = bodyY - 5.8 + f.y * 0.6;
    if (!back) {
        // A necklace of teeth.
        for (int i = -2; i <= 2; ++i) {
            const double tx = hx + i * 1.2;
            // The middle tooth hangs 0.6 lower than the outer two, which bends the row into a
            // curve below the chin.
            const double ty = hy + 3.4 + (2 - std::abs(i)) * 0.3;
            cairo_move_to(cr, tx - 0.5, ty);
            cairo_line_to(cr, tx + 0.5, ty);
            cairo_line_to(cr, tx, ty + 1.3);
            cairo_close_path(cr);
            FillOutline(cr, bone, Hex(0x5A4A3A), 0.3);
        }
    }
    // These horns are drawn before the head, so the skull covers their roots.
    for (int side : {-1, 1}) {
        const double bx = hx + side * 2.0 - f.x * 0.6;
        cairo_move_to(cr, bx - 0.9, hy - 1.8);
        cairo_curve_to(cr, bx + side * 0.8, hy - 3.4, bx + side * 2.4, hy - 3.0, bx + side * 3.2,
                       hy - 4.6);
        cairo_curve_to(cr, bx + side * 2.6, hy - 2.4, bx + side * 1.2, hy - 1.2, bx + 0.9,
                       hy - 1.0);
        cairo_close_path(cr);
        FillOutline(cr, bone, Hex(0x5A4A3A), 0.45);
    }
    EllipsePath(cr, hx, hy, 3.4, 3.0);
    kInk.Shaded(cr, hx - 0.8, hy - 1, 3.5, skin);
    if (!back) {
        // The heavy brow and the eyes under it, the tusks from the jaw.
        cairo_rectangle(cr, hx - 2.6 + f.x * 0.8, hy - 1.4, 5.2 - std::fabs(f.x) * 1.6, 0.9);
        Source(cr, Darken(skin, 0.4));
        cairo_fill(cr);
        SlitEyes(cr, hx + f.x * 0.4, hy - 0.1, f, 1.1, Hex(0xFFE040));
        for (int side : {-1, 1}) {
            // The far tusk is dropped in profile by the same rule SlitEyes uses for the far eye,
            // so the two agree.
            if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
            const double tx = hx + f.x * 1.2 + side * 1.3 * (1 - std::fabs(f.x) * 0.4);
            cairo_move_to(cr, tx - 0.5, hy + 1.9);
            cairo_line_to(cr, tx + 0.5, hy + 1.9);
            cairo_line_to(cr, tx + side * 0.4, hy - 0.2);
            cairo_close_path(cr);
            FillOutline(cr, bone, Hex(0x5A4A3A), 0.3);
        }
    }
    // The staff arm comes after the head, so the staff stays in front of the figure even in back
    // views.
    if (std::fabs(f.x) > 0.01) {
        arm(ws, true);
    } else {
        arm(-ws, false);
        arm(ws, true);
    }
}

} // namespace velkan::image
