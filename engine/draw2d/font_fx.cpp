// The decorated-text module and CFontFx: records, layout, phases and drawing.

#include "draw2d/font_fx.h"

#include <cstring>

#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/module_list.h"
#include "frame/sjis.h"
#include "graphics/texture.h"

namespace {

// Lays a tagged string out as one record per character or image and animates the records through
// three phases, each with its own callback. SetString builds the records, Update runs the
// callbacks, Draw turns the resulting effects into scaled and turned boxes on the font and image
// sprites, and Render has those sprites render. A frame therefore runs SetTime, Update, Draw,
// Render. Each record lags the one before it by delay_. textVersion_ counts the text changes, so
// that a walk over the records notices when a callback has replaced them.
constexpr std::size_t kPageBytes = 4096;
constexpr float kFirstPriority = 65535.0f;
constexpr float kPriorityStep = 3.0f;

struct FontFxModuleState {
    CModuleList list{"\n============================================== Destroy FontFx\n"};
};

FontFxModuleState state;

std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

std::uint32_t FunctionBits(FontFxCallback f) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(f));
}

// The number after a tag's letter and its separator; 0 for a tag too short to hold one.
int TagNumber(const char* tag) {
    // The number starts at the third character, so "x:30" gives 30, whatever the separator is. A
    // tag of one letter would put that start beyond its terminator, hence the test.
    if (tag[0] == '\0' || tag[1] == '\0') return 0;
    int value = 0;
    ParseInt(tag + 2, &value);
    return value;
}

// A fresh effect: zeroed, opaque white, the record's character kept.
void ClearEffect(FontFxEffect* effect, const char* character) {
    *effect = FontFxEffect{};
    effect->colour = 0xFFFFFFFF;
    // Image records pass null and keep an empty character.
    if (character != nullptr) std::memcpy(effect->character, character, sizeof(effect->character));
}

} // namespace

CFontFx::CFontFx() {
    state.list.GetList()->InsertEnd(this);
}

CFontFx::~CFontFx() {
    if (imageSprite_ != nullptr) imageSprite_->Release();
    if (font_ != nullptr) font_->Release();
    ClearString();
    Log("● Release MirelFontFx / ID [0x%08X]\n", AddressBits(this));
}

void CFontFx::ClearString() {
    if (text_ != nullptr) VirtualFree(text_, 0, MEM_RELEASE);
    text_ = nullptr;
    records_.ReleaseAll();
    // Update and WalkPhase compare this count after each callback: a change means the record they
    // stand on has been released.
    ++textVersion_;
}

_FONTFXDRAWDATA* CFontFx::NewRecord() {
    auto* record = new _FONTFXDRAWDATA();
    records_.InsertEnd(record);
    return record;
}

int CFontFx::SetupCharRecord(_FONTFXDRAWDATA* record, const char* bytes, int x, int y, int height) {
    record->kind = kFontFxCharacter;
    record->phase = 0;
    record->image = -1;
    record->start = 0.0f;
    record->x = x;
    record->y = y;
    record->height = height;
    int a = 0, b = 0, c = 0;
    // Without a font, or with a character it cannot measure, the record takes no width but still
    // exists and takes its turn in the delays.
    if (font_ == nullptr || font_->GetCharWidths(bytes, &a, &b, &c) == 0) a = b = c = 0;
    record->a = a;
    record->b = b;
    record->c = c;
    // The copy is needed because `bytes` may be this record's own effect.character, as when
    // Advance moves it, and ClearEffect wipes that. The third byte stays zero as the terminator.
    char character[3] = {};
    std::strncpy(character, bytes, 2);
    ClearEffect(&record->effect, character);
    return a + b + c;
}

int CFontFx::SetupImageRecord(_FONTFXDRAWDATA* record, int index, int x, int y, int lineHeight) {
    // The index must already be in range: Layout checks it before it makes the record.
    const RECT& rect = imageRects_[index];
    const int height = rect.bottom - rect.top;
    record->kind = kFontFxImage;
    record->phase = 0;
    record->image = index;
    record->start = 0.0f;
    record->x = x;
    // Centres the image on the line: a 16-pixel image on a 24-pixel line goes down by 4, and a
    // 32-pixel one goes up by 4.
    record->y = y + (lineHeight - height) / 2;
    record->height = height;
    record->a = 0;
    record->b = rect.right - rect.left;
    record->c = 0;
    ClearEffect(&record->effect, nullptr);
    return record->b;
}

