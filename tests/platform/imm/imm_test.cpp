// IMM32 on SDL text input: the context, the open and conversion states, the composition
// string from SDL's text-editing events, and the candidate-list layout.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "imm/imm.h"
#include "imm/imm_testing.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"

namespace {

// Each test gets a visible window and a context taken for it, with the IMM test state cleared
// before the context is taken and again after it is released. TearDown releases context_ exactly
// once, so a test that releases it itself has to put a live one back before it ends.
class PlatformImmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win32_internal::EnsureSdlVideo());
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "PlatformImmTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "PlatformImmTest", "ime", WS_POPUP | WS_VISIBLE, 10, 10, 640,
                                  480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        imm_testing::Reset();
        context_ = ImmGetContext(window_);
        ASSERT_NE(context_, nullptr);
    }

    void TearDown() override {
        ImmReleaseContext(window_, context_);
        imm_testing::Reset();
        DestroyWindow(window_);
    }

    // An SDL text-editing event with UTF-8 text and the cursor after `start` characters.
    static void Edit(const char* utf8, int start) {
        // The zeroed event and the copy of at most size - 1 bytes keep the text terminated; longer
        // text would be cut at the size of the event's array.
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
        event.edit.start = start;
        SDL_PushEvent(&event);
        // Pumping here hands the queued event on before Edit returns, so a test can read the new
        // composition on its next line.
        win32_internal::PumpSdlEvents();
    }

    // Asks for the size with a null buffer, then fetches exactly that many bytes. The size has no
    // terminator in it, so the result compares equal to a plain string, and an empty composition
    // skips the second call.
    std::string Composition() const {
        const LONG size = ImmGetCompositionStringA(context_, GCS_COMPSTR, nullptr, 0);
        EXPECT_GE(size, 0);
        std::string text(static_cast<std::size_t>(size), '\0');
        if (size > 0) {
            EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_COMPSTR, text.data(),
                                               static_cast<DWORD>(size)),
                      size);
        }
        return text;
    }

    HWND window_ = nullptr;
    HIMC context_ = nullptr;
};

TEST_F(PlatformImmTest, ContextOpensTextInputAndLastsUntilReleased) {
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(ImmGetOpenStatus(context_));
    // Text input is stopped behind the context's back: the open status has to follow SDL's own
    // state and not a flag kept from ImmGetContext.
    SDL_StopTextInput();
    EXPECT_FALSE(ImmGetOpenStatus(context_));
    // A second context is the same one and turns text input on again.
    HIMC again = ImmGetContext(window_);
    EXPECT_EQ(again, context_);
    EXPECT_TRUE(ImmGetOpenStatus(context_));
    EXPECT_TRUE(ImmReleaseContext(window_, again));

    // The context was taken twice, by SetUp and above, so this second release is the last one.
    // After it the status reads closed, the composition gives an error and a third release fails.
    EXPECT_TRUE(ImmReleaseContext(window_, context_));
    EXPECT_FALSE(ImmGetOpenStatus(context_));
    EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
    EXPECT_FALSE(ImmReleaseContext(window_, context_));
    // Gives TearDown a context to release.
    context_ = ImmGetContext(window_);
}

TEST_F(PlatformImmTest, ConversionStatusIsStoredAndReadsAlphanumericWhileClosed) {
    DWORD conversion = 0;
    // Starts at a value other than IME_SMODE_NONE, so the check below passes only if the call
    // writes the sentence mode too.
    DWORD sentence = 99;
    ASSERT_TRUE(ImmGetConversionStatus(context_, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN);
    EXPECT_EQ(sentence, IME_SMODE_NONE);
    ASSERT_TRUE(ImmSetConversionStatus(context_, IME_CMODE_KATAKANA, IME_SMODE_AUTOMATIC));
    ASSERT_TRUE(ImmGetConversionStatus(context_, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_KATAKANA);
    EXPECT_EQ(sentence, IME_SMODE_AUTOMATIC);
    // With text input off, the read no longer gives the katakana mode stored above but plain
    // alphanumeric.
    SDL_StopTextInput();
    ASSERT_TRUE(ImmGetConversionStatus(context_, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_ALPHANUMERIC);
    EXPECT_EQ(sentence, IME_SMODE_NONE);
    EXPECT_FALSE(ImmGetConversionStatus(nullptr, &conversion, &sentence));
}

TEST_F(PlatformImmTest, CompositionIsCp932WithTheCursorInBytes) {
    // `start` counts characters while `cursor` counts CP932 bytes. In the first case two
    // characters of two bytes each give 4; in the second, "a" and one kana give 1 + 2 = 3. A
    // character outside CP932 becomes a single "?", so it moves the cursor by one.
    struct Case {
        const char* utf8;
        int start;
        std::string cp932;
        LONG cursor;
    };
    const Case cases[] = {
        {"かな漢字", 2, "\x82\xA9\x82\xC8\x8A\xBF\x8E\x9A", 4},
        {"aかb", 2,
         "a\x82\xA9"
         "b",
         3},
        {"ｶﾅ", 1, "\xB6\xC5", 1},            // half-width katakana: one byte each
        {"a\xF0\x9F\x98\x80z", 2, "a?z", 2}, // not in CP932
        {"abc", 9, "abc", 3},                // a cursor past the end stops at the end
    };
    for (const Case& c : cases) {
        Edit(c.utf8, c.start);
        EXPECT_EQ(Composition(), c.cp932) << c.utf8;
        EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_CURSORPOS, nullptr, 0), c.cursor)
            << c.utf8;
    }
    EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_COMPCLAUSE, nullptr, 0), 0);
    // The composition is still "abc" from the last case. Three bytes do not fit in two, and the
    // call reports an error instead of handing back a cut string.
    char small[2];
    EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_COMPSTR, small, sizeof(small)),
              IMM_ERROR_GENERAL);

    // Committing the text ends the composition.
    SDL_Event commit{};
    commit.type = SDL_TEXTINPUT;
    std::strcpy(commit.text.text, "abc");
    SDL_PushEvent(&commit);
    win32_internal::PumpSdlEvents();
    EXPECT_EQ(Composition(), "");
    EXPECT_EQ(ImmGetCompositionStringA(context_, GCS_CURSORPOS, nullptr, 0), 0);
}

