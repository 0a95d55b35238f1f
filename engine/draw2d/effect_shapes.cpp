// The 2D effect shapes: vertices built in the module's stores and drawn at once.

#include "draw2d/effect_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "d3dx8/d3dx8.h"
#include "frame/app_settings.h"
#include "frame/math_table.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"

namespace {

// Angle units in a full turn; a quarter turn is 16384. The products i * kFullTurn below fit an int
// while i is under 32768, which bounds how far the segment limits can be raised.
constexpr int kFullTurn = 65536;
constexpr int kRingSections = 24;
// An outer and an inner vertex for each spoke, with one spoke more than there are sections so that
// the last closes on the first: 2 * 25 = 50.
constexpr int kRingVertices = 2 * (kRingSections + 1);
constexpr float kStar5InnerRatio = 0.39f;

// The span of pixels to fill on one screen row; left greater than right means the row is empty.
struct EllipseRow {
    int left;
    int right;
};

// The vertex stores of the routines that need more than a few vertices.
struct ShapeStores {
    std::array<EffectVertex, kMaxOutlineSegments + 1> outline; // circle and star outlines
    std::array<EffectVertex, kMaxFillSegments + 2> filled;     // filled circles and stars
    std::array<EffectVertex, kRingVertices> ring;              // both rings
    // The centre, ten points around it and the first of those again.
    std::array<EffectVertex, 12> star5;
    std::array<EffectVertex, 2 * kMaxRibbonSamples> ribbon;
    std::array<EllipseRow, kEllipseRows> rows;
};

// One set shared by the whole module and overwritten by the next shape that uses the same store,
// so two threads must not build shapes at the same time.
ShapeStores stores;

// A float cut toward zero; values beyond int (and NaN) give 0 instead of undefined results.
int Truncate(float value) {
    // NaN fails both comparisons. The lower bound is exclusive, so -2147483648 itself also gives
    // 0; 2.9 gives 2 and -2.9 gives -2.
    return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int>(value) : 0;
}

EffectVertex Vertex(float x, float y, D3DCOLOR colour) {
    return {x, y, 0.0f, 1.0f, colour};
}

// A point of the circle of `radius` about (cx, cy) at `angle`.
EffectVertex OnCircle(float cx, float cy, float radius, int angle, D3DCOLOR colour) {
    // The sine is added to y, so on a screen whose y runs downward growing angles turn clockwise:
    // a quarter turn lands below the centre.
    return Vertex(cx + radius * FastCos(angle), cy + radius * FastSin(angle), colour);
}

// One draw call (when there is a device) and the primitive total after it.
std::uint32_t Draw(D3DPRIMITIVETYPE type, std::uint32_t primitives, const EffectVertex* vertices) {
    // The count is in primitives, not vertices: a line strip of n reads n + 1 vertices and a
    // triangle fan or strip of n reads n + 2, which the stores must hold.
    if (IDirect3DDevice8* device = GetDevice()) {
        // The vertices are consumed during the call, so callers may pass local arrays and refill a
        // store straight afterwards.
        device->DrawPrimitiveUP(type, primitives, vertices, sizeof(EffectVertex));
    }
    return AddPrimitiveCount(primitives);
}

// Adding 0 yields the current total, so a refused shape returns the same kind of value as a drawn
// one.
std::uint32_t NothingDrawn() {
    return AddPrimitiveCount(0);
}

// Corners at angle, +120 and +240 degrees, y measured upward.
std::array<EffectVertex, 4> TriangleCorners(float cx, float cy, float radius, int angle,
                                            D3DCOLOR colour) {
    std::array<EffectVertex, 4> v;
    for (int i = 0; i < 3; ++i) {
        const int a = angle + DegreeToAngle(120 * i);
        v[i] = Vertex(cx + radius * FastCos(a), cy - radius * FastSin(a), colour);
    }
    // The repeated corner closes the outline drawn as a line strip; the filled triangle reads just
    // the first three.
    v[3] = v[0];
    return v;
}

// Points 0 .. count of a closed outline into the outline store, at `outer` for even points
// and `inner` for odd ones.
void BuildOutline(float cx, float cy, float outer, float inner, int count, D3DCOLOR colour) {
    // Writes count + 1 points, the last a full turn on from the first. With two different radii
    // count must be even, or the last point would take the inner radius and leave the outline
    // open. Angles are worked out from i rather than summed, so rounding does not build up: a
    // count of 3 gives 0, 21845, 43690 and 65536.
    for (int i = 0; i <= count; ++i) {
        stores.outline[i] =
            OnCircle(cx, cy, i % 2 == 0 ? outer : inner, i * kFullTurn / count, colour);
    }
}

// A fan of `count` sections into the fill store: the centre, points 1 .. count (`odd` for
// odd points, `even` for even ones), and point 1 again.
void BuildFan(float cx, float cy, float odd, float even, int count, D3DCOLOR colour) {
    stores.filled[0] = Vertex(cx, cy, colour);
    for (int j = 1; j <= count; ++j) {
        stores.filled[j] = OnCircle(cx, cy, j % 2 != 0 ? odd : even, j * kFullTurn / count, colour);
    }
    // Point 1 closes the fan because the loop starts there and not at angle 0. For a count of 4
    // the rim runs 16384, 32768, 49152, 65536, 16384, which makes four triangles.
    stores.filled[count + 1] = stores.filled[1];
}

// The midpoint walk over one quadrant of a x^2 + b y^2 = r^2, from (r / sqrt a, 0) to the
// y axis; `visit(x, y)` for every step with x > 0. The terms are kept in 64 bits: 4 b y
// outgrows 32 bits for large b. With r, a, b of at least 1 each step lowers x or raises y
// toward its end, so the walk ends.
template <typename Visit> void WalkEllipse(int r, int a, int b, Visit visit) {
    const float rootA = std::sqrt(static_cast<float>(a));
    // Cut to a whole number, so it can be 0 for a small r and a large a (r = 1, a = 4), and then
    // nothing is visited.
    std::int64_t x = static_cast<std::int64_t>(static_cast<double>(r) / rootA);
    std::int64_t y = 0;
    const std::int64_t a64 = a;
    const std::int64_t b64 = b;
    // f and h are the running decision terms: f below 0 raises y, otherwise h of 0 or more lowers
    // x, otherwise both move. For r = 3, a = b = 1 they start at -3 and -9, and the walk visits
    // (3,0), (3,1), (2,2) and (1,3) before x reaches 0.
    std::int64_t f = static_cast<std::int64_t>(-2.0 * rootA * r + a64 + 2.0 * b64);
    std::int64_t h = static_cast<std::int64_t>(-4.0 * rootA * r + b64 + 2.0 * a64);
    while (x > 0) {
        visit(x, y);
        if (f < 0) {
            y += 1;
            // The increments use the x and y already moved, so the coordinate has to change before
            // f and h do, in all three branches.
            f += 4 * b64 * y + 2 * b64;
            h += 4 * b64 * y;
        } else if (h >= 0) {
            x -= 1;
            f -= 4 * a64 * x;
            h -= 4 * a64 * x - 2 * a64;
        } else {
            x -= 1;
            y += 1;
            f += 4 * b64 * y - 4 * a64 * x + 2 * b64;
            h += 4 * b64 * y - 4 * a64 * x + 2 * a64;
        }
    }
}

// Guards the walk's preconditions: a is divided by through its root, and a or b below 1 would
// break the promise that the walk ends.
bool EllipseDrawable(int r, int a, int b) {
    return r >= 1 && r <= kMaxEllipseRadius && a >= 1 && b >= 1;
}

// p turned by yaw, pitch and roll, then projected from distance `d` about (cx, cy). A
// point at the eye (z + d = 0, only for d = 0) stays unprojected.
D3DXVECTOR3 Project(const D3DXVECTOR3& p, const D3DXMATRIX& m, float d) {
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &p, &m);
    const float depth = v.z + d;
    // A point in the plane z = 0 keeps its size; one at z = d is drawn at half of it. The z
    // returned is the turned depth without this scaling.
    const float scale = depth != 0.0f ? d / depth : 1.0f;
    return {v.x * scale, v.y * scale, v.z};
}

