#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/main_window.h"
#include "graphics/device.h"
#include "graphics/texture.h"

namespace {

using d3d8_internal::AdapterProfile;
using d3d8_internal::DefaultAdapterProfile;
using graphics_test::DeviceFixture;
using graphics_test::InChild;
using graphics_test::Profile;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------------------------------
// The default profile, start to finish.

TEST(DeviceStartupTest, DefaultProfileLogsEveryStepAndPicksTheSixteenBitFormats) {
    InChild([] {
        DeviceFixture fixture;
        win32_testing::SetDesktopSize(1024, 768);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        const std::string expected =
            "\n============================================== Initialize DirectXGraphics\n"
            "  ■ DLLを読みこみ\n"
            "  ■ 関数 \"Direct3DCreate8\" を読みこみ\n"
            "  ■ Direct3DObjectを生成\n"
            "  ■ アダプター情報の取得\n"
            "      * Adapter [Software Rasterizer]\n"
            "           Driver     [d3d8soft]\n"
            "           Product    [4]\n"
            "           Version    [8.1.0]\n"
            "           Windows Hardware Quality Lab (WHQL) 認証レベル\n"
            "               認証されていない。\n"
            "\t\t 640x 480\t[R5G6B5] → 16bitフォーマット候補として採用\n"
            "\t\t 640x 480\t[X8R8G8B8] → 32bitフォーマット候補として採用\n"
            "      * Screen Data [1024 x 768 x 60 X8R8G8B8]\n"
            "\t\tBackBufferFormat に 16bitフォーマット候補を採用\n"
            "      * ターゲット [R5G6B5] で使用可能なテクスチャフォーマット\n"
            "          A8R8G8B8\n"
            "          A4R4G4B4\n"
            "          A1R5G5B5\n"
            "          X1R5G5B5\n"
            "          R5G6B5\n"
            "          X8R8G8B8\n"
            "\n"
            "          Select Normal    Texture [A1R5G5B5]\n"
            "          Select Alpha     Texture [A4R4G4B4]\n"
            "          Select FullColor Texture [A8R8G8B8]\n"
            "\n"
            "  ■ 現在の設定ではDirect3Dデバイスを ソフトウェアＴｎＬ で作成可能です\n"
            "\n"
            "  ■ Direct3Dデバイスを ソフトウェアＴｎＬ で生成\n"
            "  ■ 空きビデオメモリ量 [63MB]\n"
            "  ■ 使用ビデオメモリ量 [1.172MB]\n"
            "\n    □ ハードウェア性能の列挙\n"
            "       ハードウェアラスタライズ            [Support]\n"
            "       ハードウェアＴｎＬ                  [Not Support]\n";
        const std::string log = fixture.LogText();
        EXPECT_EQ(log.substr(0, expected.size()), expected);
        EXPECT_TRUE(Contains(log, "       ハードウェアによる処理\n"));
        EXPECT_TRUE(Contains(log, "       フルスクリーンモードで起動\n"));
        EXPECT_TRUE(Contains(log, "       頂点シェーダー              [1.1]\n"));
        EXPECT_TRUE(Contains(log, "       ピクセルシェーダー          [0.0]\n"));
        EXPECT_EQ(GetTextureFormat(), D3DFMT_A1R5G5B5);
        EXPECT_EQ(GetAlphaTextureFormat(), D3DFMT_A4R4G4B4);
        EXPECT_EQ(GetBackBufferFormat(), D3DFMT_R5G6B5);
        EXPECT_EQ(GetBackBufferWidth(), 640);
        EXPECT_EQ(GetBackBufferHeight(), 480);
        // Back and front buffer of 640 x 480 x 2 bytes each.
        EXPECT_EQ(GetVideoMemoryUsage(), 2 * 640 * 480 * 2);
        EXPECT_EQ(IsSoftwareVertexProcessing(), 1);
        EXPECT_EQ(GetMaxSkinBones(), 23);
        EXPECT_FLOAT_EQ(GetTexelOffset(), 0.5f);
        EXPECT_TRUE(fixture.Boxes().empty());
    });
}

// The 16-bit full-screen buffer of 0.0 when only 32-bit modes exist is kept: start-up then
// fails at creation, silently (no box), as the design has it.
TEST(DeviceStartupTest, OnlyThirtyTwoBitModesInFullScreenGiveFormatZeroAndFailWithoutABox) {
    InChild([] {
        DeviceFixture fixture;
        d3d8_testing::SetAdapterProfile(Profile([](AdapterProfile& p) {
            p.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}};
        }));
        EXPECT_EQ(InitializeDirectXGraphics(), 0);
        EXPECT_EQ(GetDevice(), nullptr);
        const std::string log = fixture.LogText();
        EXPECT_TRUE(Contains(log, "\t\tBackBufferFormat に 16bitフォーマット候補を採用\n"));
        EXPECT_TRUE(
            Contains(log, "      * ターゲット [UnKnwon] で使用可能なテクスチャフォーマット\n"));
        EXPECT_TRUE(Contains(log, "  エラー : デバイスの作成に失敗 ["));
        EXPECT_TRUE(fixture.Boxes().empty());
    });
}

