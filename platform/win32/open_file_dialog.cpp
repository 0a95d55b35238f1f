// GetOpenFileNameA on zenity's file chooser (its save form for OFN_OVERWRITEPROMPT).

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_runner.h"
#include "posix_path.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_dialogs.h"

namespace {

// Turns an OPENFILENAMEA into zenity arguments, runs the chooser and writes the chosen path back
// in Windows form. Text goes from CP932 to UTF-8 on the way out and back to CP932 on the way in,
// while path searches are done on the UTF-8 form. The caller's path buffer, offsets and title are
// filled only after the answer has passed the checks, and failures found here are reported through
// SetDialogError.
struct Filter {
    std::string name;                  // UTF-8
    std::vector<std::string> patterns; // UTF-8
};

// The pairs of a Windows filter text: name, ";"-separated patterns, ..., an empty text.
std::vector<Filter> ParseFilters(const char* text) {
    std::vector<Filter> filters;
    if (text == nullptr) {
        return filters;
    }
    // "Text\0*.txt; *.log\0\0" gives one filter with the patterns "*.txt" and "*.log": each text
    // ends at its own zero byte, and an empty one ends the list.
    while (*text != '\0') {
        Filter filter;
        filter.name = win32_internal::Cp932ToUtf8(text);
        text += std::strlen(text) + 1;
        if (*text == '\0') {
            break; // a name without patterns ends the list
        }
        const std::string patterns = win32_internal::Cp932ToUtf8(text);
        text += std::strlen(text) + 1;
        std::size_t start = 0;
        // The last piece has no ";" after it: end becomes the size, start becomes size + 1, and
        // the loop stops.
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(';', start);
            if (end == std::string::npos) {
                end = patterns.size();
            }
            std::string pattern = patterns.substr(start, end - start);
            const std::size_t first = pattern.find_first_not_of(' ');
            const std::size_t last = pattern.find_last_not_of(' ');
            // Pieces that are empty or only blanks, as in "*.txt;;", are dropped.
            if (first != std::string::npos) {
                filter.patterns.push_back(pattern.substr(first, last - first + 1));
            }
            start = end + 1;
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// zenity reads "NAME | PATTERN PATTERN": a "|" in the name would split it, and patterns
// are separated by blanks.
std::string ZenityFilter(const Filter& filter) {
    std::string name = filter.name;
    for (char& c : name) {
        if (c == '|') {
            c = '/';
        }
    }
    std::string argument = "--file-filter=" + name + " |";
    for (const std::string& pattern : filter.patterns) {
        // A pattern with a blank inside would be read as two, so it is left out.
        if (pattern.find(' ') == std::string::npos) {
            argument += " " + pattern;
        }
    }
    return argument;
}

// The folder the chooser starts in, with a final "/" so that zenity opens it.
std::string StartingPath(const OPENFILENAMEA& dialog) {
    std::string folder = win32_internal::AbsolutePosixPath(
        dialog.lpstrInitialDir != nullptr && dialog.lpstrInitialDir[0] != '\0'
            ? win32_internal::ResolvePath(dialog.lpstrInitialDir)
            : std::string("."));
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    const std::string name = win32_internal::Cp932ToUtf8(dialog.lpstrFile);
    // Checked on the decoded name, because in CP932 the byte of "\" can also be the second half of
    // a character. A name with its own folder replaces the initial folder.
    if (name.find_first_of("\\/") != std::string::npos) {
        return win32_internal::AbsolutePosixPath(win32_internal::ResolvePath(dialog.lpstrFile));
    }
    return folder + name;
}

} // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) {
    if (dialog == nullptr || dialog->lStructSize != sizeof(OPENFILENAMEA)) {
        win32_internal::SetDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Custom filters are refused rather than ignored.
    if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0 ||
        dialog->lpstrCustomFilter != nullptr) {
        win32_internal::SetDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // Bounds the later reads of the caller's buffer, which may arrive without a terminator.
    dialog->lpstrFile[dialog->nMaxFile - 1] = '\0';

    std::vector<std::string> arguments = {"--file-selection"};
    if ((dialog->Flags & OFN_OVERWRITEPROMPT) != 0) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    if (dialog->lpstrTitle != nullptr) {
        arguments.push_back("--title=" + win32_internal::Cp932ToUtf8(dialog->lpstrTitle));
    }
    arguments.push_back("--filename=" + StartingPath(*dialog));
    // zenity selects the first filter it is given: the chosen one goes first.
    std::vector<Filter> filters = ParseFilters(dialog->lpstrFilter);
    const DWORD index = dialog->nFilterIndex;
    // With filters A B C D and index 3, C moves to the front and the others keep their order: C A
    // B D. Index 0, 1 or one past the list changes nothing.
    if (index >= 2 && index <= filters.size()) {
        std::rotate(filters.begin(), filters.begin() + (index - 1), filters.begin() + index);
    }
    for (const Filter& filter : filters) {
        arguments.push_back(ZenityFilter(filter));
    }

    // Clears the error of an earlier call before the dialog runs.
    win32_internal::SetDialogError(0);
    const win32_internal::DialogAnswer answer = win32_internal::RunDialog(arguments);
    if (!answer.chosen) {
        return FALSE;
    }
    std::string path = answer.output;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // An empty answer, or one ending in "/", names no file.
    if (nameStart == path.size()) {
        win32_internal::SetDialogError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    // Only the name is searched for a dot: with "txt", "/v1.2/save" becomes "/v1.2/save.txt"
    // despite the dot in its folder.
    if (dialog->lpstrDefExt != nullptr && dialog->lpstrDefExt[0] != '\0' &&
        path.find('.', nameStart) == std::string::npos) {
        path += "." + win32_internal::Cp932ToUtf8(dialog->lpstrDefExt);
    }
    std::string windowsPath;
    if (!win32_internal::DialogPathToWindows(path, &windowsPath)) {
        win32_internal::SetDialogError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    // The terminator needs a byte too, so 260 bytes hold a path of 259. The second limit keeps
    // both offsets within a WORD.
    if (windowsPath.size() + 1 > dialog->nMaxFile || windowsPath.size() > 0xFFFF) {
        win32_internal::SetDialogError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    const std::string name = win32_internal::Utf8ToCp932(std::string_view(path).substr(nameStart));
    // The path ends with the name, so the difference in length is where the name starts. For
    // "\dir\a.txt", 10 - 5 gives 5, and the extension starts at 5 + 1 + 1 = 7. Without a dot the
    // extension offset points at the terminator.
    const std::size_t offset = windowsPath.size() - name.size();
    const std::size_t dot = name.find_last_of('.');
    std::memcpy(dialog->lpstrFile, windowsPath.c_str(), windowsPath.size() + 1);
    dialog->nFileOffset = static_cast<WORD>(offset);
    dialog->nFileExtension =
        static_cast<WORD>(dot == std::string::npos ? windowsPath.size() : offset + dot + 1);
    // A title buffer too small for the name and its terminator is left untouched, and the call
    // still succeeds.
    if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > name.size()) {
        std::memcpy(dialog->lpstrFileTitle, name.c_str(), name.size() + 1);
    }
    return TRUE;
}
