/*
 * Turns a stage into a PNG with a colour map on the left and a legend on a dark panel to its
 * right. WriteStagePicture paints the map into its own byte buffer in three passes, ground, then
 * towers, then enemies, so a later mark covers an earlier one. DrawLegend then runs twice: once on
 * a tiny surface to learn its height, and once on the real surface after the map's pixels have
 * been copied in. Map and legend take their base colours from the same constants, so a changed
 * colour stays the same in both.
 */
#include "tables/stage_picture.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <map>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/stage_files.h"
#include "tables/enemy_kinds.h"
#include "tables/stage_geometry.h"

namespace velkan::tables {
namespace {

namespace stage_files = formats::stage_files;

constexpr int kCell = 6;

struct Rgb {
    std::uint8_t r, g, b;
};

// Multiplies each channel and caps it at 255, because converting a larger double to a byte is
// undefined. The fraction is dropped: {200, 226, 246} times 1.25 gives {250, 255, 255}, and 94
// times 1.25 gives 117.
Rgb Scale(Rgb c, double f) {
    auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255.0, v * f)); };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb GroundColour(int tileSet) {
    switch (tileSet) {
    case 1:
        return {94, 154, 58};
    case 2:
        return {154, 122, 78};
    case 3:
    case 13:
    case 23:
        return {200, 226, 246};
    case 4:
    case 14:
        return {216, 184, 120};
    case 6:
        return {138, 138, 142};
    case 7:
        return {78, 74, 90};
    case 11:
        return {154, 138, 58};
    case 12:
        return {138, 106, 66};
    case 21:
        return {90, 82, 78};
    case 22:
        return {74, 106, 62};
    case 24:
        return {58, 58, 68};
    default:
        return {0, 0, 0};
    }
}

// Indexed by wave number. DrawLegend runs through kWaveCount waves and the map pass indexes with
// WaveOf directly, so there must be an entry for every wave a stage value can hold.
constexpr std::array<Rgb, 10> kWaveColours = {{{255, 64, 64},
                                               {255, 160, 32},
                                               {240, 240, 48},
                                               {64, 220, 64},
                                               {48, 220, 220},
                                               {64, 112, 255},
                                               {176, 80, 255},
                                               {255, 96, 208},
                                               {160, 96, 48},
                                               {32, 32, 32}}};

// An RGB canvas of three bytes per pixel, row by row from the top, black at first. Drawing goes
// through Put, which clips, so marks near the edge may hang over it.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), pixels_(width * height * 3) {}
    void Fill(int left, int top, int size, Rgb c) {
        for (int y = top; y < top + size; ++y) {
            for (int x = left; x < left + size; ++x)
                Put(x, y, c);
        }
    }
    // Compares squared distances, so no root is needed, and loops one pixel beyond the radius to
    // make room for the outline. With radius 2, the offset (2, 0) gives 4 and is filled, (2, 1)
    // gives 5 and is outline since 5 <= 9, and (3, 1) gives 10 and stays as it was. The mark is 7
    // pixels wide, one more than a cell.
    void Disc(int cx, int cy, int radius, Rgb c, Rgb outline) {
        for (int y = cy - radius - 1; y <= cy + radius + 1; ++y) {
            for (int x = cx - radius - 1; x <= cx + radius + 1; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 <= radius * radius)
                    Put(x, y, c);
                else if (d2 <= (radius + 1) * (radius + 1))
                    Put(x, y, outline);
            }
        }
    }
    void Put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Does no range check of its own, so callers must stay within Width() and Height().
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// The colours of the map, shared with its legend.
constexpr Rgb kWater{40, 90, 190};
constexpr Rgb kCliff{96, 84, 72};
constexpr Rgb kBuilding{150, 60, 40};
constexpr Rgb kWall{60, 60, 60};
constexpr Rgb kInvisibleWall{200, 200, 200};
constexpr Rgb kBarrel{255, 120, 0};
constexpr Rgb kHut{150, 40, 200};
constexpr Rgb kStart{255, 255, 255};
constexpr Rgb kOutline{0, 0, 0};
// Panel width in pixels. Indented text starts 10 + 16 pixels into the panel and Wrapped allows it
// 220 more, so a line ends by 246 and fits.
constexpr int kLegendWidth = 250;

