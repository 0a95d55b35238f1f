/*
 * Paints single animation frames of the monsters with cairo, in units where the body is centred on
 * x = 12 and the ground lies at y = 24. Each creature starts with its ground shadow and then
 * layers its parts from back to front, so moving a step changes what covers what. The row becomes
 * a facing that shifts features sideways and, for most creatures, hides the face when seen from
 * behind. The frame number feeds small cycles for bobbing, flapping or pulsing. Larger bodies save
 * their path before shading so the same shape can be outlined afterwards.
 */
#include "image/creatures.h"

#include <cmath>

#include "image/figure.h"

namespace velkan::image {
namespace {

// Outline width of the main bodies; smaller details use thinner lines, from 0.35 to 0.6.
constexpr double kLine = 0.75;

// Draws a pair of eyes around (cx, cy), moved towards the facing and closer together as the head
// turns. With spread 2.2 and f.x = 1 the pair is centred 2.42 to the right with a half gap of
// 1.21, and the one eye left sits at cx + 3.63. The angry flag adds a brow stroke over each eye
// drawn. Call it after the head or body is finished, since it paints straight on top.
void Eyes(cairo_t* cr, double cx, double cy, Facing f, double spread, double size, Rgb iris,
          bool angry) {
    if (f.y < -0.35) return; // seen from behind
    const double centre = cx + f.x * spread * 1.1;
    const double gap = spread * (1 - std::fabs(f.x) * 0.45);
    for (int side : {-1, 1}) {
        // Near a full profile the far eye would sit behind the head, so it is left out.
        if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
        const double ex = centre + side * gap;
        EllipsePath(cr, ex, cy, size, size * 1.2);
        FillOutline(cr, {1, 1, 1}, Hex(0x202020), 0.35);
        // The iris slides towards the facing inside the white, so the gaze follows the direction
        // of movement.
        cairo_arc(cr, ex + f.x * size * 0.3, cy + size * 0.15, size * 0.55, 0, 2 * kPi);
        Source(cr, iris);
        cairo_fill(cr);
        if (angry) {
            cairo_move_to(cr, ex - side * size * 1.2, cy - size * 1.6);
            cairo_line_to(cr, ex + side * size * 1.1, cy - size * 0.9);
            cairo_set_line_width(cr, 0.55);
            Source(cr, Hex(0x201010));
            cairo_stroke(cr);
        }
    }
}

} // namespace

// The body is one closed path from the left foot over the tip to the right foot and back along a
// slightly bulging base. In the air the squash cycle is replaced by a fixed, stretched shape, and
// only the lift varies with the frame.
void DrawSlime(cairo_t* cr, Rgb body, int row, int frame, bool inAir) {
    // A jelly drop whose tip bends away from the way it moves.
    const Facing f = FacingOfRow(row);
    const double squash[4] = {1.0, 0.88, 1.08, 0.94};
    const double s = inAir ? 0.85 : squash[frame & 3];
    const double lift = inAir ? 5.0 + (frame & 1) * 1.2 : 0.0;
    // The shadow stays on the ground line and becomes smaller and fainter in the air, which shows
    // the height of the jump.
    GroundShadow(cr, 12, 24, inAir ? 5.0 : 7.0, inAir ? 1.6 : 2.3, inAir ? 0.25 : 0.4);
    // Dividing by the square root of s widens the drop as it flattens, so on the ground w * w * h
    // stays constant. Frame 1 has s = 0.88, giving a half width of about 7.25 and a height of 9.68
    // instead of 6.8 and 11.
    const double w = 6.8 / std::sqrt(s);
    const double h = 11.0 * s * (inAir ? 1.2 : 1);
    const double base = 24 - lift;
    const double tipX = 12 - f.x * 2.5 + (frame == 1 ? 0.6 : frame == 3 ? -0.6 : 0);
    cairo_move_to(cr, 12 - w, base);
    cairo_curve_to(cr, 12 - w - 0.8, base - h * 0.55, 12 - w * 0.4, base - h * 0.7, tipX, base - h);
    cairo_curve_to(cr, 12 + w * 0.4, base - h * 0.7, 12 + w + 0.8, base - h * 0.55, 12 + w, base);
    cairo_curve_to(cr, 12 + w * 0.5, base + 0.9, 12 - w * 0.5, base + 0.9, 12 - w, base);
    cairo_close_path(cr);
    // The outline must lie over the core and bubbles drawn next, so the shape is copied now,
    // before shading and the inner details replace the current path. The copy belongs to this
    // function and is freed with cairo_path_destroy after the stroke.
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, 12, base - h * 0.4, w, body);
    // A darker core and bubbles inside the jelly.
    EllipsePath(cr, 12 + f.x * 1.2, base - h * 0.3, w * 0.45, h * 0.22);
    Source(cr, Darken(body, 0.3), 0.7);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The middle bubble sits 1.8 higher than its neighbours, and the radii fall from 0.7 to
        // 0.5. Subtracting f.x lets the bubbles lag behind the movement.
        cairo_arc(cr, 12 + (i - 1) * 2.6 - f.x, base - 1.6 - (i % 2) * 1.8, 0.7 - i * 0.1, 0,
                  2 * kPi);
        Source(cr, Lighten(body, 0.6), 0.9);
        cairo_fill(cr);
    }
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    EllipsePath(cr, 12 - w * 0.4, base - h * 0.6, w * 0.18, h * 0.13);
    Source(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    Eyes(cr, 12, base - h * 0.4, f, 2.2, 1.1, Hex(0x201030), true);
}

