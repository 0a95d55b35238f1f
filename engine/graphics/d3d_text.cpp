/*
 * Looks up Direct3D format and result numbers in two constant tables. GetPixelFormat and
 * GetFormatBytes share the format table through FindFormat, while GetD3DErrorText scans the error
 * table itself. Each text function copies its answer into its own static buffer, so a format name
 * and an error text can be held together, but two format names cannot. The buffers have no lock.
 */
#include "graphics/d3d_text.h"

#include <cstdint>
#include <cstring>

#include "frame/log.h"

namespace {

// Every format the log names, with its bytes per pixel (0: no fixed size). An unknown
// value has no row.
struct FormatEntry {
    D3DFORMAT format;
    const char* name;
    // Whole bytes of storage, unused bits included: X1R5G5B5 counts as 2 and X8R8G8B8 as 4.
    int bytes;
};

constexpr FormatEntry kFormats[] = {
    {D3DFMT_UNKNOWN, "UnKnwon", 0},
    {D3DFMT_R8G8B8, "R8G8B8", 3},
    {D3DFMT_A8R8G8B8, "A8R8G8B8", 4},
    {D3DFMT_X8R8G8B8, "X8R8G8B8", 4},
    {D3DFMT_R5G6B5, "R5G6B5", 2},
    {D3DFMT_X1R5G5B5, "X1R5G5B5", 2},
    {D3DFMT_A1R5G5B5, "A1R5G5B5", 2},
    {D3DFMT_A4R4G4B4, "A4R4G4B4", 2},
    {D3DFMT_R3G3B2, "R3G3B2", 1},
    {D3DFMT_A8, "A8", 1},
    {D3DFMT_A8R3G3B2, "A8R3G3B2", 2},
    {D3DFMT_X4R4G4B4, "X4R4G4B4", 2},
    {D3DFMT_A8P8, "A8P8", 2},
    {D3DFMT_P8, "INDEX", 1},
    {D3DFMT_L8, "L8", 1},
    {D3DFMT_A8L8, "A8L8", 2},
    {D3DFMT_A4L4, "A4L4", 1},
    {D3DFMT_V8U8, "V8U8", 2},
    {D3DFMT_L6V5U5, "L6V5U5", 2},
    {D3DFMT_X8L8V8U8, "X8L8V8U8", 4},
    {D3DFMT_Q8W8V8U8, "Q8W8V8U8", 4},
    {D3DFMT_V16U16, "V16U16", 4},
    {D3DFMT_W11V11U10, "W11V11U10", 4},
    {D3DFMT_D16_LOCKABLE, "D16LOCKENABLE", 2},
    {D3DFMT_D32, "D32", 4},
    {D3DFMT_D15S1, "D16S1", 2},
    {D3DFMT_D24S8, "D24S8", 4},
    {D3DFMT_D24X8, "D24X8", 4},
    {D3DFMT_D24X4S4, "D24X4S4", 4},
    {D3DFMT_D16, "D16", 2},
    {D3DFMT_VERTEXDATA, "VERTEXDATA", 0},
    {D3DFMT_INDEX16, "INDEX16", 0},
    {D3DFMT_INDEX32, "INDEX32", 0},
    {D3DFMT_DXT1, "DXT1", 0},
    {D3DFMT_DXT2, "DXT2", 0},
    {D3DFMT_DXT3, "DXT3", 0},
    {D3DFMT_DXT4, "DXT4", 0},
    {D3DFMT_DXT5, "DXT5", 0},
    {D3DFMT_YUY2, "YUY2", 0},
    {D3DFMT_UYVY, "UYVY", 0},
};

// A linear search, so the table needs no order. Null means the value has no row, which callers
// must tell apart from a row whose size is 0.
const FormatEntry* FindFormat(D3DFORMAT format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == format) return &entry;
    }
    return nullptr;
}

struct ErrorText {
    // Unsigned, because failure codes have the top bit set and would not fit a signed 32-bit
    // value.
    std::uint32_t result;
    const char* text;
};

// Matched by the whole code, not by its success or failure bit: a success code other than 0, such
// as 1, gets the unknown text.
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

// These sizes also bound what is copied into a caller's `out`, so raising one raises the room
// every caller must provide.
constexpr std::size_t kFormatTextBytes = 32;
constexpr std::size_t kErrorTextBytes = 256;

// Static storage starts zeroed, which makes the name an empty string until a lookup first
// succeeds.
char formatText[kFormatTextBytes];
char errorText[kErrorTextBytes];

void CopyText(char* to, std::size_t size, const char* from) {
    // strncpy writes no terminator when `from` has size - 1 or more bytes, so the last byte is set
    // separately; longer text is cut there. `size` must be at least 1, or size - 1 wraps around.
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

} // namespace

const char* GetPixelFormat(D3DFORMAT format, char* out) {
    if (const FormatEntry* entry = FindFormat(format)) {
        CopyText(formatText, kFormatTextBytes, entry->name);
    } else {
        Log("GetPixelFormat()で想定していない値 (D3DFORMAT fmt = %d)\n", static_cast<int>(format));
    }
    // Runs for an unknown value too, so `out` then receives the earlier name. Only the used bytes
    // and the terminator are copied: "A8" writes 3 bytes. `out` must not overlap the static
    // buffer, as memcpy requires.
    if (out != nullptr) std::memcpy(out, formatText, std::strlen(formatText) + 1);
    return formatText;
}

// A result of 0 is ambiguous: it stands for an unknown value as well as for a listed format
// without a size, such as DXT1 or INDEX16. Nothing is logged here.
int GetFormatBytes(D3DFORMAT format) {
    const FormatEntry* entry = FindFormat(format);
    return entry != nullptr ? entry->bytes : 0;
}

const char* GetD3DErrorText(HRESULT result, char* out) {
    // Stays in place when no row matches, so the result is never null or left over from an earlier
    // call, unlike in GetPixelFormat.
    const char* text = kUnknownError;
    for (const ErrorText& entry : kErrorTexts) {
        // The scan goes on after a match, so a later row with the same code would win; the codes
        // in the table are distinct.
        if (entry.result == static_cast<std::uint32_t>(result)) text = entry.text;
    }
    CopyText(errorText, kErrorTextBytes, text);
    if (out != nullptr) std::memcpy(out, errorText, std::strlen(errorText) + 1);
    return errorText;
}
