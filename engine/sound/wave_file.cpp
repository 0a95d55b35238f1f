/*
 * Finds the samples of a WAVE image in memory, without copying them, and decodes the format that
 * describes them. The chunk walk only remembers where the format content lies; decoding waits for
 * a non-empty data chunk, so a failed parse leaves both outputs untouched.
 */
#include "sound/wave_file.h"

#include <algorithm>
#include <cstring>

#include "formats/binary_fields.h"

namespace {

constexpr std::size_t kChunkHeaderBytes = 8; // identifier and content size
constexpr std::size_t kRiffHeaderBytes = 12; // "RIFF", its size, "WAVE"
constexpr std::size_t kPcmFieldBytes = 16;   // WAVEFORMATEX without the extra size

bool IsId(const std::uint8_t* bytes, const char (&id)[5]) {
    return std::memcmp(bytes, id, 4) == 0;
}

} // namespace

void ReadWaveFormat(const std::uint8_t* content, std::size_t size, WaveFormatArea* format) {
    std::uint8_t raw[sizeof(WaveFormatArea)] = {};
    if (content != nullptr) {
        std::memcpy(raw, content, std::min(size, sizeof raw));
    }
    std::memset(format, 0, sizeof *format);
    const std::uint16_t tag = formats::GetU16(raw);
    std::size_t copied = sizeof(WAVEFORMATEX);
    if (tag == WAVE_FORMAT_PCM) {
        // Stopping at 16 bytes keeps the extra size at zero, whatever the file holds there.
        copied = kPcmFieldBytes;
    } else if (tag == WAVE_FORMAT_EXTENSIBLE) {
        copied = sizeof raw;
    }
    std::memcpy(format, raw, copied);
}

std::uint32_t ParseWave(const std::uint8_t* bytes, std::size_t length, const std::uint8_t** data,
                        WaveFormatArea* format) {
    if (bytes == nullptr || length < kRiffHeaderBytes || !IsId(bytes, "RIFF") ||
        !IsId(bytes + 8, "WAVE")) {
        return 0;
    }
    // The RIFF size counts from byte 8; 64 bits keep the sum from wrapping.
    const std::uint64_t riffEnd = std::uint64_t{8} + formats::GetU32(bytes + 4);
    const std::uint64_t end = std::min<std::uint64_t>(length, riffEnd);
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    std::uint64_t offset = kRiffHeaderBytes;
    while (offset + kChunkHeaderBytes <= end) {
        const std::uint8_t* chunk = bytes + offset;
        const std::uint32_t size = formats::GetU32(chunk + 4);
        const std::uint64_t content = offset + kChunkHeaderBytes;
        // The loop condition ensures content <= end, so this subtraction cannot wrap.
        if (size > end - content) {
            return 0;
        }
        if (IsId(chunk, "fmt ")) {
            // A later format chunk replaces an earlier one until the data chunk is reached.
            fmt = bytes + content;
            fmtSize = size;
        } else if (IsId(chunk, "data")) {
            if (fmt == nullptr || size == 0) {
                return 0;
            }
            ReadWaveFormat(fmt, fmtSize, format);
            *data = bytes + content;
            return size;
        }
        // Odd sizes skip a pad byte: 5 bytes of content at 20 put the next chunk at 26.
        offset = content + size + (size & 1u);
    }
    return 0;
}
