// Device start-up and shutdown: the library, the adapter and its formats, the device kind,
// the present parameters, the device with its fall-backs, the capability log and the
// default states.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/main_window.h"
#include "frame/message_box.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "graphics/device_state.h"
#include "graphics/texture.h"

using device_layer::State;

namespace {

using Direct3DCreate8Proc = IDirect3D8* (*)(UINT sdkVersion);

// Both values use Direct3D's version encoding: the high word marks the shader type, then come a
// byte for the major and a byte for the minor version, so each asks for 1.1. They compare directly
// with the version fields of D3DCAPS8.
constexpr DWORD kRequiredVertexShader = 0xFFFE0101;
constexpr DWORD kRequiredPixelShader = 0xFFFF0101;
// Holds until CopyCapabilities sees a non-zero constant count. It equals that formula's result for
// 96 constants: (96 - 27) / 3 = 23.
constexpr int kDefaultSkinBones = 23;

// One way of creating the device: the name and the success line for the log, and the type and
// behaviour flags handed to CreateDevice.
struct KindEntry {
    const char* logName;
    const char* createdLine;
    D3DDEVTYPE type;
    DWORD flags;
};

// Indexed by the device kind, so the order must match the kind constants. CreateDevice also walks
// it upwards as its fall-back order, from the pure device down to the reference rasterizer.
constexpr std::array<KindEntry, 4> kKinds = {{
    {"ピュアデバイス", "  ■ Direct3Dデバイスを ピュアデバイス で生成\n", D3DDEVTYPE_HAL,
     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
    {"ハードウェアＴｎＬ", "  ■ Direct3Dデバイスを ハードウェアＴｎＬ で生成\n", D3DDEVTYPE_HAL,
     D3DCREATE_HARDWARE_VERTEXPROCESSING},
    {"ソフトウェアＴｎＬ", "  ■ Direct3Dデバイスを ソフトウェアＴｎＬ で生成\n", D3DDEVTYPE_HAL,
     D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    {"リファレンスラスタライザー", "  ■ Direct3Dデバイスを リファレンスラスタライザー で生成\n",
     D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
}};

// The texture formats probed against the back-buffer format, in this order.
constexpr std::array<D3DFORMAT, 26> kProbedTextureFormats = {
    D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R8G8B8,    D3DFMT_X4R4G4B4,
    D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,   D3DFMT_X8R8G8B8, D3DFMT_A8P8,      D3DFMT_P8,
    D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_A4L4,     D3DFMT_V8U8,      D3DFMT_L6V5U5,
    D3DFMT_X8L8V8U8, D3DFMT_Q8W8V8U8, D3DFMT_V16U16,   D3DFMT_W11V11U10, D3DFMT_UYVY,
    D3DFMT_YUY2,     D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,      D3DFMT_DXT4,
    D3DFMT_DXT5,
};

constexpr const char* kInstallLine = "    [ DirectX8.1以降をインストールしてください。 ]\n";
constexpr const char* kInstallText = "DirectX8.1が正しくインストールされていない可能性があります";

// The format's name as a string of its own (GetPixelFormat reuses one buffer).
std::string FormatName(D3DFORMAT format) {
    // The returned std::string copies the text, so two names can be used in one expression without
    // the second overwriting the first.
    return GetPixelFormat(format, nullptr);
}

const char* SupportText(int supported) {
    return supported != 0 ? "Support" : "Not Support";
}
const char* DoText(int on) {
    return on != 0 ? "する" : "しない";
}

double Megabytes(std::int32_t bytes) {
    return bytes / 1024.0 / 1024.0;
}

// Runs twice during start-up: ChooseDeviceKind passes the HAL's capabilities to pick a kind, then
// ReadDeviceCapabilities overwrites them with those of the device that was really created.
void CopyCapabilities(const D3DCAPS8& caps) {
    auto& s = State();
    auto& c = s.caps;
    c.hardwareRasterization = (caps.DevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    c.hardwareTnL = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    c.pureDevice = (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) != 0;
    c.wBuffer = (caps.RasterCaps & D3DPRASTERCAPS_WBUFFER) != 0;
    c.anisotropy = (caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY) != 0;
    c.blendOperation = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP) != 0;
    // POW2 and SQUAREONLY report restrictions, not abilities, so these two tests are inverted: a
    // clear bit means that the freer texture sizes are allowed.
    c.nonPowerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) == 0;
    c.nonSquare = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) == 0;
    c.mipmap = (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    c.cubeTexture = (caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) != 0;
    c.volumeTexture = (caps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP) != 0;
    c.maxTextureWidth = caps.MaxTextureWidth;
    c.maxTextureHeight = caps.MaxTextureHeight;
    c.maxTextureBlendStages = caps.MaxTextureBlendStages;
    c.maxSimultaneousTextures = caps.MaxSimultaneousTextures;
    c.maxPrimitiveCount = caps.MaxPrimitiveCount;
    c.maxVertexIndex = caps.MaxVertexIndex;
    c.maxPointSize = caps.MaxPointSize;
    c.maxActiveLights = caps.MaxActiveLights;
    c.pixelShaderVersion = caps.PixelShaderVersion;
    c.vertexShaderVersion = caps.VertexShaderVersion;
    c.maxVertexShaderConst = caps.MaxVertexShaderConst;
    c.maxVertexBlendMatrixIndex = caps.MaxVertexBlendMatrixIndex;
    // Sets aside 27 constants and counts three for each bone: 96 registers give 23 bones, 256 give
    // 76. A count of 0 keeps the value already stored instead of letting the unsigned subtraction
    // wrap.
    if (caps.MaxVertexShaderConst != 0) {
        s.skinBones = static_cast<int>((caps.MaxVertexShaderConst - 27u) / 3u);
    }
}

// Loads D3D8.DLL and its entry point and makes the Direct3D object; each failure logs, shows
// its error box and gives 0.
int LoadDirect3D() {
    auto& s = State();
    // The handle goes straight into the shared state, so DestroyDirectXGraphics can free the
    // library even when a later step here fails.
    s.library = LoadLibraryA("D3D8.DLL");
    if (s.library == nullptr) {
        Log("  エラー : \"D3D8.DLL\"が見つかりません。\n");
        Log("%s", kInstallLine);
        ErrorBox(MB_ICONERROR, "ERROR Can't Find \"D3D8.DLL\"", "%s", kInstallText);
        return 0;
    }
    Log("  ■ DLLを読みこみ\n");
    const auto create = reinterpret_cast<Direct3DCreate8Proc>(
        reinterpret_cast<void (*)()>(GetProcAddress(s.library, "Direct3DCreate8")));
    if (create == nullptr) {
        Log("  エラー : DLLからの関数呼び出しに失敗しました。\n");
        Log("%s", kInstallLine);
        ErrorBox(MB_ICONERROR, "ERROR Can't Find Function", "%s", kInstallText);
        return 0;
    }
    Log("  ■ 関数 \"Direct3DCreate8\" を読みこみ\n");
    // The runtime compares this number with its own and gives null when it cannot serve the
    // headers the program was built with.
    s.direct3D = create(D3D_SDK_VERSION);
    if (s.direct3D == nullptr) {
        Log("  エラー : Direct3Dオブジェクトの作成に失敗しました。\n");
        Log("%s", kInstallLine);
        ErrorBox(MB_ICONERROR, "ERROR Can't Create Direct3DObject", "%s", kInstallText);
        return 0;
    }
    Log("  ■ Direct3DObjectを生成\n");
    return 1;
}

void LogAdapterIdentifier() {
    IDirect3D8* d3d = State().direct3D;
    Log("  ■ アダプター情報の取得\n");
    D3DADAPTER_IDENTIFIER8 id{};
    if (FAILED(d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &id))) {
        // The identifier is just for the log, so start-up goes on without it.
        return;
    }
    // The driver version is four 16-bit numbers packed into two 32-bit halves. A high part of
    // 0x0006000E logs product 6 and a version that starts with 14; the low part supplies the other
    // two numbers.
    const auto high = static_cast<std::uint32_t>(id.DriverVersion.u.HighPart);
    const std::uint32_t low = id.DriverVersion.u.LowPart;
    Log("      * Adapter [%s]\n", id.Description);
    Log("           Driver     [%s]\n", id.Driver);
    Log("           Product    [%u]\n", high >> 16);
    Log("           Version    [%u.%u.%u]\n", high & 0xFFFF, low >> 16, low & 0xFFFF);
    Log("           Windows Hardware Quality Lab (WHQL) 認証レベル\n");
    if (id.WHQLLevel == 0) {
        Log("               認証されていない。\n");
    } else if (id.WHQLLevel == 1) {
        Log("               WHQL の認証は受けているが、利用できる日付情報はない。\n");
    } else {
        Log("               %u.%u.%u\n", (id.WHQLLevel >> 16) & 0xFF, (id.WHQLLevel >> 8) & 0xF,
            id.WHQLLevel & 0xF);
    }
}

// The 16- and 32-bit candidates among the display modes of the requested size; with neither,
// the program goes on in a window.
void ScanModes() {
    auto& s = State();
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    // Cleared first because D3DFMT_UNKNOWN is the mark for "not found" in the tests below and in
    // ChooseFullScreenFormat.
    s.backBufferFormat = D3DFMT_UNKNOWN;
    s.candidate16 = D3DFMT_UNKNOWN;
    s.candidate32 = D3DFMT_UNKNOWN;
    const UINT count = s.direct3D->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(s.direct3D->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode))) continue;
        if (mode.Width != static_cast<UINT>(width) || mode.Height != static_cast<UINT>(height)) {
            continue;
        }
        const char* adopted = nullptr;
        // A later mode of the same depth replaces the earlier candidate while the other depth is
        // still missing. With R5G6B5, X1R5G5B5 and X8R8G8B8 listed in that order, the 16-bit
        // candidate ends as X1R5G5B5, and the scan stops at the third.
        if (mode.Format == D3DFMT_R5G6B5 || mode.Format == D3DFMT_X1R5G5B5) {
            s.candidate16 = mode.Format;
            adopted = " → 16bitフォーマット候補として採用\n";
        } else if (mode.Format == D3DFMT_A8R8G8B8 || mode.Format == D3DFMT_X8R8G8B8) {
            s.candidate32 = mode.Format;
            adopted = " → 32bitフォーマット候補として採用\n";
        }
        if (adopted != nullptr) {
            Log("\t\t%4dx%4d\t", static_cast<int>(mode.Width), static_cast<int>(mode.Height));
            Log("[%s]", FormatName(mode.Format).c_str());
            Log("%s", adopted);
        }
        if (s.candidate16 != D3DFMT_UNKNOWN && s.candidate32 != D3DFMT_UNKNOWN) break;
    }
    if (s.candidate16 == D3DFMT_UNKNOWN && s.candidate32 == D3DFMT_UNKNOWN) {
        Log("    エラー : 要求された解像度はサポートされていません。\n");
        Log("             自動的にウィンドウモードに移行します。\n");
        // ScanAdapter asks IsWindowMode after this scan, and the present parameters are built
        // later still, so both follow the switch made here.
        SetWindowMode(1);
        ApplyWindowStyle();
    }
}

