/*
 * Paints projectiles, bursts, beams and ground effects as stacks of vector layers on a cairo
 * context, typically a soft glow first, then a gradient body, then near-white highlights on top.
 * Nothing is kept between calls: animated effects work out their whole pose from the frame number,
 * and scattered details take their offsets from Hash. PaintBlast reuses PaintRing for its shock
 * ring, and PaintBeamRoot fades a PaintBeamBody so that the two join into one beam. Callers should
 * pass a context with an empty path, because many shapes begin with an arc, which cairo would link
 * by a line to a leftover current point.
 */
#include "image/shot_paint.h"

#include <algorithm>
#include <cmath>

namespace velkan::image {

// A teardrop with its tip at the top, made of two mirrored Bezier curves. The control points pull
// the sides out without being reached, so the body is only about 0.75 of `width` at its widest.
void PaintBolt(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour) {
    Glow(cr, cx, cy + length * 0.05, std::max(length, width) * 0.55, colour, 0.55);
    const double top = cy - length / 2;
    const double bottom = cy + length / 2;
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + width * 0.55, cy - length * 0.1, cx + width * 0.45, bottom, cx, bottom);
    cairo_curve_to(cr, cx - width * 0.45, bottom, cx - width * 0.55, cy - length * 0.1, cx, top);
    cairo_close_path(cr);
    // Both ends share x = 0, so colour changes only with height: white at the tip, down to 35%
    // opacity at the tail.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb mid = Lighten(colour, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this drops only the local one. Each
    // pattern created here needs this matching call.
    cairo_pattern_destroy(p);
    EllipsePath(cr, cx, cy - length * 0.18, width * 0.16, length * 0.22);
    Source(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void PaintOrb(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    Glow(cr, cx, cy, r, colour, 0.85);
    cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * kPi);
    // The gradient starts from a point up and to the left, which puts the highlight there. That
    // point must stay inside the outer circle for the shading to cover the whole disc; it lies
    // about 0.17r from the centre, against a radius of 0.5r.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.12, cy - r * 0.12, 0, cx, cy, r * 0.5);
    const Rgb light = Lighten(colour, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.9);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Three strokes on the same circle, widest and faintest first, build a soft-edged line: for width
// 10 they are 22, 10 and 4 wide. The arc is repeated because cairo_stroke clears the path.
void PaintRing(cairo_t* cr, double cx, double cy, double r, double width, Rgb colour,
               double alpha) {
    cairo_set_line_width(cr, width * 2.2);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Source(cr, colour, 0.3 * alpha);
    cairo_stroke(cr);
    cairo_set_line_width(cr, width);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Source(cr, Lighten(colour, 0.4), alpha);
    cairo_stroke(cr);
    cairo_set_line_width(cr, width * 0.4);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Source(cr, {1, 1, 1}, 0.8 * alpha);
    cairo_stroke(cr);
}

void PaintStar(cairo_t* cr, double cx, double cy, double r, int points, double turn, Rgb colour) {
    Glow(cr, cx, cy, r, colour, 0.6);
    StarPath(cr, cx, cy, r * 0.8, r * 0.36, points, turn);
    FillOutline(cr, Lighten(colour, 0.5), colour, r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.18, 0, 2 * kPi);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
}

void PaintShell(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    Glow(cr, cx, cy, r * 1.25, colour, 0.35);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
    FillShaded(cr, cx, cy, r * 0.72, Darken(colour, 0.2));
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
    cairo_set_line_width(cr, r * 0.1);
    Source(cr, Darken(colour, 0.6));
    cairo_stroke(cr);
    // The band has the same half-width as the disc, so its ends reach the middle of the dark
    // outline, which spans 0.67r to 0.77r.
    EllipsePath(cr, cx, cy, r * 0.72, r * 0.18);
    Source(cr, Lighten(colour, 0.6), 0.9);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.25, cy - r * 0.3, r * 0.14, 0, 2 * kPi);
    Source(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void PaintSparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double turn) {
    Glow(cr, cx, cy, r * 0.8, colour, 0.7);
    StarPath(cr, cx, cy, r, r * 0.18, 4, turn);
    Source(cr, Lighten(colour, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * kPi);
    Source(cr, {1, 1, 1});
    cairo_fill(cr);
}

// Five triangular chips fly apart and shrink. The hashes take the seed and chip index but not the
// frame, so a chip keeps its direction and relative size throughout the animation.
void PaintDebris(cairo_t* cr, double cx, double cy, double size, int frame, Rgb colour, int seed) {
    // Falls 1, 0.76, 0.52, 0.28, 0.04 for frames 0 to 4. Frame 4 is the last usable one, since
    // frame 5 would give -0.2 and turn sizes and opacity negative.
    const double life = 1.0 - frame * 0.24;
    Glow(cr, cx, cy, size * 0.5 * life, colour, 0.5 * life);
    for (int i = 0; i < 5; ++i) {
        const double a = Hash(seed, i) * 2 * kPi;
        const double d = size * (0.08 + 0.06 * frame) * (0.5 + Hash(seed, i, 1));
        const double s = size * 0.11 * life * (0.6 + 0.6 * Hash(seed, i, 2));
        const double x = cx + std::cos(a) * d;
        const double y = cy + std::sin(a) * d;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Adding the frame number spins each chip one radian further per frame.
        cairo_rotate(cr, a + frame);
        cairo_move_to(cr, 0, -s);
        cairo_line_to(cr, s * 0.8, s * 0.4);
        cairo_line_to(cr, -s * 0.7, s * 0.6);
        cairo_close_path(cr);
        // The path is not part of the saved state and its points are already transformed, so the
        // chip stays in place while the outline is painted in the caller's coordinates.
        cairo_restore(cr);
        FillOutline(cr, Lighten(colour, 0.5 - frame * 0.1), Darken(colour, 0.2), s * 0.25,
                    0.95 - frame * 0.15);
    }
}

void PaintBlast(cairo_t* cr, double cx, double cy, double r, int frame, int frames, Rgb colour) {
    // Progress from 0 on the first frame to 1 on the last. A single-frame blast stays at 0, which
    // avoids dividing by zero.
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
    const double fire = std::max(0.0, 1 - t * 0.85);
    // The square root makes growth fast at first: a quarter of the way through, the radius is
    // already 0.725r, halfway from 0.45r to r.
    const double radius = r * (0.45 + 0.55 * std::sqrt(t));
    // Smoke ring that thins out.
    const double smoke = 0.55 * (1 - t) * std::min(1.0, t * 3 + 0.2);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, radius * 0.3, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.3, 0.28, 0.26, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.65, 0.32, 0.3, 0.28, smoke);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.28, 0.26, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Fireball.
    const double fr = radius * (0.85 - 0.35 * t);
    // The fireball shrinks from 0.85 to 0.5 of the smoke radius, so the smoke shows around it as
    // the blast ages. Its rim stop has zero opacity, which hides the circle's edge.
    cairo_pattern_t* q = cairo_pattern_create_radial(cx, cy, 0, cx, cy, fr);
    const Rgb hot = Lighten(colour, 0.75);
    const Rgb deep = Darken(colour, 0.25);
    cairo_pattern_add_color_stop_rgba(q, 0, 1, 1, 0.95, fire);
    cairo_pattern_add_color_stop_rgba(q, 0.3, hot.r, hot.g, hot.b, fire);
    cairo_pattern_add_color_stop_rgba(q, 0.7, colour.r, colour.g, colour.b, fire * 0.8);
    cairo_pattern_add_color_stop_rgba(q, 1, deep.r, deep.g, deep.b, 0);
    cairo_set_source(cr, q);
    cairo_arc(cr, cx, cy, fr, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(q);
    // A shock ring early on.
    if (t < 0.6) {
        // Opacity reaches zero just as t reaches the 0.6 cut-off, so the ring fades out without a
        // jump; at t = 0.3 it is 0.4.
        PaintRing(cr, cx, cy, radius * (0.7 + t * 0.45), r * 0.05, colour, 0.8 * (1 - t / 0.6));
    }
    // Sparks flung outward (radially spread, so any rotation looks right).
    for (int i = 0; i < 10; ++i) {
        // Ten even steps of 36 degrees plus a jitter that takes the frame into the hash, so the
        // sparks shift from frame to frame.
        const double a = i * 2 * kPi / 10 + Hash(frame, i) * 0.4;
        const double d = radius * (0.55 + 0.4 * t);
        const double s = r * 0.07 * fire;
        // Drops specks too small to matter. With r = 16 a spark starts at radius 1.12 and ends at
        // 0.168, so the last frame has none.
        if (s <= 0.2) continue;
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, s, 0, 2 * kPi);
        Source(cr, hot, fire);
        cairo_fill(cr);
    }
}

// A blade pointing up, widest 30% of the way down and tapering to 0.36 of `width` at the blunt
// tail.
void PaintLance(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour) {
    Glow(cr, cx, cy, length * 0.5, colour, 0.35);
    const double top = cy - length / 2;
    const double bottom = cy + length / 2;
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx + width * 0.5, top + length * 0.3);
    cairo_line_to(cr, cx + width * 0.18, bottom);
    cairo_line_to(cr, cx - width * 0.18, bottom);
    cairo_line_to(cr, cx - width * 0.5, top + length * 0.3);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb light = Lighten(colour, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.2);
    cairo_set_source(cr, p);
    // Keeps the path so that the outline below can follow the same edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, std::max(0.5, width * 0.08));
    Source(cr, Darken(colour, 0.2), 0.8);
    cairo_stroke(cr);
}

// A crescent that opens clockwise over the top as the frames advance. Angles grow clockwise
// because y points down: the first frame spans -0.95 pi to -0.45 pi, the last -0.8 pi to 0.1 pi,
// still at 0.3 of full strength.
void PaintSlash(cairo_t* cr, double cx, double cy, double r, int frame, int frames, Rgb colour) {
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
    const double fade = 1 - t * 0.7;
    const double start = -kPi * (0.95 - 0.15 * t);
    const double sweep = kPi * (0.5 + 0.4 * t);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + r * 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.85, start, start + sweep);
    // Returning along a smaller arc in the opposite direction closes one crescent. Its centre sits
    // 0.22r lower, so the blade is thickest at the top, from 0.4r to 0.85r above the origin.
    cairo_arc_negative(cr, 0, r * 0.22, r * 0.62, start + sweep, start);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * 0.5, 0, 0, r * 0.9);
    const Rgb light = Lighten(colour, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0.1 * fade);
    cairo_pattern_add_color_stop_rgba(p, 0.7, light.r, light.g, light.b, 0.85 * fade);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, fade);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Colour varies only across the width, symmetric about a white core and clear at both sides, so
