// BMP files: core (12-byte) and info headers of 40 bytes and more; 1, 4 and 8 bits with a
// palette, raw or RLE4/RLE8; 16 and 32 bits plain or with bit-field masks; 24 bits. Rows
// bottom-up (positive height) or top-down (negative height).
#include <algorithm>
#include <bit>
#include <cstdint>

#include "image_decoders.h"

namespace d3dx8_internal {
namespace {

// Turns the bytes of a BMP into rows of 0xAARRGGBB pixels, top row first whatever order the file
// uses. DecodeBmp drives it: ReadHeader checks the headers and brings both layouts into one
// Header, then the palette is read, and an info-only call ends once size and format are recorded.
// Pixels then come either from DecodeRle, which follows packets, or from a loop over fixed-size
// rows that uses Channel for 16 and 32 bits. Reads are preceded by a length check, so the order of
// the steps matters.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

// One channel of a bit-field mask: where it sits and how wide it is.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The width is a count of set bits, so the mask is taken to be one unbroken run: 0x07E0 gives
    // shift 5 and 6 bits.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    // The channel scaled to 0..255 (rounded); `absent` when the mask is empty.
    std::uint32_t Read(std::uint32_t pixel, std::uint32_t absent) const {
        // An empty mask must leave here, as top would be 0 and the division below would fail.
        if (bits == 0) return absent;
        // 64 bits wide because a 32-bit channel times 255 overflows 32 bits. A 5-bit value of 16
        // gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
        const std::uint64_t value = (pixel & mask) >> shift;
        const std::uint64_t top = bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
        return std::uint32_t((value * 255 + top / 2) / top);
    }
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: top-down
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    // 0 stands for the full palette of the bit depth; DecodeBmp resolves it.
    std::uint32_t colourCount = 0;
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteEntryBytes = 4;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool hasMasks = false;
};

bool ReadHeader(const std::uint8_t* data, std::size_t size, Header* h) {
    // 18 bytes cover the 14-byte file header and the size field that opens the next one.
    if (!HasBytes(size, 0, 18) || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t headerSize = ReadU32(data + 14);
    // With the whole header known to be present, the fixed offsets read in both branches need no
    // checks of their own.
    if (!HasBytes(size, 14, headerSize)) return false;
    if (headerSize == 12) {
        // Core sizes are unsigned 16-bit values, so such a picture is always bottom-up. Its
        // palette has 3-byte entries and starts at 14 + 12 = 26.
        h->width = ReadU16(data + 18);
        h->height = ReadU16(data + 20);
        h->bitCount = ReadU16(data + 24);
        h->paletteEntryBytes = 3;
        h->paletteOffset = 26;
    } else if (headerSize >= 40) {
        h->width = std::int32_t(ReadU32(data + 18));
        h->height = std::int32_t(ReadU32(data + 22));
        h->bitCount = ReadU16(data + 28);
        h->compression = ReadU32(data + 30);
        h->colourCount = ReadU32(data + 46);
        h->paletteOffset = 14 + std::uint64_t(headerSize);
        if (h->compression == kBiBitFields || h->compression == kBiAlphaBitFields) {
            // A 40-byte header is followed by the masks; larger ones hold them.
            const int maskCount = h->compression == kBiAlphaBitFields || headerSize >= 56 ? 4 : 3;
            // The masks start at 54 = 14 + 40 in either case, just past a 40-byte header or inside
            // a larger one.
            if (!HasBytes(size, 54, std::uint64_t(maskCount) * 4)) return false;
            for (int i = 0; i < maskCount; ++i)
                h->masks[i] = ReadU32(data + 54 + 4 * i);
            h->hasMasks = true;
            // Masks that follow the header push the palette back: three of them move it from 54 to
            // 66. Inside a larger header they are already counted.
            if (headerSize == 40) h->paletteOffset += std::uint64_t(maskCount) * 4;
        }
    } else {
        return false;
    }
    if (h->width <= 0 || h->height == 0) return false;
    switch (h->bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        // Run-length data must match its depth, RLE8 with 8 bits and RLE4 with 4; 1 and 24 bits
        // are accepted only uncompressed.
        if (h->compression != kBiRgb && !(h->compression == kBiRle8 && h->bitCount == 8) &&
            !(h->compression == kBiRle4 && h->bitCount == 4)) {
            return false;
        }
        break;
    case 16:
    case 32:
        // Masks are set only for the two bit-field kinds, so this also turns away run-length
        // compression at these depths.
        if (h->compression != kBiRgb && !h->hasMasks) return false;
        break;
    default:
        return false;
    }
    // RLE pictures are always stored bottom-up.
    if ((h->compression == kBiRle8 || h->compression == kBiRle4) && h->height < 0) return false;
    // Height is held in 64 bits, so negating even -2147483648 cannot overflow.
    const std::int64_t rows = h->height < 0 ? -h->height : h->height;
    return ImageSizeAllowed(std::uint64_t(h->width), std::uint64_t(rows));
}

// Names the format for the caller's information; decoding does not depend on it. Palette pictures
// of 1, 4 and 8 bits all report P8, and the six-bit green mask 0x07E0 is what tells 5-6-5 from
// 5-5-5.
D3DFORMAT FileFormat(const Header& h) {
    switch (h.bitCount) {
    case 16:
        if (!h.hasMasks) return D3DFMT_X1R5G5B5;
        if (h.masks[3] != 0) return D3DFMT_A1R5G5B5;
        return h.masks[1] == 0x07E0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
    case 24:
        return D3DFMT_R8G8B8;
    case 32:
        return h.masks[3] != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    default:
        return D3DFMT_P8;
    }
}

// Decodes run-length packets into `rows` (top row first; file row 0 is the bottom one),
// each row only as far as its last pixel: the pixels the packets skip stay transparent
// black. False when the data ends early.
bool DecodeRle(const std::uint8_t* data, std::size_t size, std::uint64_t offset, bool fourBit,
               UINT width, UINT height, const std::vector<std::uint32_t>& palette,
               std::vector<std::vector<std::uint32_t>>* rows) {
    rows->assign(height, {});
    std::uint64_t x = 0;
    std::uint64_t row = 0;
    auto put = [&](std::uint32_t index) {
        // Packets may run past the right edge or the top; those pixels are dropped while x still
        // advances.
        if (x < width && row < height) {
            std::vector<std::uint32_t>& line = (*rows)[height - 1 - row];
            if (line.size() <= x) line.resize(x + 1);
            // Indices come from a byte or half a byte, so they stay within the palette's 256
            // entries.
            line[x] = palette[index];
        }
        ++x;
    };
    std::uint64_t p = offset;
    while (row < height) {
        // Each turn consumes at least these two bytes, so the loop ends even if the row never
        // advances.
        if (!HasBytes(size, p, 2)) return false;
        const std::uint32_t count = data[p];
        const std::uint32_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i) {
                // A 4-bit run alternates the two halves of its byte: count 5 with value 0x12 gives
                // 1, 2, 1, 2, 1.
                put(fourBit ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            // The end marker may come early; rows not reached stay empty.
            return true;
        } else if (value == 2) {
            if (!HasBytes(size, p, 2)) return false;
            // A skip is unsigned and so only goes right and towards later file rows, which are
            // higher in the picture.
            x += data[p];
            row += data[p + 1];
            p += 2;
        } else {
            // Values from 3 up announce that many literal pixels. Five 4-bit pixels take (5 + 1) /
            // 2 = 3 bytes, and the position then moves on by 4.
            const std::uint64_t bytes = fourBit ? (value + 1) / 2 : value;
            if (!HasBytes(size, p, bytes)) return false;
            for (std::uint32_t i = 0; i < value; ++i) {
                const std::uint32_t byte = data[p + (fourBit ? i / 2 : i)];
                put(fourBit ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
            }
            p += (bytes + 1) & ~std::uint64_t(1); // absolute runs end on a 16-bit boundary
        }
    }
    // All rows are done without an end marker, which still counts as success.
    return true;
}

} // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out) {
    Header h;
    if (!ReadHeader(data, size, &h)) return false;
    const UINT width = UINT(h.width);
    const UINT height = UINT(h.height < 0 ? -h.height : h.height);
    const bool topDown = h.height < 0;

    // The palette of 1-, 4- and 8-bit pictures; an index beyond it reads opaque black.
    // Core headers give no count: the palette fills the room before the pixels.
    const std::uint64_t bitsOffset = ReadU32(data + 10);
    std::vector<std::uint32_t> palette(256, 0xFF000000u);
    if (h.bitCount <= 8) {
        std::uint64_t count = h.colourCount != 0 ? h.colourCount : 1u << h.bitCount;
        if (count > 256) count = 256;
        // Guards the unsigned subtraction from wrapping. A core file with pixels at 74 has room
        // for (74 - 26) / 3 = 16 entries.
        if (bitsOffset >= h.paletteOffset) {
            count = std::min(count, (bitsOffset - h.paletteOffset) / h.paletteEntryBytes);
        }
        if (!HasBytes(size, h.paletteOffset, count * h.paletteEntryBytes)) return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + h.paletteOffset + i * h.paletteEntryBytes;
            // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
            palette[i] = Argb(0xFF, e[2], e[1], e[0]);
        }
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    const std::uint64_t stride = (std::uint64_t(width) * h.bitCount + 31) / 32 * 4;
    const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
    out->width = width;
    out->height = height;
    out->fileFormat = FileFormat(h);
    out->fileKind = D3DXIFF_BMP;
    if (infoOnly) return true;
    // The size of plain pixels is known, so one check covers the whole loop below. Run-length data
    // has no fixed size; only its start is checked here and DecodeRle checks each packet.
    if (!rle && !HasBytes(size, bitsOffset, stride * height)) return false;
    if (rle && !HasBytes(size, bitsOffset, 0)) return false;

    std::vector<std::vector<std::uint32_t>> rows;
    if (rle) {
        if (!DecodeRle(data, size, bitsOffset, h.compression == kBiRle4, width, height, palette,
                       &rows)) {
            return false;
        }
    } else {
        rows.assign(height, std::vector<std::uint32_t>(width));
        const bool defaultMasks = !h.hasMasks;
        const Channel red(defaultMasks ? (h.bitCount == 16 ? 0x7C00u : 0xFF0000u) : h.masks[0]);
        const Channel green(defaultMasks ? (h.bitCount == 16 ? 0x03E0u : 0x00FF00u) : h.masks[1]);
        const Channel blue(defaultMasks ? (h.bitCount == 16 ? 0x001Fu : 0x0000FFu) : h.masks[2]);
        const Channel alpha(h.hasMasks ? h.masks[3] : 0); // plain files have no alpha
        for (UINT row = 0; row < height; ++row) {
            const std::uint8_t* in = data + bitsOffset + row * stride;
            std::uint32_t* line = rows[topDown ? row : height - 1 - row].data();
            for (UINT x = 0; x < width; ++x) {
                switch (h.bitCount) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 7 - 2
                    // = 5.
                    line[x] = palette[(in[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    line[x] = palette[(in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
                    break;
                case 8:
                    line[x] = palette[in[x]];
                    break;
                case 24:
                    line[x] = Argb(0xFF, in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                    break;
                default: {
                    const std::uint32_t v =
                        h.bitCount == 16 ? ReadU16(in + 2 * x) : ReadU32(in + 4 * x);
                    // A missing alpha mask reads as opaque, a missing colour mask as 0.
                    line[x] = Argb(alpha.Read(v, 0xFF), red.Read(v, 0), green.Read(v, 0),
                                   blue.Read(v, 0));
                    break;
                }
                }
            }
        }
    }
    out->rows = std::move(rows);
    return true;
}

} // namespace d3dx8_internal
