/*
 * Finds includes that break the layering of the source tree and words each one as a finding.
 * CheckTree first collects the names of the platform libraries, which the classification depends
 * on, then reads the source files line by line. ParseInclude picks out the include lines, and
 * CheckInclude chooses the rules by the folder of the including file. Classify turns the header's
 * name into a kind of target, which CheckEngineOrGame or CheckPlatform then judges. Throughout, an
 * empty string means that the include is allowed, and any other string is the reason against it.
 */
#include "layering/include_rules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The headers of the C and C++ standard libraries.
const std::set<std::string> kStandardHeaders = {
    // C++
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono",
    "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine", "deque",
    "exception", "execution", "expected", "filesystem", "format", "forward_list", "fstream",
    "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream",
    "iterator", "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex",
    "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio",
    "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
    "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view",
    "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
    "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
    // C, in both spellings
    "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath",
    "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime",
    "cuchar", "cwchar", "cwctype", "assert.h", "ctype.h", "errno.h", "fenv.h", "float.h",
    "inttypes.h", "limits.h", "locale.h", "math.h", "setjmp.h", "signal.h", "stdarg.h", "stddef.h",
    "stdint.h", "stdio.h", "stdlib.h", "string.h", "time.h", "uchar.h", "wchar.h", "wctype.h"};

// Each engine subsystem and the subsystems it may include.
const std::map<std::string, std::set<std::string>> kSubsystems = {
    {"frame", {"frame"}},
    {"graphics", {"frame", "graphics"}},
    {"draw2d", {"frame", "graphics", "draw2d"}},
    {"sound", {"frame", "graphics", "sound"}},
    {"render3d", {"frame", "graphics", "draw2d", "render3d"}},
    {"app", {"frame", "graphics", "draw2d", "sound", "render3d", "app"}},
};

// Splits a path at its slashes and keeps empty elements: "a//b" gives "a", "" and "b". The result
// has at least one element, even for an empty path, so callers may read the first without a check.
std::vector<std::string> Elements(const std::string& path) {
    std::vector<std::string> elements;
    std::size_t start = 0;
    // The <= lets the loop run once more when start equals the length, which yields the empty
    // element of "" or after a trailing slash.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        elements.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return elements;
}

// What an included name points at.
struct Target {
    enum Kind { kStandard, kSubsystem, kGame, kTools, kFormats, kPlatform, kBeside, kOther };
    // Whatever Classify does not recognise stays kOther, which the engine and the game may not
    // include.
    Kind kind = kOther;
    std::string part;      // the subsystem or platform library
    bool internal = false; // a platform library's internal/ folder
};

// Goes by the first element of the name, and the order of the tests matters: a platform folder
// named like a subsystem would count as the subsystem.
Target Classify(const Tree& tree, const IncludeLine& include, bool besideFile) {
    std::vector<std::string> elements = Elements(include.header);
    // "engine/graphics/device.h" names the subsystem as "graphics/device.h" does.
    if (elements.size() > 2 && elements[0] == "engine") elements.erase(elements.begin());
    Target target;
    // A bare name is standard only in angle brackets. In quotes it must lie beside the including
    // file; otherwise it stays kOther, even if it is called "vector".
    if (elements.size() == 1) {
        if (include.angled && kStandardHeaders.count(elements[0]) != 0) {
            target.kind = Target::kStandard;
        } else if (!include.angled && besideFile) {
            target.kind = Target::kBeside;
        }
        return target;
    }
    const std::string& first = elements[0];
    target.part = first;
    if (kSubsystems.count(first) != 0) {
        target.kind = Target::kSubsystem;
    } else if (first == "game") {
        target.kind = Target::kGame;
    } else if (first == "tools") {
        target.kind = Target::kTools;
    } else if (first == "formats") {
        target.kind = Target::kFormats;
    } else if (tree.platformLibraries.count(first) != 0) {
        target.kind = Target::kPlatform;
        target.internal = elements[1] == "internal";
    } else if (first == "internal" && !include.angled && besideFile) {
        target.kind = Target::kBeside;
    }
    return target;
}

