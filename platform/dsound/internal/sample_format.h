// The sample layouts a buffer can hold, read from a wave format.
#pragma once

#include <optional>

#include "dsound/dsound.h"

namespace dsound_internal {

struct SampleFormat {
    int channels = 2;
    int bitsPerSample = 16;
    int blockAlign = 4;
    DWORD rate = 44100;
};

// PCM (plain, or extensible with the PCM sub-format), 1 or 2 channels of 8 or 16 bits,
// DSBFREQUENCY_MIN to DSBFREQUENCY_MAX frames a second, with the block align and byte rate
// that these give; nullopt for anything else. An extensible format must be as long as its
// cbSize says.
std::optional<SampleFormat> ReadSampleFormat(const WAVEFORMATEX& format);

} // namespace dsound_internal
