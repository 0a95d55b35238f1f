/*
 * Checks the clipped copy of a rectangle and the stretching of a whole buffer, using pixels held
 * in memory and no device. A Buffer owns the pixels, and the PixelBuffer from its View is what the
 * copy functions read and write. The source pixels mostly encode their own position, so a wrong
 * offset shows up as a wrong value.
 */
#include "graphics/pixel_copy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

template <typename Pixel> struct Buffer {
    int width, height;
    std::vector<Pixel> pixels;
    Buffer(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    // The view points into the vector and gives the pitch in bytes. Take it after the last
    // assignment to pixels, which may move the storage.
    PixelBuffer View() { return {pixels.data(), int(width * sizeof(Pixel)), width, height}; }
    Pixel& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

TEST(PixelCopyTest, CopyPixelsCopiesTheRectangleClippedToBothBuffers) {
    Buffer<std::uint32_t> src(8, 8);
    // The row goes into the second byte and the column into the lowest, so 0x0302 is the pixel at
    // x = 2, y = 3.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            src.At(x, y) = std::uint32_t(y << 8 | x);
    }
    Buffer<std::uint32_t> dst(6, 6, 0xEEEEEEEE);
    PixelBuffer d = dst.View(), s = src.View();
    // The rectangle is 4 x 2, but from x = 4 only two columns fit into the 6-wide destination. (5,
    // 2) therefore receives source pixel (3, 4), which is 0x0403.
    const RECT rect{2, 3, 6, 5};
    const POINT at{4, 1};
    ASSERT_EQ(CopyPixels(&d, &at, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 1);
    EXPECT_EQ(dst.At(4, 1), 0x0302u);
    EXPECT_EQ(dst.At(5, 2), 0x0403u);
    EXPECT_EQ(dst.At(3, 1), 0xEEEEEEEEu); // left of the point
    EXPECT_EQ(dst.At(4, 3), 0xEEEEEEEEu); // below the two rows
    // Outside the destination, another format, null buffers.
    Buffer<std::uint32_t> before = dst;
    const POINT far{6, 0};
    // A rectangle clipped away entirely and a format that is not copied both return 1 and write
    // nothing; only missing buffers return 0.
    EXPECT_EQ(CopyPixels(&d, &far, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 1);
    EXPECT_EQ(CopyPixels(&d, &at, &s, &rect, D3DFMT_R8G8B8, nullptr), 1);
    EXPECT_EQ(dst.pixels, before.pixels);
    PixelBuffer none{nullptr, 0, 0, 0};
    EXPECT_EQ(CopyPixels(&none, &at, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 0);
    EXPECT_EQ(CopyPixels(&d, &at, nullptr, &rect, D3DFMT_X8R8G8B8, nullptr), 0);
    // 16-bit formats copy two bytes a pixel.
    Buffer<std::uint16_t> src16(4, 1), dst16(4, 1);
    src16.pixels = {1, 2, 3, 4};
    PixelBuffer d16 = dst16.View(), s16 = src16.View();
    const RECT all{0, 0, 4, 1};
    const POINT origin{1, 0};
    // Starting at x = 1 pushes the last source pixel past the edge, so 4 is dropped and the first
    // destination pixel keeps its 0.
    ASSERT_EQ(CopyPixels(&d16, &origin, &s16, &all, D3DFMT_A4R4G4B4, nullptr), 1);
    EXPECT_EQ(dst16.pixels, (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(PixelCopyTest, StretchRepeatsPixelsInBlocksAndGuardsItsSizes) {
    Buffer<std::uint16_t> src(320, 240);
    // Values wrap past 65535 in the lowest rows, as 239 x 320 + 319 = 76799, but neighbouring
    // pixels still differ.
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            src.At(x, y) = std::uint16_t(y * 320 + x);
    }
    Buffer<std::uint16_t> dst(640, 480);
    PixelBuffer d = dst.View(), s = src.View();
    ASSERT_EQ(StretchCopyPixels(&d, &s, D3DFMT_R5G6B5, nullptr), 1);
    // A single flag collects all 307200 comparisons, so a fault gives one failure and not
    // thousands.
    bool blocks = true;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x)
            blocks = blocks && dst.At(x, y) == src.At(x / 2, y / 2);
    }
    EXPECT_TRUE(blocks);

    // Zero sizes copy nothing; a source wider than 32767 steps in 64 bits.
    PixelBuffer empty = d;
    empty.width = 0;
    EXPECT_EQ(StretchCopyPixels(&empty, &s, D3DFMT_R5G6B5, nullptr), 0);
    Buffer<std::uint32_t> wide(40000, 1), narrow(2, 1);
    for (int x = 0; x < 40000; ++x)
        wide.At(x, 0) = std::uint32_t(x);
    PixelBuffer n = narrow.View(), w = wide.View();
    // Destination column 1 of 2 reads source column 1 x 40000 / 2 = 20000.
    ASSERT_EQ(StretchCopyPixels(&n, &w, D3DFMT_A8R8G8B8, nullptr), 1);
    EXPECT_EQ(narrow.pixels, (std::vector<std::uint32_t>{0, 20000}));

    // Equal buffers copy as one block, whatever the format.
    Buffer<std::uint32_t> a(3, 2, 7), b(3, 2, 0);
    PixelBuffer av = a.View(), bv = b.View();
    // CopyPixels writes nothing for this format, but with equal sizes no pixel size is needed to
    // copy the block.
    ASSERT_EQ(StretchCopyPixels(&bv, &av, D3DFMT_R8G8B8, nullptr), 1);
    EXPECT_EQ(b.pixels, a.pixels);
    EXPECT_EQ(StretchCopyPixels(nullptr, &av, D3DFMT_A8R8G8B8, nullptr), 0);
}

} // namespace
