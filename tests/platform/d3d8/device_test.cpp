// The device's object rules: creation, resources, scenes, presentation, loss and reset,
// and the call recorder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "d3d8/presenter.h"
#include "device_fixture.h"

namespace {

using d3d8_test::DeviceTest;
using d3d8_test::TexturedVertex;
using d3d8_test::WindowedParameters;
using d3d8_internal::AdapterProfile;
using d3d8_internal::DefaultAdapterProfile;
using d3d8_testing::AdapterFaults;

// The wrong version is tried before the fault is installed, so that refusal comes from the version
// number alone. The second call has the right version and fails through the profile.
TEST(Direct3DTest, RefusesOtherSdkVersionsAndProfileFailure) {
    EXPECT_EQ(Direct3DCreate8(120), nullptr);
    d3d8_testing::ScopedAdapterProfile scoped(DefaultAdapterProfile(),
                                              {.direct3DCreateFails = true});
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
}

TEST(Direct3DTest, DefaultAdapterReportsModesFormatsAndCaps) {
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    // The desktop mode is expected to follow the system metrics and not the adapter's list of
    // modes, which starts at 640.
    EXPECT_EQ(desktop.Width, UINT(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(desktop.Height, UINT(GetSystemMetrics(SM_CYSCREEN)));
    // Two modes mean valid indices 0 and 1, so index 2 below is the first one past the end.
    ASSERT_EQ(d3d->GetAdapterModeCount(0), 2u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 640u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    ASSERT_EQ(d3d->EnumAdapterModes(0, 1, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d->EnumAdapterModes(0, 2, &mode), D3DERR_INVALIDCALL);
    // These are the consecutive D3DFORMAT values from D3DFMT_A8R8G8B8 (21) to D3DFMT_A4R4G4B4
    // (26). The formats in the next loop lie outside that run and must be refused as textures.
    for (D3DFORMAT format : {21u, 22u, 23u, 24u, 25u, 26u}) {
        EXPECT_EQ(
            d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, format),
            D3D_OK)
            << format;
    }
    for (D3DFORMAT format : {D3DFMT_R8G8B8, D3DFMT_X4R4G4B4, D3DFMT_P8, D3DFMT_DXT1}) {
        EXPECT_EQ(
            d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, format),
            D3DERR_NOTAVAILABLE)
            << format;
    }
    D3DCAPS8 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWRASTERIZATION);
    EXPECT_FALSE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    // What the software vertex stage does: vs.1.1 with 96 constants, 8 lights, 4 clip
    // planes, no vertex blending; no pixel shaders.
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    EXPECT_EQ(caps.MaxVertexShaderConst, 96u);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
    EXPECT_EQ(caps.MaxUserClipPlanes, 4u);
    EXPECT_EQ(caps.MaxVertexBlendMatrices, 0u);
    EXPECT_EQ(caps.PixelShaderVersion, 0u);
    D3DADAPTER_IDENTIFIER8 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_EQ(id.WHQLLevel, 0u);
    // A count of zero shows that none of the queries above kept a reference to the object.
    EXPECT_EQ(d3d->Release(), 0u);
}

// Device kinds: hardware vertex processing needs hardware T&L in the caps; the profile can
// refuse any kind.
TEST(Direct3DTest, CreateDeviceByKind) {
    struct Case {
        D3DDEVTYPE type;
        DWORD flags;
        bool hardwareTnL;
        // Index into the profile's createDeviceFails switches, or -1 for no fault. The rows use 2
        // for a HAL device with software vertex processing and 3 for a reference device.
        int refused;
        HRESULT expected;
    };
    const DWORD hw = D3DCREATE_HARDWARE_VERTEXPROCESSING, sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // Two kinds of refusal are told apart. A request that contradicts the caps, or that names no
    // vertex processing at all as in the last row, gives D3DERR_INVALIDCALL, while a kind switched
    // off by the profile gives D3DERR_NOTAVAILABLE.
    const Case cases[] = {
        {D3DDEVTYPE_HAL, hw | D3DCREATE_PUREDEVICE, false, -1, D3DERR_INVALIDCALL},
        {D3DDEVTYPE_HAL, hw, false, -1, D3DERR_INVALIDCALL},
        {D3DDEVTYPE_HAL, hw, true, -1, D3D_OK},
        {D3DDEVTYPE_HAL, sw, false, -1, D3D_OK},
        {D3DDEVTYPE_HAL, sw | D3DCREATE_MULTITHREADED, false, -1, D3D_OK},
        {D3DDEVTYPE_HAL, sw, false, 2, D3DERR_NOTAVAILABLE},
        {D3DDEVTYPE_REF, sw, false, -1, D3D_OK},
        {D3DDEVTYPE_REF, sw, false, 3, D3DERR_NOTAVAILABLE},
        {D3DDEVTYPE_HAL, 0, false, -1, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        AdapterProfile profile = DefaultAdapterProfile();
        // This one caps bit is the only difference between the plain hardware row that fails and
        // the one that succeeds.
        if (c.hardwareTnL) profile.caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        AdapterFaults faults;
        if (c.refused >= 0) faults.createDeviceFails[c.refused] = true;
        // Must exist before Direct3DCreate8 in each round. It ends with the loop body, after the
        // objects are released, so one row's faults do not reach the next.
        d3d8_testing::ScopedAdapterProfile scoped(profile, faults);
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params = WindowedParameters(32, 32);
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(0, c.type, nullptr, c.flags, &params, &device), c.expected)
            << c.type << " " << c.flags;
        // The pointer must agree with the result: set on success, still null after a refusal.
        EXPECT_EQ(device != nullptr, c.expected == D3D_OK);
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u);
        }
        d3d->Release();
    }
}

