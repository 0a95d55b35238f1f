// CGraphicLoader's pixel conversions: between the archive's texel types, and from its
// buffer into the surface formats with their dithers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/graphic_loader.h"

namespace {

// Owns one loader for the length of a test and releases it on scope exit, also when an ASSERT
// returns early. Don't copy it: the implicit copy would share the pointer and Release would run
// twice on it.
struct Loader {
    CGraphicLoader* loader = CreateGraphicLoader();
    ~Loader() { loader->Release(); }
    CGraphicLoader* operator->() const { return loader; }
};

// One texel of a type (0 4-bit, 1 8-bit, 2 16-bit, 3 float) from four channel values.
std::vector<std::uint8_t> Texel(int type, const double (&c)[4]) {
    std::vector<std::uint8_t> bytes;
    // Types 4 to 7 have the same byte layout as 0 to 3, so type 5 builds the bytes of type 1 and
    // type 4 those of type 0.
    switch (type % 4) {
    case 0: {
        // The first channel takes the top four bits: {0, 1, 7, 15} becomes 0x017F, stored low byte
        // first as 7F 01. Each value must lie in 0 to 15, or it would spill into the channel above
        // it.
        const unsigned word =
            unsigned(c[0]) << 12 | unsigned(c[1]) << 8 | unsigned(c[2]) << 4 | unsigned(c[3]);
        bytes = {std::uint8_t(word), std::uint8_t(word >> 8)};
        break;
    }
    case 1:
        for (double v : c)
            bytes.push_back(std::uint8_t(v));
        break;
    case 2:
        for (double v : c) {
            // Low byte first, so 256 is stored as 00 01 and 257 as 01 01.
            bytes.push_back(std::uint8_t(unsigned(v) & 0xFF));
            bytes.push_back(std::uint8_t(unsigned(v) >> 8));
        }
        break;
    default:
        for (double v : c) {
            // The value is narrowed to float before its bytes are taken, so NaN and 1e10 reach the
            // converter as real float bit patterns.
            const float f = float(v);
            const auto* p = reinterpret_cast<const std::uint8_t*>(&f);
            bytes.insert(bytes.end(), p, p + 4);
        }
        break;
    }
    return bytes;
}

TEST(ConvertArchivePixels, FollowsTheChannelTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        // Results are truncated, not rounded, and then cut to the channel's width. For float to
        // 8-bit, 0.999 x 255 = 254.7 gives 254, 1.5 x 255 = 382.5 gives 382 = 0x17E and so 126,
        // and -1.0 gives -255, whose low byte is 1.
        int from, to;
        double in[4];
        double out[4];
    } cases[] = {
        {0, 1, {0, 1, 7, 15}, {0, 17, 119, 255}},               // v x 255 / 15
        {0, 2, {0, 1, 8, 15}, {0, 4369, 34952, 65535}},         // v x 65535 / 15
        {1, 0, {0, 16, 17, 255}, {0, 0, 1, 15}},                // v x 15 / 255
        {1, 2, {0, 1, 128, 255}, {0, 257, 32896, 65535}},       // v x 65535 / 255
        {2, 0, {4368, 4369, 65534, 65535}, {0, 1, 14, 15}},     // v x 15 / 65535
        {2, 1, {256, 257, 65534, 65535}, {0, 1, 254, 255}},     // v x 255 / 65535
        {3, 0, {1.0, 0.5, 2.0, -0.0625}, {15, 7, 14, 0}},       // (int)(v x 15) & 0xF
        {3, 1, {1.0, 0.999, 1.5, -1.0}, {255, 254, 126, 1}},    // low byte of (int)(v x 255)
        {3, 2, {1.0, 0.5, 0.0, 2.0}, {65535, 32767, 0, 65534}}, // low 16 bits
        {3, 1, {nan, 1e10, -1e10, 0.0}, {0, 0, 0, 0}},          // beyond int: 0x80000000
        {5, 4, {0, 16, 17, 255}, {0, 0, 1, 15}},                // packed types as raw ones
        {1, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},                     // copied
    };
    Loader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in " << c.in[0]);
        const std::vector<std::uint8_t> src = Texel(c.from, c.in);
        // Sixteen bytes hold the largest texel, four floats. A smaller destination type fills only
        // the front, so the comparison below stops at the size of the expected texel: 2 bytes for
        // type 0, 4 for type 1 and 8 for type 2.
        std::vector<std::uint8_t> dst(16, 0xEE);
        void* out = dst.data();
        loader->ConvertArchivePixels(1, 1, c.from, src.data(), c.to, &out, nullptr);
        const std::vector<std::uint8_t> expected = Texel(c.to, c.out);
        EXPECT_EQ(std::vector<std::uint8_t>(dst.begin(), dst.begin() + long(expected.size())),
                  expected);
    }
    // Into floats: single-precision multipliers.
    const struct {
        int from;
        double in;
        // The expected products are computed in float with the multiplier written out, which is
        // why the check can ask for exact equality. Dividing by 15, 255 or 65535 instead could
        // differ in the last bit.
        float out;
    } toFloat[] = {{0, 15, 15 * 0.06666667f},
                   {1, 255, 255 * 0.003921569f},
                   {2, 65535, 65535 * 0.000015259022f}};
    for (const auto& c : toFloat) {
        const double in[4] = {c.in, 0, 0, 0};
        const std::vector<std::uint8_t> src = Texel(c.from, in);
        float dst[4] = {};
        void* out = dst;
        loader->ConvertArchivePixels(1, 1, c.from, src.data(), 3, &out, nullptr);
        EXPECT_EQ(dst[0], c.out) << c.from;
        EXPECT_EQ(dst[1], 0.0f);
    }
}

