// The player characters' shot sheets "tama_0c_n". Rotated shots point their nose up in
// their cells; pieces, bursts and blasts are round.
#include <cmath>

#include "image/art.h"
#include "image/palette.h"
#include "image/sculpt.h"
#include "image/shot_paint.h"

namespace velkan::image {
namespace {

// Hue variants of a colour for the sheets that hold seven colour versions of a shot.
Rgb Variant(int p) {
    static constexpr std::uint32_t kHues[7] = {0xFF4A4A, 0xFFA03A, 0xFFE04A, 0x5AE05A,
                                               0x3AC8FF, 0x6A6AFF, 0xD05AFF};
    // p wraps at seven, so 8 picks the same hue as 1. It must not be negative, since a negative
    // remainder would index before the table.
    return Hex(kHues[p % 7]);
}

// Runs `paint` with the origin at the cell's top-left and clipping to the cell.
template <typename F> void InCell(cairo_t* cr, double x, double y, double w, double h, F paint) {
    // The named scope object lives until paint() returns, so it covers the whole call. Some
    // painters below translate or rotate inside their cell without a save and restore of their
    // own, and the next cell is again placed in sheet coordinates, so they rely on this scope to
    // undo the change.
    CellScope cell(cr, x, y, w, h);
    paint();
}

// Puts frames 0 to 3 of one flying piece in four 16 x 16 cells side by side from x = 0. The seed
// stays the same across the frames, so that they show one set of chips ageing.
void DebrisRow(cairo_t* cr, double y, Rgb c, int seed) {
    for (int f = 0; f < 4; ++f) {
        InCell(cr, 16 * f, y, 16, 16, [&] { PaintDebris(cr, 8, 8, 15, f, c, seed); });
    }
}

// A small shell with a flame tail below it, nose up.
void PaintRocketShell(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The flame comes first so that the shell covers its upper part. For r = 6 at (8, 8) the glow
    // is centred at y = 13.4 with radius 4.8 and would reach 18.2, so a 16-texel cell clips its
    // lower end.
    Glow(cr, cx, cy + r * 0.9, r * 0.8, Hex(0xFFC04A), 0.7);
    PaintShell(cr, cx, cy - r * 0.15, r * 0.85, c);
}

// Tovan's falling weight: a great boulder split by glowing seams, a rune ring carved in its
// face, drawn 25 % taller than it shows because the game squashes it to 80 %.
void PaintRuneBoulder(cairo_t* cr, Rgb magic) {
    const double stretch = 1.25;
    // Maps the design space, 176 x 128 with its middle at y = 64, to the 160-texel-high cell with
    // its middle at y = 80. A design y of 6 becomes 80 - 58 * 1.25 = 7.5; the later squash by 0.8
    // cancels the 1.25. Only y is stretched, and a shape given without at() has to apply the
    // stretch itself.
    auto at = [&](double x, double y) { return Point{x, 80 + (y - 64) * stretch}; };
    Glow(cr, 88, 80, 86, magic, 0.35);
    Sculpture s;
    s.ink = Hex(0x1A140E);
    s.rim = magic;
    s.rimStrength = 0.35;
    std::vector<Point> outline;
    // Thirteen corners run once around the centre, each with its own radius factor from Hash,
    // which makes the outline uneven. At a factor of 1 a corner reaches 82 texels sideways, so x
    // stays between 6 and 170 within the 176-texel cell.
    for (int i = 0; i < 13; ++i) {
        const double a = i * 2 * kPi / 13 + 0.2;
        const double r = 0.86 + 0.14 * Hash(i, 77);
        outline.push_back(at(88 + std::cos(a) * 82 * r, 64 + std::sin(a) * 58 * r));
    }
    SculptPart rock = Polygon(outline, 26, Hex(0x8A7A64));
    rock.bulge = 30;
    rock.surface = Surface::Cracks;
    rock.grain = 16;
    rock.glow = Lighten(magic, 0.2);
    rock.gloss = 0.2;
    s.Add(rock);
    // Chunks fused to its rim.
    const Point chunks[3] = {{30, 40}, {142, 100}, {120, 22}};
    for (int k = 0; k < 3; ++k) {
        std::vector<Point> chunk;
        // The 0.8 on y and the stretch of 1.25 in at() cancel out, so a chunk is about as tall as
        // it is wide on the sheet and looks flattened only once squashed. Its centre goes through
        // at() too: (142, 100) lands at y = 125.
        for (int i = 0; i < 7; ++i) {
            const double a = i * 2 * kPi / 7;
            const double r = 15 * (0.8 + 0.3 * Hash(k, i, 5));
            chunk.push_back(
                at(chunks[k].first + std::cos(a) * r, chunks[k].second + std::sin(a) * r * 0.8));
        }
        SculptPart part = Polygon(chunk, 8, Hex(0x7A6A56));
        // The z values rise with the order of adding: 14 for the chunks, 34 for the ring and
        // triangle, 36 for the core. Keep the carving above the rock's bulge of 30 when changing
        // either.
        part.z = 14;
        part.bulge = 12;
        part.surface = Surface::Plates;
        part.grain = 5;
        s.Add(part);
    }
    // The carved rune ring with a triangle inside it, glowing.
    std::vector<Point> ring;
    // The bound is inclusive on purpose: point 24 lies a full turn after point 0 and repeats it,
    // which closes the ring. With a plain less-than the tube would have a gap of 15 degrees.
    for (int i = 0; i <= 24; ++i) {
        const double a = i * 2 * kPi / 24;
        ring.push_back(at(88 + std::cos(a) * 30, 64 + std::sin(a) * 24));
    }
    SculptPart band = CurvedTube(ring, 5, 5, Darken(magic, 0.2));
    band.z = 34;
    band.glows = true;
    band.glow = Lighten(magic, 0.7);
    s.Add(band);
    // Each stroke joins one corner to the next, 120 degrees on, starting from the top, so the
    // third stroke ends where the first began. The corner radii 22 and 18 stay inside the ring's
    // 30 and 24.
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * kPi / 3 - kPi / 2;
        const double b = a + 2 * kPi / 3;
        SculptPart stroke =
            Tube(at(88 + std::cos(a) * 22, 64 + std::sin(a) * 18),
                 at(88 + std::cos(b) * 22, 64 + std::sin(b) * 18), 3, 3, Darken(magic, 0.2));
        stroke.z = 34;
        stroke.glows = true;
        stroke.glow = Lighten(magic, 0.7);
        s.Add(stroke);
    }
    // This ellipse is given in sheet coordinates without at(): 80 is already the mapped centre,
    // and the stretch goes into the y radius. It is 11.25 there and shows as 9 after the squash,
    // making the core round.
    SculptPart core = Ellipse(88, 80, 9, 9 * stretch, magic);
    core.z = 36;
    core.glows = true;
    core.glow = {1, 1, 1};
    s.Add(core);
    // Up to here the parts were only collected; this call draws them. The size must match the 176
    // x 160 cell that Tovan opens for the boulder.
    s.Paint(cr, 176, 160);
}

// Like the other character functions, this one draws into fixed cells of the sheet given by
// number, and a number without a case leaves the canvas untouched. Cell positions are part of the
// sheet's layout, so moving one changes what a reader of that cell gets.
void Zaruk(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(0);
    switch (sheet) {
    case 1: {
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 6, c); });
        const struct {
            int x, y;
            std::uint32_t colour;
        } shells[] = {{16, 0, 0xFF6A2A}, {32, 0, 0xFFB02A},  {48, 0, 0xE0402A},
                      {0, 16, 0xFF8A5A}, {16, 16, 0xD06A2A}, {32, 16, 0xFFD04A}};
        for (const auto& s : shells) {
            InCell(cr, s.x, s.y, 16, 16, [&] { PaintRocketShell(cr, 8, 8, 6, Hex(s.colour)); });
        }
        break;
    }
    case 2:
        InCell(cr, 0, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 5, 0, c); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 6, 0.3, Hex(0xFFB03A)); });
        InCell(cr, 32, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, 0, Hex(0xFFE05A)); });
        break;
    case 3:
        for (int r = 0; r < 4; ++r) {
            // The four rows take every second hue, 0, 2, 4 and 6, mixed half and half with the
            // character's colour so that they still look related.
            const Rgb v = Mix(c, Variant(r * 2), 0.5);
            for (int f = 0; f < 8; ++f) {
                InCell(cr, 16 * f, 16 * r, 16, 16, [&] {
                    PaintShell(cr, 8, 8, 6.5, v);
                    // A fuse spark circling the shell shows the spin.
                    const double a = f * kPi / 4;
                    // The spark moves 45 degrees per frame, so frame 8 would equal frame 0 and the
                    // row loops without a jump. In frame 2 it stands at (8, 13), directly below
                    // the centre, because y grows downward.
                    PaintSparkle(cr, 8 + std::cos(a) * 5, 8 + std::sin(a) * 5, 3, Hex(0xFFE07A));
                });
            }
        }
        break;
    case 4:
        DebrisRow(cr, 16, c, 1);
        break;
    default:
        break;
    }
}

