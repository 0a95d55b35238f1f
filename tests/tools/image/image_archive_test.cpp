// The image archive as the game reads it: entry layout, load order, minimum sizes, LZSS
// packing, the 17-step channel grid, and the transparency the game's draws depend on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check/pack_check.h"
#include "formats/qix.h"
#include "image/canvas.h"
#include "image/draw_kit.h"
#include "image/image_build.h"
#include "image/image_list.h"
#include "image/qix_writer.h"
#include "support/temp_dir.h"

namespace {

using velkan::check::ArchiveImage;
using velkan::image::Canvas;

// Holds the game's image archive against lists written out here by hand: the 127 keys in load
// order, the least sizes, and the transparent and opaque areas the draws rely on. The ImageArchive
// fixture finds or builds the archive once and decodes it with the validator's reader, and its
// tests share the resulting entries and look them up by index or name. Each of them first asserts
// that an archive was available. The remaining tests need no archive: they run the texel
// finishing, the entry packing and the writer on small pictures made in place.
std::vector<std::string> LoadOrder() {
    std::vector<std::string> keys = {"title", "map"};
    // The same 14 numbers name the tile sheets and the tower sheets, and the two groups follow one
    // another; they are not interleaved.
    const int sets[] = {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 21, 22, 23, 24};
    for (int n : sets)
        keys.push_back("map" + std::to_string(n));
    for (int n : sets)
        keys.push_back("tate" + std::to_string(n));
    for (const char* k :
         {"menu", "menu2", "mission_message", "meter", "item_set", "white_black", "pause"}) {
        keys.push_back(k);
    }
    const char* names[] = {"zaruk",  "melfi",  "tovan",  "gribb",
                           "pellow", "sanvee", "horvik", "quenby"};
    for (const char* n : names)
        keys.push_back(std::string("char_") + n);
    keys.push_back("shot1");
    // Sheets for each hero in the order of the names above: 4 + 5 + 5 + 5 * 4 = 34 keys, from
    // "tama_01_1" to "tama_08_4".
    const int sheets[8] = {4, 5, 5, 4, 4, 4, 4, 4};
    for (int c = 0; c < 8; ++c) {
        for (int s = 1; s <= sheets[c]; ++s) {
            keys.push_back("tama_0" + std::to_string(c + 1) + "_" + std::to_string(s));
        }
    }
    keys.push_back("bomb1");
    keys.push_back("bomb2");
    for (int id : {1000,  1500,  3000,  3500,  4000,  4500,  5000,  5500,  6000,  6500,
                   7000,  7500,  8000,  8500,  9000,  9500,  10000, 10500, 11000, 12000,
                   13000, 14000, 20000, 30000, 31000, 50000, 51000, 52000, 53000, 54000}) {
        keys.push_back("ene_" + std::to_string(id));
    }
    keys.push_back("ene_shade");
    keys.push_back("tama_ene");
    for (const char* n : names)
        keys.push_back(std::string("spl_") + n);
    for (const char* k : {"st_all", "st_all_m", "ending1", "ending2", "ending3"})
        keys.push_back(k);
    // The groups add up to 2 + 28 + 7 + 8 + 1 + 34 + 2 + 30 + 2 + 8 + 5 = 127.
    return keys;
}

// The smallest size each drawn key must have for every rectangle the game reads.
std::map<std::string, std::pair<int, int>> MinimumSizes() {
    // Width, then height. Keys without an entry, such as "map", "shot1" and "ene_52000", have no
    // least size, and the size test passes over them.
    std::map<std::string, std::pair<int, int>> m = {
        {"title", {845, 752}},       {"menu", {912, 944}},
        {"menu2", {640, 480}},       {"mission_message", {480, 484}},
        {"meter", {434, 512}},       {"item_set", {48, 32}},
        {"white_black", {640, 960}}, {"pause", {256, 256}},
        {"bomb1", {384, 64}},        {"bomb2", {192, 32}},
        {"tama_ene", {224, 208}},    {"st_all", {256, 224}},
        {"st_all_m", {256, 224}},    {"ene_14000", {288, 768}},
        {"ene_20000", {96, 32}},     {"tama_01_1", {64, 32}},
        {"tama_01_2", {48, 16}},     {"tama_01_3", {128, 64}},
        {"tama_01_4", {64, 32}},     {"tama_02_1", {64, 64}},
        {"tama_02_3", {128, 16}},    {"tama_02_4", {64, 32}},
        {"tama_02_5", {64, 80}},     {"tama_03_1", {48, 32}},
        {"tama_03_2", {16, 16}},     {"tama_03_5", {176, 224}},
        {"tama_04_1", {112, 64}},    {"tama_04_2", {48, 48}},
        {"tama_04_3", {192, 192}},   {"tama_04_4", {128, 112}},
        {"tama_05_1", {64, 64}},     {"tama_05_2", {64, 48}},
        {"tama_05_3", {64, 64}},     {"tama_05_4", {192, 192}},
        {"tama_06_1", {112, 48}},    {"tama_06_3", {32, 96}},
        {"tama_06_4", {96, 112}},    {"tama_07_1", {64, 32}},
        {"tama_07_2", {64, 32}},     {"tama_07_3", {112, 32}},
        {"tama_07_4", {224, 192}},   {"tama_08_1", {32, 16}},
        {"tama_08_2", {32, 16}},     {"tama_08_3", {128, 128}},
    };
    for (int n : {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 21, 22, 23, 24}) {
        m["map" + std::to_string(n)] = {16, 16};
        // Tower sheets need the same size in each set here; the stage rules of the validator can
        // ask for more, depending on the towers placed.
        m["tate" + std::to_string(n)] = {160, 432};
    }
    for (const char* n :
         {"zaruk", "melfi", "tovan", "gribb", "pellow", "sanvee", "horvik", "quenby"}) {
        m[std::string("char_") + n] = {120, 256};
        m[std::string("spl_") + n] = {240, 256};
    }
    // With the 24 x 32 cells that the silhouette test reads from "ene_1000", 96 x 256 is four
    // columns and eight rows.
    for (int id : {1000, 4000, 6000, 7000, 9000, 10000, 11000, 12000, 30000, 31000}) {
        m["ene_" + std::to_string(id)] = {96, 256};
    }
    for (int id : {3000, 5000, 8000})
        m["ene_" + std::to_string(id)] = {192, 256};
    // Cells of 48 x 64, as read from "ene_1500", again give four columns and eight rows in 192 x
    // 512.
    for (int id : {1500, 4500, 6500, 7500, 9500, 10500, 13000}) {
        m["ene_" + std::to_string(id)] = {192, 512};
    }
    for (int id : {3500, 5500, 8500})
        m["ene_" + std::to_string(id)] = {384, 512};
    for (int id : {50000, 51000, 53000, 54000})
        m["ene_" + std::to_string(id)] = {256, 256};
    m["ene_shade"] = {256, 256};
    for (int n = 1; n <= 3; ++n)
        m["ending" + std::to_string(n)] = {640, 960};
    return m;
}

// The state is static because gtest runs SetUpTestSuite once for the whole suite. The tests read
// the shared entries and must not change them, or the result would depend on their order.
class ImageArchive : public ::testing::Test {
protected:
    // Checks the archive the build put into the program folder; without one (a build
    // that did not make the data) builds its own.
    static void SetUpTestSuite() {
        dir_ = new test_support::TempDir();
        std::string archive =
            std::string(VELKAN_PROGRAM_FOLDER) + "/" + formats::qix::kGameArchivePath;
        // Doubles as the flag the tests assert on: true for an archive found in the program
        // folder, otherwise the result of the build below.
        built_ = std::filesystem::is_regular_file(archive);
        if (!built_) {
            std::string error;
            // On failure the message is kept in error_ and shown by each test's first assertion.
            built_ = velkan::image::BuildImageArchive(dir_->Path(), "", error);
            error_ = error;
            archive = dir_->File(formats::qix::kGameArchivePath);
        }
        // The validator's reader: it unpacks each entry with the engine's own decoder.
        entries_ = new std::vector<ArchiveImage>();
        velkan::check::Problems problems;
        velkan::check::ReadImageArchive(archive, *entries_, problems);
        // Faults found by the reader become test failures here, even if no later test looks at the
        // entry concerned.
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
    }
    static void TearDownTestSuite() {
        delete entries_;
        delete dir_;
    }
    // Gives the first entry of that name or null, so callers assert on the result before using it.
    // The pointer leads into the shared vector and is valid until the suite is torn down.
    static const ArchiveImage* Find(const std::string& name) {
        for (const ArchiveImage& e : *entries_) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }
    // Lets the tests do their coordinate arithmetic in int. The values must not be negative, since
    // the cast would turn -1 into 4294967295.
    static std::uint8_t Alpha(const ArchiveImage& e, int x, int y) {
        return e.Alpha(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }

    static test_support::TempDir* dir_;
    static bool built_;
    static std::string error_;
    static std::vector<ArchiveImage>* entries_;
};

// Static members that are not inline need a definition outside the class; without these lines the
// tests would not link.
test_support::TempDir* ImageArchive::dir_ = nullptr;
bool ImageArchive::built_ = false;
std::string ImageArchive::error_;
std::vector<ArchiveImage>* ImageArchive::entries_ = nullptr;

TEST_F(ImageArchive, HoldsEvery127KeysInLoadOrderAtLeastAtTheirMinimumSizes) {
    ASSERT_TRUE(built_) << error_;
    const std::vector<std::string> order = LoadOrder();
    // Checks the hand-written list itself, so that a slip in LoadOrder is not blamed on the
    // archive.
    ASSERT_EQ(order.size(), 127u);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(entries_->size(), order.size());
    const auto minimum = MinimumSizes();
    for (size_t i = 0; i < order.size(); ++i) {
        const ArchiveImage& e = (*entries_)[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.name, order[i]);
        // The name field has 16 bytes and the last must be the terminating zero, which leaves 15
        // letters.
        EXPECT_LE(e.name.size(), 15u);
        for (char c : e.name)
            EXPECT_FALSE(c >= 'A' && c <= 'Z');
        EXPECT_GT(e.width, 0u);
        EXPECT_GT(e.height, 0u);
        EXPECT_TRUE(e.type == velkan::image::kTexelRaw || e.type == velkan::image::kTexelPacked);
        // Widened before multiplying, so the product is not limited to 32 bits where size_t is
        // larger.
        const size_t size = size_t{e.width} * e.height * 4;
        if (e.type == velkan::image::kTexelRaw) {
            EXPECT_EQ(e.storedSize, size);
        } else {
            // Strictly less: an entry that packing does not make smaller has to be stored raw.
            EXPECT_LT(e.storedSize, size);
        }
        // The decoded length has to be exact, since a stream that ends early or fails leaves
        // another number of bytes.
        EXPECT_EQ(e.texels.size(), size) << "does not decode";
        const auto it = minimum.find(e.name);
        if (it != minimum.end()) {
            EXPECT_GE(e.width, static_cast<std::uint32_t>(it->second.first));
            EXPECT_GE(e.height, static_cast<std::uint32_t>(it->second.second));
        }
    }
}

TEST_F(ImageArchive, PackedEntriesDecodeToThePicturesAsDrawn) {
    ASSERT_TRUE(built_) << error_;
    const auto recipes = velkan::image::GameImages();
    // Recipes and entries are paired by index below, so equal counts come first; the order of the
    // names is checked by the test above.
    ASSERT_EQ(recipes.size(), entries_->size());
    int packed = 0;
    for (size_t i = 0; i < recipes.size(); ++i) {
        const ArchiveImage& e = (*entries_)[i];
        if (e.type != velkan::image::kTexelPacked) continue;
        ++packed;
        // Draws the picture again on a new canvas and finishes it with the recipe's own dither
        // setting. The bytes are compared exactly, so a recipe must draw the same picture each
        // time it runs.
        Canvas canvas(recipes[i].width, recipes[i].height);
        recipes[i].draw(canvas);
        EXPECT_TRUE(velkan::image::FinishTexels(canvas, recipes[i].dither) == e.texels) << e.name;
    }
    // Without this the test would also pass if the loop had skipped each entry as raw.
    EXPECT_GT(packed, 100) << "nearly every picture packs smaller";
}

TEST_F(ImageArchive, EveryChannelIsOnTheSeventeenStepGrid) {
    ASSERT_TRUE(built_) << error_;
    for (const ArchiveImage& e : *entries_) {
        size_t off = 0;
        for (; off < e.texels.size(); ++off) {
            // The permitted values are 0, 17, 34 and so on up to 15 * 17 = 255. The loop stops at
            // the first byte off that grid, so `off` equals the size only when none was found.
            if (e.texels[off] % 17 != 0) break;
        }
        // In the message, the offset divided by 4 gives the texel and the remainder gives the
        // channel.
        EXPECT_EQ(off, e.texels.size()) << e.name << " texel byte " << off;
    }
}

TEST_F(ImageArchive, TransparencyTheDrawsDependOn) {
    ASSERT_TRUE(built_) << error_;
    // Quenby's mirrored slash rows sample half a texel beyond each cell's sides.
    const ArchiveImage* slashes = Find("tama_08_3");
    ASSERT_NE(slashes, nullptr);
    // The two mirrored bands are rows 32-63 and 96-127.
    for (int top : {32, 96}) {
        for (int y = top; y < top + 32; ++y) {
            for (int cell = 0; cell < 4; ++cell) {
                // Checks the first and the last column of each 32-texel cell, for instance 32 and
                // 63 for cell 1. Colour there would be blended in along the edge of the drawn
                // slash.
                EXPECT_EQ(Alpha(*slashes, 32 * cell, y), 0) << "row " << y << " cell " << cell;
                EXPECT_EQ(Alpha(*slashes, 32 * cell + 31, y), 0) << "row " << y << " cell " << cell;
            }
        }
    }
    // Boss layers rotate freely: nothing outside the inscribed circle.
    for (const char* key : {"ene_50000", "ene_51000", "ene_53000", "ene_54000", "ene_shade"}) {
        const ArchiveImage* e = Find(key);
        ASSERT_NE(e, nullptr);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Measured from the texel's centre to the middle of the 256 x 256 layer, hence the
                // 0.5.
                const double dx = x + 0.5 - 128;
                const double dy = y + 0.5 - 128;
                // A radius of 129 leaves one texel of slack around the circle of 128. The corner
                // texel gives 2 * 127.5 * 127.5 = 32512.5, well over 16641, and must be empty; the
                // middle of an edge gives 16256.5 and may be covered.
                if (dx * dx + dy * dy > 129.0 * 129.0) {
                    // ASSERT ends the test at the first stray texel, where EXPECT could report
                    // thousands.
                    ASSERT_EQ(Alpha(*e, x, y), 0) << key;
                }
            }
        }
    }
    // The equipment grid cursor is hollow where the cell shows through.
    const ArchiveImage* menu = Find("menu");
    ASSERT_NE(menu, nullptr);
    // The hollow is 48 x 64 texels, x 353 to 400 and y 658 to 721. The frame around it is not
    // tested.
    for (int y = 624 + 34; y < 624 + 98; ++y) {
        for (int x = 320 + 33; x < 320 + 81; ++x)
            ASSERT_EQ(Alpha(*menu, x, y), 0);
    }
}

