// 24-bit bottom-up BMP files from locked pixels, for screenshots and saved textures.
#pragma once

#include <cstdint>
#include <cstdio>

#include "d3d8/d3d8.h"

// Bytes per pixel of the formats a BMP is written from: 21 and 22 (the three low bytes),
// 23 (R5G6B5), 24 and 25 (the 5-bit fields), 26 and 30 (the 4-bit fields), each channel
// widened as v x 255 / max; 0 for any other format.
int BmpSourceBytes(D3DFORMAT format);

// Writes the 14-byte file header, the 40-byte information header and the rows from the
// last up, blue, green, red, each row padded to whole 32-bit words. True when every byte
// was written; false for a format BmpSourceBytes refuses (nothing written).
bool WriteBmp24(std::FILE* file, const std::uint8_t* bits, int pitch, int width, int height,
                D3DFORMAT format);
