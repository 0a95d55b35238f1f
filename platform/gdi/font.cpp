// Fonts: CreateFontA, DeleteObject, and the glyphs and metrics of a font.

#include "font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cp932_codes.h"
#include "gdi_state.h"
#include "glyph_layout.h"
#include "win32/cp932.h"
#include "win32/platform_text.h"
#include "win32/win32.h"

namespace gdi_internal {
namespace {

// Creates and deletes GDI fonts and supplies their metrics and glyphs. CreateFontA prepares the
// style and face name, then takes the GDI lock; MakeFont, which relies on that lock, checks the
// height, gets a glyph source and registers the new Font. The Font works out its text metrics
// once, then renders glyphs through the source when first asked, fits them to the cell and caches
// them. DeleteObject removes a font only when no device context has it selected.
constexpr int kMaxFontHeight = 2048;
constexpr int kDefaultCellHeight = 16;
constexpr std::size_t kCachedGlyphs = 8192;
constexpr int kMaxGlyphSide = 4096;

// Whether a source's glyph is one the layouts can take.
bool Plausible(const RenderedGlyph& glyph) {
    // The signs are tested first, so a negative side never reaches the unsigned product that the
    // coverage size is compared with.
    return glyph.width >= 0 && glyph.height >= 0 && glyph.width <= kMaxGlyphSide &&
           glyph.height <= kMaxGlyphSide &&
           glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * glyph.height &&
           glyph.advance > -kMaxGlyphSide && glyph.advance < kMaxGlyphSide;
}

// Drops the rows above the cell's top (ascent above the baseline) and below its bottom
// (descent below it): antialiasing can reach a row beyond a face's Windows extent.
void CutToCell(RenderedGlyph* glyph, int ascent, int descent) {
    // With ascent 13 and descent 3, a glyph with top 14 and height 18 has 1 row above and 18 - 14
    // - 3 = 1 row below. That leaves 16 rows and a top of 13.
    const int above = std::max(0, glyph->top - ascent);
    const int below = std::max(0, glyph->height - glyph->top - descent);
    const int rows = std::max(0, glyph->height - above - below);
    if (above == 0 && rows == glyph->height) {
        return;
    }
    const auto width = static_cast<std::size_t>(glyph->width);
    const auto first = glyph->coverage.begin() + static_cast<std::ptrdiff_t>(above * width);
    glyph->coverage =
        std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(rows * width));
    // The top drops by the rows removed above, which keeps the remaining rows at the same distance
    // from the baseline. Rows cut from below need no such change.
    glyph->top -= above;
    glyph->height = rows;
}

LONG Widened(int width, bool bold) {
    return width + (bold ? 1 : 0);
}

} // namespace

Font::Font(std::unique_ptr<GlyphSource> source, const FontStyle& style)
    : source_(std::move(source)), bold_(style.weight >= FW_BOLD),
      antialiased_(style.quality != NONANTIALIASED_QUALITY) {
    // Read through the member, since the parameter was already moved from in the initializer list.
    const FaceMetrics face = source_->Metrics();
    TEXTMETRICA& tm = textMetrics_;
    tm.tmHeight = face.ascent + face.descent;
    tm.tmAscent = face.ascent;
    tm.tmDescent = face.descent;
    tm.tmInternalLeading = face.internalLeading;
    tm.tmExternalLeading = face.externalLeading;
    tm.tmAveCharWidth = Widened(face.averageWidth, bold_);
    tm.tmMaxCharWidth = Widened(face.maximumWidth, bold_);
    // Weights below FW_BOLD are all reported as FW_NORMAL because they are drawn alike. A weight
    // of 900 is kept and 1200 is reported as 1000.
    tm.tmWeight = bold_ ? std::min(style.weight, 1000) : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    // Single bytes cover 0x00-0xFF; control characters show the default glyph.
    tm.tmFirstChar = 0x00;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = style.italic ? 1 : 0;
    tm.tmUnderlined = 0;
    tm.tmStruckOut = 0;
    // TMPF_FIXED_PITCH means the opposite of its name: Windows sets it for variable pitch. The
    // high four bits pass on the family the caller asked for.
    tm.tmPitchAndFamily =
        static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (face.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                          (style.pitchAndFamily & 0xF0));
    tm.tmCharSet = style.charSet;
}

