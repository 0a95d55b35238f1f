// WAVE files as the waveaudio device plays them: PCM, 8 or 16 bits, 1 or 2 channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace winmm_internal {

struct WaveData {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::vector<std::uint8_t> samples; // whole frames only
};

// The RIFF WAVE image's format and samples. Every chunk is bounded by the bytes there and by
// the RIFF size; a data chunk cut short keeps the whole frames that are there. Null for
// anything else: another format, a rate outside 100-100000 Hz, a block size that does not
// match, no "fmt " chunk before the data, or no data chunk.
std::optional<WaveData> ReadWave(const std::uint8_t* bytes, std::size_t size);

} // namespace winmm_internal