const char* EnemyName(int id) {
    using namespace enemy;
    static const std::map<int, const char*> kNames = {{kImp, "imp"},
                                                      {kRaider, "raider"},
                                                      {kOgre, "ogre"},
                                                      {kSlime, "slime"},
                                                      {kGreatSlime, "great slime"},
                                                      {kBeast, "beast"},
                                                      {kGreatBeast, "great beast"},
                                                      {kGunner, "gunner"},
                                                      {kHeavyGunner, "heavy gunner"},
                                                      {kBat, "bat"},
                                                      {kGreatBat, "great bat"},
                                                      {kWisp, "wisp"},
                                                      {kGreatWisp, "great wisp"},
                                                      {kKnight, "knight"},
                                                      {kChampion, "champion"},
                                                      {kEye, "eye"},
                                                      {kGreatEye, "great eye"},
                                                      {kDart, "dart"},
                                                      {kGreatDart, "great dart"},
                                                      {kBomber, "bomber"},
                                                      {kTurret, "turret"},
                                                      {kBombTurret, "bomb turret"},
                                                      {kGolem, "golem"},
                                                      {kNest, "nest"},
                                                      {kWarlock, "warlock"},
                                                      {kHunter, "hunter"},
                                                      {kBoss, "BOSS"}};
    const auto found = kNames.find(id);
    return found == kNames.end() ? "?" : found->second;
}

// The named set-pieces are tested before IsLargeKind, so their size does not depend on its answer.
// Radius 8 makes the boss 19 pixels wide with its outline, a little over three cells.
int EnemyRadius(int id) {
    if (id == enemy::kBoss) return 8;
    if (id == enemy::kGolem || id == enemy::kNest || id == enemy::kHunter) return 4;
    return IsLargeKind(id) ? 3 : 2;
}

// The legend beside the map: what each colour and mark means, then each wave's enemies.
class Legend {
public:
    // The context is borrowed, not owned. y_ is the baseline of the next line of text; each public
    // drawing method draws there and then moves it down, so the order of calls is the order on the
    // panel.
    explicit Legend(cairo_t* cr, int left) : cr_(cr), left_(left) {
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, 11);
    }
    void Title(const std::string& text) {
        cairo_set_font_size(cr_, 13);
        Text(left_, text, {255, 255, 255});
        cairo_set_font_size(cr_, 11);
        y_ += 18;
    }
    void Square(Rgb c, const std::string& text) {
        SetColour(c);
        cairo_rectangle(cr_, left_, y_ - 9, 10, 10);
        cairo_fill(cr_);
        Text(left_ + 16, text, {230, 230, 230});
        y_ += 14;
    }
    void Disc(Rgb c, int radius, const std::string& text) {
        SetColour(kOutline);
        cairo_arc(cr_, left_ + 5, y_ - 4, radius + 1, 0, 6.2832);
        cairo_fill(cr_);
        SetColour(c);
        cairo_arc(cr_, left_ + 5, y_ - 4, radius, 0, 6.2832);
        cairo_fill(cr_);
        Text(left_ + 16, text, {230, 230, 230});
        y_ += 14;
    }
    // Words wrapped to the legend's width, indented under a mark.
    void Wrapped(const std::string& text) {
        std::string line;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t next = text.find(' ', at);
            if (next == std::string::npos) next = text.size();
            const std::string word = text.substr(at, next - at);
            const std::string trial = line.empty() ? word : line + " " + word;
            cairo_text_extents_t extents;
            cairo_text_extents(cr_, trial.c_str(), &extents);
            // An empty line takes its word whatever the width, so an overlong word gets a line of
            // its own and no blank line is drawn before it.
            if (!line.empty() && extents.x_advance > kLegendWidth - 30) {
                Text(left_ + 16, line, {200, 200, 200});
                y_ += 13;
                line = word;
            } else {
                line = trial;
            }
            at = next + 1;
        }
        // The loop draws a line only when the next word would overflow it, so the last line is
        // still pending here. Empty text draws nothing and leaves y_ alone.
        if (!line.empty()) {
            Text(left_ + 16, line, {200, 200, 200});
            y_ += 13;
        }
    }
    void Gap() { y_ += 6; }
    int Bottom() const { return y_; }

