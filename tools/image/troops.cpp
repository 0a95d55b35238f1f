/*
 * Paints one armoured foot soldier with cairo, built up from overlapping shapes in a small unit
 * cell. DrawTroop has MakeFrame turn the facing row, walk frame and pose into a Frame, and the
 * part painters place themselves by its joints and view flags. Nothing sorts by depth: later paint
 * covers earlier paint, so the order of calls in DrawTroop decides what lies in front, and it
 * changes with the view. In side views the arms are split, the far one painted by DrawTroop before
 * the body and the near one by DrawArms after it. Points that must move with the charge's lean go
 * through Upper, while hips and feet stay put.
 */
#include "image/troops.h"

#include <cmath>

#include "image/figure.h"
#include "image/inked.h"

namespace velkan::image {
namespace {

constexpr double kLine = kInkLine; // outline width in units
constexpr Ink kInk{0.62};
const Rgb kWood = Hex(0x6A4428);
const Rgb kIron = Hex(0x4A4E58);

struct Vec {
    double x = 0, y = 0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
// Vec has no minus, so a difference is written as a + b * -1.0 or taken component by component.
Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}

void Limb(cairo_t* cr, Vec a, Vec b, double width, Rgb c, bool round = true) {
    kInk.Limb(cr, a.x, a.y, b.x, b.y, width, c, round);
}

// A glint of the eyes in the dark of a visor: whole texels, so that they survive the crisp
// reduction at 32 pixels.
void Glint(cairo_t* cr, double x, double y, Rgb c) {
    cairo_rectangle(cr, x - 0.55, y - 0.5, 1.1, 1.0);
    Source(cr, c);
    cairo_fill(cr);
}

// The frame of one figure: where its parts are for a facing, a walk frame and a pose.
struct Frame {
    // y grows downwards on screen: a positive f.y faces the viewer and a negative one faces away.
    Facing f;
    Vec forward; // a step ahead on the ground, on screen
    Vec lateral; // a step to the figure's right on the ground, on screen
    // Exactly one of back, front and side is true, and the painters rely on that to choose their
    // layers.
    bool back = false;
    bool front = false;
    bool side = false;
    int weaponSide = 1; // screen side of the weapon hand in front and back views
    double cx = 12;
    // Signed stride: multiplied by a side of -1 or 1 it sends one leg ahead and the other back,
    // and the arms the opposite way.
    double swing = 0;
    // Positive values lower the body, since the hip, shoulder and head heights all add it while
    // the feet do not.
    double bob = 0;
    double lean = 0; // upper body shifted ahead (the charge)
    double hipY = 0, shoulderY = 0, headY = 0;
    double bw = 0; // half the shoulder width
};

// Derives the shared measures once, so that the parts agree on them. The walk frame counts only
// outside the rest pose, which fixes the swing at 0 and the bob at 2.2.
Frame MakeFrame(const TroopLook& look, int row, int frame, TroopPose pose) {
    Frame fr;
    fr.f = FacingOfRow(row);
    // Halving the vertical part foreshortens the ground: a step of 1 to the right covers 1 unit on
    // screen, a step of 1 towards the viewer only 0.5.
    fr.forward = {fr.f.x, fr.f.y * 0.5};
    fr.lateral = {-fr.f.y, fr.f.x * 0.5};
    // The limits are uneven on purpose of the layering: a facing of (0.71, -0.71) is a back view,
    // but (0.71, 0.71) is a side view, because front also needs |f.x| below 0.5.
    fr.back = fr.f.y < -0.35;
    fr.front = fr.f.y > 0.35 && std::fabs(fr.f.x) < 0.5;
    fr.side = !fr.back && !fr.front;
    // The small margin keeps a straight front or back facing on side 1 even if its x is a rounding
    // error below zero.
    fr.weaponSide = fr.f.x < -0.01 ? -1 : 1;
    fr.swing =
        pose == TroopPose::Rest ? 0.0 : WalkSwing(frame) * (pose == TroopPose::Charge ? 1.3 : 1);
    fr.bob = pose == TroopPose::Rest ? 2.2 : WalkBob(frame) * 0.8;
    fr.lean = pose == TroopPose::Charge ? 1.4 : 0.0;
    // At rest the bob of 2.2 brings the hips from 17.4 to 19.6 while the feet stay near 23.5,
    // which is what makes the figure crouch.
    fr.hipY = 17.4 + fr.bob;
    fr.shoulderY = 11.4 + fr.bob;
    fr.headY = 7.6 + fr.bob;
    fr.bw = 4.4 * look.bulk;
    return fr;
}

// Upper body points move ahead with the lean.
Vec Upper(const Frame& fr, double x, double y) {
    return Vec{x, y} + fr.forward * fr.lean;
}

void DrawLegs(cairo_t* cr, const TroopLook& look, const Frame& fr, TroopPose pose) {
    const double lat = 1.7 + 0.9 * std::fabs(fr.f.y);
    const double legW = 2.7 * std::sqrt(look.bulk);
    const Rgb greave = Darken(look.plate, 0.12);
    // Two passes order the legs by depth: the first paints the leg whose side has the sign of f.x,
    // the second the other one over it. Facing straight on, side -1 goes first. The test is the
    // same in both passes, so a leg is painted once and never twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (int side : {-1, 1}) {
            const double depth = side * fr.f.x;
            if ((pass == 0) != (depth > 0.01 || (std::fabs(fr.f.x) < 0.01 && side < 0))) continue;
            // The two legs get opposite signs. With a swing of 0.5 facing right, the leg of side 1
            // has its foot 1.1 ahead and 0.55 off the ground, and the other has its foot 1.1
            // behind on the ground.
            const double s = fr.swing * side;
            const double spread = pose == TroopPose::Rest ? 1.6 : 1.0;
            const double fx =
                fr.cx + side * lat * spread * (1 - std::fabs(fr.f.x) * 0.5) + fr.f.x * s * 2.2;
            // Only the leading foot is lifted; the trailing one has a negative s and stays down.
            const double fy = 23.5 + fr.f.y * s * 1.4 - (s > 0 ? s * 1.1 : 0.0);
            const Vec hip{fr.cx + side * lat * 0.8, fr.hipY};
            // The knee is the midpoint of hip and foot. At rest it is pushed 1.4 outwards and 0.6
            // up, which bends the legs for the crouch; otherwise they stay nearly straight.
            Vec knee{(hip.x + fx) / 2 + side * (pose == TroopPose::Rest ? 1.4 : 0.2),
                     (hip.y + fy) / 2 - (pose == TroopPose::Rest ? 0.6 : 0)};
            Limb(cr, hip, knee, legW, greave);
            Limb(cr, knee, {fx, fy - 0.6}, legW * 0.9, greave);
            // Knee cop and a broad iron boot.
            cairo_arc(cr, knee.x, knee.y, legW * 0.55, 0, 2 * kPi);
            kInk.Shaded(cr, knee.x, knee.y, legW * 0.6, look.plate, 0.4);
            EllipsePath(cr, fx + fr.f.x * 0.7, fy + 0.1, 1.9, 1.05);
            FillOutline(cr, kIron, Darken(kIron, 0.6), 0.45);
        }
    }
}

