/*
 * Makes a uniquely named folder on construction, deletes it with its contents on destruction, and
 * builds paths inside it in between.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test_support {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velkan-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::WindowsFile(const std::string& name) const {
    std::string path = File(name);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

}  // namespace test_support
