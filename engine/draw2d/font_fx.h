// CFontFx, decorated text: one text with inline tags laid out as a list of per-character
// records (_FONTFXDRAWDATA), each animated through up to three phases by callbacks of the
// program (appearing, staying, vanishing, say), every record starting a fixed delay after
// the one before it. Characters are drawn from a CFontSprite; small images from one texture
// can stand in the text. Per frame the program sets the time and calls Update, Draw and
// Render. Main thread only.
//
// Tags, in "[" and "]" (at most 63 bytes; longer tags are cut, and a "[" without its "]"
// ends the text): "n" a new line (line height + 2 down), "t:<i>" image i (0-15), "x:<d>" and
// "y:<d>" move the pen; the number starts at the tag's third byte. Other tags are ignored.
#pragma once

#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "win32/win32.h"

class CFontSprite;
class CSprite;
class CTexture;

inline constexpr int kFontFxImageCount = 16;
inline constexpr int kFontFxTagBytes = 64;

// What the phase callbacks see and change of a record.
struct FontFxEffect {
    float elapsed; // time since the record entered its phase
    float offsetX;
    float offsetY;
    float scaleX; // 0 when the record starts: a callback sets it before the record shows
    float scaleY;
    std::int32_t angle;           // 65536 a turn
    D3DCOLOR colour;              // 0xFFFFFFFF when the record starts
    char character[3];            // its one or two bytes and a zero
    std::uint8_t freeArea[2][32]; // the callbacks' own
};

// A phase callback: non-zero when its phase is over.
using FontFxCallback = int (*)(FontFxEffect*);

enum FontFxRecordKind : std::int32_t { kFontFxCharacter = 0, kFontFxImage = 1 };

// One laid-out character or image.
class _FONTFXDRAWDATA : public CListBase {
public:
    std::int32_t kind = kFontFxCharacter;
    FontFxEffect effect{};
    std::int32_t phase = 0; // 0, 1, 2, or 3: finished, not drawn
    float start = 0.0f;     // the time its phase began
    std::int32_t x = 0;     // the layout position
    std::int32_t y = 0;
    std::int32_t image = -1; // the image index; -1 for a character
    std::int32_t height = 0; // a character's line height, an image's own height
    std::int32_t a = 0;
    std::int32_t b = 0; // the drawn width
    std::int32_t c = 0;
};

class CFontFx : public CListBase {
public:
    // Links the object at the end of the decorated-text list; nothing set.
    CFontFx();
    // Releases the image sprite and the font, frees the text and every record, and logs.
    ~CFontFx() override;

    virtual int Reserved(int, int, int) { return 0; }
    virtual void ClearString(); // frees the text copy and every record
    // Lays out the text copy in the area (null: the screen), see the header's comment.
    virtual void Layout(const char* text, const RECT* area);
    // Sets a record up as the character `bytes` (its one or two bytes, zero-terminated) at
    // (x, y) on a line of `height`: its A + B + C (0 for a character without a glyph).
    virtual int SetupCharRecord(_FONTFXDRAWDATA* record, const char* bytes, int x, int y,
                                int height);
    // As image `index` (0-15), centred vertically on the line: the image's width.
    virtual int SetupImageRecord(_FONTFXDRAWDATA* record, int index, int x, int y, int lineHeight);
    virtual CFontFx* SetDelay(float delay);
    virtual CFontFx* SetTime(float time);
    // Copies and lays out the text (null: no records) and logs the record count.
    virtual void SetString(const char* text, const RECT* area);
    // A new image sprite (256 quads, 1 stage, Normal) with the texture on stage 0; null
    // drops the image sprite.
    virtual void SetImageTexture(CTexture* texture);
    virtual void SetImageRect(int index, const RECT* rect); // indexes outside 0-15 ignored
    // One step: record k runs at time - k x delay (not at all while that is negative); its
    // phase's callback ends the phase when it returns non-zero (a missing callback never
    // does). A callback may change the text: the step ends there.
    virtual void Update();
    // The records as quads, priority 65535 - 3k for record k, each box scaled about its
    // centre and turned about the centre of the scaled box.
    virtual void Draw();
    virtual void Render(); // the font's sheets, then the images
    // 1 when every record is in the phase (also for no records).
    virtual int IsAllInPhase(int phase);
    // Every record in the phase goes to the next one at once, without a callback.
    virtual void SkipPhase(int phase);
    virtual CFontFx* SetSpacingX(int spacing);
    virtual CFontFx* SetSpacingY(int spacing);
    // Every record in phase 0 gets `finish` (when given) once and goes to phase 1.
    virtual void FinishAppear(FontFxCallback finish);
    // Every record back to phase 0 at start 0, its effect cleared but for colour and
    // character. Returns 1.
    virtual int ResetAll();
    virtual void SetClipRect(const RECT* rect);

    CObjectList* GetRecords() { return &records_; }
    int GetRecordCount() const { return records_.GetCount(); }
    CSprite* GetImageSprite() const { return imageSprite_; }

private:
    friend CFontFx* CreateFontFx(CFontSprite* font, FontFxCallback appear, FontFxCallback stay,
                                 FontFxCallback vanish);

    _FONTFXDRAWDATA* NewRecord();
    // Pen step after a record of width w, with the wrap at the area's right; false when the
    // layout has reached the area's bottom.
    bool Advance(_FONTFXDRAWDATA* record, int width, int* penX, int* penY, const RECT& area,
                 int lineHeight);
    // Moves every record in `phase` on, calling `callback` (when given) first; stops when a
    // callback changed the text.
    void WalkPhase(int phase, FontFxCallback callback, bool always);

    FontFxCallback callbacks_[3] = {};
    CFontSprite* font_ = nullptr;
    CSprite* imageSprite_ = nullptr;
    RECT imageRects_[kFontFxImageCount] = {};
    char* text_ = nullptr;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    std::int32_t spacingX_ = 0;
    std::int32_t spacingY_ = 0;
    CObjectList records_;
    // Counts every change of the text, so that a walk notices a callback's ClearString.
    std::uint32_t textVersion_ = 0;
};

// A decorated text drawn from `font` (held with a reference) with the callbacks of phases 0,
// 1 and 2 (each may be null). Logs its creation line.
CFontFx* CreateFontFx(CFontSprite* font, FontFxCallback appear, FontFxCallback stay,
                      FontFxCallback vanish);

CObjectList* GetFontFxList();
int InitializeFontFx(); // logs its banner and clears the list; returns 1
void DestroyFontFx();   // logs its banner and releases every decorated text still listed

inline constexpr ModuleSteps kFontFxModule = {
    .name = "decorated text", .start = &InitializeFontFx, .stop = &DestroyFontFx};
