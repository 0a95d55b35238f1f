// The stage load and the stage files' values. The files are outside input (players edit
// them): a map larger than the 100 x 100 tables and a stage without a player start are
// refused, objects that do not fit the visited records are left out, and the saves' level
// and cards are held to the tables before they index them.

#include "game/battle/stage_load.h"

#include <algorithm>
#include <cstdio>

#include "frame/log.h"
#include "game/battle/battle.h"
#include "game/battle/depth_sort.h"
#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/data_path.h"
#include "game/data_tables.h"
#include "game/projection.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr float kCellPixels = 32.0f;
constexpr int kPlayerStart = 1;
constexpr int kStrongTowerKind = 101; // towers whose id ends in 101 are ten times as strong
constexpr float kStrongTowerHp = 2000.0f;
constexpr float kTowerHp = 200.0f;
constexpr int kPlayerDashGauge = 60;

constexpr int kPathBytes = 64;

void StagePath(const char* ending, char (&path)[kPathBytes]) {
    std::snprintf(path, sizeof path, ".\\stage\\stage%d%s", game.stage, ending);
}

std::FILE* OpenStageFile(const char* path) {
    std::FILE* file = OpenGameFile(path, "r");
    if (file == nullptr) Log("error: %s : cannot be opened, its table is kept\n", path);
    return file;
}

// One value of a grid line ("%d,"): `target` keeps its value when none can be read.
void ReadValue(std::FILE* file, int* target) {
    std::fscanf(file, "%d,", target);
}

void ReadLineEnd(std::FILE* file) {
    std::fscanf(file, "\n");
}

// Calls visit(column, line, value) over a grid file of the current map's shape.
template <typename Visit>
int ReadGrid(const char* ending, Visit visit) {
    char path[kPathBytes];
    StagePath(ending, path);
    std::FILE* file = OpenStageFile(path);
    if (file == nullptr) return 0;
    for (int line = 0; line < game.mapHeight; ++line) {
        for (int column = 0; column < game.mapWidth; ++column) {
            int value = 0;
            ReadValue(file, &value);
            visit(column, line, value);
        }
        ReadLineEnd(file);
    }
    std::fclose(file);
    return 1;
}

void ReadTileSet() {
    char path[kPathBytes];
    StagePath("_etc.dat", path);
    std::FILE* file = OpenStageFile(path);
    if (file == nullptr) return;
    std::fscanf(file, "%d", &game.tileSet);
    std::fclose(file);
}

// The map size, refused (0, logged) when it does not fit the 100 x 100 tables; the current
// size is kept for what cannot be read.
int ReadMapSize() {
    char path[kPathBytes];
    StagePath("_size.dat", path);
    std::FILE* file = OpenStageFile(path);
    if (file == nullptr) return 1;
    int width = game.mapWidth;
    int height = game.mapHeight;
    ReadValue(file, &width);
    ReadValue(file, &height);
    std::fclose(file);
    if (width < 0 || width > kMapSize || height < 0 || height > kMapSize) {
        Log("error: %s : a map of %d x %d does not fit %d x %d, the stage is refused\n", path,
            width, height, kMapSize, kMapSize);
        return 0;
    }
    game.mapWidth = width;
    game.mapHeight = height;
    return 1;
}

void ReadTileMap() {
    char path[kPathBytes];
    StagePath("_map.dat", path);
    std::FILE* file = OpenStageFile(path);
    if (file == nullptr) return;
    for (int y = 0; y < game.mapHeight; ++y) {
        for (int x = 0; x < game.mapWidth; ++x) {
            ReadValue(file, &game.tileMap[x][y]);
        }
        ReadLineEnd(file);
    }
    std::fclose(file);
}

void FillTileScreenTables() {
    for (int x = 0; x < game.mapWidth; ++x) {
        for (int y = 0; y < game.mapHeight; ++y) {
            game.tileScreenX[x][y] = static_cast<float>(kCellPixels * kIsoScale * (x - y) - 16);
            game.tileScreenY[x][y] = static_cast<float>(kCellPixels * kIsoScale * (x + y) - 16);
        }
    }
}

// The record index of the stage load, bounded by the visited records; what does not fit is
// left out and logged once.
struct Placement {
    int next = 1; // record 0 is left for the first scan of later spawns
    int dropped = 0;

    BattleObject* Take() {
        if (next >= VisitedRecords()) {
            ++dropped;
            return nullptr;
        }
        return &game.objects[next++];
    }
};