// Full screen needs a listed mode; a window needs the desktop's format.
TEST(Direct3DTest, PresentParametersFollowTheAdapter) {
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    struct Case {
        BOOL windowed;
        UINT width;
        D3DFORMAT format;
        HRESULT expected;
    };
    // The adapter lists 640 x 480 in R5G6B5 and X8R8G8B8. Full screen in 800 x 600 fails although
    // the format is listed, whereas a window of that size works because windows are not held to
    // the list. R5G6B5 turns the result around: fine for full screen, refused in a window on an
    // X8R8G8B8 desktop.
    const Case cases[] = {{FALSE, 640, D3DFMT_R5G6B5, D3D_OK},
                          {FALSE, 640, D3DFMT_X8R8G8B8, D3D_OK},
                          {FALSE, 640, D3DFMT_X1R5G5B5, D3DERR_INVALIDCALL},
                          {FALSE, 640, D3DFMT_UNKNOWN, D3DERR_INVALIDCALL},
                          {FALSE, 800, D3DFMT_R5G6B5, D3DERR_INVALIDCALL},
                          {TRUE, 800, D3DFMT_X8R8G8B8, D3D_OK},
                          {TRUE, 800, D3DFMT_R5G6B5, D3DERR_INVALIDCALL}};
    for (const Case& c : cases) {
        // The height follows from a 4:3 picture: 640 gives 480 and 800 gives 600.
        D3DPRESENT_PARAMETERS params = WindowedParameters(c.width, c.width * 3 / 4);
        params.Windowed = c.windowed;
        params.BackBufferFormat = c.format;
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &params, &device),
                  c.expected)
            << c.windowed << " " << c.width << " " << c.format;
        if (device != nullptr) device->Release();
    }
    d3d->Release();
}

// The counts are exact, so an extra reference taken inside the device would show here. The device
// itself starts with the fixture's single reference.
TEST_F(DeviceTest, DeviceHoldsItsDirect3DObject) {
    EXPECT_EQ(d3d->AddRef(), 3u); // ours, the device's, this one
    EXPECT_EQ(d3d->Release(), 2u);
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
}

