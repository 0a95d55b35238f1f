// The image archive and sound packs the build wrote into the programs' folder
// (VELKAN_PROGRAM_DIR): read back from their layouts, the pictures unpacked with the engine's
// own LZSS decoder, and nothing for the validator to find.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/pack_check.h"
#include "check/sound_levels.h"
#include "formats/qix.h"
#include "formats/qwx.h"

namespace velkan::check {
namespace {

std::string ProgramFolder() {
    const char* folder = std::getenv("VELKAN_PROGRAM_DIR");
    return folder != nullptr ? folder : VELKAN_DEFAULT_PROGRAM_DIR;
}

void ExpectNone(const Problems& problems) {
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}

TEST(ShippedPacksTest, ArchiveHoldsEveryPictureDecodedAtItsSize) {
    Problems problems;
    std::vector<ArchiveImage> images;
    ASSERT_TRUE(
        ReadImageArchive(ProgramFolder() + "/" + formats::qix::kGameArchivePath, images, problems))
        << problems.front();
    ASSERT_EQ(images.size(), 127u);
    for (const ArchiveImage& image : images)
        EXPECT_TRUE(image.decoded) << image.name;
    std::vector<ImageRule> rules = GameImageRules();
    ImageNeedsOfStages(ProgramFolder(), rules, problems);
    CheckImages(images, rules, problems);
    ExpectNone(problems);
}

TEST(ShippedPacksTest, EffectPackHoldsThe49Effects) {
    Problems problems;
    std::vector<PackSound> sounds;
    ASSERT_TRUE(
        ReadSoundPack(ProgramFolder() + "/" + formats::qwx::kEffectPackPath, sounds, problems))
        << problems.front();
    EXPECT_EQ(sounds.size(), 49u);
    CheckEffects(sounds, GameEffectKeys(), problems);
    ExpectNone(problems);
}

// Heard over the music at the game's effect volume, true peaks under -1 dBTP.
TEST(ShippedPacksTest, EffectsSitAtTheirLevels) {
    Problems problems;
    std::vector<PackSound> sounds;
    ASSERT_TRUE(
        ReadSoundPack(ProgramFolder() + "/" + formats::qwx::kEffectPackPath, sounds, problems))
        << problems.front();
    CheckEffectLevels(sounds, GameEffectKeys(), problems);
    ExpectNone(problems);
}

TEST(ShippedPacksTest, MusicPackHoldsThe14TracksLoopingAtTheirPoints) {
    Problems problems;
    std::vector<PackSound> sounds;
    ASSERT_TRUE(
        ReadSoundPack(ProgramFolder() + "/" + formats::qwx::kMusicPackPath, sounds, problems))
        << problems.front();
    EXPECT_EQ(sounds.size(), 14u);
    CheckMusic(sounds, GameTrackRules(), problems);
    ExpectNone(problems);
}

// Every loop at -16 LUFS with true peaks under -1 dBTP, and a mix whose melody and harmony
// carry: little of the energy below 120 Hz, enough between 1 and 4 kHz.
TEST(ShippedPacksTest, MusicIsMasteredAndBalanced) {
    Problems problems;
    std::vector<PackSound> sounds;
    ASSERT_TRUE(
        ReadSoundPack(ProgramFolder() + "/" + formats::qwx::kMusicPackPath, sounds, problems))
        << problems.front();
    CheckMusicLevels(sounds, GameTrackRules(), problems);
    ExpectNone(problems);
}

// The previews for people: every picture as a PNG beside the programs' folder.
TEST(ShippedPacksTest, ImageContactSheetsExist) {
    const auto sheets =
        std::filesystem::absolute(ProgramFolder()).lexically_normal().parent_path() /
        "contact_sheets" / "images";
    for (const ImageRule& rule : GameImageRules()) {
        std::ifstream png(sheets / (rule.key + ".png"), std::ios::binary);
        char signature[8] = {};
        png.read(signature, sizeof signature);
        EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << rule.key;
    }
}

} // namespace
} // namespace velkan::check
