// A Susie plug-in for JPEG files on libjpeg: every JPEG becomes a 24-bit bottom-up bitmap.
// libjpeg reports errors by longjmp; nothing with a destructor lives across the setjmp.

// Our headers first: jpeglib.h defines TRUE and FALSE as macros only where they are not
// yet names.
#include "dib_output.h"
#include "plugin_exports.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr /*info*/) {} // warnings stay quiet

} // namespace

extern "C" {

int IsSupported(LPCSTR /*fileName*/, LONG_PTR head) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(head);
    return bytes != nullptr && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF ? 1 : 0;
}

int GetPicture(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info, HLOCAL* bits,
               SusieProgress progress, LONG_PTR data) {
    using namespace susie_plugin;
    if (const int checked = CheckCall(buffer, length, flags, info, bits); checked != SPI_SUCCESS) {
        return checked;
    }
    if (!GoOn(progress, 0, 1, data)) return SPI_ABORT;
    jpeg_decompress_struct decoder{};
    ErrorManager errors{};
    decoder.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &OnError;
    errors.base.output_message = &OnMessage;
    // Not an automatic variable: it is changed between setjmp and a possible longjmp and
    // read after it.
    static thread_local DibOutput out;
    out = DibOutput{};
    int result = SPI_OUT_OF_ORDER;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&decoder);
        jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(buffer),
                     static_cast<unsigned long>(length));
        jpeg_read_header(&decoder, TRUE);
        decoder.out_color_space = JCS_EXT_BGR;
        if (!SizeFits(decoder.image_width, decoder.image_height)) {
            result = SPI_NO_MEMORY;
        } else if (jpeg_start_decompress(&decoder); decoder.output_components != 3) {
            result = SPI_NOT_SUPPORT;
        } else if (!out.Allocate(decoder.output_width, decoder.output_height, 24)) {
            result = SPI_NO_MEMORY;
        } else {
            while (decoder.output_scanline < decoder.output_height) {
                JSAMPROW row = out.rows + static_cast<std::size_t>(out.rowBytes) *
                                              (decoder.output_height - 1 - decoder.output_scanline);
                jpeg_read_scanlines(&decoder, &row, 1);
            }
            jpeg_finish_decompress(&decoder);
            result = GoOn(progress, 1, 1, data) ? SPI_SUCCESS : SPI_ABORT;
        }
    }
    jpeg_destroy_decompress(&decoder);
    if (result == SPI_SUCCESS) {
        out.HandOver(info, bits);
    } else {
        out.Discard();
    }
    return result;
}

} // extern "C"
