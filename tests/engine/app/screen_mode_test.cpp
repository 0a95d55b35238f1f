/*
 * Toggles a windowed device to full screen and back in a child process, noting at each
 * WM_STYLECHANGED how many device resets were recorded so far. Those counts show on which side of
 * the reset the restyle fell.
 */
#include "app/screen_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/main_window.h"
#include "graphics/device.h"

namespace {

using graphics_test::CountCalls;
using graphics_test::DeviceFixture;
using graphics_test::InChild;

// Alt+Enter: to full screen the window is restyled before the reset, back to a window after.
TEST(ScreenModeTest, ToggleResetsTheDeviceForTheNewMode) {
    InChild([] {
        DeviceFixture fixture;
        SetApplicationName("DeviceTest");
        SetWindowMode(1);
        ASSERT_EQ(CreateMainWindow(), 1);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        // Static, so the callback lambda can reach it without a capture.
        static d3d8_testing::CallRecorder* resets = nullptr;
        static std::vector<int> resetsAtRestyle;
        resets = &recorder;
        AddMessageCallback(WM_STYLECHANGED, [](DWORD, LONG) -> LONG {
            resetsAtRestyle.push_back(CountCalls(*resets, "Reset"));
            return 0;
        });

        ToggleScreenMode();
        EXPECT_EQ(IsWindowMode(), 0);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 1);
        EXPECT_EQ(resetsAtRestyle, (std::vector<int>{0}));
        EXPECT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);

        ToggleScreenMode();
        EXPECT_EQ(IsWindowMode(), 1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 2);
        // The second restyle saw 2 resets, so it followed its own reset; a restyle before it would
        // have noted 1.
        EXPECT_EQ(resetsAtRestyle, (std::vector<int>{0, 2}));
        EXPECT_EQ(IsExitRequested(), 0);
        // The recorder dies with this scope while the static pointer lives on.
        resets = nullptr;
    });
}

} // namespace
