// A picture from a Susie plug-in: its two local-memory handles (a BITMAPINFO and the rows)
// checked as outside input and converted into the loader's 32-bit buffer, top row first.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/graphic_loader.h"
#include "susie/susie.h"

namespace {

char pictureError[256];

const char kNoInfo[] = "画像情報の取得に失敗";
const char kCompressed[] = "圧縮BMPは読めません";
const char kNoPicture[] = "画像取得に失敗";

constexpr unsigned kProgressTexels = 65536;

// The palette entries a header calls for: biClrUsed, at most 1 << bits, and all 1 << bits
// when biClrUsed is 0; none above 8 bits.
DWORD PaletteEntries(const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8) return 0;
    const DWORD full = DWORD{1} << header.biBitCount;
    return header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
}

// A header and its palette as the converters take them: biSize 40, biClrUsed the entries
// that follow.
struct CheckedInfo {
    alignas(BITMAPINFO)
        std::array<std::uint8_t, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)> bytes{};
    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
};

// Walks a bitmap's rows into the buffer: the source row of buffer row y (top first), and a
// progress call once every 65536 texels.
class RowWalk {
public:
    RowWalk(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress)
        : bits_(bits), rowBytes_(DibRowBytes(info->bmiHeader.biWidth, info->bmiHeader.biBitCount)),
          height_(std::abs(info->bmiHeader.biHeight)), bottomUp_(info->bmiHeader.biHeight > 0),
          width_(static_cast<unsigned>(info->bmiHeader.biWidth)), progress_(progress) {}

    int Height() const { return height_; }
    const BYTE* Row(int y) const {
        const int stored = bottomUp_ ? height_ - 1 - y : y;
        return bits_ + static_cast<std::size_t>(stored) * rowBytes_;
    }
    void RowDone() {
        if (progress_ == nullptr) return;
        counted_ += width_;
        while (counted_ >= kProgressTexels) {
            counted_ -= kProgressTexels;
            progress_(0);
        }
    }

private:
    const BYTE* bits_;
    std::size_t rowBytes_;
    int height_;
    bool bottomUp_;
    unsigned width_;
    ProgressCallback progress_;
    unsigned counted_ = 0;
};

void PutTexel(std::uint8_t* texel, int blue, int green, int red, int alpha) {
    texel[0] = static_cast<std::uint8_t>(blue);
    texel[1] = static_cast<std::uint8_t>(green);
    texel[2] = static_cast<std::uint8_t>(red);
    texel[3] = static_cast<std::uint8_t>(alpha);
}

// A palette entry, opaque; an index beyond the palette reads opaque black.
void PutPaletteTexel(std::uint8_t* texel, const BITMAPINFO* info, unsigned index) {
    if (index >= info->bmiHeader.biClrUsed) {
        PutTexel(texel, 0, 0, 0, 255);
        return;
    }
    RGBQUAD colour;
    std::memcpy(&colour, reinterpret_cast<const std::uint8_t*>(info->bmiColors) + 4 * index, 4);
    PutTexel(texel, colour.rgbBlue, colour.rgbGreen, colour.rgbRed, 255);
}

int RoundUp(int value, int multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

const char* CGraphicLoader::GetPicture(HMODULE library, const BYTE* buffer, DWORD size,
                                       ProgressCallback progress) {
    FreeBuffer();
    // Through void (*)(), the generic function pointer type.
    const auto getPicture = reinterpret_cast<SusieGetPicture>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "GetPicture")));
    if (getPicture == nullptr) return SetErrorText(pictureError, kNoInfo);
    HLOCAL info = nullptr;
    HLOCAL bits = nullptr;
    const int result = getPicture(reinterpret_cast<LPCSTR>(buffer), static_cast<LONG_PTR>(size),
                                  SPI_INPUT_MEMORY, &info, &bits, nullptr, 0);
    const char* failure = nullptr;
    if (result != SPI_SUCCESS) {
        failure = SetErrorText(pictureError, kNoInfo);
    } else {
        if (progress != nullptr) progress(0);
        // Handles that are not live local memory lock to null.
        const void* header = info != nullptr ? LocalLock(info) : nullptr;
        const void* rows = bits != nullptr ? LocalLock(bits) : nullptr;
        if (header == nullptr) {
            failure = SetErrorText(pictureError, kNoInfo);
        } else if (rows == nullptr) {
            failure = SetErrorText(pictureError, kNoPicture);
        } else {
            failure = ReadBitmap(header, LocalSize(info), rows, LocalSize(bits), nullptr);
            if (progress != nullptr) progress(0);
        }
        if (header != nullptr) LocalUnlock(info);
        if (rows != nullptr) LocalUnlock(bits);
    }
    // Freed on every path, also after a failure that handed something out; LocalFree refuses
    // what is not live local memory.
    if (info != nullptr) LocalFree(info);
    if (bits != nullptr) LocalFree(bits);
    return failure;
}

