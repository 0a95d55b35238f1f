// D3DXGetImageInfoFromFileA and D3DXLoadSurfaceFromFileA: the file is read whole, decoded
// to 0xAARRGGBB, colour-keyed and converted into the surface's format through its lock.
#include <cstdio>
#include <cstring>
#include <memory>

#include "d3dx8/d3dx8.h"
#include "image_decoders.h"

namespace d3dx8_internal {

// Brings a picture from disk into an info structure or a surface. Both file entry points go
// through ReadImage, which loads the bytes and lets DecodeImage choose a decoder by the leading
// signature. The surface path then applies the colour key, picks one source pixel for each
// destination pixel and packs it with StorePixel. The surface is locked only after the arguments,
// file and rectangles have passed, so a failure before that leaves its pixels alone. The resource
// variants do no work and report not found.
bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height) {
    // The sides are tested before the product, which bounds how large the multiplication can get.
    return width > 0 && height > 0 && width <= kD3DXMaxImageSide && height <= kD3DXMaxImageSide &&
           width * height <= kD3DXMaxImagePixels;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out) {
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        return DecodePng(data, size, infoOnly, out);
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return DecodeJpeg(data, size, infoOnly, out);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, infoOnly, out);
    // TGA has no signature at its start, so whatever matched nothing above, even an empty file,
    // ends up here and is left to that decoder to judge.
    return DecodeTga(data, size, infoOnly, out);
}

} // namespace d3dx8_internal

