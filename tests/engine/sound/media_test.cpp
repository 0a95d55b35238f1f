// CMedia and the media-stream module on the software device: movies written by the tests
// become textures of power-of-two size, their frames land in the texture at the stream's
// clock (the fixture's fake clock), the end is reported once or the movie loops, and every
// failure leaves a movie that refuses to play.
#include "sound/media.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ddraw/ddraw_testing.h"
#include "dshow/dshow_testing.h"
#include "dsound/dsound_testing.h"
#include "engine/graphics/texture_fixture.h"
#include "platform/dshow/dshow_fixture.h"
#include "support/media_writer.h"

namespace {

using graphics_test::InChild;

// The counter is a global because the progress callback receives only an int and has nowhere else
// to keep state; a test that reads it must set it to zero first.
int g_progressCalls = 0;
void CountProgress(int /*value*/) {
    ++g_progressCalls;
}

// The device started (X8R8G8B8 unless `format` says otherwise), the media-stream module and
// the memory output.
struct MediaStarted {
    // The format goes into the adapter profile's desktop, which must be in place before the device
    // starts. That is why `profile` is declared before `started`: members are constructed in
    // declaration order, whatever the initializer list says.
    explicit MediaStarted(D3DFORMAT format = D3DFMT_X8R8G8B8)
        : profile(graphics_test::Profile([format](auto& p) { p.desktop.Format = format; })) {
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        EXPECT_EQ(InitializeMediaStream(), 1);
    }
    // The module is torn down in the body, while the device and log in `started` still exist; the
    // members go afterwards, `started` first and `profile` last. Tests need not release their
    // movies, since DestroyMediaStream empties the movie list.
    ~MediaStarted() {
        DestroyMediaStream();
        dsound_testing::Reset();
    }
    // A movie of flat colours (test_support::FrameColour), ten frames at 10 a second.
    std::string WriteMovie(const std::string& name, int width = 32, int height = 24,
                           bool withSound = false) const {
        test_support::MovieRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.colour = test_support::FrameColour;
        recipe.withSound = withSound;
        recipe.sound = test_support::Tone(440, 1.0, dshow_test::kRate, 1);
        EXPECT_TRUE(test_support::WriteMovie(started.fixture.Folder().File(name), recipe));
        return name;
    }
    // Which frame the texture shows at its centre (-1: none of the movie's colours).
    static int ShownFrame(CMedia* media) {
        // GetTexture hands out an extra reference, so once it succeeds every path must reach the
        // Release at the bottom. A failed Lock therefore falls through with `shown` at -1 instead
        // of returning early.
        CTexture* texture = nullptr;
        if (media->GetTexture(&texture) == 0) {
            return -1;
        }
        void* bits = nullptr;
        int pitch = 0;
        int shown = -1;
        if (texture->Lock(&bits, &pitch) != 0) {
            // The pitch counts bytes and can exceed the width times the pixel size, so the row is
            // found on a byte pointer and treated as pixels only when x is applied. In a 512x256
            // texture this picks row 128, pixel 256.
            const auto* row = static_cast<const std::uint8_t*>(bits) +
                              static_cast<std::ptrdiff_t>(texture->GetHeight() / 2) * pitch;
            const int x = texture->GetWidth() / 2;
            std::uint32_t colour = 0;
            if (texture->GetFormat() == D3DFMT_R5G6B5) {
                const std::uint16_t p = reinterpret_cast<const std::uint16_t*>(row)[x];
                // The 5, 6 and 5 bit channels move to the top of their 8 bit places, with zeros
                // below: 0xFFFF becomes 0xF8FCF8. Up to 7 steps are lost in red and blue and 3 in
                // green, so the colour cannot be compared for equality further down.
                colour = ((p >> 11) & 31u) << 19 | ((p >> 5) & 63u) << 10 | (p & 31u) << 3;
            } else {
                // The top byte of an X8R8G8B8 pixel carries no colour and may hold anything, so it
                // is masked off before the comparison.
                colour = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
            }
            texture->Unlock();
            for (int frame = 0; frame < 10; ++frame) {
                if (test_support::NearColour(colour, test_support::FrameColour(frame), 12)) {
                    shown = frame;
                }
            }
        }
        texture->Release();
        return shown;
    }