// The full-screen choice: the 32-bit candidate when asked for and found, else the 16-bit
// one, even when none was found (format 0, which no device accepts: start-up then fails
// at creation).
void ChooseFullScreenFormat() {
    auto& s = State();
    if (s.requirements.fullColorScreen != 0 && s.candidate32 != D3DFMT_UNKNOWN) {
        s.backBufferFormat = s.candidate32;
        Log("\t\tBackBufferFormat に 32bitフォーマット候補を採用\n");
    } else {
        s.backBufferFormat = s.candidate16;
        Log("\t\tBackBufferFormat に 16bitフォーマット候補を採用\n");
    }
}

void ChooseTextureFormats() {
    auto& s = State();
    Log("      * ターゲット [%s] で使用可能なテクスチャフォーマット\n",
        FormatName(s.backBufferFormat).c_str());
    // The last matching format wins, so the probe order is also the order of preference. When all
    // three formats tested below are accepted, normal ends as A1R5G5B5, alpha as A4R4G4B4 and full
    // colour as A8R8G8B8; moving entries in the table would change that.
    s.normalFormat = D3DFMT_UNKNOWN;
    s.alphaFormat = D3DFMT_UNKNOWN;
    for (const D3DFORMAT format : kProbedTextureFormats) {
        // Usage 0 asks for plain textures, not render targets. The HAL is asked even if a
        // reference device is created later.
        if (FAILED(s.direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                 s.backBufferFormat, 0, D3DRTYPE_TEXTURE,
                                                 format))) {
            continue;
        }
        Log("          %s\n", FormatName(format).c_str());
        if (format == D3DFMT_A8R8G8B8) {
            s.fullColorFormat = s.normalFormat = s.alphaFormat = format;
        } else if (format == D3DFMT_A4R4G4B4) {
            s.normalFormat = s.alphaFormat = format;
        } else if (format == D3DFMT_A1R5G5B5) {
            s.normalFormat = format;
        }
    }
    // Reached when none of the three usable formats was accepted, even if others from the table
    // were. Start-up then goes on with A8R8G8B8 instead of failing.
    if (s.normalFormat == D3DFMT_UNKNOWN && s.alphaFormat == D3DFMT_UNKNOWN) {
        Log("      エラー :  有効なテクスチャフォーマットが見つかりませんでした。\n");
        Log("                強制的に一般的な32Bitフォーマットでの起動をします。\n");
        s.normalFormat = s.alphaFormat = D3DFMT_A8R8G8B8;
    }
    // Happens when A1R5G5B5 is the sole usable format: full colour is then unknown as well, so
    // alpha takes the normal format.
    if (s.alphaFormat == D3DFMT_UNKNOWN) {
        s.alphaFormat = s.fullColorFormat != D3DFMT_UNKNOWN ? s.fullColorFormat : s.normalFormat;
    }
    // Must follow the alpha fall-back, whose result it copies. With A4R4G4B4 and A1R5G5B5 accepted
    // but not A8R8G8B8, full colour becomes A4R4G4B4.
    if (s.fullColorFormat == D3DFMT_UNKNOWN) s.fullColorFormat = s.alphaFormat;
    Log("\n");
    Log("          Select Normal    Texture [%s]\n", FormatName(s.normalFormat).c_str());
    Log("          Select Alpha     Texture [%s]\n", FormatName(s.alphaFormat).c_str());
    Log("          Select FullColor Texture [%s]\n", FormatName(s.fullColorFormat).c_str());
    Log("\n");
}

