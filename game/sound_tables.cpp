// The music tracks with their loop points, and the effects, by number.

#include "game/sound_lists.h"

namespace {

// Shared by all entries of a table, so moving a pack means changing one path.
constexpr const char* kMusicPack = ".\\music\\music.qwx";
constexpr const char* kEffectPack = ".\\sound\\sound_p.qwx";

} // namespace

// The position is the track number used by PlayMusic and TrackOfStage, and the key is one higher:
// stage 7 asks for track 3 + 6 / 5 = 4, which is key "05". The declaration in the included header
// gives these const tables external linkage; without it they would be private to this file.
const SoundEntry kMusicEntries[kMusicTracks] = {
    {kMusicPack, "01"}, // title
    {kMusicPack, "02"}, // main menu
    {kMusicPack, "03"}, // ending
    {kMusicPack, "04"}, // stages 1-5
    {kMusicPack, "05"}, // stages 6-10
    {kMusicPack, "06"}, // 11-15
    {kMusicPack, "07"}, // 16-20
    {kMusicPack, "08"}, // 21-25
    {kMusicPack, "09"}, // 26-30
    {kMusicPack, "10"}, // 31-35
    {kMusicPack, "11"}, // 36-40
    {kMusicPack, "12"}, // 41-45
    {kMusicPack, "13"}, // 46-49
    {kMusicPack, "14"}, // 50
};

// Start and end in seconds, matched to kMusicEntries by position, four tracks to a full row. Track
// 8, for stages 26-30, opens the third row and repeats from 127.731 to 241.262. Reordering one
// table means reordering the other.
const LoopPoints kMusicLoopPoints[kMusicTracks] = {
    {11.681f, 46.523f},   {14.667f, 43.955f},  {28.809f, 82.832f},  {38.161f, 94.548f},
    {33.757f, 89.825f},   {11.413f, 79.087f},  {20.375f, 76.761f},  {33.190f, 115.471f},
    {127.731f, 241.262f}, {26.887f, 105.849f}, {59.724f, 144.844f}, {17.207f, 131.408f},
    {34.146f, 90.879f},   {55.453f, 149.089f},
};

// The position is the number given to PlayEffect, and the keys follow no order that could replace
// it. An entry inserted in the middle shifts every later number, so the constants of the scenes,
// such as 16, 18 and 43 on the sortie screen, would pick other sounds. With fewer rows than
// kEffects the rest would hold null names, and more would not compile.
const SoundEntry kEffectEntries[kEffects] = {
    {kEffectPack, "a1_02040"},      // 0 decide
    {kEffectPack, "a1_02043"},      // 1
    {kEffectPack, "a1_04071"},      // 2
    {kEffectPack, "a1_04074"},      // 3
    {kEffectPack, "a1_04079"},      // 4
    {kEffectPack, "a1_05101"},      // 5
    {kEffectPack, "a1_08151"},      // 6
    {kEffectPack, "a1_13227"},      // 7
    {kEffectPack, "a1_14239"},      // 8
    {kEffectPack, "a1_14243"},      // 9
    {kEffectPack, "a1_15250"},      // 10
    {kEffectPack, "a1_16263"},      // 11
    {kEffectPack, "a1_16267"},      // 12
    {kEffectPack, "a1_18278"},      // 13
    {kEffectPack, "a1_19288"},      // 14
    {kEffectPack, "a1_19289"},      // 15
    {kEffectPack, "a1_20300"},      // 16 refused choice
    {kEffectPack, "a5_01013"},      // 17
    {kEffectPack, "a5_01015"},      // 18 cursor
    {kEffectPack, "a5_02035"},      // 19 item
    {kEffectPack, "a5_02056"},      // 20
    {kEffectPack, "a5_03072"},      // 21
    {kEffectPack, "a5_04110"},      // 22
    {kEffectPack, "a5_04112"},      // 23
    {kEffectPack, "a5_04127"},      // 24
    {kEffectPack, "a5_12387"},      // 25
    {kEffectPack, "a5_13401"},      // 26
    {kEffectPack, "a5_13410"},      // 27
    {kEffectPack, "a5_13419"},      // 28
    {kEffectPack, "a5_14442"},      // 29
    {kEffectPack, "b9_06090"},      // 30
    {kEffectPack, "battle_fx_10"},  // 31
    {kEffectPack, "battle_fx_12"},  // 32
    {kEffectPack, "battle_fx_17"},  // 33
    {kEffectPack, "battle_fx_21"},  // 34
    {kEffectPack, "battle_fx_30"},  // 35
    {kEffectPack, "battle_fx_31"},  // 36
    {kEffectPack, "battle_fx_33"},  // 37
    {kEffectPack, "battle_fx_39"},  // 38
    {kEffectPack, "battle_fx_8"},   // 39
    {kEffectPack, "battle_fx_9"},   // 40
    {kEffectPack, "bom30"},         // 41 destruction
    {kEffectPack, "a1_12219"},      // 42
    {kEffectPack, "electronic_27"}, // 43 cancel
    {kEffectPack, "hit38_r"},       // 44
    {kEffectPack, "hit40_a"},       // 45 shot hits
    {kEffectPack, "swing30_a"},     // 46
    {kEffectPack, "b9_05076"},      // 47 player hit
    {kEffectPack, "b9_08119"},      // 48 dash
};
