// The five files of a stage under stage/ (stage numbers 1-50, no leading zeros): the tile set,
// the map size, and three grids of one line per y and one value per x: tile codes, tower and
// wall ids, and actors (see text_table.h for the notation).
#pragma once

#include "formats/text_table.h"

namespace formats::stage_files {

inline constexpr int kStageCount = 50;
inline constexpr int kMaxMapSize = 100; // cells in x and in y

// The records the battle's loops visit on a stage: 800, more on the stages whose towers, walls
// and waves need them. The game sets it at the sortie; the stage builder keeps every stage
// within it.
inline int ObjectCountOfStage(int stage) {
    switch (stage) {
    case 46:
    case 49:
        return 1100;
    case 19:
    case 26:
    case 30:
    case 35:
    case 36:
    case 38:
    case 39:
    case 40:
    case 47:
        return 1000;
    case 10:
    case 25:
    case 27:
    case 33:
        return 900;
    default:
        return 800;
    }
}

// A stage's files are "stage/stage", the stage number and one of these endings: stage 7's
// map is "stage/stage7_map.dat".
inline constexpr const char* kFilePrefix = "stage/stage";
inline constexpr const char* kTileSetFile = "_etc.dat";
inline constexpr const char* kSizeFile = "_size.dat";
inline constexpr const char* kMapFile = "_map.dat";
inline constexpr const char* kTowerFile = "_tate.dat";
inline constexpr const char* kEnemyFile = "_enemy.dat";

using text_table::FieldForm;
using text_table::Layout;

inline constexpr const char* kSizeFieldNames[2] = {"mapWidth", "mapHeight"};

// One integer without a comma or a line end.
inline constexpr Layout kTileSetLayout = {FieldForm::Integer, false, {{{1, 1, "tileSet"}}}};
// Width and height, each with its comma, no line end.
inline constexpr Layout kSizeLayout = {
    FieldForm::Value, false, {{{1, 2, "size", kSizeFieldNames}}}};
// `height` lines of `width` values.
constexpr Layout GridLayout(int width, int height, const char* name) {
    return {FieldForm::Value, true, {{{height, width, name}}}};
}

// The actor grid: 0 nothing, 1 the player's start, else an enemy id plus its wave digit.
inline constexpr int kPlayerStart = 1;
inline constexpr int kWaveCount = 10;
constexpr int WaveOf(int actor) {
    return actor % kWaveCount;
}
constexpr int EnemyIdOf(int actor) {
    return actor - actor % kWaveCount;
}

} // namespace formats::stage_files
