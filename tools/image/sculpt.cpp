/*
 * Renders a list of soft 3D-looking parts into a cairo picture. The builder functions return parts
 * whose shape function gives a signed distance, negative inside, and Add collects them and sorts
 * them into groups. Paint then works in stages over a supersampled grid: it finds the highest part
 * at each sample, blurs the heights to find hollows, lights the samples and averages them into
 * texels. Parts hide one another by height, not by the order they were added, and ink follows the
 * outline of a group rather than of a part.
 */
#include "image/sculpt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velkan::image {
namespace {

// Two per axis means four samples a texel. Buffers and work grow with the square of this number.
constexpr int kSamples = 2; // per texel along each axis

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Distances to the nearest and second nearest jittered cell point (cell size 1).
void CellDistances(double x, double y, int seed, double& f1, double& f2) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    // Nine is further than the nearest two points can be, since the 3 x 3 cells searched reach
    // less than two units away on either axis. The first two candidates therefore always replace
    // it.
    f1 = f2 = 9;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            // For a hash between 0 and 1 the point lands 0.15 to 0.85 into its cell, so points in
            // neighbouring cells keep a gap. The y line uses seed + 1 to be independent of x.
            const double px = ix + i + 0.15 + 0.7 * Hash(ix + i, iy + j, seed);
            const double py = iy + j + 0.15 + 0.7 * Hash(ix + i, iy + j, seed + 1);
            const double d = std::hypot(x - px, y - py);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
}

struct SurfaceSample {
    double bump = 0;  // height offset in texels
    double shade = 1; // colour factor
    double seam = 0;  // 0-1: how much of the glow colour shows (Cracks)
};

// Evaluates the texture of a part at one point, with the pattern size set by `grain`, which must
// not be zero except for Smooth. Bumps have to stay within a quarter of the grain, because Paint
// skips parts by that bound before it calls this.
SurfaceSample SampleSurface(const SculptPart& part, double x, double y, int seed) {
    SurfaceSample s;
    const double g = part.grain;
    switch (part.surface) {
    case Surface::Smooth:
        break;
    case Surface::Scales: {
        // Rows of round scales, each lit as a small dome with a dark rim below it.
        const double row = std::floor(y / (g * 0.75));
        // Odd rows are shifted by half a scale, like roof tiles. With grain 8 a scale is 8 wide, a
        // row is 6 high and every second row moves by 4. The bit test also works for negative
        // rows.
        const double u = x / g + (static_cast<int>(row) & 1) * 0.5;
        const double v = y / (g * 0.75) - row;
        const double cu = u - std::floor(u) - 0.5;
        const double r = std::hypot(cu, v * 0.9 - 0.15);
        const double dome = Clamp01(1 - r * 1.6);
        s.bump = dome * g * 0.22;
        s.shade = 0.8 + 0.25 * dome;
        break;
    }
    case Surface::Plates: {
        double f1 = 0;
        double f2 = 0;
        CellDistances(x / (g * 2.2), y / (g * 2.2), seed, f1, f2);
        // On the border between two cells both distances are equal, so this is 0 there and reaches
        // 1 once they differ by 0.25. That makes narrow grooves between flat plates.
        const double edge = Clamp01((f2 - f1) * 4);
        s.bump = edge * g * 0.18;
        s.shade = 0.72 + 0.28 * edge + 0.06 * Noise(x / 3, y / 3, seed + 7);
        break;
    }
    case Surface::Flesh: {
        // Coarse and fine noise are weighted 0.65 and 0.35, which add up to 1, so the sum keeps
        // the range of a single noise value.
        const double n =
            Noise(x / g, y / g, seed) * 0.65 + Noise(x / (g * 0.4), y / (g * 0.4), seed + 3) * 0.35;
        s.bump = n * g * 0.25;
        s.shade = 0.85 + 0.25 * n;
        break;
    }
    case Surface::Cracks: {
        double f1 = 0;
        double f2 = 0;
        CellDistances(x / (g * 1.8), y / (g * 1.8), seed, f1, f2);
        const double gap = f2 - f1;
        // The glow is full on the cell border and gone at a gap of 1/14, about 0.07, while the
        // bump below reaches full height at 0.2. The glowing line thus lies at the bottom of a
        // wider groove.
        s.seam = Clamp01(1 - gap * 14);
        s.bump = Clamp01(gap * 5) * g * 0.25;
        s.shade = 0.8 + 0.2 * Noise(x / 2.5, y / 2.5, seed + 5);
        break;
    }
    case Surface::Bone: {
        // Diagonal bands, since the value depends on x + y alone. Only the shade changes; the bump
        // stays 0, so bone is smooth in relief.
        const double ring = 0.5 + 0.5 * std::sin((x * 0.7 + y * 0.7) / g * kPi * 2);
        s.shade = 0.9 + 0.1 * ring + 0.05 * Noise(x / 2, y / 2, seed);
        break;
    }
    }
    return s;
}

