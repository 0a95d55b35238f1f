/*
 * Keeps one root folder for the whole program and turns game paths into the paths that are opened.
 * OpenGameFile goes through ResolveDataPath, which reads the root last given to SetDataRoot.
 */
#include "game/data_path.h"

#include <cstring>
#include <string>

#include "frame/app_settings.h"

namespace {

std::string dataRoot;

// A drive prefix such as "C:" counts as not relative; the test for '\0' keeps path[1] from being
// read past an empty string.
bool IsRelative(const char* path) {
    return path[0] != '\\' && path[0] != '/' && !(path[0] != '\0' && path[1] == ':');
}

} // namespace

void SetDataRoot(const char* folder) {
    dataRoot = folder != nullptr ? folder : "";
}

const char* GetDataRoot() {
    return dataRoot.c_str();
}

int ResolveDataPath(const char* path, char* out, int outBytes) {
    if (out == nullptr || outBytes <= 0) {
        return 0;
    }
    out[0] = '\0';
    if (path == nullptr) {
        return 0;
    }
    std::string resolved = path;
    if (!dataRoot.empty() && IsRelative(path)) {
        const char* rest = path;
        if (rest[0] == '.' && (rest[1] == '\\' || rest[1] == '/')) {
            rest += 2;
        }
        resolved = dataRoot + "\\" + rest;
    }
    // The terminating zero needs a byte too: 260 bytes hold at most 259 characters.
    if (resolved.size() >= static_cast<std::size_t>(outBytes)) {
        return 0;
    }
    std::memcpy(out, resolved.c_str(), resolved.size() + 1);
    return 1;
}

std::FILE* OpenGameFile(const char* path, const char* mode) {
    char resolved[MAX_PATH];
    if (ResolveDataPath(path, resolved, sizeof resolved) == 0) {
        return nullptr;
    }
    return crt_fopen(resolved, mode);
}
