// One stage as its five files hold it (formats/stage_files.h): tile set, size and three grids
// (tiles, towers, actors).
#pragma once

#include <vector>

#include "formats/stage_files.h"

namespace velkan::tables {

using formats::stage_files::kMaxMapSize;
// Actors are clamped to x, y in [400, 32 x size - 432]: cells 13 .. size - 14.
inline constexpr int kClampBorder = 13;

struct Stage {
    int number = 0;
    int tileSet = 0;
    int width = 0;
    int height = 0;
    // Row-major grids, index y * width + x.
    std::vector<int> tiles;
    std::vector<int> towers;
    std::vector<int> enemies;

    void Resize(int w, int h) {
        width = w;
        height = h;
        tiles.assign(static_cast<std::size_t>(w) * h, 0);
        towers.assign(tiles.size(), 0);
        enemies.assign(tiles.size(), 0);
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int& Tile(int x, int y) { return tiles[static_cast<std::size_t>(y) * width + x]; }
    int& Tower(int x, int y) { return towers[static_cast<std::size_t>(y) * width + x]; }
    int& Enemy(int x, int y) { return enemies[static_cast<std::size_t>(y) * width + x]; }
    int Tile(int x, int y) const { return tiles[static_cast<std::size_t>(y) * width + x]; }
    int Tower(int x, int y) const { return towers[static_cast<std::size_t>(y) * width + x]; }
    int Enemy(int x, int y) const { return enemies[static_cast<std::size_t>(y) * width + x]; }
    // Whether an actor standing on the cell stays there under the clamp.
    bool InClamp(int x, int y) const {
        return x >= kClampBorder && y >= kClampBorder && x <= width - 1 - kClampBorder &&
               y <= height - 1 - kClampBorder;
    }
    bool operator==(const Stage&) const = default;
};

} // namespace velkan::tables