// Projects the point on the segment and clamps to its ends; `t` tells the caller where along it
// the nearest point lies. From (0, 0) to (10, 0), the point (13, 4) gives t = 1 and distance 5. A
// segment of no length gives t = 0 and the distance to `a`.
double DistanceToSegment(double px, double py, Point a, Point b, double& t) {
    const double ex = b.first - a.first;
    const double ey = b.second - a.second;
    const double len2 = ex * ex + ey * ey;
    t = len2 > 0 ? Clamp01(((px - a.first) * ex + (py - a.second) * ey) / len2) : 0;
    return std::hypot(px - a.first - ex * t, py - a.second - ey * t);
}

// Curve between p1 and p2: it meets p1 at t = 0 and p2 at t = 1, while p0 and p3 only bend it.
// Spans that share points therefore join without a gap.
Point CatmullRom(Point p0, Point p1, Point p2, Point p3, double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    auto axis = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                      (-a + 3 * b - 3 * c + d) * t3);
    };
    return {axis(p0.first, p1.first, p2.first, p3.first),
            axis(p0.second, p1.second, p2.second, p3.second)};
}

} // namespace

int Sculpture::Add(SculptPart part) {
    // A negative group asks for an automatic one. While joining, the first such part opens a new
    // group and the following ones share it, so they get a common outline.
    if (part.group < 0) {
        if (joining_ && joined_ >= 0) {
            part.group = joined_;
        } else {
            part.group = groups_++;
            if (joining_) joined_ = part.group;
        }
    }
    // An explicit group pushes the counter past itself, so a later automatic number cannot collide
    // with it: after group 5 the next one is 6.
    groups_ = std::max(groups_, part.group + 1);
    parts_.push_back(std::move(part));
    return parts_.back().group;
}

void Sculpture::AddMirrored(const SculptPart& part, double axis) {
    Add(part);
    SculptPart m = part;
    Shape shape = part.shape;
    // The reflected shape asks the original about the mirrored point, so no new geometry is
    // needed. The box ends trade places: around axis 50, a box from 10 to 20 becomes 80 to 90.
    m.shape = [shape, axis](double x, double y) { return shape(2 * axis - x, y); };
    m.x0 = 2 * axis - part.x1;
    m.x1 = 2 * axis - part.x0;
    // The two halves are added separately. With an automatic group and no joining they are
    // outlined as two objects, even where they touch.
    Add(std::move(m));
}

