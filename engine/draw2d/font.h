// CFont, text drawn with a GDI font straight into a locked target (the back buffer, a
// CTexture's backup or a CSurface), and the font module that lists every font.
//
// Each glyph is fetched from GDI (a 1-bit bitmap, or 17 grey levels for the antialiased
// operations) into the font's scratch buffer and written pixel by pixel in the target's
// format; nothing is blended and nothing is cached. The plain writers set the glyph's ink
// and leave the other pixels alone; the antialiased ones overwrite the whole glyph box with
// the colour and an alpha from the coverage, so they serve targets with an alpha channel
// (A8R8G8B8 and A4R4G4B4: the alpha flag). On any other target the antialiased operations
// draw exactly as the plain ones.
//
// Text is Shift-JIS. The layout unit is the font's tmHeight: a new line goes down by it, a
// tab moves 4 x, a space 1/2 x and a full-width space 1 x, each after the character's A
// width. Drawing happens between BeginDraw and EndDraw (the device context and the metrics);
// each call locks and unlocks the target itself. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "gdi/gdi.h"
#include "win32/win32.h"

// What a glyph writer takes, once for the destination (the locked target) and once for the
// source (the scratch buffer): right and bottom exclusive, pitch in bytes.
struct GlyphRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::int32_t pitch;
    void* bits;
};

enum FontTargetKind : int {
    kFontTargetBackBuffer = 0,
    kFontTargetTexture = 1, // a CTexture: its backup (Update uploads it)
    kFontTargetSurface = 2, // a CSurface
};

// The Printf family formats into this many bytes: at most one less of text. Longer output
// is cut at the last whole character that fits.
inline constexpr int kFontTextBytes = 256;

class CFont : public CListBase {
public:
    // Links the font at the end of the font list, logs its creation line and aims it at the
    // back buffer. CreateFontObject does the rest.
    CFont();
    // Logs, ends a draw still open, frees the scratch buffer, releases the target object and
    // deletes the GDI font.
    ~CFont() override;

