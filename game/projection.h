// The isometric projection of the battle map: a map point (x, y) in map pixels is drawn at
// ((x - y) x k, (x + y) x k), minus the camera. One constant serves the camera, the records'
// screen positions, the tile tables and every drawing pass, so that they agree to the bit:
// k = 1.4142135 x 0.5 (the products are formed in double and stored as float).
#pragma once

inline constexpr double kIsoScale = 1.4142135 * 0.5;

// The camera's offset from the projected player to the view's top-left corner.
inline constexpr double kViewHalfWidth = 320.0;
inline constexpr double kViewHalfHeight = 240.0;
