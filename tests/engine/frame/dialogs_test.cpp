// The engine's dialogs over the platform's dialog hook (zenity's place).

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/dialogs.h"
#include "frame/file_utilities.h"
#include "program_folder.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// Replaces the outside dialog program with a hook that records the arguments and returns a
// prepared reply. The hook also moves the current directory away, so InProgramFolder holds
// afterwards only if the engine's dialog function moved it back.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32_testing::SetDialogHook([this](const Arguments& arguments) {
            asked_ = arguments;
            // A dialog may leave the current directory anywhere.
            fs::current_path(elsewhere_.Path());
            return reply_;
        });
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes_.push_back(call);
            return IDOK;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be removed before it is destroyed.
        win32_testing::SetDialogHook(nullptr);
        win32_testing::SetMessageBoxHook(nullptr);
    }
    // The reply stays in force for every later dialog until the next Reply. A non-zero exit status
    // stands for a cancelled dialog.
    void Reply(std::string output, int exitStatus = 0) {
        reply_ = {true, exitStatus, std::move(output)};
    }
    // Compares the directories themselves and not their spelling, so a symbolic link in the path
    // does no harm.
    bool InProgramFolder() const { return fs::equivalent(fs::current_path(), program_.Path()); }

    test_support::ProgramFolder program_;
    test_support::TempDir elsewhere_;
    win32_testing::DialogReply reply_;
    Arguments asked_;
    std::vector<win32_testing::MessageBoxCall> boxes_;
};

TEST_F(DialogsTest, BrowseFolderAddsTheFinalSeparator) {
    struct Case {
        const char* answer; // UTF-8, as zenity writes it
        const char* path;   // CP932, as the engine gets it
    };
    // "表" ends in the byte 0x5C, which is not a "\" of its own.
    const Case cases[] = {{"/home/player/saves", "\\home\\player\\saves\\"},
                          {"/tmp/\xE8\xA1\xA8", "\\tmp\\表\\"},
                          {"/", "\\"}};
    // The root "/" becomes "\" and gets no second separator. The name ending in byte 0x5C still
    // gets one, because that byte is half of a character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        char path[kUtilityPathBytes] = {};
        // The answer ends with a newline, which must not reach the path.
        Reply(std::string(c.answer) + "\n");
        EXPECT_EQ(BrowseFolder(path), 1);
        EXPECT_STREQ(path, c.path);
        EXPECT_TRUE(InProgramFolder());
    }
    // Stops the test before asked_[3] could read past the end of the list.
    ASSERT_GE(asked_.size(), 4u);
    EXPECT_EQ(asked_[3], "--title=\xE3\x83\x87\xE3\x82\xA3\xE3\x83\xAC\xE3\x82\xAF\xE3\x83\x88"
                         "\xE3\x83\xAA\xE6\x8C\x87\xE5\xAE\x9A"); // "ディレクトリ指定" in UTF-8
}

TEST_F(DialogsTest, BrowseFolderLeavesThePathWhenNothingFits) {
    char path[kUtilityPathBytes] = "kept";
    Reply("", 1);
    EXPECT_EQ(BrowseFolder(path), 0);
    EXPECT_STREQ(path, "kept");
    // 255 bytes leave no room for the "\".
    Reply("/" + std::string(254, 'f'));
    EXPECT_EQ(BrowseFolder(path), 0);
    EXPECT_STREQ(path, "kept");
    // 1 + 253 = 254 bytes plus the added "\" make 255, the longest path that is accepted.
    Reply("/" + std::string(253, 'f'));
    EXPECT_EQ(BrowseFolder(path), 1);
    EXPECT_EQ(std::strlen(path), 255u);
    // Neither the cancelled dialog nor the path that is too long brings up a message box.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DialogsTest, BrowseFolderWithoutTheShellAllocatorShowsItsBox) {
    win32_testing::SetShellAllocatorFails(true);
    char path[kUtilityPathBytes] = "kept";
    EXPECT_EQ(BrowseFolder(path), 0);
    // The switch lives outside the fixture, so it is reset before the ASSERT below, which could
    // leave the test early.
    win32_testing::SetShellAllocatorFails(false);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "SHGetMalloc Error");
    EXPECT_EQ(boxes_[0].caption, "Error");
    // The allocator is needed before the dialog opens, so nothing was asked.
    EXPECT_TRUE(asked_.empty());
}

