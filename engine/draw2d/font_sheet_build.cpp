// CreateFontSprite: the font sheets of a character set, painted with a GDI font.

#include <cmath>

#include "draw2d/font.h"
#include "draw2d/font_buffer.h"
#include "draw2d/font_sprite.h"
#include "frame/log.h"
#include "frame/sjis.h"
#include "graphics/device.h"
#include "graphics/texture.h"

namespace {

constexpr std::uint16_t kSpace = 0x20;
constexpr std::uint16_t kFullWidthSpace = 0x8140;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// The side of a sheet along one axis: the power of two that holds `wanted`, held to the
// device's limit and kMaxFontSheetSide.
int SheetSide(std::int64_t wanted, int deviceMax) {
    std::int64_t side = 1;
    while (side < wanted)
        side <<= 1;
    const int limit = deviceMax < kMaxFontSheetSide ? deviceMax : kMaxFontSheetSide;
    return side < limit ? static_cast<int>(side) : limit;
}

} // namespace

// The steps of the build that reach into the object.
struct FontSheetBuild {
    CFontSprite* sheets;
    CFont* font;
    int alpha;
    int cell;
    ProgressCallback progress;

    // A new, cleared sheet with empty rows, the font aimed at it. False when all 256 exist.
    bool NewSheet() const {
        if (sheets->sheetCount_ >= kMaxFontSheets) return false;
        if (sheets->sheetCount_ > 0) Log("\t");
        const int index = sheets->sheetCount_;
        CTexture* texture =
            CreateTexture(sheets->sheetWidth_, sheets->sheetHeight_, alpha, progress);
        // Every texel of a cell is drawn, margins too: nothing of an old picture may remain.
        texture->FillColor(0);
        sheets->textures_[index] = texture;
        sheets->rowFill_[index] = new std::int32_t[static_cast<std::size_t>(sheets->rows_)]();
        sheets->sheetCount_ = index + 1;
        font->SetTarget(kFontTargetTexture, texture);
        return true;
    }

    // The first row of the newest sheet with room for B + 2 texels, or -1.
    int RowWithRoom(int b) const {
        const std::int32_t* fill = sheets->rowFill_[sheets->sheetCount_ - 1];
        for (int row = 0; row < sheets->rows_; ++row) {
            if (b + fill[row] + 2 < sheets->sheetWidth_) return row;
        }
        return -1;
    }

    // Paints the glyph into its cell (and nowhere else) and keeps its record.
    void Place(std::uint16_t code, const ABC& abc, int row) const {
        const int sheet = sheets->sheetCount_ - 1;
        std::int32_t& used = sheets->rowFill_[sheet][row];
        const int b = static_cast<int>(abc.abcB);
        const RECT cellRect{used, row * cell, used + b + 2, row * cell + cell};
        font->SetClipRect(&cellRect);
        font->DrawCharAA(used + 1, row * cell + 1, kWhite, code);
        GlyphRecord& record = sheets->glyphs_[formats::qgh::GlyphIndexOf(code)];
        record = GlyphRecord{
            sheet, cellRect.left, cellRect.top, cellRect.right, cellRect.bottom, abc.abcA,
            b,     abc.abcC};
        used += b + 2;
    }
};

CFontSprite* CreateFontSprite(CFontBuffer* characters, int quads, int alpha, const char* face,
                              int size, int bold, ProgressCallback progress) {
    auto* sheets = new CFontSprite();
    const int cell = size + 2;
    if (characters == nullptr || characters->GetLength() <= 0) {
        Log("エラー : バッファが存在しません\n");
        return sheets;
    }
    const int length = characters->GetLength();
    const std::int64_t wanted =
        (static_cast<std::int64_t>(std::sqrt(static_cast<double>(length / 2))) + 1) * cell;
    sheets->sheetWidth_ = SheetSide(wanted, GetMaxTextureWidth());
    sheets->sheetHeight_ = SheetSide(wanted, GetMaxTextureHeight());
    Log("シートサイズ [%dx%d] / ", sheets->sheetWidth_, sheets->sheetHeight_);
    sheets->fontSize_ = size;
    if (size < 1) {
        Log("エラー : フォントサイズが不正です (%d)\n", size);
        return sheets;
    }
    sheets->rows_ = sheets->sheetHeight_ / cell;
    if (cell > sheets->sheetWidth_ || cell > sheets->sheetHeight_) {
        Log("エラー : フォントが大きすぎてシートに乗りません\n");
        return sheets;
    }
    Log(" {\n");
    if (progress != nullptr) progress(0);
    Log("\t");
    CFont* font = CreateFontObject(face, size, 0, bold, nullptr);
    Log("\t");
    const FontSheetBuild build{sheets, font, alpha, cell, progress};
    build.NewSheet();
    font->BeginDraw();

    bool full = false;
    for (int i = 0; i < length && !full;) {
        const char* at = characters->GetAt(i);
        std::uint16_t code = 0;
        const int step = ReadShiftJisChar(at, &code);
        i += step;
        // Spaces are advances only; a zero byte and a lead byte without its trail byte are
        // no characters.
        if (code == kSpace || code == kFullWidthSpace || code == 0 ||
            (step == 1 && IsShiftJisLeadByte(static_cast<std::uint8_t>(code)))) {
            continue;
        }
        if (formats::qgh::GlyphIndexOf(code) < 0) continue;
        ABC abc{};
        font->GetABCWidths(code, &abc);
        const int b = static_cast<int>(abc.abcB);
        if (b + 2 >= sheets->sheetWidth_) {
            // No empty row could ever take it.
            Log("\tエラー : 文字 0x%04X はシートの幅に収まりません\n", code);
            continue;
        }
        int row = build.RowWithRoom(b);
        if (row < 0) {
            if (!build.NewSheet()) {
                Log("\tエラー : シートが %d 枚を超えるため、残りの文字は置けません\n",
                    kMaxFontSheets);
                full = true;
                continue;
            }
            row = build.RowWithRoom(b);
        }
        build.Place(code, abc, row);
        if (progress != nullptr) progress(0);
    }
    font->EndDraw();

    sheets->MakeSheetSprites(quads, progress);
    font->Release();
    const std::uint32_t bytes = sheets->DropSheetTextures(progress);
    Log("} シート数 %u / %u KB UseTexture / %u ByteUse / Complete!\n",
        static_cast<unsigned>(sheets->sheetCount_), bytes / 1024,
        static_cast<unsigned>(sizeof(CFontSprite)));
    return sheets;
}
