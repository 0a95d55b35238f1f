// CFont's glyph queries, the placing of one glyph, and the text operations.

#include <algorithm>
#include <cstdio>

#include "draw2d/font.h"
#include "frame/sjis.h"

namespace {

// Draws characters straight into a locked target with glyph bitmaps fetched from GDI. The printf
// forms format into a local buffer and hand it to DrawString, which locks the target once, moves a
// pen over the text and calls PlaceGlyph for each visible character; DrawOne does the same for a
// single code. PlaceGlyph gets the bitmap through GetGlyph, clips it and picks a writer by pixel
// format. GetGlyph fills one shared scratch buffer, so a glyph has to be written out before the
// next is fetched.
constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kNewLine = 10;
constexpr std::uint16_t kSpace = 32;
constexpr std::uint16_t kFullWidthSpace = 0x8140;

// GDI's FIXED stores the fraction first and the whole part second, so {0, 1} is 1.0 and the
// outline is neither scaled nor turned.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

bool DrawsNothing(std::uint16_t code) {
    return code == kBackspace || code == kTab || code == kNewLine || code == kSpace ||
           code == kFullWidthSpace;
}

// The longest start of a text of `length` bytes that ends on a whole character (a lead byte
// whose trail byte is beyond the end is left out).
int WholeCharacters(const char* text, int length) {
    int kept = 0;
    while (kept < length) {
        const int step = IsShiftJisLeadByte(static_cast<std::uint8_t>(text[kept])) ? 2 : 1;
        // With five bytes made of two double-byte characters and a lead byte, kept reaches 4; the
        // next step would end at 6, so 4 is returned.
        if (kept + step > length) break;
        kept += step;
    }
    return kept;
}

} // namespace

// Asks GDI twice: the first call has no buffer and yields the size and metrics, the second fetches
// the bitmap. A result of 0 stands for failure and for a glyph without a bitmap alike, so callers
// cannot tell them apart.
DWORD CFont::GetGlyph(std::uint16_t code, GLYPHMETRICS* metrics, void** bits, int antialiased) {
    *metrics = GLYPHMETRICS{};
    *bits = scratch_;
    if (dc_ == nullptr || scratch_ == nullptr) return 0;
    const UINT format = antialiased != 0 ? GGO_GRAY4_BITMAP : GGO_BITMAP;
    const DWORD size = GetGlyphOutlineA(dc_, code, format, metrics, 0, nullptr, &kIdentity);
    // A glyph larger than the scratch buffer is never fetched into it.
    if (size == GDI_ERROR || size == 0 || size > scratchBytes_) return 0;
    if (GetGlyphOutlineA(dc_, code, format, metrics, size, scratch_, &kIdentity) != size) return 0;
    return size;
}

// B is raised to the width of the glyph's black box when it is smaller, so a pen advanced by B
// clears the bitmap. If GDI gives no ABC widths, A and C stay 0 and the box width alone becomes
// the advance.
void CFont::GetABCWidths(std::uint16_t code, ABC* abc) {
    *abc = ABC{};
    if (dc_ == nullptr) return;
    if (GetCharABCWidthsA(dc_, code, code, abc) == FALSE) *abc = ABC{};
    GLYPHMETRICS metrics{};
    if (GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity) !=
            GDI_ERROR &&
        abc->abcB < metrics.gmBlackBoxX) {
        abc->abcB = metrics.gmBlackBoxX;
    }
}

void CFont::PlaceGlyph(int px, int py, D3DCOLOR colour, std::uint16_t code, int antialiased,
                       void* bits, int pitch) {
    GLYPHMETRICS metrics{};
    void* glyph = nullptr;
    const DWORD size = GetGlyph(code, &metrics, &glyph, antialiased);
    if (size == 0 || metrics.gmBlackBoxY == 0) return;
    const int boxWidth = static_cast<int>(metrics.gmBlackBoxX);
    const int boxHeight = static_cast<int>(metrics.gmBlackBoxY);
    // GDI pads each bitmap row to a multiple of four bytes. A one-bit glyph 10 wide and 12 high
    // takes 48 bytes, so the pitch is 48 / 12 = 4, and the check below needs (10 + 7) / 8 = 2
    // bytes per row.
    const int sourcePitch = static_cast<int>(size / metrics.gmBlackBoxY) & ~3;
    // The rows must hold the box as the layout gives it (GDI's own layouts always do).
    const int rowBytes = antialiased != 0 ? boxWidth : (boxWidth + 7) / 8;
    if (sourcePitch < rowBytes || static_cast<DWORD>(sourcePitch) * metrics.gmBlackBoxY > size) {
        return;
    }
    GlyphRect src{0, 0, boxWidth, boxHeight, sourcePitch, glyph};
    // py is the top of the text line. With an ascent of 20 and a glyph whose box starts 15 above
    // the baseline, the box begins 5 rows below py.
    const int top = py + metrics_.tmAscent - metrics.gmptGlyphOrigin.y;
    GlyphRect dst{px, top, px + boxWidth, top + boxHeight, pitch, bits};

    // The clip rectangle (within the target) first, moved to the origin, then the target.
    int left = 0, upper = 0, right = width_, lower = height_;
    if (clip_ != 0) {
        left = std::max(0, static_cast<int>(clipRect_.left));
        upper = std::max(0, static_cast<int>(clipRect_.top));
        right = std::min(width_, static_cast<int>(clipRect_.right));
        lower = std::min(height_, static_cast<int>(clipRect_.bottom));
        if (right <= left || lower <= upper) return;
    }
    // ClipGlyph is given only a width and a height, so the glyph is moved first. For a clip
    // rectangle from 30 to 100, a glyph at 25 becomes -5 against a width of 70, and 30 is added
    // back afterwards.
    dst.left -= left;
    dst.right -= left;
    dst.top -= upper;
    dst.bottom -= upper;
    if (ClipGlyph(&dst, &src, right - left, lower - upper) == 0) return;
    dst.left += left;
    dst.right += left;
    dst.top += upper;
    dst.bottom += upper;

    switch (format_) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        antialiased != 0 ? WriteGlyphAA8888(colour, &dst, &src)
                         : WriteGlyph8888(colour, &dst, &src);
        break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        antialiased != 0 ? WriteGlyphAA4444(colour, &dst, &src)
                         : WriteGlyph4444(colour, &dst, &src);
        break;
    case D3DFMT_R5G6B5:
        if (antialiased == 0) WriteGlyph565(colour, &dst, &src);
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        if (antialiased == 0) WriteGlyph555(colour, &dst, &src);
        break;
    default:
        break; // no writer: laid out, nothing written
    }
}

