#include "tables/stage_picture.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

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

class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), pixels_(width * height * 3) {}
    void Fill(int left, int top, int size, Rgb c) {
        for (int y = top; y < top + size; ++y) {
            for (int x = left; x < left + size; ++x)
                Put(x, y, c);
        }
    }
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
    bool Save(const std::string& path) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
        const bool written = png != nullptr && info != nullptr && Encode(png, info, file);
        png_destroy_write_struct(&png, &info);
        return std::fclose(file) == 0 && written;
    }

private:
    // libpng reports errors by longjmp to here; nothing is held across it.
    bool Encode(png_structp png, png_infop info, std::FILE* file) const {
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        png_init_io(png, file);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y) {
            png_write_row(png, pixels_.data() + static_cast<std::size_t>(y) * width_ * 3);
        }
        png_write_end(png, nullptr);
        return true;
    }

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace

bool WriteStagePicture(const std::string& path, const Stage& stage, std::string& error) {
    Picture picture(stage.width * kCell, stage.height * kCell);
    const Rgb ground = GroundColour(stage.tileSet);
    const std::vector<bool> blocked = BlockedCells(stage);
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int row = stage.Tile(x, y) / 100;
            Rgb c = ground;
            if (row == 1) c = Scale(ground, 1.25);
            if (row == 2) c = {40, 90, 190};
            if (row == 3) c = {96, 84, 72};
            if (row == 4) c = Scale(ground, 0.9);
            if (blocked[static_cast<std::size_t>(y) * stage.width + x]) c = Scale(c, 0.7);
            if (!stage.InClamp(x, y)) c = Scale(c, 0.5);
            picture.Fill(x * kCell, y * kCell, kCell, c);
        }
    }
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int id = stage.Tower(x, y);
            if (id == 0) continue;
            const int sheet = id / 1000, kind = id % 1000;
            Rgb c{150, 60, 40}; // building
            switch (ClassifyTower(id)) {
            case TowerClass::Wall:
                c = {60, 60, 60};
                break;
            case TowerClass::Blocker:
                c = id % 2 ? Rgb{20, 20, 20} : Rgb{20, 40, 120};
                break;
            case TowerClass::InvisibleWall:
                c = {200, 200, 200};
                break;
            default:
                break;
            }
            if (kind == 201 && IsHutSheet(sheet))
                c = {150, 40, 200};
            else if (kind == 201 && IsExplosiveSheet(sheet))
                c = {255, 120, 0};
            picture.Fill(x * kCell, y * kCell, kCell, c);
        }
    }
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            const int value = stage.Enemy(x, y);
            if (value == 0) continue;
            const int cx = x * kCell + kCell / 2, cy = y * kCell + kCell / 2;
            if (value == stage_files::kPlayerStart) {
                picture.Disc(cx, cy, 4, {255, 255, 255}, {0, 0, 0});
                continue;
            }
            const int id = stage_files::EnemyIdOf(value);
            int radius = 2;
            if (IsLargeKind(id)) radius = 3;
            if (id == enemy::kGolem || id == enemy::kNest || id == enemy::kHunter) radius = 4;
            if (id == enemy::kBoss) radius = 8;
            picture.Disc(cx, cy, radius, kWaveColours[stage_files::WaveOf(value)], {0, 0, 0});
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!picture.Save(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace velkan::tables
