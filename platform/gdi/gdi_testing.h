// Hooks that let tests replace the faces behind fonts and look inside the GDI layer.
// Programs never use them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/glyph_source.h"

namespace gdi_testing {

// Installs the factory of later fonts' glyph sources; an empty one restores FreeType.
void SetGlyphSourceFactory(gdi_internal::GlyphSourceFactory factory);

// Deletes every font and DC (the stock font too) and restores FreeType.
void ResetGdi();

// The family name of the face behind a font ("IPAGothic"); empty for a fake or a bad handle.
std::string FaceNameOf(HFONT font);

// A glyph of `width` x `height` pixels all of one coverage.
gdi_internal::RenderedGlyph SolidGlyph(int width, int height, int left, int top, int advance,
                                       int coverage = 255);

// A face with fixed metrics whose glyphs the test sets. Every font made while it lives
// draws from it (mono renderings are its coverage thresholded at 128); it restores
// FreeType when it goes.
class FakeFace {
public:
    FakeFace();
    ~FakeFace();
    FakeFace(const FakeFace&) = delete;
    FakeFace& operator=(const FakeFace&) = delete;

    struct State {
        gdi_internal::FaceMetrics metrics;
        gdi_internal::RenderedGlyph defaultGlyph; // for code points without their own
        std::map<char32_t, gdi_internal::RenderedGlyph> glyphs;
        std::vector<char32_t> asked;                     // every code point rendered
        std::vector<gdi_internal::FontRequest> requests; // every font made
        bool refuseFonts = false;                        // the factory gives null
    };
    State& state() { return *state_; }

private:
    std::shared_ptr<State> state_;
};

} // namespace gdi_testing
