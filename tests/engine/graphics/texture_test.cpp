// Texture objects and their creators: size negotiation against the free video memory, the
// video-memory counter, device loss and reset, the module, and the log lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "platform/d3dx8/image_writers.h"
#include "support/file_text.h"

namespace {

using graphics_test::InChild;
using graphics_test::Profile;
using texture_test::BackBufferPixel;
using texture_test::BackupTexels;
using texture_test::SetTexels;
using texture_test::Started;

int progressCalls = 0;
void CountProgress(int) {
    ++progressCalls;
}

// Bytes of the 64 x 64 X8R8G8B8 back buffer, which the texture memory also holds.
constexpr std::uint32_t kBackBufferBytes = 64 * 64 * 4;
constexpr std::uint32_t kMegabyte = 1u << 20;

TEST(TextureNegotiationTest, HalvesUntilTheEstimateFitsTheFreeVideoMemory) {
    struct Case {
        const char* name;
        std::uint32_t budget; // texture memory beside the back buffer
        bool fullColor;       // A8R8G8B8, else the alpha format A4R4G4B4
        int size;             // requested, square
        int actual;           // 0: the creator fails
        int progress;
    };
    const Case cases[] = {
        // 1 MB made, 6 MB left free: 1.1 MB fits.
        {"fits", 8 * kMegabyte, true, 512, 512, 2},
        // 1 MB made, under 1 MB left: halved once, 256 KB with 1 MB free.
        {"halved once", 2 * kMegabyte, true, 512, 256, 4},
        // Under 1 MB of whole megabytes is ever free: halved down to nothing.
        {"below a megabyte", kMegabyte, true, 512, 0, 20},
        // A 16-bit texture counts two bytes a texel.
        {"two bytes a texel", 2 * kMegabyte, false, 512, 512, 2},
        // 3 GB and 4095 MB of free memory do not read as negative.
        {"3 GB budget", 3u << 30, true, 1024, 1024, 2},
        {"4095 MB budget", 0xFFF00000u - kBackBufferBytes, true, 1024, 1024, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InChild([&] {
            d3d8_testing::ScopedAdapterProfile profile(
                Profile([&](auto& p) { p.textureMemoryBytes = c.budget + kBackBufferBytes; }));
            if (c.fullColor) SetFullColorTexture();
            Started started;
            progressCalls = 0;
            CTexture* texture = CreateTexture(c.size, c.size, 1, &CountProgress);
            EXPECT_EQ(texture->IsValid(), c.actual != 0 ? 1 : 0);
            EXPECT_EQ(progressCalls, c.progress);
            EXPECT_EQ(texture->GetRequestWidth(), c.size);
            EXPECT_EQ(texture->GetRequestHeight(), c.size);
            const std::string log = started.fixture.LogText();
            if (c.actual == 0) {
                EXPECT_NE(log.find("エラー : ビデオメモリが足りないようです\n"), std::string::npos);
                EXPECT_EQ(texture->GetTexture(), nullptr);
                return;
            }
            EXPECT_EQ(texture->GetWidth(), c.actual);
            EXPECT_EQ(texture->GetHeight(), c.actual);
            // Coordinates still cover the whole image.
            EXPECT_EQ(texture->GetInvWidth(), 1.0f / float(c.size));
            const char* format = c.fullColor ? "A8R8G8B8" : "A4R4G4B4";
            const std::string line = "[" + std::string(format) + "] / [" +
                                     std::to_string(c.actual) + "x" + std::to_string(c.actual) +
                                     "] / ";
            EXPECT_NE(log.find(line), std::string::npos) << log;
        });
    }
}

TEST(TextureNegotiationTest, EstimatesFromTheFormatInSixtyFourBits) {
    struct Case {
        int width, height;
        D3DFORMAT format;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {16, 16, D3DFMT_A8R8G8B8, 1126}, // 1024 x 1.100000023841858
        {16, 16, D3DFMT_X8R8G8B8, 1126},
        {16, 16, D3DFMT_R5G6B5, 563},
        {16, 16, D3DFMT_A4R4G4B4, 563},
        {16, 16, D3DFMT_X4R4G4B4, 0}, // outside the estimate's formats
        {16, 16, D3DFMT_DXT1, 0},
        // 16 GB: no wrap round to a small number in 32 bits.
        {65536, 65536, D3DFMT_A8R8G8B8, 18897856512},
        {-4, 16, D3DFMT_A8R8G8B8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EstimateTextureBytes(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
    }
}

TEST(TextureTest, BlankTextureStartsTransparentBlackAndLogsItsCompletion) {
    InChild([] {
        Started started;
        const std::int32_t before = GetVideoMemoryUsage();
        CTexture* texture = CreateTexture(8, 4, 1, nullptr);
        ASSERT_EQ(texture->IsValid(), 1);
        EXPECT_EQ(texture->GetFormat(), GetAlphaTextureFormat());
        EXPECT_EQ(GetVideoMemoryUsage() - before, 8 * 4 * 2);
        EXPECT_EQ(texture->GetMemorySize(), 8 * 4 * 4);
        EXPECT_EQ(BackupTexels(texture), std::vector<std::uint32_t>(32, 0));
        const std::regex line(
            "○ CreateTexture / ID \\[0x[0-9A-F]{8}\\] / \\[A4R4G4B4\\] / "
            "\\[8x4\\] / [0-9]+ KByteUse / Complete! \\[VRAM [0-9]+\\.[0-9]{3}MB\\]\n");
        EXPECT_TRUE(std::regex_search(started.fixture.LogText(), line))
            << started.fixture.LogText();
        EXPECT_EQ(GetTextureList()->GetTop(), texture); // newest first

        EXPECT_EQ(texture->Release(), 0);
        EXPECT_EQ(GetVideoMemoryUsage(), before);
        EXPECT_NE(started.fixture.LogText().find("● ReleaseTexture / ID [0x"), std::string::npos);
    });
}

// A creator that fails after its video texture was made leaves no video memory behind,
// neither on the device nor in the counter.
TEST(TextureTest, CreatorFailingAfterNegotiationHoldsAndCountsNothing) {
    struct Case {
        const char* name;
        d3d8_testing::CreationKind failing;
        const char* log;
    };
    const Case cases[] = {
        {"backup", d3d8_testing::CreationKind::kSystemMemoryTexture,
         "エラー : バックアップ用テクスチャの生成に失敗\n"},
        {"video texture", d3d8_testing::CreationKind::kDefaultPoolTexture,
         "エラー : テクスチャ生成に失敗 ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InChild([&] {
            Started started;
            const std::int32_t counted = GetVideoMemoryUsage();
            const UINT free = GetDevice()->GetAvailableTextureMem();
            d3d8_testing::FailCreation(GetDevice(), c.failing);
            CTexture* texture = CreateTexture(32, 32, 0, nullptr);
            EXPECT_EQ(texture->IsValid(), 0);
            EXPECT_EQ(texture->GetTexture(), nullptr);
            EXPECT_NE(started.fixture.LogText().find(c.log), std::string::npos);
            EXPECT_EQ(GetDevice()->GetAvailableTextureMem(), free);
            EXPECT_EQ(GetVideoMemoryUsage(), counted);
            // The failed texture stays listed until released; its release takes nothing off.
            EXPECT_EQ(GetTextureList()->GetCount(), 1);
            texture->Release();
            EXPECT_EQ(GetVideoMemoryUsage(), counted);
            EXPECT_EQ(GetTextureList()->GetCount(), 0);
        });
    }
}

// The device may round the size: the texture takes the size it got, its coordinates the
// size asked for.
TEST(TextureTest, SizeRoundedByTheDeviceIsReadBack) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(
            Profile([](auto& p) { p.caps.TextureCaps |= D3DPTEXTURECAPS_POW2; }));
        Started started;
        CTexture* texture = CreateTexture(48, 20, 1, nullptr);
        ASSERT_EQ(texture->IsValid(), 1);
        EXPECT_EQ(texture->GetWidth(), 64);
        EXPECT_EQ(texture->GetHeight(), 32);
        EXPECT_EQ(texture->GetRequestWidth(), 48);
        EXPECT_EQ(texture->GetInvHeight(), 1.0f / 20);
        EXPECT_NE(started.fixture.LogText().find("[A4R4G4B4] / [64x32] / "), std::string::npos);
    });
}