// Works like the smaller slime, with the same trade of height for width, but the top edge is built
// from three lobes and the base from moving drips. The crown and the eyes come after the body
// outline so that neither is crossed by it.
void DrawSlimeKing(cairo_t* cr, Rgb body, int row, int frame, bool inAir) {
    // A great lumpy jelly with three lobes, a nucleus, drips round its base and a crown.
    const Facing f = FacingOfRow(row);
    const double squash[4] = {1.0, 0.92, 1.05, 0.96};
    const double s = inAir ? 0.88 : squash[frame & 3];
    const double lift = inAir ? 4.0 + (frame & 1) : 0.0;
    GroundShadow(cr, 12, 24, inAir ? 7.0 : 10.5, inAir ? 2.0 : 2.8, inAir ? 0.25 : 0.42);
    const double w = 9.6 / std::sqrt(s);
    const double h = 12.5 * s;
    const double base = 24 - lift;
    const double top = base - h;
    cairo_move_to(cr, 12 - w, base);
    cairo_curve_to(cr, 12 - w - 1.2, base - h * 0.5, 12 - w * 0.9, top + 2.5, 12 - w * 0.55,
                   top + 2.2);
    // The two curves meet at (12, top + 0.6), a shallow dip between two bumps, which the crown
    // later covers.
    cairo_curve_to(cr, 12 - w * 0.45, top - 0.6, 12 - w * 0.1, top - 0.6, 12, top + 0.6);
    cairo_curve_to(cr, 12 + w * 0.1, top - 0.6, 12 + w * 0.45, top - 0.6, 12 + w * 0.55, top + 2.2);
    cairo_curve_to(cr, 12 + w * 0.9, top + 2.5, 12 + w + 1.2, base - h * 0.5, 12 + w, base);
    // Drips along the base.
    for (int i = 3; i >= -3; --i) {
        const double x = 12 + i * w / 3.5;
        const double drip = (i + frame) % 2 == 0 ? 1.4 : 0.5;
        cairo_curve_to(cr, x + w / 7, base + 0.3, x + w / 10, base + drip, x, base + drip);
    }
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, 12, base - h * 0.45, w * 1.1, body);
    EllipsePath(cr, 12 + f.x * 2, base - h * 0.35, w * 0.35, h * 0.2);
    Source(cr, Darken(body, 0.45), 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 12 + f.x * 2 - 0.8, base - h * 0.4, 1.0, 0, 2 * kPi);
    Source(cr, Lighten(body, 0.5), 0.8);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // The hash takes the bubble's index and not the frame, so bubbles keep their relative
        // places and just stretch with w and h as the body is squashed.
        cairo_arc(cr, 12 + Hash(i, 3) * w * 1.2 - w * 0.6, base - 1.5 - Hash(i, 4) * h * 0.5,
                  0.5 + Hash(i, 5) * 0.5, 0, 2 * kPi);
        Source(cr, Lighten(body, 0.65), 0.85);
        cairo_fill(cr);
    }
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    EllipsePath(cr, 12 - w * 0.5, base - h * 0.62, w * 0.14, h * 0.12);
    Source(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    // The crown, sunk into the middle lobe.
    const Rgb gold = Hex(0xF2C14E);
    // The crown is placed from the top of the body, so it rides up and down with the squash and
    // the jump.
    const double cy = top + 1.4;
    cairo_move_to(cr, 12 - 3.4, cy + 1.4);
    cairo_line_to(cr, 12 - 3.6, cy - 2.2);
    cairo_line_to(cr, 12 - 1.8, cy - 0.6);
    cairo_line_to(cr, 12, cy - 3.0);
    cairo_line_to(cr, 12 + 1.8, cy - 0.6);
    cairo_line_to(cr, 12 + 3.6, cy - 2.2);
    cairo_line_to(cr, 12 + 3.4, cy + 1.4);
    cairo_close_path(cr);
    FillOutline(cr, gold, Darken(gold, 0.6), 0.5);
    cairo_arc(cr, 12, cy + 0.2, 0.7, 0, 2 * kPi);
    Source(cr, Hex(0xE0304A));
    cairo_fill(cr);
    Eyes(cr, 12, base - h * 0.5, f, 3.0, 1.3, Hex(0x201030), true);
}

