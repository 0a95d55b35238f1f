// The font-sheet module and CFontSprite's object, pattern and text drawing.

#include "draw2d/font_sprite.h"

#include <algorithm>

#include "draw2d/sprite.h"
#include "frame/log.h"
#include "frame/module_list.h"
#include "frame/sjis.h"
#include "graphics/texture.h"

namespace {

// Turns text into textured quads collected in one sprite per sheet. A character code selects a
// glyph record, and the record's sheet number selects the sprite that takes the quad; Render later
// draws what was collected. DrawText and TextWidth apply the same pen rules separately, so a
// change to one must be made in the other. While an object is built, MakeSheetSprites has to run
// before DropSheetTextures, and SetPatternTexture reaches only sprites that exist when it is
// called. Each object joins the module's list in its constructor, and DestroyFontSprite empties
// that list.
constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kNewLine = 10;
constexpr std::uint16_t kSpace = 32;

struct FontSpriteModuleState {
    CModuleList list{"\n============================================== Destroy FontSprite\n"};
};

FontSpriteModuleState state;

// Keeps the low 32 bits so that the value fits the %08X of the log lines; it serves as a label
// there, not as a pointer.
std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

CFontSprite::CFontSprite() {
    state.list.GetList()->InsertEnd(this);
    Log("○ CreateFontSprite  / ID [0x%08X] / ", AddressBits(this));
}

CFontSprite::~CFontSprite() {
    Log("● ReleaseFontSprite  / ID [0x%08X]\n", AddressBits(this));
    // Walks every slot rather than sheetCount_ slots, so anything stored beyond the count is
    // released as well. Slots already emptied by DropSheetTextures are null and are skipped.
    for (int i = 0; i < kMaxFontSheets; ++i) {
        if (textures_[i] != nullptr) textures_[i]->Release();
        if (sprites_[i] != nullptr) sprites_[i]->Release();
        delete[] rowFill_[i];
        textures_[i] = nullptr;
        sprites_[i] = nullptr;
        rowFill_[i] = nullptr;
    }
    if (pattern_ != nullptr) pattern_->Release();
}

int CFontSprite::GetGlyphIndex(std::uint16_t code) {
    return formats::qgh::GlyphIndexOf(code);
}

CSprite* CFontSprite::GetSheetSprite(int sheet) const {
    return sheet >= 0 && sheet < sheetCount_ ? sprites_[sheet] : nullptr;
}

// Null covers three cases: a code outside the table, a record with sheet -1, and a sheet whose
// sprite was not made. The drawing methods rely on this when they use sprites_[record->sheet]
// without a test of their own.
const GlyphRecord* CFontSprite::FindGlyph(std::uint16_t code) const {
    const int index = formats::qgh::GlyphIndexOf(code);
    if (index < 0) return nullptr;
    const GlyphRecord& record = glyphs_[index];
    return GetSheetSprite(record.sheet) != nullptr ? &record : nullptr;
}

int CFontSprite::SetPatternTexture(CTexture* texture) {
    if (pattern_ != nullptr) pattern_->Release();
    pattern_ = nullptr;
    patternWidth_ = patternHeight_ = 0;
    // The sheets let go of the old pattern too: later quads use one stage.
    for (int i = 0; i < sheetCount_; ++i) {
        if (sprites_[i] != nullptr) sprites_[i]->SetTexture(nullptr, 1);
    }
    if (texture == nullptr) return 1;
    // The old pattern is already gone from the object and the sheets here, so a refused texture
    // leaves plain single-stage drawing, not the previous pattern.
    if (texture->IsValid() == 0) return 0;
    texture->AddRef();
    pattern_ = texture;
    patternWidth_ = texture->GetRequestWidth();
    patternHeight_ = texture->GetRequestHeight();
    for (int i = 0; i < sheetCount_; ++i) {
        if (sprites_[i] != nullptr) sprites_[i]->SetTexture(texture, 1);
    }
    return 1;
}

// Looks in the table directly instead of through FindGlyph, so a character whose record has no
// sheet still returns 1 with the widths stored there. When the result is 0 the outputs are not
// written.
int CFontSprite::GetCharWidths(const char* text, int* a, int* b, int* c) {
    if (text == nullptr) return 0;
    std::uint16_t code = 0;
    ReadShiftJisChar(text, &code);
    const int index = formats::qgh::GlyphIndexOf(code);
    if (index < 0) return 0;
    if (a != nullptr) *a = glyphs_[index].a;
    if (b != nullptr) *b = glyphs_[index].b;
    if (c != nullptr) *c = glyphs_[index].c;
    return 1;
}

int* CFontSprite::GetFontSize(int* size) {
    if (size != nullptr) *size = fontSize_;
    return size;
}

// The result is the number of stages to pass on with the quad. Without a pattern src[1] stays
// unset, so callers must not read it when 1 is returned.
int CFontSprite::Sources(const GlyphRecord& record, RECT src[2]) const {
    src[0] = RECT{record.left, record.top, record.right, record.bottom};
    if (pattern_ == nullptr) return 1;
    src[1] = RECT{0, 0, patternWidth_, patternHeight_};
    return 2;
}

// The fixed form shifts the glyph by A inside an advance of one font size; the proportional form
// ignores A and closes up the gaps. With font size 24, A = 2 and B = 10, the fixed form draws at
// penX + 2 and advances 24, while the proportional one draws at penX and advances 11.
int CFontSprite::DrawText(const char* text, int x, int y, float priority, D3DCOLOR colour,
                          bool proportional) {
    if (text == nullptr) return 0;
    int penX = x;
    int penY = y;
    int i = 0;
    while (text[i] != '\0') {
        std::uint16_t code = 0;
        i += ReadShiftJisChar(text + i, &code);
        switch (code) {
        case kNewLine:
            penX = x;
            penY += fontSize_;
            break;
        case kTab:
            penX += 4 * fontSize_;
            break;
        case kBackspace:
            penX -= fontSize_;
            break;
        case kSpace:
            penX += fontSize_ / 2;
            break;
        default:
            if (const GlyphRecord* record = FindGlyph(code)) {
                const int left = proportional ? penX : penX + record->a;
                // The destination has the size of the source cell, so the glyph is drawn unscaled.
                const RECT dst{left, penY, left + (record->right - record->left),
                               penY + (record->bottom - record->top)};
                RECT src[2];
                const int stages = Sources(*record, src);
                sprites_[record->sheet]->DrawQuad(&dst, priority, src, colour, stages);
                penX += proportional ? record->b + 1 : fontSize_;
            } else {
                penX += fontSize_;
            }
            break;
        }
    }
    return i;
}

int CFontSprite::DrawTextFixed(const char* text, int x, int y, float priority, D3DCOLOR colour) {
    return DrawText(text, x, y, priority, colour, false);
}

int CFontSprite::DrawTextProportional(const char* text, int x, int y, float priority,
                                      D3DCOLOR colour) {
    return DrawText(text, x, y, priority, colour, true);
}

// The length is written as soon as there is a first character, even if it then turns out to have
// no glyph. For null or empty text it is left alone, which is why callers start it at 0.
const GlyphRecord* CFontSprite::FirstGlyph(const char* text, int* length) const {
    if (text == nullptr || text[0] == '\0') return nullptr;
    std::uint16_t code = 0;
    *length = ReadShiftJisChar(text, &code);
    return FindGlyph(code);
}

int CFontSprite::DrawChar(const char* text, const RECT* dst, float priority, D3DCOLOR colour) {
    int length = 0;
    const GlyphRecord* record = FirstGlyph(text, &length);
    if (record == nullptr || dst == nullptr) return 0;
    RECT src[2];
    const int stages = Sources(*record, src);
    sprites_[record->sheet]->DrawQuad(dst, priority, src, colour, stages);
    return length;
}

int CFontSprite::DrawCharRotate(const char* text, const RECT* dst, float priority, D3DCOLOR colour,
                                int angle, int ox, int oy) {
    int length = 0;
    const GlyphRecord* record = FirstGlyph(text, &length);
    if (record == nullptr || dst == nullptr) return 0;
    RECT src[2];
    const int stages = Sources(*record, src);
    sprites_[record->sheet]->DrawQuadRotate(dst, priority, src, colour, angle, ox, oy, stages);
    return length;
}

int CFontSprite::DrawCharFree(const char* text, const POINT corners[4], float priority,
                              D3DCOLOR colour) {
    int length = 0;
    const GlyphRecord* record = FirstGlyph(text, &length);
    if (record == nullptr || corners == nullptr) return 0;
    RECT src[2];
    const int stages = Sources(*record, src);
    sprites_[record->sheet]->DrawQuadFree(corners, priority, src, colour, stages);
    return length;
}

// The batches are not emptied here, so quads stay until Clear is called.
void CFontSprite::Render() {
    for (int i = 0; i < sheetCount_; ++i) {
        if (sprites_[i] != nullptr) sprites_[i]->Render();
    }
}

void CFontSprite::Clear() {
    for (int i = 0; i < sheetCount_; ++i) {
        if (sprites_[i] != nullptr) sprites_[i]->Clear();
    }
}

void CFontSprite::SetClipRect(const RECT* rect) {
    for (int i = 0; i < sheetCount_; ++i) {
        if (sprites_[i] != nullptr) sprites_[i]->SetClipRect(rect);
    }
}

// A line's width is where its pen ends, not the furthest point it reached: in the fixed form at
// size 20, two characters and a backspace give 40 - 20 = 20. The result is never below 0, since
// widest starts there.
int CFontSprite::TextWidth(const char* text, bool proportional) const {
    if (text == nullptr) return 0;
    int widest = 0;
    int line = 0;
    for (int i = 0; text[i] != '\0';) {
        std::uint16_t code = 0;
        i += ReadShiftJisChar(text + i, &code);
        switch (code) {
        case kNewLine:
            widest = std::max(widest, line);
            line = 0;
            break;
        case kTab:
            line += 4 * fontSize_;
            break;
        case kBackspace:
            line -= fontSize_;
            break;
        case kSpace:
            line += fontSize_ / 2;
            break;
        default: {
            const GlyphRecord* record = proportional ? FindGlyph(code) : nullptr;
            line += record != nullptr ? record->b + 1 : fontSize_;
            break;
        }
        }
    }
    // The last line has no line feed to close it, so it is compared here.
    return std::max(widest, line);
}

int CFontSprite::GetTextWidthFixed(const char* text) {
    return TextWidth(text, false);
}

int CFontSprite::GetTextWidthProportional(const char* text) {
    return TextWidth(text, true);
}

void CFontSprite::MakeSheetSprites(int quads, ProgressCallback progress) {
    for (int i = 0; i < sheetCount_; ++i) {
        Log("\t");
        if (textures_[i] != nullptr && textures_[i]->IsValid() != 0) {
            textures_[i]->Update();
            // The sheet itself goes to stage 0; stage 1 is left for the pattern.
            sprites_[i] = CreateSprite(quads, 2, 1, progress);
            sprites_[i]->SetTexture(textures_[i], 0);
        } else {
            Log("エラー : シート %d のテクスチャがありません\n", i);
        }
        if (progress != nullptr) progress(0);
    }
}

// Each size is read before the release, while the reference is still held. Clearing the pointers
// afterwards keeps the destructor from releasing or deleting them a second time.
std::uint32_t CFontSprite::DropSheetTextures(ProgressCallback progress) {
    std::uint32_t bytes = 0;
    for (int i = 0; i < sheetCount_; ++i) {
        if (textures_[i] != nullptr) {
            bytes += static_cast<std::uint32_t>(textures_[i]->GetMemorySize());
            textures_[i]->Release();
            textures_[i] = nullptr;
        }
        delete[] rowFill_[i];
        rowFill_[i] = nullptr;
        if (progress != nullptr) progress(0);
    }
    return bytes;
}

CObjectList* GetFontSpriteList() {
    return state.list.GetList();
}

int InitializeFontSprite() {
    Log("\n============================================== Initialize FontSprite\n");
    return state.list.Initialize();
}

void DestroyFontSprite() {
    state.list.Destroy();
}
