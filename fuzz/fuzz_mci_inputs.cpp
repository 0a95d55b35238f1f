// MCI's own parsers on arbitrary bytes, held in a heap block of exactly their size so that any
// read beyond it shows: the waveaudio device's WAVE reader and the command-string splitter.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mci_command.h"
#include "wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size == 0 ? 1 : size]);
    if (size != 0) {
        std::memcpy(bytes.get(), data, size);
    }
    if (const auto wave = winmm_internal::ReadWave(bytes.get(), size)) {
        const std::size_t frameBytes = std::size_t{wave->channels} * (wave->bits / 8);
        if (wave->samples.size() > size || wave->samples.size() % frameBytes != 0) {
            std::abort();
        }
    }
    std::vector<winmm_internal::Word> words;
    if (winmm_internal::SplitCommand(
            std::string_view(reinterpret_cast<const char*>(bytes.get()), size), words) == 0) {
        for (const winmm_internal::Word& word : words) {
            // A word holds no quote and, unless quoted, no blank.
            if (word.text.find('"') != std::string::npos ||
                (!word.quoted && (word.text.empty() || word.text.find(' ') != std::string::npos))) {
                std::abort();
            }
        }
    }
    return 0;
}
