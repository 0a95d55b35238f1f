// velkan_sound_levels <program folder>: the level table of the game's music and effects
// (loudness, true peak, spectral balance), as the validator measures them, and every fault the
// validator finds in the two sound packs.
#include <algorithm>
#include <cstdio>
#include <string>

#include "check/sound_levels.h"
#include "formats/qwx.h"

using namespace velkan::check;
namespace formats = ::formats;

// The exit status is 2 for a wrong argument count, 1 when the problem list holds an entry and 0
// when it is empty. Reading and checking share that one list, and the tables are printed before
// the checks run, so levels appear even for packs with faults.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkan_sound_levels <program folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    Problems problems;
    std::vector<PackSound> music, effects;
    ReadSoundPack(folder + "/" + formats::qwx::kMusicPackPath, music, problems);
    ReadSoundPack(folder + "/" + formats::qwx::kEffectPackPath, effects, problems);
    std::printf(
        "| track | loop LUFS | loudness range LU | true peak dBTP | below 120 Hz | 1-4 kHz | "
        "centroid Hz |\n|---|---|---|---|---|---|---|\n");
    // Rows follow the order of the rules, not of the pack. A track missing from the pack gets no
    // row here, and a name stored twice gets two.
    for (const TrackRule& track : GameTrackRules()) {
        for (const PackSound& s : music) {
            if (s.name != track.key) continue;
            const SoundLevels l = MeasureTrack(s, track);
            // The loudness range of the loop (a figure for people, not a bound).
            const std::size_t start = LoopFrame(s, track.loopStart);
            // A rule's loop end may lie beyond the sound, so it is cut to the frames the sound
            // holds.
            const std::size_t end = std::min<std::size_t>(LoopFrame(s, track.loopEnd), s.Frames());
            // Samples are interleaved in pairs, so frame start begins at index 2 * start. Dividing
            // by 32768 turns 16384 into 0.5 and -32768 into -1.
            std::vector<float> loop(2 * (end - start));
            for (std::size_t i = 0; i < loop.size(); ++i)
                loop[i] = static_cast<float>(s.samples[2 * start + i]) / 32768.0f;
            const double range = velkan::sound::LoudnessRange(
                {loop.data(), end - start, 2, static_cast<int>(s.format.samplesPerSecond)});
            std::printf("| %s | %.2f | %.1f | %.2f | %.1f %% | %.1f %% | %.0f |\n",
                        track.key.c_str(), l.loudness, range, l.truePeak, 100 * l.balance.low,
                        100 * l.balance.presence, l.balance.centroid);
        }
    }
    std::printf("\n| effect | loudest 100 ms LUFS | at volume 72 vs music LU | true peak dBTP | "
                "below 120 Hz | 1-4 kHz | centroid Hz |\n|---|---|---|---|---|---|---|\n");
    for (const std::string& key : GameEffectKeys()) {
        for (const PackSound& s : effects) {
            if (s.name != key) continue;
            const SoundLevels l = MeasureEffect(s);
            // The third column is a difference: if an effect measured -12, the volume took off 6
            // dB and music sat at -20, it would show +2.0.
            std::printf("| %s | %.1f | %+.1f | %.2f | %.1f %% | %.1f %% | %.0f |\n", key.c_str(),
                        l.loudness, l.loudness + kEffectVolumeDb - kTrackLoudness, l.truePeak,
                        100 * l.balance.low, 100 * l.balance.presence, l.balance.centroid);
        }
    }
    CheckMusic(music, GameTrackRules(), problems);
    CheckMusicLevels(music, GameTrackRules(), problems);
    CheckEffects(effects, GameEffectKeys(), problems);
    CheckEffectLevels(effects, GameEffectKeys(), problems);
    for (const std::string& p : problems)
        std::printf("problem: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}
