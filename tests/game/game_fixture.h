// What the game's tests share: a fresh game state, a program folder of the test's own (its
// log, its Game.conf, links to the shipped data where a test needs it), the draw and sound
// recorders, the fake clock and captured message boxes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/frame/program_folder.h"
#include "frame/log.h"
#include "game/data_path.h"
#include "game/draw.h"
#include "game/random.h"
#include "game/sound_recorder.h"
#include "game/state.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace game_test {

class GameFixture {
public:
    GameFixture() {
        game.Reset();
        win32_testing::SetClock(&clock_);
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes_.push_back(call);
            return IDOK;
        });
        SetDrawRecorder(&draws);
        SetSoundRecorder(&sounds);
    }
    ~GameFixture() {
        SetDrawRecorder(nullptr);
        SetSoundRecorder(nullptr);
        SetGameRandSource(nullptr);
        SetDataRoot(nullptr);
        win32_testing::SetMessageBoxHook({});
        win32_testing::SetClock(nullptr);
        game.Reset();
    }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // Logging into the folder's debug.log from now on.
    void StartLog() {
        SetLogFile("debug.log");
        StartLogFile();
    }
    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(test_support::WriteFileBytes(folder_.File(name), bytes));
    }
    // The shipped data folder `name` (image, sound, music, data, stage) of the programs'
    // folder, linked into the test's folder.
    void LinkShippedFolder(const std::string& name) const {
        std::filesystem::create_directory_symlink(std::filesystem::path(VELKAN_PROGRAM_FOLDER) /
                                                      name,
                                                  std::filesystem::path(folder_.Path()) / name);
    }

    const test_support::ProgramFolder& Folder() const { return folder_; }
    win32_testing::FakeClock& Clock() { return clock_; }
    const std::vector<win32_testing::MessageBoxCall>& Boxes() const { return boxes_; }

    DrawRecorder draws;
    SoundRecorder sounds;

private:
    test_support::ProgramFolder folder_;
    win32_testing::FakeClock clock_;
    std::vector<win32_testing::MessageBoxCall> boxes_;
};

} // namespace game_test
