/*
 * Builds small BMP, TGA, PNG and JPEG files in memory, writes them to a temporary folder and loads
 * them through the D3DX file calls into surfaces whose raw pixels are then compared. Pictures are
 * lists of 0xAARRGGBB values, top row first, and serve both as the source of a file and as the
 * expected result. The fixture owns the folder and the surfaces. Damaged and oversized files are
 * made by cutting or patching valid ones, or by assembling PNG chunks by hand. The global
 * allocation functions are replaced so that one test can measure how much memory a load asks for.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "platform/d3d8/device_fixture.h"
#include "platform/d3dx8/image_writers.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

// jpeglib.h after win32.h: it defines TRUE and FALSE only when they are not yet.
#include <jpeglib.h>

#include <atomic>
#include <new>

// Every allocation of this program passes here, so that a test can see the largest block a
// reader asked for.
namespace {
// Holds the largest size passed to operator new since a test last set it to 0. It is atomic
// because operator new may be called from several threads at once.
std::atomic<std::size_t> g_largestAllocation{0};
} // namespace

void* operator new(std::size_t size) {
    std::size_t largest = g_largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads `largest` with the current value, so the loop ends either when
    // this size is stored or when another thread has recorded one at least as big.
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
    }
    // malloc(0) may return null, which would look like running out of memory, while operator new
    // must return a valid pointer for size 0. Asking for 1 byte avoids that.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so this has to be replaced together with operator new and hand
// them to free.
void operator delete(void* block) noexcept {
    std::free(block);
}
// Compilers may call this sized form instead of the plain one, so it needs the same replacement.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using image_test::Picture;

// Six colours with every channel either 0 or 0xFF, exact in every file format.
Picture Colours() {
    // The channel values 0 and 0xFF also survive a cut to 5 or 6 bits. The width of 3 makes a
    // 24-bit row 9 bytes long, which is no multiple of 4, so BMP row padding is exercised too.
    return Picture{3,
                   2,
                   {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, //
                    0xFFFFFFFF, 0xFF000000, 0xFFFFFF00}};
}
// The order differs from the order of first use in Colours(): the first pixel is red, yet entry 0
// is black. A reader that mixed up indices would show wrong colours.
const std::vector<std::uint32_t> kColourPalette = {0xFF000000, 0xFFFF0000, 0xFF00FF00,
                                                   0xFF0000FF, 0xFFFFFFFF, 0xFFFFFF00};

// Two colours, so that one bit per pixel is enough to store it.
Picture TwoTone() {
    return Picture{3, 2, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}};
}

// Red, green and blue are equal in these pixels, so one grey byte can stand for the whole colour.
Picture Greys() {
    return Picture{3, 2, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF, 0xFF101010}};
}

// An 8-bit RGBA PNG (colour type 6), or a palettised one when `palette` is given.
std::string MakePng(const Picture& p, bool palettised = false) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the encoded bytes piece by piece; the callback finds `out` again through
    // the io pointer and appends to it.
    png_set_write_fn(
        png, &out,
        [](png_structp s, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(s))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    std::vector<std::uint8_t> bytes;
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::vector<std::uint32_t> entries;
    if (palettised) {
        // Collects the distinct colours in order of first use. Alpha is part of the comparison, so
        // equal colours with different alpha get separate entries.
        for (std::uint32_t c : p.pixels) {
            if (std::find(entries.begin(), entries.end(), c) == entries.end()) entries.push_back(c);
        }
        for (std::uint32_t c : entries) {
            colours.push_back(png_color{png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            alphas.push_back(png_byte(c >> 24));
        }
        png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        // PLTE has no room for alpha, so transparency goes into a parallel table with one byte for
        // each palette entry.
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        for (std::uint32_t c : p.pixels) {
            bytes.push_back(
                png_byte(std::find(entries.begin(), entries.end(), c) - entries.begin()));
        }
    } else {
        png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        for (std::uint32_t c : p.pixels) {
            // Reorders 0xAARRGGBB into the R, G, B, A byte order of PNG: 0x8000FF00 becomes 00 FF
            // 00 80.
            for (int shift : {16, 8, 0, 24})
                bytes.push_back(std::uint8_t(c >> shift));
        }
    }
    // Works for both branches: a row of 3 pixels is 3 bytes of indices or 12 bytes of RGBA.
    const std::size_t rowBytes = bytes.size() / p.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < p.height; ++y)
        rows.push_back(bytes.data() + y * rowBytes);
    // libpng keeps these pointers and does not copy the rows, so `bytes` must have stopped growing
    // by now, and both vectors must live until the write is done.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string MakeJpeg(const Picture& p) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes libjpeg allocate the buffer with malloc and grow it as
    // needed, so the caller has to release it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = p.width;
    info.image_height = p.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // The defaults store chroma at half resolution, which would blend neighbouring colours. This
    // must follow jpeg_set_defaults, which would reset the factors.
    for (int i = 0; i < info.num_components; ++i) { // no chroma subsampling
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(p.width * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, int(info.next_scanline));
            row[3 * x] = JSAMPLE(c >> 16);
            row[3 * x + 1] = JSAMPLE(c >> 8);
            row[3 * x + 2] = JSAMPLE(c);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied after jpeg_finish_compress, because that call flushes the last bytes and sets the
    // final buffer and size.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

// 16 x 16 in four solid 8 x 8 quarters: JPEG keeps flat blocks nearly exact.
Picture Quarters() {
    Picture p{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t quarter[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
            // The index is 2 for the lower half plus 1 for the right half: x = 9, y = 3 gives 0 *
            // 2 + 1 = 1, green.
            p.pixels.push_back(quarter[(y / 8) * 2 + x / 8]);
        }
    }
    return p;
}

// Fixture that adds files and surfaces to the device of its base class. Tests get surfaces through
// Surface(), load into them and read them back with Raw(); they never release them themselves.
class ImageFilesTest : public d3d8_test::DeviceTest {
protected:
    // Returns the full path, ready for the file calls. A failed write is reported but does not
    // stop the test.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(test_support::WriteFileBytes(path, bytes));
        return path;
    }

    // The surface is recorded for TearDown, so the returned pointer is borrowed and valid until
    // the test ends.
    IDirect3DSurface8* Surface(UINT width, UINT height, D3DFORMAT format) {
        IDirect3DSurface8* s = nullptr;
        EXPECT_EQ(device->CreateImageSurface(width, height, format, &s), D3D_OK);
        surfaces.push_back(s);
        return s;
    }

    // The surface's pixels as raw values (2, 3 or 4 bytes each), top row first.
    std::vector<std::uint32_t> Raw(IDirect3DSurface8* s) {
        D3DSURFACE_DESC desc;
        s->GetDesc(&desc);
        // A format outside the three named here is read as 2 bytes per pixel, so a new format of
        // another size needs its own branch.
        const UINT bytes = desc.Format == D3DFMT_R8G8B8                                       ? 3
                           : desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8 ? 4
                                                                                              : 2;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(s->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint32_t> out;
        for (UINT y = 0; y < desc.Height; ++y) {
            for (UINT x = 0; x < desc.Width; ++x) {
                std::uint32_t v = 0;
                // Rows are found through Pitch, since the surface may pad them. Copying into the
                // low bytes of a zeroed value on a little-endian machine turns the bytes C7 43 87
                // into 0x8743C7.
                std::memcpy(&v,
                            static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes,
                            bytes);
                out.push_back(v);
            }
        }
        s->UnlockRect();
        return out;
    }

    // The surfaces were made by the base fixture's device, so they are released before the base
    // class tears down.
    void TearDown() override {
        for (IDirect3DSurface8* s : surfaces)
            s->Release();
        DeviceTest::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so file names can repeat between tests
    // without clashing.
    test_support::TempDir dir;
    std::vector<IDirect3DSurface8*> surfaces;
};

TEST_F(ImageFilesTest, EveryReaderLoadsItsLayoutsIntoA8R8G8B8) {
    using image_test::BmpOptions;
    using image_test::MakeBmp;
    using image_test::MakeTga;
    using image_test::TgaOptions;
    const Picture colours = Colours();
    // One half-transparent and one fully transparent pixel; this picture is used just for the
    // layouts that can store alpha.
    Picture translucent = Colours();
    translucent.pixels[1] = 0x8000FF00;
    translucent.pixels[4] = 0x00000000;
    // `fileFormat` is the layout reported for the file, not that of the surface. Palettised files
    // report D3DFMT_P8 even when they store 4 bits or 1 bit per pixel.
    struct Case {
        const char* name;
        std::string bytes;
        Picture expected;
        D3DXIMAGE_FILEFORMAT kind;
        D3DFORMAT fileFormat;
    };
    const Case cases[] = {
        {"bmp 24 bottom-up", MakeBmp(colours, {}), colours, D3DXIFF_BMP, D3DFMT_R8G8B8},
        {"bmp 24 top-down", MakeBmp(colours, {.topDown = true}), colours, D3DXIFF_BMP,
         D3DFMT_R8G8B8},
        {"bmp 32", MakeBmp(colours, {.bits = 32}), colours, D3DXIFF_BMP, D3DFMT_X8R8G8B8},
        {"bmp 32 bit fields top-down",
         MakeBmp(colours, {.bits = 32, .topDown = true, .bitFields = true}), colours, D3DXIFF_BMP,
         D3DFMT_X8R8G8B8},
        {"bmp 16 x1r5g5b5", MakeBmp(colours, {.bits = 16}), colours, D3DXIFF_BMP, D3DFMT_X1R5G5B5},
        {"bmp 16 r5g6b5 bit fields", MakeBmp(colours, {.bits = 16, .bitFields = true}), colours,
         D3DXIFF_BMP, D3DFMT_R5G6B5},
        {"bmp 8 palette", MakeBmp(colours, {.bits = 8}, kColourPalette), colours, D3DXIFF_BMP,
         D3DFMT_P8},
        {"bmp 8 rle", MakeBmp(colours, {.bits = 8, .rle8 = true}, kColourPalette), colours,
         D3DXIFF_BMP, D3DFMT_P8},
        {"bmp 4 palette", MakeBmp(colours, {.bits = 4}, kColourPalette), colours, D3DXIFF_BMP,
         D3DFMT_P8},
        {"bmp 1 palette", MakeBmp(TwoTone(), {.bits = 1}, {0xFF000000, 0xFFFFFFFF}), TwoTone(),
         D3DXIFF_BMP, D3DFMT_P8},
        {"bmp core header", MakeBmp(colours, {.bits = 8, .coreHeader = true}, kColourPalette),
         colours, D3DXIFF_BMP, D3DFMT_P8},
        {"tga 24 bottom-up", MakeTga(colours, {}), colours, D3DXIFF_TGA, D3DFMT_R8G8B8},
        {"tga 32 top-down alpha",
         MakeTga(translucent, {.bits = 32, .topDown = true, .alphaBits = 8}), translucent,
         D3DXIFF_TGA, D3DFMT_A8R8G8B8},
        {"tga 16", MakeTga(colours, {.bits = 16}), colours, D3DXIFF_TGA, D3DFMT_X1R5G5B5},
        {"tga rle 24", MakeTga(colours, {.type = 10}), colours, D3DXIFF_TGA, D3DFMT_R8G8B8},
        {"tga colour map", MakeTga(colours, {.type = 1, .bits = 8}, kColourPalette), colours,
         D3DXIFF_TGA, D3DFMT_P8},
        {"tga grey rle", MakeTga(Greys(), {.type = 11, .bits = 8}), Greys(), D3DXIFF_TGA,
         D3DFMT_L8},
        {"png rgba interlaced", MakePng(translucent), translucent, D3DXIFF_PNG, D3DFMT_A8R8G8B8},
        {"png palette with transparency", MakePng(translucent, true), translucent, D3DXIFF_PNG,
         D3DFMT_P8},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names carry no extension, so the kind has to be recognised from the bytes alone.
        const std::string path = Write("image" + std::to_string(index++), c.bytes);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileA(path.c_str(), &info), D3D_OK);
        EXPECT_EQ(info.Width, UINT(c.expected.width));
        EXPECT_EQ(info.Height, UINT(c.expected.height));
        EXPECT_EQ(info.ImageFileFormat, c.kind);
        EXPECT_EQ(info.Format, c.fileFormat);
        // The surface takes the size just reported, so the unfiltered load fills it completely and
        // the comparison can cover the whole picture.
        IDirect3DSurface8* s = Surface(info.Width, info.Height, D3DFMT_A8R8G8B8);
        ASSERT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, path.c_str(), nullptr,
                                           D3DX_FILTER_NONE, 0, nullptr),
                  D3D_OK);
        // Files without alpha must come out with 0xFF in the top byte, as the expected pictures
        // have it.
        EXPECT_EQ(Raw(s), c.expected.pixels);
    }
}

TEST_F(ImageFilesTest, JpegDecodesCloseToItsColours) {
    const Picture p = Quarters();
    const std::string path = Write("q.jpg", MakeJpeg(p));
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(path.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Width, 16u);
    IDirect3DSurface8* s = Surface(16, 16, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, path.c_str(), nullptr, D3DX_FILTER_NONE,
                                       0, nullptr),
              D3D_OK);
    const std::vector<std::uint32_t> got = Raw(s);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Alpha is checked along with the colours: JPEG has none, so it should arrive as 0xFF.
        for (int shift : {24, 16, 8, 0}) {
            const int a = int((got[i] >> shift) & 0xFF), b = int((p.pixels[i] >> shift) & 0xFF);
            // JPEG is lossy, hence a margin of 8 steps in 255. ASSERT stops at the first bad
            // channel instead of printing up to 16 * 16 * 4 = 1024 failures.
            ASSERT_NEAR(a, b, 8) << "pixel " << i << " shift " << shift;
        }
    }
}

// One pixel of each kind: a colour that shows truncation, the key, white, and a
// half-transparent one (PNG only).
TEST_F(ImageFilesTest, ConversionTruncatesSetsXBitsAndKeysToZero) {
    const Picture p{4, 1, {0xFF8743C7, 0xFF0000FF, 0xFFFFFFFF, 0x80000000}};
    const std::string path = Write("convert.png", MakePng(p));
    // The key is opaque blue, equal to the second pixel, which must therefore lose both its colour
    // and its alpha.
    const D3DCOLOR key = 0xFF0000FF;
    struct Case {
        D3DFORMAT format;
        std::vector<std::uint32_t> expected;
    };
    // In R5G6B5 the first pixel gives 0x87 >> 3 = 16, 0x43 >> 2 = 16 and 0xC7 >> 3 = 24; rounding
    // would make green 17. Formats with X bits have them set to 1 whatever the alpha was, so the
    // keyed pixel is 0x8000 in X1R5G5B5 but 0x0000 in A1R5G5B5. The last pixel has alpha 0x80,
    // whose top bit keeps the 1-bit alpha set.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0xFF8743C7, 0x00000000, 0xFFFFFFFF, 0x80000000}},
        {D3DFMT_X8R8G8B8, {0xFF8743C7, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {D3DFMT_R8G8B8, {0x8743C7, 0x000000, 0xFFFFFF, 0x000000}},
        {D3DFMT_R5G6B5, {16u << 11 | 16u << 5 | 24u, 0x0000, 0xFFFF, 0x0000}},
        {D3DFMT_A1R5G5B5, {0x8000 | 16u << 10 | 8u << 5 | 24u, 0x0000, 0xFFFF, 0x8000}},
        {D3DFMT_X1R5G5B5, {0x8000 | 16u << 10 | 8u << 5 | 24u, 0x8000, 0xFFFF, 0x8000}},
        {D3DFMT_A4R4G4B4, {0xF84C, 0x0000, 0xFFFF, 0x8000}},
        {D3DFMT_X4R4G4B4, {0xF84C, 0xF000, 0xFFFF, 0xF000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DSurface8* s = Surface(4, 1, c.format);
        ASSERT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, path.c_str(), nullptr,
                                           D3DX_FILTER_NONE, key, nullptr),
                  D3D_OK);
        EXPECT_EQ(Raw(s), c.expected);
    }
    // Alpha 0x7F has no top bit: the 1-bit alpha is clear.
    const Picture below{1, 1, {0x7FFFFFFF}};
    const std::string belowPath = Write("below.png", MakePng(below));
    IDirect3DSurface8* s = Surface(1, 1, D3DFMT_A1R5G5B5);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, belowPath.c_str(), nullptr,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    // The three 5-bit channels are full, 0x7FFF together, and bit 15 stays 0.
    EXPECT_EQ(Raw(s), std::vector<std::uint32_t>{0x7FFF});
}

TEST_F(ImageFilesTest, RectanglesAndFiltersPlaceThePicture) {
    const std::string path = Write("c.bmp", image_test::MakeBmp(Colours(), {}));
    // No filter: the overlap is copied and the rest of the destination is 0.
    IDirect3DSurface8* wide = Surface(4, 3, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(wide, nullptr, nullptr, path.c_str(), nullptr,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    // The picture sits in the top left corner; the fourth column and the third row lie outside it
    // and become 0, including their alpha.
    const std::vector<std::uint32_t> expectedWide = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, //
                                                     0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0, //
                                                     0,          0,          0,          0};
    EXPECT_EQ(Raw(wide), expectedWide);
    // The dither flag beside the kind keeps the copy unscaled.
    IDirect3DSurface8* dithered = Surface(4, 3, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(dithered, nullptr, nullptr, path.c_str(), nullptr,
                                       D3DX_FILTER_NONE | D3DX_FILTER_DITHER, 0, nullptr),
              D3D_OK);
    EXPECT_EQ(Raw(dithered), expectedWide);
    // A point filter scales: 3 x 2 into 6 x 4 repeats every pixel in a 2 x 2 block.
    IDirect3DSurface8* doubled = Surface(6, 4, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(doubled, nullptr, nullptr, path.c_str(), nullptr,
                                       D3DX_FILTER_POINT, 0, nullptr),
              D3D_OK);
    const std::vector<std::uint32_t> got = Raw(doubled);
    // Halving the coordinates finds the source pixel: (5, 3) comes from (2, 1), the yellow one.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(got[y * 6 + x], Colours().At(x / 2, y / 2));
    }
    // Source and destination rectangles.
    IDirect3DSurface8* small = Surface(3, 3, D3DFMT_A8R8G8B8);
    // Right and bottom are exclusive, so `from` covers the two pixels (1, 1) and (2, 1), black and
    // yellow. `to` has the same 2 x 1 size and starts at column 1 of row 2.
    const RECT from{1, 1, 3, 2}, to{1, 2, 3, 3};
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(small, nullptr, &to, path.c_str(), &from, D3DX_FILTER_NONE,
                                       0, nullptr),
              D3D_OK);
    const std::vector<std::uint32_t> small0 = Raw(small);
    // Row 2, column 1 of a surface 3 wide is index 2 * 3 + 1 = 7; its neighbour is 8.
    EXPECT_EQ(small0[7], 0xFF000000u);
    EXPECT_EQ(small0[8], 0xFFFFFF00u);
    // The right edge 4 exceeds the picture's width of 3. Such a source rectangle is refused, not
    // clipped.
    const RECT outside{2, 0, 4, 1};
    EXPECT_EQ(D3DXLoadSurfaceFromFileA(small, nullptr, nullptr, path.c_str(), &outside,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3DERR_INVALIDCALL);
}

// Builds one PNG chunk: big-endian length, four-character type, body, checksum. The length counts
// the body alone, while the checksum covers the type and the body.
std::string Chunk(const char* type, const std::string& body) {
    std::string out;
    const std::uint32_t n = std::uint32_t(body.size());
    for (int shift : {24, 16, 8, 0})
        out += char(n >> shift);
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    const std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    for (int shift : {24, 16, 8, 0})
        out += char(crc >> shift);
    return out;
}

// A PNG whose header claims width x height with a valid checksum, and no image data; with
// `data`, an image data chunk holding those bytes (zlib-packed) comes before the end.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& data = {}) {
    std::string ihdr;
    for (std::uint32_t v : {width, height}) {
        for (int shift : {24, 16, 8, 0})
            ihdr += char(v >> shift);
    }
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string idat;
    if (!data.empty()) {
        // compressBound gives an upper limit for the buffer; compress then stores the real length
        // in packedSize, and the rest is cut off before the chunk is built.
        uLongf packedSize = compressBound(uLong(data.size()));
        idat.resize(packedSize);
        compress(reinterpret_cast<Bytef*>(idat.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
        idat = Chunk("IDAT", idat.substr(0, packedSize));
    }
    // With no data, `idat` is empty and the file goes straight from header to end chunk.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + idat + Chunk("IEND", "");
}

// A JPEG of noise whose entropy-coded scan stops halfway, followed by the end marker: libjpeg
// only warns ("premature end of data segment") and would fill the rest in.
std::string JpegScanCutShort() {
    Picture noise{32, 32, {}};
    // A fixed seed gives the same picture on each run. Noise compresses badly, so the scan is long
    // enough for a cut in its middle to lose real data.
    std::uint32_t state = 12345;
    for (int i = 0; i < 32 * 32; ++i) {
        // The unsigned product wraps modulo 2^32, which is well defined.
        state = state * 1103515245u + 12345u;
        noise.pixels.push_back(0xFF000000u | (state >> 8));
    }
    const std::string whole = MakeJpeg(noise);
    // FF DA marks the start of the scan. Its header begins with a two-byte big-endian length that
    // counts itself but not the marker, so scan + 2 + length is the first byte of coded data.
    const std::size_t scan = whole.find("\xFF\xDA");
    const std::size_t data =
        scan + 2 + (std::uint8_t(whole[scan + 2]) << 8 | std::uint8_t(whole[scan + 3]));
    // Headers and the first half of what follows them stay; the end marker is added back so that
    // the file does not simply look cut off.
    return whole.substr(0, data + (whole.size() - data) / 2) + "\xFF\xD9";
}

TEST_F(ImageFilesTest, DamagedFilesFailCleanly) {
    using image_test::MakeBmp;
    using image_test::MakeTga;
    const Picture colours = Colours();
    std::vector<std::pair<std::string, std::string>> damaged;
    const std::pair<const char*, std::string> whole[] = {
        {"bmp", MakeBmp(colours, {})},
        {"bmp rle", MakeBmp(colours, {.bits = 8, .rle8 = true}, kColourPalette)},
        {"tga", MakeTga(colours, {})},
        {"tga rle", MakeTga(colours, {.type = 10})},
        {"png", MakePng(Quarters())},
        {"jpeg", MakeJpeg(Quarters())},
    };
    for (const auto& [name, bytes] : whole) {
        // The cuts leave an empty file, a single byte, part of a header, half the file, and all
        // but the last 20 bytes. The files must be longer than 20 bytes, or the unsigned
        // subtraction would wrap and substr would return the whole file.
        for (std::size_t keep : {std::size_t(0), std::size_t(1), std::size_t(12), bytes.size() / 2,
                                 bytes.size() - 20}) {
            damaged.emplace_back(std::string(name) + " cut to " + std::to_string(keep),
                                 bytes.substr(0, keep));
        }
    }
    std::string bmp = MakeBmp(colours, {});
    std::string huge = bmp;
    // The BMP width is a little-endian field at offset 18 and the height follows at 22. Setting
    // three bytes leaves the top one at 0, so the width stays positive.
    huge[18] = huge[19] = huge[20] = char(0xFF); // width 0x00FFFFFF, height 2
    damaged.emplace_back("bmp width beyond the limit", huge);
    std::string overflow = bmp;
    for (int i = 18; i < 26; ++i)
        overflow[i] = char(0xFF);
    // The top bytes become 0x7F because both fields are signed; 0xFFFFFFFF would read as -1
    // instead of a huge size.
    overflow[21] = overflow[25] = 0x7F; // 0x7FFFFFFF x 0x7FFFFFFF: w * h * 3 overflows
    damaged.emplace_back("bmp size overflow", overflow);
    std::string bigButEmpty = bmp;
    bigButEmpty[18] = 0, bigButEmpty[19] = 0x10, bigButEmpty[20] = 0; // 4096 wide
    damaged.emplace_back("bmp larger than its data", bigButEmpty);
    std::string badHeader = bmp;
    // Offset 14 holds the size of the info header, which tells a reader which header variant
    // follows.
    badHeader[14] = 99;
    damaged.emplace_back("bmp header size 99", badHeader);
    std::string badDepth = bmp;
    badDepth[28] = 7;
    damaged.emplace_back("bmp 7 bits", badDepth);
    std::string badTga = MakeTga(colours, {});
    badTga[2] = 7;
    damaged.emplace_back("tga type 7", badTga);
    // PngHeaderOnly writes valid checksums, so these files must be refused for their size or their
    // missing data, not for a damaged header.
    damaged.emplace_back("png 20000 x 20000", PngHeaderOnly(20000, 20000));
    damaged.emplace_back("png 8000 x 8000 (too many pixels)", PngHeaderOnly(8000, 8000));
    damaged.emplace_back("png without data", PngHeaderOnly(4, 4));
    std::string badCrc = MakePng(Quarters());
    // The signature takes 8 bytes, the header chunk 25 and the next length and type 8, so data
    // starts at offset 41. XOR with a nonzero value is sure to change the byte, and the chunk's
    // checksum no longer fits.
    badCrc[45] = char(badCrc[45] ^ 0x55); // inside the compressed data
    damaged.emplace_back("png damaged data", badCrc);
    damaged.emplace_back("jpeg scan cut short, its end marker kept", JpegScanCutShort());
    damaged.emplace_back("text", "hello, world: not a picture at all");

    // One surface serves the whole list, so a failed load must also leave it usable for the next.
    IDirect3DSurface8* s = Surface(16, 16, D3DFMT_A8R8G8B8);
    int index = 0;
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        const std::string path = Write("bad" + std::to_string(index++), bytes);
        D3DXIMAGE_INFO info{};
        const HRESULT infoResult = D3DXGetImageInfoFromFileA(path.c_str(), &info);
        const HRESULT loadResult = D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, path.c_str(),
                                                            nullptr, D3DX_FILTER_NONE, 0, nullptr);
        // The load has to report bad data whichever stage notices it, and not a missing file or an
        // invalid call.
        EXPECT_EQ(loadResult, D3DXERR_INVALIDDATA);
        // A header may be readable while its data is not; a bad header fails both.
        if (FAILED(infoResult)) {
            EXPECT_EQ(infoResult, D3DXERR_INVALIDDATA);
        }
    }
}

// Small files whose headers claim pictures of 16384 x 2048 (8192 x 4096 for the BMP): a
// reader takes memory for the pixels the file can hold, not for the size the header claims
// (128 MiB here).
TEST_F(ImageFilesTest, SmallFilesClaimingHugePicturesTakeLittleMemory) {
    // The file with the two size fields from `at` (each `bytes` long) set to these values.
    const auto claim = [](std::string file, std::size_t at, std::uint32_t first,
                          std::uint32_t second, int bytes, bool bigEndian) {
        // `file` is a copy, so the original bytes stay intact. `at` runs on from the first field
        // into the second, which requires the two to be adjacent.
        for (std::uint32_t value : {first, second}) {
            for (int i = 0; i < bytes; ++i) {
                // With 2 bytes, 16384 (0x4000) is written as 40 00 when big-endian and as 00 40
                // when little-endian.
                const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
                file[at++] = char(value >> shift);
            }
        }
        return file;
    };
    const std::string jpeg = MakeJpeg(Quarters());
    // FF C0 starts the frame header. The 5 skips the marker (2), the length (2) and the precision
    // (1). Height comes before width in this header, so 2048 is passed first.
    const std::size_t frame = jpeg.find("\xFF\xC0") + 5; // height, then width
    const std::string jpegClaim = claim(jpeg, frame, 2048, 16384, 2, true);
    // The 9 bytes in the PNG case are far less than one row, which takes 1 + 16384 * 4 = 65537
    // bytes. The JPEG holds data for 16 x 16 pixels and the TGA for one.
    const struct {
        const char* name;
        std::string bytes;
        HRESULT result;
    } cases[] = {
        {"tga rle",
         claim(image_test::MakeTga(Picture{1, 1, {0xFF102030}}, {.type = 10}), 12, 16384, 2048, 2,
               false),
         D3DXERR_INVALIDDATA},
        {"png with one row's start", PngHeaderOnly(16384, 2048, std::string(9, '\0')),
         D3DXERR_INVALIDDATA},
        {"jpeg", jpegClaim, D3DXERR_INVALIDDATA},
        // Two short rows of runs, then the end of the bitmap: a valid picture, transparent
        // black but for those runs.
        {"bmp rle",
         claim(image_test::MakeBmp(Colours(), {.bits = 8, .rle8 = true}, kColourPalette), 18, 8192,
               4096, 4, false),
         D3D_OK},
    };
    // Created before the counter is reset, so its own memory is not part of the measurement.
    IDirect3DSurface8* s = Surface(16, 16, D3DFMT_A8R8G8B8);
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Confirms that the input really is small, so a large request could come just from the
        // claimed size.
        ASSERT_LT(c.bytes.size(), 1200u);
        const std::string path = Write("claim" + std::to_string(index++), c.bytes);
        // Reset after the file has been written, right before the load, so that earlier
        // allocations do not count.
        g_largestAllocation = 0;
        EXPECT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, path.c_str(), nullptr,
                                           D3DX_FILTER_NONE, 0, nullptr),
                  c.result);
        // The limit is 1 MiB. Even one byte per pixel for the 8192 x 4096 BMP would be 32 MiB, so
        // its successful load cannot have held the whole picture in a single block.
        EXPECT_LT(g_largestAllocation.load(), std::size_t(1) << 20);
    }
}

// A missing source has its own result, D3DERR_NOTFOUND, distinct from the result for damaged
// content. A null path is a caller's mistake and gives D3DERR_INVALIDCALL.
TEST_F(ImageFilesTest, MissingFilesAndResourcesAreNotFound) {
    D3DXIMAGE_INFO info{};
    const std::string missing = dir.File("missing.png");
    EXPECT_EQ(D3DXGetImageInfoFromFileA(missing.c_str(), &info), D3DERR_NOTFOUND);
    EXPECT_EQ(D3DXGetImageInfoFromFileA(nullptr, &info), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetImageInfoFromFileA(dir.Path().c_str(), &info), D3DERR_NOTFOUND); // a folder
    // The null module stands for the running program, which is expected to have no resource called
    // IMAGE.
    EXPECT_EQ(D3DXGetImageInfoFromResourceA(nullptr, "IMAGE", &info), D3DERR_NOTFOUND);
    IDirect3DSurface8* s = Surface(2, 2, D3DFMT_A8R8G8B8);
    // The load calls must report the same result as the info calls above, for files and for
    // resources.
    EXPECT_EQ(D3DXLoadSurfaceFromFileA(s, nullptr, nullptr, missing.c_str(), nullptr,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3DERR_NOTFOUND);
    EXPECT_EQ(D3DXLoadSurfaceFromResourceA(s, nullptr, nullptr, nullptr, "IMAGE", nullptr,
                                           D3DX_FILTER_NONE, 0, nullptr),
              D3DERR_NOTFOUND);
}

} // namespace
