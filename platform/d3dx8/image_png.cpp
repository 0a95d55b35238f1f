// PNG files through libpng: every colour type and depth, transparency chunks and
// interlacing, read from memory. libpng reports errors by longjmp to the setjmp below; the
// function that calls setjmp holds only trivially destructible locals, so that jump skips
// no destructor.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "image_decoders.h"

namespace d3dx8_internal {
namespace {

struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > in->size - in->position) png_error(png, "read past the end of the file");
    std::memcpy(out, in->data + in->position, count);
    in->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Errors go back to the setjmp of the reading function, silently.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    bool hasTransparency;
};

// Reads the header and sets the transformations to 8-bit BGRA. False on a libpng error.
bool ReadPngHeader(png_structp png, png_infop info, MemoryInput* input, PngHeader* header) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_read_fn(png, input, ReadFromMemory);
    png_set_user_limits(png, kD3DXMaxImageSide, kD3DXMaxImageSide);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->colourType = png_get_color_type(png, info);
    header->hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    return true;
}

// Sets the transformations and reads every row into `rows` (height empty rows). A row gets
// its buffer just before libpng decodes into it, so a file that ends early has taken memory
// only for the rows it held. False on a libpng error.
bool ReadPngRows(png_structp png, png_infop info, std::vector<std::vector<std::uint32_t>>* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_expand(png); // palettes to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // B, G, R, A in memory: 0xAARRGGBB as a little-endian word
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) {
        png_error(png, "unexpected row size");
    }
    // Every row is asked for in every pass; a row that a pass leaves out gets no buffer.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < rows->size(); ++y) {
            png_bytep row = nullptr;
            if (passes == 1 ||
                (PNG_ROW_IN_INTERLACE_PASS(y, pass) && PNG_PASS_COLS(width, pass) > 0)) {
                std::vector<std::uint32_t>& line = (*rows)[y];
                if (line.empty()) line.resize(width);
                row = reinterpret_cast<png_bytep>(line.data());
            }
            png_read_row(png, row, nullptr);
        }
    }
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

} // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    PngReader reader;
    if (reader.info == nullptr) return false;
    MemoryInput input{data, size, 0};
    PngHeader header{};
    if (!ReadPngHeader(reader.png, reader.info, &input, &header)) return false;
    if (!ImageSizeAllowed(header.width, header.height)) return false;

    const bool alpha = (header.colourType & PNG_COLOR_MASK_ALPHA) != 0 || header.hasTransparency;
    out->width = header.width;
    out->height = header.height;
    out->fileFormat = header.colourType == PNG_COLOR_TYPE_PALETTE ? D3DFMT_P8
                      : alpha                                     ? D3DFMT_A8R8G8B8
                                                                  : D3DFMT_R8G8B8;
    out->fileKind = D3DXIFF_PNG;
    if (infoOnly) return true;

    std::vector<std::vector<std::uint32_t>> rows(header.height);
    if (!ReadPngRows(reader.png, reader.info, &rows)) return false;
    out->rows = std::move(rows);
    return true;
}

} // namespace d3dx8_internal