private:
    void SetColour(Rgb c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }
    void Text(int x, const std::string& text, Rgb c) {
        SetColour(c);
        cairo_move_to(cr_, x, y_);
        cairo_show_text(cr_, text.c_str());
    }

    cairo_t* cr_;
    int left_;
    int y_ = 20;
};

// Draws the legend; returns the height it needs (drawn on a 1 x 1 surface, it only measures).
int DrawLegend(cairo_t* cr, int left, const Stage& stage) {
    // left affects only positions: wrapping goes by kLegendWidth, so both runs break the lines
    // alike and the measured height holds for the real drawing.
    Legend legend(cr, left);
    legend.Title("stage " + std::to_string(stage.number) + "  (" + std::to_string(stage.width) +
                 " x " + std::to_string(stage.height) + ", tile set " +
                 std::to_string(stage.tileSet) + ")");
    legend.Disc(kStart, 4, "player start");
    legend.Square(kBuilding, "tower or building (blocks 3 x 3)");
    legend.Square(kWall, "wall");
    legend.Square(kWater, "water (walkers stop, flyers cross)");
    legend.Square(kCliff, "cliff or rock (stops shots too)");
    legend.Square(kBarrel, "explosive barrel");
    legend.Square(kHut, "hut (releases gunners)");
    legend.Square(kInvisibleWall, "invisible wall");
    // 0.7 and 0.5 repeat the factors WriteStagePicture shades cells with and must change together
    // with them.
    legend.Square(Scale(GroundColour(stage.tileSet), 0.7), "ground nobody can stand on");
    legend.Square(Scale(GroundColour(stage.tileSet), 0.5), "beyond the clamp border");
    legend.Gap();
    std::array<std::map<int, int>, stage_files::kWaveCount> waves;
    for (const int value : stage.enemies) {
        // Empty cells and the player's start are no enemies and must not be counted under a wave.
        if (value == 0 || value == stage_files::kPlayerStart) continue;
        ++waves[stage_files::WaveOf(value)][stage_files::EnemyIdOf(value)];
    }
    for (int w = 0; w < stage_files::kWaveCount; ++w) {
        if (waves[w].empty()) continue;
        int count = 0;
        std::string kinds;
        bool boss = false;
        for (const auto& [id, n] : waves[w]) {
            count += n;
            boss = boss || id == enemy::kBoss;
            kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + EnemyName(id);
        }
        legend.Disc(kWaveColours[w], boss ? 6 : 3,
                    "wave " + std::to_string(w) + ": " + std::to_string(count) + " enemies");
        legend.Wrapped(kinds);
    }
    legend.Gap();
    legend.Wrapped("marks: small = ordinary, larger = great kinds, largest = golem, nest, "
                   "hunter and the boss");
    return legend.Bottom() + 8;
}

} // namespace

