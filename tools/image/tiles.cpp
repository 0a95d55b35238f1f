// Tile sheets "mapN": 16 x 16 top-down ground cells (see tile_codes.h), opaque, with
// edges that meet their neighbours.
#include <cmath>

#include "image/art.h"
#include "image/palette.h"
#include "image/tile_codes.h"

namespace velkan::image {
namespace {

constexpr int kTile = 16;

void Speckle(cairo_t* cr, Rgb base, double amount, int seed) {
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double n = Hash(x, y, seed) - 0.5;
            if (std::fabs(n) < 0.3) continue;
            cairo_rectangle(cr, x, y, 1, 1);
            Source(cr, n > 0 ? Lighten(base, amount) : Darken(base, amount));
            cairo_fill(cr);
        }
    }
}

void GroundDetail(cairo_t* cr, const TerrainTheme& t, int seed, double density) {
    using D = TerrainTheme::Detail;
    const int count = static_cast<int>(3 + density * 5);
    for (int i = 0; i < count; ++i) {
        // For hashes in 0 to 1 the centres fall between 2 and 14, so marks stay mostly clear of
        // the cell edges, where a neighbour would not continue them.
        const double x = 2 + Hash(seed, i, 1) * 12;
        const double y = 2 + Hash(seed, i, 2) * 12;
        const double k = Hash(seed, i, 3);
        switch (t.detail) {
        case D::Grass:
            cairo_move_to(cr, x, y + 1.5);
            cairo_line_to(cr, x - 0.8 + k, y - 1.2);
            cairo_move_to(cr, x + 0.6, y + 1.5);
            cairo_line_to(cr, x + 1.4 + k * 0.5, y - 0.6);
            cairo_set_line_width(cr, 0.7);
            Source(cr, k > 0.5 ? Lighten(t.groundAccent, 0.2) : Darken(t.ground, 0.2));
            cairo_stroke(cr);
            break;
        case D::Dirt:
        case D::Ash:
            EllipsePath(cr, x, y, 0.7 + k * 0.6, 0.5 + k * 0.4);
            Source(cr, k > 0.5 ? Darken(t.ground, 0.25) : Lighten(t.groundAccent, 0.15));
            cairo_fill(cr);
            if (t.detail == D::Ash && k > 0.8) Glow(cr, x, y, 1.6, Hex(0xFF7A2A), 0.8);
            break;
        case D::Snow:
            if (t.ice) {
                cairo_move_to(cr, x - 2, y + 2);
                cairo_line_to(cr, x + 2, y - 2);
                cairo_set_line_width(cr, 0.6);
                Source(cr, {1, 1, 1}, 0.55);
                cairo_stroke(cr);
            } else {
                cairo_arc(cr, x, y, 0.5, 0, 2 * kPi);
                Source(cr, {1, 1, 1}, 0.8);
                cairo_fill(cr);
            }
            break;
        case D::Sand:
            cairo_move_to(cr, x - 2, y);
            cairo_curve_to(cr, x - 1, y - 0.8, x + 1, y - 0.8, x + 2, y);
            cairo_set_line_width(cr, 0.6);
            Source(cr, Darken(t.ground, 0.12));
            cairo_stroke(cr);
            break;
        case D::Stone:
            cairo_move_to(cr, x - 1.5, y);
            cairo_line_to(cr, x, y + 0.6 + k);
            cairo_line_to(cr, x + 1.5, y + 0.2);
            cairo_set_line_width(cr, 0.5);
            Source(cr, Darken(t.ground, 0.3));
            cairo_stroke(cr);
            break;
        case D::Tiles:
            cairo_rectangle(cr, x, y, 1, 1);
            Source(cr, Darken(t.ground, 0.15));
            cairo_fill(cr);
            break;
        case D::Moss:
            EllipsePath(cr, x, y, 1.4 + k, 1.0 + k * 0.6);
            Source(cr, Darken(t.groundAccent, 0.15), 0.8);
            cairo_fill(cr);
            break;
        }
    }
    if (t.detail == D::Tiles) {
        // Paving joints on the top and left edges and through the middle, so that the
        // pattern repeats seamlessly from cell to cell.
        cairo_set_line_width(cr, 1);
        // A line of width 1 centred on 0.5 covers texel row 0 exactly, and one on 8.5 covers row
        // 8; whole coordinates would smear each joint over two texels.
        Source(cr, Darken(t.ground, 0.3));
        cairo_move_to(cr, 0, 0.5);
        cairo_line_to(cr, 16, 0.5);
        cairo_move_to(cr, 0, 8.5);
        cairo_line_to(cr, 16, 8.5);
        cairo_move_to(cr, 0.5, 0);
        cairo_line_to(cr, 0.5, 8);
        cairo_move_to(cr, 8.5, 8);
        cairo_line_to(cr, 8.5, 16);
        cairo_stroke(cr);
    }
    if (t.ice) {
        // Glossy sheen across the cell.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 16, 0);
        // The axis runs from the bottom left to the top right corner, so the band lies along the
        // other diagonal: strongest where x equals y, gone at 0.35 and 0.65.
        cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.22);
        cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to its source, so the one from the create call is
        // released here.
        cairo_pattern_destroy(p);
    }
}

