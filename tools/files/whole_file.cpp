/*
 * Reads a whole file into memory or writes one out, reporting failure through a bool and a short
 * text. Both read overloads share one template, which asks the file system for type and size
 * before it opens anything, then checks that the bytes read match that size.
 */
#include "files/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace velkan::files {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Works for containers of one-byte elements. A failure before the resize leaves bytes as it was; a
// failed read empties it.
template <typename Bytes> bool ReadInto(const std::string& path, Bytes& bytes, std::string& fault) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // This test comes before the error test because a missing file can set error as well, and
    // would then be reported as unreadable.
    if (status.type() == fs::file_type::not_found) {
        fault = "missing";
        return false;
    }
    if (error || status.type() != fs::file_type::regular) {
        fault = error ? "cannot be read" : "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        fault = "cannot be read";
        return false;
    }
    // Checked before the resize, so an oversized file never costs its memory. Exactly 1073741824
    // bytes still passes.
    if (size > kMaxWholeFileBytes) {
        fault = std::to_string(size) + " bytes, larger than any file of the game";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        fault = "cannot be read";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // The file must still hold exactly what the file system said: not less, and no more.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fgetc(file.get()) != EOF || std::ferror(file.get())) {
        // Reached by a file that shrank, one that grew, or a read error, which fgetc also reports
        // as EOF. An empty file passes with no bytes.
        bytes.clear();
        fault = "cannot be read";
        return false;
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& fault) {
    return ReadInto(path, bytes, fault);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& fault) {
    return ReadInto(path, bytes, fault);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ignored; // a folder that cannot be made shows as a file that cannot be opened
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here. The file is closed after
    // a short write too.
    if (file != nullptr && std::fclose(file) != 0) written = false;
    if (!written) error = "cannot write " + path;
    return written;
}

} // namespace velkan::files
