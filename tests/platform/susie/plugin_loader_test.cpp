/*
 * Loads plug-in files through LoadLibraryA and checks which ones are accepted and what the
 * accepted ones can do. The first test follows one plug-in from load through its exports to its
 * release, and counts local memory blocks to show that its pictures are allocated by the program.
 * The second sets up files that must be refused, each for its own reason, and matches the error
 * code. Both build their files in a temporary folder and compare plug-in counts with the count at
 * the start.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fake_plugin_script.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "susie/susie.h"
#include "susie/susie_testing.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

std::string FakePlugin(const std::string& role) {
    return std::string(VELKAN_FAKE_PLUGIN_DIR) + "/" + role + ".spi";
}

template <class Function> Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(PluginLoader, LoadsARegularPluginWhosePicturesLiveInTheProgramsLocalMemory) {
    test_support::TempDir dir;
    fs::copy_file(FakePlugin("fake_script"), dir.File("Script.SPI"));
    // Later counts are compared with this one, so plug-ins loaded elsewhere in the process do not
    // matter.
    const int loaded = susie_testing::LoadedPluginCount();
    // The Windows name reaches the file in another letter case.
    const HMODULE plugin = LoadLibraryA(dir.WindowsFile("script.spi").c_str());
    ASSERT_NE(plugin, nullptr) << susie_testing::LastLoadError();
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded + 1);
    EXPECT_EQ(GetProcAddress(plugin, "Missing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    const auto isSupported = Export<SusieIsSupported>(plugin, "IsSupported");
    const auto getPicture = Export<SusieGetPicture>(plugin, "GetPicture");
    ASSERT_NE(isSupported, nullptr);
    ASSERT_NE(getPicture, nullptr);
    const std::string file = fake_plugin::MakeFakePicture({}, "info", "bits!");
    EXPECT_EQ(isSupported("x", reinterpret_cast<LONG_PTR>(file.data())), 1);
    // 2048 bytes without a picture's marks, so IsSupported can read a full file head and still has
    // to say no.
    const std::string other(2048, 'x');
    EXPECT_EQ(isSupported("x", reinterpret_cast<LONG_PTR>(other.data())), 0);

    const int blocks = win32_testing::LiveLocalBlocks();
    HLOCAL info = nullptr;
    HLOCAL bits = nullptr;
    ASSERT_EQ(getPicture(file.data(), static_cast<LONG_PTR>(file.size()), SPI_INPUT_MEMORY, &info,
                         &bits, nullptr, 0),
              SPI_SUCCESS);
    // The plug-in called the program's LocalAlloc: the handles are in its table.
    EXPECT_EQ(win32_testing::LiveLocalBlocks(), blocks + 2);
    // The sizes are those of the texts given to MakeFakePicture: 4 for "info" and 5 for "bits!",
    // with no terminator counted.
    EXPECT_EQ(LocalSize(info), 4u);
    EXPECT_EQ(std::string(static_cast<const char*>(LocalLock(bits)), LocalSize(bits)), "bits!");
    LocalUnlock(bits);
    // LocalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(LocalFree(info), nullptr);
    EXPECT_EQ(LocalFree(bits), nullptr);

    EXPECT_EQ(FreeLibrary(plugin), TRUE);
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded);
    // The one load has been matched by one free, so the handle is already invalid.
    EXPECT_EQ(FreeLibrary(plugin), FALSE);
}

TEST(PluginLoader, RefusesAnythingButARegularSpiFileInAFolderOthersCannotWrite) {
    test_support::TempDir dir;
    fs::copy_file(FakePlugin("fake_script"), dir.File("real.spi"));
    // The target is a good plug-in in the same folder, so only the link itself can be the reason
    // for the refusal.
    fs::create_symlink(dir.File("real.spi"), dir.File("link.spi"));
    fs::create_directory(dir.File("folder.spi"));
    fs::copy_file(FakePlugin("fake_script"), dir.File("open.spi"));
    // In 0646 the last digit gives others read and write. The mode is set with chmod because the
    // one given at creation is narrowed by the umask.
    chmod(dir.File("open.spi").c_str(), 0646);
    fs::create_directory(dir.File("shared"));
    fs::copy_file(FakePlugin("fake_script"), dir.File("shared/in_shared.spi"));
    // The file inside keeps its own mode; opening up the folder is enough to have it refused,
    // since others could swap the file.
    chmod(dir.File("shared").c_str(), 0777);
    // A regular file with the right extension: it gets past the checks on access and fails only
    // when it is opened as a library.
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("text.spi"), std::string(4096, 'x')));
    fs::copy_file(FakePlugin("fake_script"), dir.File("plugin.so"));

    const struct {
        const char* name;
        DWORD error;
    } cases[] = {
        {"link.spi", ERROR_ACCESS_DENIED},             // a symbolic link, even to a good plug-in
        {"folder.spi", ERROR_ACCESS_DENIED},           // not a regular file
        {"open.spi", ERROR_ACCESS_DENIED},             // writable by others
        {"shared/in_shared.spi", ERROR_ACCESS_DENIED}, // its folder is writable by others
        {"text.spi", ERROR_BAD_EXE_FORMAT},            // no shared object
        {"missing.spi", ERROR_MOD_NOT_FOUND},
        {"plugin.so", ERROR_MOD_NOT_FOUND}, // not a plug-in name: never opened
    };
    const int loaded = susie_testing::LoadedPluginCount();
    for (const auto& c : cases) {
        // Clears the code left by the case before, so a load that failed without setting an error
        // would show.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibraryA(dir.WindowsFile(c.name).c_str()), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name << ": " << susie_testing::LastLoadError();
    }
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded);

    // A sticky shared folder keeps others from replacing the files it holds.
    chmod(dir.File("shared").c_str(), 01777);
    // The same file in the same folder as in the refused case; only the sticky bit has been added,
    // and now it loads.
    const HMODULE plugin = LoadLibraryA(dir.WindowsFile("shared/in_shared.spi").c_str());
    EXPECT_NE(plugin, nullptr) << susie_testing::LastLoadError();
    if (plugin != nullptr) FreeLibrary(plugin);
    chmod(dir.File("shared").c_str(), 0700);
}

} // namespace
