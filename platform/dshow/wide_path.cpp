// Wide Windows paths as the POSIX paths FFmpeg opens.

#include <string>

#include "dshow/dshow_media.h"
#include "win32/platform_text.h"

namespace dshow_media {

std::string PosixPathFromWide(LPCWSTR path) {
    if (path == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (path[length] != 0) {
        if (++length >= MAX_PATH) {
            return {};
        }
    }
    // Through CP932, so that the file layer's rules (folders, case) apply as to every path.
    bool lossless = true;
    const std::string cp932 = win32_internal::Utf8ToCp932(
        win32_internal::Utf16ToUtf8(std::u16string_view(path, length)), &lossless);
    if (!lossless || cp932.empty()) {
        return {};
    }
    return win32_internal::ResolvePath(cp932);
}

} // namespace dshow_media
