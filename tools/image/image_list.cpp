/*
 * Builds the table of recipes that the archive builder works through: key, size, drawing function
 * and dither flag for each picture. Fixed tables at the top drive the loops of GameImages, and the
 * order of the push_back calls becomes the order of the archive entries, so moving a block
 * reorders the archive. Nothing is drawn here; the stored functions run later, on worker threads,
 * and may run at the same time.
 */
#include "image/image_list.h"

#include "image/art.h"

namespace velkan::image {
namespace {

// The index c into this table is also the row of kShotSizes and the number handed to the
// character, shot and card drawing functions. Index 2 gives "char_tovan", "spl_tovan" and, counted
// from one, "tama_03_1", so reordering the names alone would mismatch pictures and keys.
constexpr const char* kCharacterNames[8] = {"zaruk",  "melfi",  "tovan",  "gribb",
                                            "pellow", "sanvee", "horvik", "quenby"};
// The numbers have gaps and go straight into the keys: 6 gives "map6" and "tate6", and there is no
// "map5".
constexpr int kTileSets[14] = {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 21, 22, 23, 24};

// A negative width means that the sheet does not exist and gets no entry at all, unlike zero,
// which still yields one.
struct ShotSize {
    int w, h; // 0: loaded but never drawn
};
// Shot sheets "tama_0c_n", n = 1-5 (melfi and tovan have five, the others four).
constexpr ShotSize kShotSizes[8][5] = {
    {{64, 32}, {64, 16}, {128, 64}, {64, 32}, {-1, -1}},
    {{64, 64}, {0, 0}, {128, 16}, {64, 32}, {64, 128}},
    {{64, 32}, {16, 16}, {0, 0}, {0, 0}, {256, 256}},
    {{128, 64}, {64, 64}, {256, 256}, {128, 128}, {-1, -1}},
    {{64, 64}, {64, 64}, {64, 64}, {256, 256}, {-1, -1}},
    {{128, 64}, {0, 0}, {32, 128}, {128, 128}, {-1, -1}},
    {{64, 32}, {64, 32}, {128, 32}, {256, 256}, {-1, -1}},
    {{32, 16}, {32, 16}, {128, 128}, {0, 0}, {-1, -1}},
};

struct EnemySize {
    int id, w, h;
};
constexpr EnemySize kEnemies[] = {
    {1000, 128, 256},  {1500, 256, 512},   {3000, 256, 256},  {3500, 512, 512},  {4000, 128, 256},
    {4500, 256, 512},  {5000, 256, 256},   {5500, 512, 512},  {6000, 128, 256},  {6500, 256, 512},
    {7000, 128, 256},  {7500, 256, 512},   {8000, 256, 256},  {8500, 512, 512},  {9000, 128, 256},
    {9500, 256, 512},  {10000, 128, 256},  {10500, 256, 512}, {11000, 128, 256}, {12000, 128, 256},
    {13000, 256, 512}, {14000, 512, 1024}, {20000, 128, 32},  {30000, 128, 256}, {31000, 128, 256},
};

// Keeps a key and its place in the load order with a 16 x 16 picture where no real sheet is drawn.
ImageRecipe Placeholder(std::string key) {
    return {std::move(key), 16, 16, DrawPlaceholder};
}

} // namespace

std::vector<ImageRecipe> GameImages() {
    std::vector<ImageRecipe> list;
    list.push_back({"title", 1024, 1024, DrawTitleSheet, true});
    list.push_back(Placeholder("map"));
    for (int n : kTileSets) {
        // Captured by value, here and in the loops below, because the function is called after the
        // loop variable is gone.
        list.push_back(
            {"map" + std::to_string(n), 256, 256, [n](Canvas& c) { DrawTileSheet(c, n); }});
    }
    for (int n : kTileSets) {
        list.push_back(
            {"tate" + std::to_string(n), 512, 512, [n](Canvas& c) { DrawTowerSheet(c, n); }});
    }
    list.push_back({"menu", 1024, 1024, DrawMenuSheet});
    list.push_back({"menu2", 1024, 512, DrawMenuBackground, true});
    list.push_back({"mission_message", 512, 512, DrawMissionMessage});
    list.push_back({"meter", 512, 512, DrawMeter});
    list.push_back({"item_set", 64, 32, DrawItemSet});
    list.push_back({"white_black", 1024, 1024, DrawWhiteBlack});
    list.push_back({"pause", 256, 256, DrawPauseSheet});
    for (int c = 0; c < 8; ++c) {
        list.push_back({std::string("char_") + kCharacterNames[c], 128, 256,
                        [c](Canvas& canvas) { DrawCharacterSheet(canvas, c); }});
    }
    list.push_back(Placeholder("shot1"));
    for (int c = 0; c < 8; ++c) {
        for (int n = 1; n <= 5; ++n) {
            const ShotSize size = kShotSizes[c][n - 1];
            // Row 0 ends in -1, so "tama_01_5" is left out; row 1 has 0 in its second column, so
            // "tama_02_2" becomes a placeholder. This test must come first, or a negative size
            // would reach the recipe.
            if (size.w < 0) continue;
            std::string key = "tama_0" + std::to_string(c + 1) + "_" + std::to_string(n);
            if (size.w == 0) {
                list.push_back(Placeholder(std::move(key)));
            } else {
                // The falling weight is a large smooth picture drawn unrotated.
                const bool dither = c == 2 && n == 5;
                list.push_back({std::move(key), size.w, size.h,
                                [c, n](Canvas& canvas) { DrawShotSheet(canvas, c, n); }, dither});
            }
        }
    }
    // Both strips are eight times as wide as they are high, and the number passed equals the
    // height: 512 / 64 = 256 / 32 = 8.
    list.push_back({"bomb1", 512, 64, [](Canvas& c) { DrawExplosionStrip(c, 64); }});
    list.push_back({"bomb2", 256, 32, [](Canvas& c) { DrawExplosionStrip(c, 32); }});
    for (const EnemySize& e : kEnemies) {
        const int id = e.id;
        list.push_back(
            {"ene_" + std::to_string(id), e.w, e.h, [id](Canvas& c) { DrawEnemySheet(c, id); }});
    }
    for (int id : {50000, 51000, 52000, 53000, 54000}) {
        // This id stays in the loop so that its placeholder lands between 51000 and 53000 in the
        // load order.
        if (id == 52000) {
            list.push_back(Placeholder("ene_52000"));
            continue;
        }
        // Shaded reliefs: their wide gradients take the ordered pattern.
        list.push_back({"ene_" + std::to_string(id), 256, 256,
                        [id](Canvas& c) { DrawBossLayer(c, id); }, true});
    }
    list.push_back({"ene_shade", 256, 256, DrawBossShadow});
    list.push_back({"tama_ene", 256, 256, DrawEnemyShots});
    for (int c = 0; c < 8; ++c) {
        list.push_back({std::string("spl_") + kCharacterNames[c], 256, 256,
                        [c](Canvas& canvas) { DrawCardSheet(canvas, c); }});
    }
    // One function draws both sheets; only the flag differs.
    list.push_back({"st_all", 256, 256, [](Canvas& c) { DrawStageIcons(c, true); }});
    list.push_back({"st_all_m", 256, 256, [](Canvas& c) { DrawStageIcons(c, false); }});
    for (int n = 1; n <= 3; ++n) {
        list.push_back({"ending" + std::to_string(n), 1024, 1024,
                        [n](Canvas& c) { DrawEndingSheet(c, n); }, true});
    }
    return list;
}

} // namespace velkan::image
