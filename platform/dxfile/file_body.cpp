// The X-file header: "xof ", the version "0302" or "0303", the form "txt ", "bin ",
// "tzip" or "bzip", and the float size "0032" or "0064".

#include <cstring>

#include "file_body.h"

namespace dxfile_internal {

// On failure *body may already be partly filled, so its fields count only after DXFILE_OK. The
// flags say how to read the body, data and size say where it lies.
HRESULT OpenFileBody(const std::uint8_t* bytes, std::size_t size, FileBody* body) {
    // The size test must come first: it keeps this and the later compares, which reach up to byte
    // 15, inside the input.
    if (size < kHeaderBytes || std::memcmp(bytes, "xof ", 4) != 0) {
        return DXFILEERR_BADFILETYPE;
    }
    if (std::memcmp(bytes + 4, "0302", 4) != 0 && std::memcmp(bytes + 4, "0303", 4) != 0) {
        return DXFILEERR_BADFILEVERSION;
    }
    const std::uint8_t* form = bytes + 8;
    bool compressed = false;
    if (std::memcmp(form, "txt ", 4) == 0) {
        body->binary = false;
    } else if (std::memcmp(form, "bin ", 4) == 0) {
        body->binary = true;
    } else if (std::memcmp(form, "tzip", 4) == 0) {
        body->binary = false;
        compressed = true;
    } else if (std::memcmp(form, "bzip", 4) == 0) {
        body->binary = true;
        compressed = true;
    } else {
        return DXFILEERR_BADFILETYPE;
    }
    if (std::memcmp(bytes + 12, "0032", 4) == 0) {
        body->doubles = false;
    } else if (std::memcmp(bytes + 12, "0064", 4) == 0) {
        body->doubles = true;
    } else {
        return DXFILEERR_BADFILEFLOATSIZE;
    }
    if (!compressed) {
        // No copy is made: a 100-byte file gives 84 bytes that start inside the caller's buffer.
        body->data = bytes + kHeaderBytes;
        body->size = size - kHeaderBytes;
        return DXFILE_OK;
    }
    if (!InflateMsZip(bytes + kHeaderBytes, size - kHeaderBytes, &body->inflated)) {
        body->inflated.clear();
        return DXFILEERR_BADFILE;
    }
    // Here data points into the body's own vector, so changing inflated afterwards, or copying the
    // struct and dropping the original, leaves data dangling.
    body->data = body->inflated.data();
    body->size = body->inflated.size();
    return DXFILE_OK;
}

} // namespace dxfile_internal
