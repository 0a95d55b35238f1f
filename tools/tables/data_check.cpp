/*
 * Checks game data against the rules the game relies on and collects breaches as text in one list,
 * so that a single run can show many of them. The folder check reads each group of files and
 * passes what was read to the matching check. The save tables are judged together with the game
 * tables, because unlock levels decide which cards may be open at the start. The stage check first
 * gathers towers and actors from the grids, then tests waves, record use, reachability and
 * distances on what it gathered.
 */
#include "tables/data_check.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "formats/stage_files.h"
#include "tables/enemy_kinds.h"
#include "tables/stage_files.h"
#include "tables/stage_geometry.h"
#include "win32/cp932.h"
#include "tables/stage_plan.h"

namespace velkan::tables {
namespace {

namespace stage_files = formats::stage_files;

// Water (row 2) and cliff (row 3) tiles show ground nobody walks on.
bool IsObstacleTile(int tile) {
    // The hundreds are the row and the rest is the column: 215 is row 2, column 15.
    return tile / 100 == 2 || tile / 100 == 3;
}

std::string CardLabel(int character, int card) {
    return "card " + std::to_string(character) + "/" + std::to_string(card);
}

// Cards whose hit radius the firing code never reads: tovan's freeze fields (11-13) and
// gribb's mine (14).
bool ReadsRadius(int character, int card) {
    if (character == 2 && card >= 11 && card <= 13) return false;
    if (character == 3 && card == 14) return false;
    return true;
}

void CheckText(const std::string& what, const std::string& text, Problems& problems) {
    // About 13 full-width characters fit the panels; '%' could reach a format string.
    if (text.empty() || text.size() > 26) {
        problems.push_back(what + ": length " + std::to_string(text.size()) + " bytes");
    }
    // Walks by character rather than by byte. A lead byte at the very end just steps past the size
    // and ends the loop.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Everything below 0x21 counts as blank, which takes in control characters as well as the
        // space.
        if (byte == '%' || byte < 0x21) problems.push_back(what + ": holds a blank or '%'");
        // A lead byte takes the next byte with it, so a '%' trail byte is not a '%'.
        if (cp932::IsLeadByte(byte)) ++i;
    }
}

} // namespace

void CheckGameTables(const GameTables& tables, Problems& problems) {
    // The first threshold has no predecessor, so it is compared with 0; the loop below then needs
    // each one to exceed the one before.
    if (tables.expTable[0] <= 0) problems.push_back("exp.dat: level 0 passes at once");
    for (int level = 1; level < kExpCount; ++level) {
        if (tables.expTable[level] <= tables.expTable[level - 1]) {
            problems.push_back("exp.dat: not rising at " + std::to_string(level));
        }
    }
    for (int c = 0; c < kCharacterCount; ++c) {
        for (int level = 0; level < kLevelCount; ++level) {
            // Pointers to both tables let HP and MP share the same tests, and the address tells
            // which file name to report.
            for (const auto* table : {&tables.hpTable, &tables.mpTable}) {
                const int value = (*table)[level][c];
                const char* name = table == &tables.hpTable ? "char_hp.dat" : "char_mp.dat";
                if (value < 1 || value > 9999) {
                    problems.push_back(std::string(name) + ": " + std::to_string(value) +
                                       " outside 1..9999");
                }
                // Staying level is allowed: 50 after 50 passes, 49 after 50 is reported.
                if (level > 0 && value < (*table)[level - 1][c]) {
                    problems.push_back(std::string(name) + ": falls at level " +
                                       std::to_string(level));
                }
            }
        }
        CheckText("name_nakama.dat " + std::to_string(c), tables.characterNames[c], problems);
    }
    for (int c = 0; c < kCharacterCount; ++c) {
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            const int i = CardIndex(c, k);
            const WeaponRecord& w = tables.weaponTable[i];
            // Mind the index order: unlock levels are stored by card and then character, while the
            // weapon and text tables use one flat card index.
            const int unlock = tables.cardUnlockLevel[k][c];
            const std::string label = CardLabel(c, k);
            CheckText(label + " name", tables.cardNames[i], problems);
            for (const auto& line : tables.cardDescriptions[i]) {
                CheckText(label + " description", line, problems);
            }
            // Every row is fired through the interval test, empty or not.
            if (w.interval < 1) problems.push_back(label + ": interval below 1");
            // Cells past a character's last card must carry an unlock level that no character can
            // reach. The remaining rules concern real cards, so empty cells stop here.
            if (k >= kCardsOfCharacter[c]) {
                if (unlock < kLevelCount) problems.push_back(label + ": empty cell unlocks");
                continue;
            }
            // An invalid level must end the checks for this card, because it is used as an index
            // into the MP table below.
            if (unlock < 0 || unlock >= kLevelCount) {
                problems.push_back(label + ": unlock level " + std::to_string(unlock));
                continue;
            }
            for (const int field : w.Fields()) {
                if (field < 0) problems.push_back(label + ": negative field");
            }
            if (ReadsRadius(c, k) && w.radius <= 0) problems.push_back(label + ": radius 0");
            if (w.burstDamage > 0 && w.burstRadius <= 0) {
                problems.push_back(label + ": burst without radius");
            }
            if (w.burstCount > 4) problems.push_back(label + ": bursts exhaust the records");
            if (w.life < 1) problems.push_back(label + ": life below 1");
            // The cost must be below the full MP at the level where the card opens: with 30 MP
            // there, costs of 1 to 29 pass and 30 does not.
            if (w.mpCost < 1 || w.mpCost >= tables.mpTable[unlock][c]) {
                problems.push_back(label + ": MP cost " + std::to_string(w.mpCost) +
                                   " not within reach at its unlock level");
            }
        }
    }
}

