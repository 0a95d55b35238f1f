#include "graphics/d3d_text.h"

#include <cstdint>
#include <cstring>

#include "frame/log.h"

namespace {

struct FormatName {
    D3DFORMAT format;
    const char* name;
};

constexpr FormatName kFormatNames[] = {
    {0, "UnKnwon"},
    {20, "R8G8B8"},
    {21, "A8R8G8B8"},
    {22, "X8R8G8B8"},
    {23, "R5G6B5"},
    {24, "X1R5G5B5"},
    {25, "A1R5G5B5"},
    {26, "A4R4G4B4"},
    {27, "R3G3B2"},
    {28, "A8"},
    {29, "A8R3G3B2"},
    {30, "X4R4G4B4"},
    {40, "A8P8"},
    {41, "INDEX"},
    {50, "L8"},
    {51, "A8L8"},
    {52, "A4L4"},
    {60, "V8U8"},
    {61, "L6V5U5"},
    {62, "X8L8V8U8"},
    {63, "Q8W8V8U8"},
    {64, "V16U16"},
    {65, "W11V11U10"},
    {70, "D16LOCKENABLE"},
    {71, "D32"},
    {73, "D16S1"},
    {75, "D24S8"},
    {77, "D24X8"},
    {79, "D24X4S4"},
    {80, "D16"},
    {100, "VERTEXDATA"},
    {101, "INDEX16"},
    {102, "INDEX32"},
    {D3DFMT_DXT1, "DXT1"},
    {D3DFMT_DXT2, "DXT2"},
    {D3DFMT_DXT3, "DXT3"},
    {D3DFMT_DXT4, "DXT4"},
    {D3DFMT_DXT5, "DXT5"},
    {D3DFMT_YUY2, "YUY2"},
    {D3DFMT_UYVY, "UYVY"},
};

struct ErrorText {
    std::uint32_t result;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0x00000000, "エラーは発生していない。"},
    {0x80004005, "Direct3D サブシステム内で原因不明のエラーが発生した。"},
    {0x8007000E, "Direct3D が呼び出しを完了するための十分なメモリを割り当てることができなかった。"},
    {0x80070057, "無効なパラメータが戻ってくる関数に渡された。"},
    {0x8876017C, "Direct3D が処理を行うのに十分なディスプレイ メモリがない。"},
    {0x88760818, "テクスチャ サーフェスのピクセル フォーマットが有効でない。"},
    {0x88760819, "カラー値に対して指定されているテクスチャ "
                 "ブレンディング処理を、デバイスがサポートしていない。"},
    {0x8876081A, "カラー値に対して指定されているテクスチャ "
                 "ブレンディング引数を、デバイスがサポートしていない。"},
    {0x8876081B, "アルファ チャネルに対して指定されているテクスチャ "
                 "ブレンディング処理を、デバイスがサポートしていない。"},
    {0x8876081C, "アルファ チャネルに対して指定されているテクスチャ "
                 "ブレンディング引数を、デバイスがサポートしていない。"},
    {0x8876081D, "デバイスがサポートしている以上のテクスチャ "
                 "フィルタリング処理を、アプリケーションが要求している。"},
    {0x8876081E, "現在のテクスチャ フィルタは一緒に使用できない。"},
    {0x8876081F, "デバイスが指定されたテクスチャ係数値をサポートしていない。"},
    {0x88760821, "現在設定されているレンダリング ステートは一緒に使用できない。"},
    {0x88760822, "デバイスが指定されたテクスチャ フィルタをサポートしていない。"},
    {0x88760826, "現在のテクスチャは同時に使用できない。一般にマルチテクスチャ "
                 "デバイスにおいて、同時に有効にされたパレット化テクスチャで同じパレットを共有する"
                 "必要がある場合に発生する。"},
    {0x88760827, "内部ドライバ エラー。"},
    {0x88760866, "要求された項目が見つからなかった。"},
    {0x88760867, "指定されたバッファ サイズに保持できる以上のデータが存在する。"},
    {0x88760868,
     "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。"},
    {0x88760869, "デバイスはリセットできない。"},
    {0x8876086A, "このデバイスは、照会されたテクニックをサポートしていない。"},
    {0x8876086B, "要求されたデバイスの種類が有効でない。"},
    {0x8876086C, "メソッドの呼び出しが無効である。たとえば、メソッドのパラメータに無効な値が設定さ"
                 "れている場合など。"},
    {0x88760B54, "インデックス バッファを変更できない。 "},
    {0x88760B55, "メッシュが無効である。 "},
    {0x88760B56,
     "最適化テクニックとして属性のソート (D3DXMESHOPT_ATTRSORT) はサポートされていない。 "},
    {0x88760B57, "スキニングはサポートされていない。 "},
    {0x88760B58, "指定された影響が多すぎる。 "},
    {0x88760B59, "データが無効である。"},
};

constexpr const char* kUnknownError = "未知のエラー。";

constexpr std::size_t kFormatTextBytes = 32;
constexpr std::size_t kErrorTextBytes = 256;

char formatText[kFormatTextBytes];
char errorText[kErrorTextBytes];

void CopyText(char* to, std::size_t size, const char* from) {
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

} // namespace

const char* GetPixelFormat(D3DFORMAT format, char* out) {
    const char* name = nullptr;
    for (const FormatName& entry : kFormatNames) {
        if (entry.format == format) name = entry.name;
    }
    if (name != nullptr) {
        CopyText(formatText, kFormatTextBytes, name);
    } else {
        Log("GetPixelFormat()で想定していない値 (D3DFORMAT fmt = %d)\n", static_cast<int>(format));
    }
    if (out != nullptr) std::memcpy(out, formatText, std::strlen(formatText) + 1);
    return formatText;
}

int GetFormatBytes(D3DFORMAT format) {
    switch (format) {
    case 20:
        return 3;
    case 21:
    case 22:
    case 62:
    case 63:
    case 64:
    case 65:
    case 71:
    case 75:
    case 77:
    case 79:
        return 4;
    case 23:
    case 24:
    case 25:
    case 26:
    case 29:
    case 30:
    case 40:
    case 51:
    case 60:
    case 61:
    case 70:
    case 73:
    case 80:
        return 2;
    case 27:
    case 28:
    case 41:
    case 50:
    case 52:
        return 1;
    default:
        return 0;
    }
}

const char* GetD3DErrorText(HRESULT result, char* out) {
    const char* text = kUnknownError;
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.result == static_cast<std::uint32_t>(result)) text = entry.text;
    }
    CopyText(errorText, kErrorTextBytes, text);
    if (out != nullptr) std::memcpy(out, errorText, std::strlen(errorText) + 1);
    return errorText;
}