// The ring of DrawRing about (cx, cy) into the ring store.
void BuildRing(float cx, float cy, float radius, float inner, D3DCOLOR colour) {
    // Keeps red, green and blue and zeroes the alpha, so across the ring the alpha falls from the
    // colour's own value at the outer edge to 0 at the inner one.
    const D3DCOLOR clear = colour & 0x00FFFFFF;
    for (int i = 0; i < kRingVertices; i += 2) {
        // i counts vertices in pairs, up to 48: i = 2 gives 2730, and i = 48 gives the full 65536
        // that closes the ring.
        const int t = i * kFullTurn / (kRingVertices - 2);
        stores.ring[i] = OnCircle(cx, cy, radius, t, colour);
        stores.ring[i + 1] = OnCircle(cx, cy, inner, t, clear);
    }
}

} // namespace

std::uint32_t DrawGradientRect(const RECT* rect, const D3DCOLOR colours[4]) {
    if (rect == nullptr || colours == nullptr) return NothingDrawn();
    const auto l = static_cast<float>(rect->left), t = static_cast<float>(rect->top);
    const auto r = static_cast<float>(rect->right), b = static_cast<float>(rect->bottom);
    // The colours go clockwise from the top left. The fan splits the rectangle along the diagonal
    // from top left to bottom right, and the blend between corners follows that split.
    const EffectVertex v[4] = {Vertex(l, t, colours[0]), Vertex(r, t, colours[1]),
                               Vertex(r, b, colours[2]), Vertex(l, b, colours[3])};
    return Draw(D3DPT_TRIANGLEFAN, 2, v);
}