// Everything solid is built by the rock helper, and the walk moves those stones: legs first, then
// the far arm, torso, seams, near arm and head. The facing decides which arm counts as far.
void DrawGolem(cairo_t* cr, Rgb stone, Rgb glow, int row, int frame) {
    // A hulking stone giant: a boulder torso, heavy arms ending in rock fists, stubby legs
    // and a small head sunk between the shoulders, with fire in its seams.
    const Facing f = FacingOfRow(row);
    const bool back = f.y < -0.35;
    const double swing = WalkSwing(frame);
    const double bob = WalkBob(frame) * 0.6;
    GroundShadow(cr, 12, 24, 10, 3.0, 0.45);
    const Rgb dark = Darken(stone, 0.35);
    // Builds an uneven seven-sided stone around (cx, cy), shades it and outlines it. Angle and
    // corner distances come from the seed alone, so a part keeps its shape from frame to frame.
    // Callers pass a different seed for each part, so that the stones do not look alike.
    auto rock = [&](double cx, double cy, double rx, double ry, int seed, Rgb c) {
        // With no current point, the first cairo_line_to acts as a move, so the stone is not
        // joined to an earlier path.
        cairo_new_path(cr);
        for (int i = 0; i < 7; ++i) {
            const double a = i * 2 * kPi / 7 + Hash(seed, 1) * 0.8;
            const double k = 0.85 + 0.2 * Hash(seed, i);
            cairo_line_to(cr, cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k);
        }
        cairo_close_path(cr);
        cairo_path_t* path = cairo_copy_path(cr);
        FillShaded(cr, cx, cy, std::max(rx, ry), c);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, kLine);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Source(cr, Darken(c, 0.65));
        cairo_stroke(cr);
        cairo_path_destroy(path);
    };
    // Legs: short pillars.
    for (int side : {-1, 1}) {
        // The two legs get opposite signs, and the one with the positive value is also raised, so
        // one foot lifts while the other stays down.
        const double s = swing * side;
        rock(12 + side * 3.6 + f.x * s * 1.2, 22.2 + f.y * s * 0.6 - (s > 0 ? s * 0.8 : 0), 2.8,
             2.4, 20 + side, dark);
    }
    // Arms: the far one first, then the torso, then the near one.
    auto arm = [&](int side) {
        // The minus sign swings an arm against the leg on its own side, as in a natural walk.
        const double s = -swing * side;
        const double sx = 12 + side * 7.2 * (1 - std::fabs(f.x) * 0.3);
        const double hx = sx + side * 0.8 + f.x * s * 1.5;
        const double hy = 19.5 + bob - f.y * s * 0.5;
        rock(sx, 11.5 + bob, 3.4, 3.0, 30 + side, stone);
        rock((sx + hx) / 2, (11.5 + hy) / 2 + bob, 2.4, 3.0, 40 + side, dark);
        rock(hx, hy, 3.2, 2.8, 50 + side, stone);
    };
    const int nearSide = f.x > 0.01 ? 1 : -1;
    // A turned golem has its far arm behind the torso. Facing straight on or away there is no far
    // arm, and both are drawn after the torso further down.
    if (std::fabs(f.x) > 0.01) arm(-nearSide);
    rock(12, 14 + bob, 7.2, 6.4, 60, stone);
    // Glowing seams across the torso.
    if (!back) {
        cairo_move_to(cr, 8.5, 11 + bob);
        cairo_line_to(cr, 11, 14 + bob);
        cairo_line_to(cr, 10, 17 + bob);
        // The second branch starts at (11, 14), a corner of the first, so the seam forks there.
        cairo_move_to(cr, 11, 14 + bob);
        cairo_line_to(cr, 15, 13 + bob);
        cairo_line_to(cr, 16.5, 16.5 + bob);
    } else {
        cairo_move_to(cr, 9, 10 + bob);
        cairo_line_to(cr, 12.5, 13 + bob);
        cairo_line_to(cr, 14.5, 17.5 + bob);
    }
    cairo_set_line_width(cr, 0.9);
    Source(cr, glow);
    cairo_stroke(cr);
    if (std::fabs(f.x) > 0.01) {
        arm(nearSide);
    } else {
        arm(-1);
        arm(1);
    }
    // The head, sunk between the shoulders.
    const double hx = 12 + f.x * 2.0;
    // From behind, the head sits 0.6 lower, sinking deeper between the shoulders.
    const double hy = 8.0 + bob + (back ? 0.6 : 0);
    rock(hx, hy, 3.2, 2.8, 70, Lighten(stone, 0.08));
    if (!back) {
        for (int side : {-1, 1}) {
            if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
            const double ex = hx + f.x * 1.2 + side * 1.2 * (1 - std::fabs(f.x) * 0.4);
            Glow(cr, ex, hy + 0.2, 1.6, glow, 0.8);
            cairo_rectangle(cr, ex - 0.55, hy - 0.2, 1.1, 0.7);
            Source(cr, Lighten(glow, 0.6));
            cairo_fill(cr);
        }
    }
}

