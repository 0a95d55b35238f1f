// The game's colours: one palette per player character, one theme per tile/tower set.
#pragma once

#include "image/draw_kit.h"

namespace velkan::image {

enum class Headgear { None, Hood, WitchHat, Band, Helmet, Crest };
enum class Weapon { None, Staff, Sword, Lance, Book, Orb, Fan, Gun };
enum class Hair { Short, Spiky, Long, Ponytail, TwinTails, Bun };

struct FigureLook {
    Rgb hair, skin, coat, trim, legs, eyes, accent;
    Headgear headgear = Headgear::None;
    Weapon weapon = Weapon::None;
    double bulk = 1.0;   // body width factor
    double height = 1.0; // body height factor
    bool cape = false;
    bool skirt = false;
    double headScale = 1.0;
    Hair hairStyle = Hair::Short;
    bool beard = false;
    bool robe = false;  // a long robe over the legs down to the feet
    bool scarf = false; // a long scarf in the trim colour streaming behind
};

// Player characters 0-7: zaruk, melfi, tovan, gribb, pellow, sanvee, horvik, quenby.
const FigureLook& CharacterLook(int character);
// The main colour of each character's magic (shots, cards).
Rgb CharacterMagic(int character);
Rgb CharacterMagicLight(int character);

// A tile set's ground theme (map1 ... map24).
struct TerrainTheme {
    Rgb ground, groundAccent, path, pathEdge, water, waterDeep, shore, cliff, cliffTop;
    enum class Detail { Grass, Dirt, Snow, Sand, Stone, Tiles, Ash, Moss } detail;
    bool ice = false;  // slippery sets 3, 13, 23: glossy ice floor
    bool lava = false; // impassable ground glows instead of water
};
const TerrainTheme& TileTheme(int tileSet);

// A tower sheet's building style (tate1 ... tate24).
struct BuildingTheme {
    Rgb wall, wallDark, roof, trim, glow;
    enum class Kind { Village, Hut, Ice, Desert, Stone, Fortress } kind;
};
const BuildingTheme& TowerTheme(int sheet);

} // namespace velkan::image
