// CFontSprite, text drawn from font sheets: textures on which the glyphs of a character set
// were painted once, with each glyph's cell and widths in a table indexed by character code
// (formats/qgh.h, shared with the sheet file). Text becomes one textured quad per glyph in
// one CSprite batch per sheet, so it takes part in priorities, blending and clipping like
// any sprite; the owner adds text, calls Render once a frame and Clear to empty the batches.
//
// The font-sheet module's list holds the font sheets and the CFontBuffer objects. Sheets are
// not rebuilt after a device loss: their textures and sprites restore themselves. Main
// thread only.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "formats/qgh.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "win32/win32.h"

class CFontBuffer;
class CSprite;
class CTexture;

using GlyphRecord = formats::qgh::GlyphRecord;

inline constexpr int kMaxFontSheets = formats::qgh::kMaxSheets;
inline constexpr int kGlyphRecordCount = formats::qgh::kGlyphCount;
// The largest sheet side a font sheet is built with, whatever the device allows.
inline constexpr int kMaxFontSheetSide = 1024;

class CFontSprite : public CListBase {
public:
    // Links the object at the end of the font-sheet list and logs its creation line; no
    // sheets, every glyph record without a sheet (-1).
    CFontSprite();
    // Logs and releases every texture, sprite and row array held, and the pattern texture.
    ~CFontSprite() override;

    // The table entry of a character code, or -1 (formats::qgh::GlyphIndexOf).
    virtual int GetGlyphIndex(std::uint16_t code);
    // Releases the pattern texture held; a valid texture becomes the pattern (stage 1 of
    // every sheet's quads, over its whole requested size) with a reference: 1. Null clears
    // the pattern and the sheets' stage 1: 1. An invalid texture: 0, no pattern.
    virtual int SetPatternTexture(CTexture* texture);
    // The widths of the text's first character into the outputs that are not null: 1, or
    // 0 when it has no table entry.
    virtual int GetCharWidths(const char* text, int* a, int* b, int* c);
    virtual int* GetFontSize(int* size); // stores the font size; returns `size`
    // A text with its top-left at (x, y): the fixed form advances by the font size per
    // character, the proportional one by B + 1 per glyph. Both move 4 x the font size for a
    // tab, 1/2 x for a space, back 1 x for a backspace, and start a new line one font size
    // lower for a line feed; a character without a glyph advances by the font size. Returns
    // the bytes read.
    virtual int DrawTextFixed(const char* text, int x, int y, float priority, D3DCOLOR colour);
    virtual int DrawTextProportional(const char* text, int x, int y, float priority,
                                     D3DCOLOR colour);
    // The text's first character stretched over the destination: its length in bytes (1 or
    // 2), or 0 when it has no glyph (nothing drawn).
    virtual int DrawChar(const char* text, const RECT* dst, float priority, D3DCOLOR colour);
    // Turned by `angle` about (left + ox, top + oy) (CSprite::DrawQuadRotate).
    virtual int DrawCharRotate(const char* text, const RECT* dst, float priority, D3DCOLOR colour,
                               int angle, int ox, int oy);
    // Over four free corners (the cell's top-left, top-right, bottom-right, bottom-left).
    virtual int DrawCharFree(const char* text, const POINT corners[4], float priority,
                             D3DCOLOR colour);
    virtual void Render(); // every sheet's sprite, in sheet order
    virtual void Clear();
    virtual void SetClipRect(const RECT* rect);
    // The width of the text's widest line as the fixed (proportional) form lays it out.
    virtual int GetTextWidthFixed(const char* text);
    virtual int GetTextWidthProportional(const char* text);

    int GetSheetCount() const { return sheetCount_; }
    int GetSheetWidth() const { return sheetWidth_; }
    int GetSheetHeight() const { return sheetHeight_; }
    int GetRowCount() const { return rows_; }
    int GetFontSizeValue() const { return fontSize_; }
    CSprite* GetSheetSprite(int sheet) const; // null outside 0..count-1
    const GlyphRecord& GetGlyphRecord(int index) const { return glyphs_[index]; }
    // The record of a code when it has a glyph on a sheet that exists; else null.
    const GlyphRecord* FindGlyph(std::uint16_t code) const;

private:
    friend CFontSprite* CreateFontSprite(CFontBuffer*, int, int, const char*, int, int,
                                         ProgressCallback);
    friend CFontSprite* LoadFontSprite(const char*, const char*, int, int, ProgressCallback);
    friend struct FontSheetBuild;

    // The sheet's stage sources for a glyph record: the cell, then the pattern.
    int Sources(const GlyphRecord& record, RECT src[2]) const;
    // The first character's record with a glyph, and the character's length; null when none.
    const GlyphRecord* FirstGlyph(const char* text, int* length) const;
    int DrawText(const char* text, int x, int y, float priority, D3DCOLOR colour,
                 bool proportional);
    int TextWidth(const char* text, bool proportional) const;
    // Uploads each sheet's texture and makes its sprite (none for a texture that is not
    // valid: its glyphs are then drawn as characters without a glyph).
    void MakeSheetSprites(int quads, ProgressCallback progress);
    // Drops the textures (the sprites hold them) and the row arrays; the texture bytes
    // (GetMemorySize) of all sheets.
    std::uint32_t DropSheetTextures(ProgressCallback progress);

    std::array<CTexture*, kMaxFontSheets> textures_{};
    std::array<CSprite*, kMaxFontSheets> sprites_{};
    std::array<std::int32_t*, kMaxFontSheets> rowFill_{};
    CTexture* pattern_ = nullptr;
    std::int32_t sheetWidth_ = 0;
    std::int32_t sheetHeight_ = 0;
    std::int32_t sheetCount_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t fontSize_ = 0;
    std::int32_t patternWidth_ = 0;
    std::int32_t patternHeight_ = 0;
    std::array<GlyphRecord, kGlyphRecordCount> glyphs_{};
};

// Builds the sheets of the buffer's characters with a GDI font of the face at `size`
// (bold when non-zero) in cells of size + 2 texels: textures of the alpha kind (non-zero)
// or the normal kind, sprites of `quads` quads in blend 1 with 2 stages. Always an object:
// without characters, or with a cell larger than a sheet, it holds no sheet. Makes at most
// 256 sheets; characters that find no room then, or are wider than a sheet, get no glyph.
CFontSprite* CreateFontSprite(CFontBuffer* characters, int quads, int alpha, const char* face,
                              int size, int bold, ProgressCallback progress);
// Reads a font sheet file (formats/qgh.h, relative to the program's folder) with its sheet
// pictures from the image archive. Always an object: a file that cannot be opened, is no
// sheet file or breaks the layout gives one without sheets; records that do not fit the
// file's sheets get no glyph.
CFontSprite* LoadFontSprite(const char* file, const char* archive, int alpha, int quads,
                            ProgressCallback progress);

CObjectList* GetFontSpriteList();
int InitializeFontSprite(); // logs its banner and clears the list; returns 1
void DestroyFontSprite();   // logs its banner and releases every sheet and font buffer

inline constexpr ModuleSteps kFontSpriteModule = {
    .name = "font sheet", .start = &InitializeFontSprite, .stop = &DestroyFontSprite};
