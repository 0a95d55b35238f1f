// Textures and surfaces made from pictures through CGraphicLoader: archive entries and
// image files decoded by plug-ins, with their log lines and failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "formats/qix.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "support/file_text.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using texture_test::BackupTexels;
using texture_test::Started;

// An archive of raw four-byte entries (blue, green, red, alpha) of 0xAARRGGBB texels.
struct Entry {
    std::string name;
    int width, height;
    // Row by row from the top left. Archive takes the stored size from this vector and not from
    // width x height, so whoever fills an Entry must keep the two in step.
    std::vector<std::uint32_t> texels;
};

// Builds the whole archive in memory: the file header, then for each entry its encoded header with
// the texels directly behind it. An empty list gives the file header alone.
std::string Archive(const std::vector<Entry>& entries) {
    const auto header = formats::qix::FileHeader();
    std::string bytes(header.begin(), header.end());
    for (const Entry& e : entries) {
        formats::qix::EntryHeader h;
        formats::qix::SetEntryName(h, e.name);
        h.width = std::uint32_t(e.width);
        h.height = std::uint32_t(e.height);
        h.type = formats::qix::kChannels8Bit;
        // In bytes, four to a texel: the 3 x 2 picture stores 24.
        h.storedSize = std::uint32_t(e.texels.size() * 4);
        const auto encoded = formats::qix::EncodeEntryHeader(h);
        bytes.append(encoded.begin(), encoded.end());
        for (std::uint32_t t : e.texels) {
            // Lowest byte first, so 0xFF102030 is stored as 30 20 10 FF whatever the byte order of
            // the machine; the cast to char drops the bits above the shifted byte.
            for (int shift : {0, 8, 16, 24})
                bytes += char(t >> shift);
        }
    }
    return bytes;
}

// Two rows of three different texels, so a swapped channel or row shows. The alphas include 0x80
// and 0x00, and the clear texel still has a colour that must survive the load.
const std::vector<std::uint32_t> kPicture = {0xFF102030, 0x80405060, 0x00708090,
                                             0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};

// At namespace scope because the callback is a plain function that gets just an int, with no room
// for a context pointer; the test sets it back to 0 before loading.
int progressCalls = 0;
void CountProgress(int) {
    ++progressCalls;
}

TEST(TextureArchiveTest, EntryBecomesATextureOfItsSizeAndTexels) {
    InChild([] {
        // The comparison with kPicture needs a 32-bit format: from a 16-bit one BackupTexels would
        // return two-byte values, which could not match.
        SetFullColorTexture();
        Started started;
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("pics.qix"),
                                                 Archive({{"pic", 3, 2, kPicture}})));
        progressCalls = 0;
        // The entry is stored as "pic": the lookup ignores case, while the log repeats the name as
        // the caller wrote it.
        CTexture* texture = CreateTextureFromArchive("pics.qix", "PIC", 1, &CountProgress);
        ASSERT_EQ(texture->IsValid(), 1);
        EXPECT_GT(progressCalls, 4);
        EXPECT_EQ(texture->GetWidth(), 3);
        EXPECT_EQ(texture->GetRequestHeight(), 2);
        EXPECT_EQ(BackupTexels(texture), kPicture);
        // The ID's value differs from run to run, so the line is matched in two pieces, one up to
        // the ID and one after it.
        EXPECT_NE(started.fixture.LogText().find("○ CreateTexture / ID [0x"), std::string::npos);
        EXPECT_NE(started.fixture.LogText().find(
                      " / \"PIC\" ( \"pics.qix\" ) / (3 x 2) / [A8R8G8B8] / [3x2] / "),
                  std::string::npos)
            << started.fixture.LogText();
    });
}

// A missing entry or archive leaves a listed texture without the valid mark; a failure
// after the negotiation leaves no video memory behind.
TEST(TextureArchiveTest, FailuresLogTheirTextAndKeepTheObject) {
    InChild([] {
        Started started;
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("pics.qix"),
                                                 Archive({{"pic", 3, 2, kPicture}})));
        CTexture* missing = CreateTextureFromArchive("pics.qix", "other", 1, nullptr);
        EXPECT_EQ(missing->IsValid(), 0);
        // The failed texture is at the top of the list, so a texture is linked in even when its
        // load fails.
        EXPECT_EQ(GetTextureList()->GetTop(), missing);
        CTexture* noArchive = CreateTextureFromArchive("none.qix", "pic", 1, nullptr);
        EXPECT_EQ(noArchive->IsValid(), 0);
        const std::string log = started.fixture.LogText();
        EXPECT_NE(log.find("\"other\" ( \"pics.qix\" ) / エラー : Can't Load QIX File\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("\"pic\" ( \"none.qix\" ) / エラー : Can't Load QIX File\n"),
                  std::string::npos);

        // Both baselines are read before the two forced failures and compared after them, so
        // memory left behind by either one shows.
        const std::int32_t counted = GetVideoMemoryUsage();
        const UINT free = GetDevice()->GetAvailableTextureMem();
        d3d8_testing::FailCreation(GetDevice(), d3d8_testing::CreationKind::kImageSurface);
        CTexture* noSurface = CreateTextureFromArchive("pics.qix", "pic", 1, nullptr);
        EXPECT_EQ(noSurface->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find("エラー : テンポラリサーフェイスの生成に失敗 ["),
                  std::string::npos);
        // The backup lives in system memory, so failing that kind of creation stops the load at a
        // different step from the surface above; the log text tells them apart.
        d3d8_testing::FailCreation(GetDevice(), d3d8_testing::CreationKind::kSystemMemoryTexture);
        CTexture* noBackup = CreateTextureFromArchive("pics.qix", "pic", 1, nullptr);
        EXPECT_EQ(noBackup->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find("エラー : バックアップ用テクスチャの生成に失敗\n"),
                  std::string::npos);
        EXPECT_EQ(GetVideoMemoryUsage(), counted);
        EXPECT_EQ(GetDevice()->GetAvailableTextureMem(), free);
        // Four failed loads, four listed objects: a failure doesn't delete its texture, which is
        // why IsValid can still be asked of the returned pointer.
        EXPECT_EQ(GetTextureList()->GetCount(), 4);
    });
}

