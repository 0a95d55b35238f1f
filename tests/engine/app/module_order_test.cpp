#include "app/module_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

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

const Titles kNoGraphicsStart = {"SystemInfomarion", "Initialize MultiMediaTimer"};
const Titles kBaseStart = {"SystemInfomarion", "Initialize MultiMediaTimer",
                           "Initialize DirectXGraphics", "Initialize Effect"};
const Titles kGraphicsStop = {"Destroy Effect",  "Destroy Scene",   "Destroy Model",
                              "Destroy Surface", "Destroy Texture", "Destroy DirectXGraphics"};
const Titles kInputStart = {"SystemInfomarion", "Initialize MultiMediaTimer",
                            "Initialize DirectXGraphics", "Initialize Effect",
                            "Initialize DirectInput"};
const Titles kInputStop = {"Destroy DirectInput", "Destroy Effect",  "Destroy Scene",
                           "Destroy Model",       "Destroy Surface", "Destroy Texture",
                           "Destroy DirectXGraphics"};
const Titles kEveryModuleStart = {"SystemInfomarion", "Initialize MultiMediaTimer",
                                  "Initialize DirectXGraphics", "Initialize Effect",
                                  "Initialize DirectInput", "Initialize DirectPlay"};
const Titles kEveryModuleStop = {"Destroy DirectPlay", "Destroy DirectInput", "Destroy Effect",
                                 "Destroy Scene",      "Destroy Model",       "Destroy Surface",
                                 "Destroy Texture",    "Destroy DirectXGraphics"};
// The start of a program whose device failed: nothing after the graphics step.
const Titles kFailedDeviceStart = {"SystemInfomarion", "Initialize MultiMediaTimer",
                                   "Initialize DirectXGraphics"};

const OrderCase kOrderCases[] = {
    {"NoFlagsSet", false, 0, kNoGraphicsStart, {}},
    {"ZeroStillStartsGraphics", true, 0, kBaseStart, kGraphicsStop},
    {"GraphicsInputSound", true, 7, kInputStart, kInputStop},
    {"BitsAboveTheThreadBitAreIgnored", true, 0x207, kInputStart, kInputStop},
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
                  for (CObjectList* list :
                       {GetCameraList(), GetShaderList(), GetSceneList(), GetModelList(),
                        GetPrimitive3DList(), GetPerticleList(), GetTextureList()}) {
                      list->InsertEnd(new ListedObject);
                  }
                  FinalizeModules();
                  const std::string log = test_support::ReadFileBytes(path).value_or("");
                  EXPECT_EQ(BannerTitles(log.substr(started.size())), row.stop);
                  EXPECT_EQ(ListedObject::released, (GetUseFlags() & kUseGraphics) ? 7 : 0);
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
                  EXPECT_EQ(BannerTitles(log),
                            (Titles{"Destroy DirectPlay", "Destroy DirectInput",
                                    "Destroy Effect", "Destroy Scene", "Destroy Model",
                                    "Destroy Surface", "Destroy Texture",
                                    "Destroy DirectXGraphics", "Destroy DirectPlay",
                                    "Destroy DirectInput", "Destroy Effect", "Destroy Scene",
                                    "Destroy Model", "Destroy Surface", "Destroy Texture",
                                    "Destroy DirectXGraphics"}));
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
            EXPECT_NE(module->onLostDevice, nullptr) << module->name;
            EXPECT_NE(module->onResetDevice, nullptr) << module->name;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"surface", "texture"}));
        FinalizeModules();
    });
}

// With start-up text on and the window there, the frame's lines and the module lines stand
// in the order of a full start; graphics and input draw theirs before their step.
TEST(ModuleOrderStartTest, DrawsTheStartupLinesInOrder) {
    InChildWithFakeClock([] {
        SetApplicationName(UniqueName().c_str());
        SetWindowMode(1);
        SetUseFlags(kUseInput);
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
                                                   " -> Initialize Directinput..."}));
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