bool WriteStagePicture(const std::string& path, const Stage& stage, std::string& error) {
    Picture picture(stage.width * kCell, stage.height * kCell);
    const Rgb ground = GroundColour(stage.tileSet);
    const std::vector<bool> blocked = BlockedCells(stage);
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            // The hundreds of the tile number pick the terrain: tile 215 gives row 2 and is water.
            // Row 0 and rows above 4 keep the plain ground colour.
            const int row = stage.Tile(x, y) / 100;
            Rgb c = ground;
            if (row == 1) c = Scale(ground, 1.25);
            if (row == 2) c = kWater;
            if (row == 3) c = kCliff;
            if (row == 4) c = Scale(ground, 0.9);
            // blocked is indexed row by row, like the canvas. The two shades multiply: the blue of
            // water, 190, becomes 133 when blocked and 66 when the cell also lies outside the
            // clamp.
            if (blocked[static_cast<std::size_t>(y) * stage.width + x]) c = Scale(c, 0.7);
            if (!stage.InClamp(x, y)) c = Scale(c, 0.5);
            picture.Fill(x * kCell, y * kCell, kCell, c);
        }
    }
    // Only the tower's own cell is coloured here; the cells it blocks around it were already
    // darkened in the ground pass.
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int id = stage.Tower(x, y);
            if (id == 0) continue;
            // Id 1201 splits into sheet 1 and kind 201. ClassifyTower still gets the whole id,
            // because blockers are recognised by it and not by the kind. Ids without a class fall
            // to the default case and keep the building colour.
            const int sheet = id / 1000, kind = id % 1000;
            Rgb c = kBuilding;
            switch (ClassifyTower(id)) {
            case TowerClass::Wall:
                c = kWall;
                break;
            case TowerClass::Blocker:
                // Blockers are invisible: the water or rock under them shows what they hold.
                continue;
            case TowerClass::InvisibleWall:
                c = kInvisibleWall;
                break;
            default:
                break;
            }
            if (kind == 201 && IsHutSheet(sheet))
                c = kHut;
            else if (kind == 201 && IsExplosiveSheet(sheet))
                c = kBarrel;
            picture.Fill(x * kCell, y * kCell, kCell, c);
        }
    }
    // Enemies need a pass of their own: their discs spill over cell borders, and a tower filled
    // later would cut into them.
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int value = stage.Enemy(x, y);
            if (value == 0) continue;
            const int cx = x * kCell + kCell / 2, cy = y * kCell + kCell / 2;
            if (value == stage_files::kPlayerStart) {
                picture.Disc(cx, cy, 4, kStart, kOutline);
                continue;
            }
            const int id = stage_files::EnemyIdOf(value);
            picture.Disc(cx, cy, EnemyRadius(id), kWaveColours[stage_files::WaveOf(value)],
                         kOutline);
        }
    }
    // The map on the left, the legend on a dark panel to its right.
    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
    // A surface needs its height when it is created, but the height depends on how the text wraps,
    // so a throwaway surface serves to measure it.
    int legendHeight = 0;
    {
        SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1),
                         &cairo_surface_destroy);
        ContextPtr cr(cairo_create(probe.get()), &cairo_destroy);
        legendHeight = DrawLegend(cr.get(), 0, stage);
    }
    const int width = picture.Width() + kLegendWidth;
    const int height = std::max(picture.Height(), legendHeight);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                       &cairo_surface_destroy);
    // cairo reports a failed creation through the surface's status and does not return null.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make the picture of stage " + std::to_string(stage.number);
        return false;
    }
    {
        ContextPtr cr(cairo_create(surface.get()), &cairo_destroy);
        cairo_set_source_rgb(cr.get(), 0.12, 0.12, 0.14);
        cairo_paint(cr.get());
        // cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, so
        // that it neither holds back pending drawing nor uses stale copies.
        cairo_surface_flush(surface.get());
        unsigned char* data = cairo_image_surface_get_data(surface.get());
        // Bytes from one row to the next, which can exceed 4 * width, so each row is found through
        // it.
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < picture.Height(); ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < picture.Width(); ++x) {
                const Rgb c = picture.At(x, y);
                // CAIRO_FORMAT_RGB24 keeps a pixel in a native 32-bit word with red in bits 16-23:
                // kWater {40, 90, 190} becomes 0x285ABE.
                row[x] = (static_cast<std::uint32_t>(c.r) << 16) |
                         (static_cast<std::uint32_t>(c.g) << 8) | c.b;
            }
        }
        cairo_surface_mark_dirty(surface.get());
        DrawLegend(cr.get(), picture.Width() + 10, stage);
    }
    // The result is not looked at: if the folder is still missing, the PNG write below fails and
    // names the path.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace velkan::tables