TEST_F(ImageArchive, OpaqueSheetsHaveNoHoles) {
    ASSERT_TRUE(built_) << error_;
    // An area starts at the sheet's top left corner and may be smaller than the sheet: "title"
    // must be 845 x 752 but has to be opaque only in its first 640 x 720.
    struct Area {
        std::string key;
        int w, h;
    };
    std::vector<Area> areas = {{"title", 640, 720},
                               {"menu2", 640, 480},
                               {"white_black", 640, 960},
                               {"st_all", 256, 224},
                               {"st_all_m", 256, 224}};
    for (int n : {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 21, 22, 23, 24}) {
        // Asks for more than MinimumSizes, whose 16 x 16 is just the least a tile sheet may have.
        areas.push_back({"map" + std::to_string(n), 256, 256});
    }
    for (const char* n :
         {"zaruk", "melfi", "tovan", "gribb", "pellow", "sanvee", "horvik", "quenby"}) {
        areas.push_back({std::string("spl_") + n, 240, 256});
    }
    for (int n = 1; n <= 3; ++n)
        areas.push_back({"ending" + std::to_string(n), 640, 960});
    for (const Area& a : areas) {
        const ArchiveImage* e = Find(a.key);
        ASSERT_NE(e, nullptr) << a.key;
        // Counts the texels that are not fully opaque, so that a failing sheet gives one message
        // with the extent of the damage.
        int holes = 0;
        for (int y = 0; y < a.h; ++y) {
            for (int x = 0; x < a.w; ++x)
                holes += Alpha(*e, x, y) != 255;
        }
        EXPECT_EQ(holes, 0) << a.key;
    }
}