// The order matters: the grain skips texels and needs the solid fill beneath it, and the marks go
// on top. cairo_paint covers the whole clip, so the caller must have limited drawing to one cell.
void PaintGround(cairo_t* cr, const TerrainTheme& t, int seed, double detail) {
    Source(cr, t.ground);
    cairo_paint(cr);
    Speckle(cr, t.ground, 0.06, seed);
    if (detail > 0) GroundDetail(cr, t, seed, detail);
}

void PaintBackdrop(cairo_t* cr, const TerrainTheme& t) {
    // Stretched over the whole screen: calm and nearly uniform.
    Source(cr, Darken(t.ground, 0.25));
    cairo_paint(cr);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Sparse specks in one shade slightly lighter than the fill (darkened by 0.2 instead
            // of 0.25), so the contrast stays low.
            if (Hash(x, y, 91) < 0.82) continue;
            cairo_rectangle(cr, x, y, 1, 1);
            Source(cr, Darken(t.ground, 0.2));
            cairo_fill(cr);
        }
    }
}

void PaintPath(cairo_t* cr, const TerrainTheme& t, int variant) {
    Source(cr, t.path);
    cairo_paint(cr);
    Speckle(cr, t.path, 0.07, 200 + variant);
    for (int i = 0; i < 4; ++i) {
        const double x = 2.5 + Hash(variant, i, 5) * 11;
        const double y = 2.5 + Hash(variant, i, 6) * 11;
        EllipsePath(cr, x, y, 1.3, 0.9);
        FillOutline(cr, Lighten(t.path, 0.12), t.pathEdge, 0.4);
    }
}

