// The common dialogs and the folder browser on zenity: the arguments it gets, and what its
// answers become.

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_tools.h"
#include "support/temp_dir.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// Answers every dialog with `reply` and keeps the arguments of the last one.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook stands in for the program, so most tests here open no window. It captures this,
        // and TearDown has to take it out again before the fixture is destroyed, or a later dialog
        // would call into a dead object.
        win32_testing::SetDialogHook([this](const Arguments& arguments) {
            asked_ = arguments;
            return reply_;
        });
    }
    void TearDown() override { win32_testing::SetDialogHook(nullptr); }

    // The defaults describe a dialog that was shown and accepted. Exit status 1 stands for cancel,
    // and shown = false for a program that could not run at all.
    void Reply(std::string output, int exitStatus = 0, bool shown = true) {
        reply_ = {shown, exitStatus, std::move(output)};
    }

    win32_testing::DialogReply reply_;
    Arguments asked_;
};

std::string Cp932(const std::string& utf8) {
    return win32_internal::Utf8ToCp932(utf8);
}

// Everything not set here stays zero, so a test sees only the options it fills in. The struct
// keeps the pointer, so the caller's buffer must outlive the call.
OPENFILENAMEA FileDialog(char* file, DWORD size) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = file;
    dialog.nMaxFile = size;
    return dialog;
}

TEST_F(DialogsTest, OpenFormStartsInTheFolderWithTheChosenFilterFirst) {
    const std::string title = Cp932("開く");
    // Pairs of label and patterns, each ended by a NUL. The literal's own terminator adds the
    // second NUL that ends the list. The label "All|files" holds the character zenity puts between
    // label and patterns.
    const char filter[] = "Text (*.txt)\0*.txt;*.log\0"
                          "All|files\0*.*\0";
    char file[MAX_PATH] = {};
    OPENFILENAMEA dialog = FileDialog(file, sizeof file);
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrFilter = filter;
    // The index counts from 1, so 2 means "All|files". zenity has no argument for a preselected
    // filter here; the chosen one is simply passed first.
    dialog.nFilterIndex = 2;
    dialog.lpstrInitialDir = "/tmp";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    Reply("/tmp/a.txt\n");
    ASSERT_TRUE(GetOpenFileNameA(&dialog));
    // The title arrives in UTF-8 again, the "|" inside the label has become "/", and ";" between
    // patterns a space. The folder ends in "/" so that it is taken as the place to start and not
    // as a file name.
    EXPECT_EQ(asked_, (Arguments{"zenity", "--file-selection", "--title=開く", "--filename=/tmp/",
                                 "--file-filter=All/files | *.*",
                                 "--file-filter=Text (*.txt) | *.txt *.log"}));
    EXPECT_STREQ(file, "\\tmp\\a.txt");
}

TEST_F(DialogsTest, SaveFormAsksBeforeReplacingAndAddsTheExtension) {
    char file[MAX_PATH] = "save1";
    char title[MAX_PATH] = {};
    OPENFILENAMEA dialog = FileDialog(file, sizeof file);
    dialog.lpstrInitialDir = "/tmp";
    dialog.lpstrDefExt = "dat";
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = sizeof title;
    dialog.Flags = OFN_OVERWRITEPROMPT;
    Reply("/tmp/表/save2\n");
    // The same GetOpenFileNameA serves for saving: what the struct holds decides on --save and
    // --confirm-overwrite. The name already in the buffer is joined to the initial folder, giving
    // /tmp/save1.
    ASSERT_TRUE(GetOpenFileNameA(&dialog));
    EXPECT_EQ(asked_, (Arguments{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                 "--filename=/tmp/save1"}));
    // Back in CP932, with the "\" of the path and the trail byte 0x5C of "表" apart.
    const std::string expected = Cp932("\\tmp\\表\\save2.dat");
    EXPECT_EQ(std::string(file), expected);
    // In CP932 the path has 17 bytes: 5 for "\tmp\", 2 for "表", 1 for "\" and 9 for "save2.dat".
    // The name therefore starts at 8 and the extension, after its dot, at 14. Counting characters
    // instead of bytes would give 7 and 13.
    EXPECT_EQ(dialog.nFileOffset, expected.size() - 9);
    EXPECT_EQ(dialog.nFileExtension, expected.size() - 3);
    EXPECT_STREQ(title, "save2.dat");
}