// The figure of one cell as a mask on the 24 x 32 unit grid of the small sheets: large cells
// are sampled where the figure builder maps the unit cell (standing point (w / 2, h / 2 + 8),
// scaled to fit), so that figures of every size compare texel by texel.
std::vector<bool> UnitMask(const ArchiveImage& e, int w, int h, int row, int column) {
    // The row the figure stands on: 24 in a cell of height 32, and 40 in one of height 64.
    const double ground = h / 2.0 + 8;
    // Small cells are sampled one to one. For a 48 x 64 cell the scale is (40 - 0.5) / 24.5, about
    // 1.61.
    const double scale = w <= 24 ? 1.0 : (ground - 0.5) / 24.5;
    std::vector<bool> mask(24 * 32);
    for (int uy = 0; uy < 32; ++uy) {
        for (int ux = 0; ux < 24; ++ux) {
            // Samples at the centre of the unit texel. In a 48-wide cell, ux 0 maps to 24 - 11.5 *
            // 1.61 = 5.5, so column 5; in a 24-wide cell x is simply ux.
            const int x = static_cast<int>(w / 2.0 + (ux + 0.5 - 12) * scale);
            const int y = static_cast<int>(ground + (uy + 0.5 - 24) * scale);
            // A point outside the cell stays uncovered, which also keeps the sampling from reading
            // a neighbouring cell.
            if (x < 0 || x >= w || y < 0 || y >= h) continue;
            // Half coverage or more counts as figure, so soft edges do not blur the comparison.
            mask[uy * 24 + ux] = e.Alpha(column * w + x, row * h + y) >= 128;
        }
    }
    return mask;
}

