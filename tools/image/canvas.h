// A picture being drawn: a cairo ARGB32 surface, transparent at the start, and the step
// that turns it into the archive's texels.
#pragma once

#include <cairo.h>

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

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The finished texels, rows from the top, bytes blue, green, red, alpha:
// - colours are un-premultiplied and every channel is rounded to a multiple of 17, so the
//   4-bit-per-channel texture formats reproduce them exactly (no dither);
// - texels whose alpha rounds to 0 take the colour of the nearest visible texel, so
//   bilinear filtering shows no dark fringe at edges.
// `dither`: colours (never alpha) are rounded with a fixed 4 x 4 ordered pattern instead,
// which keeps wide gradients of full-screen pictures free of bands; the pattern is part
// of the picture and looks the same at 16 and 32 bits.
std::vector<std::uint8_t> FinishTexels(Canvas& canvas, bool dither = false);

// Rounds a channel value to the nearest of 0x00, 0x11, ..., 0xFF.
constexpr std::uint8_t QuantiseChannel(int v) {
    const int q = (v * 15 + 127) / 255;
    return static_cast<std::uint8_t>(q * 17);
}

// A new cairo surface showing finished texels (for previews); the caller destroys it.
cairo_surface_t* SurfaceFromTexels(const std::vector<std::uint8_t>& bgra, int width, int height);

} // namespace velkan::image