// pieces stacked vertically with the same x and w join without a seam.
void PaintBeamBody(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb light = Lighten(colour, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0.0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, colour.r, colour.g, colour.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.38, light.r, light.g, light.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.62, light.r, light.g, light.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.8, colour.r, colour.g, colour.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintBeamRoot(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // DEST_IN also clears whatever lies outside the shape being filled, so without this clip the
    // fade would wipe the rest of the surface.
    cairo_clip(cr);
    // The band fades in from the source at the bottom up to full strength at the top.
    PaintBeamBody(cr, x, y, w, h, colour);
    // Multiplies what is already in the rectangle by the pattern's opacity, so its black is never
    // seen. Anything painted there earlier fades too. For h = 100 the beam has 0.3 strength at the
    // bottom and is full from 60 up.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h, 0, y);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The glow is added after the fade so that it keeps its strength; the clip still holds it
    // within the rectangle.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Glow(cr, x + w / 2, y + h * 0.8, w * 0.42, Lighten(colour, 0.5), 0.95);
    cairo_restore(cr);
}

void PaintFieldRing(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.85, colour.r, colour.g, colour.b, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.55);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const Rgb light = Lighten(colour, 0.5);
    // Centred on 0.965r, this stroke spans 0.9425r to 0.9875r and so stays inside the filled disc.
    cairo_set_line_width(cr, r * 0.045);
    cairo_arc(cr, cx, cy, r * 0.965, 0, 2 * kPi);
    Source(cr, light, 0.95);
    cairo_stroke(cr);
    // Rune ticks inside the rim.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        // Each tick starts its own sub-path, so one stroke after the loop draws all sixteen
        // unconnected.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9);
    }
    cairo_set_line_width(cr, r * 0.03);
    Source(cr, light, 0.8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.02);
    cairo_arc(cr, cx, cy, r * 0.76, 0, 2 * kPi);
    Source(cr, light, 0.6);
    cairo_stroke(cr);
}

