// The sound pack lookup and the WAVE parser on arbitrary bytes, held in a heap block of
// exactly their size so that any read beyond it shows. What they accept must lie inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "sound/sound_pack.h"
#include "sound/wave_file.h"

namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
};

int ReadBytes(void* context, std::uint64_t offset, void* to, std::size_t count) {
    const auto* bytes = static_cast<const Bytes*>(context);
    if (offset > bytes->size || count > bytes->size - offset) {
        return 0;
    }
    std::memcpy(to, bytes->data + offset, count);
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
    std::memcpy(copy.get(), data, size);
    Bytes bytes{copy.get(), size};

    // The entry name is taken from the input's first bytes, so that names can match.
    char name[33] = {};
    std::memcpy(name, copy.get() + (size > 4 ? 4 : 0), size > 36 ? 32 : (size > 4 ? size - 4 : 0));
    SoundPackEntry entry;
    if (FindSoundPackEntry(size, ReadBytes, &bytes, name, &entry) == PackLookup::kFound) {
        if (entry.dataSize == 0 || entry.dataOffset > size ||
            entry.dataSize > size - entry.dataOffset) {
            std::abort();
        }
    }

    const std::uint8_t* samples = nullptr;
    WaveFormatArea format;
    const std::uint32_t dataSize = ParseWave(copy.get(), size, &samples, &format);
    if (dataSize != 0) {
        if (samples < copy.get() || samples + dataSize > copy.get() + size) {
            std::abort();
        }
        volatile std::uint8_t last = samples[dataSize - 1];
        (void)last;
    }
    return 0;
}
