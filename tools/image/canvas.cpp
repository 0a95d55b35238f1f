#include "image/canvas.h"

#include <cstring>
#include <deque>
#include <utility>

namespace velkan::image {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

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

std::uint8_t DitherChannel(int v, int x, int y) {
    // v * 15 / 255 grid steps; add a threshold in (0, 1) and truncate.
    const int q = (v * 15 * 16 + (kBayer[y & 3][x & 3] * 2 + 1) * 255 / 2) / (255 * 16);
    return static_cast<std::uint8_t>((q > 15 ? 15 : q) * 17);
}

} // namespace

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
            if (qa == 0) continue;
            std::uint8_t* t = &out[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const int premul = static_cast<int>((px >> (8 * c)) & 0xFF);
                const int straight = (premul * 255 + a / 2) / a;
                const int clamped = straight > 255 ? 255 : straight;
                t[c] = dither ? DitherChannel(clamped, x, y) : QuantiseChannel(clamped);
            }
            t[3] = qa;
            known[static_cast<size_t>(y) * w + x] = 1;
            frontier.push_back(y * w + x);
        }
    }
    // Spread the colour of visible texels outward into the transparent ones, nearest first.
    while (!frontier.empty()) {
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
