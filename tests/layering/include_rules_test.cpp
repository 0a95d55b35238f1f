/*
 * Checks the include rules at three depths: single decisions by CheckInclude, the reading of one
 * source line by ParseInclude, and the walk over a real folder by CheckTree. The first two work on
 * strings alone, so the table can name files that exist nowhere. The last test writes a small tree
 * into a temporary folder and compares the findings by their leading text. In all three an empty
 * rule text stands for permission, and a broken rule shows up as text that names it.
 */
#include "layering/include_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using layering::CheckInclude;
using layering::IncludeLine;

// The table also uses formats/ as an included folder and d3dx8/ as an including one, and neither
// is in this set. The results of those rows therefore must not depend on the folder being listed
// here.
const layering::Tree kTree = {{"win32", "d3d8", "dinput"}};

struct Case {
    const char* file;
    const char* header;
    bool angled;
    bool allowed;
    // Stands in for the look at the disk that tells whether the included name lies in the
    // includer's folder. With the default, a bare name such as "SDL.h" counts as not found there.
    bool beside = false;
};

// Which include each kind of file may make.
TEST(IncludeRulesTest, FollowTheLayersDirection) {
    // The subsystem is the first folder below engine/, so app/main/win_main.cpp has the rights of
    // app. A folder outside the layer list, such as widgets, may not even include the lowest
    // layer. Put a new row under the group whose rule it exercises, with both an allowed and a
    // refused neighbour where possible.
    const Case cases[] = {
        // The engine's subsystems, downward only.
        {"engine/graphics/surface.cpp", "frame/log.h", false, true},
        {"engine/graphics/surface.cpp", "graphics/device.h", false, true},
        {"engine/frame/main_window.cpp", "graphics/device.h", false, false},
        {"engine/graphics/picking.cpp", "render3d/camera.h", false, false},
        {"engine/graphics/picking.cpp", "draw2d/sprite.h", false, false},
        {"engine/graphics/picking.cpp", "app/module_order.h", false, false},
        {"engine/render3d/model.cpp", "draw2d/sprite.h", false, true},
        {"engine/render3d/model.cpp", "sound/sound.h", false, false},
        {"engine/sound/movie.cpp", "graphics/texture.h", false, true},
        {"engine/sound/movie.cpp", "draw2d/sprite.h", false, false},
        {"engine/draw2d/sprite.cpp", "sound/sound.h", false, false},
        {"engine/app/module_order.cpp", "render3d/scene.h", false, true},
        {"engine/app/main/win_main.cpp", "sound/sound.h", false, true},
        {"engine/frame/log.cpp", "engine/graphics/device.h", false, false},
        {"engine/frame/log.cpp", "game/state.h", false, false},
        {"engine/frame/log.cpp", "tools/image/qix_writer.h", false, false},
        {"engine/widgets/panel.cpp", "frame/log.h", false, false},
        // The engine and the game on the platform and the standard library only.
        {"engine/frame/log.cpp", "win32/win32.h", false, true},
        {"engine/frame/log.cpp", "d3d8/internal/device.h", false, false},
        {"engine/frame/log.cpp", "formats/qix.h", false, true},
        {"engine/frame/log.cpp", "cstdio", true, true},
        {"engine/frame/log.cpp", "stdint.h", true, true},
        {"engine/frame/log.cpp", "mutex", true, true},
        {"engine/frame/log.cpp", "SDL.h", true, false},
        {"engine/frame/log.cpp", "SDL2/SDL.h", true, false},
        {"engine/frame/log.cpp", "SDL.h", false, false},
        {"engine/frame/log.cpp", "ft2build.h", true, false},
        {"engine/frame/log.cpp", "fontconfig/fontconfig.h", true, false},
        {"engine/frame/log.cpp", "unistd.h", true, false},
        {"engine/frame/log.cpp", "pthread.h", true, false},
        {"engine/frame/log.cpp", "sys/stat.h", true, false},
        {"engine/frame/log.cpp", "dlfcn.h", true, false},
        {"engine/frame/log.cpp", "log_detail.h", false, true, true},
        {"engine/frame/log.cpp", "../graphics/device.h", false, false},
        {"game/battle/shot.cpp", "render3d/model.h", false, true},
        {"game/battle/shot.cpp", "frame/input.h", false, true},
        {"game/battle/shot.cpp", "game/state.h", false, true},
        {"game/battle/shot.cpp", "dinput/dinput.h", false, false},
        {"game/battle/shot.cpp", "win32/win32.h", false, false},
        {"game/battle/shot.cpp", "unistd.h", true, false},
        {"game/battle/shot.cpp", "tools/tables/stage.h", false, false},
        // The platform: never the engine, the game or the tools; others' public headers.
        {"platform/d3d8/device.cpp", "SDL.h", true, true},
        {"platform/d3d8/device.cpp", "sys/mman.h", true, true},
        {"platform/d3d8/device.cpp", "win32/win32.h", false, true},
        {"platform/d3d8/device.cpp", "d3d8/internal/resources.h", false, true},
        {"platform/d3d8/device.cpp", "internal/resources.h", false, true, true},
        {"platform/d3dx8/image_png.cpp", "d3d8/internal/resources.h", false, false},
        {"platform/d3d8/device.cpp", "frame/log.h", false, false},
        {"platform/d3d8/device.cpp", "engine/frame/log.h", false, false},
        {"platform/d3d8/device.cpp", "game/state.h", false, false},
        {"platform/d3d8/device.cpp", "tools/check/pack_check.h", false, false},
        {"platform/d3d8/device.cpp", "../win32/win32.h", false, false},
    };
    for (const Case& c : cases) {
        const std::string rule =
            CheckInclude(kTree, c.file, IncludeLine{c.header, c.angled}, c.beside);
        // Only permission or refusal is compared, not which rule was named. When a row fails
        // because an include was wrongly allowed, the printed rule is empty.
        EXPECT_EQ(rule.empty(), c.allowed) << c.file << " -> " << c.header << ": " << rule;
    }
}