const char* CGraphicLoader::ReadBitmap(const void* info, std::size_t infoSize, const void* bits,
                                       std::size_t bitsSize, ProgressCallback progress) {
    FreeBuffer();
    BITMAPINFOHEADER header{};
    if (info == nullptr || infoSize < sizeof(header)) return SetErrorText(pictureError, kNoInfo);
    std::memcpy(&header, info, sizeof(header));
    if (header.biSize < sizeof(header) || header.biSize > infoSize) {
        return SetErrorText(pictureError, kNoInfo);
    }
    if (header.biCompression != BI_RGB) return SetErrorText(pictureError, kCompressed);

    const long long width = header.biWidth;
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                                 : static_cast<long long>(header.biHeight);
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPictureTexels) {
        return SetErrorText(pictureError, kNoPicture);
    }
    const int bitCount = header.biBitCount;
    if (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
        bitCount != 24 && bitCount != 32) {
        return SetErrorText(pictureError, kNoPicture);
    }
    const DWORD entries = PaletteEntries(header);
    if (infoSize - header.biSize < std::size_t{entries} * sizeof(RGBQUAD)) {
        return SetErrorText(pictureError, kNoInfo);
    }
    // Every row must be there: a plug-in that hands back less is refused.
    const std::size_t rowBytes = DibRowBytes(header.biWidth, bitCount);
    if (bits == nullptr || bitsSize / rowBytes < static_cast<std::size_t>(height)) {
        return SetErrorText(pictureError, kNoPicture);
    }

    // The palette follows the header, whatever size the header has.
    CheckedInfo checked;
    const std::size_t paletteOffset = header.biSize;
    header.biSize = sizeof(header);
    header.biClrUsed = entries;
    std::memcpy(checked.bytes.data(), &header, sizeof(header));
    std::memcpy(checked.bytes.data() + sizeof(header),
                static_cast<const std::uint8_t*>(info) + paletteOffset,
                std::size_t{entries} * sizeof(RGBQUAD));
    const auto* rows = static_cast<const BYTE*>(bits);
    int converted = 0;
    switch (bitCount) {
    case 1:
        converted = ConvertDIB1(checked.get(), rows, progress);
        break;
    case 2:
        converted = ConvertDIB2(checked.get(), rows, progress);
        break;
    case 4:
        converted = ConvertDIB4(checked.get(), rows, progress);
        break;
    case 8:
        converted = ConvertDIB8(checked.get(), rows, progress);
        break;
    case 16:
        converted = ConvertDIB16(checked.get(), rows, progress);
        break;
    case 24:
        converted = ConvertDIB24(checked.get(), rows, progress);
        break;
    default:
        converted = ConvertDIB32(checked.get(), rows, progress);
        break;
    }
    return converted != 0 ? nullptr : SetErrorText(pictureError, kNoPicture);
}

template <class ReadTexel>
int CGraphicLoader::ConvertRows(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress,
                                int bufferMultiple, ReadTexel readTexel) {
    const int width = info->bmiHeader.biWidth;
    RowWalk walk(info, bits, progress);
    if (AllocateBuffer(width, walk.Height(), RoundUp(width, bufferMultiple)) == 0) return 0;
    for (int y = 0; y < walk.Height(); ++y) {
        const BYTE* row = walk.Row(y);
        std::uint8_t* out = buffer_ + static_cast<std::size_t>(y) * pitch_;
        for (int x = 0; x < width; ++x)
            readTexel(row, x, out + 4 * x);
        walk.RowDone();
    }
    return 1;
}

namespace {

// The palette index of texel x in a row of `bitCount` (1, 2 or 4) bits a texel, the highest
// bits of a byte first.
unsigned PackedIndex(const BYTE* row, int x, int bitCount) {
    const int bit = x * bitCount;
    const int shift = 8 - bitCount - bit % 8;
    return static_cast<unsigned>(row[bit / 8] >> shift) & ((1u << bitCount) - 1);
}

} // namespace

// Every texel of a row is converted, also the last width mod 8 (or 4, or 2) of a packed row;
// the 1-bit palette is used as the others are.
int CGraphicLoader::ConvertDIB1(const BITMAPINFO* info, const BYTE* bits,
                                ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 8,
                       [info](const BYTE* row, int x, std::uint8_t* texel) {
                           PutPaletteTexel(texel, info, PackedIndex(row, x, 1));
                       });
}

int CGraphicLoader::ConvertDIB2(const BITMAPINFO* info, const BYTE* bits,
                                ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 8,
                       [info](const BYTE* row, int x, std::uint8_t* texel) {
                           PutPaletteTexel(texel, info, PackedIndex(row, x, 2));
                       });
}

int CGraphicLoader::ConvertDIB4(const BITMAPINFO* info, const BYTE* bits,
                                ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 8,
                       [info](const BYTE* row, int x, std::uint8_t* texel) {
                           PutPaletteTexel(texel, info, PackedIndex(row, x, 4));
                       });
}

int CGraphicLoader::ConvertDIB8(const BITMAPINFO* info, const BYTE* bits,
                                ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 2,
                       [info](const BYTE* row, int x, std::uint8_t* texel) {
                           PutPaletteTexel(texel, info, row[x]);
                       });
}

// Bits 0-4 blue, 5-9 green, 10-14 red; each 5-bit value v becomes (v << 3) | (v >> 2), so
// 0 and 31 become 0 and 255.
int CGraphicLoader::ConvertDIB16(const BITMAPINFO* info, const BYTE* bits,
                                 ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 2, [](const BYTE* row, int x, std::uint8_t* texel) {
        const unsigned word = row[2 * x] | row[2 * x + 1] << 8;
        const auto expand = [](unsigned v) { return static_cast<int>(v << 3 | v >> 2); };
        PutTexel(texel, expand(word & 31), expand(word >> 5 & 31), expand(word >> 10 & 31), 255);
    });
}

int CGraphicLoader::ConvertDIB24(const BITMAPINFO* info, const BYTE* bits,
                                 ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 4, [](const BYTE* row, int x, std::uint8_t* texel) {
        PutTexel(texel, row[3 * x], row[3 * x + 1], row[3 * x + 2], 255);
    });
}

// The 32-bit value as it is: its top byte becomes the alpha.
int CGraphicLoader::ConvertDIB32(const BITMAPINFO* info, const BYTE* bits,
                                 ProgressCallback progress) {
    return ConvertRows(info, bits, progress, 4, [](const BYTE* row, int x, std::uint8_t* texel) {
        std::memcpy(texel, row + 4 * x, 4);
    });
}
