/*
 * Looks up colours by number: a character number gives a figure's look and magic colours, and a
 * tile set or tower sheet number gives a theme. The tables behind looks and themes are
 * function-local statics, built when their function first runs and constant from then on. The look
 * and theme functions hand out references into them, which stay valid for the rest of the run.
 * Numbers outside the tables still get an answer: characters wrap round modulo 8, and unlisted
 * sets or sheets fall back to a default theme.
 */
#include "image/palette.h"

#include <array>
#include <cstddef>

namespace velkan::image {
namespace {

// Sets the fields that each character supplies, plus one skin tone shared by the whole cast.
// Build, height, head scale, hair style and the clothing flags keep the defaults of FigureLook
// until Looks overrides them. The six colours are plain integers in a row, so swapping two of them
// compiles without complaint and shows up only in the picture.
FigureLook MakeLook(std::uint32_t hair, std::uint32_t coat, std::uint32_t trim, std::uint32_t legs,
                    std::uint32_t eyes, std::uint32_t accent, Headgear head, Weapon weapon) {
    FigureLook look;
    look.hair = Hex(hair);
    look.skin = Hex(0xF6D2B0);
    look.coat = Hex(coat);
    look.trim = Hex(trim);
    look.legs = Hex(legs);
    look.eyes = Hex(eyes);
    look.accent = Hex(accent);
    look.headgear = head;
    look.weapon = weapon;
    return look;
}

const std::array<FigureLook, 8>& Looks() {
    // The lambda runs once, on the first call, because a static local is initialised a single time
    // even when several threads arrive together. That lets the array be filled step by step and
    // still end up const.
    static const std::array<FigureLook, 8> looks = [] {
        // The index is the character number, so the order of the entries matters: the kMagic table
        // in CharacterMagic uses the same order. Entry 5 sets nothing beyond MakeLook and so keeps
        // normal build, normal height and short hair.
        std::array<FigureLook, 8> l;
        // zaruk: a young fire mage in crimson with a gold-tipped staff.
        l[0] = MakeLook(0xB8402A, 0xC8283A, 0xF2C14E, 0x3A2A40, 0x402010, 0xFF8A2A, Headgear::Band,
                        Weapon::Staff);
        l[0].cape = true;
        l[0].hairStyle = Hair::Spiky;
        // melfi: a light-caster in azure and white with a glowing orb.
        l[1] = MakeLook(0xF5DC82, 0x3C78D8, 0xF0F4FF, 0x2A3A6A, 0x2050A0, 0x7FE3FF, Headgear::None,
                        Weapon::Orb);
        l[1].skirt = true;
        l[1].hairStyle = Hair::Long;
        // tovan: a sturdy earth sage in olive and bronze with a heavy staff.
        l[2] = MakeLook(0x5A3A22, 0x6E8B3D, 0xC89A4A, 0x4A3A28, 0x2A3A10, 0xA6E07A, Headgear::Hood,
                        Weapon::Staff);
        // The build factors are relative to 1.0, so 1.12 asks for a body 12 percent wider than
        // normal and the 0.92 of entry 3 for one 8 percent narrower.
        l[2].bulk = 1.12;
        l[2].robe = true;
        l[2].beard = true;
        // gribb: a silver-haired blade dancer in violet.
        l[3] = MakeLook(0xD8DCE8, 0x7A3CB8, 0xE6C8FF, 0x2C2040, 0x6020A0, 0xC070FF, Headgear::None,
                        Weapon::Sword);
        l[3].hairStyle = Hair::Ponytail;
        l[3].bulk = 0.92;
        l[3].height = 1.05;
        // pellow: a small witch in pink and cream with a pointed hat and a book.
        l[4] = MakeLook(0xFFC86A, 0xD0408A, 0xFFF0D8, 0x5A2A48, 0x802050, 0xFF9ED8,
                        Headgear::WitchHat, Weapon::Book);
        l[4].skirt = true;
        l[4].bulk = 1.05;
        l[4].hairStyle = Hair::TwinTails;
        l[4].height = 0.9;
        // The head factor is separate from the height factor, so this figure is shorter than
        // normal and still has a slightly larger head.
        l[4].headScale = 1.08;
        // sanvee: a quick lancer in teal with yellow trim.
        l[5] = MakeLook(0x2A2A34, 0x1E9A8E, 0xF6D24A, 0x1A3A3A, 0x104040, 0x6AF2D8, Headgear::Crest,
                        Weapon::Lance);
        // horvik: a grey-bearded gunsmith in burnt orange and brown.
        l[6] = MakeLook(0x9A9AA2, 0xC86A22, 0x6A4226, 0x3A2C22, 0x302010, 0xFFB04A,
                        Headgear::Helmet, Weapon::Gun);
        l[6].bulk = 1.22;
        l[6].beard = true;
        // quenby: a swift fan dancer in navy with a red scarf.
        l[7] = MakeLook(0xF4F4F8, 0x24306A, 0xE23A4A, 0x1C2040, 0x2A3A8A, 0xFF6A8A, Headgear::None,
                        Weapon::Fan);
        l[7].scarf = true;
        l[7].hairStyle = Hair::Bun;
        return l;
    }();
    return looks;
}

} // namespace

// The mask keeps the low three bits, so the index stays within 0-7 whatever comes in: 8 gives
// entry 0, 10 gives entry 2 and -1 gives entry 7. Masking before the cast keeps a negative number
// from turning into a huge index.
const FigureLook& CharacterLook(int character) {
    return Looks()[static_cast<std::size_t>(character & 7)];
}

Rgb CharacterMagic(int character) {
    // There must be eight colours here, one for each value the mask can produce. They are kept
    // apart from the accent colours in Looks, and the two need not match: entry 0 has 0xFF5A1E
    // here and 0xFF8A2A there.
    static constexpr std::uint32_t kMagic[8] = {0xFF5A1E, 0x3AB8FF, 0x7CD04A, 0xB05AFF,
                                                0xFF5AB4, 0x2AE0C0, 0xFF9A2A, 0xE8E8FF};
    return Hex(kMagic[character & 7]);
}

Rgb CharacterMagicLight(int character) {
    // Derived from the main colour rather than stored, so a change in kMagic carries over to the
    // light variant, and the number wraps in the same way.
    return Lighten(CharacterMagic(character), 0.6);
}

// The initialisers below are positional and follow the field order of TerrainTheme: ground, its
// accent, path, path edge, water, deep water, shore, cliff, cliff top, then detail, ice and lava.
// A new field in the middle of the struct would shift the values after it in each theme.
const TerrainTheme& TileTheme(int tileSet) {
    using D = TerrainTheme::Detail;
    // The whole group of themes is built on the first call, whichever number was asked for. Later
    // calls cost just the switch.
    static const TerrainTheme grass{Hex(0x5E9A3A), Hex(0x78B448), Hex(0xB89A6A), Hex(0x8A7048),
                                    Hex(0x3A8AC8), Hex(0x1E5A9A), Hex(0xD8C88A), Hex(0x7A6A5A),
                                    Hex(0x9A8A72), D::Grass,      false,         false};
    static const TerrainTheme village{Hex(0x9A7A4E), Hex(0xAE8E5E), Hex(0xC8B08A), Hex(0x7A6040),
                                      Hex(0x3A7AAE), Hex(0x1E4A80), Hex(0xC8B07A), Hex(0x6A5A4A),
                                      Hex(0x8A7A62), D::Dirt,       false,         false};
    // The ice flag is set on this theme, iceNight and crystal, which the switch gives to sets 3,
    // 13 and 23. Those three also share the Snow detail.
    static const TerrainTheme ice{Hex(0xC8E6F6), Hex(0xE6F6FF), Hex(0x9ACAE6), Hex(0x7AAAD0),
                                  Hex(0x2A5A9A), Hex(0x102A5A), Hex(0xF0FAFF), Hex(0x6A8AA8),
                                  Hex(0x9AB8D0), D::Snow,       true,          false};
    static const TerrainTheme sand{Hex(0xD8B878), Hex(0xE6C88A), Hex(0xB8986A), Hex(0x9A7A50),
                                   Hex(0x2A9AB0), Hex(0x10607A), Hex(0xF0DCA0), Hex(0xA0784A),
                                   Hex(0xC09A62), D::Sand,       false,         false};
    static const TerrainTheme stone{Hex(0x8A8A8E), Hex(0x9E9EA2), Hex(0xB0A898), Hex(0x6E6A62),
                                    Hex(0x3A6A8A), Hex(0x1A3A5A), Hex(0xA0A0A0), Hex(0x5A5A62),
                                    Hex(0x7A7A82), D::Stone,      false,         false};
    // With lava set, the water pair holds the glow colours instead, here orange over dark red. Ash
    // and basalt work the same way, so changing the flag alone would leave colours that do not
    // suit it.
    static const TerrainTheme fortress{Hex(0x4E4A5A), Hex(0x5E5A6E), Hex(0x7A6E62), Hex(0x3A3440),
                                       Hex(0xE05A1A), Hex(0x8A1A0A), Hex(0x2A2230), Hex(0x2A2630),
                                       Hex(0x443E4E), D::Tiles,      false,         true};
    static const TerrainTheme autumn{Hex(0x9A8A3A), Hex(0xB89A42), Hex(0xA8825A), Hex(0x7A5A3A),
                                     Hex(0x3A7A9A), Hex(0x1A4A6A), Hex(0xC8B07A), Hex(0x7A5A4A),
                                     Hex(0x9A7A62), D::Grass,      false,         false};
    static const TerrainTheme farm{Hex(0x8A6A42), Hex(0x9E7E52), Hex(0xC8A06A), Hex(0x6A4A2A),
                                   Hex(0x3A6A8A), Hex(0x1A3A5A), Hex(0xB89A6A), Hex(0x5A4A3A),
                                   Hex(0x7A6A52), D::Dirt,       false,         false};
    static const TerrainTheme iceNight{Hex(0x9AB8DA), Hex(0xB8D0EA), Hex(0x7A9AC8), Hex(0x5A7AAA),
                                       Hex(0x1A3A7A), Hex(0x0A1A4A), Hex(0xDAEAFA), Hex(0x4A5A7A),
                                       Hex(0x6A7A9A), D::Snow,       true,          false};
    static const TerrainTheme redSand{Hex(0xC8885A), Hex(0xDA9A6A), Hex(0xA87A5A), Hex(0x8A5A3A),
                                      Hex(0x2A8A9A), Hex(0x104A5A), Hex(0xE6B88A), Hex(0x8A5A3A),
                                      Hex(0xAA7050), D::Sand,       false,         false};
    static const TerrainTheme ash{Hex(0x5A524E), Hex(0x6A625A), Hex(0x8A7A6A), Hex(0x3E3630),
                                  Hex(0xF07A1A), Hex(0xA02A0A), Hex(0x3A2A22), Hex(0x3A302A),
                                  Hex(0x54463E), D::Ash,        false,         true};
    static const TerrainTheme swamp{Hex(0x4A6A3E), Hex(0x5A7A46), Hex(0x7A6A4A), Hex(0x4A3E2A),
                                    Hex(0x3A5A4A), Hex(0x1A3A2A), Hex(0x6A7A4A), Hex(0x3E4A3A),
                                    Hex(0x5A6A52), D::Moss,       false,         false};
    static const TerrainTheme crystal{Hex(0xC8C0EA), Hex(0xDCD6F6), Hex(0xA89ADA), Hex(0x8A7ABA),
                                      Hex(0x3A2A8A), Hex(0x1A105A), Hex(0xEEE8FF), Hex(0x5A4A8A),
                                      Hex(0x7A6AAA), D::Snow,       true,          false};
    // Lava need not be orange: the glow pair is violet here, while the ground detail is the Stone
    // shared with set 6.
    static const TerrainTheme basalt{Hex(0x3A3A44), Hex(0x484852), Hex(0x6A6270), Hex(0x2A2630),
                                     Hex(0x7A3AE0), Hex(0x2A0A6A), Hex(0x2A2234), Hex(0x24222C),
                                     Hex(0x3A3644), D::Stone,      false,         true};
    // The numbers are not contiguous: 5, 8 to 10 and 15 to 20 have no theme of their own and take
    // the default. A new set needs both a static above and a case here.
    switch (tileSet) {
    case 1:
        return grass;
    case 2:
        return village;
    case 3:
        return ice;
    case 4:
        return sand;
    case 6:
        return stone;
    case 7:
        return fortress;
    case 11:
        return autumn;
    case 12:
        return farm;
    case 13:
        return iceNight;
    case 14:
        return redSand;
    case 21:
        return ash;
    case 22:
        return swamp;
    case 23:
        return crystal;
    case 24:
        return basalt;
    // Zero, negative and unlisted numbers get the theme of set 1, so the caller has a valid
    // reference in each case.
    default:
        return grass;
    }
}

// Uses the same numbers as TileTheme, but the styles are chosen separately: number 2 is village
// ground there and a hut here.
const BuildingTheme& TowerTheme(int sheet) {
    using K = BuildingTheme::Kind;
    // The positional order is wall, dark wall, roof, trim, glow and kind. The kind is an enum
    // class, so it cannot be confused with a colour, but the five colours can be swapped
    // unnoticed.
    static const BuildingTheme village{Hex(0xC8A878), Hex(0x8A6A48), Hex(0xB8483A),
                                       Hex(0x5A3A22), Hex(0xFFD27A), K::Village};
    static const BuildingTheme hut{Hex(0xB08A5A), Hex(0x7A5A3A), Hex(0xD0B060),
                                   Hex(0x4A3020), Hex(0xFFC86A), K::Hut};
    static const BuildingTheme ice{Hex(0xCFEFFF), Hex(0x7AAAD8), Hex(0x9AD8FF),
                                   Hex(0x4A7AB0), Hex(0xB8F4FF), K::Ice};
    static const BuildingTheme desert{Hex(0xE0C088), Hex(0xA8804E), Hex(0xC86A3A),
                                      Hex(0x7A5030), Hex(0xFFE08A), K::Desert};
    static const BuildingTheme stone{Hex(0xA8A8AE), Hex(0x6A6A72), Hex(0x4A6A9A),
                                     Hex(0x3A3A44), Hex(0xAAD8FF), K::Stone};
    static const BuildingTheme fortress{Hex(0x5A5468), Hex(0x322E3E), Hex(0x8A2A3A),
                                        Hex(0x1E1A26), Hex(0xFF6A3A), K::Fortress};
    // Later sheets reuse an earlier kind with new colours: this one is K::Village again, as on
    // sheet 1. A change to how a kind is drawn therefore touches several sheets.
    static const BuildingTheme autumnVillage{Hex(0xD0B088), Hex(0x8A6A48), Hex(0x9A5A2A),
                                             Hex(0x5A3A22), Hex(0xFFC06A), K::Village};
    static const BuildingTheme farmHut{Hex(0xA8845A), Hex(0x6A4E32), Hex(0xC8A858),
                                       Hex(0x4A3020), Hex(0xFFC86A), K::Hut};
    static const BuildingTheme iceNight{Hex(0xAFCFEF), Hex(0x5A7AAE), Hex(0x7AA8E8),
                                        Hex(0x34507A), Hex(0x9AE0FF), K::Ice};
    static const BuildingTheme redDesert{Hex(0xD8A070), Hex(0x9A6A40), Hex(0xA84A2A),
                                         Hex(0x6A3A20), Hex(0xFFD07A), K::Desert};
    static const BuildingTheme ashStone{Hex(0x7A726E), Hex(0x4A423E), Hex(0x6A3A2A),
                                        Hex(0x2A2420), Hex(0xFF8A3A), K::Stone};
    static const BuildingTheme swampHut{Hex(0x8A8A5A), Hex(0x5A5A3A), Hex(0x6A8A4A),
                                        Hex(0x3A3A24), Hex(0xCFFF8A), K::Hut};
    // Crystal takes the Ice kind, which makes three sheets of that kind: 3, 13 and 23, the same
    // numbers that have ice floors in TileTheme.
    static const BuildingTheme crystal{Hex(0xDAD0FF), Hex(0x8A7AD0), Hex(0xB8A0FF),
                                       Hex(0x5A4A9A), Hex(0xE8C8FF), K::Ice};
    static const BuildingTheme basalt{Hex(0x5A5A6A), Hex(0x2E2E3A), Hex(0x6A4AA8),
                                      Hex(0x1A1A24), Hex(0xB88AFF), K::Stone};
    switch (sheet) {
    case 1:
        return village;
    case 2:
        return hut;
    case 3:
        return ice;
    case 4:
        return desert;
    case 6:
        return stone;
    case 7:
        return fortress;
    case 11:
        return autumnVillage;
    case 12:
        return farmHut;
    case 13:
        return iceNight;
    case 14:
        return redDesert;
    case 21:
        return ashStone;
    case 22:
        return swampHut;
    case 23:
        return crystal;
    case 24:
        return basalt;
    // The fallback repeats sheet 1, as TileTheme does with set 1, so an unlisted number gets a
    // matching pair of ground and towers.
    default:
        return village;
    }
}

} // namespace velkan::image