    d3d8_testing::ScopedAdapterProfile profile;
    texture_test::Started started;
};

TEST(MediaTest, AMovieBecomesATextureOfPowerOfTwoSize) {
    InChild([] {
        MediaStarted media;
        const std::string name = media.WriteMovie("movie.avi", 320, 240);
        g_progressCalls = 0;
        CMedia* movie = CreateMediaFile(name.c_str(), CountProgress);
        ASSERT_EQ(movie->IsValid(), 1);
        EXPECT_EQ(movie->GetWidth(), 320);
        EXPECT_EQ(movie->GetHeight(), 240);
        CTexture* texture = nullptr;
        ASSERT_EQ(movie->GetTexture(&texture), 1);
        // Each side is rounded up on its own to the next power of two, 320 to 512 and 240 to 256,
        // while the movie itself goes on reporting the picture's size.
        EXPECT_EQ(texture->GetWidth(), 512);
        EXPECT_EQ(texture->GetHeight(), 256);
        EXPECT_EQ(texture->GetRefCount(), 2); // the movie's and ours
        texture->Release();
        EXPECT_GE(g_progressCalls, 7);
        EXPECT_EQ(GetMediaList()->GetEnd(), movie);
        const std::string log = media.started.fixture.LogText();
        // The entry is checked in three pieces because neither the ID nor the text between the
        // braces is fixed by this test.
        EXPECT_NE(log.find("○ CreateMediaFile / ID [0x"), std::string::npos);
        EXPECT_NE(log.find(" / movie.avi / {\n\t"), std::string::npos);
        EXPECT_NE(log.find("} 320x240 / Complete!\n"), std::string::npos);
        // Movies are listed at the end, in creation order.
        CMedia* second = CreateMediaFile(name.c_str(), nullptr);
        EXPECT_EQ(GetMediaList()->GetTop(), movie);
        EXPECT_EQ(GetMediaList()->GetEnd(), second);
    });
}

TEST(MediaTest, FramesLandInTheTextureAndTheEndIsReportedOnce) {
    InChild([] {
        MediaStarted media;
        CMedia* movie = CreateMediaFile(media.WriteMovie("movie.avi").c_str(), nullptr);
        ASSERT_EQ(movie->IsValid(), 1);
        EXPECT_EQ(movie->UpdateFrame(), 0); // not playing
        ASSERT_EQ(movie->Play(0), 1);
        int ends = 0;
        std::vector<int> shown;
        // Each update moves on by one frame: updates 1 to 10 show frames 0 to 9, and the eleventh
        // still shows 9. The nine after that are there for `ends`, which would grow past 1 if the
        // end were reported again.
        for (int update = 0; update < 20; ++update) {
            ends += movie->UpdateFrame();
            shown.push_back(MediaStarted::ShownFrame(movie));
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 11),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
        // A later play starts again from the first frame.
        ASSERT_EQ(movie->Play(0), 1);
        EXPECT_EQ(movie->UpdateFrame(), 0);
        EXPECT_EQ(MediaStarted::ShownFrame(movie), 0);
        EXPECT_EQ(movie->Stop(), 1);
        EXPECT_EQ(movie->UpdateFrame(), 0);
        EXPECT_EQ(movie->Stop(), 1); // stopped: nothing to do
    });
}

TEST(MediaTest, ALoopingMovieStartsAgainAndNeverEnds) {
    InChild([] {
        MediaStarted media;
        CMedia* movie = CreateMediaFile(media.WriteMovie("movie.avi").c_str(), nullptr);
        ASSERT_EQ(movie->Play(1), 1);
        int ends = 0;
        std::vector<int> shown;
        // At eleven updates a round, ten frames and the end update, frame 0 returns at indices 11,
        // 22 and 33. The check below asks for only two restarts, so it does not depend on the
        // exact length of a round.
        for (int update = 0; update < 35; ++update) {
            ends += movie->UpdateFrame();
            shown.push_back(MediaStarted::ShownFrame(movie));
        }
        EXPECT_EQ(ends, 0);
        // Round and round: frame 0 comes back after frame 9 (the end update in between
        // still shows frame 9).
        int restarts = 0;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            // Only a 9 followed directly by a 0 counts, so the repeated 9 of the end update adds
            // nothing: 8, 9, 9, 0 is one restart.
            restarts += shown[i] == 0 && shown[i - 1] == 9 ? 1 : 0;
        }
        EXPECT_GE(restarts, 2);
        // Stop ends the loop: the next play without loop ends.
        EXPECT_EQ(movie->Stop(), 1);
        ASSERT_EQ(movie->Play(0), 1);
        // Twelve updates are one more than a single pass needs. `ends` is not reset, but it was 0
        // after the looping part, so the 1 expected below must come from this play.
        for (int update = 0; update < 12; ++update) {
            ends += movie->UpdateFrame();
        }
        EXPECT_EQ(ends, 1);
    });
}

