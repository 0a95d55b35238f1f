// Writes sound packs (formats/qwx.h) of 16-bit samples, entry by entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/qwx.h"

namespace velkan::sound {

class QwxPackWriter {
public:
    QwxPackWriter() = default;
    ~QwxPackWriter();
    QwxPackWriter(const QwxPackWriter&) = delete;
    QwxPackWriter& operator=(const QwxPackWriter&) = delete;

    // Creates the file and writes the header; false when it cannot be created.
    bool Open(const std::string& path);
    // Appends one entry of 16-bit samples (interleaved when stereo); false on a name that
    // formats::qwx::IsStorableName refuses or a write error.
    bool Add(const std::string& name, const formats::qwx::WaveFormat& format,
             const std::vector<std::int16_t>& samples);
    // Closes the file; false when any write failed.
    bool Close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace velkan::sound