// The adapter: its identifier, the mode candidates, the desktop format and the back-buffer
// format, and the texture formats. 0 (after an error box) when no back-buffer format fits.
int ScanAdapter() {
    auto& s = State();
    LogAdapterIdentifier();
    ScanModes();
    D3DDISPLAYMODE desktop{};
    if (FAILED(s.direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        // A window presents in the desktop's format, so without it no device can be made:
        // the player is told, as for the other failures before the device exists.
        if (IsWindowMode() != 0) {
            Log("  エラー : デスクトップの画面モードが取得できませんでした。\n");
            ErrorBox(MB_ICONERROR, "ERROR Can't Get DisplayMode", "%s",
                     "デスクトップの画面モードが取得できませんでした");
            return 0;
        }
        // Full screen takes its format from the candidates that ScanModes found, so it can go on
        // without the desktop's format.
        ChooseFullScreenFormat();
    } else {
        s.desktopFormat = desktop.Format;
        Log("      * Screen Data [%d x %d x %d %s]\n", static_cast<int>(desktop.Width),
            static_cast<int>(desktop.Height), static_cast<int>(desktop.RefreshRate),
            FormatName(desktop.Format).c_str());
        if (IsWindowMode() != 0) {
            // The texture formats are probed against this field, so it has to be set in a window
            // too, although BuildPresentParameters then reads desktopFormat.
            s.backBufferFormat = s.desktopFormat;
            Log("\t\tBackBufferFormat には デスクトップと同じフォーマットを採用\n");
        } else {
            ChooseFullScreenFormat();
        }
    }
    if (s.backBufferFormat == D3DFMT_R8G8B8) {
        ErrorBox(MB_ICONERROR, "ERROR Can't Support 24Bit ScreenMode", "%s",
                 "24Bitの画面モードはDirectX8.1ではサポートされていません");
        return 0;
    }
    ChooseTextureFormats();
    return 1;
}

// The device kind from the HAL capabilities. A HAL kind is chosen only when the HAL meets the
// pixel-shader and blend requirements and rasterises in hardware; hardware vertex processing only
// on top of that.
void ChooseDeviceKind() {
    auto& s = State();
    D3DCAPS8 caps{};
    if (FAILED(s.direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) {
        // Without capabilities there is nothing to judge by, so the HAL is tried with software
        // vertex processing, which asks nothing of the hardware's transform unit. The stored
        // capabilities keep the zeros set by InitializeDirectXGraphics.
        s.kind = kSoftwareTnL;
        s.softwareVertexProcessing = 1;
        Log("      エラー :  デバイスの性能が取得できませんでした。\n");
        return;
    }
    CopyCapabilities(caps);
    // Starts from the last resort and moves up as each requirement is met. A request for software
    // emulation skips the tests and so stays with the reference rasterizer.
    s.kind = kReferenceRasterizer;
    s.softwareVertexProcessing = 1;
    const auto& c = s.caps;
    const auto& r = s.requirements;
    if (r.softwareEmulation == 0) {
        // The texture count matters only if the program marked it as required. A required count of
        // 4 on hardware with 2 simultaneous textures fails here and leaves the reference
        // rasterizer.
        const bool blendMet = r.textureBlendRequired == 0 ||
                              static_cast<DWORD>(r.textureBlendCount) <= c.maxSimultaneousTextures;
        // The required pixel-shader version is 0 when the program did not ask for pixel shaders,
        // so this comparison then passes on hardware that has none.
        if (s.requiredPixelShader <= c.pixelShaderVersion && blendMet &&
            c.hardwareRasterization != 0) {
            s.kind = kSoftwareTnL;
            // Missing this test is not a failure: the device stays on the HAL and vertices are
            // processed in software.
            if (s.requiredVertexShader <= c.vertexShaderVersion && c.hardwareTnL != 0) {
                s.kind = kHardwareTnL;
                s.softwareVertexProcessing = 0;
                if (c.pureDevice != 0) s.kind = kPureDevice;
            }
        }
    }
    Log("  ■ 現在の設定ではDirect3Dデバイスを %s で作成可能です\n", kKinds[s.kind].logName);
}

// Creates the device, falling back through the kinds from the chosen one, and counts the
// front and back buffers into the video-memory counter.
int CreateDevice() {
    auto& s = State();
    Log("\n");
    HRESULT result = D3DERR_INVALIDCALL;
    int created = -1;
    const DWORD threaded = IsThreadedMode() != 0 ? D3DCREATE_MULTITHREADED : 0;
    // Starting from hardware vertex processing, the attempts are hardware, software and then the
    // reference rasterizer; the pure device is not tried. Kinds before the chosen one were ruled
    // out by ChooseDeviceKind.
    for (int kind = s.kind; kind <= kReferenceRasterizer; ++kind) {
        s.device = nullptr;
        result = s.direct3D->CreateDevice(D3DADAPTER_DEFAULT, kKinds[kind].type, GetWindowHandle(),
                                          kKinds[kind].flags | threaded, &s.present, &s.device);
        if (SUCCEEDED(result) && s.device != nullptr) {
            created = kind;
            break;
        }
    }
    if (created < 0) {
        s.device = nullptr;
        // Each attempt overwrites result, so the logged error belongs to the last kind tried, not
        // to the one chosen first.
        Log("  エラー : デバイスの作成に失敗 [%s]\n", GetD3DErrorText(result, nullptr));
        Log("           "
            "DirectX側のエラーで無い場合は他のソフトがビデオカードを占有してる可能性があり"
            "ます。");
        return 0;
    }
    Log("%s", kKinds[created].createdLine);
    Log("  ■ 空きビデオメモリ量 [%uMB]\n", s.device->GetAvailableTextureMem() >> 20);
    const std::int32_t bytes = GetFormatBytes(s.present.BackBufferFormat);
    // Width times height times buffer count times bytes per pixel: one 1024x768 buffer at 4 bytes
    // is 3145728 bytes, or 3 MB.
    const std::int32_t backBuffer = static_cast<std::int32_t>(s.present.BackBufferWidth) *
                                    static_cast<std::int32_t>(s.present.BackBufferHeight) *
                                    static_cast<std::int32_t>(s.present.BackBufferCount) * bytes;
    AddVideoMemoryUsage(backBuffer);
    // In a window the front buffer is the desktop, so the whole screen is counted. In full screen
    // it matches the back buffer, which is counted a second time: 1024x768 at 4 bytes then totals
    // 6 MB.
    if (IsWindowMode() != 0) {
        AddVideoMemoryUsage(GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN) * bytes);
    } else {
        AddVideoMemoryUsage(backBuffer);
    }
    Log("  ■ 使用ビデオメモリ量 [%.3lfMB]\n", Megabytes(GetVideoMemoryUsage()));
    // Zero tells the resource manager to evict all managed resources, so the program begins with
    // as much free video memory as possible.
    s.device->ResourceManagerDiscardBytes(0);
    return 1;
}

void LogCapabilities() {
    const auto& s = State();
    const auto& c = s.caps;
    const auto& r = s.requirements;
    Log("\n    □ ハードウェア性能の列挙\n");
    Log("       ハードウェアラスタライズ            [%s]\n", SupportText(c.hardwareRasterization));
    Log("       ハードウェアＴｎＬ                  [%s]\n", SupportText(c.hardwareTnL));
    Log("       ピュアデバイス                      [%s]\n", SupportText(c.pureDevice));
    Log("       Ｗバッファ                          [%s]\n", SupportText(c.wBuffer));
    Log("       異方性フィルタリング                [%s]\n", SupportText(c.anisotropy));
    Log("       最大テクスチャサイズ                [%ux%u]\n", c.maxTextureWidth,
        c.maxTextureHeight);
    Log("       ブレンディングステージの最大数      [%u]\n", c.maxTextureBlendStages);
    Log("       ブレンディングテクスチャの最大数    [%u]\n", c.maxSimultaneousTextures);
    Log("       最大ポリゴン数                      [%u]\n", c.maxPrimitiveCount);
    Log("       最大頂点インデックス数              [%u]\n", c.maxVertexIndex);
    Log("       最大ポイントサイズ                  [%.3lf]\n",
        static_cast<double>(c.maxPointSize));
    Log("       最大ハードウェアライト数            [%u]\n", c.maxActiveLights);
    // The two low bytes hold the major and minor version, so 0xFFFF0101 is logged as 1.1. The
    // requirement lines below decode the same way and show 0.0 when pixel shaders were not
    // requested.
    Log("       ピクセルシェーダーのバージョン      [%u.%u]\n", (c.pixelShaderVersion >> 8) & 0xFF,
        c.pixelShaderVersion & 0xFF);
    Log("       頂点シェーダーのバージョン          [%u.%u]\n", (c.vertexShaderVersion >> 8) & 0xFF,
        c.vertexShaderVersion & 0xFF);
    Log("       定数レジスタの個数                  [%u]\n", c.maxVertexShaderConst);
    Log("       行列パレットの最大数                [%u]\n", c.maxVertexBlendMatrixIndex);
    Log("       ブレンドオペレーション              [%s]\n", SupportText(c.blendOperation));
    Log("\n    □ テクスチャ情報\n");
    Log("       ２のべき乗以外のサイズ              [%s]\n", SupportText(c.nonPowerOfTwo));
    Log("       正方形以外のサイズ                  [%s]\n", SupportText(c.nonSquare));
    Log("       ミップマップ化テクスチャ            [%s]\n", SupportText(c.mipmap));
    Log("       キューブテクスチャ                  [%s]\n", SupportText(c.cubeTexture));
    Log("       ボリュームテクスチャ                [%s]\n", SupportText(c.volumeTexture));
    Log("\n    □ ユーザー要求仕様\n");
    Log("       %sによる処理\n",
        r.softwareEmulation != 0 ? "ソフトウェアエミュレーション" : "ハードウェア");
    Log("       VSyncによる画面書き換えを%s\n", DoText(r.vSync));
    Log("       32Bitカラーの画面を使用%s\n", DoText(r.fullColorScreen));
    Log("       32Bitカラーのテクスチャを使用%s\n", DoText(r.fullColorTexture));
    Log("       %sモードで起動\n", IsWindowMode() != 0 ? "ウィンドウ" : "フルスクリーン");
    Log("       %sウィンドウで起動\n", IsResizableWindow() != 0 ? "サイズ変更" : "サイズ固定");
    Log("       テクスチャブレンド数        [%u]\n", static_cast<unsigned>(r.textureBlendCount));
    Log("       ピクセルシェーダー          [%u.%u]\n", (s.requiredPixelShader >> 8) & 0xFF,
        s.requiredPixelShader & 0xFF);
    Log("       頂点シェーダー              [%u.%u]\n", (s.requiredVertexShader >> 8) & 0xFF,
        s.requiredVertexShader & 0xFF);
}

// The created device's own capabilities, logged with the user requirements.
void ReadDeviceCapabilities() {
    auto& s = State();
    D3DCAPS8 caps{};
    // On failure the HAL capabilities copied by ChooseDeviceKind stay in use and the capability
    // list is not logged; start-up goes on.
    if (FAILED(s.device->GetDeviceCaps(&caps))) {
        s.kind = kSoftwareTnL;
        Log("      エラー :  デバイスの性能が調査できませんでした。\n");
        return;
    }
    CopyCapabilities(caps);
    LogCapabilities();
}

// The default viewport, render states and texture-stage states, through the caches.
void SetDefaultStates() {
    auto& s = State();
    // The caches must be emptied before the first call below. A value left from an earlier device
    // would look already set, and the new device would not receive it.
    device_layer::ClearCaches();
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    // Kept in the shared state because RestoreDevice sends this same viewport again after a reset.
    s.viewport =
        D3DVIEWPORT8{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    s.device->SetViewport(&s.viewport);

    // These go through the caching setters, not straight to the device, so that RestoreDevice can
    // replay them after a reset wipes the device's states.
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ZENABLE, 0);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_LIGHTING, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_COLORVERTEX, 0);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Equal to the unknown mark, so the cache sends nothing: the device's default is this
    // opaque white already.
    SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    SetFillType(3);
    SetBlendType(0);

    for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
        s.device->SetTexture(stage, nullptr);
        // Stage 0 multiplies the texture with the current colour, which at the first stage is the
        // vertex diffuse colour. The other stages are switched off until a caller sets an
        // operation on them.
        const DWORD op = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
        SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_NONE);
        SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_NONE);
        SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_NONE);
        SetTextureStageState(stage, D3DTSS_COLOROP, op);
        SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
        SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    }
    SetTexelOffset(0.5f);
}

} // namespace

