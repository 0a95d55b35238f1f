#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "win32/platform_text.h"

namespace {

struct RoundTrip {
    const char* utf8;
    const char* cp932;
};

TEST(TextTest, JapaneseTextRoundTripsThroughCp932) {
    const RoundTrip cases[] = {
        {"", ""},
        {"debug.log", "debug.log"},
        {"日本", "\x93\xFA\x96\x7B"},
        {"ソ表", "\x83\x5C\x95\x5C"}, // trail bytes 0x5C
        {"ｱｲｳ", "\xB1\xB2\xB3"},      // half-width katakana: one byte each
        {"■ エラー", "\x81\xA1 \x83\x47\x83\x89\x81\x5B"},
        {"①～", "\x87\x40\x81\x60"}, // characters only the Windows code page has
        {"\\~", "\\~"},              // ASCII stays ASCII, no yen sign
    };
    for (const RoundTrip& c : cases) {
        bool lossless = false;
        EXPECT_EQ(win32_internal::Utf8ToCp932(c.utf8, &lossless), c.cp932) << c.utf8;
        EXPECT_TRUE(lossless) << c.utf8;
        EXPECT_EQ(win32_internal::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    }
}

TEST(TextTest, CharactersCp932LacksBecomeQuestionMarks) {
    const RoundTrip cases[] = {
        {"a😀b", "a?b"},
        {"café", "caf?"},
        {"\xFF"
         "x",
         "?x"},                      // not UTF-8
        {"日\xE6\x9C", "\x93\xFA?"}, // a sequence cut at the end
    };
    for (const RoundTrip& c : cases) {
        bool lossless = true;
        EXPECT_EQ(win32_internal::Utf8ToCp932(c.utf8, &lossless), c.cp932) << c.utf8;
        EXPECT_FALSE(lossless) << c.utf8;
    }
    // The flag is optional.
    EXPECT_EQ(win32_internal::Utf8ToCp932("😀"), "?");
}

TEST(TextTest, UndecodableBytesBecomeReplacementCharacters) {
    const RoundTrip cases[] = {
        {"\xEF\xBF\xBD", "\x85\x40"},   // a well-formed pair that maps to nothing: one
        {"A\xEF\xBF\xBD", "A\x83"},     // a lead byte at the end
        {"\xEF\xBF\xBD ok", "\x81 ok"}, // a lead byte before a byte that cannot follow it
        {"日\xEF\xBF\xBD本", "\x93\xFA\xFD\x96\x7B"},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(win32_internal::Cp932ToUtf8(c.cp932), c.utf8);
    }
}

// Text converted while a thread ends, after its converters are gone (as by a destructor
// that logs at exit), still converts.
struct ConvertsWhenDestroyed {
    std::string* decoded;
    std::string* encoded;
    ~ConvertsWhenDestroyed() {
        *decoded = win32_internal::Cp932ToUtf8("\x93\xFA\x96\x7B");
        *encoded = win32_internal::Utf8ToCp932("日本");
    }
};

TEST(TextTest, ConvertsAfterTheThreadsConvertersAreDestroyed) {
    std::string decoded, encoded;
    std::thread([&] {
        // Made before the converters, so destroyed after them.
        thread_local ConvertsWhenDestroyed last{&decoded, &encoded};
        EXPECT_EQ(win32_internal::Cp932ToUtf8("A"), "A");
        EXPECT_EQ(win32_internal::Utf8ToCp932("A"), "A");
    }).join();
    EXPECT_EQ(decoded, "日本");
    EXPECT_EQ(encoded, "\x93\xFA\x96\x7B");
}

} // namespace