const RenderedGlyph* Font::Glyph(UINT code, Rendering rendering) {
    // Codes without a usable code point all come back as 0, so they share one cache entry per
    // rendering.
    const char32_t codePoint = CodePointOfCode(code);
    // The low bit tells the renderings apart: U+0041 is cached under 0x82 for mono and 0x83 for
    // gray.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(codePoint) << 1) | (rendering == Rendering::Gray ? 1 : 0);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return &found->second;
    }
    RenderedGlyph glyph;
    if (!source_->Render(codePoint, rendering, &glyph) || !Plausible(glyph)) {
        // Failures are not cached, so the next request for the code renders again.
        return nullptr;
    }
    // The cut comes before the ink test, so a glyph whose remaining rows are blank is also treated
    // as empty.
    CutToCell(&glyph, textMetrics_.tmAscent, textMetrics_.tmDescent);
    // No ink is an empty glyph, whatever box the renderer gave it (FreeType's mono
    // renderings are never smaller than 1 x 1).
    if (std::all_of(glyph.coverage.begin(), glyph.coverage.end(),
                    [](std::uint8_t value) { return value == 0; })) {
        // The advance is kept because a space must still move the text position.
        glyph = RenderedGlyph{0, 0, 0, 0, glyph.advance, {}};
    }
    if (bold_) {
        Embolden(&glyph);
    }
    // A full cache is emptied as a whole, before the new glyph goes in. Pointers returned by
    // earlier calls end here, so callers must not keep one across another call to Glyph.
    if (glyphs_.size() >= kCachedGlyphs) {
        glyphs_.clear();
    }
    return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

HFONT MakeFont(const FontStyle& style, const std::string& faceUtf8) {
    if (style.height < -kMaxFontHeight || style.height > kMaxFontHeight) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    FontRequest request;
    request.faceUtf8 = faceUtf8;
    // Height 0 asks for the default, a cell of 16 pixels; passed on as 0, it would be refused by
    // the FreeType source.
    request.height = style.height != 0 ? style.height : kDefaultCellHeight;
    request.italic = style.italic;
    std::unique_ptr<GlyphSource> source = MakeGlyphSource(request);
    if (source == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddFont(std::make_unique<Font>(std::move(source), style));
}

} // namespace gdi_internal

using gdi_internal::Gdi;
using gdi_internal::LockGdi;

namespace {

constexpr std::size_t kFaceNameBytes = 31; // LF_FACESIZE less the terminator

// The face name as Windows keeps it: at most 31 bytes, never half a character.
std::string CutFaceName(const char* face) {
    // Needs a terminated string that is not null, so CreateFontA passes an empty one for a null
    // face.
    const std::string_view name(face);
    return std::string(name.substr(0, cp932::CutLength(name, kFaceNameBytes)));
}

} // namespace

// The unnamed parameters (width, escapement, orientation, underline, strikeout and the two
// precisions) have no effect on the font.
HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD charSet,
                  DWORD, DWORD, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    gdi_internal::FontStyle style;
    style.height = height;
    style.weight = weight;
    style.italic = italic != 0;
    style.charSet = static_cast<BYTE>(charSet);
    style.pitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    style.quality = quality;
    // The name is cut before conversion because the limit counts CP932 bytes, and a kana of two
    // bytes there takes three in UTF-8.
    const std::string face =
        win32_internal::Cp932ToUtf8(CutFaceName(faceName != nullptr ? faceName : ""));
    auto lock = LockGdi();
    return gdi_internal::MakeFont(style, face);
}

BOOL DeleteObject(HGDIOBJ object) {
    auto lock = LockGdi();
    gdi_internal::GdiState& state = Gdi();
    const auto font = reinterpret_cast<HFONT>(object);
    if (state.fonts.find(font) == state.fonts.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (font == state.stockFont) {
        return TRUE; // stock objects are never deleted
    }
    // Contexts hold only the font's handle, so erasing a selected font would leave them naming one
    // that is gone. The caller has to select another font or release the DC first.
    for (const auto& [handle, context] : state.contexts) {
        if (context.font == font) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    state.fonts.erase(font);
    return TRUE;
}