std::uint32_t DrawLine(float x1, float y1, float x2, float y2, D3DCOLOR colour) {
    const EffectVertex v[2] = {Vertex(x1, y1, colour), Vertex(x2, y2, colour)};
    return Draw(D3DPT_LINESTRIP, 1, v);
}

std::uint32_t DrawBox(const RECT* rect, D3DCOLOR colour) {
    if (rect == nullptr) return NothingDrawn();
    const auto l = static_cast<float>(rect->left), t = static_cast<float>(rect->top);
    const auto r = static_cast<float>(rect->right), b = static_cast<float>(rect->bottom);
    const EffectVertex v[5] = {Vertex(l, t, colour), Vertex(r, t, colour), Vertex(r, b, colour),
                               Vertex(l, b, colour), Vertex(l, t, colour)};
    return Draw(D3DPT_LINESTRIP, 4, v);
}

std::uint32_t FillBox(const RECT* rect, D3DCOLOR colour) {
    if (rect == nullptr) return NothingDrawn();
    // Direct3D 8 has pixel centres at whole coordinates, so the half pixel puts the edges on pixel
    // borders: a rectangle from 10 to 20 covers pixels 10 to 19, leaving out its right and bottom
    // ends.
    const float l = static_cast<float>(rect->left) - 0.5f;
    const float t = static_cast<float>(rect->top) - 0.5f;
    const float r = static_cast<float>(rect->right) - 0.5f;
    const float b = static_cast<float>(rect->bottom) - 0.5f;
    const EffectVertex v[4] = {Vertex(l, t, colour), Vertex(r, t, colour), Vertex(r, b, colour),
                               Vertex(l, b, colour)};
    return Draw(D3DPT_TRIANGLEFAN, 2, v);
}

std::uint32_t DrawPoint(float x, float y, D3DCOLOR colour) {
    const EffectVertex v = Vertex(x, y, colour);
    return Draw(D3DPT_POINTLIST, 1, &v);
}

