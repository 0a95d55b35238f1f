// LoadFontSprite: font sheets read from a sheet file and their pictures from an image
// archive.

#include <cstdio>
#include <vector>

#include "draw2d/font_sheet_file.h"
#include "draw2d/font_sprite.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/texture.h"
#include "win32/win32.h"

namespace qgh = formats::qgh;

// Builds a font sprite from a file by passing it through three stages: the glyph records are read
// straight into the object's own table, one texture is created per named sheet, and the sprites
// are made from those textures. A file that does not open skips to the last stages, which then
// loop over zero sheets, while a file that fails the checks returns early.
CFontSprite* LoadFontSprite(const char* file, const char* archive, int alpha, int quads,
                            ProgressCallback progress) {
    auto* sheets = new CFontSprite();
    SetCurrentDirectoryToExe();
    std::FILE* in = file != nullptr ? crt_fopen(file, "rb") : nullptr;
    if (in != nullptr) {
        // More than a file of 256 sheets is never needed.
        std::vector<std::uint8_t> bytes(qgh::FileSize(kMaxFontSheets));
        // The count actually read, not the buffer's size, bounds the later checks.
        const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        FontSheetLayout layout;
        switch (ReadFontSheetFile(bytes.data(), size, &layout, sheets->glyphs_.data())) {
        case FontSheetFileStatus::kNotQgh:
            Log("Error : QGHファイルではありません\n");
            return sheets;
        case FontSheetFileStatus::kBroken:
            Log("Error : QGHファイルが壊れています\n");
            return sheets;
        case FontSheetFileStatus::kRead:
            break;
        }
        sheets->fontSize_ = layout.header.fontSize;
        sheets->sheetWidth_ = layout.header.sheetWidth;
        sheets->sheetHeight_ = layout.header.sheetHeight;
        Log("シートサイズ [%dx%d] {\n", layout.header.sheetWidth, layout.header.sheetHeight);
        for (int sheet = 0; sheet < layout.header.sheetCount; ++sheet) {
            Log("\t");
            sheets->textures_[sheet] =
                CreateTextureFromArchive(archive, layout.names[sheet].data(), alpha, progress);
            // The count rises even when no usable texture came back, so sheet numbers in the glyph
            // records keep matching their slots.
            sheets->sheetCount_ = sheet + 1;
            if (progress != nullptr) progress(0);
        }
        if (layout.recordsRejected > 0) {
            Log("\tエラー : シートに合わないグリフ %d 個を読み捨てました\n",
                layout.recordsRejected);
        }
    }
    // Sprites come first: the next call releases this object's texture references and clears the
    // pointers.
    sheets->MakeSheetSprites(quads, progress);
    const std::uint32_t bytes = sheets->DropSheetTextures(progress);
    Log("} シート数 %u / %u KB UseTexture / %u ByteUse / Complete!\n",
        static_cast<unsigned>(sheets->sheetCount_), bytes / 1024,
        static_cast<unsigned>(sizeof(CFontSprite)));
    return sheets;
}