namespace device_layer {

// Used at start-up and again by RestoreDevice, so a changed window mode takes effect at the next
// reset. ScanAdapter must have run first, since both formats come from it.
void BuildPresentParameters(int windowed, int resizable) {
    auto& s = State();
    D3DPRESENT_PARAMETERS& p = s.present;
    p = D3DPRESENT_PARAMETERS{};
    // A resizable window gets a back buffer as large as the screen, so the window can grow up to
    // that size without a device reset. Otherwise the buffer has the requested screen size.
    if (resizable != 0) {
        p.BackBufferWidth = static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN));
        p.BackBufferHeight = static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN));
    } else {
        int width = 0;
        int height = 0;
        GetScreenSize(&width, &height);
        p.BackBufferWidth = static_cast<UINT>(width);
        p.BackBufferHeight = static_cast<UINT>(height);
    }
    p.BackBufferFormat = windowed != 0 ? s.desktopFormat : s.backBufferFormat;
    // The copy swap effects chosen below permit exactly one back buffer.
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    // The copy effects keep the back buffer's contents after a present, and Direct3D 8 accepts
    // source and destination rectangles only with them. PresentRect and the window presents depend
    // on that.
    p.SwapEffect = s.requirements.vSync != 0 ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_COPY;
    p.hDeviceWindow = GetWindowHandle();
    p.Windowed = windowed != 0 ? TRUE : FALSE;
    // The device makes no depth buffer of its own, so the format on the next line is ignored;
    // depth surfaces are attached separately.
    p.EnableAutoDepthStencil = FALSE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    // LockBackBuffer needs this flag: without it the device refuses to lock the back buffer.
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // Zero and the default interval are the values a windowed device requires; in full screen they
    // leave the refresh rate and the interval to the runtime.
    p.FullScreen_RefreshRateInHz = 0;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

} // namespace device_layer