void Melfi(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(1);
    switch (sheet) {
    case 1:
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 5, c); });
        InCell(cr, 0, 32, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, 0, c); });
        InCell(cr, 16, 16, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, 0, Hex(0x7AF0FF)); });
        InCell(cr, 32, 16, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, 0, Hex(0xB89AFF)); });
        InCell(cr, 48, 16, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, 0, Hex(0xFFFFFF)); });
        InCell(cr, 0, 16, 16, 16, [&] { PaintRing(cr, 8, 8, 5, 1.4, c); });
        // Glow streams (drawn in Add): soft elongated light, nose up.
        {
            const struct {
                int x, y;
                std::uint32_t colour;
            } streams[] = {
                {16, 32, 0x3AB8FF}, {16, 48, 0x7AE0FF}, {32, 32, 0x9A8AFF}, {48, 32, 0xE0F4FF}};
            for (const auto& s : streams) {
                InCell(cr, s.x, s.y, 16, 16, [&] {
                    // Squeezing x to 0.45 turns the round glow of radius 7.8 into a streak about
                    // 3.5 texels to each side. The restore has to come before the white glow,
                    // which stays round and sits above the centre to mark the nose.
                    cairo_save(cr);
                    cairo_translate(cr, 8, 8);
                    cairo_scale(cr, 0.45, 1);
                    Glow(cr, 0, 0, 7.8, Hex(s.colour), 1.0);
                    cairo_restore(cr);
                    Glow(cr, 8, 6, 2.5, {1, 1, 1}, 0.9);
                });
            }
        }
        break;
    case 3:
        for (int f = 0; f < 8; ++f) {
            InCell(cr, 16 * f, 0, 16, 16, [&] {
                // The pulse starts at 1, falls to 0.5 in frame 4 and rises again, so the orb's
                // radius goes from 7.5 to 3.75 and back. The sparkle turns 11.25 degrees per
                // frame, 90 over the eight, and with four points it then looks as it did at the
                // start.
                const double pulse = 0.75 + 0.25 * std::cos(f * kPi / 4);
                PaintOrb(cr, 8, 8, 7.5 * pulse, c);
                PaintSparkle(cr, 8, 8, 6 * pulse, {1, 1, 1}, f * kPi / 16);
            });
        }
        break;
    case 4:
        DebrisRow(cr, 16, c, 2);
        break;
    case 5:
        // Each body and the root below it share width and colour so that the two pieces join: 32
        // texels wide for the first pair, 64 for the second. The roots differ in height, 16 and
        // 32.
        InCell(cr, 0, 0, 32, 16, [&] { PaintBeamBody(cr, 0, 0, 32, 16, c); });
        InCell(cr, 0, 16, 32, 16, [&] { PaintBeamRoot(cr, 0, 0, 32, 16, c); });
        InCell(cr, 0, 32, 64, 16, [&] { PaintBeamBody(cr, 0, 0, 64, 16, Hex(0x7A9AFF)); });
        InCell(cr, 0, 48, 64, 32, [&] { PaintBeamRoot(cr, 0, 0, 64, 32, Hex(0x7A9AFF)); });
        break;
    default:
        break;
    }
}