TEST_F(DeviceTest, DefaultStatesAreDirect3DEights) {
    struct Case {
        DWORD state, value;
    };
    // D3DRS_ZENABLE starts as D3DZB_FALSE because the fixture's device has no automatic depth
    // buffer; with one, Direct3D 8 starts it as D3DZB_TRUE. Adding a depth buffer to the fixture
    // would change this row.
    const Case render[] = {{D3DRS_ZENABLE, D3DZB_FALSE},     {D3DRS_ZWRITEENABLE, TRUE},
                           {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},  {D3DRS_CULLMODE, D3DCULL_CCW},
                           {D3DRS_ALPHABLENDENABLE, FALSE},  {D3DRS_SRCBLEND, D3DBLEND_ONE},
                           {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
                           {D3DRS_LIGHTING, TRUE},           {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
                           {D3DRS_FILLMODE, D3DFILL_SOLID},  {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
                           {D3DRS_BLENDOP, D3DBLENDOP_ADD},  {D3DRS_COLORWRITEENABLE, 0xF}};
    for (const Case& c : render) {
        DWORD value = 0;
        ASSERT_EQ(device->GetRenderState(c.state, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "render state " << c.state;
    }
    struct StageCase {
        DWORD stage, type, value;
    };
    // Only stage 0 is active at the start, and stage 1 is disabled. Each stage reads the
    // coordinate set of its own number, hence 3 for stage 3.
    const StageCase stages[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {2, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {2, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {3, D3DTSS_TEXCOORDINDEX, 3},         {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},
        {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},  {1, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP}};
    for (const StageCase& c : stages) {
        DWORD value = 0;
        ASSERT_EQ(device->GetTextureStageState(c.stage, c.type, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "stage " << c.stage << " type " << c.type;
    }
    D3DVIEWPORT8 viewport;
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    // The viewport starts as large as the fixture's 16 x 16 back buffer.
    EXPECT_EQ(viewport.Width, 16u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    // A state number outside the range must be refused instead of being stored.
    EXPECT_EQ(device->SetRenderState(256, 0), D3DERR_INVALIDCALL);
}

// A refused BeginScene or EndScene must leave the scene state as it was. So one EndScene closes
// the scene after the doubled BeginScene, and a fresh pair still works at the end.
TEST_F(DeviceTest, NestedScenesFail) {
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DeviceTest, PresentKeepsTheFrameInMemory) {
    Clear(0xFF123456);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const d3d8_testing::PresentedFrame frame = d3d8_testing::LastPresentedFrame(device);
    EXPECT_EQ(frame.presentCount, 1);
    EXPECT_EQ(frame.width, 16u);
    EXPECT_EQ(frame.format, D3DFMT_X8R8G8B8);
    // The last pixel of the 16 x 16 frame, so a copy that stops short would be noticed.
    EXPECT_EQ(frame.Pixel(15, 15), 0xFF123456u);
    Clear(0); // the presented copy stays
    EXPECT_EQ(d3d8_testing::LastPresentedFrame(device).Pixel(0, 0), 0xFF123456u);
}

// The adapter loses the device on the Present after one; a lost device is reset back.
TEST_F(DeviceTest, LostOnTheNextPresentFromTheProfile) {
    // With one Present allowed, the first succeeds and the second reports the loss. The adapter
    // itself is not away, so TestCooperativeLevel already asks for a Reset, but Present goes on
    // failing until that Reset is done.
    Create(DefaultAdapterProfile(), WindowedParameters(16, 16), {.presentsBeforeLoss = 1});
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Lost devices accept drawing and draw nothing.
    Clear(0xFFFFFFFF);
    // DrawQuad asserts D3D_OK on its calls, so this line also checks that a lost device accepts
    // them.
    DrawQuad(0, 0, 16, 16, 0, 0xFFFFFFFF);
    // White would mean that the Clear or the quad had reached the target. The 0xFF alpha is added
    // by Pixel.
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Only the first and the last Present count. The two refused ones do not, and Reset neither
    // clears the counter nor starts the loss again.
    EXPECT_EQ(d3d8_testing::LastPresentedFrame(device).presentCount, 2);
}

// A full-screen device is lost while its window is out of focus; a windowed one is not.
TEST_F(DeviceTest, FullScreenDeviceIsLostWithTheWindowFocus) {
    // The handle is a mere number that belongs to no window. It serves to match the focus notices
    // below with the device's hDeviceWindow.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    D3DPRESENT_PARAMETERS full = WindowedParameters(640, 480);
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_R5G6B5;
    full.hDeviceWindow = window;
    Create(DefaultAdapterProfile(), full);
    // A focus change of a different window must leave this device alone, so the handle has to be
    // compared and not just the event noticed.
    d3d8_internal::NotifyWindowFocus(nullptr, false); // another window
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    d3d8_internal::NotifyWindowFocus(window, false);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // While the focus is away the answer is D3DERR_DEVICELOST, which means that a Reset cannot
    // work yet. The next line confirms it with the full-screen parameters that Create kept in
    // `params`.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    // Getting the focus back does not restore the device. It only moves it to the state in which
    // Reset is accepted.
    d3d8_internal::NotifyWindowFocus(window, true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Back to a window: the window format must be the desktop's.
    D3DPRESENT_PARAMETERS windowed = WindowedParameters(640, 480);
    windowed.hDeviceWindow = window;
    // The parameters now carry X8R8G8B8 in place of the full-screen R5G6B5, as a window needs the
    // desktop's format.
    ASSERT_EQ(device->Reset(&windowed), D3D_OK);
    // The same notice that lost the full-screen device has no effect once it is windowed.
    d3d8_internal::NotifyWindowFocus(window, false);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
    // The display mode is the desktop's again, so the 16-bit mode ended with the Reset.
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

// A presenter that cannot show the picture loses the device until it can again.
TEST_F(DeviceTest, PresenterLossLastsUntilThePresenterIsAvailable) {
    // Shared by the test and the presenter: the test flips `available`, and the presenter counts
    // the pictures it showed.
    struct Screen {
        bool available = true;
        int shown = 0;
    } screen;
    class FakePresenter final : public d3d8_internal::Presenter {
    public:
        explicit FakePresenter(Screen& screen) : screen_(screen) {}
        HRESULT Present(const d3d8_internal::FrameView&, const RECT*, const RECT*, HWND) override {
            // Returns before the counter, so a refused Present does not count as shown.
            if (!screen_.available) return D3DERR_DEVICELOST;
            ++screen_.shown;
            return D3D_OK;
        }
        void Configure(const D3DPRESENT_PARAMETERS&) override {}
        // Present alone could not tell the device when the screen is back. This lets
        // TestCooperativeLevel and Reset give their answers without showing a picture.
        bool Available() const override { return screen_.available; }

    private:
        // A reference, so a change made by the test reaches the presenter that the device already
        // owns.
        Screen& screen_;
    };
    // The factory has to be in place before Create, because the device from SetUp was made without
    // it. It is emptied straight after, so devices made later do not get this fake.
    d3d8_internal::SetPresenterFactory([&](HWND, const D3DPRESENT_PARAMETERS&) {
        return std::make_unique<FakePresenter>(screen);
    });
    Create(DefaultAdapterProfile(), WindowedParameters(16, 16));
    d3d8_internal::SetPresenterFactory({});
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Present is called before the other two, so the loss is discovered by the presenter's own
    // result. As long as the screen is away, Reset is refused as well.
    screen.available = false;
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    // A screen that is back makes Reset possible but does not bring the device back by itself: the
    // next Present still fails.
    screen.available = true;
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The first and the last Present. The factory was already empty at the Reset, so the second
    // picture shows that the device kept its presenter through it.
    EXPECT_EQ(screen.shown, 2);
}

TEST_F(DeviceTest, HeldLossRefusesResetUntilReleased) {
    // With true the loss is held: the device stays in the state where Reset is refused, until
    // ReleaseHeldLoss moves it on to D3DERR_DEVICENOTRESET.
    d3d8_testing::LoseDevice(device, true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    d3d8_testing::ReleaseHeldLoss(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The next two calls to Reset fail and the third goes through. The device stays lost in
    // between.
    d3d8_testing::SetResetFailures(device, 2);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

// Reset fails while the application holds a default-pool resource (or the back buffer),
// and restores every default state when it succeeds.
TEST_F(DeviceTest, ResetFailsWhileDefaultPoolResourcesLive) {
    IDirect3DTexture8* managed = nullptr;
    // Stays alive through the whole test to show that a managed texture does not stand in the way
    // of Reset.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &managed),
              D3D_OK);
    IDirect3DTexture8* pooled = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, &pooled), D3D_OK);
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);

    // These values differ from the defaults, otherwise the checks after the Reset would pass even
    // if nothing had been restored.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTexture(0, managed);
    device->SetRenderTarget(nullptr, depth);
    depth->Release(); // still attached: the device's binding does not block Reset

    // Here both the default-pool texture and the back buffer are held. Releasing the texture alone
    // is not enough, as the next call shows.
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    pooled->Release();
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL); // the back buffer is still held
    back->Release();
    ASSERT_EQ(device->Reset(&params), D3D_OK);

    DWORD value = 0;
    device->GetRenderState(D3DRS_ZFUNC, &value);
    EXPECT_EQ(value, D3DCMP_LESSEQUAL);
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_DISABLE);
    // Starts as a non-null pointer, so the null found afterwards must have been written by
    // GetTexture.
    IDirect3DBaseTexture8* bound = managed;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    IDirect3DSurface8* attached = nullptr;
    // The depth buffer was attached by the test, and `params` asks for none, so the Reset leaves
    // the device without one.
    EXPECT_EQ(device->GetDepthStencilSurface(&attached), D3DERR_NOTFOUND);
    EXPECT_EQ(attached, nullptr);
    EXPECT_EQ(managed->Release(), 0u); // the binding went with the reset
}

TEST_F(DeviceTest, RenderTargetsAndDepthBuffersAreChecked) {
    IDirect3DSurface8* image = nullptr;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* small = nullptr;
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_X8R8G8B8, &image), D3D_OK);
    ASSERT_EQ(device->CreateRenderTarget(8, 8, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, TRUE, &target),
              D3D_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, &small),
              D3D_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    // An image surface can serve neither as render target nor, in the next line, as depth buffer.
    EXPECT_EQ(device->SetRenderTarget(image, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(nullptr, image), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(nullptr, small), D3DERR_INVALIDCALL); // smaller than 16 x 16
    // The 4 x 4 depth buffer is smaller than the 8 x 8 target. The next call passes with a depth
    // buffer of equal size, although the colour format has 16 bits and the depth format 32.
    ASSERT_EQ(device->SetRenderTarget(target, small), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->SetRenderTarget(target, depth), D3D_OK);
    D3DVIEWPORT8 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 8u); // a new target resets the viewport to its size
    const D3DVIEWPORT8 tooBig{0, 0, 16, 16, 0.0f, 1.0f};
    // The 16 x 16 viewport would have fitted the back buffer but reaches outside the 8 x 8 target
    // that is set now.
    EXPECT_EQ(device->SetViewport(&tooBig), D3DERR_INVALIDCALL);
    IDirect3DSurface8* got = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&got), D3D_OK);
    EXPECT_EQ(got, depth);
    // The getters add a reference, so each surface fetched into `got` has to be released again.
    got->Release();
    // Depth and stencil clear separately in a D24S8 buffer.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.5f, 7), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(nullptr, nullptr), D3D_OK); // detaches depth only
    ASSERT_EQ(device->GetRenderTarget(&got), D3D_OK);
    EXPECT_EQ(got, target);
    got->Release();
    EXPECT_EQ(device->GetDepthStencilSurface(&got), D3DERR_NOTFOUND);
    // With the depth buffer detached there is no stencil to clear, so the call is refused instead
    // of being ignored.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.5f, 7), D3DERR_INVALIDCALL);
    image->Release();
    target->Release();
    small->Release();
    depth->Release();
}

// The counts returned to the application leave out the device's binding. A result of zero
// therefore does not mean that the texture is gone while it is still bound.
TEST_F(DeviceTest, BoundTextureHoldsAReference) {
    IDirect3DTexture8* texture =
        MakeTexture(1, 1, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>{0xFF00FF00u});
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u); // the application's last reference
    // Drawing after the application's last release shows that the binding alone keeps the pixels
    // alive.
    DrawQuad(0, 0, 4, 4, 0, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    IDirect3DBaseTexture8* bound = nullptr;
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    ASSERT_NE(bound, nullptr);
    // GetTexture had added one reference, and releasing it brings the count back to zero while the
    // texture stays bound.
    EXPECT_EQ(bound->Release(), 0u);
    device->SetTexture(0, nullptr); // frees it
}

TEST_F(DeviceTest, LockRulesFollowPoolAndUsage) {
    D3DLOCKED_RECT locked;
    IDirect3DTexture8* pooled = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, &pooled), D3D_OK);
    // A default-pool texture without D3DUSAGE_DYNAMIC cannot be locked. The same call on the
    // dynamic texture below succeeds.
    EXPECT_EQ(pooled->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DTexture8* dynamic = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT,
                                    &dynamic),
              D3D_OK);
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Four pixels of two bytes each, with no padding at the end of the row.
    EXPECT_EQ(locked.Pitch, 8);
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL); // locked twice
    EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
    EXPECT_EQ(dynamic->UnlockRect(0), D3DERR_INVALIDCALL);
    // The right edge 5 lies beyond the width of 4, although the rectangle starts inside.
    const RECT outside{2, 2, 5, 3};
    EXPECT_EQ(dynamic->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    const RECT inside{1, 2, 3, 4};
    IDirect3DSurface8* level = nullptr;
    ASSERT_EQ(dynamic->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(level->LockRect(&locked, &inside, 0), D3D_OK);
    D3DLOCKED_RECT whole;
    // The rectangle's lock must end before the whole level can be locked. The pointer saved in
    // `locked` is only compared afterwards, not read through.
    level->UnlockRect();
    level->LockRect(&whole, nullptr, 0);
    // A partial lock points at the first pixel of its rectangle. For left 1 and top 2 that is two
    // rows of 8 bytes plus one pixel of 2 bytes, 18 bytes in.
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits) - static_cast<std::uint8_t*>(whole.pBits),
              2 * 8 + 1 * 2);
    level->UnlockRect();
    EXPECT_EQ(level->Release(), 1u); // the level counts with its texture
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    // D3DFMT_D16 is not a lockable depth format, so even a lock without a rectangle is refused.
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    depth->Release();
    pooled->Release();
    dynamic->Release();
}

TEST_F(DeviceTest, TextureCreationChecksFormatSizeAndMemory) {
    IDirect3DTexture8* texture = nullptr;
    // Each of the four calls has one thing wrong: an unsupported format, a width beyond the limit,
    // three mip levels, and a width of zero. An 8 x 8 texture could have up to four levels, so the
    // third call is refused for asking for more than one.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_X4R4G4B4, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4096, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(8, 8, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    // Any non-null pointer would do here. It is never followed and only makes visible that the
    // failed call overwrites it with null.
    IDirect3DSurface8* surface = reinterpret_cast<IDirect3DSurface8*>(&texture);
    EXPECT_EQ(device->CreateImageSurface(16385, 1, D3DFMT_A8R8G8B8, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface, nullptr); // a failed creation leaves no stale pointer

    AdapterProfile profile = DefaultAdapterProfile();
    // 1024 bytes for the 16 x 16 back buffer in 32 bits plus 8192 bytes for a 64 x 64 texture in
    // 16 bits. Changing the size in the Create below upsets this sum.
    profile.textureMemoryBytes = 16 * 16 * 4 + 64 * 64 * 2; // the back buffer and one texture
    profile.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    Create(profile, WindowedParameters(16, 16));
    // With the power-of-two cap set, the width of 48 is refused, and the next line shows that the
    // failed call used up no memory.
    EXPECT_EQ(device->CreateTexture(48, 64, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetAvailableTextureMem(), 64u * 64 * 2);
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), 0u);
    IDirect3DTexture8* second = nullptr;
    // After the 64 x 64 texture nothing is left, so even a texture of one pixel must fail, and
    // with the memory error rather than D3DERR_INVALIDCALL.
    EXPECT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, &second),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &second),
              D3D_OK); // managed textures live in system memory
    second->Release();
    texture->Release();
    // Releasing the default-pool texture gives its 8192 bytes back.
    EXPECT_EQ(device->GetAvailableTextureMem(), 64u * 64 * 2);
}

