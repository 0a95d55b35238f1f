/*
 * Builds the effect pack into a temporary folder, reads it back and measures the samples, so the
 * checks cover what ends up in the file. The fixture does this once for its suite, and its tests
 * share the entries and must only read them. An entry's position in the pack is its effect number,
 * which ties the key table, the list of rapid effects and the length limits together. The last
 * test leaves the pack aside and renders effects directly.
 */
#include "sound/effect_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "clean_pack.h"
#include "formats/qwx.h"
#include "sound/sound_build.h"
#include "support/temp_dir.h"

namespace velkan::sound {
namespace {

// The effect list's keys in effect-number order, as the game looks them up.
constexpr std::array<const char*, 49> kKeys{
    "a1_02040",     "a1_02043",      "a1_04071",     "a1_04074",     "a1_04079",     "a1_05101",
    "a1_08151",     "a1_13227",      "a1_14239",     "a1_14243",     "a1_15250",     "a1_16263",
    "a1_16267",     "a1_18278",      "a1_19288",     "a1_19289",     "a1_20300",     "a5_01013",
    "a5_01015",     "a5_02035",      "a5_02056",     "a5_03072",     "a5_04110",     "a5_04112",
    "a5_04127",     "a5_12387",      "a5_13401",     "a5_13410",     "a5_13419",     "a5_14442",
    "b9_06090",     "battle_fx_10",  "battle_fx_12", "battle_fx_17", "battle_fx_21", "battle_fx_30",
    "battle_fx_31", "battle_fx_33",  "battle_fx_39", "battle_fx_8",  "battle_fx_9",  "bom30",
    "a1_12219",     "electronic_27", "hit38_r",      "hit40_a",      "swing30_a",    "b9_05076",
    "b9_08119"};

// Effects played in quick succession (shots, hits, the cursor): their character must be in
// their first few tens of milliseconds.
constexpr std::array<int, 19> kRapid{4,  5,  10, 11, 12, 13, 14, 17, 18, 20,
                                     22, 23, 24, 29, 35, 37, 39, 45, 46};

// Looks at samples from begin up to but not including end, with end cut to the buffer's size, so a
// sound shorter than the window is read no further than it goes. An empty window gives 0. Samples
// are widened to int first, which lets -32768 count as 32768.
int PeakOf(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t end) {
    int peak = 0;
    for (std::size_t i = begin; i < std::min(end, samples.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

class EffectPack : public ::testing::Test {
protected:
    // Static, like the members it fills, because gtest calls it before any test object exists. The
    // pack must be built before it is read; faults found while reading are recorded as failures by
    // ReadCleanPack.
    static void SetUpTestSuite() {
        dir_ = new test_support::TempDir;
        std::string error;
        ASSERT_TRUE(BuildEffectPack(dir_->Path(), error)) << error;
        entries_ = new std::vector<sound_test::PackSound>(
            sound_test::ReadCleanPack(dir_->File(formats::qwx::kEffectPackPath)));
    }
    static void TearDownTestSuite() {
        // If the build failed, entries_ is still null and deleting it does nothing.
        delete entries_;
        delete dir_;
    }
    static test_support::TempDir* dir_;
    static std::vector<sound_test::PackSound>* entries_;
};

test_support::TempDir* EffectPack::dir_ = nullptr;
std::vector<sound_test::PackSound>* EffectPack::entries_ = nullptr;

TEST_F(EffectPack, HoldsEveryKeyInOrderAsMonoPcm) {
    ASSERT_EQ(entries_->size(), kKeys.size());
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const sound_test::PackSound& entry = (*entries_)[i];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.name, kKeys[i]);
        // Plain PCM, one channel, 22050 Hz, 2 bytes per sample block, 16 bits; the byte rate
        // follows as 22050 * 2 = 44100.
        EXPECT_EQ(entry.format, (formats::qwx::WaveFormat{1, 1, 22050, 44100, 2, 16, 0}));
    }
}

TEST_F(EffectPack, EveryEffectIsLongEnoughStartsAtOnceAndStaysInRange) {
    // Multiplying first matters in integer arithmetic: 661500 / 1000 gives 661 samples, whereas 30
    // / 1000 would already be 0.
    constexpr std::size_t kFirst30Ms = 22050 * 30 / 1000;
    for (const sound_test::PackSound& entry : *entries_) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::int16_t>& s = entry.samples;
        EXPECT_GE(entry.Seconds(), 0.15);
        const int peak = PeakOf(s, 0, s.size());
        const int early = PeakOf(s, 0, kFirst30Ms);
        EXPECT_GE(early, 1000);          // about -30 dBFS at least
        // An effect peaking at 20000 must reach 6000 within the window; for peaks below about 3300
        // the fixed floor of 1000 is the stricter test.
        EXPECT_GE(early, peak * 3 / 10); // and a good part of the effect's own peak
        EXPECT_LE(peak, 32000);
        // No click where the buffer ends.
        EXPECT_LE(std::abs(static_cast<int>(s.back())), 300);
    }
}

TEST_F(EffectPack, RapidEffectsPeakEarlyAndLongOnesLastAsTheyShould) {
    ASSERT_EQ(entries_->size(), kKeys.size());
    for (int index : kRapid) {
        const sound_test::PackSound& entry = (*entries_)[static_cast<std::size_t>(index)];
        SCOPED_TRACE(entry.name);
        // Stricter than the three tenths asked of all effects: a peak of 24000 needs at least
        // 12000 in the first 661 samples.
        EXPECT_GE(PeakOf(entry.samples, 0, 22050 * 30 / 1000) * 2,
                  PeakOf(entry.samples, 0, entry.samples.size()));
    }
    // Lengths are in seconds with both limits included. The index is an effect number, so
    // reordering kKeys means changing these numbers and kRapid as well.
    struct Range {
        int index;
        double least, most;
    };
    // deep boom, huge explosion, falling whistle, energy hum, heavy explosion
    for (const Range& range : {Range{7, 0.6, 1.2}, Range{33, 2.0, 3.0}, Range{25, 1.0, 2.0},
                               Range{3, 0.8, 1.2}, Range{41, 0.6, 1.0}}) {
        const sound_test::PackSound& entry = (*entries_)[static_cast<std::size_t>(range.index)];
        SCOPED_TRACE(entry.name);
        EXPECT_GE(entry.Seconds(), range.least);
        EXPECT_LE(entry.Seconds(), range.most);
    }
}

// Two renders in one process must match sample for sample, which fails if state such as a running
// random generator carries over from one call to the next.
TEST(Effects, RenderTheSameSamplesEveryTime) {
    for (int index : {0, 29, 33})
        EXPECT_EQ(RenderEffect(index), RenderEffect(index)) << index;
}

} // namespace
} // namespace velkan::sound