std::uint32_t DrawTriangle(float cx, float cy, float radius, int angle, D3DCOLOR colour) {
    const std::array<EffectVertex, 4> v = TriangleCorners(cx, cy, radius, angle, colour);
    return Draw(D3DPT_LINESTRIP, 3, v.data());
}

std::uint32_t FillTriangle(float cx, float cy, float radius, int angle, D3DCOLOR colour) {
    const std::array<EffectVertex, 4> v = TriangleCorners(cx, cy, radius, angle, colour);
    return Draw(D3DPT_TRIANGLEFAN, 1, v.data());
}

std::uint32_t DrawCircle(float cx, float cy, float radius, int segments, D3DCOLOR colour) {
    if (segments < 1) return NothingDrawn();
    // A larger request still gives a closed circle, with fewer sides than asked for.
    segments = std::min(segments, kMaxOutlineSegments);
    BuildOutline(cx, cy, radius, radius, segments, colour);
    return Draw(D3DPT_LINESTRIP, static_cast<std::uint32_t>(segments), stores.outline.data());
}

std::uint32_t DrawStar(float cx, float cy, float radius, float ratio, int points, D3DCOLOR colour) {
    // points counts tips and notches together, so 10 makes a five-pointed star. An odd number
    // could not alternate between the two radii and still close.
    if (points % 2 != 0 || points < 2) return NothingDrawn();
    points = std::min(points, kMaxOutlineSegments);
    BuildOutline(cx, cy, radius, radius * ratio, points, colour);
    return Draw(D3DPT_LINESTRIP, static_cast<std::uint32_t>(points), stores.outline.data());
}

std::uint32_t FillCircle(float cx, float cy, float radius, int segments, D3DCOLOR colour) {
    if (segments < 1) return NothingDrawn();
    segments = std::min(segments, kMaxFillSegments);
    BuildFan(cx, cy, radius, radius, segments, colour);
    return Draw(D3DPT_TRIANGLEFAN, static_cast<std::uint32_t>(segments), stores.filled.data());
}

std::uint32_t FillStar(float cx, float cy, float radius, float ratio, int points, D3DCOLOR colour) {
    if (points % 2 != 0 || points < 2) return NothingDrawn();
    points = std::min(points, kMaxFillSegments);
    // The radii go in as notch then tip, since BuildFan takes the odd points first; the tips then
    // fall at the same angles as in DrawStar.
    BuildFan(cx, cy, radius * ratio, radius, points, colour);
    return Draw(D3DPT_TRIANGLEFAN, static_cast<std::uint32_t>(points), stores.filled.data());
}

std::uint32_t FillStar5(float cx, float cy, float radius, D3DCOLOR colour) {
    constexpr int kPoints = 10;
    stores.star5[0] = Vertex(cx, cy, colour);
    for (int j = 1; j <= kPoints; ++j) {
        const float r = j % 2 != 0 ? radius * kStar5InnerRatio : radius;
        // Counting from j - 1 puts a notch at angle 0 and the first tip a tenth of a turn on
        // (6553), so this star is turned by that much against FillStar with 10 points.
        stores.star5[j] = OnCircle(cx, cy, r, (j - 1) * kFullTurn / kPoints, colour);
    }
    stores.star5[kPoints + 1] = stores.star5[1];
    return Draw(D3DPT_TRIANGLEFAN, kPoints, stores.star5.data());
}

std::uint32_t DrawEllipse(int cx, int cy, int r, int a, int b, D3DCOLOR colour) {
    if (!EllipseDrawable(r, a, b)) return NothingDrawn();
    // Holds the current total for an ellipse whose walk visits nothing.
    std::uint32_t total = NothingDrawn();
    const auto fx = static_cast<double>(cx);
    const auto fy = static_cast<double>(cy);
    // The walk covers one quadrant and the signs of x and y mirror it into the other three, with a
    // draw call for each step.
    WalkEllipse(r, a, b, [&](std::int64_t x, std::int64_t y) {
        const auto left = static_cast<float>(fx - x), right = static_cast<float>(fx + x);
        const auto top = static_cast<float>(fy - y), bottom = static_cast<float>(fy + y);
        const EffectVertex v[4] = {Vertex(left, top, colour), Vertex(right, top, colour),
                                   Vertex(left, bottom, colour), Vertex(right, bottom, colour)};
        total = Draw(D3DPT_POINTLIST, 4, v);
    });
    return total;
}

