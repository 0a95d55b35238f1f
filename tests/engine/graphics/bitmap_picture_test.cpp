// The bitmap reader behind CGraphicLoader::GetPicture: every bit count, both row orders, and
// the headers, palettes and row buffers a plug-in may get wrong.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphic_loader.h"

namespace {

// A BITMAPINFO block: the header (biSize bytes, 40 unless told) and the palette.
struct Info {
    BITMAPINFOHEADER header{};
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::uint32_t biSize = 40;
    std::size_t cut = 0; // nonzero: the block ends after this many bytes

    std::string Bytes() const {
        BITMAPINFOHEADER h = header;
        h.biSize = biSize;
        std::string bytes(reinterpret_cast<const char*>(&h), sizeof(h));
        bytes.resize(biSize < 40 ? 40 : biSize, '\0');
        for (std::uint32_t c : palette)
            bytes.append(reinterpret_cast<const char*>(&c), 4);
        if (cut != 0) bytes.resize(cut);
        return bytes;
    }
};

Info Header(int width, int height, int bits, std::vector<std::uint32_t> palette = {}) {
    Info info;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biClrUsed = DWORD(palette.size());
    info.palette = std::move(palette);
    return info;
}

struct Loader {
    CGraphicLoader* loader = CreateGraphicLoader();
    ~Loader() { loader->Release(); }