// ---------------------------------------------------------------------------------------
// The texture formats the probes choose.

struct TextureCase {
    const char* name;
    std::vector<D3DFORMAT> formats;
    D3DFORMAT normal;
    D3DFORMAT alpha;
    const char* fullColorLine;
    bool errorLines;
};

void PrintTo(const TextureCase& row, std::ostream* out) {
    *out << row.name;
}

const TextureCase kTextureCases[] = {
    {"AllThree", {21, 26, 25}, 25, 26, "Select FullColor Texture [A8R8G8B8]", false},
    {"OnlyA8R8G8B8", {21}, 21, 21, "Select FullColor Texture [A8R8G8B8]", false},
    {"OnlyA1R5G5B5", {25}, 25, 25, "Select FullColor Texture [A1R5G5B5]", false},
    {"OnlyA4R4G4B4", {26}, 26, 26, "Select FullColor Texture [A4R4G4B4]", false},
    {"None", {23, 22}, 21, 21, "Select FullColor Texture [A8R8G8B8]", true},
};

class TextureFormatTest : public testing::TestWithParam<TextureCase> {};

TEST_P(TextureFormatTest, ChoosesNormalAlphaAndFullColor) {
    const TextureCase& row = GetParam();
    InChild([&] {
        DeviceFixture fixture;
        d3d8_testing::SetAdapterProfile(
            Profile([&](AdapterProfile& p) { p.textureFormats = row.formats; }));
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(GetTextureFormat(), row.normal);
        EXPECT_EQ(GetAlphaTextureFormat(), row.alpha);
        const std::string log = fixture.LogText();
        EXPECT_TRUE(Contains(log, row.fullColorLine));
        EXPECT_EQ(Contains(log,
                           "      エラー :  有効なテクスチャフォーマットが見つかりませんでした。\n"
                           "                強制的に一般的な32Bitフォーマットでの起動をします。\n"),
                  row.errorLines);
    });
}