// The top edge follows the lean and the hem does not, so the cloth slants when the figure charges.
// DrawTroop paints it before the body in front and side views and after the torso in back views.
void DrawCape(cairo_t* cr, const TroopLook& look, const Frame& fr) {
    const double w = fr.bw * 1.05;
    const Vec top = Upper(fr, fr.cx, fr.shoulderY);
    const double hem = 22.6;
    // The hem trails against the facing: facing right it shifts 1.6 to the left, and 3.0 in a
    // charge, where the lean adds 1.4.
    const double flow = -fr.f.x * (1.6 + fr.lean);
    cairo_move_to(cr, top.x - w, top.y);
    cairo_line_to(cr, top.x + w, top.y);
    cairo_curve_to(cr, top.x + w + 1.6, top.y + 4, fr.cx + w + 1.8 + flow, hem - 3,
                   fr.cx + w + 1.2 + flow, hem);
    // A ragged hem.
    for (int i = 1; i <= 4; ++i) {
        const double x = fr.cx + w + 1.2 + flow - i * (2 * w + 2.4) / 4;
        cairo_line_to(cr, x + (2 * w + 2.4) / 8, hem - 1.3 + (i % 2) * 0.4);
        cairo_line_to(cr, x, hem + (i % 2) * 0.6);
    }
    cairo_curve_to(cr, fr.cx - w - 1.8 + flow, hem - 3, top.x - w - 1.6, top.y + 4, top.x - w,
                   top.y);
    cairo_close_path(cr);
    kInk.Shaded(cr, top.x, top.y + 4, 8, Darken(look.cloth, 0.2));
}

// Layers run from the bottom up: skirt, cuirass, cloth panel, badge, belt. The shoulders use the
// leaned point s and the waist uses cx, so a lean bends the trunk over still hips.
void DrawTorso(cairo_t* cr, const TroopLook& look, const Frame& fr) {
    const Vec s = Upper(fr, fr.cx, fr.shoulderY);
    // A turned body looks narrower: at bulk 1 the half width is 4.4 seen straight on and about 3.4
    // in full profile.
    const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.22);
    const double waist = bw * 0.78;
    const double hip = fr.hipY + 0.6;
    // Tabard skirt below the cuirass, front and back alike.
    cairo_move_to(cr, fr.cx - waist * 0.95, hip - 1);
    cairo_line_to(cr, fr.cx + waist * 0.95, hip - 1);
    cairo_line_to(cr, fr.cx + waist * 1.05 + fr.swing * fr.f.x * 0.5, hip + 3.6);
    cairo_line_to(cr, fr.cx - waist * 1.05 + fr.swing * fr.f.x * 0.5, hip + 3.6);
    cairo_close_path(cr);
    FillOutline(cr, look.cloth, kInk.Outline(look.cloth), kLine);
    cairo_rectangle(cr, fr.cx - waist * 0.95, hip + 2.2, waist * 1.9, 0.9);
    Source(cr, look.trim);
    cairo_fill(cr);
    // Cuirass: a broad chest narrowing to the waist.
    cairo_move_to(cr, s.x - bw, s.y + 0.4);
    cairo_curve_to(cr, s.x - bw * 0.7, s.y - 0.9, s.x + bw * 0.7, s.y - 0.9, s.x + bw, s.y + 0.4);
    cairo_curve_to(cr, s.x + bw * 1.02, s.y + 3.5, fr.cx + waist, hip - 2.5, fr.cx + waist, hip);
    cairo_line_to(cr, fr.cx - waist, hip);
    cairo_curve_to(cr, fr.cx - waist, hip - 2.5, s.x - bw * 1.02, s.y + 3.5, s.x - bw, s.y + 0.4);
    cairo_close_path(cr);
    kInk.Shaded(cr, s.x - 0.5, s.y + 2, 6.5, look.plate);
    // The tabard's front (or back) panel with its band, the belt.
    const double pw = bw * 0.55;
    // Slides the panel off the middle by up to 0.9 with the turn: towards the facing in front and
    // side views, and the other way in back views.
    const double px = s.x + (fr.back ? -1 : 1) * fr.f.x * 0.9;
    cairo_move_to(cr, px - pw, s.y + 1.2);
    cairo_line_to(cr, px + pw, s.y + 1.2);
    cairo_line_to(cr, fr.cx + (px - s.x) + pw * 1.05, hip);
    cairo_line_to(cr, fr.cx + (px - s.x) - pw * 1.05, hip);
    cairo_close_path(cr);
    FillOutline(cr, look.cloth, kInk.Outline(look.cloth), 0.5);
    // The badge of the company on the chest.
    if (!fr.back) {
        const double by = s.y + 2.4;
        cairo_move_to(cr, px - 1.0, by - 0.6);
        cairo_line_to(cr, px + 1.0, by - 0.6);
        cairo_line_to(cr, px + 1.0, by + 0.6);
        cairo_line_to(cr, px, by + 1.6);
        cairo_line_to(cr, px - 1.0, by + 0.6);
        cairo_close_path(cr);
        Source(cr, look.trim);
        cairo_fill(cr);
    }
    // The belt comes last because it hides the line where the cuirass and the panel meet the
    // skirt.
    cairo_rectangle(cr, fr.cx - waist * 1.02, hip - 1.3, waist * 2.04, 1.2);
    FillOutline(cr, Darken(look.trim, 0.45), Darken(look.trim, 0.75), 0.35);
}

