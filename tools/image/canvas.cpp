/*
 * Holds a cairo picture and converts it to finished texels and back. Painters draw through the
 * context and may mark areas as patterned; FinishTexels later reads those marks to choose between
 * ordered dithering and plain rounding for each texel's colour, so marks must be set before it
 * runs. Cairo stores colour multiplied by alpha, while the finished bytes hold straight colour in
 * blue, green, red, alpha order.
 */
#include "image/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

namespace velkan::image {
namespace {

// Key of the surface user data that leads from a cairo context back to its canvas.
const cairo_user_data_key_t kCanvasKey{};

} // namespace

// The surface keeps this object's address, so Of is right only while the canvas stays where it was
// built. The null destroy callback leaves ownership of the canvas outside cairo.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), patterned_(static_cast<size_t>(width) * height, 0),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_surface_set_user_data(surface_, &kCanvasKey, this, nullptr);
}

// Gives null for a context on some other surface, such as a scratch image. The target is the
// surface the context was created for, even inside a pushed group.
Canvas* Canvas::Of(cairo_t* cr) {
    return static_cast<Canvas*>(cairo_surface_get_user_data(cairo_get_target(cr), &kCanvasKey));
}

// Takes whole texels and cuts the rectangle to the picture, so callers may pass one that hangs
// over an edge.
void Canvas::MarkPatterned(int x, int y, int w, int h) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_);
    const int y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col)
            patterned_[static_cast<size_t>(row) * width_ + col] = 1;
    }
}