TEST(ConvertArchivePixels, TypesAbove7WriteNothingAndLargeBlocksReportProgress) {
    Loader loader;
    // 4097 is two runs of 2048 texels plus one, at four bytes a texel for the 8-bit types.
    const std::vector<std::uint8_t> src(4 * 4097, 0x5A);
    std::vector<std::uint8_t> dst(4 * 4097, 0);
    void* out = dst.data();
    // One bad type at a time: a source of 8, a destination of 9, then a negative source. The other
    // type is valid in each call, so both arguments have to be checked for dst to stay zero.
    loader->ConvertArchivePixels(4097, 1, 8, src.data(), 1, &out, nullptr);
    loader->ConvertArchivePixels(4097, 1, 1, src.data(), 9, &out, nullptr);
    loader->ConvertArchivePixels(4097, 1, -1, src.data(), 1, &out, nullptr);
    EXPECT_EQ(dst, std::vector<std::uint8_t>(dst.size(), 0));

    // A lambda without captures can still reach a static, which lets it convert to a plain
    // function pointer. The static outlives the test body, so it is set to 0 again for a repeated
    // run.
    static int calls = 0;
    calls = 0;
    loader->ConvertArchivePixels(4097, 1, 5, src.data(), 1, &out, [](int) { ++calls; });
    EXPECT_EQ(dst, src);
    EXPECT_EQ(calls, 3); // after 2048, 4096 and the last texel
}

// A loader holding a 4 x 4 picture of one BGRA texel value (through its bitmap reader).
void Fill(CGraphicLoader* loader, std::uint32_t argb, int width = 4, int height = 4) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    // A negative height marks the rows as stored top to bottom. With a single colour the order
    // makes no difference to the picture.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const std::vector<std::uint32_t> texels(std::size_t(width) * height, argb);
    // ReadBitmap returns null on success and a text on failure. ASSERT_EQ needs a void function
    // and leaves only Fill, not the test that called it.
    ASSERT_EQ(
        loader->ReadBitmap(&header, sizeof(header), texels.data(), texels.size() * 4, nullptr),
        nullptr);
}

// Dither offsets added to a channel before its low three bits are dropped, indexed [y][x]. Each of
// 0 to 7 occurs twice in the 4 x 4 tile.
constexpr int kMatrix5[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};