TEST(IncludeRulesTest, ReadsTheIncludeOfALine) {
    // One object serves both successful parses, so the second must overwrite both fields: angled
    // has to change from false to true.
    IncludeLine include;
    ASSERT_TRUE(layering::ParseInclude("#include \"frame/log.h\"", &include));
    EXPECT_EQ(include.header, "frame/log.h");
    EXPECT_FALSE(include.angled);
    // Blanks before and after the # and a comment behind the name must not end up in the header
    // text.
    ASSERT_TRUE(layering::ParseInclude("  #  include <sys/stat.h> // files", &include));
    EXPECT_EQ(include.header, "sys/stat.h");
    EXPECT_TRUE(include.angled);
    // The word #include inside a comment is no include, since the line does not start with the
    // directive.
    EXPECT_FALSE(layering::ParseInclude("// #include is how headers come in", &include));
    EXPECT_FALSE(layering::ParseInclude("int include = 1;", &include));
}

// A small tree on disk: the walk finds the back-include and the system header, says where,
// and passes the includes that keep the rules.
TEST(IncludeRulesTest, TheTreeCheckNamesFileLineAndRule) {
    test_support::TempDir dir;
    const std::filesystem::path root = dir.Path();
    // Creates the folders first, because an ofstream does not make them. The stream is a
    // temporary, so the file is closed and complete at the end of the statement, before CheckTree
    // reads it.
    const auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("platform/win32/win32.h", "#include <cstdint>\n");
    write("engine/frame/log.h", "#pragma once\n");
    write("engine/frame/log.cpp", "#include \"frame/log.h\"\n\n#include <unistd.h>\n");
    write("engine/graphics/device.cpp",
          "#include \"frame/log.h\"\n#include \"win32/win32.h\"\n#include \"render3d/scene.h\"\n");
    // This include points downward, so the file adds to the count of files but not to the
    // findings.
    write("engine/render3d/scene.h", "#include \"graphics/device.h\"\n");
    int files = 0;
    const std::vector<std::string> findings = layering::CheckTree(root, &files);
    EXPECT_EQ(files, 5);
    // Must stop the test on a mismatch, as the lines below index both entries.
    ASSERT_EQ(findings.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // wording of the rule open. The order is checked too: the finding in frame comes before the
    // one in graphics.
    EXPECT_EQ(findings[0].rfind("engine/frame/log.cpp:3: #include <unistd.h>: ", 0), 0u)
        << findings[0];
    EXPECT_EQ(findings[1].rfind("engine/graphics/device.cpp:3: #include \"render3d/scene.h\": ", 0),
              0u)
        << findings[1];
}

} // namespace