// The shoulder centre comes in towards the middle by up to 30 percent as the figure turns.
// DrawTroop paints these plates over the torso and before the helm, so the head overlaps them.
void DrawPauldron(cairo_t* cr, const TroopLook& look, const Frame& fr, int side) {
    const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.3);
    const Vec p = Upper(fr, fr.cx + side * bw * 0.92, fr.shoulderY + 0.7);
    const double rx = 2.3 * look.bulk;
    // cairo_arc draws a joining line from any current point, so the path is emptied first to keep
    // a stray edge out of the plate.
    cairo_new_path(cr);
    // With y downwards, the angles from 0.95 to 2.05 pi run over the top, a little more than a
    // half circle; the curve after it closes the lower edge.
    cairo_arc(cr, p.x, p.y, rx, kPi * 0.95, kPi * 2.05);
    cairo_curve_to(cr, p.x + rx, p.y + 1.6, p.x - rx, p.y + 1.6, p.x - rx, p.y + 0.1);
    cairo_close_path(cr);
    kInk.Shaded(cr, p.x - 0.5, p.y - 0.6, rx, look.plate);
    if (look.helm == TroopHelm::Horned) {
        // Spikes on the champion's shoulders.
        cairo_move_to(cr, p.x - 0.8, p.y - rx * 0.8);
        cairo_line_to(cr, p.x + side * 1.2, p.y - rx - 2.0);
        cairo_line_to(cr, p.x + 0.9, p.y - rx * 0.7);
        cairo_close_path(cr);
        FillOutline(cr, look.trim, kInk.Outline(look.trim), 0.4);
    } else {
        cairo_move_to(cr, p.x - rx * 0.8, p.y + 0.6);
        cairo_curve_to(cr, p.x - rx * 0.3, p.y + 1.2, p.x + rx * 0.3, p.y + 1.2, p.x + rx * 0.8,
                       p.y + 0.6);
        cairo_set_line_width(cr, 0.5);
        Source(cr, look.trim);
        cairo_stroke(cr);
    }
}

// An arm from the shoulder to `hand`: a plated sleeve and a dark gauntlet.
void DrawArm(cairo_t* cr, const TroopLook& look, const Frame& fr, int side, Vec hand) {
    const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.3);
    const Vec shoulder = Upper(fr, fr.cx + side * bw * 0.85, fr.shoulderY + 1.2);
    Limb(cr, shoulder, hand, 2.1, Darken(look.plate, 0.08));
    cairo_arc(cr, hand.x, hand.y, 1.2, 0, 2 * kPi);
    FillOutline(cr, kIron, Darken(kIron, 0.6), 0.45);
}

// The hand of a side at rest, swinging with the walk.
Vec RestingHand(const Frame& fr, int side) {
    const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.3);
    return Upper(fr, fr.cx + side * (bw + 0.5) - fr.f.x * fr.swing * side * 1.6,
                 fr.shoulderY + 5.6 - fr.f.y * fr.swing * side * 0.4);
}

