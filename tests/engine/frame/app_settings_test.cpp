/*
 * Checks the engine's stored settings: the program folder worked out from the module path, the
 * defaults, the use flags and the two name buffers. The folder cases give the Win32 layer a module
 * path, then compare GetExeDirectory with the current directory of the process. The settings
 * outlive each test, so the cases share state when they run in one process. The defaults case must
 * therefore run before the use-flags case, because SetUseFlags(0) leaves 1 and not the initial 0.
 */
#include "frame/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "program_folder.h"
#include "win32/win32_testing.h"

namespace {

using test_support::ProgramFolder;
namespace fs = std::filesystem;

TEST(AppSettingsTest, ProgramFolderIsKeptAndBecomesCurrentDirectory) {
    ProgramFolder folder;
    // Building the ProgramFolder has to be enough for both results; the test itself never calls
    // SetCurrentDirectoryToExe.
    EXPECT_EQ(GetExeDirectory(), folder.WindowsPath());
    EXPECT_EQ(fs::current_path(), fs::path(folder.Path()));
}

TEST(AppSettingsTest, GetExeDirectoryReturnsACopyThatTheNextCallRestores) {
    ProgramFolder folder;
    // Casting away const lets the test overwrite the returned buffer, so the next call passes only
    // if it writes the text afresh.
    char* copy = const_cast<char*>(GetExeDirectory());
    std::strcpy(copy, "scribbled");
    EXPECT_EQ(GetExeDirectory(), folder.WindowsPath());
}

// 0x95 0x5C ("表" in CP932) ends in the byte of "\": a program named with it must not be
// cut there, nor a folder named with it.
TEST(AppSettingsTest, DoubleByteCharacterEndingInBackslashByteIsNotASeparator) {
    test_support::TempDir dir;
    // The folder on disk gets a UTF-8 name through the u8 literal, while the plain literals below
    // have to be CP932.
    const fs::path folderOnDisk = fs::path(dir.Path()) / fs::path(u8"表");
    fs::create_directory(folderOnDisk);
    const std::string windowsFolder = ProgramFolder::ToWindowsPath(dir.Path()) + "\\表";
    // Proves that the compiler stored the plain literal as CP932; with other bytes the case would
    // not test a trailing 0x5C at all.
    ASSERT_EQ(windowsFolder.substr(windowsFolder.size() - 2), "\x95\x5C");
    win32_testing::SetModuleFileName(windowsFolder + "\\表.exe");

    SetCurrentDirectoryToExe();
    EXPECT_EQ(GetExeDirectory(), windowsFolder);
    EXPECT_EQ(fs::current_path(), folderOnDisk);
    win32_testing::SetModuleFileName("");
}

TEST(AppSettingsTest, ModulePathWithoutBackslashLeavesCurrentDirectoryAlone) {
    test_support::TempDir dir;
    fs::current_path(dir.Path());
    win32_testing::SetModuleFileName("Velkan.exe");

    SetCurrentDirectoryToExe();
    // With no separator there is nothing to cut, so the whole module name is kept as the
    // directory.
    EXPECT_STREQ(GetExeDirectory(), "Velkan.exe");
    EXPECT_EQ(fs::current_path(), fs::path(dir.Path()));
    win32_testing::SetModuleFileName("");
}

} // namespace

namespace {

TEST(AppSettingsTest, DefaultsAreThoseOfTheLibrary) {
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    EXPECT_STREQ(GetApplicationName(), "Mirel");
    EXPECT_STREQ(GetMenuName(), "");
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(IsShowStartupText(), 1);
    EXPECT_EQ(IsCaptionedWindow(), 1);
    EXPECT_EQ(IsWindowMode(), 0);
    EXPECT_EQ(IsResizableWindow(), 0);
    EXPECT_EQ(IsShowCursor(), 0);
    EXPECT_EQ(IsShowFps(), 0);
    EXPECT_EQ(GetFrameRate(), 60);
    EXPECT_EQ(GetUseFlags(), 0u);
    EXPECT_EQ(IsApplicationActive(), 1);
    EXPECT_EQ(GetWindowHandle(), nullptr);
    GetScreenSize(nullptr, nullptr); // null pointers are skipped
    GetWindowPosition(nullptr, nullptr);
}

TEST(AppSettingsTest, UseFlagsAlwaysHoldGraphicsAndTheThreadBitMeansThreadedMode) {
    SetUseFlags(0);
    EXPECT_EQ(GetUseFlags(), 1u);
    EXPECT_EQ(IsThreadedMode(), 0);
    // Bit 0 is added to whatever is passed: 0x106 | 1 = 0x107.
    SetUseFlags(0x106);
    EXPECT_EQ(GetUseFlags(), 0x107u);
    EXPECT_EQ(IsThreadedMode(), 1);
    SetUseFlags(0);
}

TEST(AppSettingsTest, NamesAreCutToTheirBuffersAtAWholeCharacter) {
    struct NameCase {
        std::string given;
        std::string kept;
    };
    const std::string a255(255, 'a');
    // At most 255 bytes are kept. 254 + 2 = 256 is too long, so the double-byte character goes and
    // 254 bytes stay; 253 + 2 = 255 just fits.
    const NameCase cases[] = {
        {"Korvath", "Korvath"},
        {a255, a255},
        {a255 + "b", a255},
        // "表" (0x95 0x5C) would only half fit after 254 bytes: it is left out whole.
        {std::string(254, 'a') + "表", std::string(254, 'a')},
        {std::string(253, 'a') + "表", std::string(253, 'a') + "表"},
    };
    for (const NameCase& row : cases) {
        SetApplicationName(row.given.c_str());
        SetMenuName(row.given.c_str());
        EXPECT_EQ(GetApplicationName(), row.kept) << row.given.size();
        EXPECT_EQ(GetMenuName(), row.kept) << row.given.size();
    }
    // A null name is stored as empty text. The default names are then put back for tests that run
    // later.
    SetApplicationName(nullptr);
    EXPECT_STREQ(GetApplicationName(), "");
    SetApplicationName("Mirel");
    SetMenuName("");
}

} // namespace