TEST(TextureTest, MediaAndRenderTargetTexturesTakeTheirFormatsWithoutNegotiation) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(
            Profile([](auto& p) { p.textureMemoryBytes = kMegabyte + kBackBufferBytes; }));
        Started started;
        // 256 x 256 x 4 leaves under a megabyte free: negotiation would halve it.
        CTexture* media = CreateMediaTexture(256, 256, nullptr);
        ASSERT_EQ(media->IsValid(), 1);
        EXPECT_EQ(media->GetWidth(), 256);
        EXPECT_EQ(media->GetFormat(), GetBackBufferFormat());
        media->Release();
        CTexture* target = CreateRenderTarget(32, 16, 1, nullptr);
        ASSERT_EQ(target->IsValid(), 1);
        EXPECT_EQ(target->GetFormat(), D3DFMT_A8R8G8B8);
        EXPECT_EQ(target->SetRenderTarget(), 1);
        ResetRenderTarget();
        CTexture* backBufferFormat = CreateRenderTarget(8, 8, 0, nullptr);
        EXPECT_EQ(backBufferFormat->GetFormat(), GetBackBufferFormat());
        CTexture* plain = CreateTexture(8, 8, 0, nullptr);
        EXPECT_EQ(plain->SetRenderTarget(), 0); // not a render target
        CTexture* empty = CreateRenderTarget(0, 8, 0, nullptr);
        EXPECT_EQ(empty->IsValid(), 0);
    });
}