// A noisy picture, large enough for any plug-in's size rule.
test_support::RgbPicture Noise(int width, int height) {
    test_support::RgbPicture picture(width, height);
    std::uint32_t state = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A fixed start value gives the same picture on every run, and the unsigned arithmetic
            // wraps at 32 bits without undefined behaviour.
            state = state * 1103515245u + 12345u;
            // The low bits of such a generator repeat after a few steps, so they are shifted out;
            // the 24 left fill red, green and blue.
            picture.Set(x, y, state >> 8);
        }
    }
    return picture;
}

TEST(TextureArchiveTest, ImageFileThroughThePluginsOfAFolder) {
    InChild([] {
        SetFullColorTexture();
        Started started;
        const std::string png = started.fixture.Folder().File("noise.png");
        const test_support::RgbPicture picture = Noise(40, 24);
        ASSERT_TRUE(test_support::WritePng(png, picture));
        // The folder argument says where to look for plug-ins, not where the picture is: noise.png
        // stays in the fixture's folder for both calls.
        CTexture* texture =
            CreateTextureFromImageFile("noise.png", VELKAN_PROGRAM_FOLDER, 1, nullptr);
        ASSERT_EQ(texture->IsValid(), 1) << started.fixture.LogText();
        EXPECT_EQ(texture->GetWidth(), 40);
        EXPECT_EQ(texture->GetHeight(), 24);
        const std::vector<std::uint32_t> texels = BackupTexels(texture);
        // Texel (7, 5) is number 207, at byte 621 of the three-byte picture. Being off centre it
        // catches a flip: upside down, row 18 would be read instead.
        const std::uint8_t* rgb = &picture.rgb[(5 * 40 + 7) * 3];
        // The picture has no alpha channel, so the texture must come out opaque.
        EXPECT_EQ(texels[5 * 40 + 7],
                  0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2]);

        // The program's folder (the default) holds no plug-in here.
        CTexture* none = CreateTextureFromImageFile("noise.png", nullptr, 1, nullptr);
        EXPECT_EQ(none->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find("エラー : SUSIE-Pluginが見つかりません\n"),
                  std::string::npos)
            << started.fixture.LogText();
    });
}

TEST(SurfaceLoaderTest, ArchiveAndImageFileSurfaces) {
    InChild([] {
        Started started;
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("pics.qix"),
                                                 Archive({{"pic", 3, 2, kPicture}})));
        CSurface* surface =
            CreateSurfaceFromArchive("pics.qix", "Pic", kSurfaceFullColorFormat, nullptr);
        ASSERT_EQ(surface->IsValid(), 1);
        EXPECT_EQ(surface->GetWidth(), 3);
        EXPECT_EQ(surface->GetFormat(), D3DFMT_A8R8G8B8);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(surface->Lock(&bits, &pitch), 1);
        // The second texel of the first row, so the pitch isn't needed to find it; its alpha of
        // 0x80 must have been kept.
        EXPECT_EQ(static_cast<std::uint32_t*>(bits)[1], kPicture[1]);
        surface->Unlock();
        // Surfaces log the size before the format, the reverse of the texture's line.
        EXPECT_NE(started.fixture.LogText().find(
                      "\"Pic\" ( \"pics.qix\" ) / (3 x 2) / [3x2] / [A8R8G8B8] / "),
                  std::string::npos)
            << started.fixture.LogText();

        CSurface* missing =
            CreateSurfaceFromArchive("pics.qix", "none", kSurfaceAlphaFormat, nullptr);
        EXPECT_EQ(missing->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find(
                      "\"none\" ( \"pics.qix\" ) / Error Can't Load QIX File\n"),
                  std::string::npos);
        // No surface format has the number 9. The refusal comes after the entry is read, since the
        // log already gives its size before the error.
        CSurface* noKind = CreateSurfaceFromArchive("pics.qix", "pic", 9, nullptr);
        EXPECT_EQ(noKind->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find("(3 x 2) / Error Can't CreateSurface\n"),
                  std::string::npos);

        ASSERT_TRUE(
            test_support::WritePng(started.fixture.Folder().File("noise.png"), Noise(40, 24)));
        CSurface* file = CreateSurfaceFromImageFile("noise.png", VELKAN_PROGRAM_FOLDER,
                                                    kSurfaceBackBufferFormat, nullptr);
        EXPECT_EQ(file->IsValid(), 1) << started.fixture.LogText();
        EXPECT_EQ(file->GetHeight(), 24);
        // Without a folder the search finds no plug-in here either, and the surface reports it
        // after "Error" where a texture writes its own prefix.
        CSurface* noPlugin =
            CreateSurfaceFromImageFile("noise.png", nullptr, kSurfaceBackBufferFormat, nullptr);
        EXPECT_EQ(noPlugin->IsValid(), 0);
        EXPECT_NE(
            started.fixture.LogText().find("noise.png / Error SUSIE-Pluginが見つかりません\n"),
            std::string::npos);
    });
}

} // namespace
