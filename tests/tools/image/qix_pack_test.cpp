// The PNG packing command's work: pictures into an archive that the engine's loader reads back
// texel for texel, packed where that is smaller.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <png.h>

#include "files/whole_file.h"
#include "formats/qix.h"
#include "graphics/graphic_loader.h"
#include "image/qix_pack.h"
#include "support/temp_dir.h"

namespace {

using velkan::image::PackInput;

// Takes width * height * 4 bytes of BGRA; the row stride of 0 tells libpng that the rows lie back
// to back. The ASSERT leaves only this helper, so the calling test runs on after a failed write.
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& bgra) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr), 0);
}

TEST(QixPack, PicturesComeBackThroughTheEngineLoaderPackedWhereSmaller) {
    test_support::TempDir dir;
    const std::vector<std::uint8_t> flat(64 * 32 * 4, 0x7F);
    std::vector<std::uint8_t> noise(5 * 3 * 4);
    // The fixed seed gives the same 60 bytes in each run, so whether packing shrinks them cannot
    // change between runs.
    std::mt19937 random(3);
    for (std::uint8_t& byte : noise)
        byte = std::uint8_t(random());
    WritePng(dir.File("Flat.png"), 64, 32, flat);
    WritePng(dir.File("noise.png"), 5, 3, noise);

    std::string error;
    const std::string archive = dir.File("pics.qix");
    ASSERT_TRUE(velkan::image::PackImages(
        archive,
        {velkan::image::ParsePackArgument(dir.File("Flat.png")),
         velkan::image::ParsePackArgument("grain=" + dir.File("noise.png"))},
        error))
        << error;

    // Entry headers: the flat picture packed, the noise raw.
    std::string bytes, fault;
    ASSERT_TRUE(velkan::files::ReadWholeFile(archive, bytes, fault)) << fault;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    ASSERT_TRUE(formats::qix::IsFileHeader(data, bytes.size()));
    // An 8-byte file header comes first, then each entry as a 32-byte header followed by its data.
    // The second header is found by skipping the first entry's storedSize, which is its size in
    // the file and not the picture's 8192 bytes.
    const auto first = formats::qix::DecodeEntryHeader(data + 8);
    EXPECT_EQ(formats::qix::EntryName(first), "flat");
    EXPECT_EQ(first.type, formats::qix::kChannels8Bit + formats::qix::kPacked);
    const auto second = formats::qix::DecodeEntryHeader(data + 8 + 32 + first.storedSize);
    EXPECT_EQ(formats::qix::EntryName(second), "grain");
    EXPECT_EQ(second.type, formats::qix::kChannels8Bit);

    CGraphicLoader* loader = CreateGraphicLoader();
    // The entry stored as "grain" is asked for as "GRAIN", so the lookup has to ignore case. A
    // null result means success, and one loader takes both pictures in turn.
    for (const auto& [key, width, height, texels] :
         {std::tuple{"flat", 64, 32, flat}, std::tuple{"GRAIN", 5, 3, noise}}) {
        ASSERT_EQ(loader->LoadFromArchive(archive.c_str(), key, nullptr), nullptr) << key;
        int w = 0, h = 0, pitch = 0;
        void* bits = nullptr;
        loader->GetSize(&w, &h);
        loader->GetBuffer(&bits, &pitch);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        // One comparison covers the whole picture because the rows must come back without padding:
        // 64 * 4 = 256 bytes a row, 32 rows, 8192 bytes.
        EXPECT_EQ(std::memcmp(bits, texels.data(), texels.size()), 0) << key;
    }
    loader->Release();
}

TEST(QixPack, RefusesWhatItCannotPack) {
    test_support::TempDir dir;
    std::string written;
    ASSERT_TRUE(velkan::files::WriteWholeFile(dir.File("text.png"), "not a picture", written));
    WritePng(dir.File("ok.png"), 1, 1, {1, 2, 3, 4});
    // The inputs are built directly, without ParsePackArgument, which would have turned "Capital"
    // into lower case. The two name cases use a valid picture, so the name alone can cause the
    // refusal.
    const struct {
        PackInput input;
        const char* fault;
    } cases[] = {
        {{"missing", dir.File("missing.png")}, "missing"},
        {{"text", dir.File("text.png")}, "not a PNG"},
        {{"folder", dir.Path()}, "not a regular file"},
        {{"Capital", dir.File("ok.png")}, "bad entry name"},
        {{"much_too_long_a_name", dir.File("ok.png")}, "bad entry name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(velkan::image::PackImages(dir.File("out.qix"), {c.input}, error)) << c.fault;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    // Only the first '=' separates name from path. Without one, the name is the file name in lower
    // case, less its folder and last extension.
    const PackInput named = velkan::image::ParsePackArgument("a=b=c.png");
    EXPECT_EQ(named.name, "a");
    EXPECT_EQ(named.path, "b=c.png");
    EXPECT_EQ(velkan::image::ParsePackArgument("dir/Some.Picture.PNG").name, "some.picture");
}

} // namespace
