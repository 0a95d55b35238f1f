// The SDL2 output on SDL's dummy driver, which takes frames in real time on its own thread:
// the mixer's notifications reach waiting threads from there.

#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound/dsound_testing.h"
#include "dsound_fixture.h"
#include "win32/win32.h"

namespace {

constexpr DWORD kLongWaitMilliseconds = 10000;

TEST(SdlOutputTest, PlaysInRealTimeAndNotifiesFromTheAudioThread) {
    dsound_testing::Reset();
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    EXPECT_TRUE(dsound_testing::Render(ds, 16).empty()); // not a memory output
    static int window;
    ASSERT_EQ(ds->SetCooperativeLevel(reinterpret_cast<HWND>(&window), DSSCL_PRIORITY), DS_OK);
    DSBUFFERDESC primaryDescription{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&primaryDescription, &primary, nullptr), DS_OK);
    const WAVEFORMATEX outputFormat = dsound_test::PcmFormat(44100, 2);
    ASSERT_EQ(primary->SetFormat(&outputFormat), DS_OK); // reopens the device

    // 50 ms, looping: the loop notification comes every lap, the stop notification once.
    WAVEFORMATEX format = dsound_test::PcmFormat(22050, 1);
    DSBUFFERDESC description{
        sizeof(DSBUFFERDESC), DSBCAPS_CTRLPOSITIONNOTIFY, 2205, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
              DS_OK);
    HANDLE lap = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE stopped = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DSBPOSITIONNOTIFY positions[] = {{1000, lap}, {DSBPN_OFFSETSTOP, stopped}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(WaitForSingleObject(lap, kLongWaitMilliseconds), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(lap, kLongWaitMilliseconds), WAIT_OBJECT_0);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK); // ends at the end of this lap
    EXPECT_EQ(WaitForSingleObject(stopped, kLongWaitMilliseconds), WAIT_OBJECT_0);
    DWORD status = 1;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);

    notify->Release();
    buffer->Release();
    primary->Release();
    EXPECT_EQ(ds->Release(), 0u);
    CloseHandle(lap);
    CloseHandle(stopped);
}

} // namespace
