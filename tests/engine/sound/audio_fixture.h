// The audio module on the memory output: a program folder with its log and the audio files
// the tests write there, and what the audio renderer plays.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dshow/dshow_testing.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/log.h"
#include "platform/dshow/dshow_fixture.h"
#include "sound/audio.h"
#include "sound/audio_thread.h"
#include "support/file_text.h"
#include "support/media_writer.h"

namespace audio_test {

using dshow_test::Frames;
using dshow_test::kRate;
using dshow_test::Level;
using dshow_test::Peak;

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
    }
    void TearDown() override {
        DestroyDirectShow();
        dshow_testing::Reset();
        dsound_testing::Reset();
    }

    // A mono tone of the output's rate in the program folder.
    void WriteTone(const std::string& name, double hertz, double seconds,
                   const std::string& container = "wav",
                   const std::string& codec = "pcm_s16le") const {
        ASSERT_TRUE(test_support::WriteAudioFile(folder_.File(name), container, codec,
                                                 test_support::Tone(hertz, seconds, kRate, 1)));
    }
    void WriteMovie(const std::string& name) const {
        test_support::MovieRecipe recipe;
        recipe.withSound = true;
        recipe.sound = test_support::Tone(440, 0.5, kRate, 1);
        ASSERT_TRUE(test_support::WriteMovie(folder_.File(name), recipe));
    }
    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }
    // Posts the load and waits for it.
    static CAudio* Load(const char* name) {
        CAudio* audio = CreateAudioFromFile(name);
        WaitAudioIdle();
        return audio;
    }
    static void PlayAndWait(CAudio* audio, int loop) {
        PlayAudio(audio, loop);
        WaitAudioIdle();
    }
    static std::vector<float> Render(double seconds) {
        return dsound_testing::Render(dshow_testing::RendererDirectSound(), Frames(seconds));
    }

    test_support::ProgramFolder folder_;
};

} // namespace audio_test
