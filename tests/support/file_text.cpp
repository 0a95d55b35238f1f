/*
 * Reads and writes whole files in binary mode, so bytes pass through without newline translation.
 */
#include "support/file_text.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this covers both open and write.
    return static_cast<bool>(out);
}

}  // namespace test_support
