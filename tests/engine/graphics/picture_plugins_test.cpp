// CGraphicLoader::LoadFromFile through the plug-ins of a folder: the fake plug-ins in each of
// their roles, and our PNG plug-in end to end.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <png.h>

#include "engine/frame/program_folder.h"
#include "graphics/graphic_loader.h"
#include "support/fake_plugin_script.h"
#include "support/file_text.h"
#include "susie/susie_testing.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 2 bottom-up 32-bit bitmap and the texels the buffer gets from it, top row first.
std::string Info32(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    // A positive height means the rows are stored bottom to top, the opposite of the order in
    // which the buffer is read back.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    return std::string(reinterpret_cast<const char*>(&header), sizeof(header));
}
// Each texel is blue, green, red, alpha: 01 02 03 FF reads back as 0xFF030201. The first two
// texels are the bottom row, so they come last in kTexels.
const std::string kBits("\x01\x02\x03\xFF\x04\x05\x06\xFF\x07\x08\x09\xFF\x0A\x0B\x0C\xFF", 16);
const std::vector<std::uint32_t> kTexels = {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};

// Each test gets its own program folder, plug-in folder and loader. Tests first place plug-ins
// with AddPlugin, then write a file with Picture and pass its path to Load; Texels reads back what
// the loader holds.
class PicturePluginsTest : public testing::Test {
protected:
    // A plug-in in the folder of plug-ins under its own name.
    void AddPlugin(const std::string& role, const std::string& name) {
        fs::create_directories(plugins_);
        // copy_file throws if the target exists, so a name can be used once until the folder is
        // emptied.
        fs::copy_file(std::string(VELKAN_FAKE_PLUGIN_DIR) + "/" + role + ".spi",
                      plugins_ + "/" + name);
    }
    // A picture file in the program's folder; its Windows path.
    std::string Picture(const std::string& bytes, const std::string& name = "picture.bin") {
        // EXPECT rather than ASSERT, because a function that returns a value can't use the latter.
        EXPECT_TRUE(test_support::WriteFileBytes(folder_.File(name), bytes));
        return test_support::ProgramFolder::ToWindowsPath(folder_.File(name));
    }
    // Returns null on success, otherwise the loader's error text. The folder is created again
    // here, so after remove_all the loader sees an empty folder and not a missing one.
    const char* Load(const std::string& file) {
        fs::create_directories(plugins_);
        return loader_->LoadFromFile(
            file.c_str(), test_support::ProgramFolder::ToWindowsPath(plugins_).c_str(), nullptr);
    }
    std::vector<std::uint32_t> Texels() {
        void* bits = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        loader_->GetBuffer(&bits, &pitch);
        loader_->GetSize(&width, &height);
        std::vector<std::uint32_t> texels;
        // Without a buffer the result is empty, which is how the tests see that a failed load left
        // no picture.
        for (int y = 0; y < height && bits != nullptr; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t texel = 0;
                // Rows are found through the pitch the loader reports, not through width x 4.
                std::memcpy(&texel, static_cast<const std::uint8_t*>(bits) + y * pitch + 4 * x, 4);
                texels.push_back(texel);
            }
        }
        return texels;
    }

    test_support::ProgramFolder folder_;
    // Depends on folder_, so it must stay declared after it: members are initialized in the order
    // of declaration.
    std::string plugins_ = folder_.File("plugins");
    CGraphicLoader* loader_ = CreateGraphicLoader();
    // The destructor's body runs before the members are destroyed, so the loader is released while
    // the folder object still exists.
    ~PicturePluginsTest() override { loader_->Release(); }
};

TEST_F(PicturePluginsTest, AFailingPluginIsFreedAndTheNextOneThatDecodesStaysLoaded) {
    AddPlugin("fake_fail", "a_fail.spi");
    AddPlugin("fake_unsupported", "b_none.SPI");
    AddPlugin("fake_script", "c_script.spi");
    // Counts are compared with this starting value instead of with zero. After three plug-ins have
    // been offered, only the one that decoded may add to it.
    const int loaded = susie_testing::LoadedPluginCount();
    ASSERT_EQ(Load(Picture(fake_plugin::MakeFakePicture({}, Info32(2, 2), kBits))), nullptr);
    EXPECT_EQ(Texels(), kTexels);
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded + 1);
}

TEST_F(PicturePluginsTest, SmallFilesMissingFilesAndFoldersWithoutAPlugin) {
    AddPlugin("fake_script", "script.spi");
    // The whole fake picture has to be at least 2048 bytes long, since substr can't lengthen it
    // and the limit below is tested with its first 2048.
    const std::string picture = fake_plugin::MakeFakePicture({}, Info32(2, 2), kBits);
    const int loaded = susie_testing::LoadedPluginCount();
    // 2047 bytes are refused before any plug-in loads; 2048 are enough.
    EXPECT_STREQ(Load(Picture(picture.substr(0, 2047))), "画像が小さすぎます");
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded);
    // This load succeeds and leaves its plug-in loaded, which accounts for the one extra plug-in
    // counted at the end of the test.
    EXPECT_EQ(Load(Picture(picture.substr(0, 2048))), nullptr);
    EXPECT_STREQ(Load(folder_.File("missing.bin")), "ファイルが開けません");
    EXPECT_STREQ(Load(folder_.File("plugins")), "ファイルが開けません"); // a folder
    // The failure is switched on for a single Load and off again before the check, so the loads
    // that follow can allocate. The text is kept in a variable for that reason.
    win32_testing::SetHeapAllocFails(true);
    const char* text = Load(Picture(picture));
    win32_testing::SetHeapAllocFails(false);
    EXPECT_STREQ(text, "メモリ確保に失敗");

    // No plug-in at all; plug-ins that do not claim the file.
    fs::remove_all(plugins_);
    EXPECT_STREQ(Load(Picture(picture)), "SUSIE-Pluginが見つかりません");
    AddPlugin("fake_unsupported", "none.spi");
    fs::create_directories(plugins_ + "/folder.spi");
    // Neither a folder with the extension nor 4096 bytes that are no module may stop the search.
    // The text then differs from that of an empty folder: plug-ins were found, but none took the
    // file.
    ASSERT_TRUE(test_support::WriteFileBytes(plugins_ + "/broken.spi", std::string(4096, 'x')));
    EXPECT_STREQ(Load(Picture(picture)), "該当するSPIが見つかりませんでした");
    EXPECT_EQ(susie_testing::LoadedPluginCount(), loaded + 1); // only the one that decoded
}

