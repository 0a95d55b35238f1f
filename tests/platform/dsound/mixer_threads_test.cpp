// The mixer rendering on one thread while another plays, stops, seeks, locks and changes
// volumes and effects: every shared state is guarded (this test runs under ThreadSanitizer).

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound_fixture.h"
#include "win32/win32.h"

namespace {

constexpr DWORD kRate = 22050;

class MixerThreadsTest : public dsound_test::DirectSoundTest {
protected:
    void SetUp() override { Open(kRate); }
};

TEST_F(MixerThreadsTest, CallsWhileTheMixerRenders) {
    std::vector<IDirectSoundBuffer8*> buffers;
    // The tones are 300, 600, 900 and 1200 Hz at 0.2 each, so all four together peak at no more
    // than 0.8.
    for (int i = 0; i < 4; ++i) {
        buffers.push_back(
            MakeBuffer(dsound_test::Sine(300.0f * (i + 1), 0.2f, kRate, 4410), kRate, 1, 0x3C8));
    }
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(
        buffers[0]->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
        DS_OK);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DSBPOSITIONNOTIFY position{2000, event};
    ASSERT_EQ(notify->SetNotificationPositions(1, &position), DS_OK);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // The lambda holds done and blocks by reference, so the thread must be joined before they go
    // out of scope. Keep ASSERT macros out of the stretch up to the join: one that failed would
    // return early and destroy a joinable std::thread, which terminates the process.
    std::thread mixer([&] {
        while (!done) {
            Render(64);
            ++blocks;
        }
    });
    const DSEFFECTDESC echo{sizeof(DSEFFECTDESC), 0, GUID_DSFX_STANDARD_ECHO, 0, 0};
    // The buffer index is round % 4 and the effect branch runs at rounds 0, 10, 20 and so on, so
    // that branch only meets buffers 0 and 2.
    for (int round = 0; round < 200; ++round) {
        IDirectSoundBuffer8* buffer = buffers[round % buffers.size()];
        buffer->Play(0, 0, round % 3 == 0 ? 0 : DSBPLAY_LOOPING);
        buffer->SetVolume(-100 * (round % 20));
        buffer->SetPan(500 * (round % 5) - 1000);
        buffer->SetCurrentPosition(static_cast<DWORD>(round * 20 % 8820));
        DWORD status = 0;
        buffer->GetStatus(&status);
        if (round % 10 == 0) {
            // DirectSound wants a buffer stopped while its effects are replaced; the Play at the
            // end of this branch starts it again.
            buffer->Stop();
            buffer->SetFX(1, &echo, nullptr);
            IDirectSoundFXEcho8* effect = nullptr;
            if (SUCCEEDED(buffer->GetObjectInPath(GUID_All_Objects, 0, IID_IDirectSoundFXEcho8,
                                                  reinterpret_cast<LPVOID*>(&effect)))) {
                const DSFXEcho parameters{30, 20, 40, 60, 1};
                effect->SetAllParameters(&parameters);
                effect->Release();
            }
            LPVOID part = nullptr;
            DWORD bytes = 0;
            if (SUCCEEDED(buffer->Lock(0, 64, &part, &bytes, nullptr, nullptr, 0))) {
                buffer->Unlock(part, bytes, nullptr, 0);
            }
            buffer->Play(0, 0, DSBPLAY_LOOPING);
        }
        // A timeout of 0 makes this a poll: it takes the auto-reset event's signal if there is one
        // and does not block.
        WaitForSingleObject(event, 0);
    }
    // Let the mixer run at least once more with everything playing (bounded).
    const int seen = blocks;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The first block counted after `seen` may come from a Render already under way; the second
    // comes from one that began later.
    while (blocks < seen + 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    done = true;
    mixer.join();
    notify->Release();
    CloseHandle(event);
    EXPECT_GE(blocks.load(), seen + 2);
}

} // namespace
