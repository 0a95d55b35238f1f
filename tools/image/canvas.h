// A picture being drawn: a cairo ARGB32 surface, transparent at the start, and the step
// that turns it into the archive's texels.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkan::image {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Makes a rectangle fully transparent (texel-exact; used for gutters).
    void ClearRect(int x, int y, int w, int h);

    // Texels whose colours FinishTexels rounds with the ordered pattern (wide gradients).
    void MarkPatterned(int x, int y, int w, int h);
    bool Patterned(int x, int y) const {
        return patterned_[static_cast<std::size_t>(y) * width_ + x] != 0;
    }

    // The canvas a cairo context draws on, or null for any other surface.
    static Canvas* Of(cairo_t* cr);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> patterned_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The finished texels, rows from the top, bytes blue, green, red, alpha:
// - colours are un-premultiplied and every channel is rounded to a multiple of 17, so the
//   4-bit-per-channel texture formats reproduce them exactly (no dither);
// - texels whose alpha rounds to 0 take the colour of the nearest visible texel, so
//   bilinear filtering shows no dark fringe at edges.
// `dither` (the whole picture) or a texel marked patterned: colours (never alpha) are rounded
// with a fixed 4 x 4 ordered pattern instead, which keeps wide gradients free of bands; the
// pattern stays on the grid, so it is part of the picture and looks the same at 16 and 32 bits.
std::vector<std::uint8_t> FinishTexels(Canvas& canvas, bool dither = false);

// Marks the rectangle (x, y, w, h) of cr's user space, as far as it lies inside the current
// clip, for the ordered pattern; does nothing unless cr draws on a Canvas.
void MarkPatterned(cairo_t* cr, double x, double y, double w, double h);

// Rounds a channel value to the nearest of 0x00, 0x11, ..., 0xFF.
constexpr std::uint8_t QuantiseChannel(int v) {
    const int q = (v * 15 + 127) / 255;
    return static_cast<std::uint8_t>(q * 17);
}

// A new cairo surface showing finished texels (for previews); the caller destroys it.
cairo_surface_t* SurfaceFromTexels(const std::vector<std::uint8_t>& bgra, int width, int height);

} // namespace velkan::image
