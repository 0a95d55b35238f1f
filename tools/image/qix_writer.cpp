/*
 * Builds archive entries and writes them to disk. MakeQixEntry picks the stored form and records
 * it in the type field, and WriteQix checks the whole list, then writes the file header followed
 * by each entry's header and its stored bytes, in list order.
 */
#include "image/qix_writer.h"

#include <cstdio>

#include "frame/lzss.h"

namespace velkan::image {

QixEntry MakeQixEntry(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& bgra) {
    QixEntry entry;
    entry.name = name;
    entry.width = static_cast<std::uint32_t>(width);
    entry.height = static_cast<std::uint32_t>(height);
    BYTE* packed = nullptr;
    DWORD packedSize = 0;
    const int size = static_cast<int>(bgra.size());
    // Packing has to succeed and save at least one byte. A result as long as the input counts as
    // no gain and goes to the raw branch, as does an empty picture, which skips the coder.
    if (size > 0 && EncodeLzss(bgra.data(), &packed, size, &packedSize, nullptr) == 1 &&
        packed != nullptr && packedSize < static_cast<DWORD>(size)) {
        entry.type = kTexelPacked;
        entry.stored.assign(packed, packed + packedSize);
    } else {
        entry.type = kTexelRaw;
        entry.stored = bgra;
    }
    // The coder hands over a buffer that is released here with VirtualFree. This sits after both
    // branches because a packed result that was too long must be released too, and after the
    // assign because that reads from it.
    if (packed != nullptr) VirtualFree(packed, 0, MEM_RELEASE);
    return entry;
}

bool WriteQix(const std::string& path, const std::vector<QixEntry>& entries, std::string& error) {
    namespace qix = formats::qix;
    // Names and sizes are checked before fopen, since "wb" empties an existing file at once. A bad
    // entry therefore leaves the old archive as it was.
    for (const QixEntry& e : entries) {
        if (!qix::IsStorableName(e.name)) {
            error = "bad entry name \"" + e.name + "\"";
            return false;
        }
        if (e.width == 0 || e.height == 0) {
            error = "entry \"" + e.name + "\" has no size";
            return false;
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    const auto fileHeader = qix::FileHeader();
    bool ok = std::fwrite(fileHeader.data(), 1, fileHeader.size(), f) == fileHeader.size();
    for (const QixEntry& e : entries) {
        // Once a write has failed, the remaining entries are skipped, but control still reaches
        // fclose so the handle is released.
        if (!ok) break;
        qix::EntryHeader header;
        qix::SetEntryName(header, e.name);
        header.width = e.width;
        header.height = e.height;
        header.type = e.type;
        // Taken from the stored bytes, not from width and height, because a packed entry is
        // shorter than its texels.
        header.storedSize = static_cast<std::uint32_t>(e.stored.size());
        const auto bytes = qix::EncodeEntryHeader(header);
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
             std::fwrite(e.stored.data(), 1, e.stored.size(), f) == e.stored.size();
    }
    // Buffered bytes may reach the disk only at this point, so a failing close counts as a failed
    // write.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace velkan::image