// Layers four legs, the body, a mane and then either the tusked head or a tail, depending on
// whether the front can be seen. The legs are drawn before the body so that it covers their upper
// ends.
void DrawBeast(cairo_t* cr, Rgb body, Rgb tusk, int row, int frame) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 8, 2.6, 0.4);
    const double swing = WalkSwing(frame);
    const double bob = WalkBob(frame) * 0.8;
    // Body axis along the facing, foreshortened vertically.
    const double ax = f.x * 4.0;
    const double ay = f.y * 2.0;
    const Rgb dark = Darken(body, 0.35);
    for (int leg = 0; leg < 4; ++leg) {
        const double along = (leg < 2 ? 1 : -1) * 0.7;
        const double side = (leg % 2 ? 1 : -1);
        // Diagonal pairs move together in a trot: legs 0 and 3 take +swing, legs 1 and 2 take
        // -swing. Legs 0 and 1 are the front pair, and odd numbers are on the right.
        const double s = swing * (leg % 2 == (leg < 2 ? 0 : 1) ? 1 : -1);
        // The sideways distance shrinks as the beast turns: 3.6 from the body axis when facing
        // straight on, but 1.0 in profile, where the legs nearly line up.
        const double lx = 12 + ax * along + side * (2.6 * std::fabs(f.y) + 1.0) + f.x * s * 1.4;
        const double ly = 23.2 + ay * along * 0.6 + f.y * s * 0.6;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, lx, ly - 5 + bob);
        cairo_line_to(cr, lx, ly);
        cairo_set_line_width(cr, 3.6);
        Source(cr, Darken(dark, 0.3));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2.6);
        Source(cr, dark);
        cairo_stroke(cr);
    }
    const double bx = 12;
    const double by = 17.5 + bob;
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_rotate(cr, std::atan2(ay, ax == 0 && ay == 0 ? 1 : ax) * 0.25);
    EllipsePath(cr, 0, 0, 6.5 + std::fabs(f.x) * 1.5, 5.0);
    // Restoring the matrix does not discard the path, and the points already added stay tilted.
    // Copying it after the restore means the copy is appended under the same matrix, and the
    // outline lands exactly on the shaded body.
    cairo_restore(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, bx, by, 7, body);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    // Bristly mane along the back.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, bx + i * 1.6 - 0.8, by - 4.2 + std::fabs(i) * 0.4);
        cairo_line_to(cr, bx + i * 1.6, by - 6.4 + std::fabs(i) * 0.6);
        cairo_line_to(cr, bx + i * 1.6 + 0.8, by - 4.2 + std::fabs(i) * 0.4);
    }
    Source(cr, Darken(body, 0.45));
    cairo_fill(cr);
    if (f.y > -0.35) {
        // Head toward the viewer side with tusks.
        const double hx = bx + f.x * 5.0;
        const double hy = by + 0.5 + f.y * 1.6;
        cairo_arc(cr, hx, hy, 3.6, 0, 2 * kPi);
        FillOutline(cr, Lighten(body, 0.1), Darken(body, 0.6), kLine);
        EllipsePath(cr, hx + f.x * 2.0, hy + 1.2, 1.8, 1.3);
        FillOutline(cr, Lighten(body, 0.35), Darken(body, 0.6), 0.5);
        for (int side : {-1, 1}) {
            cairo_move_to(cr, hx + side * 1.6 + f.x * 1.4, hy + 1.6);
            cairo_curve_to(cr, hx + side * 2.6 + f.x * 1.6, hy + 1.0, hx + side * 2.8 + f.x * 1.8,
                           hy - 0.4, hx + side * 2.5 + f.x * 1.8, hy - 1.4);
            cairo_set_line_width(cr, 0.9);
            Source(cr, tusk);
            cairo_stroke(cr);
        }
        Eyes(cr, hx, hy - 1.2, f, 1.4, 0.8, Hex(0xD02010), true);
    } else {
        // The tail is shifted against the facing, onto the end nearer the viewer when the beast
        // walks away.
        EllipsePath(cr, bx - f.x * 6.0, by + 0.5, 1.0, 1.6);
        Source(cr, Darken(body, 0.5));
        cairo_fill(cr);
    }
}