void Sculpture::Paint(cairo_t* cr, int width, int height) const {
    const int sw = width * kSamples;
    const int sh = height * kSamples;
    const size_t count = static_cast<size_t>(sw) * sh;
    std::vector<float> h(count, -1e9f);
    // An index of -1 marks a sample that no part covers. The later stages test this, not the
    // height, to tell figure from background.
    std::vector<int> top(count, -1);
    std::vector<float> groupEdge(count, 1e9f); // distance to the top group's edge
    std::vector<float> seam(count, 0);
    std::vector<float> shade(count, 1);
    std::vector<float> rise(count, 0);
    const double step = 1.0 / kSamples;

    for (int sy = 0; sy < sh; ++sy) {
        // Goes backwards from the output sample to model space, undoing the zoom about the centre.
        // With centre 50 and zoom 2, output position 60 reads the model at 55. The 0.5 puts the
        // sample in the middle of its square.
        const double y = centre.second + ((sy + 0.5) * step - centre.second) / zoom;
        for (int sx = 0; sx < sw; ++sx) {
            const double x = centre.first + ((sx + 0.5) * step - centre.first) / zoom;
            const size_t i = static_cast<size_t>(sy) * sw + sx;
            for (size_t p = 0; p < parts_.size(); ++p) {
                const SculptPart& part = parts_[p];
                // A cheap reject, which also means that a shape shows only inside its box.
                // Builders must give a box that encloses the whole shape.
                if (x < part.x0 || x > part.x1 || y < part.y0 || y > part.y1) continue;
                const ShapeSample s = part.shape(x, y);
                if (s.distance >= 0) continue;
                // Bevelled parts rise along a quarter circle; others bring their own profile.
                const double depth = Clamp01(-s.distance / std::max(part.bevel, 1e-6));
                // For a bevel of 4 and a point 2 inside the edge, depth is 0.5 and the profile is
                // sqrt(0.75), about 0.87. Beyond the bevel width it stays at 1, giving a flat top.
                // A part's own `rise` is used only when the bevel is not above zero.
                const double profile =
                    part.bevel > 0 ? std::sqrt(1 - (1 - depth) * (1 - depth)) : Clamp01(s.rise);
                const double plain = part.z + part.bulge * profile;
                // A texture raises a part by at most a quarter of its grain.
                if ((plain + part.grain * 0.25 * profile) * zoom <= h[i]) continue;
                // The seed comes from the part's index, so equal textures on two parts look
                // different. Inserting a part earlier in the list changes the pattern of those
                // after it.
                const SurfaceSample surface = SampleSurface(part, x, y, static_cast<int>(p) * 31);
                const double raised = (plain + surface.bump * profile) * zoom;
                // Strictly greater, so at equal height the part added first stays on top. The five
                // arrays below describe one winner and have to be written together.
                if (raised > h[i]) {
                    h[i] = static_cast<float>(raised);
                    top[i] = static_cast<int>(p);
                    seam[i] = static_cast<float>(surface.seam);
                    shade[i] = static_cast<float>(surface.shade);
                    rise[i] = static_cast<float>(profile);
                }
            }
            if (top[i] < 0) continue;
            // Distance to the edge of the visible part's group, for the ink.
            const int group = parts_[static_cast<size_t>(top[i])].group;
            double edge = 1e9;
            for (const SculptPart& part : parts_) {
                if (part.group != group) continue;
                if (x < part.x0 - inkWidth / zoom || x > part.x1 + inkWidth / zoom ||
                    y < part.y0 - inkWidth / zoom || y > part.y1 + inkWidth / zoom)
                    continue;
                // The smallest distance over the group treats its parts as one merged shape. A
                // point 1 inside one part and 5 inside another counts as 5 inside, so no ink runs
                // along the joint between them.
                edge = std::min(edge, part.shape(x, y).distance);
            }
            groupEdge[i] = static_cast<float>(-edge * zoom);
        }
    }

    // Hollows: the height field blurred over about 6 texels, compared with the point itself.
    std::vector<float> filled(count);
    // Empty samples take the lowest visible height for the blur. Their marker value of -1e9 would
    // otherwise swamp the average near each outline.
    float lowest = 1e9f;
    for (size_t i = 0; i < count; ++i) {
        if (top[i] >= 0) lowest = std::min(lowest, h[i]);
    }
    for (size_t i = 0; i < count; ++i)
        filled[i] = top[i] >= 0 ? h[i] : lowest;
    std::vector<float> blur(count);
    const int radius = 6 * kSamples;
    for (int pass = 0; pass < 2; ++pass) {
        // Separable box blur: the rows of `filled`, then the columns of that.
        std::vector<float>& src = pass == 0 ? filled : blur;
        // A separate target is needed because the sliding window still subtracts source values
        // from places that have already been written.
        std::vector<float> dst(count);
        for (int line = 0; line < (pass == 0 ? sh : sw); ++line) {
            const int n = pass == 0 ? sw : sh;
            auto at = [&](int k) -> float& {
                return pass == 0 ? src[static_cast<size_t>(line) * sw + k]
                                 : src[static_cast<size_t>(k) * sw + line];
            };
            double sum = 0;
            int taken = 0;
            // Loads the samples ahead of the first position. Each step then adds the one entering
            // and drops the one leaving, so the cost does not depend on the radius. Dividing by
            // `taken` keeps the ends right: with radius 12 the first position averages 13 samples
            // and the middle ones 25.
            for (int k = 0; k < std::min(radius, n); ++k) {
                sum += at(k);
                ++taken;
            }
            for (int k = 0; k < n; ++k) {
                if (k + radius < n) {
                    sum += at(k + radius);
                    ++taken;
                }
                if (k - radius - 1 >= 0) {
                    sum -= at(k - radius - 1);
                    --taken;
                }
                const float v = static_cast<float>(sum / taken);
                if (pass == 0) {
                    dst[static_cast<size_t>(line) * sw + k] = v;
                } else {
                    dst[static_cast<size_t>(k) * sw + line] = v;
                }
            }
        }
        blur = std::move(dst);
    }

    // Light from the top left and a little from the viewer.
    const double lx = -0.45;
    // Negative y points up on the canvas. The vector is not of unit length, which is why results
    // are divided by `ll`.
    const double ly = -0.55;
    const double lz = 0.70;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double hx = lx / ll;
    const double hy = ly / ll;
    // Adding the viewer's direction (0, 0, 1) to the unit light vector gives the halfway direction
    // that the highlight is measured against.
    const double hz = lz / ll + 1;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may go on using stale content.
    cairo_surface_flush(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    for (int ty = 0; ty < height; ++ty) {
        for (int tx = 0; tx < width; ++tx) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int oy = 0; oy < kSamples; ++oy) {
                for (int ox = 0; ox < kSamples; ++ox) {
                    const int sx = tx * kSamples + ox;
                    const int sy = ty * kSamples + oy;
                    const size_t i = static_cast<size_t>(sy) * sw + sx;
                    if (top[i] < 0) continue;
                    const SculptPart& part = parts_[static_cast<size_t>(top[i])];
                    Rgb c;
                    if (part.glows) {
                        // Glowing parts skip light, hollows and ink. They blend from their own
                        // colour at the edge to a whitened glow colour where the profile is
                        // highest.
                        c = Mix(part.colour, Mix(part.glow, {1, 1, 1}, 0.3), rise[i]);
                    } else {
                        auto heightAt = [&](int dx, int dy) {
                            const int x2 = std::clamp(sx + dx, 0, sw - 1);
                            const int y2 = std::clamp(sy + dy, 0, sh - 1);
                            const size_t j = static_cast<size_t>(y2) * sw + x2;
                            // An uncovered neighbour counts as 4 lower than this sample, so
                            // outlines curve away from the viewer instead of falling by the
                            // marker's 1e9.
                            return top[j] >= 0 ? static_cast<double>(h[j]) : h[i] - 4.0;
                        };
                        double gx = (heightAt(1, 0) - heightAt(-1, 0)) / (2 * step);
                        double gy = (heightAt(0, 1) - heightAt(0, -1)) / (2 * step);
                        const double gl = std::hypot(gx, gy);
                        // Caps the slope at 3 but keeps its direction. The normal's z part
                        // therefore stays at 1 / sqrt(10), about 0.32, or more.
                        if (gl > 3) {
                            gx *= 3 / gl;
                            gy *= 3 / gl;
                        }
                        const double nl = std::sqrt(gx * gx + gy * gy + 1);
                        const double nx = -gx / nl;
                        const double ny = -gy / nl;
                        const double nz = 1 / nl;
                        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ll);
                        const double highlight =
                            std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 28.0);
                        // A sample 10 below its blurred surroundings gets 1 - 0.35 = 0.65 of the
                        // light. The floor of 0.45 keeps deep folds readable, and the cap of 1
                        // keeps ridges from being brightened.
                        const double hollow = std::clamp(1 - (blur[i] - h[i]) * 0.035, 0.45, 1.0);
                        const double light = (0.32 + 0.85 * diffuse) * hollow * shade[i];
                        c = {part.colour.r * light, part.colour.g * light, part.colour.b * light};
                        // Back light on surfaces that turn to the lower right, opposite the main
                        // light. It is 0 where the surface faces the viewer, and the small minimum
                        // avoids dividing by zero there.
                        const double rimAmount =
                            rimStrength * std::pow(Clamp01(1 - nz), 1.5) *
                            Clamp01(0.5 + 0.5 * (nx * 0.6 + ny * 0.8) /
                                              std::max(1e-6, std::hypot(nx, ny)));
                        c = {c.r + rim.r * rimAmount, c.g + rim.g * rimAmount,
                             c.b + rim.b * rimAmount};
                        c = {c.r + highlight * part.gloss, c.g + highlight * part.gloss,
                             c.b + highlight * part.gloss};
                        // Seams are mixed in after the lighting so that they keep their glow in
                        // shadow, and the ink comes last so that it covers them at the outline.
                        if (seam[i] > 0) c = Mix(c, part.glow, seam[i]);
                        if (groupEdge[i] < inkWidth) {
                            // The factor 1.6 makes the ink solid over the outer 37.5 percent of
                            // its width; from there it fades to nothing at `inkWidth`.
                            c = Mix(c, ink, Clamp01((inkWidth - groupEdge[i]) / inkWidth * 1.6));
                        }
                    }
                    // Clipped per sample, so one very bright highlight cannot outweigh the other
                    // samples of the texel.
                    r += std::min(1.0, c.r);
                    g += std::min(1.0, c.g);
                    b += std::min(1.0, c.b);
                    a += 1;
                }
            }
            // Divides by the full sample count, not by the covered ones, which yields the
            // premultiplied colour that ARGB32 needs. Three of four samples in pure red give 191
            // for both alpha and red.
            const double n = kSamples * kSamples;
            auto byte = [](double v) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            auto* px = reinterpret_cast<std::uint32_t*>(data + ty * stride + tx * 4);
            *px = (byte(a / n) << 24) | (byte(r / n) << 16) | (byte(g / n) << 8) | byte(b / n);
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_save(cr);
    cairo_set_source_surface(cr, out, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(out);
}