// Texels covered by one figure and not the other, as a share of those covered by either.
double SilhouetteDistance(const std::vector<bool>& a, const std::vector<bool>& b) {
    int either = 0;
    int one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The booleans add as 0 or 1. With 200 texels covered by either figure and 30 by just one,
        // the distance is 30 / 200 = 0.15.
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    // Two empty masks count as identical. This avoids dividing by zero and makes a pair of blank
    // cells fail the test.
    return either == 0 ? 0.0 : static_cast<double>(one) / either;
}

TEST_F(ImageArchive, EnemiesStandOnBodiesOfTheirOwn) {
    ASSERT_TRUE(built_) << error_;
    // The walking people and fiends among the enemies (cell size), and the heroes. At 32
    // pixels each must cut a figure of its own, seen from the front, the side and the back.
    const std::vector<std::pair<std::string, int>> enemies = {
        {"ene_1000", 24}, {"ene_1500", 48},  {"ene_5000", 24},  {"ene_5500", 48}, {"ene_8000", 24},
        {"ene_8500", 48}, {"ene_11000", 24}, {"ene_30000", 24}, {"ene_31000", 24}};
    std::vector<std::string> heroes;
    for (const char* n :
         {"zaruk", "melfi", "tovan", "gribb", "pellow", "sanvee", "horvik", "quenby"}) {
        heroes.push_back(std::string("char_") + n);
    }
    // Figures drawn on one shared body differ by their accessories alone: 5-11 % of the
    // texels either covers. Bodies of their own differ by 14 % and more.
    constexpr double kApart = 0.12;
    for (const int row : {4, 2, 0}) {
        SCOPED_TRACE("facing row " + std::to_string(row));
        std::vector<std::pair<std::string, std::vector<bool>>> masks;
        for (const auto& [key, w] : enemies) {
            const ArchiveImage* e = Find(key);
            ASSERT_NE(e, nullptr) << key;
            // Cells are 3 to 4 in proportion, so widths 24 and 48 give heights 32 and 64. Column 0
            // is the only one compared in each row.
            masks.push_back({key, UnitMask(*e, w, w * 4 / 3, row, 0)});
        }
        // Taken before the heroes are appended, so that the outer loop below runs over enemies
        // alone.
        const size_t enemyCount = masks.size();
        for (const std::string& key : heroes) {
            const ArchiveImage* e = Find(key);
            ASSERT_NE(e, nullptr) << key;
            masks.push_back({key, UnitMask(*e, 24, 32, row, 0)});
        }
        for (size_t i = 0; i < enemyCount; ++i) {
            // Starting at i + 1 compares each pair once: 36 pairs of enemies and 72 of an enemy
            // with a hero. Two heroes are never compared with each other.
            for (size_t j = i + 1; j < masks.size(); ++j) {
                EXPECT_GE(SilhouetteDistance(masks[i].second, masks[j].second), kApart)
                    << masks[i].first << " and " << masks[j].first;
            }
        }
    }
}

