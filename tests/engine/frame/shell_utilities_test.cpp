// RunProgram, OpenWithShell, and the desktop calls that Linux gives no meaning.

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frame/file_utilities.h"
#include "frame/shell_utilities.h"
#include "program_folder.h"
#include "support/fake_tools.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

// An upper bound for each wait, so that a program that hangs fails the test instead of blocking
// it.
constexpr DWORD kWaitMilliseconds = 20000;

// The engine takes "\" separators, while std::filesystem and the test helpers here need the "/"
// form, so paths are converted only at the call.
std::string AsWindows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

TEST(RunProgramTest, StartsTheJoinedPathInItsFolderWithoutArguments) {
    test_support::TempDir folder;
    // The probe program, copied into the folder by the engine's own copy.
    ASSERT_EQ(CopyFileNormal(AsWindows(VELKAN_SPAWN_PROBE).c_str(),
                             AsWindows(folder.File("probe")).c_str()),
              1);
    // The caller supplies the trailing "\"; folder and name are joined as they stand.
    ASSERT_EQ(RunProgram((AsWindows(folder.Path()) + "\\").c_str(), "probe"), 1);
    // The started program runs on its own, so probe.txt may be read only after this wait. The
    // expected folder is canonical because a process sees its working directory with symbolic
    // links resolved.
    ASSERT_TRUE(win32_testing::WaitForStartedPrograms(kWaitMilliseconds));
    EXPECT_EQ(test_support::ReadFileBytes(folder.File("probe.txt")),
              "folder=" + fs::canonical(folder.Path()).string() + "\ninherited=\n");
}

TEST(RunProgramTest, StartsNothingWhenTheJoinDoesNotFitOrNothingIsThere) {
    test_support::TempDir temp;
    // A folder whose path, with its "\", is 250 bytes: "probe.exe" joined to it is 259
    // bytes, and cut to 255 it would name the probe program in that folder.
    const std::size_t nameLength = 250 - (temp.Path().size() + 2);
    // The 2 taken off counts the "/" before the name and the "\" added after it. A 20-byte
    // temporary path gives a 228-byte name, and 20 + 1 + 228 + 1 is 250.
    const std::string folder = temp.File(std::string(nameLength, 'f'));
    fs::create_directory(folder);
    ASSERT_EQ(CopyFileNormal(AsWindows(VELKAN_SPAWN_PROBE).c_str(),
                             AsWindows(folder + "/probe").c_str()),
              1);
    const std::string prefix = AsWindows(folder) + "\\";
    ASSERT_EQ(prefix.size(), 250u);
    EXPECT_EQ(RunProgram(prefix.c_str(), "probe.exe"), 0);
    EXPECT_EQ(RunProgram(prefix.c_str(), "missing"), 0);
    EXPECT_EQ(RunProgram(nullptr, "probe"), 0);
    // Waiting first gives a program started by mistake the time to write probe.txt, so its absence
    // means something.
    ASSERT_TRUE(win32_testing::WaitForStartedPrograms(kWaitMilliseconds));
    EXPECT_FALSE(fs::exists(folder + "/probe.txt"));
    // The probe itself starts from there.
    EXPECT_EQ(RunProgram(prefix.c_str(), "probe"), 1);
    // This join is exactly 255 bytes and starts, which shows that the refusals above were not
    // caused by the folder or the probe.
    ASSERT_TRUE(win32_testing::WaitForStartedPrograms(kWaitMilliseconds));
    EXPECT_TRUE(fs::exists(folder + "/probe.txt"));
}

TEST(OpenWithShellTest, ReportsAStartedHandlerAboveThirtyTwo) {
    test_support::TempDir files;
    test_support::FakeTools tools;
    ASSERT_TRUE(tools.Add("xdg-open", tools.RecordArguments("xdg-open") + "exit 0"));
    ASSERT_TRUE(test_support::WriteFileBytes(files.File("readme.txt"), "text"));
    // Follows the ShellExecute convention, where values up to 32 are errors. The handler must
    // receive the POSIX path as its single argument.
    EXPECT_GT(OpenWithShell(AsWindows(files.File("readme.txt")).c_str()), 32);
    EXPECT_EQ(tools.Arguments("xdg-open"), files.File("readme.txt") + "\n");
    // The fake tool would exit with 0 here too, so the low result comes from the file not being
    // there.
    EXPECT_LE(OpenWithShell(AsWindows(files.File("other.txt")).c_str()), 32);
}