// The requirement setters must be called before this, as the choices below read them. A failure
// gives 0 and leaves what was already made in the shared state, where DestroyDirectXGraphics can
// release it.
int InitializeDirectXGraphics() {
    auto& s = State();
    Log("\n============================================== Initialize DirectXGraphics\n");

    device_layer::ClearCaches();
    s.caps = device_layer::Capabilities{};
    s.kind = 0;
    s.softwareVertexProcessing = 0;
    s.requiredPixelShader = s.requirements.usePixelShader != 0 ? kRequiredPixelShader : 0;
    s.requiredVertexShader = kRequiredVertexShader;
    s.fogStart = 0.0f;
    s.fogEnd = 0.0f;
    s.depthStencil = nullptr;
    s.skinBones = kDefaultSkinBones;
    s.backBufferLocked = 0;
    // ChooseTextureFormats resets the normal and alpha formats but not this one, so a second
    // start-up would otherwise keep the format found by the first.
    s.fullColorFormat = D3DFMT_UNKNOWN;

    // The order matters: ScanAdapter calls through the Direct3D object that LoadDirect3D makes,
    // and the short circuit keeps it from running without one.
    if (LoadDirect3D() == 0 || ScanAdapter() == 0) return 0;
    ChooseDeviceKind();
    // Comes after the scan, which supplies the formats and may have switched to a window, and
    // before CreateDevice, which passes these parameters on.
    device_layer::BuildPresentParameters(IsWindowMode(), IsResizableWindow());
    if (CreateDevice() == 0) return 0;
    ReadDeviceCapabilities();
    SetDefaultStates();
    ClearTarget(0);
    return 1;
}

