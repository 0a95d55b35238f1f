// Sound packs ("QWX" files): a 4-byte header "QWX\0", then entries back to back, each a
// 32-byte zero-padded name, a 32-bit little-endian byte count, an 18-byte wave format and the
// sample data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velkan::sound {

inline constexpr std::size_t kPackNameBytes = 32;

struct WaveFormat {
    std::uint16_t formatTag = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t samplesPerSecond = 22050;
    std::uint32_t averageBytesPerSecond = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
    std::uint16_t extraSize = 0;
};

// 16-bit PCM with `channels` channels at `rate` Hz.
WaveFormat Pcm16Format(std::uint16_t channels, std::uint32_t rate);

// Writes a pack entry by entry. Names must be 1..31 bytes.
class QwxPackWriter {
public:
    QwxPackWriter() = default;
    ~QwxPackWriter();
    QwxPackWriter(const QwxPackWriter&) = delete;
    QwxPackWriter& operator=(const QwxPackWriter&) = delete;

    // Creates the file and writes the header; false when it cannot be created.
    bool Open(const std::string& path);
    // Appends one entry of 16-bit samples (interleaved when stereo); false on a bad name or a
    // write error.
    bool Add(const std::string& name, const WaveFormat& format,
             const std::vector<std::int16_t>& samples);
    // Closes the file; false when any write failed.
    bool Close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace velkan::sound
