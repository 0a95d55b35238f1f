// The Shift-JIS readers over arbitrary text: each must stay inside the zero-terminated
// input and inside its output buffer, and keep its outputs terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "frame/sjis.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input up to its first zero is the text; the buffers are exactly as large as
    // needed, so any stray byte lands outside them.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* s = text.data();
    const std::size_t length = std::strlen(s);

    // Out buffers of a few sizes, including one too small for most tags.
    for (const std::size_t outSize : {std::size_t{1}, std::size_t{4}, length + 1}) {
        std::vector<char> out(outSize);
        const int between = ExtractBetween('[', ']', s, out.data(), out.size());
        Check(between >= 0 && static_cast<std::size_t>(between) <= length);
        Check(std::memchr(out.data(), '\0', out.size()) != nullptr);
        const int delimited = ExtractDelimited('"', s, out.data(), out.size());
        Check(delimited >= 0 && static_cast<std::size_t>(delimited) <= length);
        Check(std::memchr(out.data(), '\0', out.size()) != nullptr);
    }

    int value = 0;
    const int parsed = ParseInt(s, &value);
    Check(parsed >= 0 && static_cast<std::size_t>(parsed) <= length);

    std::vector<char> wide(2 * length + 1);
    const char* end = HalfToFullKana(s, wide.data(), wide.size());
    Check(end == s + length);
    Check(std::strlen(wide.data()) <= 2 * length);
    std::vector<char> narrow(5);
    end = HalfToFullKana(s, narrow.data(), narrow.size());
    Check(end >= s && end <= s + length);

    std::size_t position = 0;
    while (s[position] != '\0') {
        std::uint16_t code = 0;
        const int step = ReadShiftJisChar(s + position, &code);
        Check(step == 1 || step == 2);
        position += static_cast<std::size_t>(step);
    }
    Check(position == length);
    return 0;
}