void MarkPatterned(cairo_t* cr, double x, double y, double w, double h) {
    Canvas* canvas = Canvas::Of(cr);
    if (!canvas) return;
    // Device-space bounds of the rectangle and of the clip; every texel they share is marked.
    auto bounds = [cr](double bx0, double by0, double bx1, double by1, double out[4]) {
        out[0] = out[1] = HUGE_VAL;
        out[2] = out[3] = -HUGE_VAL;
        // All four corners are transformed, since under a rotation any of them can become the
        // leftmost or topmost. The result is the upright box around them, which may cover more
        // than the turned rectangle.
        for (double px : {bx0, bx1}) {
            for (double py : {by0, by1}) {
                double dx = px;
                double dy = py;
                cairo_user_to_device(cr, &dx, &dy);
                out[0] = std::min(out[0], dx);
                out[1] = std::min(out[1], dy);
                out[2] = std::max(out[2], dx);
                out[3] = std::max(out[3], dy);
            }
        }
    };
    double area[4];
    double clip[4];
    bounds(x, y, x + w, y + h, area);
    double cx0, cy0, cx1, cy1;
    // Cairo reports the clip in user space, so it takes the same transform before the two boxes
    // are compared.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    bounds(cx0, cy0, cx1, cy1, clip);
    const double left = std::max(area[0], clip[0]);
    const double top = std::max(area[1], clip[1]);
    const double right = std::min(area[2], clip[2]);
    const double bottom = std::min(area[3], clip[3]);
    // An empty clip ends here too, because its extents collapse to a point.
    if (right <= left || bottom <= top) return;
    // Rounding outward includes partly covered texels: 2.3 to 5.1 becomes a start of 2 and a width
    // of 4, texels 2 to 5.
    const int tx = static_cast<int>(std::floor(left));
    const int ty = static_cast<int>(std::floor(top));
    canvas->MarkPatterned(tx, ty, static_cast<int>(std::ceil(right)) - tx,
                          static_cast<int>(std::ceil(bottom)) - ty);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Writes memory directly, so the context's clip and transform have no effect. The flush before and
// the dirty mark after keep cairo's view of the pixels in step. Patterned marks stay set.
void Canvas::ClearRect(int x, int y, int w, int h) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = y; row < y + h; ++row) {
        if (row < 0 || row >= height_) continue;
        for (int col = x; col < x + w; ++col) {
            if (col < 0 || col >= width_) continue;
            std::memset(data + row * stride + col * 4, 0, 4);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

namespace {

// Thresholds of a 4 x 4 Bayer pattern, in 1/16 of a grid step.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// For example, 100 lies between the steps 85 and 102. Thresholds 0 and 1 give 85 and the other
// fourteen give 102, so a 4 x 4 block averages 99.875.
std::uint8_t DitherChannel(int v, int x, int y) {
    // Un-premultiplying leaves colours drawn on the grid up to one off it: keep them flat
    // rather than speckle one texel in sixteen.
    const std::uint8_t nearest = QuantiseChannel(v);
    if (v - nearest <= 1 && nearest - v <= 1) return nearest;
    // v * 15 / 255 grid steps; add a threshold in (0, 1) and truncate.
    const int q = (v * 15 * 16 + (kBayer[y & 3][x & 3] * 2 + 1) * 255 / 2) / (255 * 16);
    return static_cast<std::uint8_t>((q > 15 ? 15 : q) * 17);
}

} // namespace

// Returns tightly packed rows, four bytes a texel, without the surface's stride padding. Setting
// dither patterns the colour of the whole picture, whatever was marked.
std::vector<std::uint8_t> FinishTexels(Canvas& canvas, bool dither) {
    cairo_surface_flush(canvas.Surface());
    const int w = canvas.Width();
    const int h = canvas.Height();
    const unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
    std::vector<char> known(static_cast<size_t>(w) * h, 0);
    std::deque<int> frontier;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = row[x];
            const int a = static_cast<int>(px >> 24);
            const std::uint8_t qa = QuantiseChannel(a);
            // Texels whose alpha rounds to zero keep alpha 0 and get a colour from the spreading
            // below. Skipping them also keeps a zero alpha out of the division.
            if (qa == 0) continue;
            std::uint8_t* t = &out[(static_cast<size_t>(y) * w + x) * 4];
            const bool patterned = dither || canvas.Patterned(x, y);
            for (int c = 0; c < 3; ++c) {
                const int premul = static_cast<int>((px >> (8 * c)) & 0xFF);
                // Divides by the alpha as drawn, not the rounded one, with a / 2 added to round to
                // nearest: 64 at alpha 128 gives 128.
                const int straight = (premul * 255 + a / 2) / a;
                const int clamped = straight > 255 ? 255 : straight;
                t[c] = patterned ? DitherChannel(clamped, x, y) : QuantiseChannel(clamped);
            }
            // Alpha is rounded plainly even where colour is dithered, so a painter who wants a
            // patterned fade must draw it on the grid.
            t[3] = qa;
            known[static_cast<size_t>(y) * w + x] = 1;
            frontier.push_back(y * w + x);
        }
    }
    // Spread the colour of visible texels outward into the transparent ones, nearest first.
    while (!frontier.empty()) {
        // The queue starts with every visible texel, so colour moves out one step at a time and
        // the nearest source wins. Marking a texel known as it is queued makes it enter once. Only
        // three bytes are copied, leaving alpha 0; texture filtering at an edge then blends with a
        // matching colour instead of black. A wholly transparent picture skips the loop.
        const int i = frontier.front();
        frontier.pop_front();
        const int x = i % w;
        const int y = i / w;
        const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto [dx, dy] : steps) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int j = ny * w + nx;
            if (known[j]) continue;
            known[j] = 1;
            std::memcpy(&out[static_cast<size_t>(j) * 4], &out[static_cast<size_t>(i) * 4], 3);
            frontier.push_back(j);
        }
    }
    return out;
}

// Expects width * height * 4 bytes in the order FinishTexels returns, and the caller must destroy
// the surface. Colour is multiplied by alpha again with rounding: 102 at alpha 136 gives 54.
// Colours spread into transparent texels become zero here.
cairo_surface_t* SurfaceFromTexels(const std::vector<std::uint8_t>& bgra, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* t = &bgra[(static_cast<size_t>(y) * width + x) * 4];
            const std::uint32_t a = t[3];
            const std::uint32_t r = (t[2] * a + 127) / 255;
            const std::uint32_t g = (t[1] * a + 127) / 255;
            const std::uint32_t b = (t[0] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace velkan::image