void DrawHelm(cairo_t* cr, const TroopLook& look, const Frame& fr) {
    const Vec h = Upper(fr, fr.cx + fr.f.x * 0.5, fr.headY);
    const double r = 3.7 * std::sqrt(look.bulk) * 0.95;
    const Vec eye = h + Vec{fr.f.x * r * 0.45, 0.6};
    // The eyes draw closer together as the head turns, down to 55 percent of the straight-on
    // spacing in full profile.
    const double gap = r * 0.38 * (1 - std::fabs(fr.f.x) * 0.45);
    // Takes the height from the caller, because the opening sits differently in each helm. It must
    // run after the dark opening is painted, or that would cover the eyes.
    auto glints = [&](double y) {
        if (fr.back) return;
        for (int s : {-1, 1}) {
            // In near profile the eye on the far side is out of sight: facing right, s = -1 is
            // skipped and one glint remains.
            if (std::fabs(fr.f.x) > 0.9 && s == (fr.f.x > 0 ? -1 : 1)) continue;
            Glint(cr, eye.x + s * gap, y, look.eyes);
        }
    };
    // Painted before the helm, whose crown then covers the root of the plume.
    if (look.plume) {
        // A tall plume sweeping back from the crown.
        const double bx = h.x - fr.f.x * 0.6;
        const double by = h.y - r * 0.9;
        // The tip lies against the facing, 5.5 units back in full profile, and shifts slightly
        // with the stride.
        const double tx = bx - fr.f.x * 5.5 - fr.swing * 0.3;
        cairo_move_to(cr, bx - 1.1, by + 0.6);
        cairo_curve_to(cr, bx - 1.2, by - 3.2, tx - fr.f.x * 0.5, by - 4.2, tx - fr.f.x * 1.8,
                       by - 1.2 + std::fabs(fr.f.x) * 2.2);
        cairo_curve_to(cr, tx + fr.f.x * 0.4, by - 1.6, bx + 1.3, by - 2.2, bx + 1.1, by + 0.6);
        cairo_close_path(cr);
        kInk.Shaded(cr, bx, by - 2.5, 4, look.feather, 0.5);
    }
    switch (look.helm) {
    case TroopHelm::Kettle: {
        // A round iron cap with a broad, flat brim; the face in its shadow.
        cairo_arc(cr, h.x, h.y, r * 0.95, kPi, 2 * kPi);
        cairo_line_to(cr, h.x + r * 0.95, h.y + r * 0.9);
        cairo_line_to(cr, h.x - r * 0.95, h.y + r * 0.9);
        cairo_close_path(cr);
        FillOutline(cr, fr.back ? Darken(look.plate, 0.2) : Hex(0x2A2226), Hex(0x141014), kLine);
        cairo_new_path(cr);
        cairo_arc(cr, h.x, h.y - 0.4, r * 0.92, kPi, 2 * kPi);
        cairo_close_path(cr);
        kInk.Shaded(cr, h.x - 0.6, h.y - 1.5, r, look.plate);
        EllipsePath(cr, h.x, h.y - 0.2, r * 1.85, r * 0.42);
        kInk.Shaded(cr, h.x - 1, h.y - 0.6, r * 1.6, Darken(look.plate, 0.08));
        // At bulk 1, r is about 3.5 and the brim ends some 1.3 below h.y. The glints span 1.5 to
        // 2.5 below it, so they show under the brim.
        glints(h.y + 2.0);
        break;
    }
    case TroopHelm::Bucket:
    case TroopHelm::Great: {
        // A closed helm: a flat top (bucket) or a rounded one (great helm), an eye slit.
        const double top = h.y - r * 1.05;
        const double w = r * 1.0;
        cairo_new_path(cr);
        // Both branches must leave the path at the upper right, because the shared outline goes on
        // down the right side, round the chin and back up the left.
        if (look.helm == TroopHelm::Bucket) {
            cairo_move_to(cr, h.x - w, top + 0.6);
            cairo_line_to(cr, h.x + w, top + 0.6);
        } else {
            cairo_arc(cr, h.x, top + w * 0.9, w, kPi, 2 * kPi);
        }
        cairo_line_to(cr, h.x + w * 1.02, h.y + r * 0.95);
        cairo_curve_to(cr, h.x + w * 0.4, h.y + r * 1.15, h.x - w * 0.4, h.y + r * 1.15,
                       h.x - w * 1.02, h.y + r * 0.95);
        cairo_close_path(cr);
        kInk.Shaded(cr, h.x - 0.8, h.y - 1, r * 1.2, look.plate);
        if (look.helm == TroopHelm::Bucket) {
            EllipsePath(cr, h.x, top + 0.6, w, 0.7);
            FillOutline(cr, Lighten(look.plate, 0.25), kInk.Outline(look.plate), 0.4);
        }
        if (!fr.back) {
            // The slit narrows and slides with the turn. In full profile it is 0.9 w wide and
            // centred 0.55 w ahead, so it ends 1.0 w from the middle, right at the helm's edge;
            // straight on it reaches 0.725 w to both sides.
            const double sw = w * (1.45 - std::fabs(fr.f.x) * 0.55);
            const double sx = h.x + fr.f.x * w * 0.55;
            cairo_rectangle(cr, sx - sw / 2, h.y - 0.1, sw, 1.4);
            Source(cr, Hex(0x141014));
            cairo_fill(cr);
            glints(h.y + 0.6);
            if (look.helm == TroopHelm::Great) {
                // The nose bar of the cross-shaped visor, and a gold brow band.
                cairo_rectangle(cr, sx - 0.5, h.y + 1.3, 1.0, r * 0.75);
                Source(cr, Hex(0x141014));
                cairo_fill(cr);
            }
        }
        // The band stands outside the test for back views because it runs right round the helm.
        cairo_rectangle(cr, h.x - w * 1.02, h.y - 1.6, w * 2.04, 0.8);
        Source(cr, look.trim);
        cairo_fill(cr);
        break;
    }
    case TroopHelm::Goggles: {
        // A sapper's leather cap with ear flaps and brass goggles; the jaw bare below.
        cairo_arc(cr, h.x, h.y + 0.4, r * 0.9, 0, 2 * kPi);
        FillOutline(cr, look.eyes, kInk.Outline(look.eyes), kLine);
        cairo_new_path(cr);
        cairo_arc(cr, h.x, h.y - 0.2, r * 0.98, kPi * 0.92, kPi * 2.08);
        cairo_line_to(cr, h.x + r * 0.98, h.y + r * 0.75);
        cairo_line_to(cr, h.x + r * 0.6, h.y + r * 0.75);
        cairo_line_to(cr, h.x + r * 0.6, h.y + 0.2);
        cairo_line_to(cr, h.x - r * 0.6, h.y + 0.2);
        cairo_line_to(cr, h.x - r * 0.6, h.y + r * 0.75);
        cairo_line_to(cr, h.x - r * 0.98, h.y + r * 0.75);
        cairo_close_path(cr);
        // From behind there is no gap to show, so the outline just built is dropped and a full
        // disc takes its place before the shared fill.
        if (fr.back) {
            cairo_new_path(cr);
            cairo_arc(cr, h.x, h.y, r, 0, 2 * kPi);
        }
        kInk.Shaded(cr, h.x - 0.8, h.y - 1.2, r * 1.2, look.cloth);
        cairo_rectangle(cr, h.x - r, h.y - 1.0, 2 * r, 0.9);
        Source(cr, Hex(0x2A2018));
        cairo_fill(cr);
        if (!fr.back) {
            for (int s : {-1, 1}) {
                // The same rule as for the glints: in near profile the far lens is left out.
                if (std::fabs(fr.f.x) > 0.9 && s == (fr.f.x > 0 ? -1 : 1)) continue;
                const double gx = h.x + fr.f.x * r * 0.45 + s * gap * 1.15;
                cairo_arc(cr, gx, h.y - 0.3, 1.3, 0, 2 * kPi);
                FillOutline(cr, Hex(0xB8F0FF), Hex(0xA8782A), 0.6);
            }
        }
        break;
    }
    case TroopHelm::Horned: {
        // A blackened sallet with a face-plate and great horns sweeping out and up.
        for (int side : {-1, 1}) {
            const double hx = h.x + side * r * 0.8;
            const double hy = h.y - r * 0.35;
            cairo_move_to(cr, hx, hy - 1.6);
            cairo_curve_to(cr, hx + side * 2.6, hy - 1.8, hx + side * 3.4, hy - 3.6,
                           hx + side * 3.2, hy - 6.4);
            cairo_curve_to(cr, hx + side * 4.9, hy - 4.0, hx + side * 4.2, hy + 0.6, hx, hy + 1.2);
            cairo_close_path(cr);
            kInk.Shaded(cr, hx + side, hy - 2, 3, Hex(0xF0E4C4), 0.5);
        }
        cairo_arc(cr, h.x, h.y, r, kPi * 0.9, kPi * 2.1);
        cairo_line_to(cr, h.x + r * 0.55, h.y + r * 1.1);
        cairo_line_to(cr, h.x - r * 0.55, h.y + r * 1.1);
        cairo_close_path(cr);
        kInk.Shaded(cr, h.x - 0.8, h.y - 1, r * 1.2, look.plate);
        if (!fr.back) {
            // In full profile the opening is 0.95 r wide around a centre 0.5 r ahead, so it ends
            // at 0.975 r, just within the skull.
            const double sw = r * (1.5 - std::fabs(fr.f.x) * 0.55);
            const double sx = h.x + fr.f.x * r * 0.5;
            cairo_move_to(cr, sx - sw / 2, h.y - 0.2);
            cairo_line_to(cr, sx + sw / 2, h.y - 0.2);
            cairo_line_to(cr, sx + sw * 0.3, h.y + 1.3);
            cairo_line_to(cr, sx - sw * 0.3, h.y + 1.3);
            cairo_close_path(cr);
            Source(cr, Hex(0x120A0A));
            cairo_fill(cr);
            glints(h.y + 0.5);
        }
        break;
    }
    }
}