// A test can make one creation of a kind fail after so many successes.
TEST_F(DeviceTest, CreationFaultsRefuseOneCreationOfTheirKind) {
    using d3d8_testing::CreationKind;
    IDirect3DTexture8* textures[3] = {};
    // The 1 lets one creation of this kind succeed before the refusal. The calls below run in that
    // order: default pool, not counted; system memory, succeeds; system memory, refused; system
    // memory, succeeds again.
    d3d8_testing::FailCreation(device, CreationKind::kSystemMemoryTexture, 1);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &textures[0]),
              D3D_OK); // another pool is not counted
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &textures[1]),
              D3D_OK);
    IDirect3DTexture8* refused = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &refused),
              E_OUTOFMEMORY);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &textures[2]),
              D3D_OK); // once only
    // Without a number the very next creation of the kind fails.
    d3d8_testing::FailCreation(device, CreationKind::kDefaultPoolTexture);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &refused),
              E_OUTOFMEMORY);
    IDirect3DSurface8* surface = nullptr;
    d3d8_testing::FailCreation(device, CreationKind::kImageSurface);
    EXPECT_EQ(device->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &surface), E_OUTOFMEMORY);
    EXPECT_EQ(surface, nullptr);
    // All three slots are filled by now. The refused creations went to `refused`, which holds
    // nothing to release.
    for (IDirect3DTexture8* texture : textures)
        texture->Release();
}

