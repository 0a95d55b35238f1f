// Troops for the enemy sheets, on a body of their own (not the heroes'): a small helmed head
// on broad, plated shoulders, a cuirass (or a leather jerkin) over a tabard, armoured legs,
// and the kind's helm, arms and shield. Drawn in the unit cell of figure.h (24 x 32, standing point
// (12, 24)), facing rows as there.
#pragma once

#include <cairo.h>

#include "image/draw_kit.h"

namespace velkan::image {

enum class TroopHelm { Kettle, Bucket, Great, Horned, Goggles };
enum class TroopArms { Crossbow, Cannon, SwordAndShield, GreatAxe, Bomb };
// Walk, the shooter's rest after a volley (crouched, weapon up) or the charger's rush.
enum class TroopPose { Walk, Rest, Charge };

struct TroopLook {
    Rgb plate;  // armour
    Rgb cloth;  // tabard (and cape)
    Rgb trim;   // tabard band, belt, rivets
    Rgb eyes;   // the glint in the visor (the bare jaw under a goggled cap)
    Rgb accent; // shield field, plume, the charge's aura
    TroopHelm helm = TroopHelm::Kettle;
    TroopArms arms = TroopArms::Crossbow;
    double bulk = 1.0; // shoulder and body width factor
    bool cape = false;
    bool plume = false;
    Rgb feather; // the plume's colour
};

void DrawTroop(cairo_t* cr, const TroopLook& look, int row, int frame, TroopPose pose);

} // namespace velkan::image