void CheckSaveTables(const SaveTables& save, const GameTables& tables, Problems& problems) {
    // Compares the whole array, so an extra unlocked character is reported just like a missing
    // one.
    if (save.characterUnlocked != std::array<int, kCharacterCount>{1, 1, 0, 0, 0, 0, 0, 0}) {
        problems.push_back("sys1.dat: a new player has zaruk and melfi only");
    }
    for (int c = 0; c < kCharacterCount; ++c) {
        const std::string who = "character " + std::to_string(c);
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            const int open = save.cardUnlocked[k][c];
            if (open != 0 && open != 1) problems.push_back("sys2.dat: value not 0 or 1");
            // A card may be open from the start only if it exists for this character and its
            // unlock level is 0.
            if (open == 1 && (k >= kCardsOfCharacter[c] || tables.cardUnlockLevel[k][c] != 0)) {
                problems.push_back("sys2.dat: " + CardLabel(c, k) + " open too early");
            }
        }
        const int card1 = save.equippedCard1[c], card2 = save.equippedCard2[c];
        for (const int card : {card1, card2}) {
            // The range tests come first and short-circuit, so an invalid card number never
            // indexes the unlock table.
            if (card < 0 || card >= kCardsOfCharacter[c] || save.cardUnlocked[card][c] != 1) {
                problems.push_back("sys3.dat: " + who + " equips a locked or empty card");
            }
        }
        if (card1 == card2) problems.push_back("sys3.dat: " + who + " equips one card twice");
        // Levels are stored from 0, so a stored 0 is what the message calls level 1.
        if (save.characterExp[c] != 0 || save.characterLevel[c] != 0) {
            problems.push_back("sys4.dat: " + who + " does not start at level 1 with 0 EXP");
        }
    }
    for (int s = 0; s < kStageCount; ++s) {
        // Index 0 is stage 1, the one entry that must be 1; each other entry that is not 0 adds
        // its own report.
        if (save.stageOpen[s] != (s == 0 ? 1 : 0)) {
            problems.push_back("sys5.dat: only stage 1 starts open");
        }
        for (const int cleared : save.clearRecord[s]) {
            if (cleared != 0) problems.push_back("sys6.dat: a stage starts cleared");
        }
    }
}

