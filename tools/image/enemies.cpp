// Enemy sheets: cell (f * W, d * H), row d = facing row, column f = walk frame (plus 4 in
// the special pose). Small enemies 24 x 32, large ones 48 x 64, the giant 72 x 96.
#include <cmath>

#include "image/art.h"
#include "image/creatures.h"
#include "image/figure.h"

namespace velkan::image {
namespace {

FigureLook EnemyLook(std::uint32_t skin, std::uint32_t hair, std::uint32_t coat, std::uint32_t trim,
                     std::uint32_t eyes, std::uint32_t accent, Headgear head, Weapon weapon,
                     double bulk) {
    FigureLook look;
    look.skin = Hex(skin);
    look.hair = Hex(hair);
    look.coat = Hex(coat);
    look.trim = Hex(trim);
    look.legs = Darken(Hex(coat), 0.4);
    look.eyes = Hex(eyes);
    look.accent = Hex(accent);
    look.headgear = head;
    look.weapon = weapon;
    look.bulk = bulk;
    return look;
}

struct SheetShape {
    int w, h, columns, rows;
};

SheetShape ShapeOf(int id) {
    if (id == 14000) return {72, 96, 4, 8};
    if (id == 20000) return {24, 32, 4, 1};
    const bool big = id % 1000 == 500 || id == 13000;
    const bool eight =
        id == 3000 || id == 3500 || id == 5000 || id == 5500 || id == 8000 || id == 8500;
    return {big ? 48 : 24, big ? 64 : 32, eight ? 8 : 4, 8};
}

void DrawEnemyCell(cairo_t* cr, int id, int row, int column) {
    const int frame = column & 3;
    const bool special = column >= 4;
    switch (id) {
    case 1000: {
        // A small winged imp with a big head and a barbed tail.
        static const FigureLook imp = [] {
            FigureLook l = EnemyLook(0x7AB84A, 0x2A3A1A, 0x6A4A3A, 0xA8884A, 0xE02010, 0xFF4A2A,
                                     Headgear::Horns, Weapon::Claws, 0.85);
            l.wings = true;
            l.tail = true;
            l.height = 0.82;
            l.headScale = 1.12;
            l.legs = Hex(0x5A8A3A);
            return l;
        }();
        DrawHumanoid(cr, imp, row, frame, Pose::Walk);
        break;
    }
    case 1500: {
        static FigureLook ogre = [] {
            FigureLook l = EnemyLook(0xC08A64, 0x3A2020, 0x5A2A6A, 0xE0B040, 0xF0E020, 0xFF5AE0,
                                     Headgear::Horns, Weapon::Staff, 1.3);
            l.cape = true;
            l.beard = true;
            l.hairStyle = Hair::Spiky;
            l.headScale = 0.9;
            return l;
        }();
        DrawHumanoid(cr, ogre, row, frame, Pose::Walk);
        break;
    }
    case 3000:
        DrawSlime(cr, Hex(0x6AD05A), row, frame, special);
        break;
    case 3500:
        DrawSlimeKing(cr, Hex(0xC04AC0), row, frame, special);
        break;
    case 4000:
        DrawBeast(cr, Hex(0x8A5A3A), Hex(0xF4ECD8), row, frame);
        break;
    case 4500:
        DrawBeast(cr, Hex(0x7A2A2A), Hex(0xFFE08A), row, frame);
        break;
    case 5000:
    case 5500: {
        static const FigureLook soldier =
            EnemyLook(0x9AA8C0, 0x2A2A2A, 0x4A5A3A, 0x8A7A4A, 0xE03020, 0xFF8A2A, Headgear::Helmet,
                      Weapon::Gun, 1.0);
        static const FigureLook heavy = EnemyLook(0x9AA8C0, 0x2A2A2A, 0x7A2A2A, 0x3A3A3A, 0xFFD020,
                                                  0xFF8A2A, Headgear::Helmet, Weapon::Gun, 1.25);
        DrawHumanoid(cr, id == 5000 ? soldier : heavy, row, frame,
                     special ? Pose::Rest : Pose::Walk);
        break;
    }
    case 6000:
        DrawBat(cr, Hex(0x4A3A6A), Hex(0x7A4A9A), row, frame);
        break;
    case 6500:
        DrawBat(cr, Hex(0x5A2424), Hex(0xA03A3A), row, frame);
        break;
    case 7000:
        DrawWisp(cr, Hex(0x5AD8FF), row, frame);
        break;
    case 7500:
        DrawWisp(cr, Hex(0xFF8A3A), row, frame);
        break;
    case 8000:
    case 8500: {
        static const FigureLook knight = EnemyLook(0xB8C0CA, 0x2A2A3A, 0x7A8A9A, 0x3A4A6A, 0x40E0FF,
                                                   0x5AC8FF, Headgear::Helmet, Weapon::Sword, 1.1);
        static const FigureLook champion = [] {
            FigureLook l = EnemyLook(0xB8C0CA, 0x2A2A3A, 0x2A2A34, 0xE0B040, 0xFF4A2A, 0xFFB03A,
                                     Headgear::Helmet, Weapon::Sword, 1.3);
            l.cape = true;
            return l;
        }();
        DrawHumanoid(cr, id == 8000 ? knight : champion, row, frame,
                     special ? Pose::Charge : Pose::Walk);
        break;
    }
    case 9000:
        DrawFloatingEye(cr, Hex(0x9A5A8A), Hex(0x3AE03A), row, frame);
        break;
    case 9500:
        DrawFloatingEye(cr, Hex(0x6A3A3A), Hex(0xFFD020), row, frame);
        break;
    case 10000:
        DrawDart(cr, Hex(0xD0D8E0), Hex(0x4A7AD0), row, frame);
        break;
    case 10500:
        DrawDart(cr, Hex(0x3A3A44), Hex(0xD03A3A), row, frame);
        break;
    case 11000: {
        static const FigureLook bomber = [] {
            FigureLook l = EnemyLook(0xD8A86A, 0x5A3A1A, 0x8A6A2A, 0x3A3A3A, 0x201010, 0xFF5A1A,
                                     Headgear::Band, Weapon::Orb, 1.05);
            l.scarf = true;
            l.hairStyle = Hair::Ponytail;
            return l;
        }();
        DrawHumanoid(cr, bomber, row, frame, Pose::Walk);
        break;
    }
    case 12000:
        DrawTurret(cr, Hex(0x7A8070), Hex(0xFF3A2A), row, frame, false);
        break;
    case 13000:
        DrawTurret(cr, Hex(0x6A5A4A), Hex(0xFFB02A), row, frame, true);
        break;
    case 14000:
        DrawGolem(cr, Hex(0x9A9484), Hex(0xFF7A2A), row, frame);
        break;
    case 20000:
        DrawNest(cr, Hex(0x5A3A4A), Hex(0xFF6AD0), frame);
        break;
    case 30000: {
        static const FigureLook warlock = [] {
            FigureLook l = EnemyLook(0xA898C8, 0x2A1A3A, 0x3A2A5A, 0x9A6AE0, 0xFF3AFF, 0xC05AFF,
                                     Headgear::Hood, Weapon::Staff, 1.0);
            l.robe = true; // a hooded robe to the feet
            return l;
        }();
        DrawHumanoid(cr, warlock, row, frame, Pose::Walk);
        break;
    }
    case 31000: {
        static FigureLook elite = [] {
            FigureLook l = EnemyLook(0xD8D0E8, 0xE8E8F0, 0x1A1A2A, 0x3AD8E0, 0x3AF0FF, 0x3AF0FF,
                                     Headgear::Horns, Weapon::Orb, 1.05);
            l.wings = true;
            l.hairStyle = Hair::Long;
            return l;
        }();
        DrawHumanoid(cr, elite, row, frame, Pose::Walk);
        break;
    }
    default:
        break;
    }
}

} // namespace

void DrawEnemySheet(Canvas& canvas, int id) {
    const SheetShape shape = ShapeOf(id);
    DrawCrisp(canvas, [&](cairo_t* cr) {
        DrawCellGrid(
            cr, shape.w, shape.h, shape.columns, shape.rows,
            [id](cairo_t* cell, int row, int column) { DrawEnemyCell(cell, id, row, column); });
    });
}

} // namespace velkan::image