TEST(CopyToSurface, WritesEveryFormatWithItsDither) {
    const struct {
        const char* what;
        D3DFORMAT format;
        std::uint32_t argb;
        // One value can stand for all 16 positions because the channels under test sit at the ends
        // of their range. For 5 bits, 255 x 249 >> 8 = 248, and 248 + 0 to 7 still gives 31 after
        // the shift by 3; 0 + 7 still gives 0.
        std::uint16_t expected; // at every position
    } cases[] = {
        // R5G6B5: white stays white and black stays black at every matrix position (the
        // green channel is dithered at its own 6-bit step).
        {"565 white", D3DFMT_R5G6B5, 0xFFFFFFFF, 0xFFFF},
        {"565 black", D3DFMT_R5G6B5, 0xFF000000, 0x0000},
        {"565 red", D3DFMT_R5G6B5, 0x00FF0000, 0xF800},
        {"1555 alpha bit", D3DFMT_A1R5G5B5, 0x80FFFFFF, 0xFFFF},
        {"1555 alpha below half", D3DFMT_A1R5G5B5, 0x7FFFFFFF, 0x7FFF},
        {"1555 green", D3DFMT_A1R5G5B5, 0xFF00FF00, 0x83E0},
        {"X1R5G5B5 keeps the bit", D3DFMT_X1R5G5B5, 0xFF0000FF, 0x801F},
        {"4444 white", D3DFMT_A4R4G4B4, 0xFFFFFFFF, 0xFFFF},
        {"4444 transparent black", D3DFMT_A4R4G4B4, 0x00000000, 0x0000},
        {"4444 blue", D3DFMT_A4R4G4B4, 0xFF0000FF, 0xF00F},
        {"X4R4G4B4", D3DFMT_X4R4G4B4, 0xFFFF0000, 0xFF00},
    };
    Loader loader;
    for (const auto& c : cases) {
        Fill(loader.loader, c.argb);
        std::uint16_t surface[4][4] = {};
        ASSERT_EQ(loader->CopyToSurface(surface, 8, c.format, nullptr), 1) << c.what;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(surface[y][x], c.expected) << c.what << " at " << x << "," << y;
        }
    }
    // Mid-grey shows the matrix: red and blue 128 become 15 or 16 by position.
    Fill(loader.loader, 0xFF808080);
    std::uint16_t grey[4][4] = {};
    ASSERT_EQ(loader->CopyToSurface(grey, 8, D3DFMT_R5G6B5, nullptr), 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // 128 x 249 >> 8 = 124, so an offset of 4 or more reaches 128 and gives 16, while 124
            // + 3 = 127 gives 15. The shift by 11 picks out the red field.
            EXPECT_EQ(grey[y][x] >> 11, (128 * 249 >> 8) + kMatrix5[y][x] >= 128 ? 16 : 15);
            EXPECT_EQ(loader->Dither5(128, x, y), (128 * 249 >> 8) + kMatrix5[y][x]);
        }
    }
    // The largest sum here, 241 + 14, is exactly 255: full white keeps 15 in its top four bits
    // without running past a byte.
    EXPECT_EQ(loader->Dither4(255, 1, 0), 241 + 8);
    EXPECT_EQ(loader->Dither4(255, 2, 1), 241 + 14);
}

TEST(CopyToSurface, CopiesThirtyTwoBitsAsTheyAreAndRefusesOtherFormats) {
    Loader loader;
    Fill(loader.loader, 0x80123456, 3, 2);
    // A pitch of 13 bytes steps by 12: whole texels. Bytes past each row stay untouched.
    std::vector<std::uint8_t> surface(2 * 13 + 4, 0xEE);
    ASSERT_EQ(loader->CopyToSurface(surface.data(), 13, D3DFMT_X8R8G8B8, nullptr), 1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::uint32_t texel = 0;
            std::memcpy(&texel, surface.data() + y * 12 + x * 4, 4);
            EXPECT_EQ(texel, 0x80123456u);
        }
    }
    // Two rows of 12 bytes end at offset 24, so this is the first byte past the picture. Stepping
    // by the full 13 would have written it.
    EXPECT_EQ(surface[24], 0xEE);
    for (const D3DFORMAT format : {D3DFORMAT(20), D3DFMT_UNKNOWN, D3DFORMAT(80), D3DFORMAT(28)}) {
        EXPECT_EQ(loader->CopyToSurface(surface.data(), 12, format, nullptr), 0) << format;
    }
    EXPECT_EQ(loader->CopyToSurface(nullptr, 12, D3DFMT_A8R8G8B8, nullptr), 0);
}

} // namespace