TEST(FinishTexels, QuantisesAndBleedsColourIntoTransparentTexels) {
    Canvas canvas(4, 2);
    cairo_t* cr = canvas.Cr();
    // Without smoothing, each rectangle fills exactly one texel and leaves its neighbours
    // untouched.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Each channel goes to the nearest multiple of 17: 128 / 17 is 7.5 and becomes 8 * 17 = 136,
    // 32 / 17 is 1.9 and becomes 34, 10 / 17 is 0.6 and becomes 17.
    cairo_set_source_rgba(cr, 0x80 / 255.0, 0x20 / 255.0, 0x0A / 255.0, 1);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    // A faint texel (alpha 6) rounds to fully transparent.
    cairo_set_source_rgba(cr, 1, 1, 1, 6 / 255.0);
    cairo_rectangle(cr, 3, 1, 1, 1);
    cairo_fill(cr);
    const std::vector<std::uint8_t> t = velkan::image::FinishTexels(canvas);
    // Opaque texel: B 0x0A -> 0x11, G 0x20 -> 0x22, R 0x80 -> 0x88.
    EXPECT_EQ(t[0], 0x11);
    EXPECT_EQ(t[1], 0x22);
    EXPECT_EQ(t[2], 0x88);
    EXPECT_EQ(t[3], 0xFF);
    // The seven other texels must be transparent and carry the colour of the one opaque texel.
    // That includes the faint white one, whose own colour must not survive.
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i * 4 + 3], 0);
        EXPECT_EQ(t[i * 4 + 0], 0x11);
        EXPECT_EQ(t[i * 4 + 1], 0x22);
        EXPECT_EQ(t[i * 4 + 2], 0x88);
    }
}

