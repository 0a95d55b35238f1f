// Floating casters on a body of their own: no legs, a bell of robe drifting over the ground
// with a tattered hem, wide sleeves, and either a deep hood with eyes burning in its dark
// (the warlock, with a crooked staff) or a horned, masked head with a mane, bat wings and
// orbs circling it (the hunter).
#include <cmath>
#include <utility>

#include "image/creatures.h"
#include "image/figure.h"
#include "image/inked.h"

namespace velkan::image {
namespace {

// Paints one animation frame of a hovering caster from back to front, so the order of the drawing
// steps decides what hides what. The row gives a facing whose x shifts and narrows the parts and
// whose y, below -0.35, selects the back view. The frame drives the hover, the wing beat and the
// orbs. Shoulder and hem heights carry the hover offset, and the parts above the shadow are placed
// from them, so the figure moves as one. The look's flags switch wings, mane, hood, staff and orbs
// on or off.
constexpr double kLine = kInkLine; // outline width in units
constexpr Ink kInk{0.62};

// Draws both wings as closed outlines: out along the top edge to the tip, then back to the body in
// three scallops. y is the height of the wing roots; the caller chooses whether the wings go under
// or over the robe.
void Wings(cairo_t* cr, double cx, double y, Facing f, int frame, Rgb skin) {
    // y grows downwards, so odd frames raise the tip to y - 7.4 and even frames let it sink to y -
    // 5.3.
    const double beat = (frame & 1) ? -1.4 : 0.7;
    for (int side : {-1, 1}) {
        // Turning sideways shortens both wings, and the one on the leading side shrinks further.
        // At f.x = 1 the trailing wing spans 6.5 and the leading one 4.55.
        const double span = 10.0 * (1 - std::fabs(f.x) * 0.35) * (side * f.x > 0.3 ? 0.7 : 1.0);
        const double rootX = cx + side * 1.4 - f.x * 1.2;
        const double tipX = rootX + side * span;
        const double tipY = y - 6.0 + beat;
        cairo_move_to(cr, rootX, y);
        cairo_line_to(cr, tipX, tipY);
        // The scallops cover 0.9 of the span in steps of 0.3, each ending one unit lower than the
        // last. On even frames the third ends at y + 3.2, close to the root's lower corner at y +
        // 3.5.
        for (int k = 1; k <= 3; ++k) {
            const double x = tipX - side * span * 0.3 * k;
            cairo_curve_to(cr, x + side * span * 0.2, tipY + 3 + k, x + side * span * 0.05,
                           tipY + 4 + k, x, tipY + 5.5 + k);
        }
        cairo_line_to(cr, rootX, y + 3.5);
        cairo_close_path(cr);
        kInk.Shaded(cr, rootX + side * 2, y - 1, span * 0.7, skin);
    }
}

} // namespace

void DrawCaster(cairo_t* cr, const CasterLook& look, int row, int frame) {
    const Facing f = FacingOfRow(row);
    const bool back = f.y < -0.35;
    const double cx = 12;
    // Hovering: the whole figure rises and sinks over the four frames.
    static constexpr double kHover[4] = {0, -0.8, -1.4, -0.8};
    // The lift runs -2.0, -2.8, -3.4, -2.8 and so loops without a jump. The shadow below ignores
    // it and stays at y = 24, which makes the figure read as floating.
    const double lift = -2.0 + kHover[frame & 3];
    GroundShadow(cr, cx, 24, 5.5, 1.9, 0.32);
    const double shoulderY = 11.8 + lift;
    const double hem = 22.8 + lift;
    const double drift = -f.x * 1.4; // the hem trails behind
    const Rgb robeDark = Darken(look.robe, 0.25);

    // In front and side views the wings go down before the robe, which then covers their roots.
    // The back view draws them after the robe instead, since they are then nearer the viewer.
    if (look.wings && !back) Wings(cr, cx, shoulderY + 1.5, f, frame, look.wing);
    if (look.mane && !back) {
        // A long pale mane streaming behind the head.
        const double hx = cx + f.x * 0.6 - f.x * 1.5;
        cairo_move_to(cr, hx - 2.6, shoulderY - 4.5);
        cairo_curve_to(cr, hx - 3.4, shoulderY, hx - 2.8 + drift, shoulderY + 3, hx - 1.2 + drift,
                       shoulderY + 5.0);
        cairo_line_to(cr, hx + drift * 0.5, shoulderY + 4.0);
        cairo_line_to(cr, hx + 1.2 + drift, shoulderY + 5.0);
        cairo_curve_to(cr, hx + 2.8 + drift, shoulderY + 3, hx + 3.4, shoulderY, hx + 2.6,
                       shoulderY - 4.5);
        cairo_close_path(cr);
        kInk.Shaded(cr, hx, shoulderY, 5, look.hair);
    }
    // The robe: a bell from the shoulders to a ragged hem.
    const double w = 3.6;
    const double flare = 6.4;
    cairo_move_to(cr, cx - w, shoulderY);
    cairo_curve_to(cr, cx - w * 0.4, shoulderY - 1.2, cx + w * 0.4, shoulderY - 1.2, cx + w,
                   shoulderY);
    cairo_curve_to(cr, cx + w + 1.2, shoulderY + 5, cx + flare + drift, hem - 4, cx + flare + drift,
                   hem);
    // The path stands at the right end of the hem and walks left in five steps of 2.56, each
    // cutting a notch halfway and then dropping to a tip. The last step lands on cx - flare +
    // drift, exactly where the left side of the bell begins.
    for (int i = 1; i <= 5; ++i) {
        const double x = cx + flare + drift - i * (2 * flare) / 5;
        cairo_line_to(cr, x + flare / 5, hem - 1.6 + (i % 2) * 0.5);
        cairo_line_to(cr, x, hem + (i % 2) * 0.8);
    }
    cairo_curve_to(cr, cx - flare + drift, hem - 4, cx - w - 1.2, shoulderY + 5, cx - w, shoulderY);
    cairo_close_path(cr);
    kInk.Shaded(cr, cx - 1.5, shoulderY + 3, 9, look.robe);
    // The trim down the front (or the spine) and round the hem.
    cairo_move_to(cr, cx + (back ? -1 : 1) * f.x * 1.6, shoulderY + 0.6);
    cairo_line_to(cr, cx + (back ? -1 : 1) * f.x * 1.6 + drift * 0.6, hem - 1.0);
    cairo_set_line_width(cr, 1.2);
    Source(cr, look.trim);
    cairo_stroke(cr);
    // Glowing runes on a hooded caster's robe.
    for (int i = 0; i < (look.hood ? 3 : 0); ++i) {
        const double rx = cx + (i - 1) * 3.2 + drift * 0.7 + (back ? 0 : f.x * 1.2);
        const double ry = hem - 3.2 - (i == 1 ? 0.6 : 0);
        cairo_rectangle(cr, rx - 0.5, ry - 0.5, 1.0, 1.0);
        Source(cr, look.glow);
        cairo_fill(cr);
    }
    if (look.wings && back) Wings(cr, cx, shoulderY + 1.5, f, frame, look.wing);

    // Wide sleeves, the hands glowing with their spell.
    const int ws = f.x < -0.01 ? -1 : 1;
    // Paints one sleeve with its glowing hand and returns the hand's position, from which the
    // staff is placed.
    auto sleeve = [&](int side) {
        const double sx = cx + side * w * (1 - std::fabs(f.x) * 0.35);
        const double hx = sx + side * 1.8 + f.x * 1.6;
        const double hy = shoulderY + 5.2;
        cairo_move_to(cr, sx - 1.2, shoulderY + 0.2);
        cairo_line_to(cr, sx + 1.2, shoulderY + 0.2);
        cairo_line_to(cr, hx + side * 1.8, hy + 1.2);
        cairo_line_to(cr, hx - side * 1.6, hy + 1.6);
        cairo_close_path(cr);
        kInk.Shaded(cr, sx, shoulderY + 2, 4, robeDark, 0.6);
        Glow(cr, hx, hy + 1.6, 2.6, look.glow, 0.7);
        cairo_rectangle(cr, hx - 0.6, hy + 1.0, 1.2, 1.2);
        Source(cr, Lighten(look.glow, 0.5));
        cairo_fill(cr);
        return std::pair<double, double>(hx, hy + 1.5);
    };
    // When turned, the far arm is painted before the head so that the head can overlap it. The
    // near arm follows after the head.
    if (std::fabs(f.x) > 0.01 && !back) sleeve(-ws);

    // The head.
    const double hx = cx + f.x * 0.8;
    const double hy = shoulderY - 3.2;
    if (look.hood) {
        // A deep, pointed hood; the face a dark hollow with two burning eyes.
        cairo_move_to(cr, hx - 4.0, hy + 2.6);
        // The hood's point is shifted against the facing, so it trails behind the head when the
        // figure is turned.
        cairo_curve_to(cr, hx - 4.4, hy - 2.4, hx - 2.2, hy - 4.2, hx - f.x * 2.2, hy - 6.2);
        cairo_curve_to(cr, hx + 2.2, hy - 4.2, hx + 4.4, hy - 2.4, hx + 4.0, hy + 2.6);
        cairo_close_path(cr);
        kInk.Shaded(cr, hx - 1, hy - 2, 5, look.robe);
        if (!back) {
            EllipsePath(cr, hx + f.x * 1.2, hy + 0.6, 2.5 * (1 - std::fabs(f.x) * 0.35), 2.3);
            Source(cr, Hex(0x0C0812));
            cairo_fill(cr);
            for (int side : {-1, 1}) {
                // Near a full profile the eye on the far side is hidden: facing right skips side
                // -1.
                if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
                const double ex = hx + f.x * 1.6 + side * 1.0 * (1 - std::fabs(f.x) * 0.45);
                cairo_rectangle(cr, ex - 0.6, hy + 0.0, 1.2, 1.2);
                Source(cr, look.eyes);
                cairo_fill(cr);
            }
        }
    } else {
        // A pale horned mask.
        for (int side : {-1, 1}) {
            const double bx = hx + side * 1.9;
            cairo_move_to(cr, bx - side * 0.6, hy - 2.6);
            cairo_curve_to(cr, bx + side * 1.6, hy - 4.2, bx + side * 3.4, hy - 4.8,
                           bx + side * 3.0, hy - 8.0);
            cairo_curve_to(cr, bx + side * 5.2, hy - 5.0, bx + side * 3.4, hy - 1.2,
                           bx + side * 0.6, hy - 0.8);
            cairo_close_path(cr);
            kInk.Shaded(cr, bx + side, hy - 3, 3, Hex(0xD8D0BC), 0.55);
        }
        EllipsePath(cr, hx, hy, 3.0, 3.4);
        // The back view shows the head in the hair colour, standing in for the mane, which is
        // skipped in that view.
        kInk.Shaded(cr, hx - 0.8, hy - 1, 3.5, back ? look.hair : look.skin);
        if (!back) {
            for (int side : {-1, 1}) {
                if (std::fabs(f.x) > 0.9 && side == (f.x > 0 ? -1 : 1)) continue;
                const double ex = hx + f.x * 1.2 + side * 1.1 * (1 - std::fabs(f.x) * 0.45);
                cairo_move_to(cr, ex - side * 0.9, hy - 0.6);
                cairo_line_to(cr, ex + side * 0.9, hy + 0.1);
                cairo_line_to(cr, ex - side * 0.6, hy + 0.7);
                cairo_close_path(cr);
                Source(cr, look.eyes);
                cairo_fill(cr);
            }
        }
    }

    std::pair<double, double> hand;
    if (std::fabs(f.x) > 0.01 && !back) {
        hand = sleeve(ws);
    } else {
        // Both branches end with sleeve(ws), so the stored hand belongs to the staff side and that
        // sleeve lies on top.
        sleeve(-ws);
        hand = sleeve(ws);
    }
    if (look.staff) {
        // A crooked staff with a crystal in its hook.
        const double tx = hand.first + ws * 1.0;
        kInk.Limb(cr, hand.first - ws * 0.4, hand.second + 6.0, tx, hand.second - 10.0, 1.0,
                  Hex(0x4A3426));
        cairo_move_to(cr, tx, hand.second - 10.0);
        cairo_curve_to(cr, tx + ws * 0.2, hand.second - 12.6, tx + ws * 3.2, hand.second - 12.8,
                       tx + ws * 2.8, hand.second - 10.6);
        // The hook is stroked twice along one path: a wide dark line first, kept by the preserving
        // stroke, then the wood over its middle, leaving a rim of 0.8 * kLine on both sides.
        cairo_set_line_width(cr, 1.0 + kLine * 1.6);
        Source(cr, kInk.Outline(Hex(0x4A3426)));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        Source(cr, Hex(0x4A3426));
        cairo_stroke(cr);
        Glow(cr, tx + ws * 1.4, hand.second - 11.2, 3.4, look.glow, 0.85);
        cairo_move_to(cr, tx + ws * 1.4, hand.second - 12.6);
        cairo_line_to(cr, tx + ws * 2.2, hand.second - 11.2);
        cairo_line_to(cr, tx + ws * 1.4, hand.second - 9.8);
        cairo_line_to(cr, tx + ws * 0.6, hand.second - 11.2);
        cairo_close_path(cr);
        FillOutline(cr, Lighten(look.glow, 0.5), kInk.Outline(look.glow), 0.4);
    }
    if (look.orbs) {
        // Two orbs circling the body.
        for (int k = 0; k < 2; ++k) {
            // A quarter turn per frame closes the circle after four frames, and k * kPi holds the
            // two orbs opposite each other. The row term only shifts the starting angle, so
            // different facings do not share the same orb positions.
            const double a = frame * kPi / 2 + k * kPi + row * 0.3;
            const double ox = cx + std::cos(a) * 7.5;
            const double oy = shoulderY + 3 + std::sin(a) * 2.6;
            Glow(cr, ox, oy, 3.0, look.glow, 0.8);
            cairo_arc(cr, ox, oy, 1.2, 0, 2 * kPi);
            FillOutline(cr, Lighten(look.glow, 0.6), kInk.Outline(look.glow), 0.4);
        }
    }
}

} // namespace velkan::image
