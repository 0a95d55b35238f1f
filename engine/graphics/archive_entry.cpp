// Reading one entry of the image archive (formats/qix.h). The search walks the entry
// headers from the start of the file; every size read from the file is checked against the
// file's own size before it is used, so a damaged archive ends the search instead of
// seeking backwards, and never makes the reader allocate or read more than the file holds.

#include <cstdio>

#include "formats/qix.h"
#include "frame/lzss.h"
#include "graphics/graphic_loader.h"

namespace {

void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

class ArchiveFile {
public:
    explicit ArchiveFile(const char* path)
        : file_(path != nullptr ? crt_fopen(path, "rb") : nullptr) {}
    ~ArchiveFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    std::FILE* get() const { return file_; }

    // The file's size in bytes; -1 when it cannot be told. The position goes back to the
    // start.
    long long Size() const {
        if (std::fseek(file_, 0, SEEK_END) != 0) return -1;
        const long long size = std::ftell(file_);
        if (std::fseek(file_, 0, SEEK_SET) != 0) return -1;
        return size;
    }

private:
    std::FILE* file_;
};

// Whether the size fields of a header describe an entry the loader takes.
bool IsUsable(const formats::qix::EntryHeader& header) {
    return header.width != 0 && header.height != 0 &&
           header.width <= static_cast<std::uint32_t>(CGraphicLoader::kMaxArchiveSide) &&
           header.height <= static_cast<std::uint32_t>(CGraphicLoader::kMaxArchiveSide) &&
           std::uint64_t{header.width} * header.height <=
               static_cast<std::uint64_t>(CGraphicLoader::kMaxArchiveTexels) &&
           header.type < formats::qix::kTypeCount;
}

} // namespace

int CGraphicLoader::GetArchiveDataSize(int width, int height, int type) {
    if (width <= 0 || height <= 0 || type < 0 || width > kMaxArchiveSide ||
        height > kMaxArchiveSide || static_cast<long long>(width) * height > kMaxArchiveTexels) {
        return 0;
    }
    return static_cast<int>(formats::qix::DecodedSize(static_cast<std::uint32_t>(width),
                                                      static_cast<std::uint32_t>(height),
                                                      static_cast<std::uint32_t>(type)));
}

int CGraphicLoader::IsArchiveCompressed(int type) {
    return type >= 0 && formats::qix::IsPacked(static_cast<std::uint32_t>(type)) ? 1 : 0;
}

int CGraphicLoader::ReadArchiveEntry(const char* archivePath, const char* name, int* width,
                                     int* height, void** data, int* type,
                                     ProgressCallback progress) {
    namespace qix = formats::qix;
    if (name == nullptr) return 0;
    const ArchiveFile archive(archivePath);
    std::FILE* file = archive.get();
    if (file == nullptr) return 0;
    const long long fileSize = archive.Size();
    std::uint8_t fileHeader[qix::kFileHeaderBytes] = {};
    if (fileSize < 0 || std::fread(fileHeader, 1, sizeof(fileHeader), file) != sizeof(fileHeader) ||
        !qix::IsFileHeader(fileHeader, sizeof(fileHeader))) {
        return 0;
    }
    Step(progress);

    // The search: `position` is where the next header starts.
    long long position = static_cast<long long>(qix::kFileHeaderBytes);
    qix::EntryHeader header;
    for (;;) {
        std::uint8_t bytes[qix::kEntryHeaderBytes] = {};
        if (std::fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) return 0;
        position += static_cast<long long>(qix::kEntryHeaderBytes);
        header = qix::DecodeEntryHeader(bytes);
        // An entry whose bytes run past the end of the file ends the search (found or not).
        if (header.storedSize > fileSize - position) return 0;
        if (qix::EntryName(header) == name) break;
        if (std::fseek(file, static_cast<long>(header.storedSize), SEEK_CUR) != 0) return 0;
        position += header.storedSize;
        Step(progress);
    }

    if (!IsUsable(header)) return 0;
    const int size =
        GetArchiveDataSize(static_cast<int>(header.width), static_cast<int>(header.height),
                           static_cast<int>(header.type));
    const bool packed = qix::IsPacked(header.type);
    // Raw texels are stored whole; a packed stream holds at least one flag byte.
    if (packed ? header.storedSize == 0 : header.storedSize < static_cast<std::uint32_t>(size)) {
        return 0;
    }
    if (width != nullptr) *width = static_cast<int>(header.width);
    if (height != nullptr) *height = static_cast<int>(header.height);
    if (type != nullptr) *type = static_cast<int>(header.type);
    Step(progress);
    if (data == nullptr) return size;
    if (*data == nullptr) return 0;

    if (packed) {
        // The stored stream into whole pages, then unpacked into the caller's buffer; the
        // decoder reads no further than the stored size and fails when the stream ends
        // before the texels do.
        const SIZE_T blockBytes = (SIZE_T{header.storedSize} + 4095) / 4096 * 4096;
        auto* block =
            static_cast<BYTE*>(VirtualAlloc(nullptr, blockBytes, MEM_COMMIT, PAGE_READWRITE));
        if (block == nullptr) return 0;
        const bool read = std::fread(block, 1, header.storedSize, file) == header.storedSize;
        Step(progress);
        auto* out = static_cast<BYTE*>(*data);
        const bool decoded = read && DecodeLzss(block, header.storedSize, &out, size, nullptr) == 1;
        VirtualFree(block, 0, MEM_RELEASE);
        if (!decoded) return 0;
    } else if (std::fread(*data, 1, static_cast<std::size_t>(size), file) !=
               static_cast<std::size_t>(size)) {
        return 0;
    }
    Step(progress);
    return size;
}