bool CFontFx::Advance(_FONTFXDRAWDATA* record, int width, int* penX, int* penY, const RECT& area,
                      int lineHeight) {
    *penX += width + spacingX_;
    // Reaching the right edge exactly also wraps: with the edge at 100, a pen at 90 and a width of
    // 10 start a new line. The spacing counts as part of the width here.
    if (*penX < area.right) return true;
    *penX = area.left;
    *penY += lineHeight + spacingY_;
    // Only the top of the new line is tested, so a line that starts above the bottom is used even
    // if it reaches past it. False ends the whole layout.
    if (*penY >= area.bottom) return false;
    // The record that did not fit starts the new line.
    const int moved =
        record->kind == kFontFxImage
            ? SetupImageRecord(record, record->image, *penX, *penY, lineHeight)
            : SetupCharRecord(record, record->effect.character, *penX, *penY, record->height);
    *penX += moved + spacingX_;
    // The right edge is not tested again, so a record wider than the area gets a line of its own
    // instead of wrapping forever.
    return true;
}

void CFontFx::Layout(const char* text, const RECT* area) {
    RECT box{0, 0, 0, 0};
    if (area != nullptr) {
        box = *area;
    } else {
        int width = 0, height = 0;
        GetScreenSize(&width, &height);
        box = RECT{0, 0, width, height};
    }
    int lineHeight = 0;
    // Without a font the line height stays 0.
    if (font_ != nullptr) font_->GetFontSize(&lineHeight);
    int penX = box.left;
    int penY = box.top;
    for (std::size_t i = 0; text != nullptr && text[i] != '\0';) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        // The test of the second byte keeps a cut-off lead byte from taking the terminator as its
        // partner and running past the end of the text.
        if (IsShiftJisLeadByte(byte) && text[i + 1] != '\0') {
            const char character[3] = {text[i], text[i + 1], '\0'};
            i += 2;
            _FONTFXDRAWDATA* record = NewRecord();
            const int width = SetupCharRecord(record, character, penX, penY, lineHeight);
            if (!Advance(record, width, &penX, &penY, box, lineHeight)) return;
        } else if (byte == '[') {
            char tag[kFontFxTagBytes] = {};
            const int end = ExtractBetween('[', ']', text + i, tag, sizeof(tag));
            i += static_cast<std::size_t>(end);
            // A "[" without its "]" runs to the end of the text and means nothing.
            if (text[i - 1] != ']') break;
            // Only the first letter counts, so any tag starting with n breaks the line. Unknown
            // and empty tags are dropped without a record.
            switch (tag[0]) {
            case 'n':
                penX = box.left;
                // A break asked for by a tag adds a fixed gap of 2, not spacingY_: a line height
                // of 24 moves the pen down by 26.
                penY += lineHeight + 2;
                break;
            case 't': {
                // A bare "[t]" has no number and so means image 0.
                const int index = TagNumber(tag);
                if (index < 0 || index >= kFontFxImageCount) break; // no such image
                _FONTFXDRAWDATA* record = NewRecord();
                const int width = SetupImageRecord(record, index, penX, penY, lineHeight);
                if (!Advance(record, width, &penX, &penY, box, lineHeight)) return;
                break;
            }
            case 'x':
                // No wrap is tested here; the next record's Advance does that from the moved pen.
                penX += TagNumber(tag);
                break;
            case 'y':
                penY += TagNumber(tag);
                break;
            default:
                break;
            }
        } else if (IsShiftJisLeadByte(byte)) {
            break; // a lead byte cut off by the terminator
        } else {
            const char character[2] = {text[i], '\0'};
            ++i;
            _FONTFXDRAWDATA* record = NewRecord();
            const int width = SetupCharRecord(record, character, penX, penY, lineHeight);
            if (!Advance(record, width, &penX, &penY, box, lineHeight)) return;
        }
    }
}

CFontFx* CFontFx::SetDelay(float delay) {
    delay_ = delay;
    return this;
}

CFontFx* CFontFx::SetTime(float time) {
    // The time is absolute: Update does not advance it, so the caller sets it anew each frame.
    time_ = time;
    return this;
}

CFontFx* CFontFx::SetSpacingX(int spacing) {
    // The spacings are read only during layout, so they must be set before SetString to have an
    // effect on its text.
    spacingX_ = spacing;
    return this;
}

CFontFx* CFontFx::SetSpacingY(int spacing) {
    spacingY_ = spacing;
    return this;
}

