// Path helpers shared inside the Win32 layer (not part of its surface).
#pragma once

#include <string>
#include <string_view>

namespace win32_internal {

// ResolvePath on a path already converted to UTF-8 ("\" or "/" separators).
std::string ResolveUtf8Path(std::string_view utf8Path);

// A POSIX path (UTF-8) as a Windows path: CP932 with "\" separators. Sets *lossless to
// false when a character had no CP932 form.
std::string WindowsPathFromPosix(std::string_view posixPath, bool* lossless = nullptr);

// The folder part of a POSIX path: "" for a bare name, "/" for a name in the root.
std::string ParentOfPosixPath(std::string_view posixPath);

// A POSIX path made absolute against the current folder ("" when that cannot be read).
std::string AbsolutePosixPath(std::string_view posixPath);

} // namespace win32_internal
