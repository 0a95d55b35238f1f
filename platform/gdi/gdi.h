// The GDI surface the engine calls: fonts, glyph bitmaps and widths, and text drawn into a
// window's client area.
//
// Fonts are TrueType/OpenType faces rendered by FreeType. Face names arrive as CP932 bytes;
// "ＭＳ ゴシック" is served by IPAGothic and "ＭＳ Ｐゴシック" by IPAPGothic, any other name
// by fontconfig, which falls back to its best Japanese face. Character codes of the A
// functions are CP932: a double-byte character is lead << 8 | trail. Font and glyph calls
// are serialised and safe from any thread; window DCs belong to the windows' thread.
#pragma once

#include "win32/win32_types.h"

// Handles. HGDIOBJ is the common base, so a font handle passes where an object is taken,
// and (HFONT)SelectObject(...) reads as on Windows.
struct HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HDC__;
using HFONT = HFONT__*;
using HDC = HDC__*;

using COLORREF = DWORD; // 0x00BBGGRR

inline constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
inline constexpr BYTE GetRValue(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xFF);
}
inline constexpr BYTE GetGValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
inline constexpr BYTE GetBValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// ---------------------------------------------------------------------------------------
// Fonts.

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;

inline constexpr DWORD ANSI_CHARSET = 0;
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD SHIFTJIS_CHARSET = 128;

inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD OUT_TT_PRECIS = 4;
inline constexpr DWORD CLIP_DEFAULT_PRECIS = 0;

inline constexpr DWORD DEFAULT_QUALITY = 0;
inline constexpr DWORD DRAFT_QUALITY = 1;
inline constexpr DWORD PROOF_QUALITY = 2;
inline constexpr DWORD NONANTIALIASED_QUALITY = 3;
inline constexpr DWORD ANTIALIASED_QUALITY = 4;

inline constexpr DWORD DEFAULT_PITCH = 0;
inline constexpr DWORD FIXED_PITCH = 1;
inline constexpr DWORD VARIABLE_PITCH = 2;
inline constexpr DWORD FF_DONTCARE = 0x00;
inline constexpr DWORD FF_MODERN = 0x30;

// tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a variable pitch, as on Windows.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// Heights as GDI reads them: negative is the character (em) height, positive the cell
// height (ascent + descent), 0 a 16-pixel cell. |height| above 2048 fails. Weights of
// FW_BOLD and more embolden the regular face: every glyph box and advance grows by one
// pixel. A non-zero italic slants the outlines; underline, strike-out, width, escapement,
// orientation and the precisions are accepted and not applied. The character set is kept
// for the metrics; every font maps CP932 codes. Null (with the error set) when |height| is
// too large or no face is installed.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// Fonts are the only objects that can be selected; the previous font comes back (a DC
// starts with a stock font: fontconfig's Japanese face with a 16-pixel cell). Null for a
// bad DC or object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE for a bad handle and, as on Windows, for a font still selected into a DC.
BOOL DeleteObject(HGDIOBJ object);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The metrics of the selected font. tmAscent/tmDescent come from the face's Windows
// metrics (OS/2 usWinAscent/usWinDescent) at the font's scale.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// ---------------------------------------------------------------------------------------
// Glyphs.

struct FIXED {
    WORD fract;
    SHORT value;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin; // the box's top-left from the pen on the baseline, y up
    SHORT gmCellIncX;      // the advance
    SHORT gmCellIncY;
};

struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};

inline constexpr UINT GGO_BITMAP = 1;       // 1 bit a pixel, most significant bit first
inline constexpr UINT GGO_GRAY4_BITMAP = 5; // a byte a pixel, 0 to 16

// The glyph of a CP932 code (lead << 8 | trail for two bytes) in the GGO_BITMAP or
// GGO_GRAY4_BITMAP layout: rows top-down, each padded to 4 bytes. With a null buffer or a
// size of 0 it returns the bytes needed; else it fills the buffer and returns the same
// count, or GDI_ERROR when the buffer is smaller. A glyph without ink reports a 1 x 1 box
// at the pen and 0 bytes. Boxes are cut to the font's cell (tmAscent above the baseline,
// tmDescent below): antialiasing can reach a row beyond a face's Windows extent. Control characters
// (below 0x20, 0x7F) and codes CP932 does not map get the face's default glyph. Only the identity
// matrix and these two formats are supported (else GDI_ERROR); `metrics` and `matrix` are required.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       LPVOID buffer, const MAT2* matrix);

// Per code from `first` to `last`: A the pen to the glyph box, B the box width, C the rest
// of the advance (the antialiased box; a glyph without ink has A 0 and B 1).
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);

// ---------------------------------------------------------------------------------------
// Device contexts and text.

// A DC of a top-level window draws into the window's client picture, which the window
// shows at ReleaseDC until the Direct3D device presents into it. A null window gives a
// screen DC for font queries only (it draws nothing). Null for a window that is not alive.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc); // 1 when released, 0 for a DC not of that window

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

COLORREF SetTextColor(HDC dc, COLORREF colour); // the previous colour (black at first)
// The previous mode (OPAQUE at first, which fills each character cell with white before
// drawing); 0 for a bad DC or mode.
int SetBkMode(HDC dc, int mode);

// Draws `count` CP932 bytes with the cell's top-left at (x, y), antialiased unless the font
// asked for NONANTIALIASED_QUALITY, clipped to the client. A lead byte without its trail
// at the end is dropped. FALSE for a DC without a picture (a screen DC).
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
