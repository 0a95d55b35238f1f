/*
 * Replaces a save table in one step, so that a failure leaves the old one in place. The text goes
 * to a temporary file beside the table, is committed to disk and only then moved over it. A hook
 * can observe the stages.
 */
#include "game/safe_save.h"

#include <cstdio>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "game/data_path.h"

namespace {

void (*momentHook)(SaveMoment, const char*) = nullptr;

void Reach(SaveMoment moment, const char* path) {
    if (momentHook != nullptr) {
        momentHook(moment, path);
    }
}

// The temporary file: its text written, flushed from the stream and committed to the disk.
bool WriteCommitted(const char* temporary, const std::string& text, const char* path) {
    std::FILE* file = crt_fopen(temporary, "w");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    Reach(SaveMoment::kWritten, path);
    // The call stands left of && so that it runs even after an earlier failure; the stream must be
    // closed in every case. Flushing precedes the commit, which cannot see bytes still in the
    // stream's buffer.
    written = std::fflush(file) == 0 && written;
    written = crt_commit(crt_fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    return written;
}

} // namespace

int SaveGameFile(const char* path, const std::string& text) {
    char table[MAX_PATH];
    char temporary[MAX_PATH];
    // snprintf returns the full length wanted, so a result of the buffer size or more means a cut
    // name: with 260 bytes, a 255-character path fits and 256 does not.
    if (ResolveDataPath(path, table, sizeof table) == 0 ||
        std::snprintf(temporary, sizeof temporary, "%s.tmp", table) >=
            static_cast<int>(sizeof temporary)) {
        Log("error: %s : not saved (the path is too long), the old table is kept\n", path);
        return 0;
    }
    if (!WriteCommitted(temporary, text, path)) {
        DeleteFileA(temporary);
        Log("error: %s : not saved (the new table could not be written), the old table is "
            "kept\n",
            path);
        return 0;
    }
    Reach(SaveMoment::kCommitted, path);
    if (MoveFileExA(temporary, table, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        FALSE) {
        // Read before DeleteFileA, which may overwrite the error code.
        const DWORD error = GetLastError();
        DeleteFileA(temporary);
        Log("error: %s : not saved (it could not be replaced, error %u), the old table is "
            "kept\n",
            path, static_cast<unsigned>(error));
        return 0;
    }
    Reach(SaveMoment::kReplaced, path);
    return 1;
}

void SetSaveMomentHook(void (*hook)(SaveMoment, const char*)) {
    momentHook = hook;
}
