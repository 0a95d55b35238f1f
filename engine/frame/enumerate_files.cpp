/*
 * Walks a Windows file search over one folder, either counting the matches or writing their paths
 * into the caller's slots.
 */
#include "frame/enumerate_files.h"

#include <cstdio>

#include "win32/win32.h"

int EnumerateFiles(const char* folder, const char* extension, char (*slots)[kPathSlotBytes],
                   int slotCount) {
    if (folder == nullptr || extension == nullptr) {
        return 0;
    }
    char pattern[kPathSlotBytes];
    const int patternLength = std::snprintf(pattern, sizeof pattern, "%s\\*.%s", folder, extension);
    if (patternLength < 0 || patternLength >= kPathSlotBytes) {
        return 0; // a cut pattern would match other names
    }
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int matches = 0;
    if (slots == nullptr) {
        // FindFirstFileA has already delivered one match, so it is counted before the next is
        // asked for.
        do {
            ++matches;
        } while (FindNextFileA(find, &found));
    } else {
        // A slotCount of 0 or less writes nothing. With 2 slots and 5 matches, the loop ends with
        // 2 written and the rest unread.
        while (matches < slotCount) {
            // A path too long for its slot is cut there, terminated.
            if (std::snprintf(slots[matches], kPathSlotBytes, "%s\\%s", folder, found.cFileName) <
                0) {
                slots[matches][0] = '\0';
            }
            ++matches;
            if (!FindNextFileA(find, &found)) {
                break;
            }
        }
    }
    FindClose(find);
    return matches;
}
