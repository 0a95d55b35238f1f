/*
 * Converts CP932 and UTF-8 text to UTF-16 and back, checking lengths, replacement characters and
 * refusals. The Wide helper makes the usual pair of calls, first for the size and then for the
 * text, and the tests compare whole strings so that a stray or missing unit shows.
 */
#include <string>

#include <gtest/gtest.h>

#include "win32/platform_text.h"
#include "win32/win32.h"

namespace {

std::u16string Wide(UINT codePage, const std::string& text, int bytes) {
    const int needed = MultiByteToWideChar(codePage, 0, text.c_str(), bytes, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0) {
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(MultiByteToWideChar(codePage, 0, text.c_str(), bytes, wide.data(), needed),
                  needed);
    }
    return wide;
}

TEST(WideText, CodePageTextsBecomeUtf16) {
    struct Case {
        UINT codePage;
        std::string text;
        int bytes;
        std::u16string wide;
    };
    // A byte count of -1 converts up to and including the terminator, so the first result ends in
    // a zero unit. Explicit counts add none: the 8 bytes of the second text become 6 units, two
    // kanji and ".mid".
    const Case cases[] = {
        {CP_ACP, "music\\a.mid", -1, std::u16string(u"music\\a.mid") + u'\0'},
        {CP_ACP, "\x89\xb9\x8a\x79.mid", 8, u"音楽.mid"}, // CP932
        {CP_THREAD_ACP, "\x83\x65", 2, u"テ"},
        {CP_UTF8, "\xF0\x9F\x8E\xB5!", 5, u"\U0001F3B5!"}, // a surrogate pair
        {CP_ACP, "\x82", 1, u"\uFFFD"},                    // a cut double-byte character
        {CP_UTF8, "a\xC0\xAF", 3, u"a\uFFFD\uFFFD"},       // an over-long form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wide(c.codePage, c.text, c.bytes), c.wide) << c.text;
    }
}

TEST(WideText, RefusesBadArgumentsAndShortBuffers) {
    WCHAR wide[4] = {};
    SetLastError(0);
    // Six letters and the terminator need 7 units, but only 4 are offered.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    struct Case {
        UINT codePage;
        DWORD flags;
        const char* text;
        int bytes;
    };
    const Case refused[] = {{1252, 0, "a", 1},
                            {CP_ACP, 1, "a", 1},
                            {CP_ACP, 0, nullptr, 1},
                            {CP_ACP, 0, "a", 0},
                            {CP_ACP, 0, "a", -2}};
    for (const Case& c : refused) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.text, c.bytes, wide, 4), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(WideText, Utf16RoundTripsThroughUtf8) {
    // One, two, three and four UTF-8 bytes in turn; the last character takes two UTF-16 units.
    const std::u16string text = u"a\u00e9\u97f3\U0001F3B5";
    EXPECT_EQ(win32_internal::Utf8ToUtf16(win32_internal::Utf16ToUtf8(text)), text);
    // A lone surrogate cannot be written as UTF-8.
    EXPECT_EQ(win32_internal::Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

} // namespace
