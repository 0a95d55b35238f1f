/*
 * Checks how LoadLibraryA, GetProcAddress and FreeLibrary serve modules that are not real DLL
 * files. The first group registers a table of exports under a DLL name and tests lookup, load
 * counting and the switches that make a module or an export seem missing. The second registers a
 * loader for a file extension and uses a global log to see which calls reach it. AnswerProc is the
 * export behind both.
 */
#include <string>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

std::intptr_t AnswerProc() {
    return 42;
}

const BuiltInExport kExports[] = {{"Answer", &AnswerProc}};

class BuiltInModulesTest : public testing::Test {
protected:
    // This runs before each test of the group, so registering the same name again has to work.
    // TearDown resets only the switches and does not unregister the module.
    void SetUp() override { RegisterBuiltInModule("TEST.DLL", kExports, 1); }
    void TearDown() override { win32_testing::ResetModuleSwitches(); }
};

TEST_F(BuiltInModulesTest, LoadsByNameWithoutCaseOrFolderAndFindsTheExport) {
    HMODULE module = LoadLibraryA("C:\\Windows\\System32\\test.dll");
    ASSERT_NE(module, nullptr);
    // A second load gives the same handle and raises the count to 2, so exactly two of the three
    // frees below succeed.
    EXPECT_EQ(LoadLibraryA("TEST.DLL"), module);
    EXPECT_EQ(win32_testing::ModuleLoadCount("test.dll"), 2);
    // The table says "Answer": export names of built-in modules are found in any letter case.
    const FARPROC proc = GetProcAddress(module, "answer");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(), 42);
    EXPECT_EQ(GetProcAddress(module, "Question"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(FreeLibrary(module), TRUE);
    EXPECT_EQ(FreeLibrary(module), TRUE);
    // Freed as often as loaded: the handle is no longer valid.
    EXPECT_EQ(FreeLibrary(module), FALSE);
    EXPECT_EQ(GetProcAddress(module, "Answer"), nullptr);
}

TEST_F(BuiltInModulesTest, UnknownModulesAndTheSwitchesFail) {
    EXPECT_EQ(LoadLibraryA("NONE.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);

    win32_testing::SetModuleMissing("test.dll", true);
    EXPECT_EQ(LoadLibraryA("TEST.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    win32_testing::SetModuleMissing("test.dll", false);

    HMODULE module = LoadLibraryA("TEST.DLL");
    ASSERT_NE(module, nullptr);
    // The switch also works on a module that is already loaded, and resetting it brings the export
    // back under the same handle.
    win32_testing::SetExportMissing("TEST.DLL", "Answer", true);
    EXPECT_EQ(GetProcAddress(module, "Answer"), nullptr);
    win32_testing::ResetModuleSwitches();
    EXPECT_NE(GetProcAddress(module, "Answer"), nullptr);
    // Windows callers may pass an ordinal in place of the name pointer. The value 1 is no address,
    // so it has to be recognised before anything reads it as text.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(std::uintptr_t{1})), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
    FreeLibrary(module);
}

} // namespace

namespace {

// An external loader for ".ext" names that records what it was given.
struct ExternalLog {
    std::string loadedPath;
    int frees = 0;
};
ExternalLog externalLog;
int externalModule = 0; // its address is the one module's handle

HMODULE LoadExt(const char* posixPath) {
    // The path is logged before the refusal, so a refused name shows up in the log too.
    externalLog.loadedPath = posixPath;
    if (std::string(posixPath).find("refused") != std::string::npos) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&externalModule);
}
// Reads the name as text, so an ordinal must be turned away before it gets here; the test passes
// one to check that.
FARPROC ExtProc(HMODULE, LPCSTR name) {
    return std::string(name) == "Answer" ? &AnswerProc : nullptr;
}
BOOL FreeExt(HMODULE) {
    ++externalLog.frees;
    return TRUE;
}

TEST(ExternalModules, NamesWithTheExtensionGoToTheirLoaderAsPosixPaths) {
    // Registered in upper case, yet it has to match "Image.Ext".
    RegisterExternalModuleLoader(".EXT", {&LoadExt, &ExtProc, &FreeExt});
    // The log is global, so it is cleared before each part that reads it.
    externalLog = {};
    const HMODULE module = LoadLibraryA("plugins\\Image.Ext");
    ASSERT_EQ(module, reinterpret_cast<HMODULE>(&externalModule));
    // Backslashes become slashes and the letter case is kept.
    EXPECT_EQ(externalLog.loadedPath, "plugins/Image.Ext");
    const FARPROC proc = GetProcAddress(module, "Answer");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(), 42);
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(std::uintptr_t{1})), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(FreeLibrary(module), TRUE);
    EXPECT_EQ(externalLog.frees, 1);
    // Freed as often as loaded: the handle is no longer the loader's.
    EXPECT_EQ(FreeLibrary(module), FALSE);
    // Still 1: the second free was refused without calling the loader.
    EXPECT_EQ(externalLog.frees, 1);

    // The loader's refusal reaches the caller; other names never reach the loader.
    EXPECT_EQ(LoadLibraryA("refused.ext"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    externalLog = {};
    // Only the last extension decides, so ".ext" in the middle of a name does not select the
    // loader, and the cleared log stays empty.
    EXPECT_EQ(LoadLibraryA("image.ext.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_TRUE(externalLog.loadedPath.empty());
}

} // namespace
