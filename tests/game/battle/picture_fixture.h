// What the battle picture tests share: the game on the real device at 640 x 480 with the
// sprite and font modules, the shipped folders of the programs' folder linked into the test's
// own, the resources' state and the HP and MP tables read, and the clean end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "draw2d/font.h"
#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "engine/graphics/texture_fixture.h"
#include "game/data_tables.h"
#include "game/state.h"
#include "game/states.h"

namespace battle_test {

// The sprite and font modules started on `started`'s device, the game reset, and the
// `shipped` folders of the programs' folder linked into the test's program folder. Call it
// within ASSERT_NO_FATAL_FAILURE.
inline void StartPictureGame(texture_test::Started& started,
                             std::initializer_list<const char*> shipped) {
    ASSERT_EQ(InitializeSprite(), 1);
    ASSERT_EQ(InitializeFont(), 1);
    ASSERT_EQ(InitializeFontSprite(), 1);
    game.Reset();
    for (const char* folder : shipped) {
        std::filesystem::create_directory_symlink(
            std::filesystem::path(VELKAN_PROGRAM_FOLDER) / folder,
            std::filesystem::path(started.fixture.Folder().Path()) / folder);
    }
}

// The game's first state (pictures and fonts) run through to the main loop, and the HP and MP
// tables read. Call it within ASSERT_NO_FATAL_FAILURE.
inline void LoadPictureGame() {
    PrepareResourceState prepare;
    ASSERT_EQ(prepare.Run(), kStateMainLoop);
    ReadHpTable();
    ReadMpTable();
}

// No error was logged.
inline void ExpectCleanLog(texture_test::Started& started) {
    EXPECT_EQ(started.fixture.LogText().find("rror"), std::string::npos)
        << started.fixture.LogText();
}

// The game reset and the modules StartPictureGame started stopped.
inline void StopPictureGame() {
    game.Reset();
    DestroyFontSprite();
    DestroyFont();
    DestroySprite();
}

} // namespace battle_test
