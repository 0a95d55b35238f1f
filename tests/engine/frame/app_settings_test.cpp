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
    EXPECT_EQ(GetExeDirectory(), folder.WindowsPath());
    EXPECT_EQ(fs::current_path(), fs::path(folder.Path()));
}

TEST(AppSettingsTest, GetExeDirectoryReturnsACopyThatTheNextCallRestores) {
    ProgramFolder folder;
    char* copy = const_cast<char*>(GetExeDirectory());
    std::strcpy(copy, "scribbled");
    EXPECT_EQ(GetExeDirectory(), folder.WindowsPath());
}

// 0x95 0x5C ("表" in CP932) ends in the byte of "\": a program named with it must not be
// cut there, nor a folder named with it.
TEST(AppSettingsTest, DoubleByteCharacterEndingInBackslashByteIsNotASeparator) {
    test_support::TempDir dir;
    const fs::path folderOnDisk = fs::path(dir.Path()) / fs::path(u8"表");
    fs::create_directory(folderOnDisk);
    const std::string windowsFolder = ProgramFolder::ToWindowsPath(dir.Path()) + "\\表";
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
    EXPECT_STREQ(GetExeDirectory(), "Velkan.exe");
    EXPECT_EQ(fs::current_path(), fs::path(dir.Path()));
    win32_testing::SetModuleFileName("");
}

} // namespace
