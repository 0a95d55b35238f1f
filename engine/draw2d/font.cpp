// The font module and CFont's object, target and drawing context.

#include "draw2d/font.h"

#include <cstdlib>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

// Opens a GDI font for drawing, picks the target its glyphs go to and hands out that target's
// memory. The constructor aims each font at the back buffer; SetTarget can aim it elsewhere and
// then holds a reference on the object. LockTarget and UnlockTarget both go by kind_, so the
// target must stay the same between them. BeginDraw and EndDraw bracket the drawing: the device
// context is held, with the font selected in it, from one to the other.
constexpr std::uint32_t kPageBytes = 4096;
constexpr int kBoldWeight = 1000;

struct FontModuleState {
    CModuleList list{"\n============================================== Destroy Font\n"};
};

FontModuleState state;

std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// The scratch buffer holds a glyph of 3h/2 x 3h/2 bytes, in whole pages (one page at least:
// a height of 0 is GDI's 16-pixel default).
std::uint32_t ScratchBytes(int height) {
    // The sign only tells GDI how to read the height, so it is dropped. Height -48 gives a side of
    // 72, 5184 bytes, rounded up to 8192; height 24 gives 36, 1296 bytes and one page.
    const std::uint32_t side = static_cast<std::uint32_t>(std::abs(height)) * 3 / 2;
    const std::uint32_t bytes = (side * side + kPageBytes - 1) / kPageBytes * kPageBytes;
    return bytes < kPageBytes ? kPageBytes : bytes;
}

// The formats whose alpha channel the antialiased writers fill.
bool HasAlphaWriter(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A4R4G4B4;
}

} // namespace

CFont::CFont() {
    state.list.GetList()->InsertEnd(this);
    Log("○ CreateFont    / ID [0x%08X] / ", AddressBits(this));
    // A virtual call from a constructor runs CFont's own version, even when a derived class is
    // being built.
    SetTarget(kFontTargetBackBuffer, nullptr);
}

CFont::~CFont() {
    Log("● ReleaseFont  / ID [0x%08X]\n", AddressBits(this));
    // This must come before DeleteObject below: GDI does not delete a font that is still selected
    // into a device context.
    EndDraw();
    if (scratch_ != nullptr) VirtualFree(scratch_, 0, MEM_RELEASE);
    if (target_ != nullptr) target_->Release();
    if (font_ != nullptr) DeleteObject(font_);
}

void CFont::SetTarget(int kind, CListBase* object) {
    if (target_ != nullptr) target_->Release();
    target_ = nullptr;
    kind_ = kind;
    // Everything is reset first, so a null object or an unknown kind leaves a target of format
    // unknown and size 0 x 0, which LockTarget then refuses.
    alpha_ = 0;
    format_ = D3DFMT_UNKNOWN;
    width_ = height_ = 0;
    if (kind == kFontTargetBackBuffer) {
        format_ = GetBackBufferFormat();
        GetScreenSize(&width_, &height_);
        // The back buffer is held without a reference, and its alpha flag stays 0 whatever its
        // format.
        return;
    }
    if (object == nullptr || (kind != kFontTargetTexture && kind != kFontTargetSurface)) return;
    if (kind == kFontTargetTexture) {
        auto* texture = static_cast<CTexture*>(object);
        format_ = texture->GetFormat();
        width_ = texture->GetWidth();
        height_ = texture->GetHeight();
    } else {
        auto* surface = static_cast<CSurface*>(object);
        format_ = surface->GetFormat();
        width_ = surface->GetWidth();
        height_ = surface->GetHeight();
    }
    object->AddRef();
    target_ = object;
    // X8R8G8B8 and X4R4G4B4 have no alpha to fill: an antialiased pass there would paint
    // every glyph box solid, so they are drawn as the plain operations draw them.
    alpha_ = HasAlphaWriter(format_) ? 1 : 0;
}

