// Glyphs from FreeType: a face file found by the face lookup, scaled as GDI scales it.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "face_lookup.h"
#include "gdi/glyph_source.h"

namespace gdi_internal {
namespace {

// The FreeType library, kept alive by every face opened from it.
class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        }
    }
    ~Library() {
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

std::shared_ptr<Library> SharedLibrary() {
    static const std::shared_ptr<Library> library = std::make_shared<Library>();
    return library;
}

// One open face file, shared by the fonts made from it; each font has a size of its own.
class FaceFile {
public:
    FaceFile(std::shared_ptr<Library> library, FT_Face face)
        : library_(std::move(library)), face_(face) {}
    ~FaceFile() { FT_Done_Face(face_); }
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;
    FT_Face get() const { return face_; }

private:
    std::shared_ptr<Library> library_;
    FT_Face face_;
};

std::shared_ptr<FaceFile> OpenFace(const FaceLocation& location) {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FaceFile>> open;
    const auto key = std::make_pair(location.file, location.index);
    if (std::shared_ptr<FaceFile> face = open[key].lock()) {
        return face;
    }
    std::shared_ptr<Library> library = SharedLibrary();
    FT_Face face = nullptr;
    if (library->get() == nullptr ||
        FT_New_Face(library->get(), location.file.c_str(), location.index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto shared = std::make_shared<FaceFile>(std::move(library), face);
    open[key] = shared;
    return shared;
}

// The face's Windows ascent and descent in font units (OS/2, else the horizontal header).
std::pair<long, long> WindowsExtent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    return {face->ascender, -face->descender};
}

class FreeTypeSource final : public GlyphSource {
public:
    FreeTypeSource(std::shared_ptr<FaceFile> file, FT_Size size, const FaceMetrics& metrics,
                   bool italic)
        : file_(std::move(file)), size_(size), metrics_(metrics), italic_(italic) {}
    ~FreeTypeSource() override { FT_Done_Size(size_); }
    FreeTypeSource(const FreeTypeSource&) = delete;
    FreeTypeSource& operator=(const FreeTypeSource&) = delete;

    FaceMetrics Metrics() const override { return metrics_; }

    std::string FaceName() const override {
        const char* family = file_->get()->family_name;
        return family != nullptr ? family : "";
    }

    bool Render(char32_t codePoint, Rendering rendering, RenderedGlyph* glyph) override {
        FT_Face face = file_->get();
        if (FT_Activate_Size(size_) != 0) {
            return false;
        }
        const FT_UInt index = codePoint != 0 ? FT_Get_Char_Index(face, codePoint) : 0;
        const bool mono = rendering == Rendering::Mono;
        const FT_Int32 flags =
            FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
        if (FT_Load_Glyph(face, index, flags) != 0) {
            return false;
        }
        FT_GlyphSlot slot = face->glyph;
        if (italic_) {
            FT_GlyphSlot_Oblique(slot);
        }
        if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph->width = static_cast<int>(bitmap.width);
        glyph->height = static_cast<int>(bitmap.rows);
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        // The advance of the unhinted outline, rounded: one value for both renderings.
        glyph->advance = static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16);
        glyph->coverage.assign(static_cast<std::size_t>(glyph->width) * glyph->height, 0);
        for (int y = 0; y < glyph->height; ++y) {
            const unsigned char* row =
                bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            std::uint8_t* out = glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
            for (int x = 0; x < glyph->width; ++x) {
                if (mono) {
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
                } else {
                    out[x] = row[x];
                }
            }
        }
        return true;
    }

private:
    std::shared_ptr<FaceFile> file_; // outlives the size made on it
    FT_Size size_;
    FaceMetrics metrics_;
    bool italic_;
};

long RoundedDivide(long long numerator, long long denominator) {
    return static_cast<long>(std::llround(static_cast<double>(numerator) / denominator));
}

} // namespace

// GDI's scaling: a positive height is the cell (Windows ascent + descent), so the em is
// height x em / (ascent + descent) and the cell keeps exactly that height; a negative one is
// the em, and the cell is the Windows ascent and descent at that em, each rounded.
std::unique_ptr<GlyphSource> MakeFreeTypeSource(const FontRequest& request) {
    const std::optional<FaceLocation> location = FindFace(request.faceUtf8);
    if (!location || request.height == 0) {
        return nullptr;
    }
    std::shared_ptr<FaceFile> file = OpenFace(*location);
    if (file == nullptr) {
        return nullptr;
    }
    FT_Face face = file->get();
    const long em = face->units_per_EM;
    const auto [winAscent, winDescent] = WindowsExtent(face);
    const long extent = winAscent + winDescent;
    if (extent <= 0) {
        return nullptr;
    }

    FaceMetrics metrics;
    long pixelsPerEm = 0;
    if (request.height > 0) {
        pixelsPerEm =
            std::max(1L, RoundedDivide(static_cast<long long>(request.height) * em, extent));
        metrics.ascent = static_cast<int>(
            RoundedDivide(static_cast<long long>(request.height) * winAscent, extent));
        metrics.descent = request.height - metrics.ascent;
    } else {
        pixelsPerEm = -static_cast<long>(request.height);
        metrics.ascent = static_cast<int>(RoundedDivide(winAscent * pixelsPerEm, em));
        metrics.descent = static_cast<int>(RoundedDivide(winDescent * pixelsPerEm, em));
    }
    metrics.internalLeading = static_cast<int>(metrics.ascent + metrics.descent - pixelsPerEm);
    const auto* horizontal =
        static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (horizontal != nullptr) {
        // The line gap beyond what the Windows extent already covers.
        const long gap =
            horizontal->Line_Gap - (extent - (horizontal->Ascender - horizontal->Descender));
        metrics.externalLeading =
            static_cast<int>(std::max(0L, RoundedDivide(gap * pixelsPerEm, em)));
        metrics.maximumWidth = static_cast<int>(
            RoundedDivide(static_cast<long long>(horizontal->advance_Width_Max) * pixelsPerEm, em));
    }
    if (os2 != nullptr && os2->version != 0xFFFF) {
        metrics.averageWidth = static_cast<int>(
            RoundedDivide(static_cast<long long>(os2->xAvgCharWidth) * pixelsPerEm, em));
    }
    // Fixed pitch as the face declares it, or as its PANOSE proportion (monospaced) does,
    // which is how faces with half- and full-width characters declare it.
    constexpr int kPanoseLatinText = 2;
    constexpr int kPanoseMonospaced = 9;
    metrics.fixedPitch =
        FT_IS_FIXED_WIDTH(face) || (os2 != nullptr && os2->panose[0] == kPanoseLatinText &&
                                    os2->panose[3] == kPanoseMonospaced);

    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) {
        return nullptr;
    }
    auto source = std::make_unique<FreeTypeSource>(std::move(file), size, metrics, request.italic);
    if (FT_Activate_Size(size) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
        return nullptr;
    }
    return source;
}

} // namespace gdi_internal
