/*
 * Checks the order in which messages leave the queue and what is made of them on the way. SDL
 * events and posted messages come out through PeekMessageA or GetMessageA, may gain a character
 * message in TranslateMessage, and reach the window procedure through DispatchMessageA. Sent
 * messages skip the queue. Posted messages come first, while quit and paint wait behind them. Most
 * tests use one window and the list of messages its procedure received; one runs without any
 * window to watch how GetMessageA sleeps.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_fixture.h"

namespace {

using window_test::Received;
using window_test::WindowTest;

// Tests start with an empty queue and an empty record, so the messages they see are the ones they
// caused.
class MessageQueueTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Register("Queue");
        window_ = CreateCaptioned("Queue", 64, 48);
        ASSERT_NE(window_, nullptr);
        DrainQueue(); // the first paint
        // Forgets the messages the window received while it was created and first painted.
        Received().clear();
    }

    // Builds the event by hand with the id of the test's window, so it is delivered as if that
    // window had the keyboard.
    void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SdlId(window_);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Peeks, translates and dispatches everything queued; the messages in order.
    std::vector<MSG> PumpTranslated() {
        // Each message is recorded before it is translated. A WM_CHAR queued by TranslateMessage
        // is then picked up by a later turn of the same loop.
        std::vector<MSG> taken;
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(message);
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return taken;
    }

    HWND window_ = nullptr;
};

TEST_F(MessageQueueTest, SentMessagesRunAtOncePostedOnesWhenDispatched) {
    // Posted first but seen second: the sent message below reaches the procedure before this one
    // is dispatched.
    ASSERT_TRUE(PostMessageA(window_, WM_USER + 1, 0, 0));
    EXPECT_EQ(SendMessageA(window_, WM_USER + 2, 0, 0), 0);
    EXPECT_EQ(TakeMessageIds(), std::vector<UINT>{WM_USER + 2});
    MSG message{};
    // PM_NOREMOVE leaves the message queued, so the next peek returns the same one.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)); // still there
    EXPECT_EQ(message.hwnd, window_);
    DispatchMessageA(&message);
    EXPECT_EQ(TakeMessageIds(), std::vector<UINT>{WM_USER + 1});
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, QuitComesOnceAfterThePostedMessages) {
    PostMessageA(window_, WM_USER + 1, 0, 0);
    // Quit is asked for before WM_USER + 2 is posted, yet it is delivered after it.
    PostQuitMessage(3);
    PostQuitMessage(3); // a flag: still one WM_QUIT
    PostMessageA(nullptr, WM_USER + 2, 7, 0);
    MSG message{};
    // A filter for the window never takes the thread's quit.
    EXPECT_FALSE(PeekMessageA(&message, window_, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 1u);
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 2u);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(DispatchMessageA(&message), 0); // thread messages go to no procedure
    // GetMessageA returns FALSE for WM_QUIT but still fills in the message, with the exit code in
    // wParam. Taking it clears the flag, so the peek below finds nothing.
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesGetMessage) {
    constexpr int kCount = 50;
    std::thread poster([this] {
        for (int i = 0; i < kCount; ++i) {
            // Even numbers go to the window and odd ones to the thread. Both kinds must come out
            // in one common order, 0 to 49.
            PostMessageA(i % 2 == 0 ? window_ : nullptr, WM_USER, static_cast<WPARAM>(i), 0);
        }
        PostMessageA(window_, WM_CLOSE, 0, 0);
    });
    std::vector<WPARAM> order;
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        if (message.message == WM_USER) {
            order.push_back(message.wParam);
        }
        DispatchMessageA(&message); // WM_CLOSE destroys; the test proc does not quit
        // No WM_QUIT follows, so without this break the loop would wait forever.
        if (message.message == WM_CLOSE) {
            break;
        }
    }
    poster.join();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(order[i], static_cast<WPARAM>(i));
    }
    EXPECT_FALSE(IsWindow(window_));
}

// With no window (SDL's events not running), a GetMessageA whose filter leaves out every
// queued message sleeps until the queue changes, once per change, and wakes for a matching
// post from another thread; what the filter left out stays queued in order.
TEST(ThreadMessageQueueTest, GetMessageSleepsUntilAMessagePassesItsFilter) {
    win32_testing::ResetWindows();
    // With SDL shut down, only posted messages can wake the wait.
    SDL_Quit();
    // Neither this message nor the quit passes the filter used below, so GetMessageA finds a queue
    // that is not empty and must still sleep.
    PostMessageA(nullptr, WM_USER + 1, 1, 0);
    PostQuitMessage(0);
    // The counter runs on across tests, so only its growth from here is compared.
    const unsigned before = win32_testing::MessageQueueSleeps();
    // GetMessageA goes to sleep at once; the bound only keeps a broken wait from hanging.
    const auto sleepsReach = [before](unsigned count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (win32_testing::MessageQueueSleeps() - before < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    };
    std::thread poster([&] {
        // Waits until GetMessageA is asleep; a post made earlier could be found without any sleep
        // and spoil the counts.
        EXPECT_TRUE(sleepsReach(1));
        // While nothing changes, GetMessageA stays asleep (a spinning wait would turn many
        // times while this thread gives up its time slices).
        for (int i = 0; i < 2000; ++i) {
            std::this_thread::yield();
        }
        EXPECT_EQ(win32_testing::MessageQueueSleeps() - before, 1u);
        PostMessageA(nullptr, WM_USER + 3, 3, 0); // also left out: one more sleep
        EXPECT_TRUE(sleepsReach(2));
        PostMessageA(nullptr, WM_USER + 2, 2, 0);
    });
    MSG message{};
    // The filter lets through a single message number. The pending quit does not end the wait, so
    // the result is TRUE.
    EXPECT_EQ(GetMessageA(&message, nullptr, WM_USER + 2, WM_USER + 2), TRUE);
    poster.join();
    EXPECT_EQ(message.message, WM_USER + 2u);
    EXPECT_EQ(message.wParam, 2u);
    EXPECT_EQ(win32_testing::MessageQueueSleeps() - before, 2u); // no turns in between
    std::vector<UINT> left;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        left.push_back(message.message);
    }
    // The quit still comes last, although it was requested before WM_USER + 3 was posted.
    EXPECT_EQ(left, (std::vector<UINT>{WM_USER + 1, WM_USER + 3, WM_QUIT}));
}

TEST_F(MessageQueueTest, DefaultProcedureClosesOnCloseAndAltF4) {
    win32_testing::RecordDefWindowProc(true);
    // The high word is 0x203E, so the value is 0x203E0001: repeat count 1 in the low word, and
    // 0x2000 becomes bit 29, which says that Alt is down.
    const LPARAM altF4 = MAKELPARAM(1, 0x3E | 0x2000); // scan code 0x3E, Alt held
    SendMessageA(window_, WM_SYSKEYDOWN, VK_F4, altF4);
    // The whole chain runs inside SendMessageA: the default procedure turns Alt+F4 into WM_CLOSE,
    // and WM_CLOSE destroys the window. No queue has to be pumped.
    EXPECT_FALSE(IsWindow(window_));
    const std::vector<win32_testing::WindowMessage> calls = win32_testing::DefWindowProcCalls();
    // At least three, since destroying a window may send further messages after WM_DESTROY.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(calls[0].lParam, altF4);
    EXPECT_EQ(calls[1].message, WM_CLOSE);
    EXPECT_EQ(calls[2].message, WM_DESTROY);

    Register("Other");
    HWND other = CreateCaptioned("Other", 10, 10);
    // Neither F10 nor F4 without the Alt bit may close the window; both return 0.
    EXPECT_EQ(DefWindowProcA(other, WM_SYSKEYDOWN, VK_F10, MAKELPARAM(1, 0x44)), 0);
    EXPECT_EQ(DefWindowProcA(other, WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, 0x3E)), 0); // no Alt
    EXPECT_TRUE(IsWindow(other));
    // A posted WM_CLOSE works as well, but only once the queue is drained.
    PostMessageA(other, WM_CLOSE, 0, 0);
    DrainQueue();
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(MessageQueueTest, TranslateQueuesTheCharacterNextWithoutTextInput) {
    // While text input is off, SDL sends no typed text, so TranslateMessage has to work out the
    // character from the key and its modifiers.
    SDL_StopTextInput();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE); // no character
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& message : PumpTranslated()) {
        seen.emplace_back(message.message, message.wParam);
    }
    // WM_KEYDOWN carries the key, 'B' even without Shift, while WM_CHAR carries the character,
    // 'b'. Each character comes straight after its key although the later keys were already
    // queued, and the arrow key adds none.
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'},     {WM_CHAR, 'A'},    {WM_KEYDOWN, 'B'}, {WM_CHAR, 'b'},
        {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}};
    EXPECT_EQ(seen, expected);
    // Turns text input on again for the tests that follow.
    SDL_StartTextInput();
}

TEST_F(MessageQueueTest, TypedTextBecomesCp932BytesAndKeysAddNoCharacters) {
    SDL_StartTextInput();
    // With text input on, this key must yield only its WM_KEYDOWN. The 'a' arrives through the
    // text event, and a second one would mean that both paths produced it.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SdlId(window_);
    std::strcpy(text.text.text, "a\xE3\x81\x82\xF0\x9F\x98\x80z"); // a, あ, an emoji, z
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    std::vector<WPARAM> characters;
    std::size_t keyDowns = 0;
    for (const MSG& message : PumpTranslated()) {
        if (message.message == WM_CHAR) {
            characters.push_back(message.wParam);
        }
        keyDowns += message.message == WM_KEYDOWN ? 1 : 0;
    }
    // One character may take several messages: WM_CHAR carries a single byte, so the three
    // characters that are kept arrive as four messages.
    EXPECT_EQ(keyDowns, 1u);
    // あ is 0x82 0xA0 in CP932; the emoji has no CP932 form and is dropped.
    EXPECT_EQ(characters, (std::vector<WPARAM>{'a', 0x82, 0xA0, 'z'}));
}

TEST_F(MessageQueueTest, PaintComesAfterPostedMessagesAndOnlyOnce) {
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    expose.window.windowID = SdlId(window_);
    // Both exposures are pushed before WM_USER is posted, yet they merge into one WM_PAINT that is
    // delivered after it.
    SDL_PushEvent(&expose);
    SDL_PushEvent(&expose);
    PostMessageA(window_, WM_USER, 0, 0);
    std::vector<UINT> ids;
    for (const MSG& message : DrainQueue()) {
        ids.push_back(message.message);
    }
    EXPECT_EQ(ids, (std::vector<UINT>{WM_USER, WM_PAINT}));
}

} // namespace
