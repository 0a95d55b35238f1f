// A fresh folder under $TMPDIR for one test, removed with everything in it at the end.
#pragma once

#include <string>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(const std::string& name) const;
    // File(name) as a Windows path: every "/" a "\".
    std::string WindowsFile(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace test_support
