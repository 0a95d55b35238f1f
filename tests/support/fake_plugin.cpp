// A fake Susie plug-in for the tests, built in several roles (FAKE_PLUGIN_ROLE):
//   1 script       claims files that start with the fake magic and hands back what the
//                  file's script says (fake_plugin_script.h)
//   2 fail         claims the same files and always fails
//   3 unsupported  claims nothing
//   4 no-picture   claims them but has no GetPicture export

#include <cstring>

#include "fake_plugin_script.h"
#include "plugin_exports.h"

namespace {

// A null head counts as no match; otherwise `head` must point to at least the eight bytes of the
// magic, since memcmp has no length to check against.
bool IsFakeFile(const unsigned char* head) {
    return head != nullptr &&
           std::memcmp(head, fake_plugin::kMagic, sizeof(fake_plugin::kMagic)) == 0;
}

// LPTR and LHND both zero the block, so when `size` exceeds `length` the rest reads as zeros: size
// 40 with length 16 copies 16 bytes and leaves 24 zeros. A `size` below `length` cuts the copy
// short. Not freed here: the handle goes out through GetPicture.
[[maybe_unused]] HLOCAL Allocate(std::uint32_t size, bool fixed, const unsigned char* bytes,
                                 std::uint32_t length) {
    const HLOCAL handle = LocalAlloc(fixed ? LPTR : LHND, size);
    if (handle == nullptr) return nullptr;
    // A moveable handle is not an address and has to be locked to get one; for a fixed block the
    // lock gives back the same pointer.
    void* block = LocalLock(handle);
    std::memcpy(block, bytes, length < size ? length : size);
    LocalUnlock(handle);
    return handle;
}

} // namespace

extern "C" {

int IsSupported(LPCSTR /*fileName*/, LONG_PTR head) {
#if FAKE_PLUGIN_ROLE == 3
    (void)head;
    return 0;
#else
    return IsFakeFile(reinterpret_cast<const unsigned char*>(head)) ? 1 : 0;
#endif
}

#if FAKE_PLUGIN_ROLE != 4
int GetPicture(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info, HLOCAL* bits,
               SusieProgress /*progress*/, LONG_PTR /*data*/) {
    if ((flags & SPI_INPUT_MASK) != SPI_INPUT_MEMORY || info == nullptr || bits == nullptr) {
        return SPI_NO_FUNCTION;
    }
#if FAKE_PLUGIN_ROLE == 2
    (void)buffer;
    (void)length;
    return SPI_OUT_OF_ORDER;
#else
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
    // The length is tested first, so the magic and the six words, 32 bytes together, are there
    // before they are read.
    if (length < static_cast<LONG_PTR>(fake_plugin::kScriptBytes) || !IsFakeFile(bytes)) {
        return SPI_NOT_SUPPORT;
    }
    const unsigned char* words = bytes + sizeof(fake_plugin::kMagic);
    fake_plugin::Script script;
    script.result = static_cast<std::int32_t>(fake_plugin::ReadWord(words));
    script.infoAlloc = fake_plugin::ReadWord(words + 4);
    script.bitsAlloc = fake_plugin::ReadWord(words + 8);
    script.flags = fake_plugin::ReadWord(words + 12);
    script.infoLength = fake_plugin::ReadWord(words + 16);
    script.bitsLength = fake_plugin::ReadWord(words + 20);
    const unsigned char* infoBytes = bytes + fake_plugin::kScriptBytes;
    const unsigned char* bitsBytes = infoBytes + script.infoLength;
    // Only files that are too short are refused. With infoLength 40 and bitsLength 12 the file
    // needs 32 + 40 + 12 = 84 bytes, and padding after them is ignored.
    if (fake_plugin::kScriptBytes + std::size_t{script.infoLength} + script.bitsLength >
        static_cast<std::size_t>(length)) {
        return SPI_OUT_OF_ORDER;
    }
    // Leaves *info and *bits as the caller set them.
    if (script.result != SPI_SUCCESS && (script.flags & fake_plugin::kHandlesOnFailure) == 0) {
        return script.result;
    }
    // Static, so the address stays valid after the return; `bits` gets the second half, so the two
    // foreign handles differ.
    static unsigned char foreign[64];
    const bool fixed = (script.flags & fake_plugin::kFixedHandles) != 0;
    *info = (script.flags & fake_plugin::kNullInfo) != 0 ? nullptr
            : (script.flags & fake_plugin::kForeignInfo) != 0
                ? static_cast<HLOCAL>(foreign)
                : Allocate(script.infoAlloc, fixed, infoBytes, script.infoLength);
    *bits = (script.flags & fake_plugin::kNullBits) != 0 ? nullptr
            : (script.flags & fake_plugin::kForeignBits) != 0
                ? static_cast<HLOCAL>(foreign + 32)
                : Allocate(script.bitsAlloc, fixed, bitsBytes, script.bitsLength);
    return script.result;
#endif
}
#endif

} // extern "C"
