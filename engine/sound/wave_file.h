// WAVE images (RIFF): the parser of the file loader. Every size is checked against the bytes
// that are there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsound/dsound.h"

// The loader's format area: 40 bytes, room for WAVE_FORMAT_EXTENSIBLE.
using WaveFormatArea = WAVEFORMATEXTENSIBLE;

// Zero-fills `format`, then reads the "fmt " content of `size` bytes: PCM (tag 1) gives tag,
// channels, rate, average bytes, block align and bits with extra size 0; WAVE_FORMAT_EXTENSIBLE
// gives all 40 bytes; any other tag the 18 bytes of WAVEFORMATEX. Bytes beyond `size` read
// as 0.
void ReadWaveFormat(const std::uint8_t* content, std::size_t size, WaveFormatArea* format);

// Walks "RIFF" <size> "WAVE" and its chunks (each of odd size followed by a pad byte) up to
// the end of the bytes or of the RIFF size, whichever comes first. Needs a "fmt " chunk
// before the "data" chunk. Returns the data size and sets `data` to the samples inside
// `bytes` and `format` from the "fmt " chunk; 0 (nothing set) when the image is not such a
// file, a chunk runs past the end, or the data is empty.
std::uint32_t ParseWave(const std::uint8_t* bytes, std::size_t length, const std::uint8_t** data,
                        WaveFormatArea* format);