// The wings go down first, so the round body covers where they join it, and the ears and eyes
// follow on top.
void DrawBat(cairo_t* cr, Rgb body, Rgb wing, int row, int frame) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 5.5, 1.8, 0.3);
    const double cy = 10.5 + (frame == 1 ? -0.8 : frame == 3 ? 0.8 : 0);
    const double flap[4] = {-0.6, 0.1, 0.7, 0.1};
    const double a = flap[frame & 3];
    for (int side : {-1, 1}) {
        const double span = 10.0 * (1 - std::fabs(f.x) * 0.25);
        // Positive values raise the tip because y grows downwards: frame 0 puts it at cy + 3 and
        // frame 2 at cy - 3.5. Frames 1 and 3 share the middle position, so the beat goes up and
        // down evenly.
        const double tipY = cy - 5 * a;
        cairo_move_to(cr, 12 + side * 2, cy - 1);
        cairo_curve_to(cr, 12 + side * span * 0.5, cy - 4 - 3 * a, 12 + side * span, tipY - 2,
                       12 + side * span, tipY);
        cairo_curve_to(cr, 12 + side * span * 0.8, tipY + 2.5, 12 + side * span * 0.6, tipY + 1.5,
                       12 + side * span * 0.45, cy + 2.5 - a);
        cairo_curve_to(cr, 12 + side * span * 0.35, cy + 1, 12 + side * span * 0.2, cy + 2.5,
                       12 + side * 2, cy + 2);
        cairo_close_path(cr);
        FillOutline(cr, wing, Darken(wing, 0.6), 0.6, 0.95);
    }
    cairo_arc(cr, 12, cy, 3.6, 0, 2 * kPi);
    FillOutline(cr, body, Darken(body, 0.6), kLine);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 12 + side * 1.2, cy - 3.0);
        cairo_line_to(cr, 12 + side * 2.6, cy - 5.6);
        cairo_line_to(cr, 12 + side * 3.0, cy - 2.2);
        cairo_close_path(cr);
        FillOutline(cr, body, Darken(body, 0.6), 0.5);
    }
    Eyes(cr, 12, cy - 0.2, f, 1.4, 0.85, Hex(0xE02020), true);
}

