/*
 * Appends text to one log file chosen at run time; its path and a pending-deletion flag are shared
 * under one mutex. SetLogFile sets both, the first StartLogFile or Log call after it deletes the
 * old file, and DiscardLogFile cancels that. An empty path turns Log into a no-op.
 */
#include "frame/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "frame/app_settings.h"
#include "win32/win32.h"

namespace {

struct LogState {
    std::mutex mutex;
    char path[kLogPathBytes] = {}; // empty: logging is off
    bool freshStartPending = false;
};

LogState g_log;

// Called with the lock held.
void StartPendingLog() {
    if (g_log.freshStartPending) {
        // Cleared before the attempt, so deletion is tried once and later calls append.
        g_log.freshStartPending = false;
        DeleteFileA(g_log.path); // a missing old log is no error
    }
}

} // namespace

int SetLogFile(const char* fileName) {
    std::lock_guard lock(g_log.mutex);
    g_log.freshStartPending = false;
    const int length = fileName == nullptr ? -1
                                           : std::snprintf(g_log.path, sizeof g_log.path, "%s\\%s",
                                                           GetExeDirectory(), fileName);
    // snprintf returns the length without the zero, so 255 fits and 256 is already cut.
    if (length < 0 || length >= kLogPathBytes) {
        g_log.path[0] = '\0'; // a cut path would name some other file
        return 0;
    }
    g_log.freshStartPending = true;
    return 1;
}

void StartLogFile() {
    std::lock_guard lock(g_log.mutex);
    StartPendingLog();
}

void DiscardLogFile() {
    std::lock_guard lock(g_log.mutex);
    g_log.path[0] = '\0';
    g_log.freshStartPending = false;
}

int Log(const char* format, ...) {
    std::lock_guard lock(g_log.mutex);
    if (g_log.path[0] == '\0') {
        return 0;
    }
    StartPendingLog();
    std::FILE* file = crt_fopen(g_log.path, "at");
    if (file == nullptr) {
        return 0;
    }
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(file, format, arguments);
    va_end(arguments);
    // fclose flushes buffered text, so a full disk may show up only here.
    const int closed = std::fclose(file);
    return written >= 0 && closed == 0 ? 1 : 0;
}
