/*
 * Drives the input method module through a window on SDL's dummy driver, with candidate lists
 * supplied by imm_testing. Typed codes enter through ImeInputChar and come back through
 * GetImeInputText. Mode, composition and candidates are set on the SDL or Imm side and read back
 * through the module's getters. Much of the checking concerns double-byte text, where a cut or a
 * deletion must not split a character, and buffers whose bytes past the given size must stay as
 * they were. InitializeIme has to come before the calls that need a context, and ReleaseIme ends
 * it.
 */
#include "frame/ime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL.h>

#include "frame/app_settings.h"
#include "imm/imm_testing.h"

namespace {

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The IME on a main window of SDL's dummy driver.
class ImeTest : public testing::Test {
protected:
    void SetUp() override {
        imm_testing::Reset();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "ImeTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "ImeTest", "Ime", WS_CAPTION, 10, 10, 646, 505, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // InitializeIme takes no window argument, so the handle is registered before it is called.
        SetWindowHandle(window_);
        ASSERT_EQ(InitializeIme(), 1);
        ASSERT_NE(GetImeContext(), nullptr);
    }
    void TearDown() override {
        // Releases the context while its window still exists; the handle is then cleared before
        // the window is destroyed.
        ReleaseIme();
        SetWindowHandle(nullptr);
        DestroyWindow(window_);
        imm_testing::Reset();
    }

    static std::string TypedText() {
        // Leaves room beyond kImeInputTextBytes, so that a full text and its zero fit without
        // being cut here.
        char text[kImeInputTextBytes + 8];
        GetImeInputText(text, sizeof text);
        return text;
    }
    static void Type(std::initializer_list<int> codes) {
        for (const int code : codes) {
            ImeInputChar(code);
        }
    }
    static std::string ModeText(int size = 32) {
        // The extra last byte is a marker: the call is told of size bytes only, so the 'x' must
        // survive.
        std::vector<char> text(static_cast<std::size_t>(size) + 1, 'x');
        GetImeModeText(text.data(), size);
        EXPECT_EQ(text[static_cast<std::size_t>(size)], 'x') << "wrote past the size";
        return text.data();
    }