TEST_F(DialogsTest, FileDialogFailuresKeepTheirReasons) {
    struct Case {
        const char* what;
        win32_testing::DialogReply reply;
        // The size the dialog is told, which may be smaller than the real buffer of MAX_PATH
        // bytes.
        DWORD size;
        DWORD error;
    };
    // Cancelling and a program that cannot run look the same to the caller: FALSE with error 0.
    // The other rows have an accepted answer that cannot be handed over. "\tmp\long-name.txt"
    // needs 18 bytes and a NUL where 10 are allowed, the emoji has no CP932 bytes, and a path
    // ending in "/" names no file.
    const Case cases[] = {
        {"cancelled", {true, 1, ""}, MAX_PATH, 0},
        {"no zenity or no display", {false, -1, ""}, MAX_PATH, 0},
        {"path too long for the buffer", {true, 0, "/tmp/long-name.txt"}, 10, FNERR_BUFFERTOOSMALL},
        {"no CP932 form", {true, 0, "/tmp/\xF0\x9F\x98\x80.txt"}, MAX_PATH, FNERR_INVALIDFILENAME},
        {"a folder", {true, 0, "/tmp/"}, MAX_PATH, FNERR_INVALIDFILENAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char file[MAX_PATH] = "kept";
        OPENFILENAMEA dialog = FileDialog(file, c.size);
        reply_ = c.reply;
        EXPECT_FALSE(GetOpenFileNameA(&dialog));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        // A failed call leaves the buffer as it was, so a caller can go on using its old name.
        EXPECT_STREQ(file, "kept");
    }
    // The size is checked although everything else in the struct is zero, and it has an error of
    // its own.
    OPENFILENAMEA wrongSize = {};
    wrongSize.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&wrongSize));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(DialogsTest, ColourAnswersInEveryFormGtkWrites) {
    struct Case {
        const char* answer;
        bool chosen;
        COLORREF colour;
    };
    // COLORREF keeps red in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E and become 0x1E140A.
    // The alpha of rgba() is dropped, and the form with four digits per channel is cut to 8 bits.
    // A channel above 255, text after the bracket, a wrong number of digits or a colour name
    // counts as no choice.
    const Case cases[] = {
        {"rgb(10,20,30)", true, 0x1E140A},
        {"rgba(255,128,0,0.5)", true, 0x0080FF},
        {"#0a141e", true, 0x1E140A},
        {"#0a0a14141e1e", true, 0x1E140A},
        {"rgb(256,0,0)", false, 0},
        {"rgb(1,2,3) and more", false, 0},
        {"#12345", false, 0},
        {"blue", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CHOOSECOLORA dialog = {};
        dialog.lStructSize = sizeof dialog;
        // The start colour has red 0x11 in its low byte, so it must reach zenity turned round as
        // #112233. It also shows below that a refused answer leaves rgbResult alone.
        dialog.rgbResult = 0x00332211;
        dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
        Reply(std::string(c.answer) + "\n");
        EXPECT_EQ(ChooseColorA(&dialog) != FALSE, c.chosen);
        EXPECT_EQ(dialog.rgbResult, c.chosen ? c.colour : 0x00332211u);
        EXPECT_EQ(asked_, (Arguments{"zenity", "--color-selection", "--color=#112233"}));
    }
}

TEST_F(DialogsTest, FolderBrowserGivesAnItemListOfTheChosenFolder) {
    const std::string title = Cp932("ディレクトリ指定");
    char name[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.lpszTitle = title.c_str();
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    Reply("/home/player/セーブ\n");
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    ASSERT_NE(list, nullptr);
    // BROWSEINFOA is given no start folder here, so the dialog opens in the process's current one,
    // again with a "/" at the end.
    std::string start = fs::current_path().string();
    EXPECT_EQ(asked_, (Arguments{"zenity", "--file-selection", "--directory",
                                 "--title=ディレクトリ指定", "--filename=" + start + "/"}));
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListA(list, path));
    // The item list gives back the whole path, while pszDisplayName gets just the last part.
    EXPECT_EQ(std::string(path), Cp932("\\home\\player\\セーブ"));
    EXPECT_EQ(std::string(name), Cp932("セーブ"));
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    // The list belongs to the caller and goes back through the shell's allocator. It must be freed
    // before the allocator itself is released.
    allocator->Free(list);
    allocator->Release();

    Reply("", 1);
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

// The real path to zenity: a stand-in on PATH, and none at all.
TEST(DialogProgramTest, RunsZenityFromThePathAndReadsItsAnswer) {
    test_support::FakeTools tools;
    char file[MAX_PATH] = {};
    OPENFILENAMEA dialog = FileDialog(file, sizeof file);
    dialog.lpstrInitialDir = "/tmp";
    // Not installed: cancelled, with no error.
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // The script keeps its arguments, then writes a warning to stderr and the path to stdout. The
    // path must come back without the warning mixed in.
    ASSERT_TRUE(tools.Add("zenity", tools.RecordArguments("zenity") +
                                        "echo 'warning from GTK' >&2\necho /tmp/chosen.txt"));
    ASSERT_TRUE(GetOpenFileNameA(&dialog));
    EXPECT_STREQ(file, "\\tmp\\chosen.txt");
    // The recorded arguments leave out the program name. The buffer is still empty after the
    // failed first call, so --filename holds just the folder.
    EXPECT_EQ(tools.Arguments("zenity"), "--file-selection\n--filename=/tmp/\n");

    ASSERT_TRUE(tools.Add("zenity", "exit 1"));
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
}

TEST(ShellFoldersTest, DesktopFolderFollowsTheUserDirsFile) {
    test_support::TempDir home;
    const std::string config = home.File("config");
    fs::create_directory(config);
    // Both variables point into the temporary folder, so the user's own desktop setting cannot
    // change the result.
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    struct Case {
        const char* file; // null: no user-dirs.dirs
        std::string desktop;
    };
    // Without a file, without a desktop entry or with a relative path the answer falls back to
    // Desktop under HOME. Otherwise $HOME is replaced, leading blanks are skipped and \" is read
    // as a plain quote.
    const Case cases[] = {
        {nullptr, home.File("Desktop")},
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", home.File("Desktop")},
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", home.File("Bureau")},
        {"  XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/デスク \\\"1\\\"\"\n", home.File("デスク \"1\"")},
        {"XDG_DESKTOP_DIR=\"relative\"\n", home.File("Desktop")},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", home.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file != nullptr ? c.file : "(no file)");
        // Removing a file that does not exist is no error, so the first round passes here too.
        fs::remove(config + "/user-dirs.dirs");
        if (c.file != nullptr) {
            ASSERT_TRUE(test_support::WriteFileBytes(config + "/user-dirs.dirs", c.file));
        }
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), S_OK);
        char path[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDListA(list, path));
        std::string expected = Cp932(c.desktop);
        // Replacing single bytes is correct even in CP932 text, because the second byte of a
        // character is 0x40 or higher and never "/" (0x2F).
        for (char& ch : expected) {
            if (ch == '/') ch = '\\';
        }
        EXPECT_EQ(std::string(path), expected);
        IMalloc* allocator = nullptr;
        ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
        allocator->Free(list);
        allocator->Release();
    }
    LPITEMIDLIST list = nullptr;
    // A folder number other than CSIDL_DESKTOP is refused here, and the list pointer stays null.
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0005, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
}

TEST(ShellFoldersTest, AllocatorCanBeMadeToFail) {
    // A value that is not null shows that the failing call itself writes null. The pointer is
    // compared but never used.
    IMalloc* allocator = reinterpret_cast<IMalloc*>(1);
    win32_testing::SetShellAllocatorFails(true);
    EXPECT_EQ(SHGetMalloc(&allocator), E_OUTOFMEMORY);
    EXPECT_EQ(allocator, nullptr);
    // The switch has to be turned off again, or the next SHGetMalloc would fail as well.
    win32_testing::SetShellAllocatorFails(false);
    EXPECT_EQ(SHGetMalloc(&allocator), S_OK);
    ASSERT_NE(allocator, nullptr);
    allocator->Release();
}

} // namespace
