/*
 * Draws styled text by turning it into cairo paths, which are stroked and filled in layers. The
 * two font faces are looked up through fontconfig on first use, kept in one shared object for the
 * whole process and released at exit. Every drawing call goes through UseFace, which sets the font
 * on the context before text is measured or traced. When no face could be made, cairo's own
 * sans-serif stands in, so text still appears.
 */
#include "image/text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "image/canvas.h"

namespace velkan::image {
namespace {

// Shaded lettering from this size up gets the ordered pattern (headings and banners).
constexpr double kPatternedTextSize = 24;

struct Faces {
    cairo_font_face_t* gothic = nullptr;
    cairo_font_face_t* pgothic = nullptr;
    bool found = false;
};

// Fontconfig answers with its closest font even when the family is not installed, so the matched
// name is checked too. A substitute is still returned and usable, but found becomes false. The
// caller owns the returned face.
cairo_font_face_t* MatchFace(const char* family, bool& found) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* matched = nullptr;
    // The matched string belongs to the match pattern, so it has to be compared before that
    // pattern is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
        std::strncmp(reinterpret_cast<const char*>(matched), "IPA", 3) == 0) {
        found = true;
    } else {
        found = false;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

Faces faces;

// Frees the faces, cairo's font caches and fontconfig's configuration at exit (all
// drawing is over by then), so leak checkers see a clean process.
void ReleaseFaces() {
    // The order matters: cairo's static data may be reset only once the faces are gone, and
    // fontconfig is shut down last.
    if (faces.gothic) cairo_font_face_destroy(faces.gothic);
    if (faces.pgothic) cairo_font_face_destroy(faces.pgothic);
    faces = Faces{};
    cairo_debug_reset_static_data();
    FcFini();
}

const Faces& TheFaces() {
    static std::once_flag once;
    // call_once makes concurrent first callers wait until both faces are set; later calls just
    // read them.
    std::call_once(once, [] {
        FcInit();
        std::atexit(ReleaseFaces);
        bool a = false;
        bool b = false;
        faces.gothic = MatchFace("IPAGothic", a);
        faces.pgothic = MatchFace("IPAPGothic", b);
        faces.found = a && b;
    });
    return faces;
}

void TextPathAt(cairo_t* cr, const char* text, double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
}

} // namespace

bool FontsAvailable() {
    return TheFaces().found;
}

void UseFace(cairo_t* cr, Face face, double size) {
    const Faces& f = TheFaces();
    cairo_font_face_t* chosen = face == Face::Gothic ? f.gothic : f.pgothic;
    if (chosen) {
        cairo_set_font_face(cr, chosen);
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, outlines and advances are not snapped to whole pixels, so lettering keeps
    // its proportions at any size.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double DrawText(cairo_t* cr, const char* text, double x, double y, const TextStyle& style,
                Align align) {
    cairo_save(cr);
    UseFace(cr, style.face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    double left = x;
    // Alignment uses the advance, not the ink: with an advance of 40 and x = 100, centred text
    // starts at 80 and right-aligned text at 60.
    if (align == Align::Centre) left = x - ext.x_advance / 2;
    if (align == Align::Right) left = x - ext.x_advance;
    if (style.shadow > 0) {
        TextPathAt(cr, text, left + style.shadow, y + style.shadow);
        cairo_set_line_width(cr, style.outlineWidth + style.size * 0.08);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * style.alpha);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    if (style.outlineWidth > 0) {
        TextPathAt(cr, text, left, y);
        // A stroke is centred on the path, so half of it falls inside the letters and is covered
        // by the fill drawn later. Doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Source(cr, style.outline, style.alpha);
        cairo_stroke(cr);
    }
    TextPathAt(cr, text, left, y);
    if (style.fillBottom.r >= 0) {
        // Large lettering spans many grid steps: pattern its shaded fill.
        if (style.size >= kPatternedTextSize) {
            MarkPatterned(cr, left + ext.x_bearing - style.size * 0.1,
                          y + ext.y_bearing - style.size * 0.1, ext.width + style.size * 0.2,
                          ext.height + style.size * 0.2);
        }
        // The gradient runs from the top of the ink to the baseline; parts below the baseline keep
        // the bottom colour.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ext.y_bearing, 0, y);
        cairo_pattern_add_color_stop_rgba(p, 0, style.fill.r, style.fill.g, style.fill.b,
                                          style.alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, style.fillBottom.r, style.fillBottom.g,
                                          style.fillBottom.b, style.alpha);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else {
        Source(cr, style.fill, style.alpha);
    }
    if (style.bold) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, style.size * 0.045);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return ext.x_advance;
}

void DrawTextInBox(cairo_t* cr, const char* text, double x, double y, double w, double h,
                   const TextStyle& style) {
    cairo_save(cr);
    UseFace(cr, style.face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_restore(cr);
    // The bearing is the ink's offset from the baseline. With y = 0, h = 20, a bearing of -12 and
    // a height of 16, the baseline is 14 and the ink fills 2 to 18.
    const double baseline = y + h / 2 - (ext.y_bearing + ext.height / 2);
    const double left = x + w / 2 - (ext.x_bearing + ext.width / 2);
    DrawText(cr, text, left, baseline, style, Align::Left);
}

} // namespace velkan::image
