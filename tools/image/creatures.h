// Non-human creatures for the enemy sheets, drawn in the unit cell of figure.h (24 x 32,
// standing point (12, 24)). Flyers hover high in the cell over a shadow at the standing
// point, since the game draws them with no lift.
#pragma once

#include <cairo.h>

#include "image/draw_kit.h"

namespace velkan::image {

void DrawSlime(cairo_t* cr, Rgb body, int row, int frame, bool inAir);
void DrawSlimeKing(cairo_t* cr, Rgb body, int row, int frame, bool inAir);
void DrawGolem(cairo_t* cr, Rgb stone, Rgb glow, int row, int frame);
void DrawBeast(cairo_t* cr, Rgb body, Rgb tusk, int row, int frame);
void DrawBat(cairo_t* cr, Rgb body, Rgb wing, int row, int frame);
void DrawWisp(cairo_t* cr, Rgb glow, int row, int frame);
void DrawFloatingEye(cairo_t* cr, Rgb body, Rgb iris, int row, int frame);
void DrawDart(cairo_t* cr, Rgb body, Rgb wing, int row, int frame);
void DrawTurret(cairo_t* cr, Rgb body, Rgb light, int row, int frame, bool mortar);
void DrawNest(cairo_t* cr, Rgb body, Rgb glow, int frame);

// Fiends (fiends.cpp): the imp and the ogre shaman.
void DrawImp(cairo_t* cr, Rgb skin, Rgb wing, Rgb eyes, int row, int frame);
void DrawOgre(cairo_t* cr, Rgb skin, Rgb cloth, Rgb glow, int row, int frame);

// Floating casters (casters.cpp): hooded with a staff, or horned and winged with orbs.
struct CasterLook {
    Rgb robe, trim, glow, eyes;
    Rgb skin, hair; // the mask and the mane of an unhooded caster
    Rgb wing;
    bool hood = true;
    bool staff = false;
    bool wings = false;
    bool mane = false;
    bool orbs = false;
};
void DrawCaster(cairo_t* cr, const CasterLook& look, int row, int frame);

} // namespace velkan::image
