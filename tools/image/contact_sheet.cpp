/*
 * Composites finished texels over an opaque checkerboard and writes the result as a PNG, returning
 * false if cairo reports a failure.
 */
#include "image/contact_sheet.h"

#include <cairo.h>

#include "image/canvas.h"

namespace velkan::image {

bool WriteContactSheet(const std::string& path, const std::vector<std::uint8_t>& bgra, int width,
                       int height) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    constexpr int kSquare = 8;
    for (int y = 0; y < height; y += kSquare) {
        for (int x = 0; x < width; x += kSquare) {
            // Adding the column and row numbers alternates the greys in both directions: squares
            // (0, 0) and (1, 1) are dark, (1, 0) is light.
            const double v = ((x / kSquare + y / kSquare) % 2 == 0) ? 0.40 : 0.55;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x, y, kSquare, kSquare);
            cairo_fill(cr);
        }
    }
    cairo_surface_t* picture = SurfaceFromTexels(bgra, width, height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    // The caller owns the surface from SurfaceFromTexels, so it is released here.
    cairo_surface_destroy(picture);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace velkan::image
