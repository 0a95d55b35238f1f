// CTexture's access to its pixels: locks, the upload, fills, BMP files, the copies with their
// clipping, and the copy from a Direct3D surface that the creators use.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "support/file_text.h"

namespace {

using graphics_test::InChild;
using graphics_test::Profile;
using texture_test::BackBufferPixel;
using texture_test::BackupTexels;
using texture_test::FormatTexture;
using texture_test::SetTexels;
using texture_test::Started;

// X4R4G4B4 textures too, beside the default profile's formats.
d3d8_internal::AdapterProfile WithX4R4G4B4() {
    // Appends to the list, so the formats of the default profile stay available.
    return Profile([](auto& p) { p.textureFormats.push_back(D3DFMT_X4R4G4B4); });
}

// FillColor has two ways of filling. A colour with equal red, green and blue is written as that
// byte throughout, alpha bits included, so black comes out transparent and white opaque. Other
// colours are converted to the format with the alpha or unused top bits set.
TEST(TextureAccessTest, FillColorWritesOneOpaqueTexelOrEveryByteForGreys) {
    // A format, the colour passed to FillColor and the raw texel expected in that format,
    // right-aligned in 32 bits.
    struct Case {
        D3DFORMAT format;
        D3DCOLOR colour;
        std::uint32_t texel;
    };
    // 0x84C2A1 in R5G6B5 gives red 16, green 48 and blue 20, so 0x8000 + 0x600 + 0x14 = 0x8614.
    // 0x123456 with 4-bit channels keeps 1, 3 and 5 below a full top nibble, giving 0xF135. In
    // X1R5G5B5 the unused bit is set as well, hence 0x801F for blue.
    const Case cases[] = {
        {D3DFMT_A1R5G5B5, 0xFF0000, 0xFC00},
        {D3DFMT_A1R5G5B5, 0x000000, 0x0000}, // transparent black
        {D3DFMT_A1R5G5B5, 0xFFFFFF, 0xFFFF}, // opaque white
        {D3DFMT_X1R5G5B5, 0x0000FF, 0x801F},
        {D3DFMT_R5G6B5, 0x00FF00, 0x07E0},
        {D3DFMT_R5G6B5, 0x84C2A1, 0x8614},
        {D3DFMT_A4R4G4B4, 0x123456, 0xF135},
        {D3DFMT_X4R4G4B4, 0x123456, 0xF135},
        {D3DFMT_A8R8G8B8, 0x123456, 0xFF123456},
        {D3DFMT_A8R8G8B8, 0xFF123456, 0xFF123456}, // the alpha given is not used
        {D3DFMT_A8R8G8B8, 0x808080, 0x80808080},   // a grey sets every byte, alpha too
        {D3DFMT_X8R8G8B8, 0x00FF00, 0xFF00FF00},
    };
    InChild([&] {
        // Must come before Started, since the device layer looks at the adapter when it starts.
        d3d8_testing::ScopedAdapterProfile profile(WithX4R4G4B4());
        Started started;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.colour));
            // Three texels a row: rows of 16-bit texels that are no whole 32-bit words.
            auto* texture = new FormatTexture(c.format, 3, 2);
            ASSERT_EQ(texture->IsValid(), 1);
            texture->FillColor(c.colour);
            // Six texels for 3 x 2. A fill working in whole 32-bit words would miss or overrun the
            // third texel of a 16-bit row.
            EXPECT_EQ(BackupTexels(texture), std::vector<std::uint32_t>(6, c.texel));
            texture->Release();
        }
    });
}

// The texture keeps a backup copy of its pixels: Lock gives access to that copy, and the video
// texture changes when Update uploads it. Only one lock is held at a time, and it must be released
// before the upload.
TEST(TextureAccessTest, LockHoldsOneLockOfTheBackupAndUpdateUploadsIt) {
    InChild([] {
        Started started;
        CTexture* texture = CreateTexture(4, 4, 0, nullptr);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(texture->Lock(&bits, &pitch), 1);
        EXPECT_EQ(pitch, 4 * 2);
        void* second = nullptr;
        // The pitch output may be null when the caller does not need it.
        EXPECT_EQ(texture->Lock(&second, nullptr), 0); // the first lock stays
        EXPECT_EQ(second, nullptr);
        // An upload of a locked backup fails and says so.
        texture->Update();
        EXPECT_NE(started.fixture.LogText().find("テクスチャの更新に失敗 ["), std::string::npos);
        texture->Unlock();
        texture->Unlock(); // harmless
        EXPECT_EQ(texture->Lock(&bits, &pitch), 1);
        texture->Unlock();

        // A bad size still returns an object, so the calls on it have to do nothing instead of
        // reaching for a texture that was not made.
        CTexture* invalid = CreateTexture(-1, 4, 0, nullptr);
        EXPECT_EQ(invalid->Lock(&bits, &pitch), 0);
        invalid->FillColor(0xFF0000); // nothing to fill
        invalid->Update();
    });
}

