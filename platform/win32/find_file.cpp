// FindFirstFileA, FindNextFileA and FindClose: a folder read once, filtered by the
// pattern's last element and sorted by name. Every handle owns its list of matches.

#include <sys/stat.h>
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "last_error.h"
#include "win32/platform_text.h"
#include "posix_path.h"
#include "win32/win32.h"

namespace {

struct Match {
    std::string cp932Name;
    WIN32_FIND_DATAA data;
};

// One search: the matches, and the next one to hand out.
struct FindSearch {
    std::vector<Match> matches;
    std::size_t next = 0;
};

// The open searches by handle, so that a stale or foreign handle is refused rather than
// followed.
class SearchTable {
public:
    HANDLE Add(std::unique_ptr<FindSearch> search) {
        std::lock_guard lock(mutex_);
        HANDLE handle = search.get();
        searches_.emplace(handle, std::move(search));
        return handle;
    }
    // Runs `use` on the search under the table's lock; false for an unknown handle.
    template <typename Use> bool With(HANDLE handle, Use&& use) {
        std::lock_guard lock(mutex_);
        auto it = searches_.find(handle);
        if (it == searches_.end()) {
            return false;
        }
        use(*it->second);
        return true;
    }
    bool Remove(HANDLE handle) {
        std::lock_guard lock(mutex_);
        return searches_.erase(handle) != 0;
    }

private:
    std::mutex mutex_;
    std::unordered_map<HANDLE, std::unique_ptr<FindSearch>> searches_;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

// UTF-8 as code points; a byte that starts no sequence stands for itself.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80    ? 1
                             : byte >= 0xF0 ? 4
                             : byte >= 0xE0 ? 3
                             : byte >= 0xC0 ? 2
                                            : 1;
        if (i + length > text.size()) {
            length = 1;
        }
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += code;
        i += length;
    }
    return out;
}

char32_t FoldCase(char32_t c) {
    return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
}

// "*" matches any run of characters, "?" one character; ASCII letters match either case.
// Other characters, "[" included, are literal.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::u32string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == U'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

// As Windows: a pattern ending in ".*" also matches names without that extension, so
// "*.*" matches every name.
bool PatternMatches(std::u32string_view pattern, std::u32string_view name) {
    if (WildcardMatch(pattern, name)) {
        return true;
    }
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == U".*" &&
           WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

FILETIME ToFileTime(const timespec& time) {
    // 100-nanosecond intervals since 1601-01-01, the Windows epoch.
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000 +
        time.tv_nsec / 100;
    const auto value = static_cast<std::uint64_t>(std::max<std::int64_t>(ticks, 0));
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

WIN32_FIND_DATAA DescribeEntry(const std::string& posixPath, const std::string& cp932Name) {
    WIN32_FIND_DATAA data{};
    struct stat info {};
    // A link reads as what it points to; a dangling one as the link itself.
    if (stat(posixPath.c_str(), &info) != 0) {
        lstat(posixPath.c_str(), &info);
    }
    if (S_ISDIR(info.st_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        // Read-only when the owner may not write, whoever runs the program.
        data.dwFileAttributes =
            (info.st_mode & S_IWUSR) != 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
        const auto size = static_cast<std::uint64_t>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    // Linux keeps no creation time that stat reports: the last change stands in for it.
    data.ftCreationTime = ToFileTime(info.st_mtim);
    data.ftLastAccessTime = ToFileTime(info.st_atim);
    data.ftLastWriteTime = ToFileTime(info.st_mtim);
    std::memcpy(data.cFileName, cp932Name.c_str(), cp932Name.size() + 1);
    return data;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Decoded, the pattern holds "\" only as separators (never as a trail byte).
    const std::string utf8Pattern = win32_internal::Cp932ToUtf8(pattern);
    const std::size_t split = utf8Pattern.find_last_of("\\/");
    std::string folder;
    std::string namePattern = utf8Pattern;
    if (split != std::string::npos) {
        folder =
            win32_internal::ResolveUtf8Path(std::string_view(utf8Pattern).substr(0, split + 1));
        namePattern = utf8Pattern.substr(split + 1);
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        // A missing folder reads ERROR_PATH_NOT_FOUND, as on Windows.
        int error = errno;
        SetLastError(error == ENOENT || error == ENOTDIR
                         ? ERROR_PATH_NOT_FOUND
                         : win32_internal::Win32ErrorFromErrno(error, folder));
        return INVALID_HANDLE_VALUE;
    }

    const std::u32string wanted = DecodeUtf8(namePattern);
    auto search = std::make_unique<FindSearch>();
    while (const dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !PatternMatches(wanted, DecodeUtf8(name))) {
            continue;
        }
        if (name.find('\\') != std::string_view::npos) {
            continue; // a separator in a Windows path: no Windows name holds one
        }
        bool lossless = true;
        std::string cp932Name = win32_internal::Utf8ToCp932(name, &lossless);
        if (!lossless || cp932Name.size() >= MAX_PATH) {
            continue; // the engine could not name it
        }
        search->matches.push_back(
            Match{cp932Name, DescribeEntry(folder + std::string(name), cp932Name)});
    }
    dir.reset();
    if (search->matches.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // std::string compares as unsigned bytes: the byte order of the CP932 names.
    std::sort(search->matches.begin(), search->matches.end(),
              [](const Match& a, const Match& b) { return a.cp932Name < b.cp932Name; });
    *data = search->matches[0].data;
    search->next = 1;
    return Searches().Add(std::move(search));
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    DWORD error = ERROR_SUCCESS;
    const bool known = Searches().With(find, [&](FindSearch& search) {
        if (data == nullptr) {
            error = ERROR_INVALID_PARAMETER;
        } else if (search.next >= search.matches.size()) {
            error = ERROR_NO_MORE_FILES;
        } else {
            *data = search.matches[search.next++].data;
        }
    });
    if (!known) {
        error = ERROR_INVALID_HANDLE;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (!Searches().Remove(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
