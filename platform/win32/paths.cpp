// Windows paths on a POSIX file system: CP932 names to UTF-8, "\" to "/", and a lookup
// that ignores letter case for every element that does not exist as written.

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win32/platform_text.h"
#include "posix_path.h"

namespace win32_internal {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letter case is ignored for ASCII letters only; other characters compare exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of `folder` that equals `name` ignoring case, the first in byte order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir.get())) {
        std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == ".." || !EqualIgnoringCase(entryName, name)) {
            continue;
        }
        if (!best || entryName < *best) {
            best = std::string(entryName);
        }
    }
    return best;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string ResolveUtf8Path(std::string_view utf8Path) {
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= utf8Path.size(); ++i) {
        if (i == utf8Path.size() || IsSeparator(utf8Path[i])) {
            if (i > start) {
                elements.push_back(utf8Path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    const bool absolute = !utf8Path.empty() && IsSeparator(utf8Path.front());
    const bool trailingSeparator = !utf8Path.empty() && IsSeparator(utf8Path.back());

    // As Windows, "." and ".." go by name before anything is looked up: "nosuch\..\A.txt" is
    // "A.txt" whether "nosuch" exists or not, and the root is its own parent.
    std::vector<std::string_view> kept;
    for (std::string_view element : elements) {
        if (element == ".") {
            continue;
        }
        if (element == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(element);
            }
            continue;
        }
        kept.push_back(element);
    }
    elements = std::move(kept);
    if (elements.empty() && !absolute && !utf8Path.empty()) {
        return trailingSeparator ? "./" : "."; // the current folder
    }

    std::string resolved = absolute ? "/" : "";
    // Once an element matches nothing, nothing below it can exist: stop looking.
    bool lookUp = true;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::string_view element = elements[i];
        std::string name(element);
        if (lookUp && element != ".." && !Exists(resolved + name)) {
            if (std::optional<std::string> match = FindIgnoringCase(resolved, element)) {
                name = *match;
            } else {
                lookUp = false;
            }
        }
        resolved += name;
        if (i + 1 < elements.size() || trailingSeparator) {
            resolved += '/';
        }
    }
    return resolved;
}

std::string ResolvePath(std::string_view windowsPath) {
    // After decoding, "\" appears only as a separator: a trail byte 0x5C belongs to its
    // double-byte character and never splits the path.
    return ResolveUtf8Path(Cp932ToUtf8(windowsPath));
}

std::string WindowsPathFromPosix(std::string_view posixPath, bool* lossless) {
    std::string path = Utf8ToCp932(posixPath, lossless);
    // CP932 trail bytes are 0x40 or above, so every 0x2F byte is a separator.
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string ParentOfPosixPath(std::string_view posixPath) {
    std::size_t slash = posixPath.find_last_of('/');
    if (slash == std::string_view::npos) {
        return "";
    }
    if (slash == 0) {
        return "/";
    }
    return std::string(posixPath.substr(0, slash));
}

std::string AbsolutePosixPath(std::string_view posixPath) {
    if (!posixPath.empty() && posixPath.front() == '/') {
        return std::string(posixPath);
    }
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE || folder.size() >= (1u << 20)) {
            return "";
        }
        folder.resize(folder.size() * 2);
    }
    std::string absolute = folder.data();
    if (posixPath.empty() || posixPath == ".") {
        return absolute;
    }
    if (absolute.back() != '/') {
        absolute += '/';
    }
    if (posixPath.substr(0, 2) == "./") {
        posixPath.remove_prefix(2);
    }
    absolute += posixPath;
    return absolute;
}

} // namespace win32_internal
