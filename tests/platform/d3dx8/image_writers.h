// Small BMP and TGA files written byte by byte for the image reader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_test {

// A picture as 0xAARRGGBB, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    // Row y starts at y * width, so the vector must hold width * height entries; in a picture 4
    // wide, At(1, 2) reads pixels[9].
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Low byte first, whatever the host's byte order. Bits above the low 16 are dropped.
inline void Put16(std::string& s, std::uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The index of each pixel's colour in `palette` (which must hold them all).
inline std::vector<int> Indices(const Picture& p, const std::vector<std::uint32_t>& palette) {
    std::vector<int> out;
    for (std::uint32_t c : p.pixels) {
        int i = 0;
        // The match is on all 32 bits, so a palette entry needs the same alpha as the pixel too.
        // Of duplicate entries the first is used.
        while (palette[i] != c)
            ++i;
        out.push_back(i);
    }
    return out;
}

struct BmpOptions {
    int bits = 24;        // 1, 4, 8 (palette), 16 (X1R5G5B5, or R5G6B5 with bitFields), 24, 32
    bool topDown = false; // negative height
    bool rle8 = false;    // 8 bits only
    // Adds three 4-byte channel masks between header and palette, and at 16 bits also switches the
    // pixels to 5-6-5.
    bool bitFields = false;
    bool coreHeader = false; // 12-byte header, 3-byte palette entries
};

inline std::string MakeBmp(const Picture& p, const BmpOptions& o,
                           const std::vector<std::uint32_t>& palette = {}) {
    std::string pal;
    for (std::uint32_t c : palette) {
        pal += char(c & 0xFF);
        pal += char((c >> 8) & 0xFF);
        pal += char((c >> 16) & 0xFF);
        // Entries after the 40-byte header are four bytes long, the last one zero.
        if (!o.coreHeader) pal += '\0';
    }
    std::string masks;
    if (o.bitFields) {
        if (o.bits == 16) {
            // These masks must agree with the shifts that pack a 16-bit pixel below.
            Put32(masks, 0xF800), Put32(masks, 0x07E0), Put32(masks, 0x001F);
        } else {
            Put32(masks, 0x00FF0000), Put32(masks, 0x0000FF00), Put32(masks, 0x000000FF);
        }
    }
    // Deeper formats skip the lookup, as their colours need not be in the palette, which is empty
    // by default.
    const std::vector<int> index = o.bits <= 8 ? Indices(p, palette) : std::vector<int>();
    std::string data;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31)
    // / 32 * 4 gives 12 bytes, 9 of them used.
    const int stride = (p.width * o.bits + 31) / 32 * 4;
    for (int r = 0; r < p.height; ++r) {
        const int y = o.topDown ? r : p.height - 1 - r;
        if (o.rle8) {
            // Runs of equal indices, then end of line.
            for (int x = 0; x < p.width;) {
                int n = 1;
                // A run stops at the row's end, since each row closes with its own marker. Indices
                // 5 5 5 7 become 3 5, 1 7, then 0 0.
                while (x + n < p.width && index[y * p.width + x + n] == index[y * p.width + x])
                    ++n;
                data += char(n);
                data += char(index[y * p.width + x]);
                x += n;
            }
            data += '\0';
            data += '\0';
            continue;
        }
        // The zero fill supplies the padding and lets the 1 and 4 bit cases OR their pixels into
        // shared bytes.
        std::string row(stride, '\0');
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            const std::uint32_t r8 = (c >> 16) & 0xFF, g8 = (c >> 8) & 0xFF, b8 = c & 0xFF;
            switch (o.bits) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 10 lands in byte 1, bit 5. An
                // index above 1 would spill into its neighbours.
                row[x / 8] = char(row[x / 8] | index[y * p.width + x] << (7 - x % 8));
                break;
            case 4:
                row[x / 2] = char(row[x / 2] | index[y * p.width + x] << (x % 2 == 0 ? 4 : 0));
                break;
            case 8:
                row[x] = char(index[y * p.width + x]);
                break;
            case 16: {
                // Low bits are cut off, not rounded. 0xFF8040 becomes 0xFC08 as 5-6-5 and 0x7E08
                // as 5-5-5.
                const std::uint32_t v = o.bitFields ? (r8 >> 3) << 11 | (g8 >> 2) << 5 | b8 >> 3
                                                    : (r8 >> 3) << 10 | (g8 >> 3) << 5 | b8 >> 3;
                row[2 * x] = char(v & 0xFF);
                row[2 * x + 1] = char(v >> 8);
                break;
            }
            default:
                // Shared by 24 and 32 bits. At 32 the fourth byte keeps its zero, so the picture's
                // alpha is not written.
                row[x * (o.bits / 8)] = char(b8);
                row[x * (o.bits / 8) + 1] = char(g8);
                row[x * (o.bits / 8) + 2] = char(r8);
                break;
            }
        }
        data += row;
    }
    if (o.rle8) {
        // 0 1 marks the end of the bitmap, after the last row's 0 0.
        data += '\0';
        data += '\1';
    }
    std::string info;
    if (o.coreHeader) {
        Put32(info, 12);
        Put16(info, p.width);
        Put16(info, p.height);
        Put16(info, 1);
        Put16(info, o.bits);
    } else {
        Put32(info, 40);
        Put32(info, p.width);
        // A negative height tells the reader that the top row comes first; a height of 2 is stored
        // as 0xFFFFFFFE.
        Put32(info, std::uint32_t(o.topDown ? -p.height : p.height));
        Put16(info, 1);
        Put16(info, o.bits);
        // 1 is RLE8, 3 is bit fields and 0 is uncompressed. With both options set, rle8 wins here.
        Put32(info, o.rle8 ? 1 : o.bitFields ? 3 : 0);
        Put32(info, std::uint32_t(data.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, std::uint32_t(palette.size()));
        Put32(info, 0);
    }
    // Where the pixels start, counting the 14-byte file header: with a 40-byte header and two
    // palette entries, 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + info.size() + masks.size() + pal.size();
    std::string file = "BM";
    Put32(file, offset + std::uint32_t(data.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + info + masks + pal + data;
}

struct TgaOptions {
    int type = 2;         // 1 colour-mapped, 2 true-colour, 3 grey; + 8 for run-length packing
    int bits = 24;        // 8 (maps, grey), 16, 24, 32
    bool topDown = false; // descriptor bit 5
    // Only goes into the descriptor byte. Whether alpha is stored depends on `bits` alone.
    int alphaBits = 0;
};

inline std::string MakeTga(const Picture& p, const TgaOptions& o,
                           const std::vector<std::uint32_t>& palette = {}) {
    std::string file;
    // The mask removes the run-length bit, so 9 counts as mapped just like 1.
    const bool mapped = (o.type & 7) == 1;
    file += char(0); // no id
    file += char(mapped ? 1 : 0);
    file += char(o.type);
    Put16(file, 0);
    Put16(file, mapped ? palette.size() : 0);
    file += char(mapped ? 24 : 0);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, p.width);
    Put16(file, p.height);
    file += char(o.bits);
    file += char(o.alphaBits | (o.topDown ? 0x20 : 0));
    if (mapped) {
        for (std::uint32_t c : palette) {
            file += char(c & 0xFF);
            file += char((c >> 8) & 0xFF);
            file += char((c >> 16) & 0xFF);
        }
    }
    const std::vector<int> index = mapped ? Indices(p, palette) : std::vector<int>();
    // Gives the bytes of one pixel in the file's format, used for plain data and packets alike.
    auto pixel = [&](int x, int y) {
        std::string s;
        const std::uint32_t c = p.At(x, y);
        if (mapped) {
            s += char(index[y * p.width + x]);
        } else if ((o.type & 7) == 3) {
            // Grey is taken from the blue byte, so the picture's colours should already be grey.
            s += char(c & 0xFF);
        } else if (o.bits == 16) {
            // Alpha of 0x80 or more sets the top bit, and each channel keeps its upper five bits:
            // 0x80FF8040 becomes 0xFE08.
            const std::uint32_t v = ((c >> 24) >= 0x80 ? 0x8000 : 0) | ((c >> 19) & 0x1F) << 10 |
                                    ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F);
            Put16(s, v);
        } else {
            s += char(c & 0xFF);
            s += char((c >> 8) & 0xFF);
            s += char((c >> 16) & 0xFF);
            if (o.bits == 32) s += char(c >> 24);
        }
        return s;
    };
    for (int r = 0; r < p.height; ++r) {
        const int y = o.topDown ? r : p.height - 1 - r;
        for (int x = 0; x < p.width;) {
            if (o.type < 8) {
                file += pixel(x, y);
                ++x;
                continue;
            }
            // Run-length packets within each row: repeats of equal pixels, else one raw pixel.
            int n = 1;
            // The count field has seven bits and stores n - 1, hence the limit of 128; 300 equal
            // pixels in a row become packets of 128, 128 and 44.
            while (x + n < p.width && n < 128 && p.At(x + n, y) == p.At(x, y))
                ++n;
            // The high bit marks a repeat: five equal pixels give 0x84, while 0 announces one raw
            // pixel.
            file += char(n > 1 ? 0x80 | (n - 1) : 0);
            file += pixel(x, y);
            x += n;
        }
    }
    return file;
}

} // namespace image_test
