// Spell-card pictures (48 x 64, five to a row) and the stage icons of the sortie screen.
#include <cmath>
#include <string>

#include "image/art.h"
#include "image/palette.h"
#include "image/shot_paint.h"
#include "image/text.h"

namespace velkan::image {
namespace {

// Fills two texture sheets cell by cell, each cell drawn in its own coordinates from (0, 0) inside
// a CellScope. For cards, the index k picks a locked, empty or ordinary picture; an ordinary one
// is a frame tinted by the character's coat with an emblem and number painted over it. Stage icons
// share one loop for the open and cleared looks. Backgrounds are filled to the square corners
// before rounded shapes go on top, so the sheets stay opaque. The counts here stay below 18, since
// cells 18 and 19 are reserved.
constexpr int kCardCounts[8] = {15, 14, 15, 16, 16, 12, 12, 12};

// Must run before the emblem, because its fill covers the whole cell. The border strokes are inset
// by at least half their width, so the 2-unit line at 1.5 spans 0.5 to 2.5 and is not cut at the
// cell edge.
void CardFrame(cairo_t* cr, Rgb body, Rgb border) {
    // The body shading and the emblem's glow are wide, soft gradients.
    MarkPatterned(cr, 0, 0, 48, 64);
    cairo_rectangle(cr, 0, 0, 48, 64);
    FillVertical(cr, 0, 64, Darken(body, 0.55), Darken(body, 0.8));
    RoundRectPath(cr, 1.5, 1.5, 45, 61, 4);
    cairo_set_line_width(cr, 2);
    Source(cr, border);
    cairo_stroke(cr);
    RoundRectPath(cr, 4.5, 4.5, 39, 55, 3);
    cairo_set_line_width(cr, 0.8);
    Source(cr, border, 0.5);
    cairo_stroke(cr);
}

// The card's emblem: one of the character's shots, big, over a glow.
void CardEmblem(cairo_t* cr, int character, int k) {
    // The tint is picked from character and k alone, so a card keeps its colour on every run that
    // uses the same Hash.
    const Rgb magic =
        Mix(CharacterMagic(character), Hash(character, k) > 0.5 ? Hex(0xFFFFFF) : Hex(0xFFD04A),
            0.15 + 0.3 * Hash(character, k, 1));
    const double cx = 24;
    const double cy = 27;
    Glow(cr, cx, cy, 22, magic, 0.5);
    // Adding the character shifts the cycle of seven shapes, so equal card numbers differ between
    // characters: k = 4 gives a lance for character 0, but (4 + 3) % 7 = 0 gives a bolt for
    // character 3.
    switch ((k + character) % 7) {
    case 0:
        PaintBolt(cr, cx, cy, 30, 12, magic);
        break;
    case 1:
        PaintStar(cr, cx, cy, 16, 5 + k % 3, 0, magic);
        break;
    case 2:
        PaintOrb(cr, cx, cy, 16, magic);
        break;
    case 3:
        PaintRing(cr, cx, cy, 11, 2.5, magic);
        break;
    case 4:
        PaintLance(cr, cx, cy, 34, 11, magic);
        break;
    case 5:
        PaintSlash(cr, cx, cy, 16, 1, 3, magic);
        break;
    default:
        PaintShard(cr, cx, cy, 30, 13, magic);
        break;
    }
    // Rank pips: more for later cards.
    const int pips = 1 + k / 4;
    // Centres the row on x = 24 with a step of 7. For k = 15 there are 4 pips, at 13.5, 20.5, 27.5
    // and 34.5. The division by 2.0 keeps the half step that an even number of pips needs.
    for (int i = 0; i < pips; ++i) {
        PaintSparkle(cr, 24 + (i - (pips - 1) / 2.0) * 7, 50, 3, Hex(0xFFE07A));
    }
    TextStyle t;
    t.size = 9;
    t.face = Face::Gothic;
    t.fill = Hex(0xFFFFFF);
    t.outline = Hex(0x101010);
    t.outlineWidth = 0.8;
    DrawText(cr, std::to_string(k + 1).c_str(), 24, 60, t, Align::Centre);
}

} // namespace

void DrawCardSheet(Canvas& canvas, int character) {
    cairo_t* cr = canvas.Cr();
    const Rgb colour = CharacterLook(character).coat;
    const Rgb gold = Hex(0xE8C070);
    // The mask keeps the index inside the eight-entry table, so character 8 would read the count
    // of character 0.
    const int count = kCardCounts[character & 7];
    for (int k = 0; k < 20; ++k) {
        CellScope cell(cr, (k % 5) * 48, (k / 5) * 64, 48, 64);
        const bool locked = k == 18;                          // (144, 192)
        const bool empty = k == 19 || (k < 18 && k >= count); // (192, 192) and unused cells
        if (locked) {
            CardFrame(cr, Hex(0x3A3A48), Hex(0x8A8A9A));
            // Padlock.
            cairo_arc(cr, 24, 26, 7, kPi, 2 * kPi);
            cairo_set_line_width(cr, 3);
            Source(cr, Hex(0xB0B0C0));
            cairo_stroke(cr);
            RoundRectPath(cr, 14, 26, 20, 16, 3);
            FillOutline(cr, Hex(0xC8A040), Hex(0x4A3A10), 1);
            cairo_arc(cr, 24, 33, 2.2, 0, 2 * kPi);
            Source(cr, Hex(0x2A1A0A));
            cairo_fill(cr);
        } else if (empty) {
            // Unused cells skip CardFrame, so they are not marked for the ordered pattern and
            // their flat colour is rounded plainly.
            cairo_rectangle(cr, 0, 0, 48, 64);
            Source(cr, Hex(0x14162A));
            cairo_fill(cr);
            RoundRectPath(cr, 3.5, 3.5, 41, 57, 4);
            cairo_set_line_width(cr, 1);
            const double dash[2] = {3, 2};
            cairo_set_dash(cr, dash, 2, 0);
            Source(cr, Hex(0x5A5A7A));
            cairo_stroke(cr);
            // The dash is part of cairo's graphics state, so it is cleared here to make later
            // strokes in this state solid again.
            cairo_set_dash(cr, nullptr, 0, 0);
        } else {
            CardFrame(cr, colour, gold);
            CardEmblem(cr, character, k);
        }
    }
    // The rest of the sheet stays opaque.
    cairo_rectangle(cr, 240, 0, 16, 256);
    Source(cr, Hex(0x14162A));
    cairo_fill(cr);
}

void DrawStageIcons(Canvas& canvas, bool cleared) {
    cairo_t* cr = canvas.Cr();
    Source(cr, Hex(0x14162A));
    cairo_paint(cr);
    TextStyle number;
    number.size = 15;
    number.face = Face::Gothic;
    number.fill = cleared ? Hex(0x3A2400) : Hex(0xFFFFFF);
    number.outline = cleared ? Hex(0xFFF4C8) : Hex(0x101830);
    number.outlineWidth = 1.2;
    number.bold = true;
    for (int s = 0; s < 50; ++s) {
        CellScope cell(cr, (s % 8) * 32, (s / 8) * 32, 32, 32);
        // Ten groups of five, each with its own tint.
        const Rgb group = Mix(Hex(0x3A7AE0), Hex(0xE04A6A), (s / 5) / 9.0);
        cairo_rectangle(cr, 0, 0, 32, 32);
        Source(cr, Hex(0x14162A));
        cairo_fill(cr);
        cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
        if (cleared) {
            FillShaded(cr, 16, 16, 14, Hex(0xF0C050));
            cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
            cairo_set_line_width(cr, 1.5);
            Source(cr, Hex(0x7A5010));
            cairo_stroke(cr);
            PaintStar(cr, 26, 6, 5, 5, 0, Hex(0xFFF4A0));
        } else {
            FillShaded(cr, 16, 16, 14, Darken(group, 0.2));
            cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
            cairo_set_line_width(cr, 1.5);
            Source(cr, Lighten(group, 0.4));
            cairo_stroke(cr);
        }
        if (s == 49) {
            // The last stage is marked with a skull-red ring.
            cairo_arc(cr, 16, 16, 12, 0, 2 * kPi);
            cairo_set_line_width(cr, 1);
            Source(cr, Hex(0xFF3A3A));
            cairo_stroke(cr);
        }
        // The box is centred on (16, 16) like the disc, and the number comes last so that the star
        // and the red ring cannot cover it.
        DrawTextInBox(cr, std::to_string(s + 1).c_str(), 3, 4, 26, 24, number);
    }
    if (!cleared) {
        // A closed stage at (64, 192).
        CellScope cell(cr, 64, 192, 32, 32);
        cairo_rectangle(cr, 0, 0, 32, 32);
        Source(cr, Hex(0x14162A));
        cairo_fill(cr);
        cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
        FillShaded(cr, 16, 16, 14, Hex(0x3A3A48));
        cairo_arc(cr, 16, 13, 4.5, kPi, 2 * kPi);
        cairo_set_line_width(cr, 2);
        Source(cr, Hex(0xA0A0B0));
        cairo_stroke(cr);
        RoundRectPath(cr, 9.5, 13, 13, 10, 2);
        FillOutline(cr, Hex(0xA08030), Hex(0x3A2A08), 0.8);
    }
}

} // namespace velkan::image
