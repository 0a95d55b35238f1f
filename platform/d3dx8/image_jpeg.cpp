// JPEG files through libjpeg, decoded to RGB from memory. libjpeg's fatal errors call our
// error_exit, which longjmps back to the setjmp in the one function that drives the
// decoder; that function holds only trivially destructible locals.
// win32.h first: jpeglib.h defines TRUE and FALSE as macros only when they are not.
#include "d3dx8/image_decoders.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <jerror.h>

namespace d3dx8_internal {
namespace {

struct ErrorManager {
    jpeg_error_mgr base; // first, so that libjpeg's pointer is ours
    std::jmp_buf jump;
    bool truncated; // the data ended before the picture did (libjpeg only warns)
};

[[noreturn]] void ExitByJump(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

void NoteWarning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<ErrorManager*>(info->err)->truncated = true;
    }
}

struct JpegHeader {
    JDIMENSION width;
    JDIMENSION height;
    bool grey;
};

// Reads the header and, unless `pixels` is null, every row into `pixels` (width x height
// words). False on a libjpeg error, a file that ends early or a picture too large; `header` is
// filled either way once the header was read.
bool RunDecoder(jpeg_decompress_struct* info, const std::uint8_t* data, std::size_t size,
                JpegHeader* header, std::vector<std::uint32_t>* pixels, JSAMPLE* row) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (setjmp(errors->jump) != 0) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    header->width = info->image_width;
    header->height = info->image_height;
    header->grey = info->jpeg_color_space == JCS_GRAYSCALE;
    if (!ImageSizeAllowed(header->width, header->height)) return false;
    if (pixels == nullptr) return true;
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != 3 || info->output_width != header->width ||
        info->output_height != header->height) {
        return false;
    }
    while (info->output_scanline < info->output_height) {
        std::uint32_t* line = pixels->data() + std::size_t(info->output_scanline) * header->width;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
        for (JDIMENSION x = 0; x < header->width; ++x) {
            line[x] = Argb(0xFF, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(info);
    return !errors->truncated;
}

struct JpegReader {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    JpegReader() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ExitByJump;
        errors.base.output_message = IgnoreMessage;
        errors.base.emit_message = NoteWarning;
        jpeg_create_decompress(&info);
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

} // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return false;
    JpegHeader header{};
    {
        JpegReader reader;
        if (!RunDecoder(&reader.info, data, size, &header, nullptr, nullptr)) return false;
    }
    out->width = header.width;
    out->height = header.height;
    out->fileFormat = header.grey ? D3DFMT_L8 : D3DFMT_R8G8B8;
    out->fileKind = D3DXIFF_JPG;
    if (infoOnly) return true;

    std::vector<std::uint32_t> pixels(std::size_t(header.width) * header.height);
    std::vector<JSAMPLE> row(std::size_t(header.width) * 3);
    JpegReader reader;
    if (!RunDecoder(&reader.info, data, size, &header, &pixels, row.data())) return false;
    out->pixels = std::move(pixels);
    return true;
}

} // namespace d3dx8_internal