std::uint32_t FillEllipse(int cx, int cy, int r, int a, int b, D3DCOLOR colour) {
    if (!EllipseDrawable(r, a, b)) return NothingDrawn();
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    const int rows = std::clamp(height, 0, kEllipseRows);
    // Rows begin inverted, with left at the screen width and right at 0, so the marks that follow
    // widen the span from empty.
    for (int row = 0; row < rows; ++row)
        stores.rows[row] = {width, 0};
    int lowest = rows;
    int highest = 0;
    // Ends beyond the screen are held just outside it, so a row's line stays within the
    // device's reach and covers the same pixels.
    const std::int64_t minX = -1;
    const std::int64_t maxX = std::max(width, 0);
    auto mark = [&](std::int64_t row, std::int64_t left, std::int64_t right) {
        // The row is used as an array index, so rows off the screen are dropped before the lookup.
        if (row < 0 || row >= rows) return;
        EllipseRow& entry = stores.rows[row];
        // The walk can meet a row several times while x shrinks, and the widest span wins. On a
        // screen 640 wide, ends at -50 and 700 are kept as -1 and 640.
        entry.left =
            static_cast<int>(std::min<std::int64_t>(entry.left, std::clamp(left, minX, maxX)));
        entry.right =
            static_cast<int>(std::max<std::int64_t>(entry.right, std::clamp(right, minX, maxX)));
        lowest = std::min(lowest, static_cast<int>(row));
        highest = std::max(highest, static_cast<int>(row));
    };
    // Spans are collected first and drawn afterwards, so a row gets one line however often the
    // walk meets it. With r = 3, a = b = 1 and a centre of (10, 10), row 10 runs from 7 to 13 and
    // row 13 from 9 to 11.
    WalkEllipse(r, a, b, [&](std::int64_t x, std::int64_t y) {
        mark(std::int64_t{cy} + y, std::int64_t{cx} - x, std::int64_t{cx} + x);
        mark(std::int64_t{cy} - y, std::int64_t{cx} - x, std::int64_t{cx} + x);
    });
    std::uint32_t total = NothingDrawn();
    for (int row = lowest; row <= highest; ++row) {
        const EllipseRow& entry = stores.rows[row];
        if (entry.left > entry.right) continue; // a row the walk never reached
        const auto y = static_cast<float>(row);
        const EffectVertex v[2] = {Vertex(static_cast<float>(entry.left), y, colour),
                                   Vertex(static_cast<float>(entry.right), y, colour)};
        total = Draw(D3DPT_LINELIST, 1, v);
    }
    return total;
}

std::uint32_t DrawRing(float cx, float cy, float radius, float ratio, D3DCOLOR colour) {
    // The inner radius is cut to a whole number: a radius of 25 with a ratio of 0.5 gives 12.
    const auto inner = static_cast<float>(Truncate(radius * ratio));
    BuildRing(cx, cy, radius, inner, colour);
    return Draw(D3DPT_TRIANGLESTRIP, kRingVertices - 2, stores.ring.data());
}

std::uint32_t DrawRing3D(float cx, float cy, float radius, float ratio, float yaw, float pitch,
                         float roll, D3DCOLOR colour) {
    const auto inner = static_cast<float>(Truncate(radius * ratio));
    // Built about the origin so that the rotation turns the ring around its own centre; cx and cy
    // are added after the projection.
    BuildRing(0.0f, 0.0f, radius, inner, colour);
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    // An eye distance of three radii keeps the depth well away from 0: for a radius of 10 and a
    // smaller inner one, d is 30, depths run from 20 to 40 and scales from 1.5 down to 0.75.
    const float d = 3.0f * (radius > inner ? radius : inner);
    for (EffectVertex& vertex : stores.ring) {
        const D3DXVECTOR3 p = Project({vertex.x, vertex.y, 0.0f}, m, d);
        vertex.x = p.x + cx;
        vertex.y = p.y + cy;
    }
    return Draw(D3DPT_TRIANGLESTRIP, kRingVertices - 2, stores.ring.data());
}

