// The waveaudio device: a PCM WAVE file played on the mixer's wave line.

#include <cstdio>

#include "mci_device.h"
#include "win32/win32.h"

namespace winmm_internal {
namespace {

// Larger files are refused rather than read whole.
constexpr long kMaxFileBytes = 256L << 20;

// Adds only construction: the wave data is moved into a clip for the wave line, and the rest comes
// from ClipDevice.
class WaveDevice final : public ClipDevice {
public:
    explicit WaveDevice(WaveData wave)
        : ClipDevice(MakeWaveClip(std::move(wave)), dsound_stream::Line::Wave) {}
};

} // namespace

// Also used by the sequencer. Any failure, a file above kMaxFileBytes included, gives nullopt,
// while an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    std::FILE* file = crt_fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.emplace(static_cast<std::size_t>(size));
            // A short read drops the whole buffer rather than passing on a partly filled one.
            if (std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
                bytes.reset();
            }
        }
    }
    std::fclose(file);
    return bytes;
}

MCIERROR OpenWaveDevice(const std::string& path, std::unique_ptr<Device>& device) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        return MCIERR_FILE_NOT_FOUND;
    }
    // An empty file gets this far and fails ReadWave's check for at least 12 bytes, giving
    // MCIERR_INVALID_FILE rather than MCIERR_FILE_NOT_FOUND.
    std::optional<WaveData> wave = ReadWave(bytes->data(), bytes->size());
    if (!wave) {
        return MCIERR_INVALID_FILE;
    }
    device = std::make_unique<WaveDevice>(std::move(*wave));
    return 0;
}

} // namespace winmm_internal
