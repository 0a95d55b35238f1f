// Pixel formats: sizes, kinds, and the conversions between a format and 0xAARRGGBB.
// Narrow channels widen by bit replication (5 bits v -> v << 3 | v >> 2) and narrow by
// truncation; padding (X) bits are written as ones, and formats without alpha read 0xFF.
#pragma once

#include <cstdint>
#include <cstring>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

// R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4: drawable
// and sampleable.
bool IsColourFormat(D3DFORMAT format);
// D16_LOCKABLE, D32, D15S1, D24S8, D16, D24X8, D24X4S4.
bool IsDepthFormat(D3DFORMAT format);
UINT BytesPerPixel(D3DFORMAT format);  // 0 for formats we cannot store

// The argument must already be masked to 0..31, as a higher bit would spill into the neighbouring
// channel. Repeating the top bits keeps both ends of the range exact: 31 gives 248 | 7 = 255, 16
// gives 128 | 4 = 132 and 0 stays 0.
inline std::uint32_t Expand5(std::uint32_t v) {
    return v << 3 | v >> 2;
}
inline std::uint32_t Expand6(std::uint32_t v) {
    return v << 2 | v >> 4;
}
// Multiplying by 17 is v << 4 | v, so 0xA becomes 0xAA.
inline std::uint32_t Expand4(std::uint32_t v) {
    return v * 17;
}

// Declared without a body, so naming a format that has no specialisation below fails to compile.
// Each specialisation provides bytes, Decode and Encode as statics, and no codec object holds
// state.
template <D3DFORMAT Format> struct Codec;

