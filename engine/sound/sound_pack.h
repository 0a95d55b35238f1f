// Looking up one entry of a sound pack (formats/qwx.h) without reading the pack whole: the
// walk reads each 54-byte entry header through a reader and steps over the data. Every size
// is checked against the pack's length, and names compare within their 32 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsound/dsound.h"

struct SoundPackEntry {
    std::uint64_t dataOffset = 0; // where the sample data starts in the pack
    std::uint32_t dataSize = 0;
    WAVEFORMATEX format = {}; // the entry's 18 bytes as they stand
};

enum class PackLookup {
    kFound,
    kInvalid, // not "QWX" and a zero byte
    kMissing, // no entry of that name, its size is 0, or its data runs past the end
};

// Reads `count` bytes at `offset` of the pack into `to`; 1 when all of them were read.
using PackReader = int (*)(void* context, std::uint64_t offset, void* to, std::size_t count);

// The first entry named `name` in a pack of `packBytes` bytes. The walk ends at the first
// entry header or data that the pack does not hold whole.
PackLookup FindSoundPackEntry(std::uint64_t packBytes, PackReader read, void* context,
                              const char* name, SoundPackEntry* entry);
