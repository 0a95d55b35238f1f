// Wave format validation.

#include <cstring>
#include <optional>

#include "sample_format.h"

namespace dsound_internal {

// Accepts a wave format only if it is PCM, mono or stereo, 8 or 16 bits, within DirectSound's
// frequency range and consistent in its derived fields; anything else gives nullopt. The
// extensible form is copied out whole only after cbSize shows that it is there, and all its bits
// must be valid ones. The derived fields must match exactly: 16-bit stereo at 44100 Hz needs
// nBlockAlign 2 * 16 / 8 = 4 and nAvgBytesPerSec 176400.
std::optional<SampleFormat> ReadSampleFormat(const WAVEFORMATEX& format) {
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        constexpr WORD kExtensionBytes = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        if (format.cbSize < kExtensionBytes) {
            return std::nullopt;
        }
        // The caller's structure is at least as long as cbSize says.
        WAVEFORMATEXTENSIBLE extensible;
        std::memcpy(&extensible, &format, sizeof extensible);
        if (extensible.SubFormat != KSDATAFORMAT_SUBTYPE_PCM ||
            extensible.Samples.wValidBitsPerSample != format.wBitsPerSample) {
            return std::nullopt;
        }
    } else if (format.wFormatTag != WAVE_FORMAT_PCM) {
        return std::nullopt;
    }
    const int channels = format.nChannels;
    const int bits = format.wBitsPerSample;
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) {
        return std::nullopt;
    }
    const int blockAlign = channels * bits / 8;
    if (format.nBlockAlign != blockAlign ||
        format.nAvgBytesPerSec != format.nSamplesPerSec * static_cast<DWORD>(blockAlign)) {
        return std::nullopt;
    }
    return SampleFormat{channels, bits, blockAlign, format.nSamplesPerSec};
}

} // namespace dsound_internal