// CopyRects copies rectangles between surfaces of one format and refuses anything that
// would reach outside either surface, copying nothing then.
TEST_F(DeviceTest, CopyRectsChecksFormatsAndBounds) {
    IDirect3DSurface8* source = nullptr;
    IDirect3DSurface8* dest = nullptr;
    IDirect3DSurface8* other = nullptr;
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_R5G6B5, &source), D3D_OK);
    ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &dest), D3D_OK);
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_A1R5G5B5, &other), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each source pixel holds its own position, y * 8 + x, so a copied value tells where
            // it came from.
            const std::uint16_t v = std::uint16_t(y * 8 + x);
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 2, &v, 2);
        }
    }
    source->UnlockRect();

    struct Case {
        RECT rect;
        POINT point;
        HRESULT expected;
    };
    // The source is 8 x 8 and the destination 4 x 4. Only the first row copies: two by two pixels
    // from (2, 3) to (1, 1). The refused ones, in order: column 5 of 4 in the destination, right
    // edge 9 of 8 in the source, a negative left edge, an empty rectangle, a reversed one, and a
    // negative destination point.
    const Case cases[] = {
        {{2, 3, 4, 5}, {1, 1}, D3D_OK},
        {{0, 0, 4, 4}, {1, 0}, D3DERR_INVALIDCALL},
        {{6, 6, 9, 7}, {0, 0}, D3DERR_INVALIDCALL},
        {{-1, 0, 2, 2}, {0, 0}, D3DERR_INVALIDCALL},
        {{2, 2, 2, 4}, {0, 0}, D3DERR_INVALIDCALL},
        {{3, 2, 1, 4}, {0, 0}, D3DERR_INVALIDCALL},
        {{0, 0, 1, 1}, {-1, 0}, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device->CopyRects(source, &c.rect, 1, dest, &c.point), c.expected)
            << c.rect.left << "," << c.rect.top << " -> " << c.point.x << "," << c.point.y;
    }
    // The formats differ, although both have 16 bits per pixel and the sizes are equal, so the
    // format alone decides. In the next line the formats agree, but the whole 8 x 8 source does
    // not fit.
    EXPECT_EQ(device->CopyRects(source, nullptr, 0, other, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CopyRects(source, nullptr, 0, dest, nullptr), D3DERR_INVALIDCALL);

    ASSERT_EQ(dest->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto at = [&](int x, int y) {
        std::uint16_t v;
        std::memcpy(&v, static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 2, 2);
        return v;
    };
    // Destination (1, 1) comes from source (2, 3), which holds 26, and (2, 2) from source (3, 4),
    // which holds 35.
    EXPECT_EQ(at(1, 1), 3 * 8 + 2);
    EXPECT_EQ(at(2, 2), 4 * 8 + 3);
    EXPECT_EQ(at(0, 0), 0); // untouched by the refused copies
    // The refused 4 x 4 copy to (1, 0) would have put 26 here, had it been cut to fit instead of
    // dropped.
    EXPECT_EQ(at(3, 3), 0);
    dest->UnlockRect();
    source->Release();
    dest->Release();
    other->Release();
}

TEST_F(DeviceTest, UpdateTextureUploadsSystemMemoryToDefaultPool) {
    IDirect3DTexture8* staging =
        MakeTexture(2, 1, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu},
                    D3DPOOL_SYSTEMMEM);
    IDirect3DTexture8* pooled = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pooled), D3D_OK);
    IDirect3DTexture8* smaller = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &smaller),
              D3D_OK);
    // Dirty rectangles are checked; the upload copies the whole level anyway.
    const RECT inside{0, 0, 2, 1}, outside{1, 0, 3, 1};
    EXPECT_EQ(staging->AddDirtyRect(nullptr), D3D_OK);
    EXPECT_EQ(pooled->AddDirtyRect(&inside), D3D_OK);
    EXPECT_EQ(pooled->AddDirtyRect(&outside), D3DERR_INVALIDCALL);
    // The levels must have the same size. The next call swaps the roles and is refused too, as the
    // source has to be in system memory and the destination in the default pool.
    EXPECT_EQ(device->UpdateTexture(staging, smaller), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->UpdateTexture(pooled, staging), D3DERR_INVALIDCALL);
    // Bound before the upload, so the second draw also shows that a bound texture picks up new
    // contents without being set again.
    device->SetTexture(0, pooled);
    DrawQuad(0, 0, 2, 1, 0, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u); // a new texture holds zeros
    ASSERT_EQ(device->UpdateTexture(staging, pooled), D3D_OK);
    DrawQuad(0, 0, 2, 1, 0, 0xFFFFFFFF);
    // The quad is as large as the texture, so with point sampling each pixel shows one texel: u is
    // 0 at the first pixel and 0.5, the second texel, at the next.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
    // Taking the binding away lets the release below be the last one for `pooled`.
    device->SetTexture(0, nullptr);
    staging->Release();
    pooled->Release();
    smaller->Release();
}

