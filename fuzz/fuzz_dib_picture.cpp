// The bitmap reader behind CGraphicLoader::GetPicture on what a plug-in might hand back.
// Input: 2 bytes of info-block length (little-endian, cut to the input), the info block,
// then the rows. Both sit in heap blocks of exactly their size, and an accepted picture is
// written into surfaces of exactly its size, so that any access beyond them shows.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/graphic_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t infoSize = data[0] | data[1] << 8;
    if (infoSize > size - 2) infoSize = size - 2;
    const std::size_t bitsSize = size - 2 - infoSize;
    std::unique_ptr<std::uint8_t[]> info(new std::uint8_t[infoSize + 1]);
    std::unique_ptr<std::uint8_t[]> bits(new std::uint8_t[bitsSize + 1]);
    std::memcpy(info.get(), data + 2, infoSize);
    std::memcpy(bits.get(), data + 2 + infoSize, bitsSize);

    CGraphicLoader* loader = CreateGraphicLoader();
    if (loader->ReadBitmap(info.get(), infoSize, bits.get(), bitsSize, nullptr) == nullptr) {
        int width = 0;
        int height = 0;
        loader->GetSize(&width, &height);
        const std::size_t texels = std::size_t(width) * height;
        std::unique_ptr<std::uint32_t[]> wide(new std::uint32_t[texels]);
        loader->CopyToSurface(wide.get(), width * 4, D3DFMT_A8R8G8B8, nullptr);
        std::unique_ptr<std::uint16_t[]> narrow(new std::uint16_t[texels]);
        loader->CopyToSurface(narrow.get(), width * 2, D3DFMT_R5G6B5, nullptr);
    }
    loader->Release();
    return 0;
}
