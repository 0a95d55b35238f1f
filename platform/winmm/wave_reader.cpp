// The RIFF WAVE reader of the waveaudio device.

#include <algorithm>
#include <cstring>

#include "wave_reader.h"

namespace winmm_internal {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kFormatBytes = 16;           // a PCM "fmt " chunk
constexpr std::size_t kExtensibleFormatBytes = 40; // with its extension
constexpr std::size_t kSubFormatOffset = 24;       // of the GUID in the extension
// The first bytes of the PCM sub-format GUID.
constexpr std::uint8_t kPcmSubFormat[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint32_t kMinRate = 100;
constexpr std::uint32_t kMaxRate = 100000;

std::uint16_t U16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t U32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The format of a "fmt " chunk of `size` bytes, when it is one we play.
std::optional<WaveData> ReadFormat(const std::uint8_t* chunk, std::size_t size) {
    if (size < kFormatBytes) {
        return std::nullopt;
    }
    const std::uint16_t tag = U16(chunk);
    if (tag == kFormatExtensible) {
        if (size < kExtensibleFormatBytes ||
            std::memcmp(chunk + kSubFormatOffset, kPcmSubFormat, sizeof(kPcmSubFormat)) != 0) {
            return std::nullopt;
        }
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    WaveData wave;
    wave.channels = U16(chunk + 2);
    wave.rate = U32(chunk + 4);
    const std::uint16_t blockAlign = U16(chunk + 12);
    wave.bits = U16(chunk + 14);
    if ((wave.channels != 1 && wave.channels != 2) || (wave.bits != 8 && wave.bits != 16) ||
        wave.rate < kMinRate || wave.rate > kMaxRate ||
        blockAlign != wave.channels * wave.bits / 8) {
        return std::nullopt;
    }
    return wave;
}

} // namespace

std::optional<WaveData> ReadWave(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    // The RIFF size counts from after its own field.
    const std::size_t end = std::min<std::size_t>(size, std::size_t{8} + U32(bytes + 4));
    std::optional<WaveData> wave;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::uint8_t* header = bytes + at;
        const std::size_t declared = U32(header + 4);
        const std::size_t available = end - (at + 8);
        const std::uint8_t* chunk = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (declared > available) {
                return std::nullopt;
            }
            wave = ReadFormat(chunk, declared);
            if (!wave) {
                return std::nullopt;
            }
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!wave) {
                return std::nullopt;
            }
            const std::size_t frameBytes = std::size_t{wave->channels} * (wave->bits / 8);
            const std::size_t kept = std::min(declared, available) / frameBytes * frameBytes;
            wave->samples.assign(chunk, chunk + kept);
            return wave;
        }
        if (declared > available) {
            break;
        }
        // Chunks of odd size are followed by a pad byte.
        at += 8 + declared + (declared & 1);
    }
    return std::nullopt;
}

} // namespace winmm_internal