TEST(MediaTest, SixteenBitBackBuffersGetFramesInTheirFormat) {
    InChild([] {
        MediaStarted media(D3DFMT_R5G6B5);
        CMedia* movie = CreateMediaFile(media.WriteMovie("movie.avi").c_str(), nullptr);
        ASSERT_EQ(movie->IsValid(), 1);
        CTexture* texture = nullptr;
        ASSERT_EQ(movie->GetTexture(&texture), 1);
        EXPECT_EQ(texture->GetFormat(), D3DFMT_R5G6B5);
        texture->Release();
        ASSERT_EQ(movie->Play(0), 1);
        // The first update after Play shows frame 0 and the second frame 1. Stopping at frame 1
        // shows that the movie advances in this format too, not just that its first picture
        // arrives.
        movie->UpdateFrame();
        movie->UpdateFrame();
        EXPECT_EQ(MediaStarted::ShownFrame(movie), 1);
    });
}

TEST(MediaTest, TheMoviesSoundPlaysWithIt) {
    InChild([] {
        MediaStarted media;
        CMedia* movie =
            CreateMediaFile(media.WriteMovie("movie.avi", 32, 24, true).c_str(), nullptr);
        ASSERT_EQ(movie->Play(0), 1);
        // No UpdateFrame is called in this test: the sound advances as the renderer's DirectSound
        // output is rendered, independently of the picture.
        const std::vector<float> heard =
            dsound_testing::Render(dshow_testing::RendererDirectSound(), dshow_test::Frames(0.2));
        EXPECT_NEAR(dshow_test::Level(heard, 440), 0.5, 0.02);
        movie->Stop();
        // The peak is compared with exactly zero, so Stop has to leave complete silence, with no
        // tail of the tone in the next tenth of a second.
        EXPECT_EQ(dshow_test::Peak(dsound_testing::Render(dshow_testing::RendererDirectSound(),
                                                          dshow_test::Frames(0.1))),
                  0.0f);
    });
}

