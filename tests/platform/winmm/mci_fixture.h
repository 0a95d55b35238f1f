// MCI on DirectSound's memory output, with a window that receives its notifications and a
// folder for the files the tests write.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound_testing.h"
#include "support/temp_dir.h"
#include "support/wave_writer.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "winmm/winmm.h"
#include "winmm/winmm_testing.h"

namespace mci_test {

inline constexpr DWORD kRate = 44100; // the memory output's rate: no resampling

inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// The peak of one channel of interleaved stereo frames [from, to) seconds.
inline float Peak(const std::vector<float>& stereo, double from = 0, double to = 1e9) {
    float peak = 0;
    const std::size_t last = std::min(Frames(to), stereo.size() / 2);
    for (std::size_t i = Frames(from); i < last; ++i) {
        peak = std::fmax(peak, std::fabs(stereo[2 * i]));
    }
    return peak;
}

struct Notification {
    WPARAM flag;
    LPARAM device;
    bool operator==(const Notification&) const = default;
};

class MciTest : public testing::Test {
protected:
    void SetUp() override {
        win32_testing::ResetWindows();
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "MciTest";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window_ = CreateWindowExA(0, "MciTest", "mci", 0, 0, 0, 64, 48, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        winmm_testing::Reset();
        dsound_testing::Reset();
        win32_testing::ResetWindows();
    }

    MCIERROR Send(const std::string& command) {
        return mciSendStringA(command.c_str(), nullptr, 0, window_);
    }
    // The reply of a command that must succeed.
    std::string Reply(const std::string& command) {
        char reply[256] = "(none)";
        EXPECT_EQ(mciSendStringA(command.c_str(), reply, sizeof(reply), window_), 0u) << command;
        return reply;
    }

    // The MM_MCINOTIFY messages queued for the window, taken in order.
    std::vector<Notification> TakeNotifications() {
        std::vector<Notification> taken;
        MSG message{};
        while (PeekMessageA(&message, window_, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            taken.push_back({message.wParam, message.lParam});
        }
        return taken;
    }

    // MCI's sound for the next `seconds`, with the plays that ran out reported.
    static std::vector<float> Render(double seconds) {
        IDirectSound8* directSound = winmm_testing::PlaybackDirectSound();
        EXPECT_NE(directSound, nullptr);
        std::vector<float> stereo = directSound != nullptr
                                        ? dsound_testing::Render(directSound, Frames(seconds))
                                        : std::vector<float>{};
        winmm_testing::CheckPlays();
        return stereo;
    }

    // A mono 16-bit WAVE file in the test's folder; its Windows path.
    std::string WriteWave(const std::string& name, const std::vector<std::int16_t>& samples,
                          DWORD rate = kRate, WORD channels = 1) {
        test_support::WriteBytes(folder_.File(name), test_support::Wave16(rate, channels, samples));
        return folder_.WindowsFile(name);
    }
    // A 440 Hz tone at half scale, `seconds` long.
    std::string WriteTone(const std::string& name, double seconds) {
        return WriteWave(name, test_support::SineSamples(440, 0.5, kRate, Frames(seconds)));
    }

    test_support::TempDir folder_;
    HWND window_ = nullptr;
};

} // namespace mci_test