    HWND window_ = nullptr;
};

constexpr int kLead = 0x8A; // "漢" is 0x8A 0xBF
constexpr int kTrail = 0xBF;

TEST_F(ImeTest, TypedCharacters) {
    struct Case {
        std::initializer_list<int> codes;
        const char* expected;
    };
    // Codes arrive one byte at a time. Code 8 removes the last whole character, which is two bytes
    // for "漢" and one for "a", and does nothing on an empty text. Codes 13 and 27 are not stored.
    // For 0x141 the low byte 0x41 is kept, which is "A".
    const Case cases[] = {
        {{'a', 'b', 8}, "a"},
        {{kLead, kTrail, 8}, ""},
        {{'x', kLead, kTrail}, "x漢"},
        {{'x', kLead, kTrail, 8}, "x"},
        {{kLead, kTrail, 'y', 8}, "漢"},
        {{'a', 13, 27, 'b'}, "ab"},
        {{8, 8, 'c'}, "c"},
        {{0x141}, "A"}, // the low byte
    };
    for (const Case& c : cases) {
        ClearImeInputText();
        Type(c.codes);
        EXPECT_EQ(TypedText(), c.expected);
    }
}

TEST_F(ImeTest, TheTextHoldsAtMost256Bytes) {
    for (int i = 0; i < 300; ++i) {
        ImeInputChar('q');
    }
    EXPECT_EQ(TypedText(), std::string(256, 'q'));
    ImeInputChar(8); // the length is found past a full text
    EXPECT_EQ(TypedText(), std::string(255, 'q'));
    // With 255 bytes stored, the lead byte takes the last place and the trail byte is dropped. The
    // next delete must then remove that lone lead byte and nothing else.
    Type({kLead, kTrail}); // bytes are taken as they come: the trail byte no longer fits
    EXPECT_EQ(TypedText(), std::string(255, 'q') + "\x8A");
    ImeInputChar(8);
    EXPECT_EQ(TypedText(), std::string(255, 'q'));

    ClearImeInputText();
    Type({'a', kLead, kTrail});
    char small[3] = {'x', 'x', 'x'};
    // "a漢" takes three bytes and its zero a fourth. With three available, "a" is copied and the
    // rest is filled with zeros.
    GetImeInputText(small, sizeof small); // no room for "漢" with the zero: cut before it
    EXPECT_EQ(std::string(small, 3), std::string("a\0\0", 3));
    char big[8];
    std::memset(big, 'x', sizeof big);
    GetImeInputText(big, sizeof big);
    // The remainder of the output is zero-filled, not just terminated: three text bytes are
    // followed by five zeros.
    EXPECT_EQ(std::string(big, 8), std::string("a漢\0\0\0\0\0", 8));
}

TEST_F(ImeTest, WithoutAContextNothingHappens) {
    ImeInputChar('a');
    ReleaseIme();
    ReleaseIme(); // harmless twice
    EXPECT_EQ(GetImeContext(), nullptr);
    ImeInputChar('b');
    ImeDeleteChar();
    ClearImeInputText();
    char text[8] = "keep";
    GetImeInputText(text, sizeof text);
    // Without a context the typed text getter leaves its output alone, whereas the mode and
    // composition getters return an empty string.
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(IsImeOpen(), 0);
    EXPECT_EQ(ModeText(), "");
    EXPECT_EQ(GetImeModeText(text, sizeof text), 0);
    GetImeCompositionString(text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetImeCursorPos(), 0);
    EXPECT_EQ(GetImeClauseEnd(), 0);
    // A list is on offer, so the 0 below comes from the missing context and not from a lack of
    // candidates.
    imm_testing::SetCandidateList({"候補"}, 0, 0, 9);
    EXPECT_EQ(GetImeCandidateList(), 0);
    EXPECT_EQ(GetImePageEnd(), 0);

    // A new start begins with an empty text.
    ASSERT_EQ(InitializeIme(), 1);
    EXPECT_EQ(TypedText(), "");
}

TEST_F(ImeTest, ModeText) {
    struct Case {
        bool open;
        DWORD conversion;
        DWORD sentence;
        const char* expected;
    };
    // A closed input method shows "英数" whatever its conversion flags say, and so does an open one
    // with IME_CMODE_NOCONVERSION. Otherwise the marks come in a fixed order: roman input, width,
    // character kind, then the sentence flags.
    const Case cases[] = {
        {false, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, 0, "英数"},
        {true, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, 0, "Ｒ全ひ"},
        {true, IME_CMODE_ALPHANUMERIC, 0, "半英"},
        {true, IME_CMODE_NATIVE | IME_CMODE_NOCONVERSION, 0, "英数"},
        {true, IME_CMODE_NATIVE | IME_CMODE_KATAKANA, IME_SMODE_PHRASEPREDICT | IME_SMODE_AUTOMATIC,
         "半カ連自"},
        {true, IME_CMODE_FULLSHAPE, IME_SMODE_PLAURALCLAUSE | IME_SMODE_SINGLECONVERT, "全英複単"},
    };
    for (const Case& c : cases) {
        if (c.open) {
            // SDL's text input state stands for the input method being open or closed.
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        ImmSetConversionStatus(GetImeContext(), c.conversion, c.sentence);
        EXPECT_EQ(IsImeOpen(), c.open ? 1 : 0);
        EXPECT_EQ(ModeText(), c.expected);
    }
}

// Marks that do not fit whole with the zero are left out; nothing is written past the size.
TEST_F(ImeTest, ModeTextStaysWithinItsSize) {
    SDL_StartTextInput();
    ImmSetConversionStatus(GetImeContext(),
                           IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN,
                           IME_SMODE_AUTOMATIC);
    // Each mark is two bytes. Four marks and the zero need exactly 9, so size 8 gives three marks
    // (7 bytes), size 6 gives two (5 bytes), and size 2 gives none.
    EXPECT_EQ(ModeText(9), "Ｒ全ひ自");
    EXPECT_EQ(ModeText(8), "Ｒ全ひ");
    EXPECT_EQ(ModeText(6), "Ｒ全");
    EXPECT_EQ(ModeText(2), "");
    EXPECT_EQ(ModeText(1), "");
}

TEST_F(ImeTest, CompositionStringAndCursor) {
    SDL_Event event = {};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, reinterpret_cast<const char*>(u8"かな漢"), sizeof event.edit.text);
    // The cursor enters as 2 characters and is read back as 4, because the module counts bytes and
    // both kana before it are double-byte.
    event.edit.start = 2; // characters
    event.edit.length = 0;
    SDL_PushEvent(&event);
    MSG message;
    // Runs the queue dry so that the pushed event has been handled before the getters are called.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    char text[16];
    std::memset(text, 'x', sizeof text);
    GetImeCompositionString(text, sizeof text);
    EXPECT_EQ(std::string(text, 8), std::string("かな漢\0\0", 8));
    EXPECT_EQ(GetImeCursorPos(), 4);
    EXPECT_EQ(GetImeClauseEnd(), 0); // no clauses are known

    // A string of exactly the size would be left without its zero: it is not copied.
    std::memset(text, 'x', sizeof text);
    // The text is 6 bytes long. At size 6 all six are zeroed and the seventh stays 'x'; at size 7
    // the text and its zero fit.
    GetImeCompositionString(text, 6);
    EXPECT_EQ(std::string(text, 7), std::string("\0\0\0\0\0\0x", 7));
    GetImeCompositionString(text, 7);
    EXPECT_STREQ(text, "かな漢");
}

TEST_F(ImeTest, CandidateList) {
    // The numbers after the strings are the selection, the first entry of the page and the page
    // size.
    imm_testing::SetCandidateList({"漢字", "感じ", "幹事", "監事"}, 1, 2, 3);
    ASSERT_EQ(GetImeCandidateList(), 4);
    EXPECT_EQ(GetImeCandidateSelection(), 1);
    EXPECT_EQ(GetImePageStart(), 2);
    EXPECT_EQ(GetImePageEnd(), 4); // min(4, 2 + 3)

    char out[16];
    GetImeCandidate(out, 2, sizeof out);
    EXPECT_STREQ(out, "幹事");
    GetImeCandidate(out, 0, sizeof out);
    EXPECT_STREQ(out, "漢字");
    for (const int index : {4, -1, 1000000}) {
        // Old text is put in first, to show that an index outside the list clears the output.
        std::strcpy(out, "old");
        GetImeCandidate(out, index, sizeof out);
        EXPECT_STREQ(out, "") << index;
    }
    // Cut at a whole character to fit the output with its zero.
    std::memset(out, 'x', sizeof out);
    // "監事" needs five bytes with its zero. Four leave room for one character and the zero; unlike
    // the typed text, the last byte is not filled.
    GetImeCandidate(out, 3, 4);
    EXPECT_EQ(std::string(out, 4), std::string("監\0x", 4));

    // A new read replaces the copy; without a list everything reads 0.
    imm_testing::SetCandidateList({"一"}, 0, 0, 8);
    // The page end is limited by the list: min(1, 0 + 8) is 1.
    EXPECT_EQ(GetImeCandidateList(), 1);
    EXPECT_EQ(GetImePageEnd(), 1);
    imm_testing::ClearCandidateList();
    // Reading when there is no list also drops the copy of the previous one, so the selection,
    // page end and strings no longer come from it.
    EXPECT_EQ(GetImeCandidateList(), 0);
    EXPECT_EQ(GetImeCandidateSelection(), 0);
    EXPECT_EQ(GetImePageEnd(), 0);
    GetImeCandidate(out, 0, sizeof out);
    EXPECT_STREQ(out, "");
}

} // namespace