TEST(TextureTest, FileThroughTheImageLoaderWithItsColourKey) {
    InChild([] {
        Started started;
        image_test::Picture picture{3,
                                    2,
                                    {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, //
                                     0xFFFF00FF, 0xFF00FF00, 0xFFFFFFFF}};
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("pic.bmp"),
                                                 image_test::MakeBmp(picture, {})));
        SetFullColorTexture();
        progressCalls = 0;
        CTexture* texture = CreateTextureFromFile("pic.bmp", 0xFF00FF00, 1, &CountProgress);
        ASSERT_EQ(texture->IsValid(), 1);
        EXPECT_EQ(texture->GetWidth(), 3);
        EXPECT_EQ(texture->GetHeight(), 2);
        EXPECT_EQ(progressCalls, 3);
        EXPECT_EQ(BackupTexels(texture), (std::vector<std::uint32_t>{0xFFFF0000, 0, 0xFF0000FF,
                                                                     0xFFFF00FF, 0, 0xFFFFFFFF}));
        EXPECT_NE(started.fixture.LogText().find("pic.bmp / [A8R8G8B8] / [3x2] / "),
                  std::string::npos);

        // A Windows path, in other letter cases than the files.
        std::filesystem::create_directory(started.fixture.Folder().File("Pictures"));
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("Pictures/Pic.BMP"),
                                                 image_test::MakeBmp(picture, {})));
        EXPECT_EQ(CreateTextureFromFile(".\\pictures\\pic.bmp", 0, 1, nullptr)->IsValid(), 1);

        CTexture* missing = CreateTextureFromFile("missing.png", 0, 1, nullptr);
        EXPECT_EQ(missing->IsValid(), 0);
        EXPECT_NE(
            started.fixture.LogText().find("missing.png / エラー : ファイルが見つかりません\n"),
            std::string::npos);
        ASSERT_TRUE(test_support::WriteFileBytes(started.fixture.Folder().File("bad.bmp"), "BMxx"));
        EXPECT_EQ(CreateTextureFromFile("bad.bmp", 0, 1, nullptr)->IsValid(), 0);
    });
}

