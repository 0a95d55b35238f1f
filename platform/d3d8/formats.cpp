// Format kinds and the run-time forms of the pixel conversions.

#include "formats.h"

namespace d3d8_internal {

// Answers run-time questions about pixel formats. Colour formats go through WithCodec, which hands
// the lambda a codec whose type carries the size and conversions; depth formats go through
// DepthLayoutOf.
bool IsColourFormat(D3DFORMAT format) {
    return (format >= D3DFMT_R8G8B8 && format <= D3DFMT_A4R4G4B4) || format == D3DFMT_X4R4G4B4;
}

bool IsDepthFormat(D3DFORMAT format) {
    return DepthLayoutOf(format).bytes != 0;
}

UINT BytesPerPixel(D3DFORMAT format) {
    UINT bytes = 0;
    // The depth layout is consulted only when WithCodec reports false.
    if (WithCodec(format, [&](auto codec) { bytes = decltype(codec)::bytes; })) return bytes;
    return DepthLayoutOf(format).bytes;
}

std::uint32_t DecodePixel(D3DFORMAT format, const std::uint8_t* p) {
    // Remains the result if no codec runs the lambda.
    std::uint32_t argb = 0;
    WithCodec(format, [&](auto codec) { argb = decltype(codec)::Decode(p); });
    return argb;
}

void EncodePixel(D3DFORMAT format, std::uint8_t* p, std::uint32_t argb) {
    WithCodec(format, [&](auto codec) { decltype(codec)::Encode(p, argb); });
}

DepthLayout DepthLayoutOf(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D16:
        return {2, 16, 0};
    case D3DFMT_D15S1:
        return {2, 15, 1};
    case D3DFMT_D32:
        return {4, 32, 0};
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        return {4, 24, 8};
    // IsDepthFormat relies on this empty layout having zero bytes.
    default:
        return {};
    }
}

} // namespace d3d8_internal
