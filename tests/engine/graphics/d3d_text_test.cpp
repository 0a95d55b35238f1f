#include "graphics/d3d_text.h"

#include <gtest/gtest.h>

#include <cstring>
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
        EXPECT_STREQ(buffer, "DXT1");
        EXPECT_NE(
            fixture.LogText().find("GetPixelFormat()で想定していない値 (D3DFORMAT fmt = 999)\n"),
            std::string::npos);
    });
}

TEST(D3DTextTest, FormatBytes) {
    const struct {
        D3DFORMAT format;
        int bytes;
    } rows[] = {{20, 3}, {21, 4}, {80, 2}, {41, 1}, {23, 2}, {75, 4}, {D3DFMT_DXT1, 0}, {0, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(GetFormatBytes(row.format), row.bytes) << row.format;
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
