// Projectile painters. Every rotated shot is drawn with its nose pointing up; round
// pieces and blasts are rotation-neutral. (cx, cy) is the centre in texels.
#pragma once

#include <cairo.h>

#include "image/draw_kit.h"

namespace velkan::image {

// A pointed bolt, nose up, `length` tall and `width` wide, with a soft glow.
void PaintBolt(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour);
// A glowing orb of radius r: white core, coloured halo.
void PaintOrb(cairo_t* cr, double cx, double cy, double r, Rgb colour);
// A hollow glowing ring.
void PaintRing(cairo_t* cr, double cx, double cy, double r, double width, Rgb colour,
               double alpha = 1);
// A star of `points` points, turned by `turn` radians.
void PaintStar(cairo_t* cr, double cx, double cy, double r, int points, double turn, Rgb colour);
// A round bomb shell with a bright band.
void PaintShell(cairo_t* cr, double cx, double cy, double r, Rgb colour);
// A four-pointed sparkle.
void PaintSparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double turn = 0);
// Frame f (0-3) of a flying piece: bright chips that shrink and fade.
void PaintDebris(cairo_t* cr, double cx, double cy, double size, int frame, Rgb colour, int seed);
// Frame f of n of an explosion filling radius r: a flash, a fireball, smoke that thins.
void PaintBlast(cairo_t* cr, double cx, double cy, double r, int frame, int frames, Rgb colour);
// A fireball at stage t (0: the flash, 1: thin smoke) filling the `cell` x `cell` square at
// the origin: a white-hot core, billowing fire, smoke and sparks (see explosion.cpp).
void PaintFireball(cairo_t* cr, int cell, double t, int seed);
// A lance, nose up, `length` tall.
void PaintLance(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour);
// A crescent slash sweeping through frame f of n, nose up.
void PaintSlash(cairo_t* cr, double cx, double cy, double r, int frame, int frames, Rgb colour);
// A beam body: a band across x, uniform along y, so its top and bottom edges tile.
void PaintBeamBody(cairo_t* cr, double x, double y, double w, double h, Rgb colour);
// A beam's root: the band swelling into a bright source at the bottom.
void PaintBeamRoot(cairo_t* cr, double x, double y, double w, double h, Rgb colour);
// A thin circle touching a square of half size r (field rings drawn on the ground).
void PaintFieldRing(cairo_t* cr, double cx, double cy, double r, Rgb colour);
// A spiral vortex, frame f of 4.
void PaintVortex(cairo_t* cr, double cx, double cy, double r, int frame, Rgb colour);
// A spiked mine with a blinking light.
void PaintMine(cairo_t* cr, double cx, double cy, double r, bool lit, Rgb colour);
// A flat slick puddle.
void PaintPuddle(cairo_t* cr, double cx, double cy, double r, Rgb colour);
// A crystal shard, nose up.
void PaintShard(cairo_t* cr, double cx, double cy, double length, double width, Rgb colour);

} // namespace velkan::image
