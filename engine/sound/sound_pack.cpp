/*
 * Walks the pack from entry to entry through the caller's reader, stepping over the data, until a
 * name matches or the pack runs out. A bad file header is reported apart from a missing entry, and
 * the result record is written only on success.
 */
#include "sound/sound_pack.h"

#include <cstring>
#include <string_view>

#include "formats/qwx.h"

PackLookup FindSoundPackEntry(std::uint64_t packBytes, PackReader read, void* context,
                              const char* name, SoundPackEntry* entry) {
    namespace qwx = formats::qwx;
    std::uint8_t magic[qwx::kFileHeaderBytes];
    if (read(context, 0, magic, sizeof magic) == 0 || !qwx::IsFileHeader(magic, sizeof magic)) {
        return PackLookup::kInvalid;
    }
    const std::string_view wanted = name != nullptr ? name : "";
    std::uint64_t offset = qwx::kFileHeaderBytes;
    std::uint8_t bytes[qwx::kEntryHeaderBytes];
    while (offset <= packBytes && packBytes - offset >= qwx::kEntryHeaderBytes) {
        if (read(context, offset, bytes, sizeof bytes) == 0) {
            return PackLookup::kMissing;
        }
        const qwx::EntryHeader header = qwx::DecodeEntryHeader(bytes);
        const std::uint64_t data = offset + qwx::kEntryHeaderBytes;
        // This cannot wrap below zero: the loop condition has shown that the header fits, so data
        // is at most packBytes.
        if (header.dataSize > packBytes - data) {
            return PackLookup::kMissing;
        }
        if (qwx::EntryName(header) == wanted) {
            if (header.dataSize == 0) {
                return PackLookup::kMissing;
            }
            entry->dataOffset = data;
            entry->dataSize = header.dataSize;
            // The format starts at 32 + 4 = 36, and its 18 bytes reach the end of the 54-byte
            // header.
            std::memcpy(&entry->format, bytes + qwx::kNameBytes + 4, sizeof entry->format);
            return PackLookup::kFound;
        }
        offset = data + header.dataSize;
    }
    return PackLookup::kMissing;
}
