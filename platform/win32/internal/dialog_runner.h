// The dialogs' program: zenity, started with an argument vector, or the tests' hook in its
// place (inside the Win32 layer).
#pragma once

#include <string>
#include <vector>

namespace win32_internal {

struct DialogAnswer {
    bool chosen = false; // the user chose something: zenity ran and exited with 0
    std::string output;  // its standard output without the final line break (UTF-8)
};

// Runs zenity with `arguments` (its own name not included) and waits for its answer. No
// zenity, no display, a cancel or an error all give `chosen` false.
DialogAnswer RunDialog(const std::vector<std::string>& arguments);

// Records the reason of a failed common dialog for CommDlgExtendedError (0: cancelled).
void SetDialogError(unsigned long error);

// A POSIX path (UTF-8) from a dialog as a CP932 Windows path; false when CP932 cannot
// write it.
bool DialogPathToWindows(const std::string& posixPath, std::string* windowsPath);

} // namespace win32_internal