TEST(FinishTexels, PatternsOnlyTheMarkedTexelsAndNeverTheirAlpha) {
    Canvas canvas(32, 8);
    cairo_t* cr = canvas.Cr();
    // Red and blue lie between grid steps, green and alpha on the grid.
    cairo_set_source_rgba(cr, 0x18 / 255.0, 0x88 / 255.0, 0xF0 / 255.0, 0x99 / 255.0);
    cairo_paint(cr);
    {
        // The mark covers only what the cell's clip lets through: columns 8-23.
        velkan::image::CellScope cell(cr, 8, 0, 16, 8);
        // The rectangle is far larger than the canvas, so just the clip can limit the mark to
        // columns 8-23.
        velkan::image::MarkPatterned(cr, -100, -100, 1000, 1000);
    }
    // A context on any other surface marks nothing.
    cairo_surface_t* other = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* otherCr = cairo_create(other);
    velkan::image::MarkPatterned(otherCr, 0, 0, 4, 4);
    // A cairo context holds its own reference to its surface, so both destroy calls are needed to
    // free it.
    cairo_destroy(otherCr);
    cairo_surface_destroy(other);

    const std::vector<std::uint8_t> t = velkan::image::FinishTexels(canvas);
    // Channel 0 is blue, 1 green, 2 red and 3 alpha.
    auto at = [&](int x, int y, int c) { return t[(static_cast<size_t>(y) * 32 + x) * 4 + c]; };
    int sums[3] = {0, 0, 0};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
            const bool marked = x >= 8 && x < 24;
            EXPECT_EQ(canvas.Patterned(x, y), marked);
            EXPECT_EQ(at(x, y, 3), 0x99);
            EXPECT_EQ(at(x, y, 1), 0x88);
            if (!marked) {
                // Plain rounding outside the mark: 240 / 17 is 14.1 and gives 14 * 17 = 0xEE, and
                // 24 / 17 is 1.4 and gives 0x11 for red below.
                EXPECT_EQ(at(x, y, 0), 0xEE);
                EXPECT_EQ(at(x, y, 2), 0x11);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(at(x, y, c) % 17, 0);
                // Sums a single 4 x 4 tile of the pattern, columns 8-11 and rows 0-3.
                if (x < 12 && y < 4) sums[c] += at(x, y, c);
            }
            // A patterned texel may take just one of the two grid values around the drawn colour:
            // 240 lies between 238 and 255, and red 24 between 17 and 34.
            EXPECT_TRUE(at(x, y, 0) == 0xEE || at(x, y, 0) == 0xFF);
            EXPECT_TRUE(at(x, y, 2) == 0x11 || at(x, y, 2) == 0x22);
        }
    }
    // Over one 4 x 4 tile the pattern averages back to the colour drawn.
    EXPECT_NEAR(sums[0] / 16.0, 0xF0, 3);
    // Green was on the grid already, so the pattern must leave each texel alone and the sum is
    // exact.
    EXPECT_EQ(sums[1], 16 * 0x88);
    EXPECT_NEAR(sums[2] / 16.0, 0x18, 3);
}