// Three spiral arms, a third of a turn apart, whose radius grows evenly over 252 degrees. Each
// frame turns them by 22.5 degrees, so a seamless loop takes 16 frames.
void PaintVortex(cairo_t* cr, double cx, double cy, double r, int frame, Rgb colour) {
    Glow(cr, cx, cy, r, colour, 0.5);
    const double turn = frame * kPi / 8;
    for (int arm = 0; arm < 3; ++arm) {
        // With no current point the first line_to acts as a move_to, so each arm starts fresh at
        // the centre.
        cairo_new_path(cr);
        for (int i = 0; i <= 20; ++i) {
            const double s = i / 20.0;
            const double a = turn + arm * 2 * kPi / 3 + s * kPi * 1.4;
            cairo_line_to(cr, cx + std::cos(a) * r * 0.85 * s, cy + std::sin(a) * r * 0.85 * s);
        }
        cairo_set_line_width(cr, r * 0.16);
        // The round cap stays set on the context after the call returns.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Source(cr, Lighten(colour, 0.45), 0.9);
        cairo_stroke(cr);
    }
    // Covers the knot where the arms meet.
    cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * kPi);
    Source(cr, Darken(colour, 0.6));
    cairo_fill(cr);
}

void PaintMine(cairo_t* cr, double cx, double cy, double r, bool lit, Rgb colour) {
    StarPath(cr, cx, cy, r * 0.9, r * 0.55, 8, 0);
    FillOutline(cr, Hex(0x5A5E6A), Hex(0x24262E), r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * kPi);
    FillShaded(cr, cx, cy, r * 0.5, Hex(0x70747E));
    // Painted between casing and lamp, so the light tints the metal while the lamp stays crisp.
    // `colour` affects only the glow and the lamp.
    if (lit) Glow(cr, cx, cy, r * 0.6, colour, 0.9);
    cairo_arc(cr, cx, cy, r * 0.18, 0, 2 * kPi);
    Source(cr, lit ? Lighten(colour, 0.6) : Darken(colour, 0.4));
    cairo_fill(cr);
}

