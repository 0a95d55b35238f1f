// A font behind an HFONT: its glyph source, its metrics and the glyphs drawn so far.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "gdi/gdi.h"
#include "gdi/glyph_source.h"

namespace gdi_internal {

// What CreateFontA asked for beyond the face.
struct FontStyle {
    int height = 0;
    int weight = 0;
    bool italic = false;
    BYTE charSet = 0;
    BYTE pitchAndFamily = 0;
    DWORD quality = 0;
};

class Font {
public:
    Font(std::unique_ptr<GlyphSource> source, const FontStyle& style);

    const TEXTMETRICA& TextMetrics() const { return textMetrics_; }
    bool Bold() const { return bold_; }
    // TextOutA antialiases unless NONANTIALIASED_QUALITY was asked for.
    bool Antialiased() const { return antialiased_; }
    std::string FaceName() const { return source_->FaceName(); }

    // The glyph of a CP932 code, emboldened for a bold font; null when the source cannot
    // render it. The pointer stays valid until the next call.
    const RenderedGlyph* Glyph(UINT code, Rendering rendering);

private:
    std::unique_ptr<GlyphSource> source_;
    bool bold_ = false;
    bool antialiased_ = true;
    TEXTMETRICA textMetrics_{};
    // Keyed by code point and rendering; emptied when it grows past its limit.
    std::unordered_map<std::uint64_t, RenderedGlyph> glyphs_;
};

} // namespace gdi_internal
