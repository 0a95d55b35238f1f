// UTF-16 from code-page texts, and the UTF-8 <-> UTF-16 conversions behind it.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "win32/platform_text.h"
#include "win32/win32_kernel.h"
#include "win32/win32_text.h"

namespace win32_internal {
namespace {

// Both directions put this in place of input they cannot convert, so neither reports an error and
// bad text still converts.
constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `at` (moved past it); U+FFFD for an ill-formed sequence, which
// takes one byte (or the bytes of a truncated but well-begun sequence).
char32_t DecodeUtf8(std::string_view utf8, std::size_t& at) {
    // `at` must be below the size on entry. The lead byte is consumed before any check, so each
    // call advances and the loop in Utf8ToUtf16 ends.
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        // The offending byte is not consumed, so the next call decodes it afresh: E3 81 41 gives
        // U+FFFD, then "A".
        if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
        code = (code << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    }
    // Well-formed bytes can still hold a forbidden value: E0 80 80 is overlong (0 is below 0x800),
    // ED A0 80 is the surrogate D800, F4 90 80 80 is 0x110000.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    return code;
}

// Does not validate `code`: the caller must have replaced surrogates already, as Utf16ToUtf8 does.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give at most one unit, four bytes give two.
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t code = DecodeUtf8(utf8, at);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top ten bits 0x3D give D83D and low ten bits 0x200 give
            // DE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // The bounds test must come before the look at the next unit, since a high surrogate may
        // end the text.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        AppendUtf8(code, out);
    }
    return out;
}

} // namespace win32_internal

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide,
                        int wideCount) {
    const bool knownPage = codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
    // A null `wide` passes only with a `wideCount` of 0, the size query.
    if (!knownPage || flags != 0 || text == nullptr || bytes < -1 || bytes == 0 || wideCount < 0 ||
        (wideCount > 0 && wide == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1 converts the terminating NUL too.
    const std::size_t length =
        bytes == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(bytes);
    const std::string_view input(text, length);
    // The other two pages are both read as CP932, by way of UTF-8.
    const std::u16string converted =
        codePage == CP_UTF8 ? win32_internal::Utf8ToUtf16(input)
                            : win32_internal::Utf8ToUtf16(win32_internal::Cp932ToUtf8(input));
    // Counted in UTF-16 units, so a surrogate pair counts as two.
    const auto needed = static_cast<int>(converted.size());
    if (wideCount == 0) {
        return needed;
    }
    if (needed > wideCount) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No NUL is added: with an explicit `bytes` the result is terminated only if the input
    // included one.
    std::memcpy(wide, converted.data(), converted.size() * sizeof(WCHAR));
    return needed;
}