template <> struct Codec<D3DFMT_A8R8G8B8> {
    static constexpr UINT bytes = 4;
    static std::uint32_t Decode(const std::uint8_t* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void Encode(std::uint8_t* p, std::uint32_t c) { std::memcpy(p, &c, 4); }
};
template <> struct Codec<D3DFMT_X8R8G8B8> {
    static constexpr UINT bytes = 4;
    static std::uint32_t Decode(const std::uint8_t* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        // Whatever the stored padding byte holds, the pixel reads as opaque.
        return v | 0xFF000000u;
    }
    static void Encode(std::uint8_t* p, std::uint32_t c) {
        c |= 0xFF000000u;
        std::memcpy(p, &c, 4);
    }
};
// Blue comes first in memory. The channels are moved byte by byte because a four-byte copy would
// run into the next pixel's blue.
template <> struct Codec<D3DFMT_R8G8B8> {
    static constexpr UINT bytes = 3;
    static std::uint32_t Decode(const std::uint8_t* p) {
        return 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
    static void Encode(std::uint8_t* p, std::uint32_t c) {
        p[0] = std::uint8_t(c);
        p[1] = std::uint8_t(c >> 8);
        p[2] = std::uint8_t(c >> 16);
    }
};

// The load and store shared by the 16-bit formats. Each format derives from this with itself as
// Derived and supplies Unpack and Pack, which are resolved at compile time without virtual calls.
// memcpy lets p have any alignment.
template <typename Derived> struct Codec16 {
    static constexpr UINT bytes = 2;
    static std::uint32_t Decode(const std::uint8_t* p) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return Derived::Unpack(v);
    }
    static void Encode(std::uint8_t* p, std::uint32_t c) {
        std::uint16_t v = Derived::Pack(c);
        std::memcpy(p, &v, 2);
    }
};
template <> struct Codec<D3DFMT_R5G6B5> : Codec16<Codec<D3DFMT_R5G6B5>> {
    static std::uint32_t Unpack(std::uint32_t v) {
        // Red needs no mask, since Decode passes a 16-bit value and v >> 11 leaves five bits.
        return 0xFF000000u | Expand5(v >> 11) << 16 | Expand6((v >> 5) & 0x3F) << 8 |
               Expand5(v & 0x1F);
    }
    static std::uint16_t Pack(std::uint32_t c) {
        // Each shift lines a channel's top bits up with its field and the mask drops the rest.
        // 0xFF8040C0 packs to 0x8000 | 0x0200 | 0x0018 = 0x8218, which unpacks to 0xFF8441C6;
        // packing that again gives 0x8218.
        return std::uint16_t((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x001F));
    }
};
template <> struct Codec<D3DFMT_X1R5G5B5> : Codec16<Codec<D3DFMT_X1R5G5B5>> {
    static std::uint32_t Unpack(std::uint32_t v) {
        return 0xFF000000u | Expand5((v >> 10) & 0x1F) << 16 | Expand5((v >> 5) & 0x1F) << 8 |
               Expand5(v & 0x1F);
    }
    static std::uint16_t Pack(std::uint32_t c) {
        return std::uint16_t(0x8000 | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
    }
};
template <> struct Codec<D3DFMT_A1R5G5B5> : Codec16<Codec<D3DFMT_A1R5G5B5>> {
    static std::uint32_t Unpack(std::uint32_t v) {
        return ((v & 0x8000) ? 0xFF000000u : 0u) | Expand5((v >> 10) & 0x1F) << 16 |
               Expand5((v >> 5) & 0x1F) << 8 | Expand5(v & 0x1F);
    }
    static std::uint16_t Pack(std::uint32_t c) {
        // Bit 31 lands on bit 15, so alpha 128 and above is stored as 1 and reads back as 255,
        // while 127 and below becomes 0.
        return std::uint16_t((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) |
                             (c >> 3 & 0x001F));
    }
};
template <> struct Codec<D3DFMT_A4R4G4B4> : Codec16<Codec<D3DFMT_A4R4G4B4>> {
    static std::uint32_t Unpack(std::uint32_t v) {
        return Expand4(v >> 12) << 24 | Expand4((v >> 8) & 0xF) << 16 |
               Expand4((v >> 4) & 0xF) << 8 | Expand4(v & 0xF);
    }
    static std::uint16_t Pack(std::uint32_t c) {
        // Keeps the high nibble of each channel: 0x12345678 packs to 0x1357, which unpacks to
        // 0x11335577.
        return std::uint16_t((c >> 16 & 0xF000) | (c >> 12 & 0x0F00) | (c >> 8 & 0x00F0) |
                             (c >> 4 & 0x000F));
    }
};
template <> struct Codec<D3DFMT_X4R4G4B4> : Codec16<Codec<D3DFMT_X4R4G4B4>> {
    static std::uint32_t Unpack(std::uint32_t v) {
        return 0xFF000000u | Expand4((v >> 8) & 0xF) << 16 | Expand4((v >> 4) & 0xF) << 8 |
               Expand4(v & 0xF);
    }
    static std::uint16_t Pack(std::uint32_t c) {
        return std::uint16_t(0xF000 | (c >> 12 & 0x0F00) | (c >> 8 & 0x00F0) | (c >> 4 & 0x000F));
    }
};

// Calls f(Codec<F>{}) for a colour format; false for any other format.
template <typename F> bool WithCodec(D3DFORMAT format, F&& f) {
    // The format is tested once here, so a pixel loop inside f runs with its codec fixed at
    // compile time. f must accept every codec type listed, because all the calls are compiled
    // whichever one runs. It is not called when the result is false.
    switch (format) {
    case D3DFMT_R8G8B8:
        f(Codec<D3DFMT_R8G8B8>{});
        return true;
    case D3DFMT_A8R8G8B8:
        f(Codec<D3DFMT_A8R8G8B8>{});
        return true;
    case D3DFMT_X8R8G8B8:
        f(Codec<D3DFMT_X8R8G8B8>{});
        return true;
    case D3DFMT_R5G6B5:
        f(Codec<D3DFMT_R5G6B5>{});
        return true;
    case D3DFMT_X1R5G5B5:
        f(Codec<D3DFMT_X1R5G5B5>{});
        return true;
    case D3DFMT_A1R5G5B5:
        f(Codec<D3DFMT_A1R5G5B5>{});
        return true;
    case D3DFMT_A4R4G4B4:
        f(Codec<D3DFMT_A4R4G4B4>{});
        return true;
    case D3DFMT_X4R4G4B4:
        f(Codec<D3DFMT_X4R4G4B4>{});
        return true;
    default:
        return false;
    }
}

// A fully transparent black pixel also decodes to 0, so the result alone does not reveal an
// unsupported format.
std::uint32_t DecodePixel(D3DFORMAT format, const std::uint8_t* p); // 0 for non-colour
void EncodePixel(D3DFORMAT format, std::uint8_t* p, std::uint32_t argb);

// A depth format's layout: depth in the top `bits` of a 16- or 32-bit word, stencil below.
struct DepthLayout {
    UINT bytes = 0;
    UINT bits = 0;
    // With depth in the top bits this equals bytes * 8 - bits: 24 bits of depth in a 4-byte word
    // start at bit 8, leaving the low 8 bits below them.
    UINT shift = 0; // of the depth field
};
DepthLayout DepthLayoutOf(D3DFORMAT format);

} // namespace d3d8_internal