void CheckKeyConfig(const KeyConfigFile& config, Problems& problems) {
    if (config.windowed != 1) problems.push_back("Game.conf: not windowed");
    // Holds kind and code together, so the same code under kinds 0 and 1 counts as two different
    // bindings.
    std::set<std::array<int, 2>> bindings;
    for (const auto& key : config.keys) {
        if (key[0] != 0 && key[0] != 1) problems.push_back("Game.conf: unknown binding kind");
        if (key[1] < 0 || key[1] > 255) problems.push_back("Game.conf: code outside 0..255");
        // Inserting reports false when the pair is already there, which finds duplicates in the
        // same pass.
        if (!bindings.insert(key).second) problems.push_back("Game.conf: a key bound twice");
    }
}

// Two faults end the check early: a size out of range, since the later steps rely on the grid
// dimensions, and a start count other than one, since reachability and distances are measured from
// the start. Other faults are noted and the check goes on. The first passes over the grids fill
// the counters, barrels and actors that the later tests use.
void CheckStage(const Stage& stage, int objectCount, Problems& problems) {
    const std::string name = "stage " + std::to_string(stage.number);
    auto fault = [&](const std::string& what) { problems.push_back(name + ": " + what); };
    if (stage.width < 30 || stage.height < 30 || stage.width > kMaxMapSize ||
        stage.height > kMaxMapSize) {
        fault("size outside 30..100");
        return;
    }
    if (!IsTileSet(stage.tileSet))
        fault("tile set " + std::to_string(stage.tileSet) + " has no sheet");
    int towers = 0, huts = 0;
    std::vector<std::pair<int, int>> barrels;
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int tile = stage.Tile(x, y);
            // Rows and columns both run from 0 to 15: 1215 is row 12, column 15 and passes, while
            // 1216 has column 16 and fails.
            if (tile < 0 || tile % 100 >= 16 || tile / 100 >= 16) {
                fault("tile " + std::to_string(tile) + " outside the sheet");
            }
            const int id = stage.Tower(x, y);
            if (id == 0) continue;
            ++towers;
            const TowerClass kind = ClassifyTower(id);
            // The thousands select the sheet and the last three digits the piece: 5201 is piece
            // 201 of sheet 5.
            const int sheet = id / 1000;
            const bool drawn = kind == TowerClass::Tower || kind == TowerClass::Wall;
            // An id must belong to a known class, and towers and walls also need a sheet that can
            // be drawn and last two digits other than 00.
            if (kind == TowerClass::None ||
                (drawn && (!IsDrawnTowerSheet(sheet) || id % 100 == 0))) {
                fault("tower id " + std::to_string(id) + " has no use");
            }
            // The same piece number means a hut or a barrel depending on its sheet. Huts raise the
            // record estimate, barrels are tested for distance from the start.
            if (id % 1000 == 201) {
                if (IsHutSheet(sheet)) ++huts;
                if (IsExplosiveSheet(sheet)) barrels.emplace_back(x, y);
            }
        }
    }
    // Actors: one start, known ids, contiguous wave digits.
    int starts = 0, startX = 0, startY = 0;
    std::array<int, stage_files::kWaveCount> waveSize{};
    std::array<int, stage_files::kWaveCount> nests{};
    struct Actor {
        int x, y, id, wave;
    };
    std::vector<Actor> actors;
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int value = stage.Enemy(x, y);
            if (value == 0) continue;
            // The player's start shares this grid with the enemies, so it is picked out before the
            // value is split into id and wave.
            if (value == stage_files::kPlayerStart) {
                ++starts;
                startX = x;
                startY = y;
                continue;
            }
            const int id = stage_files::EnemyIdOf(value);
            const int wave = stage_files::WaveOf(value);
            // Unknown ids are dropped before counting, so a wave made up of nothing else is
            // treated as empty.
            if (!IsEnemyId(id)) {
                fault("enemy value " + std::to_string(value) + " is no enemy");
                continue;
            }
            actors.push_back({x, y, id, wave});
            ++waveSize[wave];
            if (id == enemy::kNest) ++nests[wave];
        }
    }
    // With several starts the position holds the last one found, which is no basis for the tests
    // below.
    if (starts != 1) {
        fault(std::to_string(starts) + " player starts");
        return;
    }
    int lastWave = -1;
    for (int w = 0; w < stage_files::kWaveCount; ++w) {
        if (waveSize[w] > 0) lastWave = w;
    }
    if (lastWave < 0) fault("no enemies");
    // Wave 0 may be empty, in which case counting begins at wave 1. With sizes 0, 3, 0, 2 the last
    // wave is 3 and only wave 2 is reported.
    for (int w = waveSize[0] > 0 ? 0 : 1; w <= lastWave; ++w) {
        if (waveSize[w] == 0)
            fault("wave " + std::to_string(w) + " is empty: the stage clears early");
    }
    // Records: towers, the player, the largest wave with what huts and nests add to it.
    int largest = 0;
    // Every hut adds 6 records to any wave and every nest adds 10 to its own. A wave of 20 with 2
    // huts and 1 nest needs 20 + 12 + 10 = 42.
    for (int w = 0; w < stage_files::kWaveCount; ++w)
        largest = std::max(largest, waveSize[w] + 6 * huts + 10 * nests[w]);
    // The 1 is the player. With 100 towers and a largest wave of 42 the stage needs 143 records,
    // which must fit after 400 are set aside.
    if (towers + 1 + largest > objectCount - 400) {
        fault("needs " + std::to_string(towers + 1 + largest) + " records, room for " +
              std::to_string(objectCount - 400));
    }
    // Everyone stands in the clamp region on ground the player can reach.
    const std::vector<bool> reached = ReachableCells(stage, startX, startY);
    if (!stage.InClamp(startX, startY)) fault("the start lies outside the clamp region");
    // Open ground the player cannot enter: a flyer or a wave could end up where no one follows.
    const std::vector<bool> blocked = BlockedCells(stage);
    int pockets = 0;
    for (int y = kClampBorder; y < stage.height - kClampBorder; ++y) {
        for (int x = kClampBorder; x < stage.width - kClampBorder; ++x) {
            // Both flag grids are stored row by row, so a cell lies at y * width + x.
            const std::size_t i = static_cast<std::size_t>(y) * stage.width + x;
            pockets += !blocked[i] && !reached[i];
        }
    }
    if (pockets > 0) fault(std::to_string(pockets) + " open cells closed off from the start");
    // What the ground shows is what it does: water and rock tiles in the field block, and
    // nothing invisible blocks open ground.
    int falseWater = 0, hiddenBlocks = 0;
    for (int y = kClampBorder; y < stage.height - kClampBorder; ++y) {
        for (int x = kClampBorder; x < stage.width - kClampBorder; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * stage.width + x;
            const bool obstacleTile = IsObstacleTile(stage.Tile(x, y));
            falseWater += obstacleTile && !blocked[i];
        }
    }
    // Scans the whole map and not just the field, because a blocker standing in the border can
    // have a box that reaches inside. Only covered cells within the clamp region are counted.
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int id = stage.Tower(x, y);
            Box box{};
            if (ClassifyTower(id) != TowerClass::Blocker || !MovementBox(id, x, y, box)) continue;
            // Converts pixels to 32-pixel cells. A box from 40 to 100 covers rows 1 to 3: (40 +
            // 16) / 32 is 1, row 3 passes as 96 < 100, and row 4 stops the loop at 128.
            for (int cy = (box.top + 16) / 32; cy * 32 < box.bottom; ++cy) {
                for (int cx = (box.left + 16) / 32; cx * 32 < box.right; ++cx) {
                    if (stage.InClamp(cx, cy) && !IsObstacleTile(stage.Tile(cx, cy)))
                        ++hiddenBlocks;
                }
            }
        }
    }
    if (falseWater > 0)
        fault(std::to_string(falseWater) + " water or rock cells in the field that block nothing");
    if (hiddenBlocks > 0)
        fault(std::to_string(hiddenBlocks) + " cells of open ground held by an invisible blocker");
    // Straight-line distance in cells, with the limit itself counting as far enough: an offset of
    // 3 and 4 is 5 cells.
    auto far = [&](int x, int y, double cells) {
        return std::hypot(x - startX, y - startY) >= cells;
    };
    for (const auto& [x, y] : barrels) {
        if (!far(x, y, 4)) fault("a barrel stands next to the start");
    }
    int bosses = 0;
    for (const Actor& a : actors) {
        const std::string at =
            std::to_string(a.id) + " at " + std::to_string(a.x) + "," + std::to_string(a.y);
        const std::size_t cell = static_cast<std::size_t>(a.y) * stage.width + a.x;
        // The chain reports just the first reason that applies, since one bad position often
        // breaks several rules at once. The region test also comes before the lookups by cell.
        if (!stage.InClamp(a.x, a.y))
            fault(at + " lies outside the clamp region");
        else if (blocked[cell])
            fault(at + " is spawned inside a tower, wall or rock");
        else if (IsObstacleTile(stage.Tile(a.x, a.y)))
            fault(at + " is spawned in water or on rock");
        else if (!reached[cell]) {
            fault(at + " cannot be reached on foot");
        }
        // Later waves are exempt from the starting distances. One cell is 32 pixels, so 10 cells
        // are 320.
        if (a.wave == 0) {
            double keep = 10; // 320 px: nothing starts on top of the player
            if (a.id == enemy::kGolem || a.id == enemy::kNest) keep = 15.6; // 500 px
            if (a.id == enemy::kHunter) keep = 18.75;                       // 600 px
            if (!far(a.x, a.y, keep)) fault(at + " starts too close to the player");
        }
        if (a.id == enemy::kBoss) {
            ++bosses;
            // The boss must be the sole member of the last wave that has enemies.
            if (a.wave != lastWave || waveSize[a.wave] != 1) fault("the boss is not alone last");
            for (const Actor& other : actors) {
                // Enemies of the preceding wave must stand at least 15 cells from the boss. For a
                // boss in wave 0 there is no such wave and nothing matches.
                if (other.wave == a.wave - 1 && std::hypot(other.x - a.x, other.y - a.y) < 15) {
                    fault("the boss lands next to the wave before it");
                }
            }
        }
    }
    // A way on foot from the start to every wave.
    for (int w = 0; w <= lastWave; ++w) {
        // Looks for at least one member per wave that can be walked to. Single unreachable enemies
        // were reported above; this adds a report when a whole wave is out of reach. Empty waves
        // are left to the earlier test.
        const bool reachable = std::any_of(actors.begin(), actors.end(), [&](const Actor& a) {
            return a.wave == w && stage.InClamp(a.x, a.y) &&
                   reached[static_cast<std::size_t>(a.y) * stage.width + a.x];
        });
        if (waveSize[w] > 0 && !reachable) fault("no way on foot to wave " + std::to_string(w));
    }
    // Exactly one boss in the final stage and none in the others.
    if (bosses != (stage.number == kStageCount ? 1 : 0)) fault("boss count");
}

bool CheckProgramFolder(const std::string& folder, Problems& problems) {
    // The list may already hold entries from the caller, so success is judged by whether this call
    // added to it.
    const std::size_t before = problems.size();
    GameTables tables;
    // Contents are checked only when the read succeeded, here and for the other files.
    if (ReadGameTables(folder, tables, problems)) CheckGameTables(tables, problems);
    SaveTables save;
    if (ReadSaveTables(folder, save, problems)) CheckSaveTables(save, tables, problems);
    KeyConfigFile config;
    if (ReadKeyConfig(folder, config, problems)) CheckKeyConfig(config, problems);
    // One unreadable stage does not keep the remaining ones from being checked.
    for (int n = 1; n <= kStageCount; ++n) {
        Stage stage;
        if (ReadStage(folder, n, stage, problems))
            CheckStage(stage, ObjectCountOfStage(n), problems);
    }
    return problems.size() == before;
}

} // namespace velkan::tables