    // The glyph of `code` (lead byte in the high half) in the scratch buffer, 1-bit or
    // (antialiased) grey levels 0-16, rows padded to 4 bytes; *bits becomes the buffer.
    // Returns its size in bytes: 0 when there is nothing to draw (no draw open, GDI fails,
    // no ink, or more bytes than the scratch buffer holds, which are never fetched).
    virtual DWORD GetGlyph(std::uint16_t code, GLYPHMETRICS* metrics, void** bits, int antialiased);
    // The target's bits and pitch: non-zero on success. For the back buffer the target size
    // is read again from the screen size.
    virtual int LockTarget(void** bits, int* pitch);
    virtual void UnlockTarget();
    // The writers, by target format: 555 for 24 and 25, 565 for 23, 4444 for 26 and 30,
    // 8888 for 21 and 22; the antialiased ones for 21, 22 (8888), 26 and 30 (4444).
    virtual void WriteGlyph555(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    virtual void WriteGlyph565(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    virtual void WriteGlyph4444(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    virtual void WriteGlyph8888(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    virtual void WriteGlyphAA4444(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    virtual void WriteGlyphAA8888(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src);
    // Cuts both rectangles to the target's 0..width x 0..height: 1 when something is left.
    virtual int ClipGlyph(GlyphRect* dst, GlyphRect* src, int width, int height);
    // Kind 0 the back buffer (object ignored), 1 a CTexture, 2 a CSurface, held with a
    // reference. The alpha flag is set for textures and surfaces in A8R8G8B8 or A4R4G4B4.
    virtual void SetTarget(int kind, CListBase* object);
    // Takes the main window's device context, selects the font and reads the metrics: 1,
    // or 0 when the font was never made or no context can be had. A second BeginDraw only
    // reads the metrics again.
    virtual int BeginDraw();
    virtual void EndDraw(); // the previous font back, the context released
    // One character with its black box starting at x and the line's top at y; the control
    // characters 8, 9, 10, 32 and the full-width space draw nothing. 0 when the target
    // cannot be locked, else 1.
    virtual int DrawChar(int x, int y, D3DCOLOR colour, std::uint16_t code);
    virtual int DrawCharAA(int x, int y, D3DCOLOR colour, std::uint16_t code);
    // Formats the text (printf) and draws it with its top-left at (x, y): the pen's final x
    // less x (the width of the last line), or 0 when the target cannot be locked. The
    // packed forms leave out the side bearings (glyph boxes follow each other).
    [[gnu::format(printf, 5, 6)]] virtual int Printf(int x, int y, D3DCOLOR colour,
                                                     const char* format, ...);
    [[gnu::format(printf, 5, 6)]] virtual int PrintfAA(int x, int y, D3DCOLOR colour,
                                                       const char* format, ...);
    [[gnu::format(printf, 5, 6)]] virtual int PrintfPacked(int x, int y, D3DCOLOR colour,
                                                           const char* format, ...);
    [[gnu::format(printf, 5, 6)]] virtual int PrintfPackedAA(int x, int y, D3DCOLOR colour,
                                                             const char* format, ...);
    // The character's A, B and C widths, B at least the glyph's black-box width (all 0
    // when GDI cannot tell).
    virtual void GetABCWidths(std::uint16_t code, ABC* abc);

    // The core of the Printf family: formats into kFontTextBytes, then DrawString.
    [[gnu::format(printf, 7, 0)]] int VPrintf(int x, int y, D3DCOLOR colour, int antialiased,
                                              int packed, const char* format, va_list args);
    // Draws a text as it stands (no formatting); the Printf family's layout. A lead byte
    // right before the terminator ends the text.
    int DrawString(int x, int y, D3DCOLOR colour, const char* text, int antialiased, int packed);
    // Glyphs are also kept inside this rectangle of the target (null: the whole target);
    // the font sheets keep each glyph inside its cell with it.
    void SetClipRect(const RECT* rect);

    HFONT GetFontHandle() const { return font_; }
    const TEXTMETRICA& GetTextMetrics() const { return metrics_; }
    int GetAlphaFlag() const { return alpha_; }
    int GetTargetKind() const { return kind_; }
    D3DFORMAT GetTargetFormat() const { return format_; }
    int GetTargetWidth() const { return width_; }
    int GetTargetHeight() const { return height_; }
    std::uint32_t GetScratchBytes() const { return scratchBytes_; }

private:
    friend CFont* CreateFontObject(const char* face, int height, int italic, int bold,
                                   ProgressCallback progress);

    // Places the glyph of `code` with the pen at (px, py) into the locked target.
    void PlaceGlyph(int px, int py, D3DCOLOR colour, std::uint16_t code, int antialiased,
                    void* bits, int pitch);
    int DrawOne(int x, int y, D3DCOLOR colour, std::uint16_t code, int antialiased);

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    TEXTMETRICA metrics_{};
    void* scratch_ = nullptr;
    std::uint32_t scratchBytes_ = 0;
    CListBase* target_ = nullptr;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    int kind_ = kFontTargetBackBuffer;
    int width_ = 0;
    int height_ = 0;
    int alpha_ = 0;
    int clip_ = 0;
    RECT clipRect_{};
};

// A font of the face (CP932 name) and GDI height (negative: the character height; positive:
// the cell height), weight 1000 when `bold` is non-zero, for Shift-JIS text, aimed at the
// back buffer; `progress` is called with 0 once. Always an object: a font GDI refuses is
// logged with the error and draws nothing.
CFont* CreateFontObject(const char* face, int height, int italic, int bold,
                        ProgressCallback progress);

CObjectList* GetFontList();
int InitializeFont(); // clears the list; logs nothing; returns 1
void DestroyFont();   // logs its banner and releases every font

// The 8-bit alpha of each of the 17 grey levels of an antialiased glyph: i x 255 / 16.
std::uint8_t GetFontAlpha(int level);

inline constexpr ModuleSteps kFontModule = {
    .name = "font", .start = &InitializeFont, .stop = &DestroyFont};
