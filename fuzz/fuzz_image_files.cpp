// The four image file readers (PNG, JPEG, BMP, TGA) on arbitrary bytes, header only and
// whole. The bytes sit in a heap block of exactly their size, so that any read beyond the
// file shows; a decoded picture must hold no pixel outside width x height.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image_decoders.h"

namespace {

using Reader = bool (*)(const std::uint8_t*, std::size_t, bool, d3dx8_internal::DecodedImage*);

void Run(Reader reader, const std::uint8_t* data, std::size_t size) {
    d3dx8_internal::DecodedImage info;
    const bool header = reader(data, size, true, &info);
    d3dx8_internal::DecodedImage image;
    const bool whole = reader(data, size, false, &image);
    if (whole) {
        // A readable picture has a readable header of the same size, and no row beyond it.
        if (!header || info.width != image.width || info.height != image.height ||
            image.rows.size() > image.height ||
            !d3dx8_internal::ImageSizeAllowed(image.width, image.height)) {
            std::abort();
        }
        for (const std::vector<std::uint32_t>& row : image.rows) {
            if (row.size() > image.width) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[size]);
    if (size > 0) std::memcpy(exact.get(), data, size);
    Run(d3dx8_internal::DecodePng, exact.get(), size);
    Run(d3dx8_internal::DecodeJpeg, exact.get(), size);
    Run(d3dx8_internal::DecodeBmp, exact.get(), size);
    Run(d3dx8_internal::DecodeTga, exact.get(), size);
    Run(d3dx8_internal::DecodeImage, exact.get(), size);
    return 0;
}