// Each pointer is tested and then cleared, so this also works after a start-up that stopped
// halfway, and a second call finds nothing left to release.
void DestroyDirectXGraphics() {
    auto& s = State();
    Log("\n============================================== Destroy DirectXGraphics\n");
    if (s.device != nullptr) {
        // Release returns the references still held. A logged count above 0 means that something
        // else still holds the device.
        const ULONG count = s.device->Release();
        Log("  ■ Direct3DDeviceを解体 [参照カウント%u]\n", count);
        s.device = nullptr;
    }
    if (s.direct3D != nullptr) {
        const ULONG count = s.direct3D->Release();
        Log("  ■ Direct3DObjectを解体 [参照カウント%u]\n", count);
        s.direct3D = nullptr;
    }
    if (s.library != nullptr) {
        // The library goes last, because the code behind both Release calls lives in it.
        FreeLibrary(s.library);
        s.library = nullptr;
        Log("  ■ DLLの開放\n");
    }
    s.backBufferLocked = 0;
    Log("----------------------------------------\n");
    Log("  >>> ビデオメモリ最大使用量 [%.3lf MB]\n", Megabytes(GetVideoMemoryPeak()));
    Log("----------------------------------------\n");
}

void SetSoftwareEmulation() {
    State().requirements.softwareEmulation = 1;
}
void SetFullColorScreen() {
    State().requirements.fullColorScreen = 1;
}
void SetFullColorTexture() {
    State().requirements.fullColorTexture = 1;
}
// Read by BuildPresentParameters, so a call after start-up takes effect at the next device
// restore.
void SetVSync() {
    State().requirements.vSync = 1;
}
void SetUsePixelShader() {
    State().requirements.usePixelShader = 1;
}

