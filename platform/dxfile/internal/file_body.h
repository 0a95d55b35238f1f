// The 16-byte X-file header ("xof " + version + form + float size) and the body after it,
// decompressed when the form is "tzip" or "bzip".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dxfile/dxfile.h"

namespace dxfile_internal {

inline constexpr std::size_t kHeaderBytes = 16;

struct FileBody {
    bool binary = false;  // the token stream, else text
    bool doubles = false; // binary floats are 64 bits
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> inflated; // holds the body of a compressed file
};

// Checks the header and makes the body ready to parse; the bytes must outlive the body
// unless the file was compressed.
HRESULT OpenFileBody(const std::uint8_t* bytes, std::size_t size, FileBody* body);

// The body of an MSZIP-compressed file (the bytes after the header) into *out. False when a
// block is damaged or the sizes disagree.
bool InflateMsZip(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>* out);

} // namespace dxfile_internal