INSTANTIATE_TEST_SUITE_P(Profiles, TextureFormatTest, testing::ValuesIn(kTextureCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DeviceStartupTest, FullColorTexturesMakeBothGettersReturnTheFullColorFormat) {
    InChild([] {
        DeviceFixture fixture;
        SetFullColorTexture();
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(GetTextureFormat(), D3DFMT_A8R8G8B8);
        EXPECT_EQ(GetAlphaTextureFormat(), D3DFMT_A8R8G8B8);
    });
}

// ---------------------------------------------------------------------------------------
// The back-buffer format and size.

struct BackBufferCase {
    const char* name;
    int windowed;
    int resizable;
    bool fullColorScreen;
    bool displayModeFails;
    D3DFORMAT format;
    int width;
    int height;
};

void PrintTo(const BackBufferCase& row, std::ostream* out) {
    *out << row.name;
}

const BackBufferCase kBackBufferCases[] = {
    {"WindowTakesTheDesktopFormat", 1, 0, false, false, D3DFMT_X8R8G8B8, 640, 480},
    {"FullScreenTakesTheSixteenBitCandidate", 0, 0, false, false, D3DFMT_R5G6B5, 640, 480},
    {"FullColorScreenTakesTheThirtyTwoBitCandidate", 0, 0, true, false, D3DFMT_X8R8G8B8, 640, 480},
    {"FailedDisplayModeChoosesAsInFullScreen", 0, 0, false, true, D3DFMT_R5G6B5, 640, 480},
    {"ResizableWindowHasTheDesktopSize", 1, 1, false, false, D3DFMT_X8R8G8B8, 1024, 768},
};

class BackBufferTest : public testing::TestWithParam<BackBufferCase> {};

TEST_P(BackBufferTest, FollowsTheModeAndTheRequests) {
    const BackBufferCase& row = GetParam();
    InChild([&] {
        DeviceFixture fixture;
        win32_testing::SetDesktopSize(1024, 768);
        SetWindowMode(row.windowed);
        SetResizableWindow(row.resizable);
        if (row.fullColorScreen) SetFullColorScreen();
        d3d8_testing::SetAdapterProfile(DefaultAdapterProfile(),
                                        {.displayModeFails = row.displayModeFails});
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(GetBackBufferFormat(), row.format);
        EXPECT_EQ(GetBackBufferWidth(), row.width);
        EXPECT_EQ(GetBackBufferHeight(), row.height);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, BackBufferTest, testing::ValuesIn(kBackBufferCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A requested size without a mode: the two lines, window mode, and the window restyled
// before the device exists.
TEST(DeviceStartupTest, NoModeOfTheSizeSwitchesToAWindowBeforeTheDeviceIsCreated) {
    InChild([] {
        DeviceFixture fixture;
        SetApplicationName("DeviceTest");
        SetWindowMode(0);
        ASSERT_EQ(CreateMainWindow(), 1);
        static int restyles = 0;
        static int restylesWithDevice = 0;
        AddMessageCallback(WM_STYLECHANGED, [](DWORD, LONG) -> LONG {
            ++restyles;
            if (GetDevice() != nullptr) ++restylesWithDevice;
            return 0;
        });
        d3d8_testing::SetAdapterProfile(Profile([](AdapterProfile& p) {
            p.modes = {{800, 600, 60, D3DFMT_R5G6B5}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
        }));
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(IsWindowMode(), 1);
        EXPECT_GT(restyles, 0);
        EXPECT_EQ(restylesWithDevice, 0);
        EXPECT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
        EXPECT_TRUE(Contains(fixture.LogText(),
                             "    エラー : 要求された解像度はサポートされていません。\n"
                             "             自動的にウィンドウモードに移行します。\n"));
    });
}

// ---------------------------------------------------------------------------------------
// The device kind from the caps, and creation's fall-back.

struct KindCase {
    const char* name;
    DWORD devCaps;
    DWORD vertexShaderVersion;
    bool softwareEmulation;
    bool capsFail;
    const char* kindName; // in the "作成可能です" line
    int softwareVertexProcessing;
};

void PrintTo(const KindCase& row, std::ostream* out) {
    *out << row.name;
}

constexpr DWORD kRaster = D3DDEVCAPS_HWRASTERIZATION;
constexpr DWORD kTnL = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
constexpr DWORD kPure = D3DDEVCAPS_PUREDEVICE;
constexpr DWORD kVs11 = 0xFFFE0101;

const KindCase kKindCases[] = {
    {"PureDevice", kRaster | kTnL | kPure, kVs11, false, false, "ピュアデバイス", 0},
    {"HardwareTnL", kRaster | kTnL, kVs11, false, false, "ハードウェアＴｎＬ", 0},
    {"TnLWithoutShadersIsSoftware", kRaster | kTnL, 0, false, false, "ソフトウェアＴｎＬ", 1},
    {"RasterOnly", kRaster, kVs11, false, false, "ソフトウェアＴｎＬ", 1},
    {"NoHardwareRasterIsReference", kTnL | kPure, kVs11, false, false, "リファレンスラスタライザー",
     1},
    {"SoftwareEmulationIsReference", kRaster | kTnL | kPure, kVs11, true, false,
     "リファレンスラスタライザー", 1},
    {"FailedCapsIsSoftware", kRaster | kTnL | kPure, kVs11, false, true, "ソフトウェアＴｎＬ", 1},
};

class DeviceKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(DeviceKindTest, ChoosesTheKindFromTheCaps) {
    const KindCase& row = GetParam();
    InChild([&] {
        DeviceFixture fixture;
        if (row.softwareEmulation) SetSoftwareEmulation();
        const AdapterProfile profile = Profile([&](AdapterProfile& p) {
            p.caps.DevCaps = row.devCaps;
            p.caps.VertexShaderVersion = row.vertexShaderVersion;
        });
        d3d8_testing::SetAdapterProfile(profile, {.capsFail = row.capsFail});
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        const std::string log = fixture.LogText();
        // Failed caps log their error line in place of the choice.
        EXPECT_EQ(Contains(log, std::string("  ■ 現在の設定ではDirect3Dデバイスを ") +
                                    row.kindName + " で作成可能です\n"),
                  !row.capsFail);
        EXPECT_TRUE(
            Contains(log, std::string("  ■ Direct3Dデバイスを ") + row.kindName + " で生成\n"));
        EXPECT_EQ(IsSoftwareVertexProcessing(), row.softwareVertexProcessing);
        EXPECT_EQ(Contains(log, "      エラー :  デバイスの性能が取得できませんでした。\n"),
                  row.capsFail);
    });
}

INSTANTIATE_TEST_SUITE_P(Caps, DeviceKindTest, testing::ValuesIn(kKindCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DeviceStartupTest, AFailedPureDeviceFallsBackToHardwareTnLAndKeepsTheChoice) {
    InChild([] {
        DeviceFixture fixture;
        SetUseFlags(kUseGraphics | kUseThreads);
        const AdapterProfile profile = Profile([](AdapterProfile& p) {
            p.caps.DevCaps = kRaster | kTnL | kPure;
            p.caps.VertexShaderVersion = kVs11;
            p.caps.MaxVertexShaderConst = 96;
        });
        d3d8_testing::SetAdapterProfile(profile, {.createDeviceFails = {true, false, false, false}});
        d3d8_testing::CallRecorder recorder;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        const std::string log = fixture.LogText();
        EXPECT_TRUE(
            Contains(log, "  ■ 現在の設定ではDirect3Dデバイスを ピュアデバイス で作成可能です\n"));
        EXPECT_TRUE(Contains(log, "  ■ Direct3Dデバイスを ハードウェアＴｎＬ で生成\n"));
        EXPECT_EQ(IsSoftwareVertexProcessing(), 0);
        EXPECT_EQ(GetMaxSkinBones(), (96 - 27) / 3);
        // Threaded mode adds MULTITHREADED to every kind tried.
        EXPECT_EQ(
            graphics_test::CallTexts(recorder, {"CreateDevice"}),
            (std::vector<std::string>{"CreateDevice(0,1,0,84,1)", "CreateDevice(0,1,0,68,1)"}));
    });
}

TEST(DeviceStartupTest, EveryKindFailingLogsTheLastErrorAndShowsNoBox) {
    InChild([] {
        DeviceFixture fixture;
        d3d8_testing::SetAdapterProfile(DefaultAdapterProfile(),
                                        {.createDeviceFails = {false, false, true, true}});
        EXPECT_EQ(InitializeDirectXGraphics(), 0);
        EXPECT_EQ(GetDevice(), nullptr);
        const std::string log = fixture.LogText();
        EXPECT_TRUE(Contains(
            log,
            "  エラー : デバイスの作成に失敗 "
            "[このデバイスは、照会されたテクニックをサポートしていない。]\n"
            "           "
            "DirectX側のエラーで無い場合は他のソフトがビデオカードを占有してる可能性があります。"));
        EXPECT_TRUE(fixture.Boxes().empty());
        // The calls that need a device do nothing rather than fail on a null one.
        EXPECT_EQ(BeginScene(), 0);
        EXPECT_EQ(Present(), D3DERR_INVALIDCALL);
        RestoreDevice(1);
        void* bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(LockBackBuffer(&bits, &pitch), 0);
    });
}

// ---------------------------------------------------------------------------------------
// The fatal failures before the device exists.

struct BoxCase {
    const char* name;
    std::function<void()> arrange;
    const char* caption;
    const char* text;
    const char* logLine;
};

void PrintTo(const BoxCase& row, std::ostream* out) {
    *out << row.name;
}

constexpr const char* kInstallText = "DirectX8.1が正しくインストールされていない可能性があります";

const BoxCase kBoxCases[] = {
    {"MissingLibrary", [] { win32_testing::SetModuleMissing("D3D8.DLL", true); },
     "ERROR Can't Find \"D3D8.DLL\"", kInstallText,
     "  エラー : \"D3D8.DLL\"が見つかりません。\n    [ DirectX8.1以降をインストールしてください。 "
     "]\n"},
    {"MissingEntryPoint",
     [] { win32_testing::SetExportMissing("D3D8.DLL", "Direct3DCreate8", true); },
     "ERROR Can't Find Function", kInstallText,
     "  エラー : DLLからの関数呼び出しに失敗しました。\n    [ "
     "DirectX8.1以降をインストールしてください。 ]\n"},
    {"NullObject",
     [] {
         d3d8_testing::SetAdapterProfile(DefaultAdapterProfile(), {.direct3DCreateFails = true});
     },
     "ERROR Can't Create Direct3DObject", kInstallText,
     "  エラー : Direct3Dオブジェクトの作成に失敗しました。\n    [ "
     "DirectX8.1以降をインストールしてください。 ]\n"},
    {"TwentyFourBitDesktop",
     [] {
         SetWindowMode(1);
         d3d8_testing::SetAdapterProfile(
             Profile([](AdapterProfile& p) { p.desktop.Format = D3DFMT_R8G8B8; }));
     },
     "ERROR Can't Support 24Bit ScreenMode",
     "24Bitの画面モードはDirectX8.1ではサポートされていません",
     "      * Screen Data [1024 x 768 x 60 R8G8B8]\n"},
    // A window needs the desktop's format: without it the start-up ends here, with a box
    // (not later, at creation, with a format of 0 and only a log line).
    {"WindowWithoutTheDesktopMode",
     [] {
         SetWindowMode(1);
         d3d8_testing::SetAdapterProfile(DefaultAdapterProfile(), {.displayModeFails = true});
     },
     "ERROR Can't Get DisplayMode", "デスクトップの画面モードが取得できませんでした",
     "  エラー : デスクトップの画面モードが取得できませんでした。\n"},
};

class StartupBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(StartupBoxTest, ShowsTheErrorBoxAndFails) {
    const BoxCase& row = GetParam();
    InChild([&] {
        DeviceFixture fixture;
        row.arrange();
        EXPECT_EQ(InitializeDirectXGraphics(), 0);
        ASSERT_EQ(fixture.Boxes().size(), 1u);
        EXPECT_EQ(fixture.Boxes()[0].caption, row.caption);
        EXPECT_EQ(fixture.Boxes()[0].text, row.text);
        EXPECT_EQ(fixture.Boxes()[0].type & MB_ICONERROR, MB_ICONERROR);
        EXPECT_TRUE(Contains(fixture.LogText(), row.logLine));
        // Shutdown after the partial start releases what exists.
        DestroyDirectXGraphics();
        EXPECT_EQ(GetDirect3D(), nullptr);
        EXPECT_EQ(win32_testing::ModuleLoadCount("D3D8.DLL"), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Failures, StartupBoxTest, testing::ValuesIn(kBoxCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------
// The default states.

TEST(DeviceStartupTest, SetsTheDefaultStatesInOrderAndClearsOnce) {
    InChild([] {
        DeviceFixture fixture;
        d3d8_testing::CallRecorder recorder;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        std::vector<std::string> expected = {
            "SetViewport(0,0,640,480,0,1065353216)",
            "SetRenderState(22,1)",
            "SetRenderState(7,0)",
            "SetRenderState(14,0)",
            "SetRenderState(26,0)",
            "SetRenderState(137,0)",
            "SetRenderState(28,0)",
            "SetRenderState(29,0)",
            "SetRenderState(141,0)",
            "SetRenderState(27,1)",
            // TEXTUREFACTOR 0xFFFFFFFF equals the cache's unknown mark and makes no call (the
            // device's default is that white already).
            "SetRenderState(8,3)",
            "SetRenderState(9,2)",
            "SetRenderState(19,2)",
            "SetRenderState(20,1)",
        };
        for (int stage = 0; stage < 4; ++stage) {
            const std::string s = std::to_string(stage);
            const std::string op = stage == 0 ? "4" : "1";
            for (const std::string& call :
                 {"SetTexture(" + s + ",0)", "SetTextureStageState(" + s + ",13,1)",
                  "SetTextureStageState(" + s + ",14,1)", "SetTextureStageState(" + s + ",16,0)",
                  "SetTextureStageState(" + s + ",17,0)", "SetTextureStageState(" + s + ",18,0)",
                  "SetTextureStageState(" + s + ",1," + op + ")",
                  "SetTextureStageState(" + s + ",2,2)", "SetTextureStageState(" + s + ",3,1)",
                  "SetTextureStageState(" + s + ",4," + op + ")",
                  "SetTextureStageState(" + s + ",5,2)", "SetTextureStageState(" + s + ",6,1)",
                  "SetTextureStageState(" + s + ",16,2)", "SetTextureStageState(" + s + ",17,2)",
                  "SetTextureStageState(" + s + ",18,2)"}) {
                expected.push_back(call);
            }
        }
        expected.push_back("Clear(0,0,1,0,0,0)");
        EXPECT_EQ(graphics_test::CallTexts(recorder, {"SetViewport", "SetRenderState", "SetTexture",
                                                      "SetTextureStageState", "Clear"}),
                  expected);
        EXPECT_EQ(graphics_test::CountCalls(recorder, "ResourceManagerDiscardBytes"), 1);
    });
}

TEST(DeviceStartupTest, DestroyLogsTheReferenceCountsAndThePeak) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        AddVideoMemoryUsage(1024 * 1024);
        AddVideoMemoryUsage(-1024 * 1024);
        DestroyDirectXGraphics();
        const std::string log = fixture.LogText();
        EXPECT_TRUE(Contains(
            log, "\n============================================== Destroy DirectXGraphics\n"
                 "  ■ Direct3DDeviceを解体 [参照カウント0]\n"
                 "  ■ Direct3DObjectを解体 [参照カウント0]\n"
                 "  ■ DLLの開放\n"
                 "----------------------------------------\n"
                 "  >>> ビデオメモリ最大使用量 [2.172 MB]\n"
                 "----------------------------------------\n"));
        EXPECT_EQ(GetDevice(), nullptr);
    });
}

TEST(DeviceStartupTest, ShaderVersionChecksCompareUnsigned) {
    InChild([] {
        DeviceFixture fixture;
        d3d8_testing::SetAdapterProfile(Profile([](AdapterProfile& p) {
            p.caps.VertexShaderVersion = 0xFFFE0101;
            p.caps.PixelShaderVersion = 0xFFFF0104;
        }));
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(CheckVertexShaderVersion(1, 1), 1);
        EXPECT_EQ(CheckVertexShaderVersion(2, 0), 0);
        EXPECT_EQ(CheckPixelShaderVersion(1, 4), 1);
        EXPECT_EQ(CheckPixelShaderVersion(1, 5), 0);
    });
}

} // namespace
