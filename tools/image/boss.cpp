// The boss's pictures, seen from above with the head toward the top of the cell (the game
// turns them): the spinning legged wheel it stands on in its first phase (ene_51000), the
// horned one-eyed carapace riding on it (ene_53000) and that carapace's pale after-image
// (ene_50000, drawn translucent by the game, so opaque here), the winged last form
// (ene_54000), and the ground shadow (ene_shade). Sculpted reliefs lit from the top left;
// their wide gradients are rounded with the ordered pattern (see the image list).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/art.h"
#include "image/sculpt.h"

namespace velkan::image {
namespace {

constexpr double kC = 128; // centre of the 256 x 256 cell

// A halo round the layer: `alpha` at the centre falling smoothly to 0 at radius r. Its alpha
// steps are spread with the 4 x 4 ordered pattern (FinishTexels keeps alpha as drawn when it
// lies on the grid), so the wide fade shows no rings.
void Halo(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1) continue;
            const double fall = (1 - d) * (1 - d);
            const double steps = alpha * fall * 15;
            int q = static_cast<int>(steps + (kBayer[y & 3][x & 3] + 0.5) / 16);
            if (q <= 0) continue;
            const std::uint32_t a = static_cast<std::uint32_t>(std::min(q, 15) * 17);
            auto premul = [a](double v) { return static_cast<std::uint32_t>(std::lround(v * a)); };
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) =
                (a << 24) | (premul(c.r) << 16) | (premul(c.g) << 8) | premul(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

Point Polar(double r, double angle) {
    return {kC + std::cos(angle) * r, kC + std::sin(angle) * r};
}

SculptPart With(SculptPart p, double z, double bulge, Surface surface = Surface::Smooth,
                double grain = 8, double gloss = 0.3) {
    p.z = z;
    p.bulge = bulge;
    p.surface = surface;
    p.grain = grain;
    p.gloss = gloss;
    return p;
}

// Every layer is drawn a little smaller than designed so that it stays inside the cell's
// inscribed circle: the game turns it freely.
Sculpture BossSculpture(double zoom) {
    Sculpture s;
    s.zoom = zoom;
    s.centre = {kC, kC};
    return s;
}

SculptPart Glowing(SculptPart p, double z, Rgb glow) {
    p.z = z;
    p.bulge = 1;
    p.glows = true;
    p.glow = glow;
    return p;
}

struct CoreColours {
    Rgb shell, plate, vein, bone, sclera, iris, irisGlow, pupil, flesh, maw, smallEye;
};

CoreColours CoreOf(bool ghost) {
    if (ghost) {
        return {Hex(0xB8A8E8), Hex(0xD4C8FA), Hex(0xFFFFFF), Hex(0xF4F0FF),
                Hex(0xFFFFFF), Hex(0xA898FF), Hex(0xF0ECFF), Hex(0x5A4AA0),
                Hex(0xCCBCF4), Hex(0x8A7AC8), Hex(0xE8E0FF)};
    }
    return {Hex(0x4A1226), Hex(0x6E1E3A), Hex(0xFF3AA0), Hex(0xE6D6B4),
            Hex(0xF4E4B0), Hex(0xC8200A), Hex(0xFFD25A), Hex(0x12040A),
            Hex(0x962A40), Hex(0x2A0812), Hex(0xFF6A1A)};
}

// The horned carapace with its great eye.
void PaintCore(cairo_t* cr, bool ghost) {
    const CoreColours k = CoreOf(ghost);
    if (!ghost) Halo(cr, kC, kC + 10, 118, Hex(0xFF2A6A), 0.30);
    Sculpture s = BossSculpture(0.9);
    s.ink = ghost ? Hex(0x4A3A8A) : Hex(0x12060A);
    s.rim = ghost ? Hex(0xFFFFFF) : Hex(0xFF3A7A);
    s.rimStrength = ghost ? 0.25 : 0.35;
    // Spines around the back, under the carapace's rim.
    for (int i = 0; i < 7; ++i) {
        const double a = (18 + i * 24) * kPi / 180;
        const double len = 120 - std::abs(i - 3) * 3;
        s.Add(
            With(Tube(Polar(64, a), Polar(len, a), 11, 1.6, k.bone), 2, 9, Surface::Bone, 4, 0.5));
    }
    // Pincer mandibles before the eye, and the toothed maw between them.
    s.AddMirrored(With(CurvedTube({{106, 80}, {88, 58}, {92, 34}, {114, 22}}, 9, 1.4, k.bone), 9, 9,
                       Surface::Bone, 4, 0.6),
                  kC);
    s.Add(With(Ellipse(kC, 58, 19, 13, k.maw), 12, 5, Surface::Flesh, 4));
    for (int i = -2; i <= 2; ++i) {
        s.Add(With(Tube({kC + i * 7, 66 - std::abs(i) * 2.0}, {kC + i * 6.5, 52}, 2.6, 0.6, k.bone),
                   15, 3, Surface::Smooth, 8, 0.6));
    }
    // The carapace and its cracked crown with glowing veins.
    SculptPart shell = With(Ellipse(kC, 146, 82, 80, k.shell), 0, 30, Surface::Plates, 9, 0.35);
    s.Add(shell);
    SculptPart crown = With(Ellipse(kC, 164, 54, 50, k.plate), 6, 27, Surface::Cracks, 7, 0.45);
    crown.glow = k.vein;
    s.Add(crown);
    // Cheek plates.
    s.AddMirrored(With(Polygon({{56, 128}, {66, 90}, {92, 70}, {104, 98}, {88, 136}}, 7, k.plate),
                       16, 12, Surface::Plates, 6, 0.5),
                  kC);
    // Horns sweeping out and forward.
    s.AddMirrored(
        With(CurvedTube({{82, 106}, {54, 94}, {36, 68}, {38, 40}, {56, 14}}, 14, 2.4, k.bone), 20,
             13, Surface::Bone, 5, 0.55),
        kC);
    // The eye: fleshy lids, a glossy ball, a burning iris and a slit pupil.
    s.Add(With(Ellipse(kC, 108, 47, 37, k.flesh), 14, 16, Surface::Flesh, 6, 0.3));
    s.Add(With(Ellipse(kC, 108, 38, 29, k.sclera), 22, 14, Surface::Smooth, 8, 0.9));
    s.Add(Glowing(Ellipse(kC, 108, 21, 21, k.iris), 35, k.irisGlow));
    s.Add(With(Ellipse(kC, 108, 5, 16, k.pupil), 36, 2, Surface::Smooth, 8, 0.8));
    s.Add(Glowing(Ellipse(116, 99, 5, 3.5, Hex(0xFFFFFF)), 40, Hex(0xFFFFFF)));
    // The brow over it.
    s.Add(With(CurvedTube({{82, 90}, {104, 75}, {kC, 71}, {152, 75}, {174, 90}}, 8, 8, k.plate), 30,
               8, Surface::Plates, 5, 0.5));
    // Small eyes along the carapace's sides.
    const Point small[4] = {{80, 156}, {176, 156}, {96, 186}, {160, 186}};
    for (const Point& e : small) {
        s.Add(With(Ellipse(e.first, e.second, 8, 6.5, k.flesh), 30, 4, Surface::Flesh, 3));
        s.Add(Glowing(Ellipse(e.first, e.second, 5, 3.8, k.smallEye), 35, Hex(0xFFE89A)));
    }
    s.Paint(cr, 256, 256);
}

// The legged wheel: eight jointed legs curling one way round a fleshy ring.
void PaintWheel(cairo_t* cr) {
    Halo(cr, kC, kC, 126, Hex(0x8A2AE0), 0.28);
    Sculpture s = BossSculpture(0.98);
    s.ink = Hex(0x0E0612);
    s.rim = Hex(0xC05AFF);
    s.rimStrength = 0.4;
    const Rgb chitin = Hex(0x3E2250);
    const Rgb joint = Hex(0x6A4A82);
    const Rgb claw = Hex(0xE8DAC4);
    s.Add(With(Ellipse(kC, kC, 92, 92, Hex(0x2A1232)), 0, 14, Surface::Flesh, 7, 0.2));
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        const double b = a + kPi / 8;
        // A spike and a glowing pod between two legs.
        s.Add(With(Tube(Polar(84, b), Polar(120, b + 0.05), 7, 1.2, claw), 6, 6, Surface::Bone, 4,
                   0.5));
        s.Add(With(Ellipse(Polar(86, b).first, Polar(86, b).second, 9, 9, Hex(0x4A1A52)), 10, 6,
                   Surface::Flesh, 3));
        s.Add(Glowing(Ellipse(Polar(86, b).first, Polar(86, b).second, 5.5, 5.5, Hex(0xB02AD0)), 16,
                      Hex(0xFF9AF8)));
        const Point p0 = Polar(52, a);
        const Point p1 = Polar(84, a + 0.10);
        const Point p2 = Polar(104, a + 0.30);
        const Point p3 = Polar(116, a + 0.52);
        const Point p4 = Polar(121, a + 0.74);
        s.Add(With(Tube(p0, p1, 13, 10, chitin), 8, 12, Surface::Plates, 5, 0.6));
        s.Add(With(Tube(p1, p2, 10, 8, chitin), 12, 10, Surface::Plates, 4, 0.6));
        s.Add(With(CurvedTube({p2, p3, p4}, 8, 1.4, claw), 14, 8, Surface::Bone, 3, 0.6));
        s.Add(With(Ellipse(p1.first, p1.second, 8, 8, joint), 16, 6, Surface::Smooth, 8, 0.8));
        s.Add(With(Ellipse(p2.first, p2.second, 6.5, 6.5, joint), 18, 5, Surface::Smooth, 8, 0.8));
    }
    // A ring of plates round the hub (mostly under the carapace in play).
    for (int k = 0; k < 16; ++k) {
        const double a = k * kPi / 8;
        s.Add(With(Polygon({Polar(56, a - 0.2), Polar(74, a - 0.17), Polar(74, a + 0.17),
                            Polar(56, a + 0.2)},
                           5, Hex(0x52305E)),
                   14, 6, Surface::Plates, 4, 0.5));
    }
    s.Paint(cr, 256, 256);
}

// The winged last form: a horned, three-eyed fiend of cracked black rock, wings spread.
void PaintLastForm(cairo_t* cr) {
    Halo(cr, kC, kC, 126, Hex(0xFF4A1A), 0.35);
    Sculpture s = BossSculpture(0.88);
    s.ink = Hex(0x100606);
    s.rim = Hex(0xFF6A2A);
    s.rimStrength = 0.55;
    const Rgb body = Hex(0x2E1A1A);
    const Rgb membrane = Hex(0x6A1C1C);
    const Rgb bone = Hex(0x3A2424);
    const Rgb horn = Hex(0x2A2230);
    const Rgb lava = Hex(0xFF7A1A);
    // Wings: bones, fingers and the scalloped membrane between them.
    const Point shoulder{106, 112};
    const Point elbow{72, 94};
    const Point wrist{22, 44};
    const Point tips[4] = {{6, 98}, {14, 148}, {42, 186}, {80, 200}};
    SculptPart skin = With(Polygon({shoulder,
                                    elbow,
                                    {46, 80},
                                    wrist,
                                    tips[0],
                                    {24, 118},
                                    tips[1],
                                    {40, 156},
                                    tips[2],
                                    {64, 180},
                                    tips[3],
                                    {102, 170}},
                                   6, membrane),
                           0, 4, Surface::Flesh, 9, 0.25);
    s.AddMirrored(skin, kC);
    for (const Point& t : tips) {
        s.AddMirrored(With(Tube(wrist, t, 4.2, 1.6, bone), 4, 4, Surface::Bone, 3, 0.5), kC);
    }
    s.AddMirrored(With(CurvedTube({shoulder, elbow, {44, 74}, wrist}, 10, 5, bone), 6, 8,
                       Surface::Bone, 4, 0.5),
                  kC);
    s.AddMirrored(
        With(Tube(wrist, {30, 30}, 4.5, 1.0, Hex(0xD8C8B0)), 9, 4, Surface::Smooth, 8, 0.7), kC);
    // Tail with a spade tip, and clawed feet.
    s.Add(With(CurvedTube({{kC, 170}, {140, 196}, {120, 220}, {132, 240}}, 11, 3, body), 4, 9,
               Surface::Scales, 4, 0.4));
    s.Add(With(Polygon({{133, 232}, {146, 246}, {132, 255}, {120, 244}}, 3, horn), 8, 3,
               Surface::Smooth, 8, 0.8));
    for (int side : {-1, 1}) {
        s.Add(With(Ellipse(kC + side * 18, 170, 13, 15, body), 6, 12, Surface::Cracks, 5, 0.4));
        for (int t = -1; t <= 1; ++t) {
            s.Add(With(Tube({kC + side * 20 + t * 5, 180}, {kC + side * 22 + t * 8, 194}, 2.6, 0.6,
                            Hex(0xD8C8B0)),
                       10, 3, Surface::Smooth, 8, 0.7));
        }
    }
    // Body of cracked rock with lava in the seams.
    auto rock = [&](SculptPart p, double z, double bulge, double grain) {
        p = With(p, z, bulge, Surface::Cracks, grain, 0.4);
        p.glow = lava;
        return p;
    };
    s.Add(rock(Ellipse(kC, 140, 29, 42, body), 10, 22, 6));
    s.AddMirrored(rock(Ellipse(106, 116, 17, 15, body), 12, 16, 5), kC);
    // Spikes down the spine.
    for (int i = 0; i < 4; ++i) {
        const double y = 118 + i * 14;
        s.Add(With(Tube({kC, y}, {kC, y + 11}, 4.5 - i * 0.5, 1.0, Hex(0xD8C8B0)), 30, 4,
                   Surface::Smooth, 8, 0.7));
    }
    // Head with a snout, back-swept horns and three eyes.
    s.Add(rock(Ellipse(kC, 94, 21, 22, body), 24, 16, 4));
    s.Add(With(Ellipse(kC, 74, 11, 13, body), 28, 10, Surface::Scales, 3, 0.4));
    s.AddMirrored(With(CurvedTube({{116, 88}, {98, 74}, {86, 52}, {92, 28}}, 7.5, 1.4, horn), 38, 7,
                       Surface::Bone, 3, 0.9),
                  kC);
    s.AddMirrored(With(CurvedTube({{114, 100}, {100, 108}, {92, 122}}, 4.5, 1.0, horn), 36, 4,
                       Surface::Bone, 3, 0.9),
                  kC);
    for (const Point& e : {Point{119, 82}, Point{137, 82}, Point{kC, 96}}) {
        s.Add(Glowing(Ellipse(e.first, e.second, 4.5, 3.2, Hex(0xFFA21A)), 44, Hex(0xFFF2A0)));
    }
    s.Paint(cr, 256, 256);
}

} // namespace

void DrawBossLayer(Canvas& canvas, int id) {
    cairo_t* cr = canvas.Cr();
    switch (id) {
    case 50000:
        PaintCore(cr, true);
        break;
    case 51000:
        PaintWheel(cr);
        break;
    case 53000:
        PaintCore(cr, false);
        break;
    case 54000:
        PaintLastForm(cr);
        break;
    default:
        break;
    }
}

void DrawBossShadow(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(kC, kC, 0, kC, kC, 127);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, kC, kC, 127, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace velkan::image