namespace {

using d3dx8_internal::DecodedImage;

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(LPCSTR name, std::vector<std::uint8_t>* bytes) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Closes the file on every return path; unique_ptr does not call the closer for a null
    // pointer.
    std::unique_ptr<std::FILE, Closer> file(crt_fopen(name, "rb"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    // Folders report absurd lengths; no picture we accept needs more than this.
    constexpr long kMaxFileBytes = 256l << 20;
    const long length = std::ftell(file.get());
    // ftell reports failure as -1, and the size limit is applied before the buffer is allocated.
    // The second seek goes back to the start for the read.
    if (length < 0 || length > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    bytes->resize(std::size_t(length));
    // An empty file counts as read without calling fread, since the vector's data pointer may be
    // null. A short read is a failure.
    return length == 0 || std::fread(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

HRESULT ReadImage(LPCSTR name, bool infoOnly, DecodedImage* image) {
    std::vector<std::uint8_t> bytes;
    // A file that can't be read and one that can't be decoded give different errors, and both
    // entry points pass them on unchanged.
    if (!ReadWholeFile(name, &bytes)) return D3DERR_NOTFOUND;
    if (!d3dx8_internal::DecodeImage(bytes.data(), bytes.size(), infoOnly, image)) {
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

void FillInfo(const DecodedImage& image, D3DXIMAGE_INFO* info) {
    info->Width = image.width;
    info->Height = image.height;
    info->Depth = 1;
    info->MipLevels = 1;
    // The format found in the file, which may differ from that of the surface being filled.
    info->Format = image.fileFormat;
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = image.fileKind;
}

// Bytes per pixel of the formats we write into; 0 for the others.
UINT TargetBytes(D3DFORMAT format) {
    // Keep this list in step with StorePixel: a format known only here would pass the check in
    // D3DXLoadSurfaceFromFileA, yet its pixels would never be written.
    switch (format) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

// 0xAARRGGBB into `format`, channels cut to their width; X bits are written as ones.
void StorePixel(std::uint8_t* p, D3DFORMAT format, std::uint32_t c) {
    const std::uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    std::uint32_t v = 0;
    switch (format) {
    case D3DFMT_R8G8B8:
        p[0] = std::uint8_t(b);
        p[1] = std::uint8_t(g);
        p[2] = std::uint8_t(r);
        return;
    case D3DFMT_A8R8G8B8:
        // memcpy puts no alignment demand on the byte pointer.
        std::memcpy(p, &c, 4);
        return;
    case D3DFMT_X8R8G8B8:
        v = c | 0xFF000000u;
        std::memcpy(p, &v, 4);
        return;
    case D3DFMT_R5G6B5:
        // Low bits are dropped without rounding: 0xFFFF8040 gives 31 << 11 | 32 << 5 | 8 = 0xFC08.
        v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        break;
    case D3DFMT_X1R5G5B5:
        v = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        break;
    case D3DFMT_A1R5G5B5:
        // One alpha bit remains, so 127 becomes clear and 128 opaque.
        v = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        break;
    case D3DFMT_A4R4G4B4:
        v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        break;
    case D3DFMT_X4R4G4B4:
        v = 0xF000 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        break;
    default:
        return;
    }
    const std::uint16_t half = std::uint16_t(v);
    std::memcpy(p, &half, 2);
}

bool ValidRect(const RECT& r, LONG width, LONG height) {
    // Right and bottom are exclusive and may equal the size. Empty and inverted rectangles fail,
    // which keeps the scaling divisors in D3DXLoadSurfaceFromFileA above zero.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

} // namespace

HRESULT D3DXGetImageInfoFromFileA(LPCSTR file, D3DXIMAGE_INFO* info) {
    if (file == nullptr || info == nullptr) return D3DERR_INVALIDCALL;
    DecodedImage image;
    // Asks for information only, and info is written only once this has succeeded.
    const HRESULT result = ReadImage(file, true, &image);
    if (FAILED(result)) return result;
    FillInfo(image, info);
    return D3D_OK;
}

HRESULT D3DXGetImageInfoFromResourceA(HMODULE, LPCSTR, D3DXIMAGE_INFO*) {
    return D3DERR_NOTFOUND;
}

// The palette argument is ignored. A null rectangle means the whole surface or the whole picture,
// and sourceInfo may be null; it is filled only on success.
HRESULT D3DXLoadSurfaceFromFileA(IDirect3DSurface8* dest, const PALETTEENTRY*, const RECT* destRect,
                                 LPCSTR file, const RECT* sourceRect, DWORD filter,
                                 D3DCOLOR colourKey, D3DXIMAGE_INFO* sourceInfo) {
    if (dest == nullptr || file == nullptr) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    if (FAILED(dest->GetDesc(&desc))) return D3DERR_INVALIDCALL;
    const UINT bytes = TargetBytes(desc.Format);
    // Turns down unsupported surface formats before any time goes into reading the file.
    if (bytes == 0) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, LONG(desc.Width), LONG(desc.Height)};
    const RECT to = destRect != nullptr ? *destRect : whole;
    if (!ValidRect(to, whole.right, whole.bottom)) return D3DERR_INVALIDCALL;

    DecodedImage image;
    const HRESULT result = ReadImage(file, false, &image);
    if (FAILED(result)) return result;
    const RECT picture{0, 0, LONG(image.width), LONG(image.height)};
    const RECT from = sourceRect != nullptr ? *sourceRect : picture;
    if (!ValidRect(from, picture.right, picture.bottom)) return D3DERR_INVALIDCALL;

    if (colourKey != 0) {
        for (std::vector<std::uint32_t>& row : image.rows) {
            for (std::uint32_t& pixel : row) {
                // The comparison includes alpha, so a key of 0xFF000000 clears opaque black only.
                // It runs on the whole picture before scaling, and a key of 0 switches it off.
                if (pixel == colourKey) pixel = 0;
            }
        }
    }

    D3DLOCKED_RECT locked{};
    // Only the target rectangle is locked, so pBits is its top left corner and the loops count
    // from 0. Nothing returns between here and UnlockRect.
    if (FAILED(dest->LockRect(&locked, &to, 0))) return D3DERR_INVALIDCALL;
    const std::int64_t toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    const std::int64_t fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    // Every filter kind other than none takes the same path, choosing the nearest lower source
    // pixel without blending.
    const bool scale = (filter & kD3DXFilterKindMask) != D3DX_FILTER_NONE;
    for (std::int64_t y = 0; y < toHeight; ++y) {
        auto* row = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch;
        // Stretching 4 rows to 8 sends y = 5 to 5 * 4 / 8 = 2. As y stays below toHeight, the
        // result stays below fromHeight. Unscaled, sy can pass the end of the source.
        const std::int64_t sy = scale ? y * fromHeight / toHeight : y;
        for (std::int64_t x = 0; x < toWidth; ++x) {
            const std::int64_t sx = scale ? x * fromWidth / toWidth : x;
            // Without scaling, destination pixels beyond the source are transparent black.
            const std::uint32_t colour =
                sx < fromWidth && sy < fromHeight
                    ? image.Pixel(std::size_t(from.left + sx), std::size_t(from.top + sy))
                    : 0;
            StorePixel(row + x * bytes, desc.Format, colour);
        }
    }
    dest->UnlockRect();
    if (sourceInfo != nullptr) FillInfo(image, sourceInfo);
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromResourceA(IDirect3DSurface8*, const PALETTEENTRY*, const RECT*, HMODULE,
                                     LPCSTR, const RECT*, DWORD, D3DCOLOR, D3DXIMAGE_INFO*) {
    return D3DERR_NOTFOUND;
}