// A kite shield centred at (x, y), `face` 1 seen face on, less when turned.
void DrawKiteShield(cairo_t* cr, const TroopLook& look, double x, double y, double face) {
    const double w = 3.4 * look.bulk * face;
    const double h = 8.6 * look.bulk;
    cairo_move_to(cr, x - w, y - h * 0.42);
    cairo_curve_to(cr, x - w * 0.4, y - h * 0.5, x + w * 0.4, y - h * 0.5, x + w, y - h * 0.42);
    cairo_curve_to(cr, x + w * 1.05, y + h * 0.05, x + w * 0.5, y + h * 0.3, x, y + h * 0.58);
    cairo_curve_to(cr, x - w * 0.5, y + h * 0.3, x - w * 1.05, y + h * 0.05, x - w, y - h * 0.42);
    cairo_close_path(cr);
    // The outline is kept so that the rim can be stroked along it after the fill. cairo_copy_path
    // gives the copy to the caller, hence the destroy below.
    cairo_path_t* path = cairo_copy_path(cr);
    kInk.Shaded(cr, x - w * 0.3, y - h * 0.2, h * 0.6, look.accent);
    // A gold rim and a cross on the field.
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, 0.8);
    Source(cr, look.trim);
    cairo_stroke(cr);
    cairo_path_destroy(path);
    if (face > 0.5) {
        cairo_rectangle(cr, x - 0.55, y - h * 0.33, 1.1, h * 0.72);
        cairo_rectangle(cr, x - w * 0.62, y - h * 0.14, w * 1.24, 1.1);
        Source(cr, look.trim);
        cairo_fill(cr);
    }
}

// hand and tip must be different points, since the direction is divided by their distance. From it
// come u along the blade and n across it, and n carries the guard, 1.6 to both sides of a point
// 0.8 beyond the hand.
void DrawSword(cairo_t* cr, Vec hand, Vec tip) {
    const Rgb steel = Hex(0xE2E6EE);
    const Vec d{tip.x - hand.x, tip.y - hand.y};
    const double len = std::hypot(d.x, d.y);
    const Vec u{d.x / len, d.y / len};
    const Vec n{-u.y, u.x};
    Limb(cr, hand + u * 0.8, tip, 1.3, steel, false);
    Limb(cr, hand + n * 1.6 + u * 0.8, hand + n * -1.6 + u * 0.8, 0.8, Hex(0xC89A3A));
}

