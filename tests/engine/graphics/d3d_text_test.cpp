/*
 * Checks the helpers that turn Direct3D format values and error codes into names, byte counts and
 * messages. The name and error functions return a text and also copy it to the caller's buffer,
 * which may be null. The name lookup remembers its last text between calls, so the order of calls
 * in its test matters. That test runs in a child process with the device fixture, whose log it
 * reads; the others call their functions directly.
 */
#include "graphics/d3d_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/graphics/device_fixture.h"

namespace {

using graphics_test::DeviceFixture;
using graphics_test::InChild;

TEST(D3DTextTest, FormatNamesGoToTheStaticBufferAndTheCallers) {
    InChild([] {
        DeviceFixture fixture;
        char buffer[32] = "untouched";
        const char* name = GetPixelFormat(D3DFMT_R5G6B5, buffer);
        EXPECT_STREQ(name, "R5G6B5");
        EXPECT_STREQ(buffer, "R5G6B5");
        EXPECT_STREQ(GetPixelFormat(D3DFMT_UNKNOWN, nullptr), "UnKnwon");
        EXPECT_STREQ(GetPixelFormat(D3DFMT_P8, nullptr), "INDEX");
        EXPECT_STREQ(GetPixelFormat(D3DFMT_D15S1, nullptr), "D16S1");
        EXPECT_STREQ(GetPixelFormat(D3DFMT_DXT1, nullptr), "DXT1");
        // An unknown value keeps the previous name and is logged.
        EXPECT_STREQ(GetPixelFormat(999, buffer), "DXT1");
        // The buffer last held "R5G6B5", so this shows that the remembered name is copied out even
        // for an unknown value.
        EXPECT_STREQ(buffer, "DXT1");
        EXPECT_NE(
            fixture.LogText().find("GetPixelFormat()で想定していない値 (D3DFORMAT fmt = 999)\n"),
            std::string::npos);
    });
}

// Bytes per pixel of every format value up to 120; every other value (the four-character
// codes among them) has 0.
TEST(D3DTextTest, FormatBytes) {
    const std::map<D3DFORMAT, int> sized = {
        {20, 3}, {21, 4}, {22, 4}, {62, 4}, {63, 4}, {64, 4}, {65, 4}, {71, 4}, {75, 4}, {77, 4},
        {79, 4}, {23, 2}, {24, 2}, {25, 2}, {26, 2}, {29, 2}, {30, 2}, {40, 2}, {51, 2}, {60, 2},
        {61, 2}, {70, 2}, {73, 2}, {80, 2}, {27, 1}, {28, 1}, {41, 1}, {50, 1}, {52, 1}};
    for (D3DFORMAT format = 0; format <= 120; ++format) {
        const auto row = sized.find(format);
        EXPECT_EQ(GetFormatBytes(format), row != sized.end() ? row->second : 0) << format;
    }
    // Four-character codes are far above 120, so the loop before does not reach them.
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT5, D3DFMT_UYVY, D3DFMT_YUY2}) {
        EXPECT_EQ(GetFormatBytes(format), 0) << format;
    }
}

TEST(D3DTextTest, ErrorTexts) {
    char buffer[256] = {};
    EXPECT_STREQ(
        GetD3DErrorText(D3DERR_DEVICELOST, buffer),
        "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。");
    EXPECT_STREQ(buffer, GetD3DErrorText(D3DERR_DEVICELOST, nullptr));
    EXPECT_STREQ(GetD3DErrorText(D3D_OK, nullptr), "エラーは発生していない。");
    EXPECT_STREQ(GetD3DErrorText(static_cast<HRESULT>(0x88760B55u), nullptr),
                 "メッシュが無効である。 ");
    EXPECT_STREQ(GetD3DErrorText(0x12345, nullptr), "未知のエラー。");
}

} // namespace