// Vertex and index buffers draw like user pointers; indices beyond the buffer are refused.
TEST_F(DeviceTest, BuffersDrawAndIndicesAreChecked) {
    IDirect3DVertexBuffer8* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(TexturedVertex), D3DUSAGE_WRITEONLY,
                                         d3d8_test::kTexturedFvf, D3DPOOL_DEFAULT, &vertices),
              D3D_OK);
    BYTE* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    const TexturedVertex quad[4] = {{0, 0, 0, 1, 0xFF00FF00, 0, 0},
                                    {4, 0, 0, 1, 0xFF00FF00, 1, 0},
                                    {0, 4, 0, 1, 0xFF00FF00, 0, 1},
                                    {4, 4, 0, 1, 0xFF00FF00, 1, 1}};
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    // The buffer is exactly as large as the quad, so the same size from byte 8 on runs 8 bytes
    // past the end.
    EXPECT_EQ(vertices->Lock(8, sizeof(quad), &data, 0), D3DERR_INVALIDCALL);
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
    ASSERT_EQ(indices->Lock(0, 12, &data, 0), D3D_OK);
    const std::uint16_t list[6] = {0, 1, 2, 2, 1, 4}; // 4 is out of range
    std::memcpy(data, list, sizeof(list));
    indices->Unlock();

    device->SetVertexShader(d3d8_test::kTexturedFvf);
    // The vertex format is set but no buffer is bound, so there is nothing to read vertices from.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL); // no stream
    ASSERT_EQ(device->SetStreamSource(0, vertices, sizeof(TexturedVertex)), D3D_OK);
    ASSERT_EQ(device->SetIndices(indices, 0), D3D_OK);
    // Asks for both triangles with vertices 0 to 3 allowed. The second triangle uses index 4, and
    // the whole call fails before the first triangle is drawn.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(Pixel(3, 3), 0xFF000000u); // nothing of the refused draw
    // The first triangle alone uses valid indices. It covers the upper left half of the square, so
    // (0, 0) is green and (3, 3) stays black.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 3), 0xFF000000u);
    // Two strip triangles need four vertices. Starting at vertex 1 they would reach vertex 4, one
    // past the last.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL); // the default-pool buffer
    vertices->Release();
    indices->Release();
    // The vertex buffer is still the device's stream source here, but only the application's own
    // reference blocked the Reset. The managed index buffer would not have blocked it.
    EXPECT_EQ(device->Reset(&params), D3D_OK);
}