// ahead and across are used at the length they come in, so a foreshortened direction shortens the
// weapon too: with ahead (0, 0.5) the stock's 6 units forward of the hand become 3 on screen.
void DrawCrossbow(cairo_t* cr, Vec hand, Vec ahead, Vec across) {
    const Vec tip = hand + ahead * 6.0;
    Limb(cr, hand + ahead * -1.6, tip, 1.4, kWood);
    // The bow across the front of the stock, and its string.
    const Vec mid = hand + ahead * 4.6;
    const Vec a = mid + across * 4.0 + ahead * -1.2;
    const Vec b = mid + across * -4.0 + ahead * -1.2;
    cairo_move_to(cr, a.x, a.y);
    // The control points lie ahead of mid and the two ends behind it, which bows the limbs
    // forwards and leaves the string behind them.
    cairo_curve_to(cr, mid.x + across.x * 2 + ahead.x * 1.4, mid.y + across.y * 2 + ahead.y * 1.4,
                   mid.x - across.x * 2 + ahead.x * 1.4, mid.y - across.y * 2 + ahead.y * 1.4, b.x,
                   b.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.0 + kLine * 1.6);
    Source(cr, Darken(kIron, 0.5));
    // The path must survive the wide dark stroke, as the narrower light one on the same curve
    // leaves the dark showing as an outline. A plain stroke would empty it.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    Source(cr, Hex(0x9AA0AA));
    cairo_stroke(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, 0.35);
    Source(cr, Hex(0xE8E0C8));
    cairo_stroke(cr);
}

// A hand cannon on the shoulder: a thick bronze barrel with an iron muzzle ring.
void DrawCannon(cairo_t* cr, Vec shoulder, Vec ahead, bool facingViewer) {
    const Rgb bronze = Hex(0xB8863A);
    const Vec rear = shoulder + ahead * -4.0 + Vec{0, -0.6};
    const Vec muzzle = shoulder + ahead * 7.0 + Vec{0, -0.8};
    Limb(cr, rear, muzzle, 3.0, bronze);
    Limb(cr, muzzle + ahead * -0.5, muzzle + ahead * 0.3, 3.8, kIron, false);
    if (facingViewer) {
        cairo_arc(cr, muzzle.x, muzzle.y + 0.2, 1.3, 0, 2 * kPi);
        Source(cr, Hex(0x100C0C));
        cairo_fill(cr);
    }
}

// low and high are the ends of the haft and must differ, because their distance is a divisor. The
// head is measured back from high, so it follows the haft at any angle.
void DrawGreatAxe(cairo_t* cr, const TroopLook& look, Vec low, Vec high) {
    Limb(cr, low, high, 1.2, Hex(0x3A2A20));
    const Vec d{high.x - low.x, high.y - low.y};
    const double len = std::hypot(d.x, d.y);
    const Vec u{d.x / len, d.y / len};
    Vec n{-u.y, u.x};
    if (n.x < 0) n = n * -1.0; // the blade on the outer side
    const Vec a = high + u * 0.4;
    const Vec b = high + u * -6.0;
    cairo_move_to(cr, a.x, a.y);
    // A crescent from two curves over the same ends: control points 6 out bulge the edge by 4.5 at
    // its middle, those 2 out bulge the inner side by 1.5, which leaves a blade about 3 deep.
    cairo_curve_to(cr, a.x + n.x * 6.0 + u.x * 2.6, a.y + n.y * 6.0 + u.y * 2.6,
                   b.x + n.x * 6.0 - u.x * 2.6, b.y + n.y * 6.0 - u.y * 2.6, b.x, b.y);
    cairo_curve_to(cr, b.x + n.x * 2.0, b.y + n.y * 2.0, a.x + n.x * 2.0, a.y + n.y * 2.0, a.x,
                   a.y);
    cairo_close_path(cr);
    kInk.Shaded(cr, (a.x + b.x) / 2 + n.x * 2, (a.y + b.y) / 2 + n.y * 2, 4, Hex(0xD0D4DE), 0.5);
    // A back spike and the gold collar.
    Limb(cr, high + u * -2.6, high + u * -2.6 + n * -2.4, 0.8, Hex(0xC8CCD6), false);
    Limb(cr, high + u * -1.6, high + u * -4.4, 1.8, look.trim, false);
}

