#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win32/cp932.h"

namespace {

TEST(Cp932Test, LeadBytesAreTheCodePagesOwnRange) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(cp932::IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
    }
    // 0xFD and 0xFE start no CP932 character (the engine's own helper differs there).
    static_assert(!cp932::IsLeadByte(0xFD) && !cp932::IsLeadByte(0xFE));
    static_assert(cp932::IsTrailByte(0x5C) && !cp932::IsTrailByte(0x7F) &&
                  !cp932::IsTrailByte(0x3F) && !cp932::IsTrailByte(0xFD));
}

TEST(Cp932Test, CutNeverSplitsACharacter) {
    struct Case {
        const char* text;
        std::size_t limit;
        std::size_t kept;
    };
    const Case cases[] = {
        {"", 5, 0},
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"abc", 0, 0},
        {"a\x95\x5C", 2, 1}, // "a表": the lead byte does not go without its trail
        {"a\x95\x5C", 3, 3},
        {"\x83\x5C\x83\x5C", 3, 2}, // "ソソ"
        {"\xB1\xB2\xB3", 2, 2},     // half-width katakana: one byte each
        {"ab\x81", 3, 3},           // a lead byte at the very end stands alone
        {"ab\x81", 2, 2},
        {"\xFD\xFE", 1, 1}, // not lead bytes here
        {"\xFC\x40z", 2, 2},
        {"\xFC\x40z", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932::CutLength(c.text, std::strlen(c.text), c.limit), c.kept)
            << c.text << " limit " << c.limit;
    }
}

TEST(Cp932Test, CopyCutTerminatesWithinTheBuffer) {
    char buffer[4];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(cp932::CopyCut(buffer, sizeof buffer, "ab\x95\x5C"), 2u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(cp932::CopyCut(buffer, 1, "abc"), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(cp932::CopyCut(buffer, sizeof buffer, "\x93\xFA"), 2u);
    EXPECT_STREQ(buffer, "\x93\xFA");
}

} // namespace
