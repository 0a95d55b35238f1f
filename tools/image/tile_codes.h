// The tile codes every "mapN" sheet provides (code = 100 * row + column, 16 x 16 texels
// each, texel x = map +x, texel y = map +y). Every sheet has the same layout; only the
// theme differs (grass, stone, sand, ice ...). Stage makers pick codes from here.
#pragma once

namespace velkan::image::tiles {

// Row 0: open ground. Code 0 is also the backdrop outside the map: calm and uniform.
inline constexpr int kBackdrop = 0;
inline constexpr int kGround = 1; // 1-7: ground variants that tile with each other
inline constexpr int kGroundVariants = 7;

// Row 1: a path or paved floor, walkable. 100-103 variants.
inline constexpr int kPath = 100;
inline constexpr int kPathVariants = 4;

// Row 2: water or chasm (impassable on foot; pair with even blockers). Column = shore
// mask: the sides of the cell that border walkable ground, bit 1 top (map -y), 2 right
// (+x), 4 bottom (+y), 8 left (-x). 200 = open water, 215 = a one-cell pool.
inline constexpr int kWater = 200;

// Row 3: cliff or rock (impassable; pair with odd blockers), same shore mask as row 2.
inline constexpr int kCliff = 300;

// Row 4: walkable ground with decoration (flowers, stones, cracks), 400-407; it tiles
// with row 0.
inline constexpr int kDecor = 400;
inline constexpr int kDecorVariants = 8;

// Bits of the shore mask.
inline constexpr int kEdgeTop = 1;
inline constexpr int kEdgeRight = 2;
inline constexpr int kEdgeBottom = 4;
inline constexpr int kEdgeLeft = 8;

} // namespace velkan::image::tiles
