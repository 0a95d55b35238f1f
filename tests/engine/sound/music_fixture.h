// The music module on the memory output: a program folder with its log, MIDI files and
// resources written by the test, and the measures of what the mixer renders.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic/dmusic_testing.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/log.h"
#include "sound/music.h"
#include "sound/music_thread.h"
#include "support/file_text.h"
#include "support/midi_writer.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace music_test {

inline constexpr DWORD kRate = 44100;
inline constexpr double kQuarterSeconds = 0.5; // at 120 quarters per minute
inline constexpr std::uint16_t kDivision = 96;
inline constexpr std::uint8_t kA4 = 69; // 440 Hz
inline constexpr std::uint8_t kA5 = 81; // 880 Hz

inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// The amplitude at `hertz` in one channel of `stereo` from `from` to `to` seconds (a
// single-bin DFT with a Hann window).
inline double Level(const std::vector<float>& stereo, double hertz, double from, double to,
                    int channel = 0) {
    double re = 0;
    double im = 0;
    double windowSum = 0;
    const std::size_t first = Frames(from);
    const std::size_t last = std::min(Frames(to), stereo.size() / 2);
    const auto n = static_cast<double>(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const double k = static_cast<double>(i - first);
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
        const double phase = 2 * std::numbers::pi * hertz * k / kRate;
        re += w * stereo[2 * i + channel] * std::cos(phase);
        im += w * stereo[2 * i + channel] * std::sin(phase);
        windowSum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

// One note for a quarter of a piece two quarters long.
inline std::vector<std::uint8_t> OneNote(std::uint8_t key) {
    using test_support::MidiTrack;
    return test_support::MidiFile({MidiTrack().Note(0, kDivision, key).End(2 * kDivision)},
                                  kDivision);
}
// A4 for a quarter, then A5 for a quarter.
inline std::vector<std::uint8_t> TwoNotes() {
    using test_support::MidiTrack;
    return test_support::MidiFile(
        {MidiTrack().Note(0, kDivision, kA4).Note(kDivision, kDivision, kA5)}, kDivision);
}

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes_.push_back(call.text);
            return IDOK;
        });
    }
    void TearDown() override {
        DestroyDirectMusic();
        win32_testing::SetMessageBoxHook({});
        win32_testing::ClearAddedResources();
        dsound_testing::Reset();
        dmusic_testing::Reset();
    }

    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(folder_.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }
    // Posts the load and waits for it.
    static CMusic* Load(const char* name) {
        CMusic* music = CreateMusicFromFile(name);
        WaitMusicIdle();
        return music;
    }
    static void PlayAndWait(CMusic* music, int loop) {
        PlayMusicObject(music, loop);
        WaitMusicIdle();
    }
    static std::vector<float> Render(double seconds) {
        return dsound_testing::Render(GetMusicDirectSound(), Frames(seconds));
    }
    // The references an object has (one is added and taken away to read them).
    static ULONG References(IUnknown* object) {
        object->AddRef();
        return object->Release();
    }

    test_support::ProgramFolder folder_;
    std::vector<std::string> boxes_;
};

} // namespace music_test