void PlaceTower(BattleObject& tower, int id, int column, int line) {
    tower.alive = 1;
    tower.type = kObjectTower;
    tower.id = id;
    tower.x = kCellPixels * column;
    tower.y = kCellPixels * line;
    tower.screenX = static_cast<float>((tower.x - tower.y) * kIsoScale);
    tower.screenY = static_cast<float>((tower.x + tower.y) * kIsoScale);
    tower.facing = 0;
    tower.hp = tower.maxHp = id % 1000 == kStrongTowerKind ? kStrongTowerHp : kTowerHp;
    // A reused record's flash would otherwise run on from its count.
    tower.flash = 0;
    tower.flashCount = 0;
}

void PlacePlayer(BattleObject& player, int column, int line) {
    const int character = std::clamp(game.character, 0, kCharacters - 1);
    const int level = TableLevel(character);
    player.alive = 1;
    player.type = kObjectPlayer;
    player.id = game.character;
    player.card1 = TableCard(game.equippedCard1[character]);
    player.card2 = TableCard(game.equippedCard2[character]);
    player.x = kCellPixels * column;
    player.y = kCellPixels * line;
    player.vx = 0;
    player.vy = 0;
    player.facing = 0;
    player.stun = 0;
    player.airborne = 0;
    player.dashGauge = kPlayerDashGauge;
    player.invulnerable = 0;
    player.invulnerableCount = 0;
    player.reserved1 = 0;
    player.reserved2 = 0;
    player.hp = player.maxHp = static_cast<float>(game.hpTable[level][character]);
    player.mp = player.maxMp = static_cast<float>(game.mpTable[level][character]);
    game.characterSpeed = kCharacterSpeeds[character];
}

void RefuseStage() {
    game.scene = kSceneMainMenu;
    game.menuRow = 0;
    game.loadRequest = 1;
    PlayMusic(1);
}

} // namespace

int TableLevel(int character) {
    return std::clamp(game.characterLevel[character], 0, kLevels - 1);
}

int TableCard(int card) {
    return std::clamp(card, 0, kCardsPerCharacter - 1);
}

void PlaceStageEnemy(BattleObject& enemy, int id, int column, int line, float alpha) {
    const EnemyKind* kind = FindEnemyKind(id);
    enemy.alive = 1;
    enemy.type = kObjectEnemy;
    enemy.id = id;
    enemy.phase = 0;
    enemy.x = enemy.targetX = kCellPixels * column;
    enemy.y = enemy.targetY = kCellPixels * line;
    enemy.angle = 0;
    enemy.heading = 0;
    enemy.headingStep = 0;
    enemy.spin = 0;
    enemy.facing = 0;
    enemy.stun = 0;
    enemy.airborne = 0;
    enemy.subState = 0;
    enemy.invulnerable = 0;
    enemy.invulnerableCount = 0;
    enemy.reserved1 = 0;
    enemy.reserved2 = 0;
    enemy.alpha = alpha;
    enemy.hp = enemy.maxHp = static_cast<float>(
        static_cast<int>((0.5 * game.difficulty + 1) * (kind != nullptr ? kind->baseHp : 0)));
    // Settled: a stage starts the same on a fresh or a reused table (a retry plays like the
    // first try), so the motion, height, rhythm and flash that the enemy rules read are 0.
    enemy.vx = 0;
    enemy.vy = 0;
    enemy.z = 0;
    enemy.vz = 0;
    enemy.timer = 0;
    enemy.age = 0;
    enemy.flash = 0;
    enemy.flashCount = 0;
}

int ReadStageEnemies(void (*visit)(int column, int line, int value, void* context),
                     void* context) {
    return ReadGrid("_enemy.dat",
                    [&](int column, int line, int value) { visit(column, line, value, context); });
}

int LoadStage() {
    game.loadRequest = 0;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        game.objects[i].alive = 0;
    }
    ReadWeaponTable();
    ReadTileSet();
    if (ReadMapSize() == 0) {
        RefuseStage();
        return 0;
    }
    ReadTileMap();
    FillTileScreenTables();

    Placement placement;
    ReadGrid("_tate.dat", [&](int column, int line, int value) {
        if (value == 0) return;
        if (BattleObject* tower = placement.Take()) PlaceTower(*tower, value, column, line);
    });
    int players = 0;
    ReadGrid("_enemy.dat", [&](int column, int line, int value) {
        const bool player = value == kPlayerStart;
        if (!player && FindEnemyKind(value) == nullptr) return; // 0, or a later wave
        BattleObject* object = placement.Take();
        if (object == nullptr) return;
        if (player) {
            PlacePlayer(*object, column, line);
            ++players;
        } else {
            PlaceStageEnemy(*object, value, column, line, 1.0f);
        }
    });
    if (placement.dropped > 0) {
        Log("error: stage %d : %d of its objects do not fit the %d records and are left out\n",
            game.stage, placement.dropped, visited);
    }
    if (players == 0) {
        Log("error: stage %d : no player start in the records, the stage is refused\n",
            game.stage);
        RefuseStage();
        return 0;
    }
    SortObjectsByDepth();
    return 1;
}