void Tovan(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(2);
    switch (sheet) {
    case 1:
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 13, 6, c); });
        InCell(cr, 0, 16, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 6, Hex(0xC8E07A)); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 5, Hex(0xE0C04A)); });
        InCell(cr, 32, 0, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 7, Hex(0xA89A7A)); });
        break;
    case 2:
        InCell(cr, 0, 0, 16, 16, [&] {
            // A spinning leaf.
            cairo_move_to(cr, 8, 1.5);
            cairo_curve_to(cr, 13, 5, 13, 11, 8, 14.5);
            cairo_curve_to(cr, 3, 11, 3, 5, 8, 1.5);
            Glow(cr, 8, 8, 8, c, 0.5);
            cairo_move_to(cr, 8, 1.5);
            // The control points at x = 13 are not reached: halfway along the curve x is 11.75.
            // The leaf is thus 7.5 texels wide and 13 tall, with its tips 1.5 texels from the
            // cell's edges.
            cairo_curve_to(cr, 13, 5, 13, 11, 8, 14.5);
            cairo_curve_to(cr, 3, 11, 3, 5, 8, 1.5);
            FillOutline(cr, Lighten(c, 0.3), Darken(c, 0.4), 0.7);
            cairo_move_to(cr, 8, 3);
            cairo_line_to(cr, 8, 13);
            cairo_set_line_width(cr, 0.6);
            Source(cr, Darken(c, 0.4));
            cairo_stroke(cr);
        });
        break;
    case 5:
        // The boulder needs its whole 176 x 160 cell, so the field ring's cell starts directly
        // below at y = 160. The ring's radius of 31.5 leaves half a texel to the edge of its
        // 64-texel cell.
        InCell(cr, 0, 0, 176, 160, [&] { PaintRuneBoulder(cr, c); });
        InCell(cr, 0, 160, 64, 64, [&] { PaintFieldRing(cr, 32, 32, 31.5, c); });
        break;
    default:
        break;
    }
}

