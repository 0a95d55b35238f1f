// The system keyboard: the DIK table, the key states, the event buffer and the
// foreground rule, with keys injected as SDL events.

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "key_tables.h"
#include "input_fixture.h"
#include "win32/win32_testing.h"

namespace {

// The engine's keyboard format: 256 optional key objects, object i at offset i.
class KeyboardFormat {
public:
    // Object i gets its own number as the instance in bits 8 and up, and i as its byte offset in
    // the state. For DIK_Z, i = 44: 44 * 256 + 0x8000000C = 0x80002C0C at offset 44, so the byte
    // at keys[DIK_Z] is the one for that key.
    KeyboardFormat() {
        for (DWORD i = 0; i < 256; ++i) {
            objects_[i] = DIOBJECTDATAFORMAT{&GUID_Key, i, i * 256 + 0x8000000C, 0};
        }
        // format_ points into objects_ of this same object, so a copied KeyboardFormat would still
        // refer to the array of the first one. The tests therefore take it by pointer from the
        // fixture, which outlives each use.
        format_ = DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 256, 256,
                               objects_.data()};
    }
    const DIDATAFORMAT* Get() const { return &format_; }

private:
    std::array<DIOBJECTDATAFORMAT, 256> objects_{};
    DIDATAFORMAT format_{};
};

// Gives each test an acquired foreground keyboard with a buffer of 32 events. Tests that need
// other settings unacquire it, change them and acquire it again.
class DinputKeyboardTest : public InputTest {
protected:
    // The format, the level and the buffer size are all set before Acquire, because an acquired
    // device refuses a new format with DIERR_ACQUIRED. InputTest::SetUp has to come first, since
    // window_ is needed for the cooperative level.
    void SetUp() override {
        InputTest::SetUp();
        input_ = CreateDirectInput();
        ASSERT_NE(input_, nullptr);
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
        ASSERT_EQ(keyboard_->SetDataFormat(format_.Get()), DI_OK);
        ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        SetBufferSize(32);
        ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    }

    // A failed ASSERT in SetUp leaves the later pointers null, hence the checks. The device is
    // released before the interface that created it, and both before the base fixture is torn
    // down.
    void TearDown() override {
        if (keyboard_ != nullptr) {
            keyboard_->Release();
        }
        if (input_ != nullptr) {
            input_->Release();
        }
        InputTest::TearDown();
    }

    // Call this on an unacquired device, as every caller here does. The ASSERT ends only this
    // helper on failure, not the test that called it.
    void SetBufferSize(DWORD size) {
        DIPROPDWORD property{};
        property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
        property.dwData = size;
        ASSERT_EQ(keyboard_->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
    }

    // Reads the whole state and checks the result against `expected`, so a call such as
    // State(DIERR_INPUTLOST) serves as the check itself. The size of 256 has to equal the data
    // size of the format.
    std::array<BYTE, 256> State(HRESULT expected = DI_OK) {
        std::array<BYTE, 256> keys{};
        EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), expected);
        return keys;
    }

    // Drains the buffer, or leaves it as it is with DIGDD_PEEK. GetDeviceData takes the capacity
    // in `count` and puts the number of events read there, which cuts the returned vector to
    // length. The 32 slots match the buffer size from SetUp, so one call can take everything.
    std::vector<DIDEVICEOBJECTDATA> Events(DWORD flags = 0) {
        std::array<DIDEVICEOBJECTDATA, 32> data{};
        DWORD count = 32;
        EXPECT_EQ(keyboard_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data.data(), &count, flags),
                  DI_OK);
        return {data.begin(), data.begin() + count};
    }

    KeyboardFormat format_;
    IDirectInput8A* input_ = nullptr;
    IDirectInputDevice8A* keyboard_ = nullptr;
};

