/*
 * Exercises CSurface and its clipping helper against a running device layer. ClipCopyRect is
 * checked alone first, since the surface copies are expected to follow the same clipping. The
 * later tests create depth, plain, render-target and file-loaded surfaces, then follow them
 * through locks, copies, a device restore and release. Two pieces of shared state are watched
 * throughout: the video memory counter and the remembered surface that GetRenderTargetObject
 * returns. Started must be built first in a test, because surfaces need both the device and the
 * surface module.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "graphics/device.h"
#include "graphics/pixel_copy.h"
#include "graphics/surface.h"
#include "platform/d3dx8/image_writers.h"
#include "support/temp_dir.h"

namespace {

using graphics_test::CountCalls;
using graphics_test::DeviceFixture;
using graphics_test::InChild;

// Started device layer and surface module in a window of 640 x 480 (X8R8G8B8).
struct Started {
    DeviceFixture fixture; // first: the program folder and log before anything starts
    // The window mode is chosen before the device starts, and the device before the surface
    // module. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    Started() {
        SetWindowMode(1);
        EXPECT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(InitializeSurface(), 1);
    }
    // The body runs before the members are destroyed, so the surface module shuts down while the
    // fixture still exists.
    ~Started() { DestroySurface(); }
};

// Cutting a side of the source has to move the destination point by the same amount, or the
// picture would shift. With the target at x -10, ten source columns go and the copy starts at
// source 10, target 0. A source left of -5 is cut to 0, and the target moves from 0 to 5. On the
// far side only the extent shrinks: at (600, 400) there is room for 640 - 600 = 40 columns and 480
// - 400 = 80 rows.
TEST(ClipCopyRectTest, KeepsCopiesInsideBothSurfaces) {
    // One call and its outcome: the target position and source rectangle going in, then whether
    // anything is left to copy, the cut rectangle and the adjusted target point.
    struct Case {
        const char* name;
        int dstX, dstY;
        RECT source;
        bool copies;
        RECT clipped;
        POINT at;
    };
    // Source 100 x 100, destination 640 x 480.
    const Case cases[] = {
        {"left of the destination", -10, 0, {0, 0, 100, 100}, true, {10, 0, 100, 100}, {0, 0}},
        {"above the destination", 5, -30, {0, 0, 100, 100}, true, {0, 30, 100, 100}, {5, 0}},
        {"right overhang", 600, 400, {0, 0, 100, 100}, true, {0, 0, 40, 80}, {600, 400}},
        {"inside", 10, 20, {5, 5, 50, 60}, true, {5, 5, 50, 60}, {10, 20}},
        {"source rectangle beyond the source",
         0,
         0,
         {-5, 90, 120, 130},
         true,
         {0, 90, 100, 100},
         {5, 0}},
        {"fully right", 640, 0, {0, 0, 100, 100}, false, {}, {}},
        {"fully left", -100, 0, {0, 0, 100, 100}, false, {}, {}},
        {"fully below", 0, 1000, {0, 0, 100, 100}, false, {}, {}},
        {"empty", 0, 0, {50, 50, 50, 60}, false, {}, {}},
        {"inverted", 0, 0, {60, 0, 50, 10}, false, {}, {}},
        {"huge coordinates", 0x7FFFFFF0, 0, {0, 0, 100, 100}, false, {}, {}},
    };
    // The huge coordinate guards the arithmetic: 0x7FFFFFF0 + 100 does not fit a 32-bit int, and a
    // wrapped negative right edge could pass for a visible one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r{-1, -1, -1, -1};
        POINT p{-1, -1};
        ASSERT_EQ(ClipCopyRect(c.dstX, c.dstY, c.source, 100, 100, 640, 480, &r, &p), c.copies);
        // When nothing is copied the outputs carry no promise, so they are not compared.
        if (!c.copies) continue;
        EXPECT_EQ(r.left, c.clipped.left);
        EXPECT_EQ(r.top, c.clipped.top);
        EXPECT_EQ(r.right, c.clipped.right);
        EXPECT_EQ(r.bottom, c.clipped.bottom);
        EXPECT_EQ(p.x, c.at.x);
        EXPECT_EQ(p.y, c.at.y);
    }
}

TEST(SurfaceTest, DepthBufferCountsItsVideoMemoryAndIsRememberedAsDepthStencil) {
    InChild([] {
        Started started;
        const std::int32_t before = GetVideoMemoryUsage();
        CSurface* depth = CreateDepthBuffer(640, 480, nullptr);
        ASSERT_EQ(depth->IsValid(), 1);
        EXPECT_EQ(depth->GetFormat(), D3DFMT_D16);
        // 640 x 480 pixels of 2 bytes for D16.
        EXPECT_EQ(GetVideoMemoryUsage() - before, 614400);
        EXPECT_NE(started.fixture.LogText().find("[640x480] / [D16] / "), std::string::npos);
        EXPECT_NE(started.fixture.LogText().find(" ByteUse / Complete! [VRAM "), std::string::npos);

        ASSERT_EQ(depth->SetDepthStencil(), 1);
        IDirect3DSurface8* attached = nullptr;
        ASSERT_EQ(GetDevice()->GetDepthStencilSurface(&attached), D3D_OK);
        EXPECT_EQ(attached, depth->GetD3DSurface());
        // GetDepthStencilSurface adds a reference, which has to go back or the surface would
        // outlive its owner.
        attached->Release();
        CSurface* remembered = nullptr;
        GetRenderTargetObject(&remembered);
        EXPECT_EQ(remembered, depth);
        remembered->Release();                  // the reference GetRenderTargetObject added
        EXPECT_EQ(depth->SetRenderTarget(), 0); // not a render target

        // Releasing it takes the bytes off and leaves no remembered surface behind.
        EXPECT_EQ(depth->Release(), 0);
        EXPECT_EQ(GetVideoMemoryUsage(), before);
        GetRenderTargetObject(&remembered);
        EXPECT_EQ(remembered, nullptr);
        EXPECT_NE(started.fixture.LogText().find("● ReleaseSurface / ID [0x"), std::string::npos);
    });
}

TEST(SurfaceTest, ImageSurfacesAreNeitherDepthStencilNorRenderTarget) {
    InChild([] {
        Started started;
        CSurface* plain = CreatePlainSurface(32, 16, kSurfaceFullColorFormat, nullptr);
        ASSERT_EQ(plain->IsValid(), 1);
        EXPECT_EQ(plain->GetFormat(), D3DFMT_A8R8G8B8);
        EXPECT_EQ(plain->GetWidth(), 32);
        EXPECT_EQ(plain->GetHeight(), 16);
        EXPECT_EQ(plain->SetDepthStencil(), 0);
        EXPECT_EQ(plain->SetRenderTarget(), 0);
        // Starts out non-null, so the check passes only if GetRenderTargetObject writes a null.
        CSurface* remembered = plain;
        GetRenderTargetObject(&remembered);
        EXPECT_EQ(remembered, nullptr);
        // Kinds pick the formats of the device layer.
        CSurface* normal = CreatePlainSurface(4, 4, kSurfaceNormalFormat, nullptr);
        EXPECT_EQ(normal->GetFormat(), GetTextureFormat());
        CSurface* back = CreatePlainSurface(4, 4, kSurfaceBackBufferFormat, nullptr);
        EXPECT_EQ(back->GetFormat(), GetBackBufferFormat());
        // 9 is no known kind. The caller still gets an object, marked invalid, so creation is
        // judged by IsValid and not by a null pointer.
        CSurface* none = CreatePlainSurface(4, 4, 9, nullptr);
        EXPECT_EQ(none->IsValid(), 0);
        EXPECT_NE(started.fixture.LogText().find("Error Can't CreateSurface\n"), std::string::npos);
        // The failed surface is listed too: plain, normal, back and none.
        EXPECT_EQ(GetSurfaceList()->GetCount(), 4);
    });
}

// A plain surface in the back-buffer format whose pixel (x, y) is 0xFF000000 | y << 8 | x.
CSurface* Numbered(int width, int height) {
    // The writes below assume 4 bytes a pixel, which holds for the X8R8G8B8 back buffer of
    // Started.
    CSurface* s = CreatePlainSurface(width, height, kSurfaceBackBufferFormat, nullptr);
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(s->Lock(&bits, &pitch), 1);
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, so the row address is worked out on a byte pointer before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | std::uint32_t(y) << 8 | x;
    }
    s->Unlock();
    return s;
}

// Reads one 32-bit pixel under its own lock, so it must not be called while the test holds the
// back buffer. The unused top byte of X8R8G8B8 is forced to 0xFF, which lets results compare with
// the values Numbered writes.
std::uint32_t BackBufferPixel(int x, int y) {
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(LockBackBuffer(&bits, &pitch), 1);
    std::uint32_t v;
    std::memcpy(&v, static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, 4);
    UnlockBackBuffer();
    return v | 0xFF000000u;
}

TEST(SurfaceTest, CopiesAreClippedToTheTargetAndOutsideCopiesNothing) {
    InChild([] {
        Started started;
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
        CSurface* s = Numbered(100, 100);
        ClearTarget(0);
        d3d8_testing::CallRecorder recorder;
        s->CopyToRenderTarget(-10, 0, 0, 0, 100, 100);
        EXPECT_EQ(BackBufferPixel(0, 0), 0xFF00000Au);  // column 10 at x 0
        EXPECT_EQ(BackBufferPixel(89, 7), 0xFF000763u); // column 99 at x 89
        EXPECT_EQ(BackBufferPixel(90, 0), 0xFF000000u); // nothing beyond
        s->CopyToRenderTarget(600, 450, 0, 0, 100, 100);
        // 639 - 600 = 39 = 0x27 and 479 - 450 = 29 = 0x1D.
        EXPECT_EQ(BackBufferPixel(639, 479), 0xFF001D27u); // (39, 29)
        EXPECT_EQ(CountCalls(recorder, "CopyRects"), 2);
        // Direct3D refuses rectangles that leave a surface, so an OK result confirms that both
        // were cut before the call.
        for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("CopyRects")) {
            EXPECT_EQ(call.result, D3D_OK);
        }
        s->CopyToRenderTarget(640, 0, 0, 0, 100, 100);
        s->CopyToRenderTarget(-100, -5, 0, 0, 100, 100);
        EXPECT_EQ(CountCalls(recorder, "CopyRects"), 2); // nothing left to copy

        // And back: the target's rectangle into the surface, clipped to the surface.
        CSurface* into = CreatePlainSurface(8, 8, kSurfaceBackBufferFormat, nullptr);
        into->CopyFromRenderTarget(-2, -3, 0, 0, 20, 20);
        // Of the 40 x 30 source only 4 x 4 pixels fit from (4, 4) on, and they overwrite that
        // corner of the copy before.
        into->CopyFromBackBuffer(4, 4, 600, 450, 640, 480);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(into->Lock(&bits, &pitch), 1);
        auto at = [&](int x, int y) {
            std::uint32_t v;
            std::memcpy(&v, static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, 4);
            return v | 0xFF000000u;
        };
        EXPECT_EQ(at(0, 0), 0xFF00030Cu); // back buffer (2, 3) holds source (12, 3)
        EXPECT_EQ(at(4, 4), 0xFF000000u); // back buffer (600, 450) holds source (0, 0)
        // Surface (7, 7) is 3 past the start at (4, 4), so it reads back buffer (603, 453), which
        // holds source (3, 3).
        EXPECT_EQ(at(7, 7), 0xFF000303u);
        into->Unlock();
    });
}

// The object keeps its own locked mark. Lock refuses while it is set and Unlock does nothing while
// it is clear. This differs from LockBackBuffer, where a nested lock succeeds.
TEST(SurfaceTest, UnlockTwiceUnlocksOnceAndASecondLockIsRefused) {
    InChild([] {
        Started started;
        CSurface* s = CreatePlainSurface(4, 4, kSurfaceFullColorFormat, nullptr);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(s->Lock(&bits, &pitch), 1);
        EXPECT_EQ(pitch, 16);
        void* again = nullptr;
        EXPECT_EQ(s->Lock(&again, &pitch), 0);
        EXPECT_EQ(again, nullptr);
        s->Unlock();
        // A lock taken behind the object's back survives its second Unlock: that Unlock made
        // no UnlockRect call.
        D3DLOCKED_RECT locked;
        ASSERT_EQ(s->GetD3DSurface()->LockRect(&locked, nullptr, 0), D3D_OK);
        s->Unlock();
        // The direct lock is still in force, so Direct3D turns this one down. Had the second
        // Unlock reached the surface, it would have succeeded.
        EXPECT_EQ(s->GetD3DSurface()->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(s->GetD3DSurface()->UnlockRect(), D3D_OK);
        EXPECT_EQ(s->Lock(&bits, &pitch), 1);
        s->Unlock();
    });
}

// Direct3D cannot reset a device while render targets and depth buffers from the default pool
// exist, so RestoreDevice has to drop and recreate them. The CSurface objects stay the same, and
// callers can keep their pointers as long as they fetch GetD3DSurface anew.
TEST(SurfaceTest, RenderTargetsAndDepthBuffersSurviveARestore) {
    InChild([] {
        Started started;
        CSurface* target = CreateRenderTargetSurface(64, 32, nullptr);
        CSurface* depth = CreateDepthBuffer(640, 480, nullptr);
        ASSERT_EQ(target->IsValid(), 1);
        EXPECT_EQ(target->GetFormat(), GetBackBufferFormat());
        ASSERT_EQ(depth->SetDepthStencil(), 1);
        const std::int32_t usage = GetVideoMemoryUsage();
        RestoreDevice(1);
        EXPECT_EQ(IsExitRequested(), 0);
        EXPECT_EQ(target->IsValid(), 1);
        EXPECT_EQ(depth->IsValid(), 1);
        ASSERT_NE(target->GetD3DSurface(), nullptr);
        // Bytes taken off when the surfaces are dropped must be added once on recreation, or the
        // counter would drift with each restore.
        EXPECT_EQ(GetVideoMemoryUsage(), usage);
        IDirect3DSurface8* attached = nullptr;
        ASSERT_EQ(GetDevice()->GetDepthStencilSurface(&attached), D3D_OK);
        EXPECT_EQ(attached, depth->GetD3DSurface()); // the new depth surface is attached again
        attached->Release();
        EXPECT_EQ(target->SetRenderTarget(), 1);
        ResetRenderTarget();
    });
}

TEST(SurfaceTest, ALostSurfaceRefusesLocksAndCopiesAndAFailedResetClearsItsMarks) {
    InChild([] {
        Started started;
        CSurface* depth = CreateDepthBuffer(64, 64, nullptr);
        CSurface* target = CreateRenderTargetSurface(16, 16, nullptr);
        const std::int32_t before = GetVideoMemoryUsage();
        // Calls the loss handlers directly, so the surfaces are lost while the device itself still
        // works.
        target->OnLostDevice();
        depth->OnLostDevice();
        EXPECT_EQ(target->IsValid(), 1); // the valid mark stays while lost
        // A lost surface is therefore recognised by its null Direct3D surface and not by IsValid.
        EXPECT_EQ(target->GetD3DSurface(), nullptr);
        void* bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(target->Lock(&bits, &pitch), 0);
        EXPECT_EQ(depth->SetDepthStencil(), 0);
        EXPECT_EQ(target->SetRenderTarget(), 0);
        d3d8_testing::CallRecorder recorder;
        target->CopyToRenderTarget(0, 0, 0, 0, 16, 16);
        target->CopyFromBackBuffer(0, 0, 0, 0, 16, 16);
        EXPECT_EQ(CountCalls(recorder, "CopyRects"), 0);

        // The render target comes back; the depth buffer cannot (no device to make it on).
        target->OnResetDevice();
        EXPECT_NE(target->GetD3DSurface(), nullptr);
        IDirect3DDevice8* device = GetDevice();
        // The extra reference keeps the device object alive past DestroyDirectXGraphics while the
        // render target still owns a surface made on it. It is given back last.
        device->AddRef();
        DestroyDirectXGraphics();
        depth->OnResetDevice();
        EXPECT_EQ(depth->IsValid(), 0);
        EXPECT_EQ(depth->GetD3DSurface(), nullptr);
        EXPECT_EQ(depth->SetDepthStencil(), 0);                 // no longer a depth buffer
        // 64 x 64 x 2 = 8192 bytes leave the counter when the reset fails. The render target's
        // bytes are still counted here.
        EXPECT_EQ(GetVideoMemoryUsage(), before - 64 * 64 * 2); // its bytes left the counter
        depth->Release();
        EXPECT_EQ(GetVideoMemoryUsage(), before - 64 * 64 * 2); // and only once
        target->Release();
        device->Release();
    });
}

TEST(SurfaceTest, FromFileLoadsWithTheColourKeyAndReportsWhatWentWrong) {
    InChild([] {
        Started started;
        test_support::TempDir dir;
        // An ordinary colour, the colour used as key, and white.
        const image_test::Picture picture{3, 1, {0xFF8743C7, 0xFF0000FF, 0xFFFFFFFF}};
        const std::string good = dir.File("good.bmp");
        const std::string bmp = image_test::MakeBmp(picture, {});
        ASSERT_TRUE(test_support::WriteFileBytes(good, bmp));
        const std::string cut = dir.File("cut.bmp");
        // Four bytes short at the end: the headers stay readable and the pixel data runs out.
        ASSERT_TRUE(test_support::WriteFileBytes(cut, bmp.substr(0, bmp.size() - 4)));

        CSurface* s =
            CreateSurfaceFromFile(good.c_str(), kSurfaceNormalFormat, 0xFF0000FF, nullptr);
        ASSERT_EQ(s->IsValid(), 1);
        ASSERT_EQ(s->GetFormat(), D3DFMT_A1R5G5B5); // Normal on the default adapter
        EXPECT_EQ(s->GetWidth(), 3);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(s->Lock(&bits, &pitch), 1);
        std::uint16_t row[3];
        std::memcpy(row, bits, sizeof(row));
        s->Unlock();
        // Each channel drops from 8 to 5 bits: 0x87 gives 16, 0x43 gives 8 and 0xC7 gives 24. With
        // the alpha bit 0x8000 the texel is 0xC118.
        EXPECT_EQ(row[0], 0x8000 | 16u << 10 | 8u << 5 | 24u);
        EXPECT_EQ(row[1], 0u); // the key: alpha 0
        EXPECT_EQ(row[2], 0xFFFFu);
        EXPECT_NE(started.fixture.LogText().find(good + " / [3x1] / [A1R5G5B5] / "),
                  std::string::npos);

        CSurface* missing = CreateSurfaceFromFile(dir.File("none.bmp").c_str(), 4, 0, nullptr);
        EXPECT_EQ(missing->IsValid(), 0);
        EXPECT_EQ(missing->GetD3DSurface(), nullptr);
        EXPECT_NE(started.fixture.LogText().find("none.bmp / Error Can't FoundFile\n"),
                  std::string::npos);
        int steps = 0;
        // The callback captures nothing, so it reaches the local count through a static pointer,
        // which must be set before the load starts.
        static int* stepCounter = nullptr;
        stepCounter = &steps;
        CSurface* broken = CreateSurfaceFromFile(cut.c_str(), 4, 0, [](int) { ++*stepCounter; });
        EXPECT_EQ(broken->IsValid(), 0);
        // A missing file leaves no Direct3D surface, while a damaged one leaves an empty one.
        // IsValid is 0 in both cases, so a surface pointer alone does not mean that a picture was
        // loaded.
        EXPECT_NE(broken->GetD3DSurface(), nullptr); // the surface stays, without a picture
        EXPECT_GE(steps, 1);
        EXPECT_NE(started.fixture.LogText().find("cut.bmp / Error Not LoadFile\n"),
                  std::string::npos);
    });
}

} // namespace