// The file of a 3 x 2 texture: 54 bytes of headers, rows of 9 bytes padded to 12, the last
// row first.
TEST(TextureAccessTest, SaveToBmpWritesA24BitBottomUpFile) {
    InChild([] {
        // The format choice is made before start-up, so that the texture has 32-bit texels like
        // the values below.
        SetFullColorTexture();
        Started started;
        CTexture* texture = CreateTexture(3, 2, 1, nullptr);
        // The third texel has alpha 0 while its neighbours have 0xFF. Its colour must still reach
        // the file, as the 24-bit rows drop alpha.
        SetTexels(texture, {0xFF010203, 0xFF040506, 0x00070809, //
                            0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112});
        const std::string path = started.fixture.Folder().File("saved.bmp");
        ASSERT_EQ(texture->SaveToBMP(path.c_str()), 1);
        // clang-format off
        const std::string expected = std::string{
            'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                // file header
            40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0, // row 1
            0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0, // row 0
        };
        // clang-format on
        EXPECT_EQ(test_support::ReadFileBytes(path), expected);

        // A file that cannot be written is reported; the texture stays usable.
        const std::string unwritable = started.fixture.Folder().File("missing/saved.bmp");
        EXPECT_EQ(texture->SaveToBMP(unwritable.c_str()), 0);
        void* bits = nullptr;
        // The save needs the pixels too, so a lock that succeeds here shows that the failed save
        // left none behind.
        EXPECT_EQ(texture->Lock(&bits, nullptr), 1);
        texture->Unlock();
        // An invalid texture is refused even though the path can be written.
        EXPECT_EQ(CreateTexture(0, 2, 1, nullptr)->SaveToBMP(path.c_str()), 0);
    });
}

// Narrow channels are scaled to the full range of 0 to 255, so the largest value of a channel
// becomes 0xFF in the file. Alpha and unused bits must have no influence, which is why some texels
// set them and others do not.
TEST(TextureAccessTest, SaveToBmpWidensEachFormatsChannels) {
    // The raw texel and the three bytes expected in the file, in the order blue, green, red.
    struct Case {
        D3DFORMAT format;
        std::uint32_t texel;
        std::string bgr;
    };
    // 0x0F84 in A4R4G4B4 has red 15, green 8 and blue 4. Multiplied by 255 / 15 = 17 these are
    // 0xFF, 0x88 and 0x44, written as 44 88 FF. The explicit lengths keep strings with zero bytes
    // from ending early.
    const Case cases[] = {
        {D3DFMT_R5G6B5, 0xFFFF, "\xFF\xFF\xFF"},
        {D3DFMT_R5G6B5, 0x0821, std::string("\x08\x04\x08", 3)}, // 1 x 255 / 31, 1 x 255 / 63
        {D3DFMT_X1R5G5B5, 0x7C00, std::string("\x00\x00\xFF", 3)},
        {D3DFMT_A1R5G5B5, 0x83E0, std::string("\x00\xFF\x00", 3)},
        {D3DFMT_A4R4G4B4, 0x0F84, std::string("\x44\x88\xFF", 3)},
        {D3DFMT_X4R4G4B4, 0xF001, std::string("\x11\x00\x00", 3)},
        {D3DFMT_X8R8G8B8, 0x00123456, std::string("\x56\x34\x12", 3)},
    };
    InChild([&] {
        d3d8_testing::ScopedAdapterProfile profile(WithX4R4G4B4());
        Started started;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.format));
            auto* texture = new FormatTexture(c.format, 1, 1);
            SetTexels(texture, {c.texel});
            const std::string path = started.fixture.Folder().File("pixel.bmp");
            ASSERT_EQ(texture->SaveToBMP(path.c_str()), 1);
            const std::string file = test_support::ReadFileBytes(path).value_or("");
            // 54 header bytes, 3 for the pixel and 1 of padding.
            ASSERT_EQ(file.size(), 58u);
            EXPECT_EQ(file.substr(54, 3), c.bgr);
            texture->Release();
        }
    });
}

// A plain A8R8G8B8 surface whose pixel (x, y) is 0xFF000000 | y << 8 | x.
CSurface* Numbered(int width, int height) {
    // A8R8G8B8 matches the full-colour textures, and CopyFromSurface needs equal formats.
    CSurface* s = CreatePlainSurface(width, height, kSurfaceFullColorFormat, nullptr);
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(s->Lock(&bits, &pitch), 1);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | std::uint32_t(y) << 8 | std::uint32_t(x);
    }
    s->Unlock();
    return s;
}