TEST(QixEntry, PacksOnlyWhenThatIsSmaller) {
    std::vector<std::uint8_t> flat(64 * 64 * 4, 0x11);
    const auto packed = velkan::image::MakeQixEntry("flat", 64, 64, flat);
    EXPECT_EQ(packed.type, velkan::image::kTexelPacked);
    EXPECT_LT(packed.stored.size(), flat.size());

    std::vector<std::uint8_t> noise(16 * 16 * 4);
    std::uint32_t x = 12345;
    for (auto& b : noise) {
        // A linear congruential generator with a fixed seed. The top byte is used because the low
        // bits of such a generator repeat after short periods, which the packer could exploit.
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    const auto raw = velkan::image::MakeQixEntry("noise", 16, 16, noise);
    EXPECT_EQ(raw.type, velkan::image::kTexelRaw);
    // The raw fallback has to keep the texels unchanged.
    EXPECT_EQ(raw.stored, noise);
}

TEST(QixWriter, RefusesNamesTheGameCannotFindAndEmptyPictures) {
    test_support::TempDir dir;
    const std::vector<std::uint8_t> texel(4, 0);
    struct Case {
        std::string name;
        std::uint32_t w, h;
        bool ok;
    };
    // "mission_message" has 15 letters and just fits the 16-byte field with its zero; one letter
    // more does not. Capitals, an empty name and a zero width are refused as well.
    const Case cases[] = {{"mission_message", 1, 1, true},
                          {"mission_messages", 1, 1, false},
                          {"Title", 1, 1, false},
                          {"", 1, 1, false},
                          {"empty", 0, 1, false}};
    for (const Case& c : cases) {
        velkan::image::QixEntry e;
        e.name = c.name;
        e.width = c.w;
        e.height = c.h;
        e.stored = texel;
        std::string error;
        EXPECT_EQ(velkan::image::WriteQix(dir.File("a.qix"), {e}, error), c.ok) << c.name;
        if (!c.ok) {
            // A refusal must come with a reason for the caller to show.
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
