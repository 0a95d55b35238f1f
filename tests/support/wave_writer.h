// RIFF WAVE images for tests: a PCM format chunk and a data chunk of the samples given.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace test_support {

inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A chunk with its id, size and pad byte.
inline void PutChunk(std::vector<std::uint8_t>& out, const char* id,
                     const std::vector<std::uint8_t>& content) {
    out.insert(out.end(), id, id + 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(content.size()), 4);
    out.insert(out.end(), content.begin(), content.end());
    if (content.size() % 2 != 0) {
        out.push_back(0);
    }
}

// The 16 bytes of a PCM "fmt " chunk.
inline std::vector<std::uint8_t> PcmFormatChunk(std::uint32_t rate, std::uint16_t channels,
                                                std::uint16_t bits) {
    std::vector<std::uint8_t> format;
    const std::uint32_t block = channels * bits / 8u;
    PutLittleEndian(format, 1, 2);
    PutLittleEndian(format, channels, 2);
    PutLittleEndian(format, rate, 4);
    PutLittleEndian(format, rate * block, 4);
    PutLittleEndian(format, block, 2);
    PutLittleEndian(format, bits, 2);
    return format;
}

// "RIFF" size "WAVE" around the chunks.
inline std::vector<std::uint8_t> RiffWave(const std::vector<std::uint8_t>& chunks) {
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    PutLittleEndian(file, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

// 16-bit samples (interleaved when stereo) as a WAVE file.
inline std::vector<std::uint8_t> Wave16(std::uint32_t rate, std::uint16_t channels,
                                        const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> data(samples.size() * 2);
    std::memcpy(data.data(), samples.data(), data.size());
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", PcmFormatChunk(rate, channels, 16));
    PutChunk(chunks, "data", data);
    return RiffWave(chunks);
}

// A sine of `hertz` at `amplitude` (of full scale) as 16-bit mono samples.
inline std::vector<std::int16_t> SineSamples(double hertz, double amplitude, std::uint32_t rate,
                                             std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(32767 * amplitude *
                        std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate)));
    }
    return samples;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace test_support