// Built mostly from overlapping glows with no outline around the core, so the light has soft
// edges. The eyes are drawn without brows.
void DrawWisp(cairo_t* cr, Rgb glow, int row, int frame) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 4.5, 1.5, 0.28);
    const double cy = 11 + std::sin(frame * kPi / 2) * 0.9;
    // Flame tail streaming away from the facing.
    for (int i = 3; i >= 1; --i) {
        Glow(cr, 12 - f.x * i * 2.2, cy - f.y * i * 1.4 + i * 0.8, 3.6 - i * 0.6, glow,
             0.55 - i * 0.1);
    }
    Glow(cr, 12, cy, 8, glow, 0.6);
    for (int side : {-1, 1}) {
        const double flap = (frame % 2 ? 0.5 : -0.2);
        EllipsePath(cr, 12 + side * 4.5, cy - 2 - flap, 3.2, 1.5);
        Source(cr, Lighten(glow, 0.6), 0.75);
        cairo_fill(cr);
    }
    cairo_arc(cr, 12, cy, 3.4, 0, 2 * kPi);
    FillShaded(cr, 12, cy, 3.4, Lighten(glow, 0.4));
    Eyes(cr, 12, cy + 0.2, f, 1.3, 0.7, Darken(glow, 0.7), false);
}

// The tentacles are drawn before the ball, which hides their roots, because these start 3 below
// its centre and inside its radius of 5.5. The front view then adds white, iris, pupil and
// highlight in that order.
void DrawFloatingEye(cairo_t* cr, Rgb body, Rgb iris, int row, int frame) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 5, 1.7, 0.3);
    const double cy = 10 + (frame % 2) * 0.7;
    for (int i = 0; i < 4; ++i) {
        const double x0 = 12 + (i - 1.5) * 2.2;
        // Adding i shifts each tentacle's phase by one radian, so they do not sway in step, and a
        // quarter turn per frame makes the motion repeat after four frames. The two control points
        // use opposite signs, which bends the strand into an S.
        const double wave = std::sin(frame * kPi / 2 + i) * 1.2;
        cairo_move_to(cr, x0, cy + 3);
        cairo_curve_to(cr, x0 + wave, cy + 6, x0 - wave, cy + 8, x0 + wave * 0.5, cy + 11);
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Source(cr, Darken(body, 0.2));
        cairo_stroke(cr);
    }
    cairo_arc(cr, 12, cy, 5.5, 0, 2 * kPi);
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, 12, cy, 5.5, body);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    if (f.y < -0.35) {
        // Back: a row of spines.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, 12 + i * 2.5 - 0.8, cy - 2);
            cairo_line_to(cr, 12 + i * 2.5, cy - 6.8);
            cairo_line_to(cr, 12 + i * 2.5 + 0.8, cy - 2);
        }
        Source(cr, Darken(body, 0.4));
        cairo_fill(cr);
        // The eye itself faces away here, so nothing below applies; the copied path has already
        // been freed.
        return;
    }
    const double ex = 12 + f.x * 2.4;
    const double ey = cy + f.y * 0.9;
    EllipsePath(cr, ex, ey, 3.4 * (1 - std::fabs(f.x) * 0.3), 3.4);
    FillOutline(cr, Hex(0xF4F0E8), Hex(0x503030), 0.5);
    // Iris and pupil shift a little further than the white, 0.6 and 0.7 at full profile, which
    // makes the eyeball look round. The highlight keeps its fixed offset to the upper left, like a
    // light that does not turn with the creature.
    cairo_arc(cr, ex + f.x * 0.6, ey, 1.9, 0, 2 * kPi);
    Source(cr, iris);
    cairo_fill(cr);
    cairo_arc(cr, ex + f.x * 0.7, ey, 0.9, 0, 2 * kPi);
    Source(cr, Hex(0x100808));
    cairo_fill(cr);
    cairo_arc(cr, ex - 0.6, ey - 1.0, 0.5, 0, 2 * kPi);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
}