    const char* Read(const Info& info, const std::string& bits) {
        const std::string bytes = info.Bytes();
        return loader->ReadBitmap(bytes.data(), bytes.size(), bits.data(), bits.size(), nullptr);
    }
    // Texel (x, y) of the buffer as 0xAARRGGBB.
    std::uint32_t At(int x, int y) const {
        void* bits = nullptr;
        int pitch = 0;
        loader->GetBuffer(&bits, &pitch);
        std::uint32_t texel = 0;
        std::memcpy(&texel, static_cast<const std::uint8_t*>(bits) + y * pitch + x * 4, 4);
        return texel;
    }
    int Pitch() const {
        int pitch = 0;
        loader->GetBuffer(nullptr, &pitch);
        return pitch;
    }
};

// Rows of bytes, bottom row first as bitmaps store them.
std::string Rows(std::initializer_list<std::string> bottomUp) {
    std::string bytes;
    for (const std::string& row : bottomUp)
        bytes += row;
    return bytes;
}

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kOpaque = 0xFF000000;

TEST(BitmapPicture, OneBitRowsUseThePaletteForEveryTexel) {
    Loader l;
    // Width 10: rows of 4 bytes; the top row alternates, the bottom row is all set.
    ASSERT_EQ(l.Read(Header(10, 2, 1, {kRed, kBlue}),
                     Rows({std::string("\xFF\xC0\0\0", 4), std::string("\xAA\x80\0\0", 4)})),
              nullptr);
    int width = 0;
    int height = 0;
    l.loader->GetSize(&width, &height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(l.Pitch(), 16 * 4); // the buffer's rows are rounded up to 8 texels
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(l.At(x, 0), kOpaque | (x % 2 == 0 ? kBlue : kRed)) << x;
        EXPECT_EQ(l.At(x, 1), kOpaque | kBlue) << x;
    }
    for (int x = 10; x < 16; ++x)
        EXPECT_EQ(l.At(x, 0), 0u) << x;
}

TEST(BitmapPicture, TwoFourAndEightBitPalettesBoundedByTheirEntryCount) {
    Loader l;
    // 2 bits, width 5: indices 0 1 2 3 0, the last texel of the byte-odd row included.
    ASSERT_EQ(
        l.Read(Header(5, 1, 2, {kRed, kGreen, kBlue, 0x123456}), std::string("\x1B\x00\0\0", 4)),
        nullptr);
    const std::uint32_t twoBit[] = {kRed, kGreen, kBlue, 0x123456, kRed};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(l.At(x, 0), kOpaque | twoBit[x]) << x;

    // 4 bits, width 3, a palette of two entries: index 2 lies beyond it and reads black.
    ASSERT_EQ(l.Read(Header(3, 1, 4, {kRed, kGreen}), std::string("\x10\x20\0\0", 4)), nullptr);
    EXPECT_EQ(l.At(0, 0), kOpaque | kGreen);
    EXPECT_EQ(l.At(1, 0), kOpaque | kRed);
    EXPECT_EQ(l.At(2, 0), kOpaque);

    // 8 bits with 3 of 256 entries; rows of width 3 padded to 4 bytes.
    ASSERT_EQ(
        l.Read(Header(3, 2, 8, {kRed, kGreen, kBlue}),
               Rows({std::string("\x02\x01\x00\x07", 4), std::string("\x00\x00\xFF\x00", 4)})),
        nullptr);
    EXPECT_EQ(l.Pitch(), 4 * 4);
    EXPECT_EQ(l.At(0, 1), kOpaque | kBlue);
    EXPECT_EQ(l.At(1, 1), kOpaque | kGreen);
    EXPECT_EQ(l.At(2, 1), kOpaque | kRed);
    EXPECT_EQ(l.At(2, 0), kOpaque); // index 255
}

TEST(BitmapPicture, DirectColoursAndRowPadding) {
    Loader l;
    // 16 bits: 5-bit fields expanded to 8 (0x10 -> 0x84, 31 -> 255, 1 -> 8).
    ASSERT_EQ(l.Read(Header(2, 1, 16), std::string("\xFF\x7F\x21\x04", 4)), nullptr);
    EXPECT_EQ(l.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(l.At(1, 0), 0xFF080808u);
    ASSERT_EQ(l.Read(Header(1, 1, 16), std::string("\x10\x42\0\0", 4)), nullptr);
    EXPECT_EQ(l.At(0, 0), 0xFF848484u);

    // 24 bits, width 3: 9 bytes a row padded to 12; the padding is never read as a texel.
    ASSERT_EQ(l.Read(Header(3, 2, 24),
                     Rows({std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\xEE\xEE\xEE", 12),
                           std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xEE\xEE\xEE", 12)})),
              nullptr);
    EXPECT_EQ(l.Pitch(), 4 * 4);
    EXPECT_EQ(l.At(0, 0), 0xFF302010u);
    EXPECT_EQ(l.At(2, 0), 0xFF908070u);
    EXPECT_EQ(l.At(1, 1), 0xFF060504u);
    EXPECT_EQ(l.At(3, 1), 0u);

    // 32 bits: the top byte becomes alpha.
    ASSERT_EQ(l.Read(Header(1, 1, 32), std::string("\x11\x22\x33\x44", 4)), nullptr);
    EXPECT_EQ(l.At(0, 0), 0x44332211u);
}

TEST(BitmapPicture, TopDownRowsAndLongerHeaders) {
    Loader l;
    ASSERT_EQ(
        l.Read(Header(1, -2, 32), Rows({std::string("\1\1\1\1", 4), std::string("\2\2\2\2", 4)})),
        nullptr);
    int height = 0;
    l.loader->GetSize(nullptr, &height);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(l.At(0, 0), 0x01010101u);
    EXPECT_EQ(l.At(0, 1), 0x02020202u);

    // A 108-byte header: its palette follows it.
    Info info = Header(1, 1, 8, {kRed, kGreen});
    info.biSize = 108;
    ASSERT_EQ(l.Read(info, std::string("\x01\0\0\0", 4)), nullptr);
    EXPECT_EQ(l.At(0, 0), kOpaque | kGreen);
}

TEST(BitmapPicture, RefusesHeadersSizesPalettesAndRowsThatDoNotHold) {
    const std::string kInfoText = "画像情報の取得に失敗";
    const std::string kPictureText = "画像取得に失敗";
    const auto withSize = [](Info info, std::uint32_t size, std::size_t cut = 0) {
        info.biSize = size;
        info.cut = cut;
        return info;
    };
    const auto compressed = [] {
        Info info = Header(1, 1, 8, {kRed});
        info.header.biCompression = 1;
        return info;
    }();
    const struct {
        const char* what;
        Info info;
        std::string bits;
        std::string text;
    } cases[] = {
        {"a header of 12 bytes", withSize(Header(1, 1, 24), 12), "abcd", kInfoText},
        {"a header larger than its block", withSize(Header(1, 1, 24), 4096, 100), "abcd",
         kInfoText},
        {"compressed rows", compressed, "abcd", "圧縮BMPは読めません"},
        {"3 bits a texel", Header(1, 1, 3), "abcd", kPictureText},
        {"width 0", Header(0, 1, 24), "abcd", kPictureText},
        {"a negative width", Header(-1, 1, 24), "abcd", kPictureText},
        {"height 0", Header(1, 0, 24), "abcd", kPictureText},
        {"the lowest height", Header(1, INT_MIN, 24), "abcd", kPictureText},
        {"a side beyond 16384", Header(16385, 1, 24), std::string(49156, 'x'), kPictureText},
        {"a top-down side beyond 16384", Header(1, -16385, 32), std::string(65540, 'x'),
         kPictureText},
        {"beyond 32M texels", Header(8192, 8192, 1), std::string(8192 * 1024, 'x'), kPictureText},
        {"8 bits without the palette of 256", Header(1, 1, 8), "abcd", kInfoText},
        {"a palette shorter than biClrUsed",
         [] {
             Info info = Header(1, 1, 8, {kRed, kGreen});
             info.header.biClrUsed = 3;
             return info;
         }(),
         "abcd", kInfoText},
        {"rows one byte short", Header(3, 2, 24), std::string(23, 'x'), kPictureText},
        {"no rows", Header(3, 2, 24), "", kPictureText},
    };
    Loader l;
    for (const auto& c : cases) {
        const char* text = l.Read(c.info, c.bits);
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(std::string(text), c.text) << c.what;
        void* bits = &l;
        l.loader->GetBuffer(&bits, nullptr);
        EXPECT_EQ(bits, nullptr) << c.what;
    }
    EXPECT_NE(l.loader->ReadBitmap(nullptr, 0, "abcd", 4, nullptr), nullptr);
    EXPECT_NE(l.loader->ReadBitmap("short", 5, "abcd", 4, nullptr), nullptr);
}

} // namespace
