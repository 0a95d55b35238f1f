// The files our fake Susie plug-ins read (tests/support/fake_plugin.cpp): a magic, a script
// saying what GetPicture hands back, then the bytes of both handles. Tests write them with
// MakeFakePicture; every file is padded to at least 2048 bytes, the smallest the loader takes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace fake_plugin {

inline constexpr char kMagic[8] = {'F', 'A', 'K', 'E', 'S', 'P', 'I', '1'};

enum Flags : std::uint32_t {
    kForeignInfo = 1,      // *info is an address LocalAlloc never gave out
    kForeignBits = 2,      // likewise *bits
    kFixedHandles = 4,     // LMEM_FIXED handles in place of moveable ones
    kHandlesOnFailure = 8, // hand the handles out even with a nonzero result
    kNullInfo = 16,        // *info stays null
    kNullBits = 32,        // *bits stays null
};

// After the magic: six little-endian words, then infoLength bytes of info, then bitsLength
// bytes of bits.
struct Script {
    std::int32_t result = 0;     // what GetPicture returns
    std::uint32_t infoAlloc = 0; // LocalAlloc size of the info handle (>= infoLength)
    std::uint32_t bitsAlloc = 0; // LocalAlloc size of the bits handle (>= bitsLength)
    std::uint32_t flags = 0;
    std::uint32_t infoLength = 0;
    std::uint32_t bitsLength = 0;
};
inline constexpr std::size_t kScriptBytes = sizeof(kMagic) + 6 * 4;

inline std::uint32_t ReadWord(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A file that the plug-in answers with `info` and `bits` (allocations of their own sizes
// unless the script says otherwise).
inline std::string MakeFakePicture(Script script, const std::string& info,
                                   const std::string& bits) {
    script.infoLength = static_cast<std::uint32_t>(info.size());
    script.bitsLength = static_cast<std::uint32_t>(bits.size());
    if (script.infoAlloc == 0) script.infoAlloc = script.infoLength;
    if (script.bitsAlloc == 0) script.bitsAlloc = script.bitsLength;
    std::string file(kMagic, sizeof(kMagic));
    for (std::uint32_t word :
         {static_cast<std::uint32_t>(script.result), script.infoAlloc, script.bitsAlloc,
          script.flags, script.infoLength, script.bitsLength}) {
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>(word >> (8 * i));
    }
    file += info;
    file += bits;
    if (file.size() < 2048) file.resize(2048, '\0');
    return file;
}

} // namespace fake_plugin
