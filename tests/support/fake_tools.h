// Stand-ins for the desktop's programs (xdg-open, zenity): small shell scripts in a folder
// of their own, which becomes the whole PATH for the lifetime of the object. A program
// that was not added is then not installed.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace test_support {

class FakeTools {
public:
    FakeTools() {
        const char* path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        oldPath_ = path != nullptr ? path : "";
        setenv("PATH", dir_.Path().c_str(), 1);
    }
    ~FakeTools() {
        if (hadPath_) {
            setenv("PATH", oldPath_.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

    // Installs `name` as a /bin/sh script with `body`. Its arguments, one a line, land in
    // ArgumentsFile(name) when the body starts with RecordArguments(name).
    bool Add(const std::string& name, const std::string& body) {
        const std::string path = dir_.File(name);
        return WriteFileBytes(path, "#!/bin/sh\n" + body + "\n") && chmod(path.c_str(), 0755) == 0;
    }
    std::string RecordArguments(const std::string& name) const {
        return "printf '%s\\n' \"$@\" > '" + ArgumentsFile(name) + "'\n";
    }
    std::string ArgumentsFile(const std::string& name) const { return dir_.File(name + ".args"); }
    // The recorded arguments, or nothing when the program never ran.
    std::optional<std::string> Arguments(const std::string& name) const {
        return ReadFileBytes(ArgumentsFile(name));
    }

private:
    TempDir dir_;
    bool hadPath_ = false;
    std::string oldPath_;
};

} // namespace test_support