// Needs no device: it checks the plain mapping from SDL scancodes to DIK codes.
TEST(DinputKeyTable, GivesTheDikCodesOfTheGameKeysAndExtendedKeys) {
    struct Case {
        SDL_Scancode scancode;
        int dik;
    };
    // Extended keys have the high bit set on top of a base code: Enter is 0x1C and the keypad
    // Enter 0x1C + 0x80 = 0x9C. Scancodes without a DIK code, such as F24 here, give 0.
    const Case cases[] = {
        {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_Z, 44},          {SDL_SCANCODE_X, 45},
        {SDL_SCANCODE_LSHIFT, 42},     {SDL_SCANCODE_C, 46},
        {SDL_SCANCODE_P, 25},          {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_UNKNOWN, 0},     {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dinput_internal::DikOfScancode(c.scancode), c.dik)
            << SDL_GetScancodeName(c.scancode);
    }
    // The values just outside the SDL range, one at each end, must give 0 as well instead of
    // reading past a table.
    EXPECT_EQ(dinput_internal::DikOfScancode(-1), 0);
    EXPECT_EQ(dinput_internal::DikOfScancode(SDL_NUM_SCANCODES), 0);

    const auto codes = dinput_internal::KnownDikCodes();
    // Sorted and without equal neighbours means strictly ascending, so no code is listed twice. As
    // the first one is DIK_ESCAPE, the 0 for "no key" is not in the list.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes.front(), DIK_ESCAPE);
}

// The button count in the capabilities has to agree with the key table, so a key added to the
// table shows up in both.
TEST_F(DinputKeyboardTest, StateHasTheHeldKeysAtTheirDikCodes) {
    DIDEVCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(keyboard_->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, dinput_internal::KnownDikCodes().size());

    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_UP, true);
    std::array<BYTE, 256> keys = State();
    // All 256 bytes are compared, not just the two held keys, so a key that lands at a wrong
    // offset as well fails the test.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(keys[i], (i == DIK_Z || i == DIK_UP) ? 0x80 : 0) << i;
    }
    Key(SDL_SCANCODE_Z, false);
    keys = State();
    EXPECT_EQ(keys[DIK_Z], 0);
    EXPECT_EQ(keys[DIK_UP], 0x80);
}

// The fake clock makes the time stamps exact: it starts at 5'000'000'000, which reads as 5000 in
// dwTimeStamp, and 7 ms later the release is stamped 5007.
TEST_F(DinputKeyboardTest, BufferHoldsPressesAndReleasesInOrderWithoutRepeats) {
    win32_testing::FakeClock clock(5'000'000'000);
    win32_testing::ScopedClock useClock(clock);
    Key(SDL_SCANCODE_A, true);
    // The repeat must leave no entry: four key events go in and three come out.
    Key(SDL_SCANCODE_A, true, /*repeat=*/true);
    clock.AdvanceMilliseconds(7);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_B, true);

    // The peek has to come before the plain read, which empties the buffer. Equal sequence numbers
    // then show that both calls saw the same events.
    const std::vector<DIDEVICEOBJECTDATA> peeked = Events(DIGDD_PEEK);
    const std::vector<DIDEVICEOBJECTDATA> events = Events();
    ASSERT_EQ(events.size(), 3u);
    ASSERT_EQ(peeked.size(), 3u);
    const DWORD expected[3][2] = {{DIK_A, 0x80}, {DIK_A, 0}, {DIK_B, 0x80}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].dwOfs, expected[i][0]) << i;
        EXPECT_EQ(events[i].dwData, expected[i][1]) << i;
        EXPECT_EQ(peeked[i].dwSequence, events[i].dwSequence);
    }
    EXPECT_EQ(events[0].dwTimeStamp, 5000u);
    EXPECT_EQ(events[1].dwTimeStamp, 5007u);
    EXPECT_LT(events[0].dwSequence, events[1].dwSequence);
    EXPECT_LT(events[1].dwSequence, events[2].dwSequence);
    EXPECT_TRUE(Events().empty());
}