// A dynamic buffer refilled under DISCARD each frame: the recorder sees the vertices that
// DrawPrimitive reads, and with the discard fill on, what was not written again is gone.
TEST_F(DeviceTest, DiscardLocksAndRecordedStreamDraws) {
    IDirect3DVertexBuffer8* vertices = nullptr;
    // Room for six vertices, of which only the first three are written. The draws below rely on
    // that difference.
    ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(TexturedVertex),
                                         D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                         d3d8_test::kTexturedFvf, D3DPOOL_DEFAULT, &vertices),
              D3D_OK);
    const TexturedVertex triangle[3] = {{0, 0, 0, 1, 0xFF0000FF, 0, 0},
                                        {4, 0, 0, 1, 0xFF0000FF, 1, 0},
                                        {0, 4, 0, 1, 0xFF0000FF, 0, 1}};
    BYTE* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, sizeof(triangle), &data, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(data, triangle, sizeof(triangle));
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    ASSERT_EQ(device->SetStreamSource(0, vertices, sizeof(TexturedVertex)), D3D_OK);
    {
        // The recorder lives in its own block, so it takes in these two draws and not the calls
        // around them.
        d3d8_testing::CallRecorder recorder;
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        // A list of two triangles from vertex 1 needs vertices 1 to 6, but the buffer ends at 5.
        // The call is refused and still recorded, which is why two draws are expected.
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
        const auto draws = recorder.CallsNamed("DrawPrimitive");
        ASSERT_EQ(draws.size(), 2u);
        ASSERT_EQ(draws[0].data.size(), sizeof(triangle));
        EXPECT_EQ(std::memcmp(draws[0].data.data(), triangle, sizeof(triangle)), 0);
        // Past the end: only the bytes the buffer holds (vertices 1 to 5).
        EXPECT_EQ(draws[1].data.size(), 5 * sizeof(TexturedVertex));
    }
    EXPECT_EQ(Pixel(1, 1), 0xFF0000FFu);

    // Kept by default: NOOVERWRITE and DISCARD both leave the contents.
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(std::memcmp(data, triangle, sizeof(triangle)), 0);
    vertices->Unlock();
    d3d8_testing::SetDiscardFill(true);
    // Even with the fill switched on, NOOVERWRITE promises to keep the contents. Only DISCARD
    // gives them up.
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    EXPECT_EQ(std::memcmp(data, triangle, sizeof(triangle)), 0);
    vertices->Unlock();
    // Locks just four bytes within the second vertex, while the check below expects the fill
    // across all 168 bytes of the buffer.
    ASSERT_EQ(vertices->Lock(sizeof(TexturedVertex), 4, &data, D3DLOCK_DISCARD), D3D_OK);
    vertices->Unlock();
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    for (std::size_t i = 0; i < 6 * sizeof(TexturedVertex); ++i) {
        ASSERT_EQ(data[i], 0xCD) << i; // the whole buffer, not only the locked range
    }
    vertices->Unlock();
    // The switch takes no device, so it has to be turned off again here rather than end with the
    // fixture's device.
    d3d8_testing::SetDiscardFill(false);
    // Wipes the blue triangle of the first draw, otherwise the pixel checked below would still
    // show it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Coordinates made of 0xCD bytes read as about -4.3e8, and the three vertices coincide, so no
    // pixel is covered.
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u); // the stale vertices lie far off the target
    device->SetStreamSource(0, nullptr, 0);
    vertices->Release();
}

