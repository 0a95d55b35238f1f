// The loader: segments from Standard MIDI files in memory or on disk.

#include <cstdio>
#include <string>
#include <vector>

#include "objects.h"
#include "win32/platform_text.h"

namespace dmusic_internal {
namespace {

// The size of DMUS_OBJECTDESC in a 32-bit program.
constexpr DWORD kObjectDescriptionSize32 = 848;
// Larger files are refused rather than read: no MIDI piece comes near.
constexpr long kLargestFile = 16L << 20;
// The longest wide path looked at.
constexpr std::size_t kLongestPath = 32767;

// The new segment holds one reference of its own, QueryInterface adds the caller's, and the
// Release after it drops the first. When the interface is not answered, that Release is the last
// one and deletes the segment, so a failure leaves nothing behind.
HRESULT MakeSegment(const std::uint8_t* bytes, std::size_t size, REFIID interfaceId,
                    void** result) {
    std::optional<Sequence> sequence = ParseStandardMidiFile(bytes, size);
    if (!sequence) {
        return DMUS_E_UNSUPPORTED_STREAM;
    }
    auto* segment = new Segment(std::move(*sequence));
    const HRESULT answered = segment->QueryInterface(interfaceId, result);
    segment->Release();
    return answered;
}

// The failure code means something only when this returns false; after a successful read it still
// holds DMUS_E_LOADER_FAILEDOPEN. An empty file counts as read and leaves it to the parser to
// judge zero bytes.
bool ReadFile(const std::string& cp932Path, std::vector<std::uint8_t>& bytes, HRESULT& failure) {
    std::FILE* file = crt_fopen(cp932Path.c_str(), "rb");
    if (file == nullptr) {
        failure = DMUS_E_LOADER_FAILEDOPEN;
        return false;
    }
    // Stays -1 when the seek fails, and ftell gives -1 for its own failure, so both miss the size
    // test below and end as a failed open.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    bool read = false;
    failure = DMUS_E_LOADER_FAILEDOPEN;
    // Checked before the resize, so an oversized file costs no memory: 16777216 bytes still pass,
    // one more is refused.
    if (size > kLargestFile) {
        failure = DMUS_E_UNSUPPORTED_STREAM;
    } else if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(size));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}

} // namespace

HRESULT Loader::GetObject(DMUS_OBJECTDESC* description, REFIID interfaceId, void** result) {
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    *result = nullptr;
    if (description == nullptr || (description->dwSize != sizeof(DMUS_OBJECTDESC) &&
                                   description->dwSize != kObjectDescriptionSize32)) {
        return E_INVALIDARG;
    }
    const DWORD valid = description->dwValidData;
    if ((valid & DMUS_OBJ_CLASS) == 0 || description->guidClass != CLSID_DirectMusicSegment) {
        return DMUS_E_LOADER_NOCLASSID;
    }
    // Memory is the one source read here, and it wins when the stream flag is set too. A stream
    // alone is unsupported; neither flag counts as no file named.
    if ((valid & DMUS_OBJ_MEMORY) == 0) {
        return (valid & DMUS_OBJ_STREAM) != 0 ? DMUS_E_UNSUPPORTED_STREAM
                                              : DMUS_E_LOADER_NOFILENAME;
    }
    // The length is signed: it must be positive before the cast, which would turn -1 into an
    // enormous size.
    if (description->pbMemData == nullptr || description->llMemLength <= 0) {
        return E_INVALIDARG;
    }
    return MakeSegment(description->pbMemData, static_cast<std::size_t>(description->llMemLength),
                       interfaceId, result);
}

HRESULT Loader::LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                                   void** result) {
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    *result = nullptr;
    if (classId != CLSID_DirectMusicSegment) {
        return DMUS_E_LOADER_NOCLASSID;
    }
    if (filePath == nullptr || filePath[0] == 0) {
        return DMUS_E_LOADER_NOFILENAME;
    }
    std::size_t length = 0;
    // The bound ends the scan after 32767 units even when no terminator has turned up.
    while (length < kLongestPath && filePath[length] != 0) {
        ++length;
    }
    // The file layer takes CP932 Windows paths.
    bool lossless = true;
    const std::string path = win32_internal::Utf8ToCp932(
        win32_internal::Utf16ToUtf8(std::u16string_view(filePath, length)), &lossless);
    // A path that CP932 cannot hold exactly could name a different file once converted, so it is
    // never opened.
    if (!lossless) {
        return DMUS_E_LOADER_FAILEDOPEN;
    }
    std::vector<std::uint8_t> bytes;
    HRESULT failure = S_OK;
    if (!ReadFile(path, bytes, failure)) {
        return failure;
    }
    return MakeSegment(bytes.data(), bytes.size(), interfaceId, result);
}

} // namespace dmusic_internal