// Copies from a 40 x 20 surface into a 32 x 32 texture: what lands where.
TEST(TextureAccessTest, CopyFromSurfaceClipsToTheSurfaceAndTheTexture) {
    // The call's arguments first, then the expected result. An area of zeros means that no texel
    // may change.
    struct Case {
        const char* name;
        int dstX, dstY, left, top, right, bottom;
        // The texture area that receives source pixels, and the source pixel at its top-left.
        int toLeft, toTop, toRight, toBottom, fromX, fromY;
    };
    const Case cases[] = {
        {"left of the texture", -10, 0, 0, 0, 20, 20, 0, 0, 10, 20, 10, 0},
        {"above the texture", 3, -5, 0, 0, 4, 10, 3, 0, 7, 5, 0, 5},
        {"over the right edge", 25, 0, 0, 0, 20, 20, 25, 0, 32, 20, 0, 0},
        {"over the bottom edge", 0, 30, 0, 0, 5, 20, 0, 30, 5, 32, 0, 0},
        {"a source beyond the surface", 0, 0, 30, 0, 50, 25, 0, 0, 10, 20, 30, 0},
        {"a source starting before the surface", 0, 0, -4, -2, 6, 3, 4, 2, 10, 5, 0, 0},
        {"wholly right", 32, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
        {"wholly left", -40, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
        {"inverted", 0, 0, 20, 0, 10, 10, 0, 0, 0, 0, 0, 0},
        {"beyond the texture from the start", 100, 100, 0, 0, 20, 20, 0, 0, 0, 0, 0, 0},
    };
    InChild([&] {
        SetFullColorTexture();
        Started started;
        CSurface* surface = Numbered(40, 20);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CTexture* texture = CreateTexture(32, 32, 1, nullptr);
            texture->CopyFromSurface(c.dstX, c.dstY, c.left, c.top, c.right, c.bottom, surface);
            const std::vector<std::uint32_t> texels = BackupTexels(texture);
            int wrong = 0;
            // Walks the whole texture and not just the copied area, so a copy that spills over its
            // edges is found too. Outside the area the backup must still hold the zeros it was
            // created with.
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const bool inside =
                        x >= c.toLeft && x < c.toRight && y >= c.toTop && y < c.toBottom;
                    const std::uint32_t expected =
                        inside ? 0xFF000000u | std::uint32_t(c.fromY + y - c.toTop) << 8 |
                                     std::uint32_t(c.fromX + x - c.toLeft)
                               : 0;
                    // The counter rises on mismatches alone, so a wrong case reports its first
                    // texel instead of up to 1024 of them.
                    if (texels[std::size_t(y) * 32 + x] != expected && wrong++ == 0) {
                        ADD_FAILURE() << "first at (" << x << ", " << y << "): " << std::hex
                                      << texels[std::size_t(y) * 32 + x] << " not " << expected;
                    }
                }
            }
            texture->Release();
        }
        // A surface of another format is not copied.
        CTexture* texture = CreateTexture(8, 8, 1, nullptr);
        CSurface* other = CreatePlainSurface(8, 8, kSurfaceBackBufferFormat, nullptr);
        // X8R8G8B8 and A8R8G8B8 are the same size, so a test of the pixel size alone would let
        // this copy through.
        ASSERT_NE(other->GetFormat(), texture->GetFormat());
        other->Lock(nullptr, nullptr);
        other->Unlock();
        texture->CopyFromSurface(0, 0, 0, 0, 8, 8, other);
        EXPECT_EQ(BackupTexels(texture), std::vector<std::uint32_t>(64, 0));
        // A null surface is ignored.
        texture->CopyFromSurface(0, 0, 0, 0, 8, 8, nullptr);
    });
}