int CFont::LockTarget(void** bits, int* pitch) {
    *bits = nullptr;
    *pitch = 0;
    int locked = 0;
    switch (kind_) {
    case kFontTargetBackBuffer:
        locked = LockBackBuffer(bits, pitch);
        GetScreenSize(&width_, &height_);
        // Never beyond the buffer itself, whatever the settings say.
        if (locked != 0 && GetBackBufferWidth() < width_) width_ = GetBackBufferWidth();
        // With a screen size of 1024 x 768 and a buffer of 800 x 600, glyphs are clipped to 800 x
        // 600.
        if (locked != 0 && GetBackBufferHeight() < height_) height_ = GetBackBufferHeight();
        break;
    case kFontTargetTexture:
        locked = target_ != nullptr ? static_cast<CTexture*>(target_)->Lock(bits, pitch) : 0;
        break;
    case kFontTargetSurface:
        locked = target_ != nullptr ? static_cast<CSurface*>(target_)->Lock(bits, pitch) : 0;
        break;
    default:
        break;
    }
    // The back buffer already locked elsewhere gives no bits: nothing to draw into, and that
    // lock is its holder's to end.
    if (*bits == nullptr) locked = 0;
    // UnlockTarget belongs only after a non-zero result here.
    return locked;
}

void CFont::UnlockTarget() {
    switch (kind_) {
    case kFontTargetBackBuffer:
        UnlockBackBuffer();
        break;
    case kFontTargetTexture:
        if (target_ != nullptr) static_cast<CTexture*>(target_)->Unlock();
        break;
    case kFontTargetSurface:
        if (target_ != nullptr) static_cast<CSurface*>(target_)->Unlock();
        break;
    default:
        break;
    }
}

int CFont::BeginDraw() {
    if (font_ == nullptr) return 0;
    // A context already held is kept, so calls do not nest: one EndDraw closes any number of
    // BeginDraw calls, and previousFont_ never becomes this font itself.
    if (dc_ == nullptr) {
        dc_ = GetDC(GetWindowHandle());
        if (dc_ == nullptr) return 0;
        previousFont_ = SelectObject(dc_, font_);
    }
    // Metrics that cannot be read become zero rather than stay stale, and the draw still counts as
    // open.
    if (GetTextMetricsA(dc_, &metrics_) == FALSE) metrics_ = TEXTMETRICA{};
    return 1;
}

void CFont::EndDraw() {
    if (dc_ == nullptr) return;
    // The old font goes back while the context is still held; after ReleaseDC it may no longer be
    // used.
    if (previousFont_ != nullptr) SelectObject(dc_, previousFont_);
    ReleaseDC(GetWindowHandle(), dc_);
    dc_ = nullptr;
    previousFont_ = nullptr;
}

void CFont::SetClipRect(const RECT* rect) {
    clip_ = rect != nullptr ? 1 : 0;
    // The rectangle is copied, so the caller's may go away after the call.
    clipRect_ = rect != nullptr ? *rect : RECT{};
}

CFont* CreateFontObject(const char* face, int height, int italic, int bold,
                        ProgressCallback progress) {
    auto* font = new CFont();
    font->scratchBytes_ = ScratchBytes(height);
    font->scratch_ =
        VirtualAlloc(nullptr, font->scratchBytes_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // A size of 0 makes every glyph too large for the missing buffer, so none is fetched into it.
    if (font->scratch_ == nullptr) font->scratchBytes_ = 0;
    if (progress != nullptr) progress(0);
    font->font_ =
        CreateFontA(height, 0, 0, 0, bold != 0 ? kBoldWeight : FW_DONTCARE, italic != 0 ? 1 : 0, 0,
                    0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    FF_MODERN | FIXED_PITCH, face != nullptr ? face : "");
    if (font->font_ == nullptr) {
        // GetLastError is evaluated before Log is entered, so nothing Log does can replace the
        // error code.
        Log("エラー : フォントを作成できません [%s] (%d) / エラーコード %u\n",
            face != nullptr ? face : "(null)", height, static_cast<unsigned>(GetLastError()));
        return font;
    }
    if (font->scratch_ == nullptr) {
        Log("エラー : グリフのバッファを確保できません\n");
        return font;
    }
    // Ends the line the constructor began without a line break. The size is that of the object
    // alone, without the scratch buffer.
    Log("%u ByteUse / Complete!\n", static_cast<unsigned>(sizeof(CFont)));
    return font;
}

CObjectList* GetFontList() {
    return state.list.GetList();
}

int InitializeFont() {
    return state.list.Initialize();
}

void DestroyFont() {
    state.list.Destroy();
}
