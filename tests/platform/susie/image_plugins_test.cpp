// Our PNG and JPEG plug-ins, as the programs' folder ships them.

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "susie/susie.h"
#include "susie/susie_testing.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

#include <jpeglib.h>
#include <png.h>

namespace {

// The cast goes through a plain `void (*)()` because compilers accept that as a neutral step
// between unrelated function types. A missing export comes back as null, so calling the result
// needs the name to exist.
template <class Function> Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// One of the shipped plug-ins, loaded for a test.
class ShippedPlugin {
public:
    // A failed load leaves module_ null, so a test asserts Loaded() before it asks for an export.
    // The function pointers stay usable only while this object lives, since the destructor frees
    // the library.
    explicit ShippedPlugin(const char* name)
        : module_(LoadLibraryA((std::string(VELKAN_PROGRAM_FOLDER) + "/" + name).c_str())) {}
    ~ShippedPlugin() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != nullptr; }
    SusieIsSupported IsSupported() const {
        return Export<SusieIsSupported>(module_, "IsSupported");
    }
    SusieGetPicture GetPicture() const { return Export<SusieGetPicture>(module_, "GetPicture"); }

private:
    HMODULE module_;
};

// A decoded picture taken out of its two handles (which are freed).
struct Dib {
    BITMAPINFOHEADER header{};
    std::vector<std::uint8_t> bits;
};

// Runs GetPicture on a file held in memory. On success both handles belong to the caller, so their
// contents are copied out and the handles unlocked and freed; on any other result `dib` keeps what
// it had and the handles are not touched.
int Decode(SusieGetPicture getPicture, const std::string& file, Dib* dib) {
    HLOCAL info = nullptr;
    HLOCAL bits = nullptr;
    const int result = getPicture(file.data(), static_cast<LONG_PTR>(file.size()), SPI_INPUT_MEMORY,
                                  &info, &bits, nullptr, 0);
    if (result == SPI_SUCCESS) {
        std::memcpy(&dib->header, LocalLock(info), sizeof(dib->header));
        const auto* bytes = static_cast<const std::uint8_t*>(LocalLock(bits));
        // The block's own size is the only length the plug-in gives for the pixels, so the size
        // checks in the tests also catch missing or surplus row padding.
        dib->bits.assign(bytes, bytes + LocalSize(bits));
        LocalUnlock(info);
        LocalUnlock(bits);
        LocalFree(info);
        LocalFree(bits);
    }
    return result;
}

// 0xAARRGGBB texels, top row first, as a PNG with alpha.
std::string MakePng(int width, int height, const std::vector<std::uint32_t>& argb) {
    // Lowest byte first turns 0xFF102030 into 30 20 10 FF, which is the blue, green, red, alpha
    // order of PNG_FORMAT_BGRA.
    std::vector<std::uint8_t> bgra;
    for (std::uint32_t c : argb) {
        for (int shift : {0, 8, 16, 24})
            bgra.push_back(static_cast<std::uint8_t>(c >> shift));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no memory given, libpng only works out the size needed. The second call writes the file
    // and sets `size` to the bytes used, to which the string is then trimmed.
    png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr);
    std::string file(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, file.data(), &size, 0, bgra.data(), 0, nullptr), 0);
    file.resize(size);
    return file;
}

// A JPEG of one colour (red, green, blue) at the best quality.
std::string MakeJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and leaves it to the caller, hence the std::free
    // after the string has taken its copy.
    jpeg_mem_dest(&encoder, &out, &size);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so that is set first; the quality comes after
    // because the defaults would overwrite it.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    // jpeg_write_scanlines moves next_scanline on, which ends the loop. The same row is passed
    // each time, as the picture has one colour.
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    std::string file(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&encoder);
    std::free(out);
    return file;
}

// IsSupported gets a pointer without a length, so a short file is padded with zeros to 2048 bytes
// to keep reads of that much inside the string. A longer file stays whole.
std::string Head(const std::string& file) {
    std::string head = file;
    if (head.size() < 2048) head.resize(2048, '\0');
    return head;
}