std::uint32_t DrawTriangle3D(float cx, float cy, float size, float yaw, float pitch, float roll,
                             D3DCOLOR colour, int shade) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    const float d = 3.0f * size;
    D3DXVECTOR3 p[3];
    for (int i = 0; i < 3; ++i) {
        const int a = DegreeToAngle(120 * i);
        const D3DXVECTOR3 projected = Project({size * FastCos(a), size * FastSin(a), 0.0f}, m, d);
        // Maps the turned depth from -size .. size to 0 .. size. It serves the shading below alone
        // and does not reach the drawn vertices.
        p[i] = {projected.x, projected.y, (size + projected.z) / 2.0f};
    }
    if (shade != 0) {
        const D3DXVECTOR3 e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
        const D3DXVECTOR3 e2{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
        // The cross product of two edges gives the normal; its z share of the length tells how
        // squarely the triangle faces the viewer. The sign is dropped later, so front and back
        // shade alike.
        const float nx = e1.y * e2.z - e1.z * e2.y;
        const float ny = e1.z * e2.x - e1.x * e2.z;
        const float nz = e1.x * e2.y - e1.y * e2.x;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A triangle of no area has no facing: it keeps its colour.
        const float k = length > 0.0f ? (std::fabs(nz / length) + 1.0f) / 2.0f : 1.0f;
        // Scales one colour byte by k, which lies between 0.5 edge-on and 1 face-on: 200 with k =
        // 0.75 becomes 150. The alpha is left as given.
        auto channel = [&](int shift) {
            const auto c = static_cast<float>((colour >> shift) & 0xFF);
            return static_cast<D3DCOLOR>(static_cast<int>(c * k)) << shift;
        };
        colour = (colour & 0xFF000000) | channel(16) | channel(8) | channel(0);
    }
    const EffectVertex v[3] = {Vertex(p[0].x + cx, p[0].y + cy, colour),
                               Vertex(p[1].x + cx, p[1].y + cy, colour),
                               Vertex(p[2].x + cx, p[2].y + cy, colour)};
    return Draw(D3DPT_TRIANGLEFAN, 1, v);
}

std::uint32_t DrawColorRibbon(int count, int step, const float x[], const float y[],
                              const float width[], const int angle[], const D3DCOLOR colour[]) {
    if (step < 1 || count < 1 || x == nullptr || y == nullptr || width == nullptr ||
        angle == nullptr || colour == nullptr) {
        return NothingDrawn();
    }
    int n = 0;
    // The index is 64 bits wide so that adding a large step cannot overflow. Samples beyond the
    // store's room are ignored; a count of 10 with a step of 4 uses samples 0, 4 and 8.
    for (std::int64_t index = 0; index < count && n < 2 * kMaxRibbonSamples; index += step) {
        int ox = 0;
        // The offset is applied to both sides of the sample point, so the ribbon is about twice
        // width across. It is cut to whole pixels, and a width below 1 closes up to nothing.
        int oy = Truncate(width[index]);
        RotatePoint(&ox, &oy, angle[index]);
        const auto fx = static_cast<float>(ox), fy = static_cast<float>(oy);
        stores.ribbon[n++] = Vertex(x[index] - fx, y[index] - fy, colour[index]);
        stores.ribbon[n++] = Vertex(x[index] + fx, y[index] + fy, colour[index]);
    }
    // A strip needs two samples, which is four vertices; from there n vertices make n - 2
    // triangles, so three samples give four.
    if (n < 4) return NothingDrawn();
    return Draw(D3DPT_TRIANGLESTRIP, static_cast<std::uint32_t>(n - 2), stores.ribbon.data());
}
