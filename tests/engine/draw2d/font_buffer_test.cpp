// CFontBuffer: the block and its bounds, appending, the comment-free set of characters, the
// presets (the JIS X 0208 set checked against the system's strict Shift_JIS decoder) and
// the factories.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>

#include "draw2d/font_buffer.h"
#include "draw2d/font_sprite.h"
#include "engine/frame/program_folder.h"
#include "support/file_text.h"

namespace {

// Fills CFontBuffer objects directly, from strings and from files, and compares the stored bytes
// with expected Shift_JIS text. Each test opens a BufferModule first, so the font-sprite module
// stays initialised until the test body ends, then reads the buffer back through one shared
// helper. Lengths and positions count bytes, so a double-byte character takes two, and the
// literals must compile to Shift_JIS for the comparisons to hold. The large JIS set is judged code
// by code by iconv instead of against a stored list.
std::string Text(CFontBuffer* buffer) {
    // GetAt(0) is null for an empty buffer, and the explicit length keeps embedded zeros in the
    // copy.
    return buffer->GetLength() > 0 ? std::string(buffer->GetAt(0), std::size_t(buffer->GetLength()))
                                   : std::string();
}

// Whether the two bytes decode as one character under strict Shift_JIS (JIS X 0208).
bool IsStrictShiftJis(const char* bytes) {
    // UTF-32LE gives four bytes per character and no byte order mark, so the output size counts
    // characters.
    iconv_t converter = iconv_open("UTF-32LE", "SHIFT_JIS");
    // Without a converter every code counts as invalid, so the JIS test fails instead of passing
    // unchecked.
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    char in[2] = {bytes[0], bytes[1]};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 2, outLeft = sizeof(out);
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // One character leaves 8 - 4 = 4 bytes of room; two single-byte characters would leave 0 and
    // be refused.
    return result != static_cast<std::size_t>(-1) && inLeft == 0 && outLeft == 4;
}

// The destructor also runs when a failed ASSERT returns early from a test.
struct BufferModule {
    BufferModule() { InitializeFontSprite(); }
    ~BufferModule() { DestroyFontSprite(); }
};

TEST(FontBufferTest, AppendKeepsTheTextInWholePagesFollowedByAZero) {
    BufferModule module;
    auto* buffer = new CFontBuffer();
    EXPECT_EQ(buffer->GetLength(), 0);
    EXPECT_EQ(buffer->GetAt(0), nullptr);
    // The game's character set: 24 bytes, × is double-byte.
    const char loading[] = "1234567890×NOWLOADING. ";
    ASSERT_EQ(sizeof(loading) - 1, 24u);
    EXPECT_EQ(buffer->Append(loading, 24), buffer);
    EXPECT_EQ(buffer->GetLength(), 24);
    EXPECT_EQ(Text(buffer), loading);
    EXPECT_EQ(buffer->GetAt(0)[24], '\0');
    EXPECT_EQ(buffer->GetAt(23), buffer->GetAt(0) + 23);
    EXPECT_EQ(buffer->GetAt(24), nullptr);
    EXPECT_EQ(buffer->GetAt(-1), nullptr);
    // A null text appends zeros; a negative length nothing.
    buffer->Append(nullptr, 3);
    buffer->Append("x", -5);
    EXPECT_EQ(buffer->GetLength(), 27);
    EXPECT_EQ(std::string(buffer->GetAt(24), 3), std::string(3, '\0'));
    // Appends beyond a page move the text into a larger block.
    const std::string page(5000, 'z');
    // 27 + 5000 = 5027 bytes. Pointers taken from GetAt earlier may no longer hold, so the checks
    // fetch them again.
    buffer->Append(page.c_str(), int(page.size()));
    EXPECT_EQ(buffer->GetLength(), 5027);
    EXPECT_EQ(std::string(buffer->GetAt(0), 24), loading);
    EXPECT_EQ(buffer->GetAt(0)[5027], '\0');
    // The buffer lives in the font-sheet list.
    EXPECT_EQ(GetFontSpriteList()->GetCount(), 1);
}

TEST(FontBufferTest, NormalizeKeepsEachCharacterOnceOutsideComments) {
    BufferModule module;
    struct Case {
        const char* text;
        const char* normalized;
    };
    const Case cases[] = {
        {"ABA", "AB"},
        {"// a comment line\nB", "B"},
        {"A/* C */B", "AB"},
        {"A\nB\nA\n", "A\nB"},
        {"あいあ", "あい"},
        // Inside a comment a lead byte takes the byte after it, even a "*" or a new line:
        // neither closes the comment.
        {"A/*\x81*/B*/C", "AC"},
        {"A//\x81\nB\nC", "AC"},
        {"A/*あ*/B", "AB"},
        {"A/* never closed B", "A"},
        {"A// to the end", "A"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CFontBuffer* buffer = CreateFontBufferFromString(c.text, nullptr);
        buffer->Normalize();
        EXPECT_EQ(Text(buffer), c.normalized) << '"' << c.text << '"';
        EXPECT_EQ(buffer->GetLength() == 0 || buffer->GetAt(0)[buffer->GetLength()] == '\0', true);
        buffer->Release();
    }
}

TEST(FontBufferTest, PresetsHoldTheirCharacterSets) {
    BufferModule module;
    CFontBuffer* buffer = CreateFontBufferFromString(nullptr, nullptr);
    buffer->AddKana();
    EXPECT_EQ(buffer->GetLength(), 386);
    // No character repeats: normalising changes nothing.
    const std::string kana = Text(buffer);
    buffer->Normalize();
    EXPECT_EQ(Text(buffer), kana);
    EXPECT_EQ(kana.substr(0, 4), "あい");
    EXPECT_EQ(kana.substr(kana.size() - 2), "ﾞﾟ");
    buffer->AddAlphabet()->AddNumber();
    EXPECT_EQ(buffer->GetLength(), 386 + 156 + 50);
    EXPECT_EQ(Text(buffer).substr(386, 2), "ａ");
    EXPECT_EQ(Text(buffer).substr(386 + 156), "０１２３４５６７８９0123456789零一二三四五六七八九");
    buffer->Release();

    CFontBuffer* jis = CreateFontBufferFromString(nullptr, nullptr);
    jis->AddAllJIS();
    // Must hold before the loop, which reads two bytes at a time: 13716 / 2 = 6858 codes.
    ASSERT_EQ(jis->GetLength(), 13716);
    const std::string all = Text(jis);
    EXPECT_EQ(all.substr(0, 2), "＾");
    EXPECT_EQ(all.substr(all.size() - 2), "龠");
    std::set<std::uint16_t> codes;
    int invalid = 0;
    std::uint16_t previous = 0;
    bool ascending = true;
    for (std::size_t i = 0; i < all.size(); i += 2) {
        // The casts to unsigned stop a lead byte such as 0x81 from sign-extending; 0x81 and 0x4F
        // give 0x814F.
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(all[i]) << 8 |
                                                     static_cast<std::uint8_t>(all[i + 1]));
        ascending = ascending && code > previous;
        previous = code;
        codes.insert(code);
        invalid += IsStrictShiftJis(all.c_str() + i) ? 0 : 1;
    }
    EXPECT_TRUE(ascending);
    EXPECT_EQ(codes.size(), 6858u);
    EXPECT_EQ(invalid, 0);
    // Every code the glyph table can hold.
    for (const std::uint16_t code : codes)
        EXPECT_GE(formats::qgh::GlyphIndexOf(code), 256) << std::hex << code;
    jis->Release();
}

TEST(FontBufferTest, AFileIsReadInTextModeUpToItsFirstZero) {
    // Declared before the module, so the folder outlives it.
    test_support::ProgramFolder folder;
    BufferModule module;
    ASSERT_TRUE(
        test_support::WriteFileBytes(folder.File("chars.txt"), std::string("AB\r\nC\r\rD\0E", 11)));
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File("empty.txt"), ""));
    int calls = 0;
    // A static can be used by the lambda without a capture. It is assigned separately because its
    // initialiser runs once, while calls is new on each run.
    static int* counter = nullptr;
    counter = &calls;
    CFontBuffer* buffer = CreateFontBufferFromFile("chars.txt", [](int) { ++*counter; });
    // CR LF becomes one new line, lone CRs stay, and the E after the zero is dropped.
    EXPECT_EQ(Text(buffer), "AB\nC\r\rD");
    EXPECT_EQ(calls, 2);
    buffer->Release();
    // A missing file still gives a usable buffer of length 0, which is released like the others.
    CFontBuffer* missing = CreateFontBufferFromFile("missing.txt", nullptr);
    EXPECT_EQ(missing->GetLength(), 0);
    missing->Release();
    CFontBuffer* empty = CreateFontBufferFromFile("empty.txt", nullptr);
    EXPECT_EQ(empty->GetLength(), 0);
    empty->Release();
}

} // namespace
