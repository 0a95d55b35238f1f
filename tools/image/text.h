// Lettering with the IPA Gothic fonts, found through fontconfig and drawn by cairo's
// FreeType backend.
#pragma once

#include <cairo.h>

#include "image/draw_kit.h"

namespace velkan::image {

enum class Face { Gothic, PGothic };
enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 16; // em size in texels
    Rgb fill{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0; // 0: none
    double alpha = 1;
    Face face = Face::PGothic;
    bool bold = false;        // synthetic emboldening (a thin stroke in the fill colour)
    Rgb fillBottom{-1, 0, 0}; // r >= 0: vertical gradient from fill to this colour
    double shadow = 0;        // offset of a soft dark drop shadow, 0: none
};

// Sets the font of `cr` to the face at the style's size.
void UseFace(cairo_t* cr, Face face, double size);

// Draws UTF-8 `text` with its baseline at y; x is its left edge, centre or right edge.
// Returns the advance width.
double DrawText(cairo_t* cr, const char* text, double x, double y, const TextStyle& style,
                Align align = Align::Left);

// Draws `text` centred in the box (x, y, w, h), vertically by its ink.
void DrawTextInBox(cairo_t* cr, const char* text, double x, double y, double w, double h,
                   const TextStyle& style);

// Whether the IPA fonts were found (a fallback face is used otherwise).
bool FontsAvailable();

} // namespace velkan::image