// The near arms and what they carry.
void DrawArms(cairo_t* cr, const TroopLook& look, const Frame& fr, TroopPose pose) {
    const int ws = fr.weaponSide;
    switch (look.arms) {

    case TroopArms::Crossbow: {
        Vec hand = Upper(fr, fr.cx + fr.f.x * 2.2 + (fr.side ? 0 : ws * 1.2), fr.shoulderY + 4.0);
        Vec ahead = fr.forward;
        Vec across = fr.lateral;
        if (pose == TroopPose::Rest) {
            // Spanning the bow: the crossbow stood on end.
            hand = Upper(fr, fr.cx + ws * (fr.bw + 1.2), fr.shoulderY + 6.0);
            ahead = {0, -1};
            across = {0.8, 0.25};
        }
        // The weapon goes first so that the hands close over it. In side views the second hand is
        // skipped, because the far arm is already there.
        DrawCrossbow(cr, hand, ahead, across);
        if (!fr.side) DrawArm(cr, look, fr, -ws, hand + across * 1.2);
        DrawArm(cr, look, fr, ws, hand);
        break;
    }
    case TroopArms::Cannon: {
        const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.3);
        const Vec shoulder =
            Upper(fr, fr.cx + (fr.side ? fr.f.x * 0.8 : ws * bw * 0.9), fr.shoulderY - 0.2);
        Vec ahead = fr.forward;
        // Facing right, (1, 0) turns into (0.5, -0.9), so the barrel points steeply up with a
        // slight slant ahead.
        if (pose == TroopPose::Rest) ahead = Vec{ahead.x * 0.5, -0.9}; // barrel up, cooling
        // The free arm goes under the barrel and the weapon arm over it, so this order puts the
        // cannon between them.
        if (!fr.side) DrawArm(cr, look, fr, -ws, RestingHand(fr, -ws));
        DrawCannon(cr, shoulder, ahead, fr.f.y > 0.35 && pose != TroopPose::Rest);
        DrawArm(cr, look, fr, ws, shoulder + ahead * 2.5 + Vec{0, 1.6});
        if (pose == TroopPose::Rest) {
            // Smoke curling from the muzzle.
            const Vec m = shoulder + ahead * 7.8;
            // Three puffs, each 1.7 higher and 0.3 larger in radius than the last, with the middle
            // one set 0.9 aside for the curl.
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, m.x + (i % 2) * 0.9, m.y - i * 1.7, 0.8 + i * 0.3, 0, 2 * kPi);
                Source(cr, Hex(0xD8D4CC), 0.8);
                cairo_fill(cr);
            }
        }
        break;
    }
    case TroopArms::SwordAndShield: {
        if (fr.front) {
            const Vec hand = RestingHand(fr, ws) + Vec{0, -0.6};
            // The blade is lowered towards the viewer in a charge, 6.5 below the hand, and raised
            // 8.2 above it in the other poses.
            const Vec tip =
                pose == TroopPose::Charge ? hand + Vec{ws * 1.5, 6.5} : hand + Vec{ws * 2.6, -8.2};
            DrawArm(cr, look, fr, ws, hand);
            DrawSword(cr, hand, tip);
            const Vec s = Upper(fr, fr.cx - ws * fr.bw * 0.85, fr.shoulderY + 5.4);
            DrawKiteShield(cr, look, s.x, s.y + (pose == TroopPose::Charge ? -1 : 0), 0.95);
        } else if (fr.side) {
            // The shield carried ahead of the body.
            const Vec s = Upper(fr, fr.cx + fr.f.x * (pose == TroopPose::Charge ? 4.8 : 3.4),
                                fr.shoulderY + 5.2);
            // The arm comes before the shield, which then covers the hand holding it. The sword
            // and its arm are painted by DrawTroop, behind the body.
            DrawArm(cr, look, fr, ws, s + Vec{-fr.f.x * 1.0, -0.5});
            DrawKiteShield(cr, look, s.x, s.y, 0.62);
        } else {
            // From behind just the shield is left to paint here, over the torso; DrawTroop has put
            // the sword arm under it.
            const Vec s = Upper(fr, fr.cx - fr.f.x * 0.6, fr.shoulderY + 4.6);
            DrawKiteShield(cr, look, s.x, s.y, 1.0);
        }
        break;
    }
    case TroopArms::Bomb: {
        // A round bomb with a lit fuse, held up ready to throw; a satchel of more on the hip.
        if (!fr.back) {
            const Vec bag{fr.cx - ws * fr.bw * 0.7 - fr.f.x * 1.2, fr.hipY + 1.2};
            RoundRectPath(cr, bag.x - 2.0, bag.y - 1.6, 4.0, 3.4, 1.0);
            FillOutline(cr, Hex(0x7A5A32), Hex(0x3A2A18), 0.5);
            cairo_arc(cr, bag.x - 0.6, bag.y - 1.6, 1.0, 0, 2 * kPi);
            FillOutline(cr, Hex(0x2A2A30), Hex(0x101014), 0.4);
        }
        if (!fr.side) DrawArm(cr, look, fr, -ws, RestingHand(fr, -ws));
        const double bw = fr.bw * (1 - std::fabs(fr.f.x) * 0.3);
        const Vec hand = Upper(fr, fr.cx + (fr.side ? fr.f.x * 1.5 : ws * (bw + 1.0)),
                               fr.shoulderY + (fr.side ? -1.0 : 0.2));
        DrawArm(cr, look, fr, ws, hand);
        // The centre is 2.0 above the hand and the radius is 2.3, so bomb and gauntlet overlap and
        // no gap shows between them.
        const Vec bomb = hand + Vec{0, -2.0};
        cairo_arc(cr, bomb.x, bomb.y, 2.3, 0, 2 * kPi);
        kInk.Shaded(cr, bomb.x - 0.3, bomb.y - 0.3, 2.3, Hex(0x34343C));
        Limb(cr, bomb + Vec{0.6, -2.0}, bomb + Vec{1.6, -3.4}, 0.5, Hex(0xC8A060));
        Glow(cr, bomb.x + 1.7, bomb.y - 3.6, 2.0, Hex(0xFFB03A), 0.9);
        cairo_rectangle(cr, bomb.x + 1.2, bomb.y - 4.1, 1.0, 1.0);
        Source(cr, Hex(0xFFF4C0));
        cairo_fill(cr);
        break;
    }
    case TroopArms::GreatAxe: {
        Vec low = Upper(fr, fr.cx - ws * 1.2 + fr.f.x * 1.2, fr.hipY + 1.5);
        Vec high = Upper(fr, fr.cx + ws * 4.4 + fr.f.x * 2.6, fr.shoulderY - 8.0);
        if (pose == TroopPose::Charge) {
            low = Upper(fr, fr.cx + fr.f.x * 1.0, fr.shoulderY + 5.0);
            // The sideways 3.5 keeps the haft long enough to read when it points at the viewer:
            // facing (0, 1) it measures about 3.8 units, and without it 1.55.
            high = low + fr.forward * 9.5 + Vec{ws * (fr.side ? 0 : 3.5), -3.2};
        }
        // high + low * -1.0 is the haft from end to end, so the hands grip at 25 and 55 percent of
        // it. One is painted under the axe and the other over it.
        if (!fr.side) DrawArm(cr, look, fr, -ws, low + (high + low * -1.0) * 0.25);
        DrawGreatAxe(cr, look, low, high);
        DrawArm(cr, look, fr, ws, low + (high + low * -1.0) * 0.55);
        break;
    }
    }
}

} // namespace