void PaintPuddle(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    cairo_new_path(cr);
    for (int i = 0; i <= 24; ++i) {
        const double a = i * 2 * kPi / 24;
        // Whole-number waves make the outline meet itself after a full turn. The factor stays
        // between 0.67 and 0.97, so the puddle never leaves radius r.
        const double rr = r * (0.82 + 0.1 * std::sin(a * 3) + 0.05 * std::cos(a * 5));
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    const Rgb light = Lighten(colour, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.8, colour.r, colour.g, colour.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 4; ++i) {
        // The hash depends only on the index, so the spots sit alike in every puddle and do not
        // flicker. They reach 0.53r at most, well inside the outline.
        const double a = Hash(i, 77) * 2 * kPi;
        cairo_arc(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, r * 0.08, 0,
                  2 * kPi);
        Source(cr, {1, 1, 1}, 0.6);
        cairo_fill(cr);
    }
}

void PaintShard(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour) {
    Glow(cr, cx, cy, length * 0.5, colour, 0.4);
    const double top = cy - length / 2;
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx + width / 2, cy);
    cairo_line_to(cr, cx, cy + length / 2);
    cairo_line_to(cr, cx - width / 2, cy);
    cairo_close_path(cr);
    // The minimum keeps the outline visible on thin shards; it applies below width 5.
    FillOutline(cr, Lighten(colour, 0.55), Darken(colour, 0.1), std::max(0.5, width * 0.1));
    // The bright ridge stops a tenth of the length short of both tips.
    cairo_move_to(cr, cx, top + length * 0.1);
    cairo_line_to(cr, cx, cy + length * 0.4);
    cairo_set_line_width(cr, std::max(0.4, width * 0.12));
    Source(cr, {1, 1, 1}, 0.8);
    cairo_stroke(cr);
}

} // namespace velkan::image
