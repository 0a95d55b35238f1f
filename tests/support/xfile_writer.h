// X files in all their forms, written from a text body: the text as it stands, the binary
// token stream made from its tokens, and either of them MSZIP-compressed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

enum class XForm { Text, Binary, TextZip, BinaryZip };

struct XWriteOptions {
    bool doubles = false;              // "0064": binary float lists of 64-bit values
    std::size_t maxListLength = 65536; // values per integer or float list at most
    std::size_t blockBytes = 32768;    // uncompressed bytes per MSZIP block at most
};

// A whole X file ("xof 0302..." header and body) of `textBody` (templates and data objects
// in the text syntax, no header) in the given form. Numbers with a point or an exponent
// become floats, others integers; in data, runs of one kind become one list.
std::string WriteXFile(std::string_view textBody, XForm form, const XWriteOptions& options = {});

// The binary token stream of a text body.
std::string TextToBinaryTokens(std::string_view textBody, const XWriteOptions& options = {});

// `file` (an uncompressed X file with its header) MSZIP-compressed, its header's form
// turned into "tzip" or "bzip".
std::string CompressXFile(std::string_view file, std::size_t blockBytes = 32768);

} // namespace test_support