TEST_F(DinputKeyboardTest, FullBufferKeepsTheOldestAndReportsTheOverflow) {
    ASSERT_EQ(keyboard_->Unacquire(), DI_OK);
    // With room for two events, A and B stay and C is dropped.
    SetBufferSize(2);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_B, true);
    Key(SDL_SCANCODE_C, true);
    std::array<DIDEVICEOBJECTDATA, 4> data{};
    DWORD count = 4;
    // The overflow comes together with the events that were kept, so the caller must treat
    // DI_BUFFEROVERFLOW as a read that delivered data.
    EXPECT_EQ(keyboard_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data.data(), &count, 0),
              DI_BUFFEROVERFLOW);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[0].dwOfs, DIK_A);
    EXPECT_EQ(data[1].dwOfs, DIK_B);
    // The last call left 2 in `count`, so the capacity is set again. This read returns DI_OK with
    // 0 events: the overflow is reported once.
    count = 4;
    EXPECT_EQ(keyboard_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data.data(), &count, 0), DI_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(DinputKeyboardTest, FocusLossLosesTheDeviceUntilTheFocusReturns) {
    Key(SDL_SCANCODE_X, true);
    EXPECT_EQ(State()[DIK_X], 0x80);

    Focus(false);
    // The first read after the loss returns DIERR_INPUTLOST and the next one DIERR_NOTACQUIRED, so
    // the order of these two lines matters.
    State(DIERR_INPUTLOST);
    State(DIERR_NOTACQUIRED);
    // A foreground device cannot be acquired again before its window has the focus back.
    EXPECT_EQ(keyboard_->Acquire(), DIERR_OTHERAPPHASPRIO);
    DWORD count = 32;
    std::array<DIDEVICEOBJECTDATA, 32> data{};
    EXPECT_EQ(keyboard_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data.data(), &count, 0),
              DIERR_NOTACQUIRED);
    EXPECT_EQ(count, 0u);
    Key(SDL_SCANCODE_C, true); // typed while in the background: never buffered

    Focus(true);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    EXPECT_EQ(keyboard_->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(State()[DIK_X], 0); // the focus loss released it
    EXPECT_TRUE(Events().empty());
    // X already counts as released, so this event changes nothing and is not buffered. Just the
    // press that follows is found below.
    Key(SDL_SCANCODE_X, false);
    Key(SDL_SCANCODE_X, true);
    EXPECT_EQ(State()[DIK_X], 0x80);
    const std::vector<DIDEVICEOBJECTDATA> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dwOfs, DIK_X);
}

TEST_F(DinputKeyboardTest, BackgroundDevicesIgnoreTheFocus) {
    ASSERT_EQ(keyboard_->Unacquire(), DI_OK);
    ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DI_OK);
    // The focus goes before Acquire, so the test covers both acquiring in the background and
    // receiving keys there.
    Focus(false);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    Key(SDL_SCANCODE_P, true);
    EXPECT_EQ(State()[DIK_P], 0x80);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(DinputKeyboardTest, RefusesBadFormatsLevelsAndCallsWhileAcquired) {
    // SetUp left the device acquired, which is what makes this call fail.
    EXPECT_EQ(keyboard_->SetDataFormat(format_.Get()), DIERR_ACQUIRED);
    ASSERT_EQ(keyboard_->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard_->Unacquire(), DI_NOEFFECT);
    State(DIERR_NOTACQUIRED);

    // The copy still points to the object array of format_, so each case below spoils one field of
    // an otherwise good format.
    DIDATAFORMAT format = *format_.Get();
    // The object at offset 255 needs a state of 256 bytes, so 255 is one too few.
    format.dwDataSize = 255;
    EXPECT_EQ(keyboard_->SetDataFormat(&format), DIERR_INVALIDPARAM);
    format = *format_.Get();
    format.dwObjSize = 8;
    EXPECT_EQ(keyboard_->SetDataFormat(&format), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    // A required object that no key matches.
    DIOBJECTDATAFORMAT missing{&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0xFE), 0};
    // Without the optional flag that KeyboardFormat sets, an object that finds no key makes the
    // whole format fail.
    DIDATAFORMAT required{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 1, &missing};
    EXPECT_EQ(keyboard_->SetDataFormat(&required), DIERR_INVALIDPARAM);

    EXPECT_EQ(keyboard_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    // Exactly one of exclusive and nonexclusive has to be given: neither is refused here, and both
    // in the next call.
    EXPECT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE |
                                                          DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    std::array<BYTE, 256> keys{};
    // The device is unacquired by now, yet the wrong size is what gets reported: 128 does not
    // match the 256 bytes of the format, and that is checked ahead of the acquired state.
    EXPECT_EQ(keyboard_->GetDeviceState(128, keys.data()), DIERR_INVALIDPARAM);
}

// A size of 0 turns buffering off. Acquire still succeeds, and the refusal comes at the first read
// of events.
TEST_F(DinputKeyboardTest, UnbufferedKeyboardRefusesEventReads) {
    ASSERT_EQ(keyboard_->Unacquire(), DI_OK);
    SetBufferSize(0);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    DWORD count = 1;
    DIDEVICEOBJECTDATA data{};
    EXPECT_EQ(keyboard_->GetDeviceData(sizeof(data), &data, &count, 0), DIERR_NOTBUFFERED);
}

} // namespace