TEST(MediaTest, AFailedStepLeavesAMovieThatRefusesToPlay) {
    InChild([] {
        MediaStarted media;
        media.WriteMovie("movie.avi");
        // `arrange` sets up the failure just before the movie is created, and `line` is the log
        // text it must produce. The log is searched from its beginning in each round, so the lines
        // have to differ from case to case.
        struct Case {
            const char* file;
            std::function<void()> arrange;
            const char* line;
        } cases[] = {
            {"missing.avi", [] {}, "missing.avi / エラー : ファイルが開けません\n"},
            {"movie.avi",
             [] { ddraw_testing::FailCall(ddraw_testing::Call::CreateMultiMediaStream); },
             "movie.avi / エラー : メディアの生成に失敗しました\n"},
            {"movie.avi", [] { ddraw_testing::FailCall(ddraw_testing::Call::AddAudioStream); },
             "movie.avi / エラー : DirectSoundに接続できません\n"},
            {"movie.avi", [] { ddraw_testing::FailCall(ddraw_testing::Call::CreateSample); },
             "movie.avi / エラー : 初期化に失敗しました\n"},
            // The texture cannot be made: the movie is not valid although every stream step
            // succeeded.
            {"movie.avi",
             [] {
                 d3d8_testing::FailCreation(GetDevice(),
                                            d3d8_testing::CreationKind::kDefaultPoolTexture);
             },
             "} エラー : テクスチャの生成に失敗しました\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            // Clearing the DirectDraw failures first keeps one case's failure from reaching the
            // next, which would then stop at the wrong step.
            ddraw_testing::Reset();
            c.arrange();
            // Creation returns an object even when a step fails, so the calls below can be made on
            // it. Stop still gives 1, as it does for any movie that is not playing.
            CMedia* movie = CreateMediaFile(c.file, nullptr);
            EXPECT_EQ(movie->IsValid(), 0);
            EXPECT_EQ(movie->Play(1), 0);
            EXPECT_EQ(movie->UpdateFrame(), 0);
            EXPECT_EQ(movie->Stop(), 1);
            EXPECT_NE(media.started.fixture.LogText().find(c.line), std::string::npos);
            movie->Release();
        }
        ddraw_testing::Reset();
    });
}

TEST(MediaTest, TheModuleMakesItsDirectDrawAndGivesUpEverything) {
    InChild([] {
        // The plain texture fixture is used instead of MediaStarted, whose constructor would
        // already have initialized the module this test starts by itself.
        texture_test::Started started;
        struct Case {
            std::optional<ddraw_testing::Call> call;
            int result;
            const char* last;
        } cases[] = {
            {ddraw_testing::Call::CreateDirectDraw, 0,
             "  エラー : DirectDrawオブジェクトの生成に失敗\n"},
            {ddraw_testing::Call::Initialize, 0,
             "  エラー : DirectDrawオブジェクトの初期化に失敗\n"},
            {ddraw_testing::Call::SetCooperativeLevel, 0, "  エラー : 協調レベルの設定に失敗\n"},
            {std::nullopt, 1, "  ■ 協調レベルを設定\n"},
        };
        // The case without a failure has to stay last: it leaves the module initialized, and the
        // checks after the loop work on that DirectDraw object.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.last);
            ddraw_testing::Reset();
            if (c.call) {
                ddraw_testing::FailCall(*c.call);
            }
            // The log keeps growing through the loop, so its length is noted and only the text
            // written by this call is examined: the heading must open it and the expected line
            // must close it.
            const std::size_t before = started.fixture.LogText().size();
            EXPECT_EQ(InitializeMediaStream(), c.result);
            const std::string log = started.fixture.LogText().substr(before);
            EXPECT_EQ(log.find("\n============================================== Initialize "
                               "MediaStream\n"),
                      0u);
            EXPECT_EQ(log.substr(log.size() - std::string(c.last).size()), c.last);
            // A failed start is also followed by DestroyMediaStream, so that the next case begins
            // from an empty module.
            if (c.result == 0) {
                DestroyMediaStream();
            }
        }
        // Movies hold the DirectDraw object through their streams; the module lets go of its
        // own reference and of every movie.
        ASSERT_NE(GetMediaDirectDraw(), nullptr);
        // A movie whose file cannot be opened is listed all the same, so even this one gives
        // DestroyMediaStream something to remove.
        CreateMediaFile("missing.avi", nullptr);
        EXPECT_EQ(GetMediaList()->GetCount(), 1);
        DestroyMediaStream();
        EXPECT_EQ(GetMediaDirectDraw(), nullptr);
        EXPECT_EQ(GetMediaList()->GetCount(), 0);
        const std::string log = started.fixture.LogText();
        // The logged reference count of 0 means that nothing else held the DirectDraw object when
        // the module released its own reference.
        EXPECT_NE(log.find("\n============================================== Destroy MediaStream\n"
                           "  ■ Release DirectDraw Object [参照カウント0]\n"),
                  std::string::npos);
        DestroyMediaStream(); // harmless a second time
        ddraw_testing::Reset();
    });
}

} // namespace