SculptPart Ellipse(double cx, double cy, double rx, double ry, Rgb colour) {
    SculptPart p;
    p.shape = [cx, cy, rx, ry](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        const double k0 = std::sqrt(u * u + v * v);
        const double k1 = std::sqrt(u * u / (rx * rx) + v * v / (ry * ry));
        ShapeSample s;
        // An estimate that is exact for circles, where it comes to the distance from the centre
        // minus the radius. At the very centre k1 is 0, so the smaller radius is used instead of
        // dividing.
        s.distance = k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
        s.rise = std::sqrt(Clamp01(1 - k0 * k0)); // a dome
        return s;
    };
    p.x0 = cx - rx;
    p.x1 = cx + rx;
    p.y0 = cy - ry;
    p.y1 = cy + ry;
    p.colour = colour;
    p.bulge = std::min(rx, ry) * 0.8;
    return p;
}

SculptPart Tube(Point a, Point b, double ra, double rb, Rgb colour) {
    // Two points take the straight path in CurvedTube, so no curve is sampled.
    return CurvedTube({a, b}, ra, rb, colour);
}

SculptPart CurvedTube(const std::vector<Point>& points, double r0, double r1, Rgb colour) {
    // Sample the curve into short segments with a radius at each joint.
    std::vector<Point> line;
    if (points.size() == 2) {
        line = points;
    } else {
        const size_t n = points.size();
        for (size_t k = 0; k + 1 < n; ++k) {
            // The end points stand in for their missing neighbours. Each span gives 8 samples and
            // the last point is added once at the end, so three points make 2 * 8 + 1 = 17 joints.
            const Point p0 = points[k == 0 ? 0 : k - 1];
            const Point p3 = points[std::min(n - 1, k + 2)];
            for (int s = 0; s < 8; ++s)
                line.push_back(CatmullRom(p0, points[k], points[k + 1], p3, s / 8.0));
        }
        line.push_back(points.back());
    }
    std::vector<double> radii(line.size());
    for (size_t k = 0; k < line.size(); ++k) {
        // The radius changes evenly by joint number, not by length, so a short span tapers faster
        // per texel than a long one.
        const double t = line.size() > 1 ? static_cast<double>(k) / (line.size() - 1) : 0;
        radii[k] = r0 + (r1 - r0) * t;
    }
    SculptPart p;
    p.x0 = p.y0 = 1e9;
    p.x1 = p.y1 = -1e9;
    for (size_t k = 0; k < line.size(); ++k) {
        // Each joint widened by its own radius is enough for the box, since a tapering segment
        // does not reach beyond the circles at its ends.
        p.x0 = std::min(p.x0, line[k].first - radii[k]);
        p.x1 = std::max(p.x1, line[k].first + radii[k]);
        p.y0 = std::min(p.y0, line[k].second - radii[k]);
        p.y1 = std::max(p.y1, line[k].second + radii[k]);
    }
    p.shape = [line, radii](double x, double y) {
        ShapeSample best;
        best.distance = 1e9;
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            double t = 0;
            const double d = DistanceToSegment(x, y, line[k], line[k + 1], t);
            const double r = radii[k] + (radii[k + 1] - radii[k]) * t;
            // Compares distance to the surface, not to the centre line, so a thick segment can win
            // over a closer thin one. The rise comes from the winner: at radius 5 and distance 3
            // it is 0.8.
            if (d - r < best.distance) {
                best.distance = d - r;
                best.rise = r > 0 ? std::sqrt(Clamp01(1 - (d / r) * (d / r))) : 0;
            }
        }
        return best;
    };
    p.colour = colour;
    p.bulge = std::max(r0, r1) * 0.8;
    return p;
}