void Gribb(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(3);
    switch (sheet) {
    case 1:
        // Each column is one hue and each row one kind of shot, so a column can be chosen by
        // colour alone. The slash is frame 0 of 1, a still picture.
        for (int p = 0; p < 7; ++p) {
            InCell(cr, 16 * p, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 12, 5, Variant(p)); });
            InCell(cr, 16 * p, 16, 16, 16, [&] { PaintSlash(cr, 8, 8, 7.5, 0, 1, Variant(p)); });
            InCell(cr, 16 * p, 32, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 5, Variant(p)); });
        }
        InCell(cr, 0, 48, 16, 16, [&] { PaintOrb(cr, 8, 8, 7.5, c); });
        InCell(cr, 16, 48, 32, 16, [&] {
            // A wide wave, drawn 64 x 32.
            cairo_save(cr);
            // Doubling x makes the slash 15 texels to each side while its height stays that of
            // radius 7.5. Its centre at y = -4 from an origin at 12 lands at y = 8, the middle of
            // the 32 x 16 cell.
            cairo_translate(cr, 16, 12);
            cairo_scale(cr, 2.0, 1.0);
            PaintSlash(cr, 0, -4, 7.5, 1, 2, c);
            cairo_restore(cr);
        });
        break;
    case 2:
        InCell(cr, 0, 0, 48, 48, [&] {
            Glow(cr, 24, 24, 24, c, 0.35);
            PaintRing(cr, 24, 24, 19, 2.2, c);
            // Six sparkles sit 60 degrees apart on the ring's own radius, each turned by its angle
            // so that it points outward. They reach 19 + 4.5 = 23.5 texels from the centre, just
            // inside the 24 available.
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                PaintSparkle(cr, 24 + std::cos(a) * 19, 24 + std::sin(a) * 19, 4.5, Lighten(c, 0.3),
                             a);
            }
        });
        break;
    case 3:
        for (int f = 0; f < 4; ++f) {
            // A step of 22.5 degrees gives 90 degrees over four frames, after which a four-pointed
            // shape matches its first frame.
            const double turn = f * kPi / 8;
            InCell(cr, 16 * f, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 4, turn, c); });
            InCell(cr, 16 * f, 16, 16, 16,
                   [&] { PaintStar(cr, 8, 8, 7.5, 3, turn, Hex(0xFF7AE0)); });
            InCell(cr, 16 * f, 32, 16, 16,
                   [&] { PaintSparkle(cr, 8, 8, 7.5, Hex(0xE0C8FF), turn); });
            InCell(cr, 16 * f, 48, 16, 16, [&] { PaintMine(cr, 8, 8, 7.5, f % 2 == 0, c); });
            InCell(cr, 48 * f, 64, 48, 48, [&] { PaintBlast(cr, 24, 24, 23, f, 4, c); });
        }
        for (int f = 0; f < 3; ++f) {
            InCell(cr, 48 * f, 112, 48, 48, [&] { PaintSlash(cr, 24, 24, 22, f, 3, c); });
        }
        for (int f = 0; f < 7; ++f) {
            // The radius swells and shrinks evenly: the sine is 0.38 in frame 0, 1 in frame 3 and
            // 0.38 in frame 6, giving radii of about 5.6, 7.5 and 5.6. The 6.0 keeps the colour
            // mix from being an integer division, which would stay 0 until the last frame.
            InCell(cr, 16 * f, 160, 16, 16, [&] {
                PaintOrb(cr, 8, 8, 7.5 * (0.6 + 0.4 * std::sin((f + 1) * kPi / 8)),
                         Mix(c, Hex(0xFF5AB4), f / 6.0));
            });
        }
        for (int f = 0; f < 3; ++f) {
            // Drawn turned by heading + 180: nose toward the cell's top-left.
            InCell(cr, 16 * f, 176, 16, 16, [&] {
                // The origin moves to the cell's centre before the turn, so the bolt, drawn around
                // (0, 0), rotates in place. Later frames are shorter (13, 12, 11) and whiter (0,
                // 0.2, 0.4).
                cairo_translate(cr, 8, 8);
                cairo_rotate(cr, -kPi / 4);
                PaintBolt(cr, 0, 0, 13 - f, 5, Mix(c, {1, 1, 1}, f * 0.2));
            });
        }
        break;
    case 4:
        DebrisRow(cr, 16, c, 3);
        for (int f = 0; f < 2; ++f) {
            // The blast's centre is the cell's bottom-right corner, so the clip keeps only its
            // upper-left quarter. That quarter has twice the scale a whole blast would have in 64
            // texels.
            InCell(cr, 64 * f, 48, 64, 64, [&] { PaintBlast(cr, 64, 64, 63.5, f, 3, c); });
        }
        break;
    default:
        break;
    }
}

