// The game's drawing seam: images by key and texts through the main font, with the recorder.

#include "game/draw.h"

#include <gtest/gtest.h>

#include <string>

#include "game/image_list.h"
#include "game/state.h"

namespace {

static_assert(AlphaWhite(0) == 0x00FFFFFFu);
static_assert(AlphaWhite(128) == 0x80FFFFFFu);
static_assert(AlphaWhite(255) == 0xFFFFFFFFu, "computed unsigned: no signed overflow");

struct Recording {
    DrawRecorder recorder;
    Recording() {
        game.Reset();
        SetDrawRecorder(&recorder);
    }
    ~Recording() { SetDrawRecorder(nullptr); }
};

TEST(DrawTest, ImagesAreRecordedByKeyAndUnloadedOnesDrawNothing) {
    Recording recording;
    RECT dst{1, 2, 3, 4};
    RECT src{48, 0, 24, 32}; // mirrored
    DrawImage(ImageOf("bomb2"), &dst, 0.5f, &src, 24576, 0x80FFFFFF, kBlendAdd);
    DrawImage(kImageCount, &dst, 0.0f, &src, 0, kWhite, kBlendNormal);
    ASSERT_EQ(recording.recorder.draws.size(), 2u);
    const DrawCall& call = recording.recorder.draws[0];
    EXPECT_STREQ(call.key, "bomb2");
    EXPECT_EQ(call.src.left, 48);
    EXPECT_EQ(call.src.right, 24);
    EXPECT_EQ(call.z, 0.5f);
    EXPECT_EQ(call.angle, 24576);
    EXPECT_EQ(call.colour, 0x80FFFFFFu);
    EXPECT_EQ(call.blend, kBlendAdd);
    EXPECT_STREQ(recording.recorder.draws[1].key, "");
}

// Texts from the data files are drawn as they stand: a '%' in them formats nothing.
TEST(DrawTest, TextsAreFormattedOnceAndShadowedFirst) {
    Recording recording;
    const char* fromDataFile = "100%s%n%d";
    PrintShadowedText(32, 108, kWhite, "%s", fromDataFile);
    PrintText(32, 400, kWhite, "LV : %d", 12);
    ASSERT_EQ(recording.recorder.texts.size(), 3u);
    const TextCall& shadow = recording.recorder.texts[0];
    const TextCall& text = recording.recorder.texts[1];
    EXPECT_EQ(shadow.x, 34);
    EXPECT_EQ(shadow.y, 110);
    EXPECT_EQ(shadow.colour, kTextShadow);
    EXPECT_EQ(shadow.text, fromDataFile);
    EXPECT_EQ(text.x, 32);
    EXPECT_EQ(text.y, 108);
    EXPECT_EQ(text.colour, kWhite);
    EXPECT_EQ(text.text, fromDataFile);
    EXPECT_EQ(recording.recorder.texts[2].text, "LV : 12");
}

// A text longer than the font's buffer is cut to 255 bytes, never inside a double-byte
// character.
TEST(DrawTest, LongTextsAreCutAtAWholeCharacter) {
    Recording recording;
    const std::string kanji = "\x8A\xBF"; // one double-byte character
    std::string even;
    for (int i = 0; i < 200; ++i)
        even += kanji;
    PrintText(0, 0, kWhite, "%s", even.c_str());
    PrintText(0, 0, kWhite, "a%s", even.c_str());
    ASSERT_EQ(recording.recorder.texts.size(), 2u);
    EXPECT_EQ(recording.recorder.texts[0].text.size(), 254u) << "127 whole characters";
    EXPECT_EQ(recording.recorder.texts[1].text.size(), 255u) << "'a' and 127 characters";
    EXPECT_EQ(recording.recorder.texts[0].text, even.substr(0, 254));
}

} // namespace
