// Points the program's folder at a fresh temporary folder for one test, and turns logging
// off again afterwards.
#pragma once

#include <algorithm>
#include <string>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "support/temp_dir.h"
#include "win32/win32_testing.h"

namespace test_support {

class ProgramFolder {
public:
    ProgramFolder() {
        DiscardLogFile();
        win32_testing::SetModuleFileName(dir_.Path() + "/Velkan.exe");
        SetCurrentDirectoryToExe();
    }
    ~ProgramFolder() {
        DiscardLogFile();
        win32_testing::SetModuleFileName("");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The POSIX path of the folder and of a file in it.
    const std::string& Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    // The folder as the engine sees it ("\" separators).
    std::string WindowsPath() const { return ToWindowsPath(dir_.Path()); }

    static std::string ToWindowsPath(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    TempDir dir_;
};

} // namespace test_support