void Pellow(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(4);
    switch (sheet) {
    case 1:
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 6, c); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 5, 0, Hex(0xFFB0E0)); });
        InCell(cr, 32, 0, 16, 16, [&] { PaintOrb(cr, 8, 8, 7.5, Hex(0xFF7AC8)); });
        InCell(cr, 0, 32, 16, 32, [&] { PaintBolt(cr, 8, 16, 30, 9, c); });
        InCell(cr, 0, 16, 64, 16, [&] {
            // Horizontal beam, its front at the left end.
            cairo_save(cr);
            cairo_translate(cr, 0, 16);
            // After the shift to y = 16 and the quarter turn, a point (x, y) lands at (y, 16 - x),
            // so the 16 x 64 upright body fills the 64 x 16 cell. Its uniform direction now runs
            // along the sheet's x. The restore lets the front glow use plain cell coordinates.
            cairo_rotate(cr, -kPi / 2);
            PaintBeamBody(cr, 0, 0, 16, 64, c);
            cairo_restore(cr);
            Glow(cr, 5, 8, 8, {1, 1, 1}, 0.9);
        });
        break;
    case 2: {
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 13, 6, c); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintStar(cr, 8, 8, 7.5, 5, 0, c); });
        InCell(cr, 32, 0, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 6, Hex(0xFFD0F0)); });
        // The seven frames go in reading order through the cells left free by the three shots
        // above, starting at the end of the first row. The sizes grow from 3 to 7.2 and stay
        // within the 8 texels to the cell's edge.
        const int cells[7][2] = {{48, 0}, {0, 16}, {16, 16}, {32, 16}, {48, 16}, {0, 32}, {16, 32}};
        for (int f = 0; f < 7; ++f) {
            InCell(cr, cells[f][0], cells[f][1], 16, 16, [&] {
                PaintSparkle(cr, 8, 8, 3 + f * 0.7, Mix(c, {1, 1, 1}, 0.3), f * 0.3);
            });
        }
        break;
    }
    case 3:
        // The first row's ring grows from 3.5 to 6.5 while the second's shrinks from 6.5 to 4.7.
        // The star turns 18 degrees per frame, 72 over four, which is the spacing of its five
        // points, so it loops smoothly.
        for (int f = 0; f < 4; ++f) {
            InCell(cr, 16 * f, 0, 16, 16, [&] { PaintRing(cr, 8, 8, 3.5 + f, 1.3, c); });
            InCell(cr, 16 * f, 16, 16, 16,
                   [&] { PaintRing(cr, 8, 8, 6.5 - f * 0.6, 1.5, Hex(0xFFB0E0)); });
            InCell(cr, 16 * f, 48, 16, 16,
                   [&] { PaintStar(cr, 8, 8, 7.5, 5, f * kPi / 10, Hex(0xFF9A5A)); });
        }
        for (int f = 0; f < 2; ++f) {
            InCell(cr, 16 * f, 32, 16, 16, [&] { PaintRing(cr, 8, 8, 5 + f, 1.6, Hex(0xD07AFF)); });
        }
        break;
    case 4:
        DebrisRow(cr, 16, c, 4);
        for (int f = 0; f < 6; ++f) {
            InCell(cr, 32 * f, 48, 32, 32, [&] { PaintBlast(cr, 16, 16, 15.5, f, 6, c); });
            InCell(cr, 32 * f, 80, 32, 32,
                   [&] { PaintBlast(cr, 16, 16, 15.5, f, 6, Hex(0xFFB03A)); });
        }
        for (int f = 0; f < 2; ++f) {
            // Only the two middle frames, 1 and 2 of 4, are drawn: the opening flash and the
            // thinnest smoke are left out.
            InCell(cr, 64 * f, 112, 64, 64, [&] { PaintBlast(cr, 32, 32, 31.5, f + 1, 4, c); });
        }
        for (int r = 0; r < 7; ++r) {
            InCell(cr, 16 * r, 176, 16, 16, [&] {
                // Cell 1 holds a shell in the character's colour instead of a sparkle, so hue 1 is
                // skipped in this row.
                if (r == 1) {
                    PaintShell(cr, 8, 8, 7, c);
                } else {
                    PaintSparkle(cr, 8, 8, 7, Variant(r), r * 0.4);
                }
            });
        }
        break;
    default:
        break;
    }
}

