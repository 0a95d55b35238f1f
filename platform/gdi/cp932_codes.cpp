// CP932 codes to code points through iconv, one row of 256 codes at a time as they are
// first asked for (the caller holds the GDI lock).

#include "cp932_codes.h"

#include <array>
#include <memory>
#include <string>

#include "win32/platform_text.h"

namespace gdi_internal {
namespace {

using CodeRow = std::array<char32_t, 256>;

// The one code point of a UTF-8 text, or 0 when it holds none or more than one.
char32_t SingleCodePoint(const std::string& utf8) {
    if (utf8.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1F;
    }
    if (utf8.size() != length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    return value;
}

bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Row 0 holds the single bytes, row L the codes with lead byte L.
const CodeRow& RowOf(unsigned lead) {
    static std::array<std::unique_ptr<CodeRow>, 256> rows;
    std::unique_ptr<CodeRow>& row = rows[lead];
    if (row == nullptr) {
        row = std::make_unique<CodeRow>();
        for (unsigned low = 0; low < 256; ++low) {
            std::string bytes;
            if (lead != 0) {
                bytes += static_cast<char>(lead);
            }
            bytes += static_cast<char>(low);
            const char32_t codePoint = SingleCodePoint(win32_internal::Cp932ToUtf8(bytes));
            (*row)[low] = codePoint == 0xFFFD || IsControl(codePoint) ? 0 : codePoint;
        }
    }
    return *row;
}

} // namespace

char32_t CodePointOfCode(UINT code) {
    if (code > 0xFFFF) {
        return 0;
    }
    return RowOf(code >> 8)[code & 0xFF];
}

} // namespace gdi_internal
