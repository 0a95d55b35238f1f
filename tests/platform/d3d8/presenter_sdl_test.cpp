// Which presenter a device gets: headless runs (SDL's dummy driver) keep frames in memory
// even for a real top-level window, so that pictures can be read back.

#include <gtest/gtest.h>

#include "d3d8/d3d8.h"
#include "d3d8/d3d8_testing.h"
#include "presenter_sdl.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Creating a window already sends messages here; by Win32 rules a zero answer to WM_NCCREATE would
// make CreateWindowExA fail, so everything goes to the default handler.
LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PresenterSelectionTest, HeadlessWindowsPresentIntoMemory) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "PresenterTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    const HWND window = CreateWindowExA(0, "PresenterTest", "Presenter", WS_OVERLAPPEDWINDOW, 0, 0,
                                        64, 48, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    D3DPRESENT_PARAMETERS parameters{};
    // An explicit size keeps the back buffer independent of the client area, which the frame of
    // WS_OVERLAPPEDWINDOW would make smaller than 64 x 48.
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 48;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY;
    parameters.Windowed = TRUE;
    // Null means no window presenter was made. The three calls cover no window at all, a window
    // passed as the argument, and a window named only in hDeviceWindow.
    EXPECT_EQ(d3d8_internal::MakeWindowPresenter(nullptr, parameters), nullptr);
    EXPECT_EQ(d3d8_internal::MakeWindowPresenter(window, parameters), nullptr);
    parameters.hDeviceWindow = window;
    EXPECT_EQ(d3d8_internal::MakeWindowPresenter(nullptr, parameters), nullptr);

    // A device on that window keeps its frames.
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    IDirect3DDevice8* device = nullptr;
    // parameters still carries hDeviceWindow from the last check, so focus and device window are
    // the same.
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &parameters, &device),
              D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const d3d8_testing::PresentedFrame frame = d3d8_testing::LastPresentedFrame(device);
    EXPECT_EQ(frame.presentCount, 1);
    // The three colour bytes differ, so swapped channels would show.
    EXPECT_EQ(frame.Pixel(5, 5), 0xFF123456u);
    // The device goes before the window it presents to.
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    win32_testing::ResetWindows();
}

} // namespace
