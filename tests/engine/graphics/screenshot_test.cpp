/*
 * Paints known pixels into the locked back buffer, saves it with SaveScreenShot and compares the
 * resulting BMP byte by byte with hand-worked values. The settings that choose the back-buffer
 * format have to be in place before InitializeDirectXGraphics, so the tests assert the format
 * before relying on pixel sizes. One test uses 16-bit pixels, one 32-bit pixels with padded rows,
 * and one a format that SaveScreenShot turns down.
 */
#include "graphics/screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "graphics/device.h"
#include "support/file_text.h"

namespace {

using graphics_test::DeviceFixture;
using graphics_test::InChild;

// Hands the callback the start of each row, stepping by the pitch in bytes because a row may be
// longer than its pixels. The ASSERT needs a void function and leaves only this helper, not the
// calling test.
void FillBackBuffer(const std::function<void(std::uint8_t* row, int y)>& fill) {
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(LockBackBuffer(&bits, &pitch), 1);
    for (int y = 0; y < GetBackBufferHeight(); ++y)
        fill(static_cast<std::uint8_t*>(bits) + y * pitch, y);
    UnlockBackBuffer();
}

TEST(SaveScreenShotTest, WritesA24BitBmpOfA565BackBufferBottomRowFirst) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(0); // full screen: the 16-bit candidate
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_R5G6B5);
        FillBackBuffer([](std::uint8_t* row, int y) {
            std::memset(row, 0, 640 * 2);
            const std::uint16_t white = 0xFFFF, red = 0xF800, mid = 0x8410;
            if (y == 479) std::memcpy(row, &white, 2);
            if (y == 0) std::memcpy(row + 2, &red, 2);
            if (y == 0) std::memcpy(row + 4, &mid, 2);
        });
        test_support::TempDir dir;
        const std::string file = dir.File("shot.bmp");
        ASSERT_EQ(SaveScreenShot(file.c_str()), 1);
        const std::string bytes = test_support::ReadFileBytes(file).value_or("");
        // 54 header bytes plus 480 rows of 640 x 3 = 1920 bytes, which is a multiple of 4 and
        // needs no padding.
        ASSERT_EQ(bytes.size(), 921654u);
        // The size field 36 10 0E 00 is little-endian 0x000E1036 = 921654. The positive height
        // 0x1E0 = 480 marks a bottom-up picture. The explicit length 34 keeps the embedded zero
        // bytes.
        const std::string header("BM\x36\x10\x0E\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                                 "\x28\x00\x00\x00\x80\x02\x00\x00\xE0\x01\x00\x00\x01\x00\x18\x00"
                                 "\x00\x00\x00\x00",
                                 34);
        EXPECT_EQ(bytes.substr(0, 34), header);
        EXPECT_EQ(bytes.substr(34, 20), std::string(20, '\0'));
        EXPECT_EQ(bytes.substr(54, 6), std::string("\xFF\xFF\xFF\x00\x00\x00", 6)); // row 479
        // Row 0 is stored last, after 479 rows of 1920 bytes; adding 3 skips its black first
        // pixel.
        const std::size_t top = 54 + 479 * 1920;
        // Red 0xF800 -> 0, 0, 255; 0x8410 -> 16 * 255 / 31, 32 * 255 / 63, 16 * 255 / 31.
        EXPECT_EQ(bytes.substr(top + 3, 6), std::string("\x00\x00\xFF\x83\x81\x83", 6));
    });
}

TEST(SaveScreenShotTest, PadsOddRowsAndTakesThreeBytesOf32BitPixels) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(1);
        SetScreenSize(5, 3);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
        FillBackBuffer([](std::uint8_t* row, int y) {
            for (int x = 0; x < 5; ++x) {
                // The top byte 0xAA must not reach the file.
                const std::uint32_t v =
                    0xAA000000u | std::uint32_t(y) << 16 | std::uint32_t(x) << 8 | 0x55;
                std::memcpy(row + 4 * x, &v, 4);
            }
        });
        test_support::TempDir dir;
        const std::string file = dir.File("odd.bmp");
        ASSERT_EQ(SaveScreenShot(file.c_str()), 1);
        const std::string bytes = test_support::ReadFileBytes(file).value_or("");
        // Five pixels take 15 bytes, padded to 16.
        ASSERT_EQ(bytes.size(), 54u + 16 * 3);
        // Bottom row (y 2) first: blue 0x55, green x, red 2; one zero byte of padding.
        EXPECT_EQ(bytes.substr(54, 16), std::string("\x55\x00\x02\x55\x01\x02\x55\x02\x02"
                                                    "\x55\x03\x02\x55\x04\x02\x00",
                                                    16));
        EXPECT_EQ(std::uint8_t(bytes[54 + 32 + 2]), 0u); // top row, red 0

        // A file that cannot be written is a failure.
        EXPECT_EQ(SaveScreenShot(dir.File("missing/folder/shot.bmp").c_str()), 0);
    });
}

TEST(SaveScreenShotTest, RefusesABackBufferFormatItCannotConvert) {
    InChild([] {
        DeviceFixture fixture;
        // In window mode the back buffer takes the desktop format, so the profile must change
        // before start-up.
        d3d8_testing::SetAdapterProfile(graphics_test::Profile(
            [](d3d8_internal::AdapterProfile& p) { p.desktop.Format = D3DFMT_A4R4G4B4; }));
        SetWindowMode(1);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_A4R4G4B4);
        test_support::TempDir dir;
        const std::string file = dir.File("shot.bmp");
        EXPECT_EQ(SaveScreenShot(file.c_str()), 0);
        EXPECT_FALSE(test_support::ReadFileBytes(file).has_value()); // no headers-only file
    });
}

} // namespace