void DrawDart(cairo_t* cr, Rgb body, Rgb wing, int row, int frame) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 5, 1.6, 0.3);
    const double cy = 10.5 + (frame % 2 ? -0.6 : 0.4);
    cairo_save(cr);
    cairo_translate(cr, 12, cy);
    // The dart is modelled with its nose up, and a positive angle turns clockwise on screen, so
    // row 0 points up and row 2, at 90 degrees, points right. One drawing thus serves all rows.
    // The shadow is drawn before this and does not turn.
    cairo_rotate(cr, row * kPi / 4);
    // Scaling after the rotation call acts on the model's own axes, so the body is shortened
    // lengthwise whichever way it points: the nose at -7.5 ends up 6.375 from the centre.
    cairo_scale(cr, 1, 0.85);
    // Odd frames pull the wing tips in from 9.5 to 7.125 while the whole dart sits 1.0 higher, so
    // flap and bob go together.
    const double flap = (frame % 2) ? 0.75 : 1.0;
    // Swept wings.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 1.0, -1.5);
        cairo_line_to(cr, side * 9.5 * flap, 3.5);
        cairo_line_to(cr, side * 7.0 * flap, 5.0);
        cairo_line_to(cr, side * 1.2, 2.5);
        cairo_close_path(cr);
        FillOutline(cr, wing, Darken(wing, 0.6), 0.5);
    }
    // Body, nose forward (up before the rotation).
    cairo_move_to(cr, 0, -7.5);
    cairo_curve_to(cr, 3.4, -4, 3.2, 3, 0, 6.5);
    cairo_curve_to(cr, -3.2, 3, -3.4, -4, 0, -7.5);
    cairo_close_path(cr);
    FillOutline(cr, body, Darken(body, 0.6), 0.6);
    cairo_arc(cr, 0, -3.4, 1.0, 0, 2 * kPi);
    Source(cr, Hex(0xFFE04A));
    cairo_fill(cr);
    cairo_restore(cr);
    (void)f;
}

