// JPEG files through libjpeg, decoded to RGB from memory. libjpeg's fatal errors call our
// error_exit, which longjmps back to the setjmp in the one function that drives the
// decoder; that function holds only trivially destructible locals.
// win32.h first: jpeglib.h defines TRUE and FALSE as macros only when they are not.
#include "image_decoders.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <jerror.h>

namespace d3dx8_internal {
namespace {

struct ErrorManager {
    jpeg_error_mgr base; // first, so that libjpeg's pointer is ours
    std::jmp_buf jump;
    bool decompressing; // past the header
    // libjpeg warned of damage while decompressing: data that ended early, a scan cut short,
    // a bad code. It only warns and goes on with made-up data; we take it as damage.
    bool damaged;
};

[[noreturn]] void ExitByJump(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

void NoteWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && errors->decompressing) errors->damaged = true;
}

struct JpegHeader {
    JDIMENSION width;
    JDIMENSION height;
    bool grey;
};

// Reads the header and, unless `rows` is null, every row onto `rows`, one row as each is
// decoded. False on a libjpeg error, a warning of damage (decoding stops at once), or a
// picture too large; `header` is filled either way once the header was read.
bool RunDecoder(jpeg_decompress_struct* info, const std::uint8_t* data, std::size_t size,
                JpegHeader* header, std::vector<std::vector<std::uint32_t>>* rows, JSAMPLE* row) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (setjmp(errors->jump) != 0) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    header->width = info->image_width;
    header->height = info->image_height;
    header->grey = info->jpeg_color_space == JCS_GRAYSCALE;
    if (!ImageSizeAllowed(header->width, header->height)) return false;
    if (rows == nullptr) return true;
    info->out_color_space = JCS_RGB;
    errors->decompressing = true;
    jpeg_start_decompress(info);
    if (errors->damaged || info->output_components != 3 || info->output_width != header->width ||
        info->output_height != header->height) {
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW samples[1] = {row};
        if (jpeg_read_scanlines(info, samples, 1) != 1 || errors->damaged) return false;
        std::vector<std::uint32_t>& line = rows->emplace_back(header->width);
        for (JDIMENSION x = 0; x < header->width; ++x) {
            line[x] = Argb(0xFF, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(info);
    return !errors->damaged;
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

    std::vector<std::vector<std::uint32_t>> rows;
    std::vector<JSAMPLE> row(std::size_t(header.width) * 3);
    JpegReader reader;
    if (!RunDecoder(&reader.info, data, size, &header, &rows, row.data())) return false;
    out->rows = std::move(rows);
    return true;
}

} // namespace d3dx8_internal
