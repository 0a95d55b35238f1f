// A top-down PNG of a stage for people: ground, water and rock, the clamp border shaded,
// buildings, walls and blockers with the ground they block, enemies coloured by wave (bigger
// for heavies and set-pieces) and the player's start in white.
#pragma once

#include <string>

#include "tables/stage.h"

namespace velkan::tables {

bool WriteStagePicture(const std::string& path, const Stage& stage, std::string& error);

} // namespace velkan::tables