void Sanvee(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(5);
    switch (sheet) {
    case 1: {
        const std::uint32_t lances[5] = {0x2AE0C0, 0x7AF0FF, 0xF6D24A, 0x4AA8FF, 0xE0FFF4};
        for (int i = 0; i < 5; ++i) {
            InCell(cr, 16 * i, 0, 16, 32, [&] { PaintLance(cr, 8, 16, 30, 7, Hex(lances[i])); });
        }
        // The large lance starts at x = 80, right after the five 16-texel cells; adding a lance to
        // the table would overlap it.
        InCell(cr, 80, 0, 32, 48, [&] { PaintLance(cr, 16, 24, 46, 14, c); });
        break;
    }
    case 3:
        for (int r = 0; r < 6; ++r) {
            for (int f = 0; f < 2; ++f) {
                // The second frame is shorter and wider, 12 x 7 against 14 x 6, which makes the
                // shard flicker when the two alternate.
                InCell(cr, 16 * f, 16 * r, 16, 16,
                       [&] { PaintShard(cr, 8, 8, 14 - f * 2, 6 + f, Mix(c, Variant(r), 0.5)); });
            }
        }
        break;
    case 4:
        // Frames 0 to 2 of a four-frame blast are drawn, so the last and thinnest smoke stage has
        // no cell.
        for (int f = 0; f < 3; ++f) {
            InCell(cr, 32 * f, 48, 32, 32, [&] { PaintBlast(cr, 16, 16, 15.5, f, 4, c); });
            InCell(cr, 32 * f, 80, 32, 32,
                   [&] { PaintBlast(cr, 16, 16, 15.5, f, 4, Hex(0xF6D24A)); });
        }
        break;
    default:
        break;
    }
}

