// A relief renderer for large shaded creatures. A picture is a stack of parts: each a shape
// given by a signed distance in texels (negative inside) and a height profile, with a colour,
// a surface texture and a gloss. The renderer takes 2 x 2 samples per texel, lights the
// combined height field from the top left, darkens hollows, inks the silhouette and the edge
// of every part group where it overlaps another, and paints the result onto a cairo context.
// Texels come out fully opaque inside the silhouette.
#pragma once

#include <cairo.h>

#include <functional>
#include <utility>
#include <vector>

#include "image/draw_kit.h"

namespace velkan::image {

// A shape's value at a point: signed distance, and the height fraction (0 at the edge, 1 on
// the crest) for shapes that know their own cross-section (discs, tubes).
struct ShapeSample {
    double distance = 1;
    double rise = 0;
};
using Shape = std::function<ShapeSample(double x, double y)>;

enum class Surface {
    Smooth,
    Scales, // overlapping round scales of `grain` texels
    Plates, // chitin plates: broad cells with ridged seams
    Flesh,  // soft lumpy noise
    Cracks, // dark rock split by seams that glow in `glow`
    Bone,   // faint rings across the part
};

struct SculptPart {
    Shape shape;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounds of the shape
    Rgb colour;
    Rgb glow;           // seam colour of Cracks, or the colour of a glowing part
    double z = 0;       // base height (texels)
    double bulge = 8;   // height the profile adds at its crest
    double bevel = 0;   // > 0: flat top reached `bevel` texels inside the edge
    double gloss = 0.3; // specular strength
    Surface surface = Surface::Smooth;
    double grain = 8;   // texture cell size in texels
    bool glows = false; // emissive: unlit, uninked, with a bright centre
    int group = -1;     // parts of one group are inked as one outline (-1: its own group)
};

class Sculpture {
public:
    // Adds a part; returns its group id.
    int Add(SculptPart part);
    // The next Add calls join the group of the part added last, until EndGroup.
    void BeginGroup() {
        joining_ = true;
        joined_ = -1;
    }
    void EndGroup() { joining_ = false; }
    // Adds a part mirrored across the vertical line x = axis as well.
    void AddMirrored(const SculptPart& part, double axis);

    // Light and ink: ink colour and width (texels); rim light from below-right.
    Rgb ink = Hex(0x140A10);
    double inkWidth = 1.6;
    Rgb rim = Hex(0x000000);
    double rimStrength = 0;
    // The parts are laid out in design units and shown `zoom` times as large about `centre`.
    double zoom = 1;
    std::pair<double, double> centre{0, 0};

    // Paints the relief over the w x h area at the origin of cr's user space.
    void Paint(cairo_t* cr, int width, int height) const;

private:
    std::vector<SculptPart> parts_;
    int groups_ = 0;
    bool joining_ = false;
    int joined_ = -1;
};

using Point = std::pair<double, double>;

// Shapes, each with its bounds filled into `part` (colour and the rest are left as given).
SculptPart Ellipse(double cx, double cy, double rx, double ry, Rgb colour);
// A tube along the segment a-b whose radius goes from ra to rb.
SculptPart Tube(Point a, Point b, double ra, double rb, Rgb colour);
// A tube along a smooth curve through `points` (Catmull-Rom), radius from r0 to r1.
SculptPart CurvedTube(const std::vector<Point>& points, double r0, double r1, Rgb colour);
// A polygon with a bevelled rim of `bevel` texels.
SculptPart Polygon(const std::vector<Point>& points, double bevel, Rgb colour);

// Points of a shape mirrored across x = axis.
std::vector<Point> Mirror(const std::vector<Point>& points, double axis);
// Points turned by `angle` radians about (cx, cy).
std::vector<Point> Turn(const std::vector<Point>& points, double cx, double cy, double angle);

} // namespace velkan::image
