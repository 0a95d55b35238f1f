// Tower sheets "tateN": buildings, towers, objects and walls standing upright on their
// map footprint (a diamond around the anchor), and their ruins. Transparent around them.
#include <algorithm>
#include <cmath>

#include "image/art.h"
#include "image/palette.h"

namespace velkan::image {
namespace {

// Decides how PaintRoof closes the top of a prism. Pyramid and Spire share their two faces and
// differ in height and a glowing tip; Battlement and Flat share the top face and differ in the
// merlons.
enum class Roof { Pyramid, Battlement, Cone, Dome, Spire, Flat };

// A building as one upright box or cylinder. y grows downwards, so the walls run from ay up to ay
// - h. PaintCrate and PaintHut fill it by position, so the field order must match their lists.
struct Prism {
    double ax, ay; // anchor: the centre of the footprint
    double r;      // footprint half size (a diamond, or a circle when round)
    double h;      // wall height
    Rgb wall, roof;
    Roof roofKind;
    bool round;
    int windows;
    Rgb glow;
};

constexpr double kLine = 1.0;

// Strokes the current path and uses it up, so callers fill with a preserving call first. The line
// takes a dark shade of the given colour; width, join and source stay set on the context
// afterwards.
void Outline(cairo_t* cr, Rgb c, double width = kLine) {
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Source(cr, Darken(c, 0.65));
    cairo_stroke(cr);
}

// Expects the walls to be painted already: topY is the height of their upper edge, which the
// sloping roofs overhang.
void PaintRoof(cairo_t* cr, const Prism& p, double topY) {
    const double ax = p.ax;
    const double r = p.r;
    switch (p.roofKind) {
    case Roof::Pyramid:
    case Roof::Spire: {
        const double apex = topY - (p.roofKind == Roof::Spire ? r * 1.6 : r * 1.3);
        // Left and right roof faces over the top diamond.
        cairo_move_to(cr, ax - r - 2, topY);
        // The eaves reach past the walls: by 2 at the side corner, and at the front corner to topY
        // + 16.5 for r = 15, where the wall's own corner is at topY + 8.25.
        cairo_line_to(cr, ax, topY + r + 1.5);
        cairo_line_to(cr, ax, apex);
        cairo_close_path(cr);
        Source(cr, p.roof);
        cairo_fill_preserve(cr);
        Outline(cr, p.roof);
        cairo_move_to(cr, ax + r + 2, topY);
        cairo_line_to(cr, ax, topY + r + 1.5);
        cairo_line_to(cr, ax, apex);
        cairo_close_path(cr);
        Source(cr, Darken(p.roof, 0.25));
        cairo_fill_preserve(cr);
        Outline(cr, p.roof);
        if (p.roofKind == Roof::Spire) Glow(cr, ax, apex, 4, p.glow, 0.9);
        break;
    }
    case Roof::Cone: {
        const double apex = topY - r * 1.6;
        cairo_move_to(cr, ax - r - 2.5, topY + 1);
        cairo_curve_to(cr, ax - r * 0.5, topY + r * 0.55, ax + r * 0.5, topY + r * 0.55,
                       ax + r + 2.5, topY + 1);
        cairo_line_to(cr, ax, apex);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(ax - r, 0, ax + r, 0);
        const Rgb hi = Lighten(p.roof, 0.2);
        const Rgb lo = Darken(p.roof, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Outline(cr, p.roof);
        break;
    }
    case Roof::Dome: {
        cairo_new_path(cr);
        // Angles grow clockwise on screen because y points down, so pi to 2 pi is the upper half.
        cairo_arc(cr, ax, topY, r * 0.95, kPi, 2 * kPi);
        cairo_close_path(cr);
        FillShaded(cr, ax, topY - r * 0.4, r, p.roof);
        cairo_arc(cr, ax, topY, r * 0.95, kPi, 2 * kPi);
        cairo_close_path(cr);
        Outline(cr, p.roof);
        break;
    }
    case Roof::Battlement:
    case Roof::Flat: {
        // The top face, then merlons along the front edges.
        if (p.round) {
            EllipsePath(cr, ax, topY, r, r * 0.5);
        } else {
            // The half height of 0.55 r matches the slope of the box walls in PaintPrism; a
            // smaller value would open a gap between wall and top face.
            cairo_move_to(cr, ax - r, topY);
            cairo_line_to(cr, ax, topY - r * 0.55);
            cairo_line_to(cr, ax + r, topY);
            cairo_line_to(cr, ax, topY + r * 0.55);
            cairo_close_path(cr);
        }
        Source(cr, Darken(p.wall, 0.15));
        cairo_fill_preserve(cr);
        Outline(cr, p.wall);
        if (p.roofKind == Roof::Battlement) {
            for (int i = -2; i <= 2; ++i) {
                const double x = ax + i * r * 0.4;
                // Follows the front edges of the diamond: the middle merlon (i = 0) stands at the
                // front corner, 0.55 r below topY; i = 2 is 0.8 r to the side and 0.11 r below,
                // which is the height of the edge there. The 0.5 lifts them slightly.
                const double y = topY + (r * 0.55) * (1 - std::fabs(i) * 0.4) - 0.5;
                cairo_rectangle(cr, x - r * 0.13, y - 4, r * 0.26, 4);
                Source(cr, Lighten(p.wall, 0.1));
                cairo_fill_preserve(cr);
                Outline(cr, p.wall, 0.7);
            }
        }
        break;
    }
    }
}

// Paints from back to front: shadow, walls, windows, then the roof, whose overhang may cover the
// upper part of the walls. The shadow is shifted to the right, the side on which the walls are
// darker.
void PaintPrism(cairo_t* cr, const Prism& p) {
    const double ax = p.ax;
    const double ay = p.ay;
    const double r = p.r;
    GroundShadow(cr, ax + 2, ay + 1, r * 1.25, r * 0.75, 0.4);
    const double top = ay - p.h;
    if (p.round) {
        cairo_move_to(cr, ax - r, top);
        cairo_line_to(cr, ax - r, ay);
        cairo_curve_to(cr, ax - r * 0.6, ay + r * 0.5, ax + r * 0.6, ay + r * 0.5, ax + r, ay);
        cairo_line_to(cr, ax + r, top);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(ax - r, 0, ax + r, 0);
        const Rgb hi = Lighten(p.wall, 0.15);
        const Rgb lo = Darken(p.wall, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 0.4, p.wall.r, p.wall.g, p.wall.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Outline(cr, p.wall);
    } else {
        // Two visible faces of a box standing on the footprint diamond.
        cairo_move_to(cr, ax - r, ay);
        cairo_line_to(cr, ax, ay + r * 0.55);
        cairo_line_to(cr, ax, top + r * 0.55);
        cairo_line_to(cr, ax - r, top);
        cairo_close_path(cr);
        Source(cr, p.wall);
        cairo_fill_preserve(cr);
        Outline(cr, p.wall);
        cairo_move_to(cr, ax + r, ay);
        cairo_line_to(cr, ax, ay + r * 0.55);
        cairo_line_to(cr, ax, top + r * 0.55);
        cairo_line_to(cr, ax + r, top);
        cairo_close_path(cr);
        Source(cr, Darken(p.wall, 0.22));
        cairo_fill_preserve(cr);
        Outline(cr, p.wall);
    }
    // Windows: lit slits in rows.
    for (int i = 0; i < p.windows; ++i) {
        // Two rows sit at 0.25 and 0.5 of the wall height below the top, a single row at 0.25.
        const double wy = top + p.h * (0.25 + 0.5 * i / std::max(1, p.windows));
        for (int side : {-1, 1}) {
            const double wx = ax + side * r * 0.5;
            // On a box the wall slopes down towards the front corner: halfway along, it is 0.275 r
            // lower, so the slits move by about that much.
            const double sy = p.round ? wy : wy + r * 0.28;
            RoundRectPath(cr, wx - 1.5, sy - 2.5, 3, 5, 1.2);
            Source(cr, Darken(p.glow, 0.1));
            cairo_fill(cr);
            Glow(cr, wx, sy, 3.5, p.glow, 0.35);
        }
    }
    PaintRoof(cr, p, top);
}

// size scales the whole tree: at 16 the trunk is 17.6 high and the crown is centred 22.4 above the
// anchor. The trunk goes first, so that the crown can overlap its top.
void PaintTree(cairo_t* cr, double ax, double ay, double size, Rgb leaf, Rgb trunk, int seed) {
    GroundShadow(cr, ax + 1.5, ay + 0.5, size * 0.7, size * 0.35, 0.4);
    cairo_move_to(cr, ax - size * 0.12, ay);
    cairo_line_to(cr, ax - size * 0.08, ay - size * 1.1);
    cairo_line_to(cr, ax + size * 0.08, ay - size * 1.1);
    cairo_line_to(cr, ax + size * 0.12, ay);
    cairo_close_path(cr);
    Source(cr, trunk);
    cairo_fill_preserve(cr);
    Outline(cr, trunk, 0.8);
    const double cy = ay - size * 1.4;
    for (int i = 0; i < 5; ++i) {
        const double a = Hash(seed, i) * 2 * kPi;
        const double d = size * 0.3 * Hash(seed, i, 2);
        const double rr = size * (0.38 + 0.14 * Hash(seed, i, 3));
        cairo_arc(cr, ax + std::cos(a) * d, cy + std::sin(a) * d * 0.9 - i * 0.6, rr, 0, 2 * kPi);
        Source(cr, Darken(leaf, 0.5));
        cairo_set_line_width(cr, 1.6);
        // The dark ring is stroked first and the fill then covers its inner half, leaving 0.8
        // outside. Later blobs hide the rings of earlier ones where they overlap, and the shared
        // shading centre ties the five into one crown.
        cairo_stroke_preserve(cr);
        FillShaded(cr, ax - size * 0.2, cy - size * 0.2, size * 0.8, leaf);
    }
}

void PaintBarrel(cairo_t* cr, double ax, double ay, double r, double h, Rgb body, bool hazard) {
    GroundShadow(cr, ax + 1.5, ay + 0.5, r * 1.2, r * 0.6, 0.45);
    cairo_move_to(cr, ax - r, ay - h);
    cairo_curve_to(cr, ax - r * 1.12, ay - h * 0.6, ax - r * 1.12, ay - h * 0.4, ax - r, ay);
    cairo_curve_to(cr, ax - r * 0.5, ay + r * 0.45, ax + r * 0.5, ay + r * 0.45, ax + r, ay);
    cairo_curve_to(cr, ax + r * 1.12, ay - h * 0.4, ax + r * 1.12, ay - h * 0.6, ax + r, ay - h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(ax - r, 0, ax + r, 0);
    const Rgb hi = Lighten(body, 0.3);
    const Rgb lo = Darken(body, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Outline(cr, body);
    for (double t : {0.18, 0.82}) {
        cairo_move_to(cr, ax - r * 1.08, ay - h * t);
        cairo_curve_to(cr, ax - r * 0.5, ay - h * t + r * 0.4, ax + r * 0.5, ay - h * t + r * 0.4,
                       ax + r * 1.08, ay - h * t);
        // The lower limit keeps the hoops visible on small barrels: r = 7 would give 0.98 and is
        // raised to 1, while r = 13 gives 1.82.
        cairo_set_line_width(cr, std::max(1.0, r * 0.14));
        Source(cr, Hex(0x4A4A52));
        cairo_stroke(cr);
    }
    EllipsePath(cr, ax, ay - h, r, r * 0.42);
    Source(cr, Darken(body, 0.15));
    cairo_fill_preserve(cr);
    Outline(cr, body, 0.8);
    if (hazard) {
        // A bright warning flame on the side.
        const double cx = ax - r * 0.1;
        const double cy = ay - h * 0.5;
        cairo_move_to(cr, cx, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.45, cy - r * 0.1, cx + r * 0.35, cy + r * 0.4, cx,
                       cy + r * 0.42);
        cairo_curve_to(cr, cx - r * 0.35, cy + r * 0.4, cx - r * 0.45, cy - r * 0.1, cx,
                       cy - r * 0.55);
        Source(cr, Hex(0xFFD23A));
        cairo_fill_preserve(cr);
        Outline(cr, Hex(0xFFD23A), 0.6);
    }
}

void PaintRock(cairo_t* cr, double ax, double ay, double r, Rgb c, int seed, bool banded) {
    GroundShadow(cr, ax + 1.5, ay + 0.5, r * 1.2, r * 0.55, 0.45);
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine points from pi to 2 pi in steps of pi / 8 trace the outline from the left over the
        // top to the right, at 0.85 to 1.10 r for hashes in 0 to 1; the curve after the loop
        // closes the foot.
        const double a = kPi + i * kPi / 8;
        const double rr = r * (0.85 + 0.25 * Hash(seed, i));
        cairo_line_to(cr, ax + std::cos(a) * rr, ay + std::sin(a) * rr * 1.05);
    }
    cairo_curve_to(cr, ax + r, ay + r * 0.4, ax - r, ay + r * 0.4, ax - r * 0.95, ay);
    cairo_close_path(cr);
    // The outline needs the same shape after the shaded fill, so a copy is taken first and
    // appended again. The copy belongs to this function and must be destroyed.
    cairo_path_t* path = cairo_copy_path(cr);
    FillShaded(cr, ax - r * 0.2, ay - r * 0.5, r * 1.2, c);
    cairo_append_path(cr, path);
    Outline(cr, c);
    cairo_path_destroy(path);
    // The sheet sets this for the low object that cannot be destroyed. The stud at 0.5 r sits
    // between the bands at 0.35 r and 0.7 r.
    if (banded) {
        for (double t : {0.35, 0.7}) {
            cairo_move_to(cr, ax - r * 0.95, ay - r * t);
            cairo_curve_to(cr, ax - r * 0.4, ay - r * t + r * 0.3, ax + r * 0.4,
                           ay - r * t + r * 0.3, ax + r * 0.95, ay - r * t);
            cairo_set_line_width(cr, r * 0.16);
            Source(cr, Hex(0x5A5E6A));
            cairo_stroke(cr);
        }
        cairo_arc(cr, ax, ay - r * 0.5, r * 0.14, 0, 2 * kPi);
        Source(cr, Hex(0xE8D070));
        cairo_fill(cr);
    }
}

void PaintCrate(cairo_t* cr, double ax, double ay, double r, Rgb c) {
    Prism p{ax, ay, r, r * 1.1, c, c, Roof::Flat, false, 0, c};
    PaintPrism(cr, p);
    // One brace per visible face, from its upper outer corner to the lower front corner that both
    // faces share.
    cairo_move_to(cr, ax - r, ay - r * 1.1);
    cairo_line_to(cr, ax, ay + r * 0.55);
    cairo_move_to(cr, ax + r, ay - r * 1.1);
    cairo_line_to(cr, ax, ay + r * 0.55);
    cairo_set_line_width(cr, 0.8);
    Source(cr, Darken(c, 0.5));
    cairo_stroke(cr);
}

Rgb LeafColour(const BuildingTheme& t) {
    switch (t.kind) {
    case BuildingTheme::Kind::Ice:
        return Hex(0xD8F0FF);
    case BuildingTheme::Kind::Desert:
        return Hex(0x8AA83A);
    case BuildingTheme::Kind::Fortress:
        return Hex(0x4A3A5A);
    default:
        return Mix(Hex(0x4A9A3A), t.roof, 0.2);
    }
}

// Picks the roof from kind and variant. In Desert and Stone, odd variants take the dome or cone,
// and PaintThemeTower makes odd variants round, so those roofs sit on round walls; a change of
// parity in one place needs the other.
Roof RoofFor(const BuildingTheme& t, int variant) {
    using K = BuildingTheme::Kind;
    switch (t.kind) {
    case K::Village:
        return variant % 3 == 2 ? Roof::Cone : Roof::Pyramid;
    case K::Hut:
        return Roof::Cone;
    case K::Ice:
        return Roof::Spire;
    case K::Desert:
        return variant % 2 ? Roof::Dome : Roof::Flat;
    case K::Stone:
        return variant % 2 ? Roof::Cone : Roof::Battlement;
    case K::Fortress:
        return variant % 3 == 1 ? Roof::Spire : Roof::Battlement;
    }
    return Roof::Pyramid;
}

// Shifts a colour lighter or darker: one hash picks the direction, the other how much of amount
// applies. Both depend on the variant alone, so PaintThemeTower passes variant + 7 for the roof to
// vary it separately from the wall.
Rgb Vary(Rgb c, int variant, double amount) {
    return Mix(c, Hash(variant, 3) > 0.5 ? Lighten(c, 0.3) : Darken(c, 0.3),
               amount * Hash(variant, 4));
}

// A tower of the theme standing on a footprint of half size r at the anchor.
void PaintThemeTower(cairo_t* cr, const BuildingTheme& t, double ax, double ay, double r, double h,
                     int variant, bool tough) {
    Prism p;
    p.ax = ax;
    p.ay = ay;
    p.r = r;
    p.h = h;
    p.wall = tough ? Darken(t.wall, 0.35) : Vary(t.wall, variant, 0.5);
    p.roof = tough ? Hex(0x3A3E4A) : Vary(t.roof, variant + 7, 0.6);
    p.roofKind = RoofFor(t, variant);
    p.round = variant % 2 == 1 || t.kind == BuildingTheme::Kind::Hut;
    // Walls of exactly 30 still get one row; 35 gets two.
    p.windows = h > 30 ? 2 : 1;
    p.glow = t.glow;
    PaintPrism(cr, p);
    if (tough) {
        // Iron bands mark what cannot be destroyed.
        for (double f : {0.3, 0.75}) {
            // Drawn after the prism, since its walls would cover them. With h = 32 the bands are
            // centred 9.6 and 24 above the anchor, and the light sits between them at about 16.6.
            cairo_rectangle(cr, ax - r, ay - h * f - 1.2, 2 * r, 2.4);
            Source(cr, Hex(0x6A6E7A));
            cairo_fill(cr);
        }
        Glow(cr, ax, ay - h * 0.52, 4, Hex(0x9AE0FF), 0.9);
    }
}

void PaintHut(cairo_t* cr, const BuildingTheme& t, double ax, double ay, double r) {
    // No window rows: the doorway and the eyes take their place and must follow PaintPrism, which
    // paints over that area. The door reaches 0.2 r below the anchor, still inside the rounded
    // foot, which dips to 0.375 r.
    Prism p{ax, ay, r, r * 1.1, t.wall, t.roof, Roof::Cone, true, 0, t.glow};
    PaintPrism(cr, p);
    // A dark doorway with eyes glowing inside.
    RoundRectPath(cr, ax - r * 0.3, ay - r * 0.75, r * 0.6, r * 0.95, r * 0.28);
    Source(cr, Hex(0x1A120C));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_arc(cr, ax + side * r * 0.1, ay - r * 0.4, 0.9, 0, 2 * kPi);
        Source(cr, Hex(0xFF4A2A));
        cairo_fill(cr);
    }
}

void PaintWallBlock(cairo_t* cr, const BuildingTheme& t, int k, bool tough) {
    // A small cube filling the 16 x 16 cell: top face and two side faces.
    const Rgb c = tough ? Hex(0x4A4E5A) : Vary(t.wall, k, 0.6);
    // The block uses fixed cell coordinates, not an anchor: the top face spans 0.5 to 10.5 and the
    // sides add 4.5, so the lowest corner is at 15 and fits the cell.
    const double h = 4.5;
    cairo_move_to(cr, 8, 0.5);
    cairo_line_to(cr, 15.2, 5.5);
    cairo_line_to(cr, 8, 10.5);
    cairo_line_to(cr, 0.8, 5.5);
    cairo_close_path(cr);
    Source(cr, Lighten(c, 0.15));
    cairo_fill_preserve(cr);
    Outline(cr, c, 0.6);
    cairo_move_to(cr, 0.8, 5.5);
    cairo_line_to(cr, 8, 10.5);
    cairo_line_to(cr, 8, 10.5 + h);
    cairo_line_to(cr, 0.8, 5.5 + h);
    cairo_close_path(cr);
    Source(cr, c);
    cairo_fill_preserve(cr);
    Outline(cr, c, 0.6);
    cairo_move_to(cr, 15.2, 5.5);
    cairo_line_to(cr, 8, 10.5);
    cairo_line_to(cr, 8, 10.5 + h);
    cairo_line_to(cr, 15.2, 5.5 + h);
    cairo_close_path(cr);
    Source(cr, Darken(c, 0.25));
    cairo_fill_preserve(cr);
    Outline(cr, c, 0.6);
    if (tough) {
        cairo_arc(cr, 8, 5.5, 1.4, 0, 2 * kPi);
        Source(cr, Hex(0x9AE0FF));
        cairo_fill(cr);
    } else if (k % 3 == 0) {
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, 8, 7);
        cairo_set_line_width(cr, 0.5);
        Source(cr, Darken(c, 0.4));
        cairo_stroke(cr);
    }
}

void PaintRubble(cairo_t* cr, const BuildingTheme& t, double cx, double cy, double r, int seed) {
    GroundShadow(cr, cx, cy + r * 0.2, r * 1.1, r * 0.6, 0.35);
    Glow(cr, cx, cy, r, Hex(0x1A1410), 0.5);
    for (int i = 0; i < 9; ++i) {
        const double a = Hash(seed, i) * 2 * kPi;
        const double d = r * 0.7 * Hash(seed, i, 1);
        const double s = r * (0.18 + 0.16 * Hash(seed, i, 2));
        const double x = cx + std::cos(a) * d;
        const double y = cy + std::sin(a) * d * 0.8;
        // The piece is built around the origin, then turned and placed by the transform. The path
        // outlives cairo_restore, since it is not part of the saved state, so filling and stroking
        // happen in the normal coordinates.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, -s, s * 0.3);
        cairo_line_to(cr, -s * 0.3, -s * 0.8);
        cairo_line_to(cr, s, -s * 0.2);
        cairo_line_to(cr, s * 0.5, s * 0.7);
        cairo_close_path(cr);
        cairo_restore(cr);
        const Rgb c = i % 3 == 0 ? t.roof : t.wall;
        Source(cr, Darken(c, 0.15 + 0.2 * Hash(seed, i, 3)));
        cairo_fill_preserve(cr);
        Outline(cr, c, 0.6);
    }
}

void PaintRuinedHut(cairo_t* cr, const BuildingTheme& t, double ax, double ay, double r) {
    // Broken walls, a collapsed roof, smoke stains.
    GroundShadow(cr, ax + 1, ay + 1, r * 1.3, r * 0.7, 0.45);
    cairo_move_to(cr, ax - r, ay);
    cairo_line_to(cr, ax - r, ay - r * 0.7);
    cairo_line_to(cr, ax - r * 0.6, ay - r * 0.45);
    cairo_line_to(cr, ax - r * 0.3, ay - r * 0.9);
    cairo_line_to(cr, ax + r * 0.2, ay - r * 0.35);
    cairo_line_to(cr, ax + r * 0.6, ay - r * 0.6);
    cairo_line_to(cr, ax + r, ay - r * 0.3);
    cairo_line_to(cr, ax + r, ay);
    cairo_curve_to(cr, ax + r * 0.6, ay + r * 0.5, ax - r * 0.6, ay + r * 0.5, ax - r, ay);
    cairo_close_path(cr);
    Source(cr, Darken(t.wall, 0.3));
    cairo_fill_preserve(cr);
    Outline(cr, t.wall);
    // The constant seed matters: the sheet paints this hut twice, once per half, and both passes
    // must produce the same stones.
    PaintRubble(cr, t, ax, ay - r * 0.1, r * 0.8, 17);
    Glow(cr, ax, ay - r * 0.4, r * 0.5, Hex(0x000000), 0.35);
    // Smoke still rising from it.
    for (int i = 0; i < 5; ++i) {
        // The puffs get higher, wider and fainter: with r = 15 the first is 13.5 above the anchor
        // at alpha 0.45, the last 46.5 above at 0.21.
        Glow(cr, ax + std::sin(i * 1.3) * r * 0.3 + i * 1.5, ay - r * (0.9 + i * 0.55),
             r * (0.45 + i * 0.08), Hex(0x5A5656), 0.45 - i * 0.06);
    }
}

} // namespace

// Fills the sheet row by row. The y offsets are the running sum of the cell heights (0, 96, 160,
// 224, 288, 336, 368, ruins from 384), so a new height moves the rows below it. Tower variants
// start at 0, 20, 40, 60 and 80, so the tower rows share none.
void DrawTowerSheet(Canvas& canvas, int sheet) {
    const BuildingTheme& t = TowerTheme(sheet);
    cairo_t* cr = canvas.Cr();
    using K = BuildingTheme::Kind;
    const bool barrelSheet =
        sheet == 1 || sheet == 4 || sheet == 11 || sheet == 14 || sheet == 21 || sheet == 24;
    const bool hutSheet = sheet == 2 || sheet == 12 || sheet == 22;
    const Rgb leaf = LeafColour(t);
    const Rgb trunk = Hex(0x6A4A2A);
    // 101-108: large towers, 64 x 96, anchor (32, 64).
    for (int k = 0; k < 8; ++k) {
        CellScope cell(cr, 64 * k, 0, 64, 96);
        // The base is at 66, 2 below the anchor. The tallest case just fits: height 40 and a spire
        // of 24 put the tip at y = 2, so much larger values would leave the cell.
        PaintThemeTower(cr, t, 32, 66, 15, 30 + 5 * (k % 3), k, false);
    }
    // 201-208: 64 x 64, anchor (32, 48). 201 is a barrel, a hut, or a plain tower.
    for (int k = 0; k < 8; ++k) {
        CellScope cell(cr, 64 * k, 96, 64, 64);
        if (k == 0 && barrelSheet) {
            PaintBarrel(cr, 32, 54, 13, 27, Hex(0xC8322A), true);
        } else if (k == 0 && hutSheet) {
            PaintHut(cr, t, 32, 50, 15);
        } else if (t.kind == K::Hut && k % 2 == 1) {
            PaintHut(cr, t, 32, 50, 14);
        } else {
            PaintThemeTower(cr, t, 32, 50, 14, 18 + 3 * (k % 3), k + 20, false);
        }
    }
    // 301-310: 48 x 64, anchor (24, 48).
    for (int k = 0; k < 10; ++k) {
        CellScope cell(cr, 48 * k, 160, 48, 64);
        if (k >= 7) {
            PaintTree(cr, 24, 54, 16, Vary(leaf, k, 0.4), trunk, k + 300);
        } else {
            PaintThemeTower(cr, t, 24, 52, 11, 20 + 4 * (k % 3), k + 40, false);
        }
    }
    // 401-416: 32 x 64, anchor (16, 48); 409 (column 8) cannot be destroyed.
    for (int k = 0; k < 16; ++k) {
        CellScope cell(cr, 32 * k, 224, 32, 64);
        // The indestructible tower is tested for first. Column 9 is an ordinary tower, and columns
        // 10 to 15, codes 411 to 416, are trees.
        if (k == 8) {
            PaintThemeTower(cr, t, 16, 52, 9, 32, k + 60, true);
        } else if (k >= 10) {
            PaintTree(cr, 16, 56, 12, Vary(leaf, k, 0.5), trunk, k + 400);
        } else {
            PaintThemeTower(cr, t, 16, 52, 8, 24 + 3 * (k % 4), k + 60, false);
        }
    }
    // 501-516: 32 x 48, anchor (16, 32); 509 cannot be destroyed.
    for (int k = 0; k < 16; ++k) {
        CellScope cell(cr, 32 * k, 288, 32, 48);
        if (k == 8) {
            PaintThemeTower(cr, t, 16, 38, 8, 18, k + 80, true);
        } else if (k >= 10) {
            PaintTree(cr, 16, 40, 9, Vary(leaf, k + 3, 0.5), trunk, k + 500);
        } else {
            PaintThemeTower(cr, t, 16, 38, 8, 12 + 2 * (k % 4), k + 80, false);
        }
    }
    // 601-616: low objects, 32 x 32, anchor (16, 16); 609 cannot be destroyed.
    for (int k = 0; k < 16; ++k) {
        CellScope cell(cr, 32 * k, 336, 32, 32);
        // Must be tested before the ranges, or k < 12 would turn 609 into a plain rock. The others
        // are crates 601-604, barrels 605-608, rocks 610-612 and trees 613-616.
        if (k == 8) {
            PaintRock(cr, 16, 22, 10, Hex(0x6A6A72), k, true);
        } else if (k < 4) {
            PaintCrate(cr, 16, 22, 8, Vary(Hex(0xA87A4A), k, 0.4));
        } else if (k < 8) {
            PaintBarrel(cr, 16, 24, 7, 12, Vary(Hex(0x8A5A32), k, 0.4), false);
        } else if (k < 12) {
            PaintRock(cr, 16, 22, 9, Mix(t.wall, Hex(0x8A8A8A), 0.5), k, false);
        } else {
            PaintTree(cr, 16, 26, 7, Vary(leaf, k, 0.5), trunk, k + 600);
        }
    }
    // 701-732: wall blocks, 16 x 16, anchor (8, 8); 717 (column 16) cannot be destroyed.
    for (int k = 0; k < 32; ++k) {
        CellScope cell(cr, 16 * k, 368, 16, 16);
        PaintWallBlock(cr, t, k, k == 16);
    }
    // Ruins: rubble (0, 384, 32, 416), wall rubble (0, 416, 16, 432) and, on hut sheets,
    // the ruined hut as two 64 x 32 halves at (32, 384) and (96, 384).
    {
        CellScope cell(cr, 0, 384, 32, 32);
        // The sheet number is the seed, so the scatter changes with the sheet; the wall rubble
        // adds 50 to differ from this one.
        PaintRubble(cr, t, 16, 17, 13, sheet);
    }
    {
        CellScope cell(cr, 0, 416, 16, 16);
        PaintRubble(cr, t, 8, 8.5, 6.5, sheet + 50);
    }
    if (hutSheet) {
        for (int half = 0; half < 2; ++half) {
            CellScope cell(cr, 32 + 64 * half, 384, 64, 32);
            // The ruin is one 64 x 64 picture drawn twice. The second pass is moved up by 32, so
            // its rows 32 to 64 land in the second cell. The base at (32, 50) with r = 15 matches
            // the intact hut in column 0.
            cairo_translate(cr, 0, -32 * half);
            PaintRuinedHut(cr, t, 32, 50, 15);
        }
    }
}

} // namespace velkan::image