void Horvik(cairo_t* cr, int sheet) {
    const Rgb c = CharacterMagic(6);
    switch (sheet) {
    case 1:
        InCell(cr, 0, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 9, 4, c); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 6, c); });
        InCell(cr, 32, 0, 16, 16, [&] { PaintRocketShell(cr, 8, 8, 6.5, Hex(0xC8642A)); });
        InCell(cr, 48, 0, 16, 32, [&] { PaintBolt(cr, 8, 16, 30, 8, Hex(0xFFC04A)); });
        break;
    case 2:
        for (int p = 0; p < 7; ++p) {
            // Four cells fill the first row and three the second: p = 5 goes to column 1, row 1,
            // at (16, 16).
            InCell(cr, 16 * (p % 4), 16 * (p / 4), 16, 16,
                   [&] { PaintBolt(cr, 8, 8, 13, 5, Mix(c, Variant(p), 0.45)); });
        }
        break;
    case 3:
        for (int f = 0; f < 7; ++f) {
            // The radius rises from about 6 to 7.5 in frame 3 and falls back to 6 in frame 6.
            InCell(cr, 16 * f, 0, 16, 16,
                   [&] { PaintOrb(cr, 8, 8, 5 + 2.5 * std::sin((f + 1) * kPi / 8), c); });
        }
        for (int f = 0; f < 4; ++f) {
            InCell(cr, 16 * f, 16, 16, 16,
                   [&] { PaintStar(cr, 8, 8, 7.5, 6, f * kPi / 12, Hex(0xFFD04A)); });
        }
        break;
    case 4:
        // One index fills three rows with different cycles: for n = 5 the debris shows frame 1
        // with seed 65 and both blasts show frame 2. The seed changes with n, so unlike in
        // DebrisRow neighbouring cells are different pieces.
        for (int n = 0; n < 7; ++n) {
            InCell(cr, 16 * n, 48, 16, 16, [&] { PaintDebris(cr, 8, 8, 15, n % 4, c, 60 + n); });
            InCell(cr, 32 * n, 64, 32, 32,
                   [&] { PaintBlast(cr, 16, 16, 15.5, n % 3, 4, Mix(c, Variant(n), 0.3)); });
            InCell(cr, 32 * n, 96, 32, 32,
                   [&] { PaintBlast(cr, 16, 16, 15.5, 1 + n % 2, 4, Hex(0xFFC04A)); });
        }
        for (int f = 0; f < 2; ++f) {
            InCell(cr, 64 * f, 128, 64, 64, [&] { PaintBlast(cr, 32, 32, 31.5, f + 1, 4, c); });
        }
        break;
    default:
        break;
    }
}