TEST_F(DeviceTest, RecorderCapturesCallsAndVertices) {
    d3d8_testing::CallRecorder recorder;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(2, nullptr);
    // Adds two entries to the recording, SetVertexShader and DrawPrimitiveUP, as the helper makes
    // both calls.
    DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0.25f, 0x80FFFFFF);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);

    const std::vector<d3d8_testing::RecordedCall> calls = recorder.Calls();
    std::vector<std::string> names;
    for (const auto& call : calls)
        names.push_back(call.name);
    // The exact list in order, so a call recorded twice or an extra one made inside the device
    // would fail the test.
    EXPECT_THAT(names,
                ::testing::ElementsAre("SetRenderState", "SetTextureStageState", "SetTexture",
                                       "SetVertexShader", "DrawPrimitiveUP", "Clear", "Present"));
    EXPECT_THAT(calls[0].args, ::testing::ElementsAre(D3DRS_ZENABLE, D3DZB_TRUE));
    EXPECT_THAT(calls[1].args, ::testing::ElementsAre(1, D3DTSS_COLOROP, D3DTOP_MODULATE));
    // A null texture is recorded as 0.
    EXPECT_THAT(calls[2].args, ::testing::ElementsAre(2, 0));
    const auto& draw = calls[4];
    // The place of the vertex pointer holds 1 instead of an address, which keeps the list the same
    // from run to run. The vertices themselves are in `data`.
    EXPECT_THAT(draw.args,
                ::testing::ElementsAre(D3DPT_TRIANGLESTRIP, 2, 1, sizeof(TexturedVertex)));
    // A strip of two triangles has four vertices, and at 28 bytes each that makes 112 bytes.
    ASSERT_EQ(draw.data.size(), 4 * sizeof(TexturedVertex));
    TexturedVertex second;
    // Skips the first vertex. The second is the quad's top right corner, hence x 3.5. Copying the
    // bytes into a struct avoids reading them through a pointer of another type.
    std::memcpy(&second, draw.data.data() + sizeof(TexturedVertex), sizeof(second));
    EXPECT_EQ(second.x, 3.5f);
    EXPECT_EQ(second.z, 0.25f);
    EXPECT_EQ(second.diffuse, 0x80FFFFFFu);
    // Arguments are kept as integers, so the depth, the fifth argument of Clear, appears as its
    // bit pattern.
    EXPECT_EQ(calls[5].args[4], 0x3F800000u); // z 1.0 as float bits
    EXPECT_EQ(recorder.CallsNamed("Present").size(), 1u);
}

} // namespace
