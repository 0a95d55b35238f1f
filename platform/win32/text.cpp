// CP932 <-> UTF-8 with iconv. One converter per direction and thread, opened on first use.
// Text converted after the thread's converter is gone (a destructor that runs at thread or
// process exit) goes through a converter opened for that call.

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

#include "win32/cp932.h"
#include "win32/platform_text.h"

namespace win32_internal {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

// An iconv conversion descriptor, closed with the object; `closed`, where given, is set
// then.
class Converter {
public:
    Converter(const char* to, const char* from, bool* closed = nullptr)
        : cd_(iconv_open(to, from)), closed_(closed) {}
    ~Converter() {
        if (Valid()) {
            iconv_close(cd_);
        }
        if (closed_ != nullptr) {
            *closed_ = true;
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [*in, *in + *inLeft) as it can into `out`, growing it. Returns
    // 0 when everything was converted, else the errno that stopped it (EILSEQ, EINVAL).
    int Convert(const char** in, std::size_t* inLeft, std::string& out) {
        for (;;) {
            std::size_t used = out.size();
            out.resize(used + *inLeft * 4 + 16);
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            char* src = const_cast<char*>(*in);
            std::size_t result = iconv(cd_, &src, inLeft, &dst, &dstLeft);
            int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            *in = src;
            out.resize(out.size() - dstLeft);
            if (error != E2BIG) {
                return error;
            }
        }
    }

    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
    bool* closed_;
};

// The thread's converter from `from` to `to`, or one opened into `late` once the thread's
// own was destroyed. The flag is trivially destructible, so it outlives the converter.
template <const char* To, const char* From>
Converter& ThreadConverter(std::optional<Converter>& late) {
    thread_local bool closed = false;
    if (!closed) {
        thread_local Converter converter(To, From, &closed);
        return converter;
    }
    return late.emplace(To, From);
}

constexpr char kUtf8[] = "UTF-8";
constexpr char kCp932[] = "CP932";

// Length of the UTF-8 sequence a byte starts (1 for a byte that starts none).
std::size_t Utf8SequenceLength(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 2;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    return 1;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    std::optional<Converter> late;
    Converter& converter = ThreadConverter<kUtf8, kCp932>(late);
    if (!converter.Valid()) {
        return out;
    }
    converter.Reset();
    const char* in = cp932.data();
    std::size_t left = cp932.size();
    while (left > 0) {
        if (converter.Convert(&in, &left, out) == 0) {
            break;
        }
        // An undecodable character: a lead byte with a trail byte that maps to nothing is
        // one character, anything else one byte. A cut character at the end is one too.
        auto lead = static_cast<unsigned char>(*in);
        std::size_t skip = 1;
        if (cp932::IsLeadByte(lead) && left >= 2 &&
            cp932::IsTrailByte(static_cast<unsigned char>(in[1]))) {
            skip = 2;
        }
        out += kReplacementUtf8;
        in += skip;
        left -= skip;
        converter.Reset();
    }
    return out;
}

std::string Utf8ToCp932(std::string_view utf8, bool* lossless) {
    std::string out;
    bool exact = true;
    std::optional<Converter> late;
    Converter& converter = ThreadConverter<kCp932, kUtf8>(late);
    if (!converter.Valid()) {
        if (lossless != nullptr) {
            *lossless = utf8.empty();
        }
        return out;
    }
    converter.Reset();
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
        if (converter.Convert(&in, &left, out) == 0) {
            break;
        }
        // A character CP932 lacks, or bytes that are not UTF-8: one "?" for each.
        std::size_t skip = Utf8SequenceLength(static_cast<unsigned char>(*in));
        for (std::size_t i = 1; i < skip; ++i) {
            if (i >= left || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
                skip = i;
                break;
            }
        }
        out += '?';
        exact = false;
        in += skip;
        left -= skip;
        converter.Reset();
    }
    if (lossless != nullptr) {
        *lossless = exact;
    }
    return out;
}

} // namespace win32_internal