// An empty subsystem stands for the game, which may include every subsystem but no platform
// library directly. A subsystem that is not empty must be a key of kSubsystems, or at() throws;
// CheckInclude turns unknown ones away first.
std::string CheckEngineOrGame(const std::string& subsystem, const Target& target) {
    switch (target.kind) {
    case Target::kStandard:
    case Target::kBeside:
    case Target::kFormats:
        return "";
    case Target::kSubsystem:
        // For example, sound may include graphics, but graphics including sound is reported, since
        // its set holds only frame and graphics.
        if (subsystem.empty() || kSubsystems.at(subsystem).count(target.part) != 0) return "";
        return "engine/" + subsystem + " includes engine/" + target.part +
               ", which stands above it";
    case Target::kGame:
        return subsystem.empty() ? "" : "the engine includes the game";
    case Target::kTools:
        return "tools/ serve the build, not the program";
    case Target::kPlatform:
        if (target.internal) return "a platform library's internal header";
        return subsystem.empty() ? "the game reaches the platform through the engine's headers only"
                                 : "";
    case Target::kOther:
        break;
    }
    return "a header of a system library (SDL, FreeType, fontconfig, POSIX, ...): only "
           "platform/ may include it";
}

// Platform code may include system headers, so kOther passes here. Refused are the layers above
// it, the tools, and the internal headers of a library other than its own.
std::string CheckPlatform(const std::string& library, const Target& target) {
    switch (target.kind) {
    case Target::kSubsystem:
        return "platform/ includes engine/" + target.part;
    case Target::kGame:
        return "platform/ includes game/";
    case Target::kTools:
        return "platform/ includes tools/";
    case Target::kPlatform:
        if (target.internal && target.part != library) {
            return "the internal header of another platform library (" + target.part + ")";
        }
        return "";
    default:
        return "";
    }
}

// The comparison is case-sensitive: "a.cpp" is checked, "a.CPP" is not.
bool IsSource(const fs::path& path) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kExtensions.count(path.extension().string()) != 0;
}

} // namespace

// The file is given relative to the source root with forward slashes, as its first elements select
// the rules. The test for ".." comes before them, so it holds for every file.
std::string CheckInclude(const Tree& tree, const std::string& file, const IncludeLine& include,
                         bool besideFile) {
    if (include.header.find("..") != std::string::npos) {
        return "a path with \"..\": name the header from its library's root";
    }
    const std::vector<std::string> where = Elements(file);
    const Target target = Classify(tree, include, besideFile);
    // Three elements mean a file inside a subsystem's folder, such as engine/sound/x.cpp, so
    // where[1] is a folder and not a file name.
    if (where.size() >= 3 && where[0] == "engine") {
        if (kSubsystems.count(where[1]) == 0) return "engine/" + where[1] + " is no subsystem";
        return CheckEngineOrGame(where[1], target);
    }
    if (where.size() >= 2 && where[0] == "game") return CheckEngineOrGame("", target);
    if (where.size() >= 3 && where[0] == "platform") return CheckPlatform(where[1], target);
    return "";
}

// Only white space may stand before the #, so an include behind // is passed over, as is one that
// names a macro. On false the output is left untouched.
bool ParseInclude(const std::string& line, IncludeLine* include) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) return false;
    include->angled = match[1] == "<";
    include->header = match[2];
    return true;
}

std::vector<std::string> CheckTree(const fs::path& root, int* filesChecked) {
    Tree tree;
    // The platform folder must exist, since directory_iterator throws otherwise. The three source
    // folders below are skipped when missing.
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "platform")) {
        if (entry.is_directory()) tree.platformLibraries.insert(entry.path().filename());
    }
    std::vector<fs::path> files;
    for (const char* top : {"engine", "game", "platform"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting gives the findings the same order on
    // every run.
    std::sort(files.begin(), files.end());
    *filesChecked = static_cast<int>(files.size());

    std::vector<std::string> findings;
    for (const fs::path& path : files) {
        // The generic form has forward slashes on every system, which Elements relies on.
        const std::string file = fs::relative(path, root).generic_string();
        std::ifstream in(path);
        std::string line;
        // The number goes up in the loop header, so lines skipped by continue are counted too.
        for (int number = 1; std::getline(in, line); ++number) {
            IncludeLine include;
            if (!ParseInclude(line, &include)) continue;
            // Looked up for angled includes as well, but Classify uses the answer only for quoted
            // ones.
            const bool beside = fs::exists(path.parent_path() / include.header);
            const std::string rule = CheckInclude(tree, file, include, beside);
            if (!rule.empty()) {
                const std::string written =
                    include.angled ? "<" + include.header + ">" : "\"" + include.header + "\"";
                findings.push_back(file + ":" + std::to_string(number) + ": #include " + written +
                                   ": " + rule);
            }
        }
    }
    return findings;
}

} // namespace layering
