#include "app/module_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "draw2d/list_sprite.h"
#include "draw2d/primitive.h"
#include "draw2d/sheet.h"
#include "draw2d/sprite.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/list_base.h"
#include "frame/log.h"
#include "frame/main_window.h"
#include "frame/startup_text.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "render3d/camera.h"
#include "render3d/model.h"
#include "render3d/perticle.h"
#include "render3d/primitive3d.h"
#include "render3d/scene.h"
#include "render3d/shader.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

using Titles = std::vector<std::string>;

// The titles of the module banners ("\n" + 46 "=" + " title\n") in the log, in order.
Titles BannerTitles(const std::string& log) {
    const std::string banner = "\n" + std::string(46, '=') + " ";
    Titles titles;
    for (std::size_t at = log.find(banner); at != std::string::npos;
         at = log.find(banner, at + 1)) {
        const std::size_t start = at + banner.size();
        titles.push_back(log.substr(start, log.find('\n', start) - start));
    }
    return titles;
}

struct OrderCase {
    const char* name;
    bool setFlags; // false: a program that never calls SetUseFlags
    std::uint32_t flags;
    Titles start;
    Titles stop;
};

// Test names and failure messages show the row by its name.
void PrintTo(const OrderCase& row, std::ostream* out) {
    *out << row.name;
}

// `first` followed by `second`.
Titles Join(Titles first, const Titles& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Titles kNoGraphicsStart = {"SystemInfomarion", "Initialize MultiMediaTimer"};
// The graphics modules that write a banner, in the start and the stop order; of the 3D ones
// the scene after the sprites, the 3D primitives (whose banners read as the 2D primitives')
// and the particles before the effect.
const Titles kGraphicsStart = {"Initialize DirectXGraphics", "Initialize Sprite",
                               "Initialize Scene",           "Initialize ListSprite",
                               "Initialize FontSprite",      "Initialize FontFx",
                               "Initialize Primitive",       "Initialize Primitive",
                               "Initialize Perticle",        "Initialize Effect"};
const Titles kGraphicsStop = {"Destroy Effect",     "Destroy Perticle", "Destroy Primitive",
                              "Destroy Primitive",  "Destroy Sheet",    "Destroy FontFx",
                              "Destroy FontSprite", "Destroy Font",     "Destroy ListSprite",
                              "Destroy Sprite",     "Destroy Scene",    "Destroy Model",
                              "Destroy Surface",    "Destroy Texture",  "Destroy DirectXGraphics"};
const Titles kBaseStart = Join(kNoGraphicsStart, kGraphicsStart);
const Titles kInputStart = Join(kBaseStart, {"Initialize DirectInput"});
const Titles kInputStop = Join({"Destroy DirectInput"}, kGraphicsStop);
const Titles kSoundStart = Join(kInputStart, {"Initialize DirectSound"});
const Titles kSoundStop = Join({"Destroy DirectSound"}, kInputStop);
// The MCI module writes no banner of its own: its mixer's comes last.
const Titles kEveryModuleStart =
    Join(kSoundStart, {"Initialize DirectMusic", "Initialize DirectShow(Audio)",
                       "Initialize DirectPlay", "Initialize MediaStream", "Initialize Audio Mixer"});
const Titles kEveryModuleStop = Join({"Destroy MediaStream", "Destroy DirectPlay",
                                      "Destroy DirectShow(Audio)", "Destroy DirectMusic"},
                                     kSoundStop);
// The start of a program whose device failed: nothing after the graphics step.
const Titles kFailedDeviceStart = {"SystemInfomarion", "Initialize MultiMediaTimer",
                                   "Initialize DirectXGraphics"};

const OrderCase kOrderCases[] = {
    {"NoFlagsSet", false, 0, kNoGraphicsStart, {}},
    {"ZeroStillStartsGraphics", true, 0, kBaseStart, kGraphicsStop},
    {"GraphicsInputSound", true, 7, kSoundStart, kSoundStop},
    {"BitsAboveTheThreadBitAreIgnored", true, 0x207, kSoundStart, kSoundStop},
    {"EveryModuleBit", true, 0xFF, kEveryModuleStart, kEveryModuleStop},
};

// Counts the objects of the 3D lists that the stop steps release.
class ListedObject : public CListBase {
public:
    ~ListedObject() override { ++released; }
    static inline int released = 0;
};

class ModuleOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(ModuleOrderTest, StartsAndStopsInTheFixedOrders) {
    const OrderCase& row = GetParam();
    test_support::ProgramFolder folder;
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  win32_testing::FakeClock clock;
                  win32_testing::ScopedClock scoped(clock);
                  win32_testing::SetMessageBoxHook([](const auto&) { return IDOK; });
                  ASSERT_EQ(SetLogFile("debug.log"), 1);
                  if (row.setFlags) {
                      SetUseFlags(row.flags);
                  }
                  const std::string path = folder.File("debug.log");

                  EXPECT_EQ(InitializeModules(), 1);
                  const std::string started = test_support::ReadFileBytes(path).value_or("");
                  EXPECT_EQ(BannerTitles(started), row.start);

                  // One object in each listed module: the graphics stop steps release them.
                  for (CObjectList* list : {GetCameraList(), GetShaderList(), GetSceneList(),
                                            GetModelList(), GetPrimitive3DList(), GetPerticleList(),
                                            GetTextureList(), GetSpriteList(),
                                            GetListSpriteList(), GetPrimitiveList(),
                                            GetSheetList()}) {
                      list->InsertEnd(new ListedObject);
                  }
                  FinalizeModules();
                  const std::string log = test_support::ReadFileBytes(path).value_or("");
                  EXPECT_EQ(BannerTitles(log.substr(started.size())), row.stop);
                  EXPECT_EQ(ListedObject::released, (GetUseFlags() & kUseGraphics) ? 11 : 0);
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Flags, ModuleOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ModuleOrderStopTest, EveryStopStepIsHarmlessForModulesThatNeverStarted) {
    test_support::ProgramFolder folder;
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  ASSERT_EQ(SetLogFile("debug.log"), 1);
                  SetUseFlags(0xFF);
                  FinalizeModules();
                  FinalizeModules();
                  const std::string log =
                      test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
                  EXPECT_EQ(BannerTitles(log), Join(kEveryModuleStop, kEveryModuleStop));
              }),
              0);
}