// A negative count stores 0.
void SetTextureBlendCount(int count, int required) {
    auto& r = State().requirements;
    // A count above the number of texture stages is cut down to it. The required mark is sticky: a
    // later call with required 0 changes the count but leaves the mark set.
    r.textureBlendCount = std::clamp(count, 0, kTextureStageCount);
    if (required != 0) r.textureBlendRequired = 1;
}

int CheckVertexShaderVersion(int major, int minor) {
    // The major version sits above the minor in the encoded value, so a plain comparison orders
    // versions correctly: 1.4 ends in 0x0104 and is below 2.0, which ends in 0x0200. Before the
    // capabilities are read the stored version is 0, and the answer is 0.
    const DWORD wanted = D3DVS_VERSION(static_cast<DWORD>(major), static_cast<DWORD>(minor));
    return State().caps.vertexShaderVersion >= wanted ? 1 : 0;
}

int CheckPixelShaderVersion(int major, int minor) {
    const DWORD wanted = D3DPS_VERSION(static_cast<DWORD>(major), static_cast<DWORD>(minor));
    return State().caps.pixelShaderVersion >= wanted ? 1 : 0;
}

D3DFORMAT GetTextureFormat() {
    const auto& s = State();
    // The full-colour request is read on each call, so it also applies to textures made after a
    // late SetFullColorTexture. The formats themselves are fixed by ScanAdapter.
    return s.requirements.fullColorTexture != 0 ? s.fullColorFormat : s.normalFormat;
}

D3DFORMAT GetAlphaTextureFormat() {
    const auto& s = State();
    return s.requirements.fullColorTexture != 0 ? s.fullColorFormat : s.alphaFormat;
}
