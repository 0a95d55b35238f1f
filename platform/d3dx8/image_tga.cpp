// TGA files: colour-mapped (types 1 and 9), true-colour (2 and 10) and grey (3 and 11),
// raw or run-length packed, with the origin in any corner. 16-bit pixels carry their top
// bit as alpha when the descriptor counts alpha bits; 32-bit pixels always carry alpha.
#include <cstdint>

#include "image_decoders.h"

namespace d3dx8_internal {
namespace {

constexpr std::size_t kHeaderBytes = 18;

std::uint32_t FromSixteen(std::uint32_t v, bool alphaBit) {
    const std::uint32_t a = alphaBit ? ((v & 0x8000) != 0 ? 0xFF : 0) : 0xFF;
    return Argb(a, Widen5((v >> 10) & 0x1F), Widen5((v >> 5) & 0x1F), Widen5(v & 0x1F));
}

// A true-colour or colour-map value of `bits` (15, 16, 24 or 32) bits.
std::uint32_t ReadColour(const std::uint8_t* p, std::uint32_t bits, bool alphaBit) {
    switch (bits) {
    case 15:
        return FromSixteen(ReadU16(p), false);
    case 16:
        return FromSixteen(ReadU16(p), alphaBit);
    case 24:
        return Argb(0xFF, p[2], p[1], p[0]);
    default:
        return Argb(p[3], p[2], p[1], p[0]);
    }
}

} // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out) {
    if (!HasBytes(size, 0, kHeaderBytes)) return false;
    const std::uint32_t idLength = data[0];
    const std::uint32_t mapType = data[1];
    const std::uint32_t type = data[2];
    const std::uint32_t mapFirst = ReadU16(data + 3);
    const std::uint32_t mapLength = ReadU16(data + 5);
    const std::uint32_t mapBits = data[7];
    const UINT width = ReadU16(data + 12);
    const UINT height = ReadU16(data + 14);
    const std::uint32_t depth = data[16];
    const std::uint32_t descriptor = data[17];
    const bool alphaBit = (descriptor & 0x0F) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    const bool topDown = (descriptor & 0x20) != 0;

    const std::uint32_t kind = type & ~8u; // 1, 2 or 3; bit 3 marks run-length packing
    const bool packed = (type & 8) != 0;
    if (mapType > 1 || (kind == 1 && mapType != 1) || (type & ~0xBu) != 0) return false;
    D3DFORMAT fileFormat = D3DFMT_UNKNOWN;
    switch (kind) {
    case 1:
        if (depth != 8 && depth != 16) return false;
        fileFormat = D3DFMT_P8;
        break;
    case 2:
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
        fileFormat = depth == 24               ? D3DFMT_R8G8B8
                     : depth == 32             ? D3DFMT_A8R8G8B8
                     : depth == 16 && alphaBit ? D3DFMT_A1R5G5B5
                                               : D3DFMT_X1R5G5B5;
        break;
    case 3:
        if (depth != 8 && depth != 16) return false;
        fileFormat = depth == 8 ? D3DFMT_L8 : D3DFMT_A8L8;
        break;
    default:
        return false;
    }
    if (!ImageSizeAllowed(width, height)) return false;

    std::uint64_t p = kHeaderBytes + idLength;
    // The colour map; an index outside it reads opaque black.
    std::vector<std::uint32_t> map;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
        const std::uint64_t entryBytes = (mapBits + 7) / 8;
        if (!HasBytes(size, p, entryBytes * mapLength)) return false;
        if (kind == 1) {
            map.resize(mapLength);
            for (std::uint32_t i = 0; i < mapLength; ++i) {
                map[i] = ReadColour(data + p + i * entryBytes, mapBits, alphaBit);
            }
        }
        p += entryBytes * mapLength;
    }
    const std::uint64_t pixelBytes = (depth + 7) / 8;
    const std::uint64_t count = std::uint64_t(width) * height;
    out->width = width;
    out->height = height;
    out->fileFormat = fileFormat;
    out->fileKind = D3DXIFF_TGA;
    if (infoOnly) return true;
    if (!packed && !HasBytes(size, p, pixelBytes * count)) return false;

    auto decode = [&](const std::uint8_t* q) -> std::uint32_t {
        switch (kind) {
        case 1: {
            const std::uint32_t index = depth == 8 ? q[0] : ReadU16(q);
            const std::uint32_t entry = index - mapFirst; // wraps when below the first
            return entry < map.size() ? map[entry] : 0xFF000000u;
        }
        case 2:
            return ReadColour(q, depth, alphaBit);
        default:
            return Argb(depth == 16 ? q[1] : 0xFF, q[0], q[0], q[0]);
        }
    };

    // Pixels in file order: rows from the origin's edge, each from the origin's side. A row
    // is stored once the data reaches it, so packed pixels take memory only as they arrive.
    std::vector<std::vector<std::uint32_t>> rows(height);
    std::uint64_t n = 0;
    auto place = [&](std::uint32_t colour) {
        const std::uint64_t row = n / width;
        const std::uint64_t column = n % width;
        std::vector<std::uint32_t>& line = rows[topDown ? row : height - 1 - row];
        if (line.empty()) line.resize(width);
        line[rightToLeft ? width - 1 - column : column] = colour;
        ++n;
    };
    if (!packed) {
        for (std::uint64_t i = 0; i < count; ++i)
            place(decode(data + p + i * pixelBytes));
    } else {
        while (n < count) {
            if (!HasBytes(size, p, 1)) return false;
            const std::uint32_t header = data[p++];
            std::uint64_t run = (header & 0x7F) + 1;
            if (run > count - n) run = count - n; // a packet running past the end is cut
            if ((header & 0x80) != 0) {
                if (!HasBytes(size, p, pixelBytes)) return false;
                const std::uint32_t colour = decode(data + p);
                p += pixelBytes;
                for (std::uint64_t i = 0; i < run; ++i)
                    place(colour);
            } else {
                if (!HasBytes(size, p, pixelBytes * run)) return false;
                for (std::uint64_t i = 0; i < run; ++i)
                    place(decode(data + p + i * pixelBytes));
                p += pixelBytes * run;
            }
        }
    }
    out->rows = std::move(rows);
    return true;
}

} // namespace d3dx8_internal
