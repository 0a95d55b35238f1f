// Whole-file reads and writes for tests.
#pragma once

#include <optional>
#include <string>

namespace test_support {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Writes the bytes, replacing the file; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace test_support
