// The first frame: the 127 pictures of the game's own archive (from the programs' folder), the
// loading picture between two presents, the depth buffer and the fonts.

#include "game/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw2d/font.h"
#include "draw2d/font_buffer.h"
#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "engine/graphics/texture_fixture.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"
#include "game/states.h"
#include "graphics/surface.h"

namespace {

using graphics_test::InChild;

// The device, the texture, surface, sprite and font modules, the game state and a recorder;
// the shipped image folder linked into the program folder unless `withImages` is false.
struct Loading {
    texture_test::Started started{640, 480};
    DrawRecorder draws;
    explicit Loading(bool withImages = true) {
        EXPECT_EQ(InitializeSprite(), 1);
        EXPECT_EQ(InitializeFont(), 1);
        EXPECT_EQ(InitializeFontSprite(), 1);
        game.Reset();
        SetDrawRecorder(&draws);
        if (withImages) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(VELKAN_PROGRAM_FOLDER) / "image",
                std::filesystem::path(started.fixture.Folder().Path()) / "image");
        }
    }
    ~Loading() {
        SetDrawRecorder(nullptr);
        DestroyFontSprite();
        DestroyFont();
        DestroySprite();
        game.Reset();
    }
};

// The one picture of the loading frame: "NOW LOADING" of the title sheet, lower right.
void ExpectLoadingPicture(const std::vector<DrawCall>& draws) {
    ASSERT_EQ(draws.size(), 1u);
    const DrawCall& draw = draws[0];
    EXPECT_STREQ(draw.key, "title");
    EXPECT_EQ(std::vector<LONG>({draw.dst.left, draw.dst.top, draw.dst.right, draw.dst.bottom}),
              (std::vector<LONG>{480, 430, 608, 462}));
    EXPECT_EQ(std::vector<LONG>({draw.src.left, draw.src.top, draw.src.right, draw.src.bottom}),
              (std::vector<LONG>{640, 480, 768, 512}));
    EXPECT_EQ(draw.z, 0.0f);
    EXPECT_EQ(draw.angle, 0);
    EXPECT_EQ(draw.colour, 0xFFFFFFFFu);
    EXPECT_EQ(draw.blend, 1);
}

TEST(ResourcesTest, FirstFrameLoadsEveryPictureTheDepthBufferAndTheFonts) {
    InChild([] {
        Loading loading;
        d3d8_testing::CallRecorder recorder;
        PrepareResourceState state;
        EXPECT_EQ(state.Run(), kStateMainLoop);

        for (int i = 0; i < kImageCount; ++i) {
            SCOPED_TRACE(kImageKeys[static_cast<std::size_t>(i)]);
            ASSERT_NE(game.images[i], nullptr);
            EXPECT_EQ(game.images[i]->IsValid(), 1);
        }
        ExpectLoadingPicture(loading.draws.draws);

        // The title is loaded first and shown (between the two presents) before any other
        // picture is made.
        const auto calls = recorder.Calls();
        std::vector<std::size_t> presents;
        std::size_t draw = 0;
        std::size_t creationsBefore[2] = {0, 0}; // CreateTexture calls before each present
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].name == "Present") presents.push_back(i);
            if (calls[i].name == "DrawPrimitiveUP" && draw == 0) draw = i;
            if (calls[i].name == "CreateTexture") {
                for (std::size_t p = presents.size(); p < 2; ++p)
                    ++creationsBefore[p];
            }
        }
        ASSERT_EQ(presents.size(), 2u);
        EXPECT_LT(presents[0], draw);
        EXPECT_LT(draw, presents[1]);
        EXPECT_GT(creationsBefore[0], 0u) << "the title";
        EXPECT_EQ(creationsBefore[1], creationsBefore[0]) << "nothing else before it is shown";

        ASSERT_NE(game.depthBuffer, nullptr);
        EXPECT_EQ(game.depthBuffer->GetWidth(), 640);
        EXPECT_EQ(game.depthBuffer->GetHeight(), 480);
        EXPECT_EQ(game.depthBuffer->GetFormat(), D3DFMT_D16);
        EXPECT_FALSE(recorder.CallsNamed("SetRenderTarget").empty());

        ASSERT_NE(game.fontBuffer, nullptr);
        const unsigned char expected[] = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
                                          0x39, 0x30, 0x81, 0x7E, 0x4E, 0x4F, 0x57, 0x4C,
                                          0x4F, 0x41, 0x44, 0x49, 0x4E, 0x47, 0x2E, 0x20};
        ASSERT_EQ(game.fontBuffer->GetLength(), 24);
        EXPECT_EQ(std::memcmp(game.fontBuffer->GetAt(0), expected, sizeof expected), 0);
        ASSERT_NE(game.fontSprite, nullptr);
        ASSERT_NE(game.mainFont, nullptr);
        ASSERT_NE(game.largeFont, nullptr);
        EXPECT_EQ(game.mainFont->GetTargetKind(), kFontTargetBackBuffer);
        EXPECT_EQ(game.largeFont->GetTargetKind(), kFontTargetBackBuffer);
        EXPECT_NE(game.mainFont->GetFontHandle(), nullptr);
        EXPECT_EQ(loading.started.fixture.LogText().find("rror"), std::string::npos)
            << loading.started.fixture.LogText();
    });
}

TEST(ResourcesTest, ASceneThatCannotBeBegunDrawsNothingButEverythingLoads) {
    InChild([] {
        Loading loading;
        ASSERT_EQ(GetDevice()->BeginScene(), D3D_OK); // the device's next BeginScene fails
        PrepareResourceState state;
        EXPECT_EQ(state.Run(), kStateMainLoop);
        EXPECT_TRUE(loading.draws.draws.empty());
        for (int i = 0; i < kImageCount; ++i) {
            ASSERT_NE(game.images[i], nullptr);
            EXPECT_EQ(game.images[i]->IsValid(), 1) << i;
        }
        GetDevice()->EndScene();
    });
}

// Without the archive every picture is logged and left without a device texture; the frame
// goes on to the main loop all the same.
TEST(ResourcesTest, MissingPicturesStopNothing) {
    InChild([] {
        Loading loading(false);
        PrepareResourceState state;
        EXPECT_EQ(state.Run(), kStateMainLoop);
        for (int i = 0; i < kImageCount; ++i) {
            ASSERT_NE(game.images[i], nullptr);
            EXPECT_EQ(game.images[i]->IsValid(), 0) << i;
        }
        ExpectLoadingPicture(loading.draws.draws); // asked for; the engine draws nothing
        EXPECT_NE(game.mainFont, nullptr);
        EXPECT_NE(game.depthBuffer, nullptr);
    });
}

} // namespace