TEST_F(PicturePluginsTest, WhatAPluginHandsBackIsCheckedAndAlwaysFreed) {
    AddPlugin("fake_script", "script.spi");
    using fake_plugin::Script;
    const std::string info = Info32(2, 2);
    const struct {
        const char* what;
        // An empty script decodes normally; the other rows change one thing about what the plug-in
        // returns. The picture needs a 40-byte header and 2 x 2 x 4 = 16 bytes of bits, so 39 and
        // 15 are each one short. The huge picture would need 2^42 bytes, far more than 32 bits can
        // count.
        Script script;
        std::string info;
        std::string bits;
        // Null means the load must succeed and give kTexels.
        const char* text;
    } cases[] = {
        {"a failure", {.result = SPI_OUT_OF_ORDER}, info, kBits, "画像情報の取得に失敗"},
        {"a failure that still hands out handles",
         {.result = SPI_NOT_SUPPORT, .flags = fake_plugin::kHandlesOnFailure},
         info,
         kBits,
         "画像情報の取得に失敗"},
        {"rows one byte short", {}, info, kBits.substr(0, 15), "画像取得に失敗"},
        {"a header block too small", {}, info.substr(0, 39), kBits, "画像情報の取得に失敗"},
        {"a huge picture", {}, Info32(1 << 20, 1 << 20), kBits, "画像取得に失敗"},
        {"an info handle from elsewhere",
         {.flags = fake_plugin::kForeignInfo},
         info,
         kBits,
         "画像情報の取得に失敗"},
        {"a bits handle from elsewhere",
         {.flags = fake_plugin::kForeignBits},
         info,
         kBits,
         "画像取得に失敗"},
        {"no info handle", {.flags = fake_plugin::kNullInfo}, info, kBits, "画像情報の取得に失敗"},
        {"no bits handle", {.flags = fake_plugin::kNullBits}, info, kBits, "画像取得に失敗"},
        {"fixed handles", {.flags = fake_plugin::kFixedHandles}, info, kBits, nullptr},
        {"bigger blocks than the picture",
         {.infoAlloc = 400, .bitsAlloc = 400},
         info,
         kBits,
         nullptr},
    };
    // Every case, failed or not, has to bring the number of live blocks back to this value. A
    // handle that was not freed would leave it higher.
    const int blocks = win32_testing::LiveLocalBlocks();
    for (const auto& c : cases) {
        const char* text = Load(Picture(fake_plugin::MakeFakePicture(c.script, c.info, c.bits)));
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr) << c.what << ": " << text;
            EXPECT_EQ(Texels(), kTexels) << c.what;
        } else {
            ASSERT_NE(text, nullptr) << c.what;
            EXPECT_STREQ(text, c.text) << c.what;
            EXPECT_TRUE(Texels().empty()) << c.what;
        }
        EXPECT_EQ(win32_testing::LiveLocalBlocks(), blocks) << c.what;
    }
    // A plug-in without GetPicture fails the same way.
    fs::remove_all(plugins_);
    AddPlugin("fake_nopicture", "nopicture.spi");
    EXPECT_STREQ(Load(Picture(fake_plugin::MakeFakePicture({}, info, kBits))),
                 "画像情報の取得に失敗");
}

// A PNG of random opaque texels: random enough not to pack below 2048 bytes.
std::string NoisePng(int width, int height, std::vector<std::uint32_t>* argb) {
    // The seed is fixed and the generator's sequence is set by the standard, so the picture is the
    // same in every run.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bgra;
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t texel = 0xFF000000u | (random() & 0xFFFFFF);
        argb->push_back(texel);
        // Taking the low byte first yields blue, green, red, alpha, the order PNG_FORMAT_BGRA
        // expects.
        for (int shift : {0, 8, 16, 24})
            bgra.push_back(std::uint8_t(texel >> shift));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the file and
    // updates size to the bytes used. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr);
    std::string file(size, '\0');
    png_image_write_to_memory(&image, file.data(), &size, 0, bgra.data(), 0, nullptr);
    file.resize(size);
    return file;
}

TEST_F(PicturePluginsTest, OurPngPluginDecodesAPictureEndToEnd) {
    fs::create_directories(plugins_);
    fs::copy_file(std::string(VELKAN_PROGRAM_FOLDER) + "/ifpng.spi", plugins_ + "/ifpng.spi");
    // With both plug-ins present, the JPEG one must turn the PNG down for the picture to load.
    fs::copy_file(std::string(VELKAN_PROGRAM_FOLDER) + "/ifjpeg.spi", plugins_ + "/ifjpeg.spi");
    std::vector<std::uint32_t> expected;
    const std::string png = NoisePng(40, 30, &expected);
    // 1200 texels carry 3600 random colour bytes, which hardly compress. The check keeps a file
    // under the loader's minimum size from looking like a plug-in failure.
    ASSERT_GE(png.size(), 2048u);
    ASSERT_EQ(Load(Picture(png, "noise.png")), nullptr);
    EXPECT_EQ(Texels(), expected);
}

} // namespace
