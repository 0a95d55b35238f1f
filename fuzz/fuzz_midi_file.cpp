// The Standard MIDI file reader on arbitrary bytes, held in a heap block of exactly their
// size so that any read beyond it shows; what it accepts must be a sound sequence.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "smf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::memcpy(bytes.get(), data, size);
    const auto sequence = dmusic_internal::ParseStandardMidiFile(bytes.get(), size);
    if (!sequence) {
        return 0;
    }
    MUSIC_TIME last = 0;
    for (const dmusic_internal::Event& event : sequence->events) {
        const bool inOrder = event.time >= last && event.time <= sequence->length;
        const bool storeHolds = event.kind != dmusic_internal::EventKind::SysEx ||
                                std::size_t{event.value} + event.length <= sequence->sysex.size();
        if (!inOrder || !storeHolds || event.time < 0) {
            std::abort();
        }
        last = event.time;
    }
    return 0;
}
