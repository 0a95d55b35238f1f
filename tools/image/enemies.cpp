// Enemy sheets: cell (f * W, d * H), row d = facing row, column f = walk frame (plus 4 in
// the special pose). Small enemies 24 x 32, large ones 48 x 64, the giant 72 x 96.
#include <cmath>

#include "image/art.h"
#include "image/creatures.h"
#include "image/figure.h"
#include "image/troops.h"

namespace velkan::image {
namespace {

// Fills only the five colours; callers set helm, arms and the rest on the returned copy. All
// parameters share one type, so swapped colours compile without complaint.
TroopLook TroopTone(std::uint32_t plate, std::uint32_t cloth, std::uint32_t trim,
                    std::uint32_t eyes, std::uint32_t accent) {
    TroopLook look;
    look.plate = Hex(plate);
    look.cloth = Hex(cloth);
    look.trim = Hex(trim);
    look.eyes = Hex(eyes);
    look.accent = Hex(accent);
    return look;
}

// Cell size, then the grid. ShapeOf fills it by position, so the field order matters.
struct SheetShape {
    int w, h, columns, rows;
};

// Chooses the sheet layout from the id alone. For example, 5500 leaves 500 modulo 1000 and is in
// the eight-column list, so it gets 48 x 64 cells in 8 columns and 8 rows, 384 x 512 overall. An
// unlisted id falls through to small cells in four columns.
SheetShape ShapeOf(int id) {
    if (id == 14000) return {72, 96, 4, 8};
    if (id == 20000) return {24, 32, 4, 1};
    // 13000 is named because it is large without ending in 500.
    const bool big = id % 1000 == 500 || id == 13000;
    // These are the ids whose cases in DrawEnemyCell read the special flag; keep both in step, or
    // the extra pose is never drawn or columns 4 to 7 merely repeat the walk.
    const bool eight =
        id == 3000 || id == 3500 || id == 5000 || id == 5500 || id == 8000 || id == 8500;
    return {big ? 48 : 24, big ? 64 : 32, eight ? 8 : 4, 8};
}

// Paints one cell by handing colours and pose to the painter for the id. The cell size is not
// passed on: 4000 and 4500 share a painter and differ here only in colours, though their cells are
// 24 x 32 and 48 x 64.
void DrawEnemyCell(cairo_t* cr, int id, int row, int column) {
    // The low two bits give the walk frame and the rest the pose: column 6 is frame 2 of the
    // special pose.
    const int frame = column & 3;
    const bool special = column >= 4;
    switch (id) {
    case 1000:
        DrawImp(cr, Hex(0x7AB84A), Hex(0x6A3A4A), Hex(0xFFD020), row, frame);
        break;
    case 1500:
        DrawOgre(cr, Hex(0x8A9A62), Hex(0x5A2A6A), Hex(0xFF5AE0), row, frame);
        break;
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
        // Crossbowmen in kettle hats, and heavy gunners with a hand cannon on the shoulder.
        static const TroopLook gunner = [] {
            // The look is built once, on the first cell that reaches this case, and reused for
            // later cells and sheets.
            TroopLook l = TroopTone(0xA8B0BA, 0x5E7A2A, 0xE0B840, 0xFF5A2A, 0xFF8A2A);
            l.helm = TroopHelm::Kettle;
            l.arms = TroopArms::Crossbow;
            return l;
        }();
        static const TroopLook heavy = [] {
            TroopLook l = TroopTone(0x70747E, 0x8A2424, 0xE0B040, 0xFFD020, 0xFF8A2A);
            l.helm = TroopHelm::Bucket;
            l.arms = TroopArms::Cannon;
            l.bulk = 1.25;
            return l;
        }();
        // Columns 4 to 7 still pass frames 0 to 3, but with the resting pose.
        DrawTroop(cr, id == 5000 ? gunner : heavy, row, frame,
                  special ? TroopPose::Rest : TroopPose::Walk);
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
        // Knights in great helms with a plume, kite shield and sword; champions in blackened
        // plate with horns, a cape and a great axe.
        static const TroopLook knight = [] {
            TroopLook l = TroopTone(0xC8D0DA, 0x2A4A9A, 0xE8C048, 0x40E0FF, 0x3A64C8);
            l.helm = TroopHelm::Great;
            l.arms = TroopArms::SwordAndShield;
            l.bulk = 1.08;
            l.plume = true;
            // The feather colour is not among the TroopTone arguments, so it is set here along
            // with the plume flag.
            l.feather = Hex(0xF04A3A);
            return l;
        }();
        static const TroopLook champion = [] {
            TroopLook l = TroopTone(0x4A4A58, 0x9A1A1A, 0xE0B040, 0xFF4A2A, 0xFFB03A);
            l.helm = TroopHelm::Horned;
            l.arms = TroopArms::GreatAxe;
            l.bulk = 1.3;
            l.cape = true;
            return l;
        }();
        // Shares the column scheme of the gunners, except that the special columns show a charge.
        DrawTroop(cr, id == 8000 ? knight : champion, row, frame,
                  special ? TroopPose::Charge : TroopPose::Walk);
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
        // A sapper in a leather jerkin and goggled cap with a lit bomb.
        static const TroopLook bomber = [] {
            TroopLook l = TroopTone(0x9A7448, 0x5A4A2A, 0xD86A2A, 0xE8B890, 0xFF5A1A);
            l.helm = TroopHelm::Goggles;
            l.arms = TroopArms::Bomb;
            l.bulk = 1.05;
            return l;
        }();
        // The pose is fixed because this id has just four columns, so special is never set.
        DrawTroop(cr, bomber, row, frame, TroopPose::Walk);
        break;
    }
    case 12000:
        DrawTurret(cr, Hex(0x7A8070), Hex(0xFF3A2A), row, frame, false);
        break;
    case 13000:
        // Same painter as 12000, with the mortar flag on and a large cell from ShapeOf.
        DrawTurret(cr, Hex(0x6A5A4A), Hex(0xFFB02A), row, frame, true);
        break;
    case 14000:
        DrawGolem(cr, Hex(0x9A9484), Hex(0xFF7A2A), row, frame);
        break;
    case 20000:
        // Takes no row, which matches the single row ShapeOf gives this id; further rows would
        // only repeat the first.
        DrawNest(cr, Hex(0x5A3A4A), Hex(0xFF6AD0), frame);
        break;
    case 30000: {
        // Hood stays at its default of true, so the skin, hair and wing colours are left at black.
        static const CasterLook warlock = [] {
            CasterLook l;
            l.robe = Hex(0x3A2A5A);
            l.trim = Hex(0x9A6AE0);
            l.glow = Hex(0xC05AFF);
            l.eyes = Hex(0xFF3AFF);
            l.staff = true;
            return l;
        }();
        DrawCaster(cr, warlock, row, frame);
        break;
    }
    case 31000: {
        static const CasterLook hunter = [] {
            CasterLook l;
            l.robe = Hex(0x2A2846);
            l.wing = Hex(0x5A2A5A);
            l.trim = Hex(0x2A8A9A);
            l.glow = Hex(0x3AF0FF);
            l.eyes = Hex(0x3AF0FF);
            l.skin = Hex(0xE8E4F0);
            l.hair = Hex(0xE8E8F0);
            // Turning the hood off is what calls for the skin and hair colours above; wing
            // likewise goes with the wings flag.
            l.hood = false;
            l.wings = true;
            l.mane = true;
            l.orbs = true;
            return l;
        }();
        DrawCaster(cr, hunter, row, frame);
        break;
    }
    // An unknown id paints nothing and reports nothing, so its sheet gets no drawing from here.
    default:
        break;
    }
}

} // namespace

// Lays out the whole sheet for one id: ShapeOf sets the grid and each cell goes to DrawEnemyCell.
// A new enemy therefore needs a case there, and an entry in ShapeOf when the default of 24 x 32
// cells in 4 columns and 8 rows doesn't fit.
void DrawEnemySheet(Canvas& canvas, int id) {
    const SheetShape shape = ShapeOf(id);
    // Captures by reference, so the callback must run before this function returns.
    DrawCrisp(canvas, [&](cairo_t* cr) {
        DrawCellGrid(
            cr, shape.w, shape.h, shape.columns, shape.rows,
            [id](cairo_t* cell, int row, int column) { DrawEnemyCell(cell, id, row, column); });
    });
}

} // namespace velkan::image
