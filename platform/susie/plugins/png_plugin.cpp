// A Susie plug-in for PNG files on libpng: every PNG becomes a 32-bit bottom-up bitmap whose
// top byte is the alpha.

#include <png.h>

#include "dib_output.h"
#include "plugin_exports.h"

extern "C" {

int IsSupported(LPCSTR /*fileName*/, LONG_PTR head) {
    const auto* bytes = reinterpret_cast<png_const_bytep>(head);
    return bytes != nullptr && png_sig_cmp(bytes, 0, 8) == 0 ? 1 : 0;
}

int GetPicture(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info, HLOCAL* bits,
               SusieProgress progress, LONG_PTR data) {
    using namespace susie_plugin;
    if (const int checked = CheckCall(buffer, length, flags, info, bits); checked != SPI_SUCCESS) {
        return checked;
    }
    if (!GoOn(progress, 0, 1, data)) return SPI_ABORT;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, buffer, static_cast<png_size_t>(length)) == 0) {
        return SPI_NOT_SUPPORT;
    }
    if (!SizeFits(image.width, image.height)) {
        png_image_free(&image);
        return SPI_NO_MEMORY;
    }
    image.format = PNG_FORMAT_BGRA;
    DibOutput out;
    if (!out.Allocate(image.width, image.height, 32)) {
        png_image_free(&image);
        return SPI_NO_MEMORY;
    }
    // A negative stride writes the bottom row first: the bitmap's own order.
    if (png_image_finish_read(&image, nullptr, out.rows, -static_cast<png_int_32>(out.rowBytes),
                              nullptr) == 0) {
        png_image_free(&image);
        out.Discard();
        return SPI_OUT_OF_ORDER;
    }
    if (!GoOn(progress, 1, 1, data)) {
        out.Discard();
        return SPI_ABORT;
    }
    out.HandOver(info, bits);
    return SPI_SUCCESS;
}

} // extern "C"