// Takes the canvas as well as the context because sheet 3 erases texels after drawing.
void Quenby(cairo_t* cr, Canvas& canvas, int sheet) {
    const Rgb c = CharacterMagic(7);
    const Rgb edge = Hex(0xFF6A8A);
    switch (sheet) {
    case 1:
        InCell(cr, 0, 0, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 6, c); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintBolt(cr, 8, 8, 14, 5, edge); });
        break;
    case 2:
        InCell(cr, 0, 0, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 7, Hex(0xB8C8FF)); });
        InCell(cr, 16, 0, 16, 16, [&] { PaintShard(cr, 8, 8, 14, 7, edge); });
        break;
    case 3:
        for (int f = 0; f < 8; ++f) {
            InCell(cr, 16 * f, 0, 16, 16, [&] {
                // A petal blade spinning through eight frames.
                cairo_translate(cr, 8, 8);
                cairo_rotate(cr, f * kPi / 8);
                PaintShard(cr, 0, 0, 14, 6, Mix(c, edge, 0.4));
            });
        }
        InCell(cr, 0, 16, 16, 16, [&] { PaintSparkle(cr, 8, 8, 7.5, edge); });
        InCell(cr, 16, 16, 16, 16, [&] { PaintSparkle(cr, 8, 8, 5.5, c, kPi / 4); });
        for (int f = 0; f < 4; ++f) {
            InCell(cr, 32 * f, 32, 32, 32, [&] { PaintSlash(cr, 16, 16, 14, f, 4, edge); });
            // The ring widens from 6 to 13.5 while its alpha drops from 1 to 0.46; with its line
            // width it ends 14.5 texels out, inside the 16 available.
            InCell(cr, 32 * f, 64, 32, 32,
                   [&] { PaintRing(cr, 16, 16, 6 + f * 2.5, 2, c, 1 - f * 0.18); });
            InCell(cr, 32 * f, 96, 32, 32, [&] { PaintSlash(cr, 16, 16, 14, f, 4, c); });
        }
        // Mirrored cells sample half a texel beyond both sides: keep the first and last
        // column of every cell in the slash rows clear.
        for (int f = 0; f < 4; ++f) {
            for (int top : {32, 96}) {
                canvas.ClearRect(32 * f, top, 1, 32);
                canvas.ClearRect(32 * f + 31, top, 1, 32);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

// Picks the painter by character number, which is the same index that painter passes to
// CharacterMagic. An unknown character draws nothing and reports no error.
void DrawShotSheet(Canvas& canvas, int character, int sheet) {
    cairo_t* cr = canvas.Cr();
    switch (character) {
    case 0:
        Zaruk(cr, sheet);
        break;
    case 1:
        Melfi(cr, sheet);
        break;
    case 2:
        Tovan(cr, sheet);
        break;
    case 3:
        Gribb(cr, sheet);
        break;
    case 4:
        Pellow(cr, sheet);
        break;
    case 5:
        Sanvee(cr, sheet);
        break;
    case 6:
        Horvik(cr, sheet);
        break;
    case 7:
        Quenby(cr, canvas, sheet);
        break;
    default:
        break;
    }
}

} // namespace velkan::image
