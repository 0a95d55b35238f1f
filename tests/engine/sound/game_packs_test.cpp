// The game's own packs from the programs' folder (VELKAN_PROGRAM_FOLDER), loaded, set and
// played as the game's sound lists do, through the mixer's memory output at 44100 Hz. The
// packs hold 22050 Hz sound, so every other output frame is a sample itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"
#include "formats/qwx.h"

namespace {

using sound_test::SoundModule;

struct Entry {
    formats::qwx::WaveFormat format;
    std::vector<std::int16_t> samples;
};

// Reads one entry of a pack file the way its layout says (the test's own reader).
bool ReadEntry(const std::string& path, const std::string& name, Entry& entry) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::uint8_t header[formats::qwx::kEntryHeaderBytes];
    bool found = std::fseek(file, formats::qwx::kFileHeaderBytes, SEEK_SET) == 0;
    while (found && std::fread(header, 1, sizeof header, file) == sizeof header) {
        const formats::qwx::EntryHeader decoded = formats::qwx::DecodeEntryHeader(header);
        if (formats::qwx::EntryName(decoded) == name) {
            entry.format = decoded.format;
            entry.samples.resize(decoded.dataSize / 2);
            found = std::fread(entry.samples.data(), 2, entry.samples.size(), file) ==
                    entry.samples.size();
            std::fclose(file);
            return found;
        }
        found = std::fseek(file, static_cast<long>(decoded.dataSize), SEEK_CUR) == 0;
    }
    std::fclose(file);
    return false;
}

// Output frames from `first` on against the samples they must hold: frame 2k is sample
// `from` + k of every channel, at `millibels`.
void ExpectEvenFrames(const std::vector<float>& rendered, const Entry& entry, std::size_t from,
                      LONG millibels, const char* what) {
    const int channels = entry.format.channels;
    const double gain = sound_test::GainOf(millibels);
    for (std::size_t k = 0; 4 * k + 1 < rendered.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
            const std::size_t index = (from + k) * channels + (channels == 2 ? side : 0);
            const double expected = entry.samples[index] / 32768.0 * gain;
            ASSERT_NEAR(rendered[4 * k + side], expected, 2e-6)
                << what << ", sample " << from + k << " side " << side;
        }
    }
}

class GamePacksTest : public testing::Test {
protected:
    GamePacksTest() {
        // The log stays in the fixture's folder; loads look in the programs' folder.
        win32_testing::SetModuleFileName(test_support::ProgramFolder::ToWindowsPath(kPrograms) +
                                         "\\Velkan.exe");
        module_.Start();
    }
    const std::string kPrograms = VELKAN_PROGRAM_FOLDER;
    SoundModule module_;
};

TEST_F(GamePacksTest, AnEffectPlaysAtVolume72AsTheGameSetsIt) {
    Entry expected;
    ASSERT_TRUE(ReadEntry(kPrograms + "/" + formats::qwx::kEffectPackPath, "hit40_a", expected));
    ASSERT_EQ(expected.format.samplesPerSecond, 22050u);
    CSound* effect = CreateSoundFromPack(".\\sound\\sound_p.qwx", "hit40_a");
    SetSoundVolume(effect, 72.0f);
    WaitSoundIdle();
    ASSERT_EQ(effect->IsLoaded(), 1);
    PlaySoundObject(effect, 0);
    WaitSoundIdle();
    const std::size_t frames = expected.samples.size() / expected.format.channels;
    ExpectEvenFrames(module_.Render(2 * frames), expected, 0, -783, "hit40_a");
    EXPECT_EQ(IsPlaySound(effect), 0); // a one-shot sound that has run to its end
    effect->Release();
}

// Track 0 as the title plays it: load, wait, volume 100, loop points, wait, play looping.
TEST_F(GamePacksTest, TheTitleTrackLoopsFromItsLoopEndToItsLoopStartToTheSample) {
    Entry expected;
    ASSERT_TRUE(ReadEntry(kPrograms + "/" + formats::qwx::kMusicPackPath, "01", expected));
    ASSERT_EQ(expected.format.samplesPerSecond, 22050u);
    ASSERT_EQ(expected.format.channels, 2);
    CSound* track = CreateSoundFromPack(".\\music\\music.qwx", "01");
    WaitSoundIdle();
    SetSoundVolume(track, 100.0f);
    SetSoundLoop(track, 11.681f, 46.523f);
    WaitSoundIdle();
    PlaySoundObject(track, 1);
    WaitSoundIdle();
    ASSERT_EQ(track->IsLoaded(), 1);

    // 22050 x 46.523 = frame 1025832 (2051664 output frames); 22050 x 11.681 = frame 257566.
    constexpr std::size_t kLoopEnd = 1025832;
    constexpr std::size_t kLoopStart = 257566;
    constexpr std::size_t kLastBefore = 2048; // output frames checked before the seam
    module_.Render(2 * kLoopEnd - kLastBefore);
    ExpectEvenFrames(module_.Render(kLastBefore), expected, kLoopEnd - kLastBefore / 2, 0,
                     "before the loop end");
    sound_test::WaitSoundThreadServed(); // the thread has moved the track back
    DWORD play = 0;
    track->GetBuffer()->GetCurrentPosition(&play, nullptr);
    ASSERT_EQ(play, kLoopStart * 4);
    ExpectEvenFrames(module_.Render(4096), expected, kLoopStart, 0, "after the loop start");
    track->Release();
}

} // namespace
