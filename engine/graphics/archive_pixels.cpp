// Texel conversion between the archive's texel types: four channels in every type, 4-bit,
// 8-bit, 16-bit or float (formats/qix.h), converted channel by channel.

#include <cstdint>
#include <cstring>

#include "formats/qix.h"
#include "graphics/graphic_loader.h"

namespace {

// The values index kMax and kScale in Convert. kFloat has no entry in either table and so must
// stay after the integer widths.
enum Width : int { k4Bit = 0, k8Bit = 1, k16Bit = 2, kFloat = 3 };

// Texels converted between two progress calls: 5000 texels run as 2048, 2048 and 904, with three
// calls.
constexpr int kProgressTexels = 2048;

// One channel on its way: an integer for the integer widths, a float for kFloat.
struct Channel {
    std::uint32_t integer = 0;
    float real = 0.0f;
};

// float -> int as the x86 conversion gives it: truncated toward zero; NaN and values out of
// the int range become 0x80000000 (whose low bits, all that is kept, are 0).
std::int32_t Truncate(float value) {
    // The test is negated so that NaN, which fails every comparison, takes this branch too. The
    // lower bound is the next float below -2^31, which lets -2^31 itself through; outside these
    // bounds the cast would be undefined.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

void ReadTexel(int width, const std::uint8_t* texel, Channel (&c)[4]) {
    switch (width) {
    case k4Bit: {
        // The low byte comes first and channel 0 sits in the top four bits: bytes 34 12 (hex) form
        // 0x1234, giving channels 1, 2, 3, 4.
        const std::uint32_t word = texel[0] | texel[1] << 8;
        for (int i = 0; i < 4; ++i)
            c[i].integer = (word >> (12 - 4 * i)) & 0xF;
        break;
    }
    case k8Bit:
        for (int i = 0; i < 4; ++i)
            c[i].integer = texel[i];
        break;
    case k16Bit:
        for (int i = 0; i < 4; ++i)
            c[i].integer = static_cast<std::uint32_t>(texel[2 * i] | texel[2 * i + 1] << 8);
        break;
    default:
        std::memcpy(&c[0].real, texel, 4);
        std::memcpy(&c[1].real, texel + 4, 4);
        std::memcpy(&c[2].real, texel + 8, 4);
        std::memcpy(&c[3].real, texel + 12, 4);
        break;
    }
}

// The conversion table (integer division; single-precision multipliers).
Channel Convert(int from, int to, Channel v) {
    // Past this line at most one side is kFloat, so the table lookups below stay within their
    // three entries.
    if (from == to) return v;
    constexpr std::uint32_t kMax[] = {15, 255, 65535};
    constexpr float kScale[] = {0.06666667f, 0.003921569f, 0.000015259022f};
    Channel out;
    if (from == kFloat) {
        // The product is truncated, so 0.5 to 8 bits gives 127. The mask keeps low bits and does
        // not clamp: 2.0 gives 510, stored as 254.
        out.integer =
            static_cast<std::uint32_t>(Truncate(v.real * static_cast<float>(kMax[to]))) & kMax[to];
    } else if (to == kFloat) {
        out.real = static_cast<float>(v.integer) * kScale[from];
    } else {
        // Multiplying first keeps the precision: 4-bit 7 becomes 7 * 255 / 15 = 119, and 8-bit 200
        // becomes 11 in 4 bits. The largest product, 65535 * 255, fits 32 bits.
        out.integer = v.integer * kMax[to] / kMax[from];
    }
    return out;
}

// Mirrors ReadTexel's layouts. The 4-bit case does not mask its channels, so each must already be
// at most 15, as Convert leaves them; a larger one would spill into its neighbour.
void WriteTexel(int width, const Channel (&c)[4], std::uint8_t* texel) {
    switch (width) {
    case k4Bit: {
        const std::uint32_t word =
            c[0].integer << 12 | c[1].integer << 8 | c[2].integer << 4 | c[3].integer;
        texel[0] = static_cast<std::uint8_t>(word);
        texel[1] = static_cast<std::uint8_t>(word >> 8);
        break;
    }
    case k8Bit:
        for (int i = 0; i < 4; ++i)
            texel[i] = static_cast<std::uint8_t>(c[i].integer);
        break;
    case k16Bit:
        for (int i = 0; i < 4; ++i) {
            texel[2 * i] = static_cast<std::uint8_t>(c[i].integer);
            texel[2 * i + 1] = static_cast<std::uint8_t>(c[i].integer >> 8);
        }
        break;
    default:
        for (int i = 0; i < 4; ++i)
            std::memcpy(texel + 4 * i, &c[i].real, 4);
        break;
    }
}

} // namespace

// Bad arguments return without touching the output or calling progress. The caller owns the buffer
// at *dst, which must have room for width * height texels of dstType; the pointer itself is not
// changed.
void CGraphicLoader::ConvertArchivePixels(int width, int height, int srcType, const void* src,
                                          int dstType, void** dst, ProgressCallback progress) {
    namespace qix = formats::qix;
    const auto kTypes = static_cast<int>(qix::kTypeCount);
    if (srcType < 0 || srcType >= kTypes || dstType < 0 || dstType >= kTypes || src == nullptr ||
        dst == nullptr || *dst == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Types that differ by kPacked share a channel width. The source is read as plain texels
    // either way, so a packed stream must be decoded before the call.
    const int from = srcType % static_cast<int>(qix::kPacked);
    const int to = dstType % static_cast<int>(qix::kPacked);
    const std::size_t srcBytes = qix::TexelBytes(static_cast<std::uint32_t>(srcType));
    const std::size_t dstBytes = qix::TexelBytes(static_cast<std::uint32_t>(dstType));
    const auto* in = static_cast<const std::uint8_t*>(src);
    auto* out = static_cast<std::uint8_t*>(*dst);
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

    for (std::size_t done = 0; done < texels; done += kProgressTexels) {
        const std::size_t count = texels - done < kProgressTexels ? texels - done : kProgressTexels;
        if (from == to) {
            // Every channel copied: the texels are the same bytes.
            std::memcpy(out + done * dstBytes, in + done * srcBytes, count * srcBytes);
        } else {
            for (std::size_t i = done; i < done + count; ++i) {
                Channel c[4];
                ReadTexel(from, in + i * srcBytes, c);
                for (Channel& channel : c)
                    channel = Convert(from, to, channel);
                WriteTexel(to, c, out + i * dstBytes);
            }
        }
        if (progress != nullptr) progress(0);
    }
}
