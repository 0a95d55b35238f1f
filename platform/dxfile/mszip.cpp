// MSZIP, the compression of "tzip" and "bzip" X files. After the header: a DWORD with the
// size of the whole file uncompressed (header included), then blocks to the end of the
// file, each a WORD with its uncompressed size (at most 32 KB), a WORD with the bytes that
// follow, "CK" and a raw deflate stream whose dictionary is the last 32 KB before it.

#include <zlib.h>

#include <algorithm>

#include "file_body.h"

namespace dxfile_internal {
namespace {

constexpr std::size_t kMaxBlockBytes = 32768;
constexpr std::size_t kWindowBytes = 32768;

std::uint32_t Read16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t Read32(const std::uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

class RawInflater {
public:
    RawInflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~RawInflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // Inflates one whole block of exactly `outSize` bytes, primed with `dictionary`.
    bool Block(const std::uint8_t* dictionary, std::size_t dictionarySize, const std::uint8_t* in,
               std::size_t inSize, std::uint8_t* out, std::size_t outSize) {
        if (!ready_ || inflateReset(&stream_) != Z_OK) {
            return false;
        }
        if (dictionarySize > 0 &&
            inflateSetDictionary(&stream_, dictionary, static_cast<uInt>(dictionarySize)) != Z_OK) {
            return false;
        }
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = static_cast<uInt>(inSize);
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(outSize);
        return inflate(&stream_, Z_FINISH) == Z_STREAM_END && stream_.avail_out == 0;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace

bool InflateMsZip(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>* out) {
    out->clear();
    if (size < 4) {
        return false;
    }
    const std::uint32_t total = Read32(bytes);
    if (total < kHeaderBytes) {
        return false;
    }
    const std::size_t expected = total - kHeaderBytes;
    RawInflater inflater;
    std::vector<std::uint8_t> window;
    std::size_t at = 4;
    while (at < size) {
        if (size - at < 6) {
            return false;
        }
        const std::size_t blockSize = Read16(bytes + at);
        const std::size_t packed = Read16(bytes + at + 2);
        at += 4;
        if (blockSize == 0 || blockSize > kMaxBlockBytes || packed < 2 || packed > size - at ||
            bytes[at] != 'C' || bytes[at + 1] != 'K' || blockSize > expected - out->size()) {
            return false;
        }
        // The dictionary is copied first: growing the output may move it.
        const std::size_t dictionarySize = std::min(out->size(), kWindowBytes);
        window.assign(out->end() - static_cast<std::ptrdiff_t>(dictionarySize), out->end());
        const std::size_t start = out->size();
        out->resize(start + blockSize);
        if (!inflater.Block(window.data(), window.size(), bytes + at + 2, packed - 2,
                            out->data() + start, blockSize)) {
            return false;
        }
        at += packed;
    }
    return out->size() == expected;
}

} // namespace dxfile_internal