TEST(ModuleOrderStartTest, AFailedDeviceStopsTheStartAfterTheGraphicsStep) {
    test_support::ProgramFolder folder;
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  win32_testing::SetMessageBoxHook([](const auto&) { return IDOK; });
                  win32_testing::SetModuleMissing("D3D8.DLL", true);
                  ASSERT_EQ(SetLogFile("debug.log"), 1);
                  SetUseFlags(kUseInput);
                  EXPECT_EQ(InitializeModules(), 0);
                  const std::string path = folder.File("debug.log");
                  const std::string started = test_support::ReadFileBytes(path).value_or("");
                  EXPECT_EQ(BannerTitles(started), kFailedDeviceStart);
                  FinalizeModules();
                  const std::string log = test_support::ReadFileBytes(path).value_or("");
                  EXPECT_EQ(BannerTitles(log.substr(started.size())), kInputStop);
              }),
              0);
}

// Runs `body` in a child process with a program folder of its own and the fake clock.
void InChildWithFakeClock(const std::function<void()>& body) {
    test_support::ProgramFolder folder;
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  win32_testing::FakeClock clock;
                  win32_testing::ScopedClock scoped(clock);
                  body();
              }),
              0);
}

std::string UniqueName() {
    return "ModuleOrderTest-" + std::to_string(getpid());
}

// The device layer walks the program's restore order once the modules have started.
TEST(ModuleOrderStartTest, HandsTheRestoreOrderToTheDeviceLayer) {
    InChildWithFakeClock([] {
        EXPECT_TRUE(GetDeviceWalks().empty());
        SetUseFlags(kUseGraphics);
        ASSERT_EQ(InitializeModules(), 1);
        std::vector<std::string> names;
        for (const ModuleSteps* module : GetDeviceWalks()) {
            names.emplace_back(module->name);
        }
        EXPECT_EQ(GetDeviceWalks().back()->onResetDevice, &RestoreTransform);
        EXPECT_EQ(GetDeviceWalks()[5]->onLostDevice, &Primitive3DOnLostDevice);
        EXPECT_EQ(GetDeviceWalks()[6]->onResetDevice, &PerticleOnResetDevice);
        // The 3D batches, models and scenes after the 2D modules; last the camera, whose reset
        // step sets the transforms again.
        EXPECT_EQ(names, (std::vector<std::string>{"surface", "texture", "sprite", "list sprite",
                                                   "primitive", "3D primitive", "particle", "model",
                                                   "scene", "camera"}));
        FinalizeModules();
    });
}

// With start-up text on and the window there, the frame's lines and the module lines stand
// in the order of a full start; graphics and input draw theirs before their step.
TEST(ModuleOrderStartTest, DrawsTheStartupLinesInOrder) {
    InChildWithFakeClock([] {
        SetApplicationName(UniqueName().c_str());
        SetWindowMode(1);
        SetUseFlags(kUseInput | kUseSound);
        ASSERT_EQ(CreateMainWindow(), 1);
        ASSERT_EQ(InitializeModules(), 1);
        std::vector<std::string> lines;
        for (int i = 0; i < GetStartupLineCount(); ++i) {
            lines.emplace_back(GetStartupLine(i));
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"Mirel for DX8 (Modified)",
                                                   " -> Create Window...", " -> Check System...",
                                                   " -> Initialize MultimediaTimer...",
                                                   " -> Initialize DirectXGraphics...",
                                                   " -> Initialize Directinput...",
                                                   " -> Initialize DirectSound..."}));
        FinalizeModules();
    });
}

TEST(ModuleOrderStartTest, NoStartupLineIsKeptWithStartupTextOffOrWithoutAWindow) {
    InChildWithFakeClock([] {
        SetUseFlags(kUseInput);
        ASSERT_EQ(InitializeModules(), 1); // no window yet
        FinalizeModules();
        EXPECT_EQ(GetStartupLineCount(), 0);
        SetApplicationName(UniqueName().c_str());
        SetWindowMode(1);
        SetShowStartupText(0);
        ASSERT_EQ(CreateMainWindow(), 1);
        ASSERT_EQ(InitializeModules(), 1);
        FinalizeModules();
        EXPECT_EQ(GetStartupLineCount(), 0);
    });
}

} // namespace