// The base and dome look the same for every row; the barrel and the sensor light show the
// direction. The mortar flag gives a thicker, shorter barrel that points upwards.
void DrawTurret(cairo_t* cr, Rgb body, Rgb light, int row, int frame, bool mortar) {
    const Facing f = FacingOfRow(row);
    GroundShadow(cr, 12, 24, 8.5, 2.8, 0.45);
    // Base.
    EllipsePath(cr, 12, 22, 8, 3.2);
    FillOutline(cr, Darken(body, 0.3), Darken(body, 0.7), kLine);
    cairo_rectangle(cr, 4, 19, 16, 3);
    FillVertical(cr, 19, 22, Darken(body, 0.1), Darken(body, 0.3));
    EllipsePath(cr, 12, 19, 8, 3.2);
    FillOutline(cr, body, Darken(body, 0.6), kLine);
    // Barrel pointing along the facing.
    const double bx = 12 + f.x * (mortar ? 4.5 : 9.5);
    const double by = 14 + f.y * (mortar ? 2.5 : 5.5) - (mortar ? 4.0 : 0);
    auto barrel = [&] {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 12, 14);
        cairo_line_to(cr, bx, by);
        cairo_set_line_width(cr, mortar ? 5.0 : 3.4);
        Source(cr, Darken(body, 0.7));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, mortar ? 3.6 : 2.2);
        Source(cr, Hex(0x5A5E68));
        cairo_stroke(cr);
    };
    // A barrel pointing away from the viewer is drawn before the dome and partly hidden by it;
    // otherwise it is drawn after and lies on top. The two conditions exclude each other, so it is
    // painted exactly once.
    if (f.y < 0) barrel();
    // Dome.
    cairo_new_path(cr);
    cairo_arc(cr, 12, 16, 5.5, kPi, 2 * kPi);
    cairo_line_to(cr, 17.5, 18.5);
    cairo_curve_to(cr, 15, 20, 9, 20, 6.5, 18.5);
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, 12, 15, 6, Lighten(body, 0.1));
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    if (f.y >= 0) barrel();
    // Sensor light blinking with the frame.
    const bool lit = frame % 2 == 0;
    // Even frames add a halo and a bright lens, odd frames show the lens dark, so the light blinks
    // at half the frame rate.
    if (lit) Glow(cr, 12 + f.x * 2.5, 14.5 + f.y, 3.0, light, 0.8);
    cairo_arc(cr, 12 + f.x * 2.5, 14.5 + f.y, 1.1, 0, 2 * kPi);
    Source(cr, lit ? Lighten(light, 0.5) : Darken(light, 0.4));
    cairo_fill(cr);
}

// Takes no row because the nest looks the same from every side. A single pulse value, 0 to 1 and
// back over four frames, drives the halo, the height of the mound, the openings and the veins
// together.
void DrawNest(cairo_t* cr, Rgb body, Rgb glow, int frame) {
    const double pulse[4] = {0.0, 0.5, 1.0, 0.5};
    const double p = pulse[frame & 3];
    GroundShadow(cr, 12, 24, 10.5, 3.2, 0.45);
    // Drawn before the mound, so it shows as a halo around it. The radius grows from 9 to 11.5 and
    // the strength from 0.3 to 0.6.
    Glow(cr, 12, 17, 9 + p * 2.5, glow, 0.3 + 0.3 * p);
    cairo_move_to(cr, 1.5, 24);
    cairo_curve_to(cr, 2, 15, 7, 10.5 - p * 0.6, 12, 10.5 - p * 0.6);
    cairo_curve_to(cr, 17, 10.5 - p * 0.6, 22, 15, 22.5, 24);
    cairo_curve_to(cr, 16, 25.5, 8, 25.5, 1.5, 24);
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, 12, 16, 11, body);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, kLine);
    Source(cr, Darken(body, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    // Glowing openings and veins.
    const double holes[3][2] = {{8, 18}, {15.5, 16}, {12, 21.5}};
    for (const auto& h : holes) {
        Glow(cr, h[0], h[1], 2.6 + p, glow, 0.8);
        EllipsePath(cr, h[0], h[1], 1.4, 1.0);
        Source(cr, Lighten(glow, 0.5 + 0.3 * p));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 12, 11);
    cairo_curve_to(cr, 10, 14, 9, 15, 8, 18);
    cairo_move_to(cr, 13, 11.5);
    cairo_curve_to(cr, 14.5, 13, 15, 14, 15.5, 16);
    cairo_set_line_width(cr, 0.5);
    Source(cr, glow, 0.5 + 0.4 * p);
    cairo_stroke(cr);
}

} // namespace velkan::image
