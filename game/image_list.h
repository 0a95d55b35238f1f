// The game's pictures: one texture per key of the image archive, loaded in this order at
// start-up and kept for the whole run. Code names a picture by its key; ImageOf turns a key
// into its index at compile time (an unknown key does not compile).
#pragma once

#include <array>
#include <string_view>

inline constexpr int kImageCount = 127;

// The keys in rows of a kind (clang-format would give each its own line).
// clang-format off
inline constexpr std::array<const char*, kImageCount> kImageKeys = {
    "title", "map",
    // Tile sheets and towers of the tile sets 1-4, 6, 7, 11-14, 21-24.
    "map1", "map2", "map3", "map4", "map6", "map7", "map11", "map12", "map13", "map14",
    "map21", "map22", "map23", "map24",
    "tate1", "tate2", "tate3", "tate4", "tate6", "tate7", "tate11", "tate12", "tate13",
    "tate14", "tate21", "tate22", "tate23", "tate24",
    "menu", "menu2", "mission_message", "meter", "item_set", "white_black", "pause",
    "char_zaruk", "char_melfi", "char_tovan", "char_gribb", "char_pellow", "char_sanvee",
    "char_horvik", "char_quenby",
    "shot1",
    "tama_01_1", "tama_01_2", "tama_01_3", "tama_01_4",
    "tama_02_1", "tama_02_2", "tama_02_3", "tama_02_4", "tama_02_5",
    "tama_03_1", "tama_03_2", "tama_03_3", "tama_03_4", "tama_03_5",
    "tama_04_1", "tama_04_2", "tama_04_3", "tama_04_4",
    "tama_05_1", "tama_05_2", "tama_05_3", "tama_05_4",
    "tama_06_1", "tama_06_2", "tama_06_3", "tama_06_4",
    "tama_07_1", "tama_07_2", "tama_07_3", "tama_07_4",
    "tama_08_1", "tama_08_2", "tama_08_3", "tama_08_4",
    "bomb1", "bomb2",
    "ene_1000", "ene_1500", "ene_3000", "ene_3500", "ene_4000", "ene_4500", "ene_5000",
    "ene_5500", "ene_6000", "ene_6500", "ene_7000", "ene_7500", "ene_8000", "ene_8500",
    "ene_9000", "ene_9500", "ene_10000", "ene_10500", "ene_11000", "ene_12000", "ene_13000",
    "ene_14000", "ene_20000", "ene_30000", "ene_31000", "ene_50000", "ene_51000",
    "ene_52000", "ene_53000", "ene_54000",
    "ene_shade", "tama_ene",
    "spl_zaruk", "spl_melfi", "spl_tovan", "spl_gribb", "spl_pellow", "spl_sanvee",
    "spl_horvik", "spl_quenby",
    "st_all", "st_all_m",
    "ending1", "ending2", "ending3",
};
// clang-format on

static_assert(
    [] {
        for (const char* key : kImageKeys) {
            if (key == nullptr) return false;
        }
        return true;
    }(),
    "every one of the 127 entries has its key");

// The index of `key` in the image list; -1 when it is none of the keys.
constexpr int FindImage(std::string_view key) {
    for (int i = 0; i < kImageCount; ++i) {
        if (key == kImageKeys[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

consteval int ImageOf(std::string_view key) {
    const int index = FindImage(key);
    if (index < 0) {
        throw "no such image key";
    }
    return index;
}

// The pictures other lists index by number: characters 0-7, and the tile sets.
inline constexpr int kCharacterImage = ImageOf("char_zaruk"); // + character
inline constexpr int kSpellImage = ImageOf("spl_zaruk");      // + character
