// Whole files for the tools. A read takes only a regular file, sized by the file system (never
// by seeking, which reports nonsense for folders and devices), and no larger than any file of
// the game could be.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkan::files {

inline constexpr std::uintmax_t kMaxWholeFileBytes = std::uintmax_t{1} << 30;

// The file's bytes; false with the reason in `fault` ("missing", "not a regular file",
// "cannot be read", or its size when it is larger than kMaxWholeFileBytes).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& fault);
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& fault);

// Creates the file's folders as needed and writes the bytes, replacing the file; false with
// "cannot write <path>" in `error` when any step fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

} // namespace velkan::files
