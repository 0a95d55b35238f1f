// The LZSS format decoded the plain way, to check the engine's decoder against: the
// 4096-byte ring (zero-filled, first write at 4080), one byte at a time, every byte entering
// the ring before the next one is read. Header-only: the fuzz target uses it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

struct LzssReference {
    int result = 0;                // 1 when `size` bytes were produced, 0 when the input ended
    std::vector<std::uint8_t> out; // the bytes produced, at most `size`
};

inline LzssReference DecodeLzssThroughRing(const std::uint8_t* packed, std::size_t packedSize,
                                           std::size_t size) {
    LzssReference decoded;
    if (size == 0) return decoded;
    std::array<std::uint8_t, 4096> ring{};
    unsigned r = 4080;
    std::size_t at = 0;
    const auto put = [&](std::uint8_t c) {
        decoded.out.push_back(c);
        ring[r] = c;
        r = (r + 1) & 4095;
        return decoded.out.size() == size;
    };
    for (;;) {
        if (at == packedSize) return decoded;
        const unsigned flags = packed[at++];
        for (int bit = 0; bit < 8; ++bit) {
            if (flags & (1u << bit)) {
                if (at == packedSize) return decoded;
                if (put(packed[at++])) {
                    decoded.result = 1;
                    return decoded;
                }
                continue;
            }
            if (packedSize - at < 2) return decoded;
            const unsigned position = ((packed[at + 1] & 0xF0u) << 4) | packed[at];
            const unsigned length = (packed[at + 1] & 0x0Fu) + 3;
            at += 2;
            for (unsigned k = 0; k < length; ++k) {
                if (put(ring[(position + k) & 4095])) {
                    decoded.result = 1;
                    return decoded;
                }
            }
        }
    }
}

} // namespace test_support
