/*
 * Holds the keys and loop times that drive both pack builds, and converts a loop time to a sample
 * position. An entry's position matters as much as its key: the build renders sound i and stores
 * it under key i, so reordering a list would attach keys to other sounds.
 */
#include "sound/sound_lists.h"

namespace velkan::sound {

const std::array<const char*, kEffectCount> kEffectKeys{
    "a1_02040",     "a1_02043",      "a1_04071",     "a1_04074",     "a1_04079",     "a1_05101",
    "a1_08151",     "a1_13227",      "a1_14239",     "a1_14243",     "a1_15250",     "a1_16263",
    "a1_16267",     "a1_18278",      "a1_19288",     "a1_19289",     "a1_20300",     "a5_01013",
    "a5_01015",     "a5_02035",      "a5_02056",     "a5_03072",     "a5_04110",     "a5_04112",
    "a5_04127",     "a5_12387",      "a5_13401",     "a5_13410",     "a5_13419",     "a5_14442",
    "b9_06090",     "battle_fx_10",  "battle_fx_12", "battle_fx_17", "battle_fx_21", "battle_fx_30",
    "battle_fx_31", "battle_fx_33",  "battle_fx_39", "battle_fx_8",  "battle_fx_9",  "bom30",
    "a1_12219",     "electronic_27", "hit38_r",      "hit40_a",      "swing30_a",    "b9_05076",
    "b9_08119",
};

// Start, end and bar count fix the tempo: track "01" loops for 46.523 - 11.681 = 34.842 s over 18
// bars, or 72 beats, about 124 beats per minute.
const std::array<TrackLoop, kTrackCount> kTracks{{
    {"01", 11.681f, 46.523f, 18},
    {"02", 14.667f, 43.955f, 15},
    {"03", 28.809f, 82.832f, 27},
    {"04", 38.161f, 94.548f, 39},
    {"05", 33.757f, 89.825f, 25},
    {"06", 11.413f, 79.087f, 33},
    {"07", 20.375f, 76.761f, 39},
    {"08", 33.190f, 115.471f, 48},
    {"09", 127.731f, 241.262f, 79},
    {"10", 26.887f, 105.849f, 51},
    {"11", 59.724f, 144.844f, 61},
    {"12", 17.207f, 131.408f, 69},
    {"13", 34.146f, 90.879f, 26},
    {"14", 55.453f, 149.089f, 32},
}};

std::uint32_t LoopSample(std::uint32_t samplesPerSecond, float seconds) {
    // Kept in single precision on purpose, since double could truncate to another sample. At 22050
    // Hz, 11.681 s is about 257566.05 and gives 257566. Seconds must not be negative.
    const float position = static_cast<float>(samplesPerSecond) * seconds;
    return static_cast<std::uint32_t>(position);
}

} // namespace velkan::sound