// The result tells whether the target could be locked, not whether anything was drawn: a space, or
// a glyph GDI does not supply, still gives 1.
int CFont::DrawOne(int x, int y, D3DCOLOR colour, std::uint16_t code, int antialiased) {
    void* bits = nullptr;
    int pitch = 0;
    if (LockTarget(&bits, &pitch) == 0) return 0;
    if (!DrawsNothing(code)) PlaceGlyph(x, y, colour, code, antialiased, bits, pitch);
    UnlockTarget();
    return 1;
}

int CFont::DrawChar(int x, int y, D3DCOLOR colour, std::uint16_t code) {
    return DrawOne(x, y, colour, code, 0);
}

int CFont::DrawCharAA(int x, int y, D3DCOLOR colour, std::uint16_t code) {
    // Without an alpha channel the antialiased pass has nothing to add: the plain glyph.
    return DrawOne(x, y, colour, code, alpha_);
}

// Returns the pen's distance from x at the end of the text, which after a line feed covers the
// last line only. A null text returns 0, as does a failed lock.
int CFont::DrawString(int x, int y, D3DCOLOR colour, const char* text, int antialiased,
                      int packed) {
    void* bits = nullptr;
    int pitch = 0;
    if (LockTarget(&bits, &pitch) == 0) return 0;
    const int grey = antialiased != 0 ? alpha_ : 0;
    const int lineHeight = metrics_.tmHeight;
    int penX = x;
    int penY = y;
    for (std::size_t i = 0; text != nullptr && text[i] != '\0';) {
        std::uint16_t code = 0;
        const int step = ReadShiftJisChar(text + i, &code);
        // A lead byte cut off by the terminator is no character.
        if (step == 1 && IsShiftJisLeadByte(static_cast<std::uint8_t>(code))) break;
        i += static_cast<std::size_t>(step);
        ABC abc{};
        GetABCWidths(code, &abc);
        // A is added before the code is examined, so spaces and tabs get it too. With A = 1, B =
        // 10 and C = 2 a glyph advances 13 in the normal form and 10 when packed.
        if (packed == 0) penX += abc.abcA;
        switch (code) {
        case kNewLine:
            penX = x;
            penY += lineHeight;
            break;
        case kTab:
            penX += 4 * lineHeight;
            break;
        case kBackspace:
            penX -= lineHeight;
            break;
        case kSpace:
            penX += lineHeight / 2;
            break;
        case kFullWidthSpace:
            penX += lineHeight;
            break;
        default:
            PlaceGlyph(penX, penY, colour, code, grey, bits, pitch);
            penX += static_cast<int>(abc.abcB) + (packed == 0 ? abc.abcC : 0);
            break;
        }
    }
    UnlockTarget();
    return penX - x;
}

// vsnprintf returns the length the whole text would need, so a value of kFontTextBytes or more
// means it was cut, possibly inside a double-byte character. A null format or a formatting error
// becomes an empty string.
int CFont::VPrintf(int x, int y, D3DCOLOR colour, int antialiased, int packed, const char* format,
                   va_list args) {
    char text[kFontTextBytes];
    const int written = format != nullptr ? std::vsnprintf(text, sizeof(text), format, args) : -1;
    if (written < 0) {
        text[0] = '\0';
    } else if (written >= kFontTextBytes) {
        // Cut to the characters that fit whole.
        text[WholeCharacters(text, kFontTextBytes - 1)] = '\0';
    }
    return DrawString(x, y, colour, text, antialiased, packed);
}

// This and the three variants below differ only in the antialiased and packed flags they pass to
// VPrintf.
int CFont::Printf(int x, int y, D3DCOLOR colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VPrintf(x, y, colour, 0, 0, format, args);
    va_end(args);
    return result;
}

int CFont::PrintfAA(int x, int y, D3DCOLOR colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VPrintf(x, y, colour, 1, 0, format, args);
    va_end(args);
    return result;
}

int CFont::PrintfPacked(int x, int y, D3DCOLOR colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VPrintf(x, y, colour, 0, 1, format, args);
    va_end(args);
    return result;
}

int CFont::PrintfPackedAA(int x, int y, D3DCOLOR colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VPrintf(x, y, colour, 1, 1, format, args);
    va_end(args);
    return result;
}
