// A top-down PNG of a stage for people: ground, water and rock, the clamp border shaded,
// buildings, walls and the ground they block, enemies coloured by wave (bigger for heavies
// and set-pieces), the player's start in white, and beside the map a legend of the marks
// and of each wave's enemies.
#pragma once

#include <string>

#include "tables/stage.h"

namespace velkan::tables {

bool WriteStagePicture(const std::string& path, const Stage& stage, std::string& error);

} // namespace velkan::tables