SculptPart Polygon(const std::vector<Point>& points, double bevel, Rgb colour) {
    SculptPart p;
    p.x0 = p.y0 = 1e9;
    p.x1 = p.y1 = -1e9;
    for (const Point& q : points) {
        p.x0 = std::min(p.x0, q.first);
        p.x1 = std::max(p.x1, q.first);
        p.y0 = std::min(p.y0, q.second);
        p.y1 = std::max(p.y1, q.second);
    }
    p.shape = [points](double x, double y) {
        const size_t n = points.size();
        double d = 1e18;
        double sign = 1;
        // `j` trails `i` by one and starts at the last point, so the outline closes itself and
        // callers need not repeat the first point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& vi = points[i];
            const Point& vj = points[j];
            const double ex = vj.first - vi.first;
            const double ey = vj.second - vi.second;
            const double wx = x - vi.first;
            const double wy = y - vi.second;
            const double len2 = ex * ex + ey * ey;
            const double t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
            const double bx = wx - ex * t;
            const double by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            const bool c1 = y >= vi.second;
            const bool c2 = y < vj.second;
            const bool c3 = ex * wy > ey * wx;
            // The sign flips at each crossing, so an odd number of crossings means inside,
            // whichever way round the points run. Counting one end of an edge and not the other
            // keeps a shared corner from being counted twice.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        ShapeSample s;
        // The loop compares squared distances, so a single root at the end is enough.
        s.distance = sign * std::sqrt(d);
        return s;
    };
    p.bevel = bevel;
    p.colour = colour;
    // The height follows from the bevel width, so a wide bevel gives a taller part and its slope
    // stays alike at different sizes.
    p.bulge = bevel * 0.6;
    return p;
}

// Reflects the points and keeps their order, which reverses the winding. Polygon accepts either
// direction.
std::vector<Point> Mirror(const std::vector<Point>& points, double axis) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back({2 * axis - p.first, p.second});
    return out;
}

// Rotates about (cx, cy) by an angle in radians. Because y grows downwards, a positive angle turns
// clockwise on screen: a quarter turn moves a point from the right of the centre to below it.
std::vector<Point> Turn(const std::vector<Point>& points, double cx, double cy, double angle) {
    std::vector<Point> out;
    out.reserve(points.size());
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (const Point& p : points) {
        const double x = p.first - cx;
        const double y = p.second - cy;
        out.push_back({cx + x * c - y * s, cy + x * s + y * c});
    }
    return out;
}

} // namespace velkan::image
