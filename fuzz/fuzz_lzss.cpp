// DecodeLzss on arbitrary packed bytes, checked against the plain ring decoder, and
// EncodeLzss/DecodeLzss round trips.
// Input: 3 bytes of unpacked size (little-endian, cut to below 1 MiB), then the packed
// bytes. The packed bytes sit in a heap block of exactly their size and the output in
// one of exactly the unpacked size, so that any access beyond either shows.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame/lzss.h"
#include "support/lzss_reference.h"

namespace {

constexpr std::size_t kSizeBytes = 3;
constexpr std::uint32_t kMaxUnpacked = (1u << 20) - 1;

void DecodeArbitrary(const std::uint8_t* data, std::size_t size) {
    if (size < kSizeBytes) {
        return;
    }
    const std::uint32_t unpacked = (data[0] | (data[1] << 8) | (data[2] << 16)) & kMaxUnpacked;
    const std::size_t packedSize = size - kSizeBytes;
    std::unique_ptr<BYTE[]> packed(new BYTE[packedSize]);
    std::memcpy(packed.get(), data + kSizeBytes, packedSize);
    std::unique_ptr<BYTE[]> out(new BYTE[unpacked]);
    BYTE* outPointer = out.get();
    const int result = DecodeLzss(packed.get(), static_cast<DWORD>(packedSize), &outPointer,
                                  static_cast<int>(unpacked), nullptr);
    if (outPointer != out.get() || (unpacked == 0 && result != 0)) {
        std::abort();
    }
    const test_support::LzssReference expected =
        test_support::DecodeLzssThroughRing(packed.get(), packedSize, unpacked);
    if (result != expected.result ||
        (!expected.out.empty() &&
         std::memcmp(out.get(), expected.out.data(), expected.out.size()) != 0)) {
        std::fprintf(stderr, "DecodeLzss differs from the ring decoder (%u bytes)\n", unpacked);
        std::abort();
    }
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<BYTE[]> in(new BYTE[size]);
    std::memcpy(in.get(), data, size);
    BYTE* packed = nullptr;
    DWORD packedSize = 0;
    const int result = EncodeLzss(in.get(), &packed, static_cast<int>(size), &packedSize, nullptr);
    if (result == 0) {
        if (packed != nullptr) {
            std::abort();
        }
        return;
    }
    if (packed == nullptr ||
        static_cast<std::int64_t>(packedSize) >= static_cast<std::int64_t>(size) - 8) {
        std::abort();
    }
    std::unique_ptr<BYTE[]> exact(new BYTE[packedSize]);
    std::memcpy(exact.get(), packed, packedSize);
    VirtualFree(packed, 0, MEM_RELEASE);
    std::unique_ptr<BYTE[]> out(new BYTE[size]);
    BYTE* outPointer = out.get();
    if (DecodeLzss(exact.get(), packedSize, &outPointer, static_cast<int>(size), nullptr) != 1 ||
        std::memcmp(out.get(), data, size) != 0) {
        std::fprintf(stderr, "LZSS round trip differs (%zu bytes)\n", size);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodeArbitrary(data, size);
    RoundTrip(data, size);
    return 0;
}
