#include "image/qix_writer.h"

#include <cstdio>

#include "frame/lzss.h"

namespace velkan::image {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

QixEntry MakeQixEntry(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& bgra) {
    QixEntry entry;
    entry.name = name;
    entry.width = static_cast<std::uint32_t>(width);
    entry.height = static_cast<std::uint32_t>(height);
    BYTE* packed = nullptr;
    DWORD packedSize = 0;
    const int size = static_cast<int>(bgra.size());
    if (size > 0 && EncodeLzss(bgra.data(), &packed, size, &packedSize, nullptr) == 1 &&
        packed != nullptr && packedSize < static_cast<DWORD>(size)) {
        entry.type = kTexelPacked;
        entry.stored.assign(packed, packed + packedSize);
    } else {
        entry.type = kTexelRaw;
        entry.stored = bgra;
    }
    if (packed != nullptr) VirtualFree(packed, 0, MEM_RELEASE);
    return entry;
}

bool IsValidEntryName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') return false;
        if (c == '\0') return false;
    }
    return true;
}

bool WriteQix(const std::string& path, const std::vector<QixEntry>& entries, std::string& error) {
    std::vector<std::uint8_t> header;
    for (const QixEntry& e : entries) {
        if (!IsValidEntryName(e.name)) {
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
    static const std::uint8_t kMagic[8] = {'Q', 'I', 'X', 0, 0, 0, 0, 0};
    bool ok = std::fwrite(kMagic, 1, 8, f) == 8;
    for (const QixEntry& e : entries) {
        if (!ok) break;
        header.assign(16, 0);
        for (size_t i = 0; i < e.name.size(); ++i)
            header[i] = static_cast<std::uint8_t>(e.name[i]);
        PutU32(header, e.width);
        PutU32(header, e.height);
        PutU32(header, e.type);
        PutU32(header, static_cast<std::uint32_t>(e.stored.size()));
        ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
             std::fwrite(e.stored.data(), 1, e.stored.size(), f) == e.stored.size();
    }
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace velkan::image