// The copies through the device go between render targets and the video texture only: a
// reset shows the backup again.
TEST(TextureAccessTest, CopiesWithTheBackBufferAndRenderTargetTouchOnlyTheVideoTexture) {
    InChild([] {
        Started started;
        // Direct3D copies rectangles between surfaces of one format only, so the texture has to
        // share the back buffer's.
        CTexture* texture = CreateMediaTexture(8, 8, nullptr); // the back buffer's format
        ASSERT_EQ(texture->IsValid(), 1);
        ClearTarget(0xFF000000);
        // Red starts at column 2, so the copy below has to drop two columns on the left to put red
        // into texture column 0.
        const RECT red{2, 0, 8, 8};
        ClearTargetRect(&red, 0xFFFF0000);
        texture->CopyFromBackBuffer(-2, 0, 0, 0, 8, 8); // back buffer columns 2-7 to 0-5
        // Repainting the target in another colour means that red found later can only have come
        // from the texture.
        ClearTarget(0xFF0000FF);
        texture->CopyToRenderTarget(60, 10, 0, 0, 8, 8); // cut at the target's right edge
        // The four pixels probe the edges of the copy: its first pixel, the last column on the
        // target in its last row, the column before it and the row after it (10 + 8 = 18).
        EXPECT_EQ(BackBufferPixel(60, 10), 0xFF0000u);
        EXPECT_EQ(BackBufferPixel(63, 17), 0xFF0000u);
        EXPECT_EQ(BackBufferPixel(59, 10), 0x0000FFu);
        EXPECT_EQ(BackBufferPixel(60, 18), 0x0000FFu);
        // The copy covers the whole texture, including columns 6 and 7 that the first copy did not
        // reach.
        texture->CopyFromRenderTarget(0, 0, 0, 0, 8, 8); // all blue now
        ClearTarget(0xFF000000);
        texture->CopyToRenderTarget(0, 0, 0, 0, 8, 8);
        EXPECT_EQ(BackBufferPixel(7, 7), 0x0000FFu);
        // The backup still has its initial zeros although red and blue went through the video
        // texture, so device copies are lost on a reset.
        EXPECT_EQ(BackupTexels(texture), std::vector<std::uint32_t>(64, 0));

        RestoreDevice(1);
        // White makes the black that follows proof that the restored texture was drawn from the
        // zeroed backup.
        ClearTarget(0xFFFFFFFF);
        texture->CopyToRenderTarget(0, 0, 0, 0, 8, 8);
        EXPECT_EQ(BackBufferPixel(3, 3), 0x000000u);
    });
}

// CopyFromD3DSurface returns null on success and otherwise a text naming the step that failed, so
// callers test the pointer and can log it as it is. The checks tell a null source, a mismatched
// one, a locked source, a locked backup and an invalid texture apart.
TEST(TextureAccessTest, CopyFromD3DSurfaceRefusesWhatItCannotRead) {
    InChild([] {
        SetFullColorTexture();
        Started started;
        CTexture* texture = CreateTexture(8, 8, 1, nullptr);
        IDirect3DSurface8* matching = nullptr;
        IDirect3DSurface8* small = nullptr;
        IDirect3DSurface8* other = nullptr;
        ASSERT_EQ(GetDevice()->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &matching), D3D_OK);
        ASSERT_EQ(GetDevice()->CreateImageSurface(4, 8, D3DFMT_A8R8G8B8, &small), D3D_OK);
        ASSERT_EQ(GetDevice()->CreateImageSurface(8, 8, D3DFMT_A4R4G4B4, &other), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(matching->LockRect(&locked, nullptr, 0), D3D_OK);
        // Treats the surface as a single run of 64 pixels, which relies on a pitch of exactly 8 x
        // 4 = 32 bytes.
        for (int i = 0; i < 64; ++i)
            static_cast<std::uint32_t*>(locked.pBits)[i] = 0xFF000000u | std::uint32_t(i);
        matching->UnlockRect();

        EXPECT_EQ(texture->CopyFromD3DSurface(matching), nullptr);
        // The last texel, number 63 = 0x3F, shows that the copy reached the final row and column.
        EXPECT_EQ(BackupTexels(texture)[63], 0xFF00003Fu);
        EXPECT_STREQ(texture->CopyFromD3DSurface(nullptr), "サーフェイスが不正です");
        // Half the width and a different format end in the same message, so the text does not tell
        // which of the two was wrong.
        EXPECT_STREQ(texture->CopyFromD3DSurface(small), "サーフェイスの転送に失敗");
        EXPECT_STREQ(texture->CopyFromD3DSurface(other), "サーフェイスの転送に失敗");
        ASSERT_EQ(matching->LockRect(&locked, nullptr, 0), D3D_OK);
        EXPECT_STREQ(texture->CopyFromD3DSurface(matching), "サーフェイスのロックに失敗");
        // Frees the source before the next check, which has to fail on the texture's own lock
        // instead.
        matching->UnlockRect();
        void* bits = nullptr;
        ASSERT_EQ(texture->Lock(&bits, nullptr), 1);
        EXPECT_STREQ(texture->CopyFromD3DSurface(matching), "テクスチャサーフェイスのロックに失敗");
        texture->Unlock();
        EXPECT_STREQ(CreateTexture(0, 0, 1, nullptr)->CopyFromD3DSurface(matching),
                     "テクスチャが不正です");
        matching->Release();
        small->Release();
        other->Release();
    });
}

} // namespace
