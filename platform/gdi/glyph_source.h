// Where a font's pictures come from: FreeType for the real faces, a fake in tests
// (gdi_testing.h). The GDI layer above it maps CP932 codes to code points, emboldens, lays
// glyphs out in the GGO formats and caches them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gdi_internal {

// What CreateFontA asked of a face.
struct FontRequest {
    std::string faceUtf8; // the face name converted from CP932
    int height = 0;       // GDI's sign: negative the em height, positive the cell height
    bool italic = false;
};

// A font's metrics in pixels at its size.
struct FaceMetrics {
    int ascent = 0;  // baseline to the top of the cell
    int descent = 0; // baseline to the bottom; the cell is ascent + descent rows
    int internalLeading = 0;
    int externalLeading = 0;
    int averageWidth = 0;
    int maximumWidth = 0;
    bool fixedPitch = false;
};

enum class Rendering { Mono, Gray };

// One glyph as drawn: coverage 0 to 255 a pixel (0 or 255 when Mono), rows top-down,
// `width` bytes a row. A glyph without ink is 0 x 0.
struct RenderedGlyph {
    int width = 0;
    int height = 0;
    int left = 0;    // from the pen to the first column
    int top = 0;     // from the baseline up to the first row
    int advance = 0; // whole pixels
    std::vector<std::uint8_t> coverage;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual FaceMetrics Metrics() const = 0;
    // The glyph of a Unicode code point; code point 0 asks for the face's default glyph
    // (the one it shows for characters it lacks), as does any code point it lacks. False
    // when it cannot render.
    virtual bool Render(char32_t codePoint, Rendering rendering, RenderedGlyph* glyph) = 0;
    // The face's family name, for diagnostics.
    virtual std::string FaceName() const { return {}; }
};

// Makes the source of a new font; null when no face can serve the request.
using GlyphSourceFactory = std::function<std::unique_ptr<GlyphSource>(const FontRequest&)>;

// The real factory: the face table, then fontconfig, then FreeType.
std::unique_ptr<GlyphSource> MakeFreeTypeSource(const FontRequest& request);

} // namespace gdi_internal
