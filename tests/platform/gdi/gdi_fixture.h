// A fake face installed for each test, and helpers to make fonts and read glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/gdi_testing.h"
#include "win32/win32.h"

namespace gdi_test {

inline constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// A font as the engine's CFont makes it.
inline HFONT MakeFont(int height, int weight = FW_DONTCARE, DWORD italic = 0,
                      const char* face = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E") {
    return CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | FIXED_PITCH, face);
}

// One GetGlyphOutlineA call: the result, the metrics and the bytes written into a buffer of
// `bufferSize` bytes prefilled with 0xCC.
struct Outline {
    DWORD result = 0;
    GLYPHMETRICS metrics{};
    std::vector<std::uint8_t> bytes;
};

inline Outline QueryOutline(HDC dc, UINT code, UINT format, DWORD bufferSize) {
    Outline outline;
    outline.bytes.assign(bufferSize, 0xCC);
    outline.result = GetGlyphOutlineA(dc, code, format, &outline.metrics, bufferSize,
                                      bufferSize != 0 ? outline.bytes.data() : nullptr, &kIdentity);
    return outline;
}

// The size query, then the glyph into a buffer of exactly that size.
inline Outline FetchOutline(HDC dc, UINT code, UINT format) {
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineA(dc, code, format, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) {
        return Outline{GDI_ERROR, metrics, {}};
    }
    return QueryOutline(dc, code, format, size);
}

inline ABC AbcOf(HDC dc, UINT code) {
    ABC abc{};
    EXPECT_TRUE(GetCharABCWidthsA(dc, code, code, &abc)) << std::hex << code;
    return abc;
}

// Every test starts and ends with no fonts or DCs and a fresh fake face.
class FakeFaceTest : public testing::Test {
protected:
    void SetUp() override {
        gdi_testing::ResetGdi();
        face_ = std::make_unique<gdi_testing::FakeFace>();
    }
    void TearDown() override {
        face_.reset();
        gdi_testing::ResetGdi();
    }

    gdi_testing::FakeFace::State& face() { return face_->state(); }

    // A screen DC with a new font of the face selected.
    HDC ScreenWithFont(int weight = FW_DONTCARE, int height = 18) {
        HDC dc = GetDC(nullptr);
        EXPECT_NE(dc, nullptr);
        HFONT font = MakeFont(height, weight);
        EXPECT_NE(font, nullptr);
        EXPECT_NE(SelectObject(dc, font), nullptr);
        return dc;
    }

private:
    std::unique_ptr<gdi_testing::FakeFace> face_;
};

} // namespace gdi_test