TEST(DesktopCallsTest, WallpaperAndShortcutsFailAndTouchNothing) {
    test_support::ProgramFolder program;
    for (int style = -1; style <= 3; ++style) {
        for (int keep = 0; keep <= 1; ++keep) {
            EXPECT_EQ(SetWallpaper("picture.bmp", style, keep), 0);
        }
    }
    // Expects no registered shell link class, so in a shared process it has to run before the test
    // that registers one.
    EXPECT_EQ(CreateShortcut("Velkan.lnk", "Velkan", "Velkan.exe"), 0);
    EXPECT_TRUE(fs::is_empty(program.Path()));
}

// A shell link class of the test's own: what the engine asks of a link when one exists.
struct LinkRecord {
    std::string path;
    std::string description;
    std::u16string savedAs;
    // Links created and not yet destroyed; it must be back at 0 once the engine has released
    // everything.
    int live = 0;
};
// Kept outside the link because the link deletes itself before the test looks at the results.
LinkRecord g_link;

class FakeLink final : public IShellLinkA, public IPersistFile {
public:
    FakeLink() { ++g_link.live; }
    HRESULT QueryInterface(REFIID id, LPVOID* object) override {
        // Each cast picks the base subobject for the requested interface, since the two have
        // different addresses. IUnknown is answered with the IShellLinkA one each time, as COM
        // identity requires.
        if (id == IID_IPersistFile) {
            *object = static_cast<IPersistFile*>(this);
        } else if (id == IID_IShellLinkA || id == IID_IUnknown) {
            *object = static_cast<IShellLinkA*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The reference handed to the caller; an unknown id returns earlier with a null pointer
        // and no count added.
        ++references_;
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        if (--references_ == 0) {
            --g_link.live;
            delete this;
            // A literal 0, because references_ no longer exists after the delete.
            return 0;
        }
        return references_;
    }
    HRESULT SetPath(LPCSTR path) override {
        g_link.path = path;
        return S_OK;
    }
    HRESULT SetDescription(LPCSTR description) override {
        g_link.description = description;
        return S_OK;
    }
    HRESULT Save(LPCWSTR name, BOOL) override {
        g_link.savedAs = name;
        return S_OK;
    }

private:
    // Private, so that a link can end only through Release.
    ~FakeLink() = default;
    ULONG references_ = 1;
};

HRESULT MakeFakeLink(REFIID id, LPVOID* object) {
    auto* link = new FakeLink;
    const HRESULT result = link->QueryInterface(id, object);
    // Drops the creator's reference. The count goes 1, 2, 1 on success, leaving the caller as sole
    // owner; for an unknown id it goes 1, 0 and the link is destroyed.
    static_cast<IShellLinkA*>(link)->Release();
    return result;
}

TEST(DesktopCallsTest, AShortcutGoesThroughEveryStepOfALink) {
    RegisterBuiltInClass(CLSID_ShellLink, MakeFakeLink);
    EXPECT_EQ(CreateShortcut("デスクトップ\\Velkan.lnk", "ゲーム", "C:\\Velkan.exe"), 1);
    EXPECT_EQ(g_link.path, "C:\\Velkan.exe");
    EXPECT_EQ(g_link.description, "ゲーム");
    EXPECT_EQ(g_link.savedAs, u"デスクトップ\\Velkan.lnk");
    EXPECT_EQ(g_link.live, 0);
}

TEST(DesktopCallsTest, ImeWindowsSwitchReportsTheFormerState) {
    // The state on entry is unknown, so this result is ignored and only sets a starting point.
    EnableImeWindows(0);
    EXPECT_EQ(EnableImeWindows(1), 0);
    EXPECT_EQ(EnableImeWindows(1), 1);
    EXPECT_EQ(EnableImeWindows(0), 1);
    EXPECT_EQ(EnableImeWindows(0), 0);
}

} // namespace
