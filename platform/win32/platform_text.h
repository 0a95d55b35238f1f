// Conversions at the edges of the platform layer: CP932 texts and Windows paths to the
// UTF-8 texts and POSIX paths of Linux. Used inside platform/ and by its tests only.
#pragma once

#include <string>
#include <string_view>

namespace win32_internal {

// CP932 -> UTF-8. Bytes that do not decode become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// UTF-8 -> CP932. Characters CP932 lacks become "?"; sets *lossless to false then.
std::string Utf8ToCp932(std::string_view utf8, bool* lossless = nullptr);

// UTF-8 <-> UTF-16. Ill-formed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A Windows path (CP932, "\" or "/" separators) as the POSIX path to use: separators
// become "/", repeated separators collapse, "." and ".." are resolved by name first (as
// Windows does: "nosuch\..\a" is "a"), and every element that does not exist as
// written is replaced by the one entry of its folder that matches it ignoring letter case
// (the first in byte order when several do). Elements that match nothing are kept as
// written, so a file can be created under that name.
std::string ResolvePath(std::string_view windowsPath);

}  // namespace win32_internal