TEST_F(PlatformImmTest, CandidateListFollowsTheTwoCallProtocolAndLayout) {
    EXPECT_EQ(ImmGetCandidateListA(context_, 0, nullptr, 0), 0u); // SDL gives none

    const std::vector<std::string> texts = {"\x8A\xBF\x8E\x9A", "\x8A\xB4\x8E\x9A", "x"};
    // After the texts come the selection, the page start and the page size, as the fields read
    // back below show.
    imm_testing::SetCandidateList(texts, 1, 0, 9);
    const DWORD size = ImmGetCandidateListA(context_, 0, nullptr, 0);
    // Six DWORD fields make 24 bytes, three offsets make 12, and the strings with their
    // terminators take 5 + 5 + 2, so 48 in all.
    ASSERT_EQ(size, 24u + 3 * 4 + 5 + 5 + 2);
    EXPECT_EQ(ImmGetCandidateListA(context_, 1, nullptr, 0), 0u);
    // One byte too few: the call returns 0 and does not fill in part of the list.
    std::vector<BYTE> block(size - 1);
    EXPECT_EQ(
        ImmGetCandidateListA(context_, 0, reinterpret_cast<CANDIDATELIST*>(block.data()), size - 1),
        0u);

    // The filler is not zero, so the check of the last byte proves that the terminator was
    // written.
    block.assign(size, 0xCC);
    auto* list = reinterpret_cast<CANDIDATELIST*>(block.data());
    ASSERT_EQ(ImmGetCandidateListA(context_, 0, list, size), size);
    EXPECT_EQ(list->dwSize, size);
    EXPECT_EQ(list->dwStyle, IME_CAND_READ);
    EXPECT_EQ(list->dwCount, 3u);
    EXPECT_EQ(list->dwSelection, 1u);
    EXPECT_EQ(list->dwPageStart, 0u);
    EXPECT_EQ(list->dwPageSize, 9u);
    for (DWORD i = 0; i < 3; ++i) {
        DWORD offset = 0;
        // The offsets are read from the raw block, right behind the 24 bytes of fields, because
        // CANDIDATELIST declares an offset array of one element. Each offset counts from the start
        // of the block.
        std::memcpy(&offset, block.data() + 24 + i * 4, sizeof(offset));
        ASSERT_LT(offset, size);
        EXPECT_EQ(reinterpret_cast<const char*>(block.data() + offset), texts[i]) << i;
    }
    EXPECT_EQ(block.back(), 0);

    imm_testing::ClearCandidateList();
    EXPECT_EQ(ImmGetCandidateListA(context_, 0, nullptr, 0), 0u);
}

TEST_F(PlatformImmTest, DefaultImeWindowTakesWmCloseAndLeavesTheWindowAlone) {
    EXPECT_EQ(ImmGetDefaultIMEWnd(nullptr), nullptr);
    const HWND ime = ImmGetDefaultIMEWnd(window_);
    ASSERT_NE(ime, nullptr);
    // Closing the IME window must not reach the program's window or switch off its text input; the
    // two checks below hold it to that.
    EXPECT_EQ(SendMessageA(ime, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_TRUE(ImmGetOpenStatus(context_));
}

} // namespace