// Paints from back to front: shadow, aura, things on the back, far arm, legs, torso, shoulders,
// helm, near arms. Moving a call changes what covers what. The save and restore keep line widths,
// caps and colours from reaching the caller.
void DrawTroop(cairo_t* cr, const TroopLook& look, int row, int frame, TroopPose pose) {
    const Frame fr = MakeFrame(look, row, frame, pose);
    const int ws = fr.weaponSide;
    cairo_save(cr);
    GroundShadow(cr, fr.cx, 24, 6.8 * look.bulk, 2.3, 0.42);
    if (pose == TroopPose::Charge) {
        // The rush: a bright aura and a wake of speed lines behind.
        Glow(cr, fr.cx + fr.forward.x * 2, 15, 11.5, look.accent, 0.8);
        for (int i = -1; i <= 1; ++i) {
            // The lines start 5 steps behind the body and run 4.5 further back, fanned out along
            // lateral. They share one path and one stroke, so their transparency does not add up
            // where they cross.
            const Vec a = Vec{fr.cx, 15.0 + i * 3.2} + fr.forward * -5.0 + fr.lateral * (i * 2.0);
            const Vec b = a + fr.forward * -4.5;
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
        }
        cairo_set_line_width(cr, 0.9);
        Source(cr, Lighten(look.accent, 0.55), 0.9);
        cairo_stroke(cr);
    }
    const bool shield = look.arms == TroopArms::SwordAndShield;

    if (look.cape && !fr.back) DrawCape(cr, look, fr);
    // Behind the body when it faces the viewer: a quiver or a powder keg on the back.
    if (!fr.back && look.arms == TroopArms::Cannon) {
        // Shifted against the facing, so that in profile it stands out beyond the back; seen from
        // the front the body covers most of it.
        const Vec k = Upper(fr, fr.cx - fr.f.x * 3.2, fr.shoulderY + 2.5);
        RoundRectPath(cr, k.x - 2.6, k.y - 2.4, 5.2, 5.0, 1.2);
        FillOutline(cr, kWood, kInk.Outline(kWood), kLine);
    }
    if (!fr.back && look.arms == TroopArms::Crossbow) {
        const Vec q = Upper(fr, fr.cx - fr.f.x * 2.6 + 2.4, fr.shoulderY + 1.0);
        Limb(cr, q + Vec{-1.2, -2.8}, q + Vec{1.0, 3.4}, 2.0, kWood);
    }

    // The far arm in side views, with what it holds behind the body.
    if (fr.side) {
        const int far = -ws;
        if (shield) {
            // The sword arm is the far one: the blade raised behind the shield.
            const Vec hand = pose == TroopPose::Charge
                                 ? Upper(fr, fr.cx + fr.f.x * 2.0, fr.shoulderY + 4.5)
                                 : Upper(fr, fr.cx - fr.f.x * 2.2, fr.shoulderY + 3.6);
            const Vec tip = pose == TroopPose::Charge ? hand + fr.forward * 8.5 + Vec{0, -1}
                                                      : hand + Vec{-fr.f.x * 2.2, -8.5};
            DrawSword(cr, hand, tip);
            DrawArm(cr, look, fr, far, hand);
        } else {
            DrawArm(cr, look, fr, far, RestingHand(fr, far));
        }
        DrawPauldron(cr, look, fr, far);
    }
    DrawLegs(cr, look, fr, pose);
    if (fr.back && shield) {
        // Seen from behind, the sword arm reaches out past the shield on the back.
        const Vec hand = RestingHand(fr, ws) + Vec{ws * 0.6, -1.0};
        DrawArm(cr, look, fr, ws, hand);
        DrawSword(cr, hand, hand + Vec{ws * 2.0, -8.0});
    }
    // Seen from behind, a crossbow held at the chest is hidden by the body but for its bow.
    const bool armsBehind = fr.back && look.arms == TroopArms::Crossbow;
    if (armsBehind) DrawArms(cr, look, fr, pose);
    DrawTorso(cr, look, fr);
    if (look.cape && fr.back) DrawCape(cr, look, fr);

    // Front and back views show both shoulders; side views the near one.
    if (fr.side) {
        DrawPauldron(cr, look, fr, ws);
    } else {
        for (int s : {-1, 1})
            DrawPauldron(cr, look, fr, s);
    }
    DrawHelm(cr, look, fr);
    if (!armsBehind) DrawArms(cr, look, fr, pose);
    cairo_restore(cr);
}

} // namespace velkan::image