// Impassable ground (water, lava or chasm; or a rock plateau) with a shore drawn along
// the sides in `mask`, fading to the ground colour at the very edge.
void PaintBarrier(cairo_t* cr, const TerrainTheme& t, int mask, bool cliff) {
    // The layers are fill, surface marks, then shores, which cover marks that reach the border.
    // The mask also seeds the hashes, so the surface varies with the shore shape.
    const Rgb fill = cliff ? t.cliffTop : t.water;
    Source(cr, fill);
    cairo_paint(cr);
    if (cliff) {
        Speckle(cr, t.cliffTop, 0.1, 300 + mask);
        for (int i = 0; i < 3; ++i) {
            const double x = 3 + Hash(mask, i, 7) * 10;
            const double y = 3 + Hash(mask, i, 8) * 10;
            cairo_move_to(cr, x - 2, y - 1);
            cairo_line_to(cr, x, y + 0.5);
            cairo_line_to(cr, x + 2.2, y - 0.4);
            cairo_set_line_width(cr, 0.6);
            Source(cr, Darken(t.cliff, 0.35));
            cairo_stroke(cr);
        }
    } else {
        Speckle(cr, t.water, 0.05, 250 + mask);
        for (int i = 0; i < 3; ++i) {
            const double x = 3 + Hash(mask, i, 9) * 10;
            const double y = 3 + Hash(mask, i, 10) * 10;
            cairo_move_to(cr, x - 2, y);
            cairo_curve_to(cr, x - 1, y - 0.9, x + 1, y - 0.9, x + 2, y);
            cairo_set_line_width(cr, 0.6);
            Source(cr, t.lava ? Hex(0xFFE07A) : Lighten(t.water, 0.45), 0.8);
            cairo_stroke(cr);
        }
    }
    // Shores on the marked sides.
    struct Side {
        int bit;
        double x0, y0, x1, y1; // gradient from the edge inward
    };
    // Each axis starts on its edge and ends 6 texels inside, so the stops below read as distances:
    // 0.12 is about 0.7 texels of plain ground, 0.3 is the shore line at 1.8, 0.62 the face at
    // about 3.7, and 1.0 the end at 6. On the right side x runs from 16 to 10.
    const Side sides[4] = {{tiles::kEdgeTop, 0, 0, 0, 6},
                           {tiles::kEdgeRight, 16, 0, 10, 0},
                           {tiles::kEdgeBottom, 0, 16, 0, 10},
                           {tiles::kEdgeLeft, 0, 0, 6, 0}};
    for (const Side& s : sides) {
        // Mask 5 is 1 + 4 and draws the top and bottom shores; mask 0 draws none. Where two marked
        // sides meet, the one later in the table is painted over the earlier.
        if (!(mask & s.bit)) continue;
        cairo_pattern_t* p = cairo_pattern_create_linear(s.x0, s.y0, s.x1, s.y1);
        const Rgb g = t.ground;
        const Rgb shore = cliff ? t.cliff : t.shore;
        const Rgb face = cliff ? Darken(t.cliff, 0.3) : Lighten(t.water, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 0.0, g.r, g.g, g.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.12, g.r, g.g, g.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.3, shore.r, shore.g, shore.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.62, face.r, face.g, face.b, cliff ? 1 : 0.8);
        // Same colour with alpha 0: the face fades into the surface below, and nothing is added
        // past the end of the axis, so painting the whole cell changes only the border strip.
        cairo_pattern_add_color_stop_rgba(p, 1.0, face.r, face.g, face.b, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    // Added last so that it warms the shores as well; a cliff in a lava theme gets none.
    if (t.lava && !cliff) Glow(cr, 8, 8, 7, Hex(0xFFB03A), 0.35);
}

void PaintDecor(cairo_t* cr, const TerrainTheme& t, int variant) {
    PaintGround(cr, t, 400 + variant, 0.3);
    using D = TerrainTheme::Detail;
    // For hashes in 0 to 1 the centre moves up to 2 texels from the middle, which sets apart the
    // two variants that share a motif, such as 401 and 405.
    const double x = 8 + (Hash(variant, 1) - 0.5) * 4;
    const double y = 8 + (Hash(variant, 2) - 0.5) * 4;
    switch (variant % 4) {
    case 0: // flowers (or snow crystals; embers or pebbles on bare ground)
        if (t.detail == D::Tiles || t.detail == D::Ash) {
            cairo_move_to(cr, x - 4, y - 2);
            cairo_line_to(cr, x - 1, y + 0.5);
            cairo_line_to(cr, x + 1.5, y - 1);
            cairo_line_to(cr, x + 4, y + 2.5);
            cairo_set_line_width(cr, 1.2);
            Source(cr, Hex(0x2A1A14));
            // The path is kept for a second, thinner stroke: 1.2 wide in dark, then 0.5 in bright,
            // leaving a dark rim of 0.35 on each side.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 0.5);
            Source(cr, Hex(0xFF8A2A));
            cairo_stroke(cr);
            Glow(cr, x, y, 4, Hex(0xFF6A1A), 0.4);
            break;
        }
        if (t.detail == D::Stone || t.detail == D::Sand) {
            for (int i = 0; i < 4; ++i) {
                EllipsePath(cr, x + (i - 1.5) * 2.4, y + (i % 2 ? 1.2 : -1.0), 1.2, 0.9);
                FillOutline(cr, Lighten(t.cliff, 0.2), Darken(t.cliff, 0.3), 0.4);
            }
            break;
        }
        for (int i = 0; i < 3; ++i) {
            const double fx = x + (i - 1) * 3;
            const double fy = y + (i % 2 ? 2 : -1.5);
            const Rgb petal = t.detail == D::Snow  ? Hex(0xE8F8FF)
                              : t.detail == D::Ash ? Hex(0xFF7A2A)
                              : i == 1             ? Hex(0xFFE05A)
                                                   : Hex(0xF07AA8);
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * kPi / 5;
                cairo_arc(cr, fx + std::cos(a) * 0.9, fy + std::sin(a) * 0.9, 0.7, 0, 2 * kPi);
                Source(cr, petal);
                cairo_fill(cr);
            }
            cairo_arc(cr, fx, fy, 0.45, 0, 2 * kPi);
            Source(cr, Hex(0xFFF4C8));
            cairo_fill(cr);
        }
        break;
    case 1: // a stone
        EllipsePath(cr, x, y + 0.5, 3.2, 2.2);
        Source(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
        EllipsePath(cr, x, y, 3.0, 2.2);
        FillShaded(cr, x, y, 3, t.cliff);
        break;
    case 2: // cracks
        cairo_move_to(cr, x - 5, y - 3);
        cairo_line_to(cr, x - 1, y);
        cairo_line_to(cr, x + 1, y - 2);
        cairo_line_to(cr, x + 5, y + 3);
        cairo_move_to(cr, x - 1, y);
        cairo_line_to(cr, x - 2, y + 4);
        cairo_set_line_width(cr, 0.7);
        Source(cr, Darken(t.ground, 0.4));
        cairo_stroke(cr);
        break;
    default: // a bush or a snow mound
        cairo_arc(cr, x, y + 0.6, 3.6, 0, 2 * kPi);
        Source(cr, {0, 0, 0}, 0.2);
        cairo_fill(cr);
        // All three lobes are shaded around the same point, so they read as one rounded shape; the
        // middle one sits 1 texel higher.
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, x + (k - 1) * 1.8, y - (k == 1 ? 1.0 : 0), 2.2, 0, 2 * kPi);
            FillShaded(cr, x, y, 3.5,
                       t.detail == D::Snow ? Hex(0xF4FAFF) : Darken(t.groundAccent, 0.1));
        }
        break;
    }
}

} // namespace