TEST(PngPlugin, GivesA32BitBottomUpBitmapWithItsAlpha) {
    const ShippedPlugin plugin("ifpng.spi");
    ASSERT_TRUE(plugin.Loaded()) << susie_testing::LastLoadError();
    // The first three values are the top row, the last three the bottom one.
    const std::string png =
        MakePng(3, 2, {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF, 0xFF000000, 0x40FF0000});
    EXPECT_EQ(plugin.IsSupported()("a.png", reinterpret_cast<LONG_PTR>(Head(png).data())), 1);
    const std::string jpeg = Head(MakeJpeg(8, 8, 0, 0, 0));
    EXPECT_EQ(plugin.IsSupported()("a.jpg", reinterpret_cast<LONG_PTR>(jpeg.data())), 0);

    Dib dib;
    ASSERT_EQ(Decode(plugin.GetPicture(), png, &dib), SPI_SUCCESS);
    EXPECT_EQ(dib.header.biSize, 40u);
    EXPECT_EQ(dib.header.biWidth, 3);
    EXPECT_EQ(dib.header.biHeight, 2);
    EXPECT_EQ(dib.header.biBitCount, 32);
    EXPECT_EQ(dib.header.biCompression, BI_RGB);
    // Two rows of 3 x 4 bytes: 32-bit rows already end on a four-byte boundary, so the row step
    // below is 12 with no padding.
    ASSERT_EQ(dib.bits.size(), 24u);
    const auto texel = [&](int x, int row) {
        std::uint32_t value = 0;
        std::memcpy(&value, dib.bits.data() + row * 12 + x * 4, 4);
        return value;
    };
    // Row 0 of the bitmap is the picture's bottom row. Opaque texels keep their colour.
    EXPECT_EQ(texel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(texel(1, 0), 0xFF000000u);
    // For texels that are not opaque only the alpha is checked, here 0x40 from 0x40FF0000; their
    // colour bytes are left open.
    EXPECT_EQ(texel(2, 0) >> 24, 0x40u);
    EXPECT_EQ(texel(0, 1), 0xFF102030u);
    EXPECT_EQ(texel(1, 1) >> 24, 0x80u);
    EXPECT_EQ(texel(2, 1) >> 24, 0x00u);
}

TEST(JpegPlugin, GivesA24BitBottomUpBitmapWithPaddedRows) {
    // The upper-case name has to find the same plug-in that the next test loads as "ifjpeg.spi".
    const ShippedPlugin plugin("IFJPEG.SPI");
    ASSERT_TRUE(plugin.Loaded()) << susie_testing::LastLoadError();
    const std::string jpeg = MakeJpeg(5, 3, 200, 100, 50);
    EXPECT_EQ(plugin.IsSupported()("a.jpg", reinterpret_cast<LONG_PTR>(Head(jpeg).data())), 1);
    Dib dib;
    ASSERT_EQ(Decode(plugin.GetPicture(), jpeg, &dib), SPI_SUCCESS);
    EXPECT_EQ(dib.header.biWidth, 5);
    EXPECT_EQ(dib.header.biHeight, 3);
    EXPECT_EQ(dib.header.biBitCount, 24);
    // 5 x 3 bytes, padded to 16 a row.
    ASSERT_EQ(dib.bits.size(), 48u);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* bgr = dib.bits.data() + row * 16 + x * 3;
            // The bytes run blue, green, red, the reverse of MakeJpeg's arguments. JPEG is lossy
            // even at quality 100, hence the margin of 3.
            EXPECT_NEAR(bgr[0], 50, 3);
            EXPECT_NEAR(bgr[1], 100, 3);
            EXPECT_NEAR(bgr[2], 200, 3);
        }
    }
}

TEST(ImagePlugins, DamagedFilesAndFileInputFailWithoutLeavingMemory) {
    const ShippedPlugin png("ifpng.spi");
    const ShippedPlugin jpeg("ifjpeg.spi");
    ASSERT_TRUE(png.Loaded() && jpeg.Loaded()) << susie_testing::LastLoadError();
    const std::string pngFile = MakePng(64, 64, std::vector<std::uint32_t>(64 * 64, 0xFF336699));
    const std::string jpegFile = MakeJpeg(64, 64, 10, 20, 30);
    // Counted once the plug-ins are loaded and the files built, so a difference at the end can
    // only come from the calls in the loop.
    const int blocks = win32_testing::LiveLocalBlocks();
    Dib dib;
    for (const auto& [getPicture, file] :
         {std::pair{png.GetPicture(), pngFile}, std::pair{jpeg.GetPicture(), jpegFile}}) {
        // Cut in the middle of the picture data, or in the header.
        EXPECT_NE(Decode(getPicture, file.substr(0, file.size() / 2), &dib), SPI_SUCCESS);
        // Twelve bytes hold a PNG's eight-byte signature and the length of its first chunk, but
        // nothing of the picture's size.
        EXPECT_NE(Decode(getPicture, file.substr(0, 12), &dib), SPI_SUCCESS);
        HLOCAL info = nullptr;
        HLOCAL bits = nullptr;
        // Input by file name is turned down as an unsupported function, whatever the name says.
        EXPECT_EQ(getPicture("picture.png", 0, SPI_INPUT_FILE, &info, &bits, nullptr, 0),
                  SPI_NO_FUNCTION);
        // A progress callback that asks to stop.
        const SusieProgress stop = [](int, int, LONG_PTR) { return 1; };
        // The whole file would decode, so the abort comes from the callback's nonzero answer
        // alone.
        EXPECT_EQ(getPicture(file.data(), static_cast<LONG_PTR>(file.size()), SPI_INPUT_MEMORY,
                             &info, &bits, stop, 0),
                  SPI_ABORT);
    }
    // Decode frees handles only on success, so an equal count means the plug-ins gave back
    // whatever they had allocated before they failed or stopped.
    EXPECT_EQ(win32_testing::LiveLocalBlocks(), blocks);
}

} // namespace