void CFontFx::SetString(const char* text, const RECT* area) {
    ClearString();
    if (text != nullptr) {
        const std::size_t length = std::strlen(text);
        // Rounds up to whole pages with room for the terminator: 4095 characters need one page,
        // 4096 need two.
        const std::size_t bytes = (length + kPageBytes) / kPageBytes * kPageBytes;
        text_ = static_cast<char*>(
            VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (text_ != nullptr) {
            std::memcpy(text_, text, length + 1);
            Layout(text_, area);
        }
    }
    const int count = records_.GetCount();
    Log("○ MirelFontFx [SetString] : CharCount %d / %.3lf KByteUse\n", count,
        static_cast<double>(count) * static_cast<double>(sizeof(_FONTFXDRAWDATA)) / 1024.0);
}

void CFontFx::SetImageTexture(CTexture* texture) {
    if (imageSprite_ != nullptr) imageSprite_->Release();
    imageSprite_ = nullptr;
    // A null texture turns the images off: their records keep their place in the layout, but Draw
    // passes over them.
    if (texture == nullptr) return;
    imageSprite_ = CreateSprite(256, 1, 1, nullptr);
    imageSprite_->SetTexture(texture, 0);
}

void CFontFx::SetImageRect(int index, const RECT* rect) {
    if (index < 0 || index >= kFontFxImageCount || rect == nullptr) return;
    // Layout takes an image's size from here and Draw its source rectangle. A change after
    // SetString therefore alters the picture at once but not the room kept for it.
    imageRects_[index] = *rect;
}

void CFontFx::Update() {
    AddRef(); // a callback may release the owner's reference
    const std::uint32_t version = textVersion_;
    float t = time_;
    for (CListBase* item = records_.GetTop(); item != nullptr;) {
        auto* record = static_cast<_FONTFXDRAWDATA*>(item);
        // A negative t means the record's turn has not come, and phase 3 means it is finished.
        // With time_ 10 and delay_ 4 the records see 10, 6, 2 and -2, so the fourth still waits.
        if (record->phase >= 0 && record->phase < 3 && t >= 0.0f) {
            const FontFxCallback callback = callbacks_[record->phase];
            record->effect.elapsed = t - record->start;
            // A phase without a callback does not end by itself; the record stays in it until
            // SkipPhase or FinishAppear moves it on.
            if (callback != nullptr) {
                const int over = callback(&record->effect);
                if (textVersion_ != version) break; // the records are gone
                if (over != 0) {
                    ++record->phase;
                    // The next phase counts from here. A record that ends a phase at t = 6 gets
                    // elapsed 5 when its t reaches 11. The new phase's callback first runs at the
                    // next Update.
                    record->start = t;
                }
            }
        }
        // Runs for waiting and finished records too, so each keeps its own lag whatever the others
        // do.
        t -= delay_;
        item = item->GetNext();
    }
    // This may delete the object, so no member may be touched after it.
    Release();
}

void CFontFx::WalkPhase(int phase, FontFxCallback callback, bool always) {
    AddRef();
    const std::uint32_t version = textVersion_;
    float t = time_;
    for (CListBase* item = records_.GetTop(); item != nullptr; item = item->GetNext()) {
        auto* record = static_cast<_FONTFXDRAWDATA*>(item);
        // With `always`, records still waiting are moved as well and get a negative start. One
        // moved at t = -2 has elapsed 5 when its t reaches 3.
        if (record->phase == phase && (always || t >= 0.0f)) {
            if (callback != nullptr) {
                record->effect.elapsed = t - record->start;
                // The result is ignored: this is the callback's single call in this walk, and the
                // record moves on whatever it returns.
                callback(&record->effect);
                if (textVersion_ != version) break;
            }
            ++record->phase;
            record->start = t;
        }
        t -= delay_;
    }
    Release();
}

void CFontFx::SkipPhase(int phase) {
    // Skipping phase 2 puts its records into phase 3, where they are no longer updated or drawn.
    if (phase < 0 || phase > 2) return;
    WalkPhase(phase, nullptr, true);
}

void CFontFx::FinishAppear(FontFxCallback finish) {
    // `finish` gets one call per record still appearing, a chance to set its final look. With null
    // this equals SkipPhase(0).
    WalkPhase(0, finish, true);
}

int CFontFx::IsAllInPhase(int phase) {
    for (CListBase* item = records_.GetTop(); item != nullptr; item = item->GetNext()) {
        if (static_cast<_FONTFXDRAWDATA*>(item)->phase != phase) return 0;
    }
    // An empty text counts as being in every phase.
    return 1;
}

int CFontFx::ResetAll() {
    for (CListBase* item = records_.GetTop(); item != nullptr; item = item->GetNext()) {
        auto* record = static_cast<_FONTFXDRAWDATA*>(item);
        const D3DCOLOR colour = record->effect.colour;
        char character[3];
        // Saved outside the effect because ClearEffect zeroes it before copying the character
        // back. The colour is saved too, since ClearEffect sets white.
        std::memcpy(character, record->effect.character, sizeof(character));
        record->phase = 0;
        record->start = 0.0f;
        ClearEffect(&record->effect, character);
        record->effect.colour = colour;
    }
    // Positions and time_ are left alone, so replaying from the start also needs SetTime with the
    // starting time.
    return 1;
}

void CFontFx::Draw() {
    if (font_ != nullptr) font_->Clear();
    if (imageSprite_ != nullptr) imageSprite_->Clear();
    float priority = kFirstPriority;
    for (CListBase* item = records_.GetTop(); item != nullptr; item = item->GetNext()) {
        auto* record = static_cast<_FONTFXDRAWDATA*>(item);
        // The delay is not looked at here: a record whose turn has not come is drawn with the
        // effect it has.
        if (record->phase >= 0 && record->phase < 3) {
            const FontFxEffect& effect = record->effect;
            const int ox = static_cast<int>(effect.offsetX);
            const int oy = static_cast<int>(effect.offsetY);
            const int w = record->b;
            const int h = record->height;
            const float cx = static_cast<float>(ox + w / 2);
            const float cy = static_cast<float>(oy + h / 2);
            // Scales the box about its own centre. With offset 0, width 20 and scaleX 2 the centre
            // is 10 and the edges become -10 and 30; x = 100 then gives 90 to 130, still centred
            // on 110.
            RECT box{static_cast<LONG>(cx + (static_cast<float>(ox) - cx) * effect.scaleX),
                     static_cast<LONG>(cy + (static_cast<float>(oy) - cy) * effect.scaleY),
                     static_cast<LONG>(cx + (static_cast<float>(ox + w) - cx) * effect.scaleX),
                     static_cast<LONG>(cy + (static_cast<float>(oy + h) - cy) * effect.scaleY)};
            box.left += record->x;
            box.right += record->x;
            box.top += record->y;
            box.bottom += record->y;
            // The turn is about the centre of the box as drawn, whatever its scale.
            const int pivotX = (box.right - box.left) / 2;
            const int pivotY = (box.bottom - box.top) / 2;
            if (record->kind == kFontFxImage) {
                if (imageSprite_ != nullptr && record->image >= 0 &&
                    record->image < kFontFxImageCount) {
                    imageSprite_->DrawQuadRotate(&box, priority, &imageRects_[record->image],
                                                 effect.colour, effect.angle, pivotX, pivotY, 1);
                }
            } else if (font_ != nullptr) {
                font_->DrawCharRotate(effect.character, &box, priority, effect.colour, effect.angle,
                                      pivotX, pivotY);
            }
        }
        // Finished records use up their step too, so a record keeps the same priority as others
        // vanish. From 65535 in steps of 3, zero is reached after 21845 records.
        priority -= kPriorityStep;
    }
}

void CFontFx::Render() {
    if (font_ != nullptr) font_->Render();
    if (imageSprite_ != nullptr) imageSprite_->Render();
}

void CFontFx::SetClipRect(const RECT* rect) {
    // The clip goes to the font sprite the caller passed in, so anything else drawing with that
    // sprite is subject to it as well.
    if (font_ != nullptr) font_->SetClipRect(rect);
    if (imageSprite_ != nullptr) imageSprite_->SetClipRect(rect);
}

CFontFx* CreateFontFx(CFontSprite* font, FontFxCallback appear, FontFxCallback stay,
                      FontFxCallback vanish) {
    auto* fx = new CFontFx();
    // Balanced by the Release in the destructor; the caller keeps its own reference.
    if (font != nullptr) font->AddRef();
    fx->font_ = font;
    // The index is the record's phase: Update picks the callback with it directly.
    fx->callbacks_[0] = appear;
    fx->callbacks_[1] = stay;
    fx->callbacks_[2] = vanish;
    Log("○ Create MirelFontFx / ID [0x%08X] / FunctionAddress [0x%08X] [0x%08X] [0x%08X] / "
        "UseMemory %dByte\n",
        AddressBits(fx), FunctionBits(appear), FunctionBits(stay), FunctionBits(vanish),
        static_cast<int>(sizeof(CFontFx)));
    return fx;
}

CObjectList* GetFontFxList() {
    return state.list.GetList();
}

int InitializeFontFx() {
    Log("\n============================================== Initialize FontFx\n");
    return state.list.Initialize();
}

void DestroyFontFx() {
    state.list.Destroy();
}