// Walks the 16 x 16 grid, 256 x 256 units in all, and chooses a painter from row and column.
// Columns past the variants of rows 1 and 4, and rows from 5 on, fall through to plain ground, so
// no cell stays unpainted.
void DrawTileSheet(Canvas& canvas, int tileSet) {
    const TerrainTheme& t = TileTheme(tileSet);
    cairo_t* cr = canvas.Cr();
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            // The painters work in coordinates of 0 to 16, so the scope must be alive while they
            // run. Row 2, column 5 starts at (80, 32).
            CellScope cell(cr, col * kTile, row * kTile, kTile, kTile);
            const int code = row * 100 + col;
            if (code == tiles::kBackdrop) {
                PaintBackdrop(cr, t);
            } else if (row == 1 && col < tiles::kPathVariants) {
                PaintPath(cr, t, col);
            } else if (row == 2) {
                // The column is the shore mask itself: 16 columns match the 16 combinations of the
                // four side bits, so code 205 is water with shores at the top and bottom.
                PaintBarrier(cr, t, col, false);
            } else if (row == 3) {
                PaintBarrier(cr, t, col, true);
            } else if (row == 4 && col < tiles::kDecorVariants) {
                PaintDecor(cr, t, col);
            } else {
                // Ground variants (row 0) and every spare cell: plain ground.
                PaintGround(cr, t, tileSet * 1000 + code, row == 0 ? 0.4 + 0.1 * (col % 4) : 0.3);
            }
        }
    }
}

} // namespace velkan::image
