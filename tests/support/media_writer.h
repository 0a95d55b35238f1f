// Audio files and movies for tests, written with FFmpeg's own encoders and muxers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Interleaved float samples in [-1, 1] at a rate, 1 or 2 channels.
struct AudioTrack {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// `seconds` of a sine of `hertz` at `amplitude` in every channel.
AudioTrack Tone(double hertz, double seconds, int rate, int channels, float amplitude = 0.5f);

// Writes `track` as `container` (a muxer name: "wav", "flac", "ogg", ...) encoded with
// `codec` (an encoder name: "pcm_s16le", "flac", "libvorbis", ...). False when FFmpeg lacks
// either or the file cannot be written.
bool WriteAudioFile(const std::string& path, const std::string& container, const std::string& codec,
                    const AudioTrack& track);

struct MovieRecipe {
    int width = 32;
    int height = 24;
    int framesPerSecond = 10;
    int frames = 10;
    std::string container = "avi";
    std::string codec = "mpeg4"; // or "mjpeg"
    // The flat colour of each frame, 0xRRGGBB.
    std::function<std::uint32_t(int frame)> colour = [](int) { return 0x808080u; };
    // Optional sound (PCM in the file).
    AudioTrack sound;
    bool withSound = false;
};

bool WriteMovie(const std::string& path, const MovieRecipe& recipe);

// The flat colour tests give frame `frame`: far apart from every other frame's, so that a
// lossy codec's error cannot make one frame look like another.
std::uint32_t FrameColour(int frame);
// Whether 0xRRGGBB `got` is within `tolerance` of `wanted` in every channel.
bool NearColour(std::uint32_t got, std::uint32_t wanted, int tolerance);

} // namespace test_support