TEST_F(DialogsTest, OpenAndSaveStartInTheProgramsFolder) {
    // Labels and patterns alternate, each ended by a NUL. The literal's own terminator adds the
    // empty entry that closes the list, so the explicit last \0 must stay.
    const char filter[] = "Save data\0*.sav\0All\0*.*\0";
    // The closing "/" makes the dialog start inside the folder instead of preselecting it by name.
    const std::string start = "--filename=" + fs::canonical(program_.Path()).string() + "/";
    char file[kUtilityPathBytes] = {};

    Reply(program_.Path() + "/slot1.sav\n");
    // Title and returned path are CP932 on the engine's side, while the dialog program is given
    // UTF-8.
    ASSERT_EQ(OpenFileDialog(file, "開く", filter, "sav"), 1);
    EXPECT_EQ(std::string(file), program_.WindowsPath() + "\\slot1.sav");
    EXPECT_EQ(asked_,
              (Arguments{"zenity", "--file-selection", "--title=\xE9\x96\x8B\xE3\x81\x8F", start,
                         "--file-filter=Save data | *.sav", "--file-filter=All | *.*"}));
    EXPECT_TRUE(InProgramFolder());

    // This answer has no extension, so "sav" is appended; slot1.sav above already had one and
    // stays as it was.
    Reply(program_.Path() + "/slot2\n");
    ASSERT_EQ(SaveFileDialog(file, "保存", filter, "sav"), 1);
    EXPECT_EQ(std::string(file), program_.WindowsPath() + "\\slot2.sav");
    // The save options come right after --file-selection, ahead of the title.
    EXPECT_EQ(asked_[2], "--save");
    EXPECT_EQ(asked_[3], "--confirm-overwrite");
    EXPECT_TRUE(InProgramFolder());

    std::strcpy(file, "kept");
    Reply("", 1);
    // Cancelling must keep the caller's buffer and still return to the program's folder; a null
    // default extension is accepted.
    EXPECT_EQ(SaveFileDialog(file, "保存", filter, nullptr), 0);
    EXPECT_STREQ(file, "kept");
    EXPECT_TRUE(InProgramFolder());
}

TEST_F(DialogsTest, ChooseColorSplitsTheValueBlueFirst) {
    int blue = -1, green = -1, red = -1;
    Reply("rgb(10,20,30)\n");
    ASSERT_EQ(ChooseColorDialog(&blue, &green, &red), 1);
    EXPECT_EQ(blue, 30);
    EXPECT_EQ(green, 20);
    EXPECT_EQ(red, 10);
    EXPECT_EQ(asked_, (Arguments{"zenity", "--color-selection", "--color=#000000"}));
    // Null outputs are skipped. The rgb reply is still in force, so this call succeeds too.
    EXPECT_EQ(ChooseColorDialog(nullptr, nullptr, &red), 1);

    Reply("", 1);
    blue = green = red = -1;
    EXPECT_EQ(ChooseColorDialog(&blue, &green, &red), 0);
    EXPECT_EQ(blue, -1);
}

// Uses no fixture, so no hook answers and the engine has to look for the real program, which a
// PATH holding only an empty folder cannot supply.
TEST(DialogsWithoutZenityTest, EveryDialogReadsAsCancelled) {
    const char* previous = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    test_support::TempDir empty;
    setenv("PATH", empty.Path().c_str(), 1);
    char path[kUtilityPathBytes] = "kept";
    int colour = -1;
    EXPECT_EQ(BrowseFolder(path), 0);
    EXPECT_EQ(OpenFileDialog(path, "t", "All\0*.*\0", nullptr), 0);
    EXPECT_EQ(SaveFileDialog(path, "t", "All\0*.*\0", nullptr), 0);
    EXPECT_EQ(ChooseColorDialog(&colour, &colour, &colour), 0);
    EXPECT_STREQ(path, "kept");
    EXPECT_EQ(colour, -1);
    // The environment belongs to the whole process, so later tests need the old search path back.
    setenv("PATH", saved.c_str(), 1);
}

} // namespace
