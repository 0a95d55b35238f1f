// Address URLs: "x-directplay:/" followed by key=value components separated by ";", each
// value %-escaped.

#include <cstdio>
#include <optional>
#include <vector>

#include "address.h"
#include "win32/platform_text.h"

namespace dplay8_internal {
namespace {

// Converts between address URLs and AddressParts. ParseAddressURL splits the text at the
// separators, unescapes each value and lets ParseComponent check and store it by key;
// FormatAddressURL goes the other way, escaping as it writes. Splitting comes before unescaping,
// so an escaped ";" or "=" inside a value is not taken for a separator.
constexpr std::string_view kScheme = "x-directplay:/";

// The digit's value, or -1 for any other character: 'b' and 'B' both give 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value with its %XX escapes replaced; nothing for a broken escape.
std::optional<std::string> Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out.push_back(value[i]);
            continue;
        }
        // Both digits must be there: in "a%41" the escape begins at 1 and 1 + 2 is below the size
        // of 4, while "a%4" fails.
        if (i + 2 >= value.size()) {
            return std::nullopt;
        }
        const int high = HexValue(value[i + 1]);
        const int low = HexValue(value[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%3B" gives 3 * 16 + 11 = 59, the character ";".
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either letter case.
bool ParseGuid(std::string_view text, GUID* guid) {
    constexpr std::string_view kShape = "{00000000-0000-0000-0000-000000000000}";
    if (text.size() != kShape.size()) {
        return false;
    }
    std::vector<int> digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The zeros of the shape mark where digits go; its braces and hyphens must match exactly.
        // A text that passes has exactly 32 digits, which is what the reads below use up: 8 + 4 +
        // 4 + 8 * 2.
        if (kShape[i] != '0') {
            if (text[i] != kShape[i]) return false;
            continue;
        }
        const int digit = HexValue(text[i]);
        if (digit < 0) return false;
        digits.push_back(digit);
    }
    // The lambda keeps its position between calls, so the fields must be read in the order they
    // are written in the text.
    auto take = [&digits, next = std::size_t{0}](int count) mutable {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value * 16 + static_cast<std::uint32_t>(digits[next++]);
        }
        return value;
    };
    guid->Data1 = take(8);
    guid->Data2 = static_cast<WORD>(take(4));
    guid->Data3 = static_cast<WORD>(take(4));
    for (BYTE& byte : guid->Data4) {
        byte = static_cast<BYTE>(take(2));
    }
    return true;
}

bool ParsePort(std::string_view text, DWORD* port) {
    // Five digits are enough for 65535 and keep the sum at 99999 or less, so it can't overflow.
    // Leading zeros count: "00080" is port 80, but "000080" is refused.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    DWORD value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<DWORD>(c - '0');
    }
    if (value > 65535) {
        return false;
    }
    *port = value;
    return true;
}

// Stores one component and marks it as present. The mark also catches repeats: a key seen before
// fails its condition and falls through to the final return.
bool ParseComponent(std::string_view key, const std::string& value, AddressParts* parts) {
    if (key == "provider" && !parts->hasProvider) {
        parts->hasProvider = ParseGuid(value, &parts->provider);
        return parts->hasProvider;
    }
    if (key == "hostname" && !parts->hasHostname) {
        // An escape such as %00 can put a zero inside the value; hostnames hold none, as
        // ReadWideString also demands.
        if (value.find('\0') != std::string::npos) {
            return false;
        }
        // The unescaped bytes are read as code page 932. The limit applies to the UTF-16 result,
        // not to the number of bytes in the URL.
        std::u16string hostname = win32_internal::Utf8ToUtf16(win32_internal::Cp932ToUtf8(value));
        if (hostname.size() > kMaxHostnameUnits) {
            return false;
        }
        parts->hasHostname = true;
        parts->hostname = std::move(hostname);
        return true;
    }
    if (key == "port" && !parts->hasPort) {
        parts->hasPort = ParsePort(value, &parts->port);
        return parts->hasPort;
    }
    return false; // another key, or one given twice
}

std::string Escape(std::string_view value) {
    std::string out;
    for (const char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (plain) {
            out.push_back(c);
        } else {
            char escaped[4];
            // Without the cast to unsigned char, a negative char would be widened to a large
            // number and print more than two digits. The buffer holds the percent sign, two digits
            // and the closing zero.
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

} // namespace

bool ParseAddressURL(std::string_view url, AddressParts* parts) {
    // The prefix is compared with its letter case. A URL shorter than the scheme simply compares
    // unequal, since substr stops at the end.
    if (url.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    std::string_view rest = url.substr(kScheme.size());
    // Components gather here and reach the caller only when the whole URL is good. A URL of just
    // the scheme is valid and gives an address with no components.
    AddressParts parsed;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view component = rest.substr(0, end);
        // Only the first "=" divides key from value; later ones belong to the value. An empty
        // component, as between two semicolons, has none and is refused.
        const std::size_t equals = component.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        const std::optional<std::string> value = Unescape(component.substr(equals + 1));
        if (!value || !ParseComponent(component.substr(0, equals), *value, &parsed)) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest = rest.substr(end + 1);
        if (rest.empty()) {
            return false; // a trailing ";"
        }
    }
    *parts = std::move(parsed);
    return true;
}

// Writes the components that are present in a fixed order, provider, hostname, port, whatever
// order they were set in.
std::string FormatAddressURL(const AddressParts& parts) {
    std::string url(kScheme);
    std::vector<std::string> components;
    if (parts.hasProvider) {
        // The text takes 38 characters and a closing zero. Escape then turns its braces into %7B
        // and %7D and leaves the hyphens.
        char guid[40];
        const GUID& g = parts.provider;
        std::snprintf(guid, sizeof guid, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                      g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
        components.push_back("provider=" + Escape(guid));
    }
    if (parts.hasHostname) {
        components.push_back("hostname=" + Escape(win32_internal::Utf8ToCp932(
                                               win32_internal::Utf16ToUtf8(parts.hostname))));
    }
    if (parts.hasPort) {
        components.push_back("port=" + std::to_string(parts.port));
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        url += (i == 0 ? "" : ";") + components[i];
    }
    return url;
}

} // namespace dplay8_internal