// After a reset every texture shows its backup again, render targets come back empty, and a
// texture that cannot be made again leaves the video memory and the valid textures.
TEST(TextureTest, DeviceResetRefillsTexturesFromTheirBackups) {
    InChild([] {
        Started started;
        CTexture* plain = CreateTexture(4, 4, 0, nullptr);
        plain->FillColor(0x00FF0000);
        plain->Update();
        CTexture* target = CreateRenderTarget(4, 4, 0, nullptr);
        ASSERT_EQ(target->SetRenderTarget(), 1);
        ClearTarget(0xFF00FF00);
        ResetRenderTarget();
        CTexture* failing = CreateTexture(4, 4, 0, nullptr);
        failing->FillColor(0x000000FF);
        failing->Update();
        const std::int32_t counted = GetVideoMemoryUsage();

        // The oldest texture is walked last: the first two recreations succeed.
        d3d8_testing::FailCreation(GetDevice(), d3d8_testing::CreationKind::kDefaultPoolTexture, 2);
        RestoreDevice(1);
        EXPECT_EQ(failing->IsValid(), 1);
        EXPECT_EQ(target->IsValid(), 1);
        EXPECT_EQ(plain->IsValid(), 0);
        EXPECT_EQ(plain->GetTexture(), nullptr);
        EXPECT_NE(started.fixture.LogText().find("テクスチャの復帰に失敗 ["), std::string::npos);
        EXPECT_EQ(GetVideoMemoryUsage(), counted - 4 * 4 * 2);

        // Drawn without blending over white: the refilled texture is blue, the render target
        // transparent black, the lost one draws nothing.
        ClearTarget(0xFFFFFFFF);
        ASSERT_EQ(BeginScene(), 1);
        const RECT source{0, 0, 4, 4};
        const RECT a{0, 0, 4, 4}, b{8, 0, 12, 4}, c{16, 0, 20, 4};
        failing->Draw(&a, 0, &source, 0xFFFFFFFF, 0);
        target->Draw(&b, 0, &source, 0xFFFFFFFF, 0);
        plain->Draw(&c, 0, &source, 0xFFFFFFFF, 0);
        EndScene();
        EXPECT_EQ(BackBufferPixel(1, 1), 0x0000FFu);
        EXPECT_EQ(BackBufferPixel(9, 1), 0x000000u);
        EXPECT_EQ(BackBufferPixel(17, 1), 0xFFFFFFu);

        // A second reset leaves the lost texture alone.
        RestoreDevice(1);
        EXPECT_EQ(plain->IsValid(), 0);
        EXPECT_EQ(failing->IsValid(), 1);
        plain->Release();
        EXPECT_EQ(GetVideoMemoryUsage(), counted - 4 * 4 * 2);
    });
}

TEST(TextureModuleTest, DestroyLogsItsBannerAndReleasesEveryTexture) {
    InChild([] {
        Started started;
        CreateTexture(4, 4, 0, nullptr);
        CTexture* kept = CreateTexture(4, 4, 0, nullptr);
        kept->AddRef();
        DestroyTexture();
        EXPECT_EQ(GetTextureList()->GetCount(), 0);
        EXPECT_EQ(kept->GetRefCount(), 1); // another holder keeps it
        EXPECT_NE(started.fixture.LogText().find(
                      "\n============================================== Destroy Texture\n"),
                  std::string::npos);
        kept->Release();
        DestroyTexture(); // harmless twice
    });
}

TEST(TextureModuleTest, OffsetsStartAtZeroAndMinusAHalf) {
    InChild([] {
        EXPECT_EQ(GetTexelOffset(), 0.0f);
        EXPECT_EQ(GetScreenOffset(), -0.5f);
        Started started;
        EXPECT_EQ(GetTexelOffset(), 0.5f); // set by device start-up
    });
}

} // namespace
