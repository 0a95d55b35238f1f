// The validator of the game's image archive and sound packs: reads image/image_p.qix,
// sound/sound_p.qwx and music/music.qwx from their layouts (formats/qix.h, formats/qwx.h),
// unpacks every packed picture with the engine's own LZSS decoder and checks what the game
// relies on but never checks itself: every key present and in load order, every picture at
// least as large as the rectangles drawn from it (including every tile and tower cell the
// stages name), the transparent gutters of mirrored cells, effects of at least 150 ms that
// start at once, and music that runs on past its loop end as it ran on past its loop start.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/qwx.h"

namespace velkan::check {

// One line per fault found, naming the file and the entry.
using Problems = std::vector<std::string>;

// ---- Images ----------------------------------------------------------------------------

struct ArchiveImage {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t type = 0;       // 1 raw, 5 LZSS-packed (four 8-bit channels B, G, R, A)
    std::uint32_t storedSize = 0; // bytes after the entry header
    bool decoded = false;         // texels hold exactly width x height x 4 bytes
    std::vector<std::uint8_t> texels;

    std::uint8_t Alpha(std::uint32_t x, std::uint32_t y) const {
        return texels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

// Reads every entry and unpacks it; faults of the layout (header, a short entry, a texel type
// the pictures do not use, stored sizes that disagree, a packed entry that does not decode
// fully) are reported. False when the file cannot be read or its header is wrong.
bool ReadImageArchive(const std::string& path, std::vector<ArchiveImage>& images,
                      Problems& problems);

struct ImageRule {
    ImageRule() = default;
    ImageRule(std::string k, std::uint32_t w = 1, std::uint32_t h = 1)
        : key(std::move(k)), minWidth(w), minHeight(h) {}

    std::string key;
    std::uint32_t minWidth = 1;
    std::uint32_t minHeight = 1;
    std::string widthFor, heightFor; // the stage draws that raised the minimum, if any
};

// The 127 pictures in load order with the smallest size each draw needs; tower sheets need
// more where the stages' tower kinds reach further (ImageNeedsOfStages).
std::vector<ImageRule> GameImageRules();

// Raises `rules` to cover every tile cell and tower, wall and ruin cell the stages of
// `folder` draw (stage%d_etc.dat picks the sheets). Stages that cannot be read and tower
// values that have no picture are reported.
void ImageNeedsOfStages(const std::string& folder, std::vector<ImageRule>& rules,
                        Problems& problems);

// Exactly the rules' keys in their order, no duplicates, lower case, at most 15 characters,
// at least the minimum sizes; the mirrored slash cells of "tama_08_3" keep transparent sides.
void CheckImages(const std::vector<ArchiveImage>& images, const std::vector<ImageRule>& rules,
                 Problems& problems);

// ---- Sounds ----------------------------------------------------------------------------

struct PackSound {
    std::string name;
    formats::qwx::WaveFormat format;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples; // interleaved, for 16-bit data

    std::uint32_t Frames() const { return format.blockAlign ? dataSize / format.blockAlign : 0; }
    double Seconds() const {
        return format.averageBytesPerSecond
                   ? static_cast<double>(dataSize) / format.averageBytesPerSecond
                   : 0;
    }
};

// Reads every entry of a sound pack; a short entry or a name without its terminator is
// reported. False when the file cannot be read or its header is wrong.
bool ReadSoundPack(const std::string& path, std::vector<PackSound>& sounds, Problems& problems);

struct TrackRule {
    std::string key;
    float loopStart = 0; // seconds, as the game passes them
    float loopEnd = 0;
};

std::vector<std::string> GameEffectKeys(); // the 49 effects
std::vector<TrackRule> GameTrackRules();   // the 14 tracks and their loop points

// The frame the engine seeks to or stops at: frames per second (average bytes per second /
// block align) times the seconds in single precision, truncated.
std::uint32_t LoopFrame(const PackSound& sound, float seconds);

// Every key present once as 16-bit PCM, at least 150 ms long, not silent and sounding
// within its first 30 ms.
void CheckEffects(const std::vector<PackSound>& sounds, const std::vector<std::string>& keys,
                  Problems& problems);
// Every track present once as 16-bit PCM, running at least 2 s past its loop end, and those
// 2 s the same music as the 2 s after its loop start (the seek back comes late).
void CheckMusic(const std::vector<PackSound>& sounds, const std::vector<TrackRule>& tracks,
                Problems& problems);

// ---- The whole folder -------------------------------------------------------------------

// Reads and checks the archive and both packs in `folder`, the sounds' levels too
// (sound_levels.h); true when nothing was found.
bool CheckPackFiles(const std::string& folder, Problems& problems);

} // namespace velkan::check
