// The mixer's cost as a share of one core: 10 s of 48000 Hz output from 31 mono effects and
// one stereo music track, all at 22050 Hz, rendered in blocks as the SDL callback asks for
// them; then the same with an echo and an I3DL2 reverb on four of the effects.
//
// The counter percent_of_core is the mixer's CPU time per second of sound, in percent.

#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsound/dsound.h"
#include "dsound/dsound_testing.h"

namespace {

// Measures how much processor time software mixing takes by rendering to memory instead of a sound
// card. Mix creates the device, sets the primary buffer's output format, starts the looping voices
// from MakeVoice, then pulls blocks through Render in the timed loop. The two benchmarks differ
// only in the flag that puts effects on some voices. Set-up and release stay outside the measured
// interval.
constexpr DWORD kSourceRate = 22050;
constexpr DWORD kOutputRate = 48000;
constexpr int kVoices = 32;
constexpr int kVoicesWithEffects = 4;
// 256 frames are about 5.3 ms at 48000 Hz; ten seconds take 480000 / 256 = 1875 blocks.
constexpr std::size_t kBlockFrames = 256;
constexpr double kSeconds = 10;

WAVEFORMATEX Format(WORD channels) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = kSourceRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * channels);
    format.nAvgBytesPerSec = kSourceRate * format.nBlockAlign;
    return format;
}

// A looping buffer of a decaying tone (a different pitch and length per voice).
IDirectSoundBuffer8* MakeVoice(IDirectSound8* ds, int index) {
    const bool track = index == 0;
    WAVEFORMATEX format = Format(track ? 2 : 1);
    // The track lasts 12 s, the effects 1 to 2.5 s in quarter-second steps: index 1 gives 5 *
    // 22050 / 4 = 27562 frames.
    const DWORD frames = track ? 12 * kSourceRate : (4 + index % 7) * kSourceRate / 4;
    DSBUFFERDESC description{
        sizeof(DSBUFFERDESC), 0x3C8, frames * format.nBlockAlign, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(ds->CreateSoundBuffer(&description, &buffer, nullptr))) {
        return nullptr;
    }
    IDirectSoundBuffer8* buffer8 = nullptr;
    // QueryInterface adds a reference of its own, so the buffer outlives the Release of the first
    // pointer.
    buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID*>(&buffer8));
    buffer->Release();
    LPVOID part = nullptr;
    DWORD bytes = 0;
    buffer8->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    auto* samples = static_cast<std::uint8_t*>(part);
    const double hertz = 110.0 * (1 + index % 12);
    for (DWORD i = 0; i < frames * format.nChannels; ++i) {
        // i counts samples, not frames; dividing by the channel count gives left and right the
        // same time, as with i = 4 and 5 in stereo, both frame 2.
        const double t = static_cast<double>(i / format.nChannels) / kSourceRate;
        const double value = 0.3 * std::exp(-2 * t) * std::sin(2 * std::numbers::pi * hertz * t);
        const auto sample = static_cast<std::int16_t>(value * 32767);
        std::memcpy(samples + 2 * i, &sample, 2);
    }
    buffer8->Unlock(part, bytes, nullptr, 0);
    // The unit is hundredths of a decibel: -7.83 dB, a gain of about 0.41.
    buffer8->SetVolume(-783); // the game's effect volume, 72
    return buffer8;
}

void Mix(benchmark::State& state, bool withEffects) {
    dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
    IDirectSound8* ds = nullptr;
    DirectSoundCreate8(nullptr, &ds, nullptr);
    // Its address serves merely as a distinct non-null window handle; no window exists.
    static int window;
    ds->SetCooperativeLevel(reinterpret_cast<HWND>(&window), DSSCL_PRIORITY);
    DSBUFFERDESC primaryDescription{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ds->CreateSoundBuffer(&primaryDescription, &primary, nullptr);
    WAVEFORMATEX output = Format(2);
    // Format fills in the source rate, so both rate fields must be replaced together: 48000 * 4 =
    // 192000 bytes a second.
    output.nSamplesPerSec = kOutputRate;
    output.nAvgBytesPerSec = kOutputRate * output.nBlockAlign;
    primary->SetFormat(&output);

    std::vector<IDirectSoundBuffer8*> voices;
    for (int i = 0; i < kVoices; ++i) {
        IDirectSoundBuffer8* voice = MakeVoice(ds, i);
        if (voice == nullptr) {
            state.SkipWithError("buffer creation failed");
            return;
        }
        // Index 0, the music track, stays without effects. SetFX comes before Play because
        // DirectSound refuses it on a playing buffer.
        if (withEffects && i >= 1 && i <= kVoicesWithEffects) {
            const DSEFFECTDESC chain[] = {
                {sizeof(DSEFFECTDESC), 0, GUID_DSFX_STANDARD_ECHO, 0, 0},
                {sizeof(DSEFFECTDESC), 0, GUID_DSFX_STANDARD_I3DL2REVERB, 0, 0}};
            voice->SetFX(2, chain, nullptr);
        }
        voice->Play(0, 0, DSBPLAY_LOOPING);
        voices.push_back(voice);
    }

    const auto frames = static_cast<std::size_t>(kSeconds * kOutputRate);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        for (std::size_t done = 0; done < frames; done += kBlockFrames) {
            std::vector<float> block = dsound_testing::Render(ds, kBlockFrames);
            benchmark::DoNotOptimize(block.data());
        }
    }
    // std::clock counts the process's CPU time, not elapsed time. With 0.5 s used over 5
    // iterations, the counter shows 100 * 0.5 / (10 * 5) = 1 percent.
    const double cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["percent_of_core"] =
        100 * cpuSeconds / (kSeconds * static_cast<double>(state.iterations()));

    // Buffers are released before the device that created them, and the testing state is reset
    // last.
    for (IDirectSoundBuffer8* voice : voices) {
        voice->Release();
    }
    primary->Release();
    ds->Release();
    dsound_testing::Reset();
}

void BM_MixerPlain(benchmark::State& state) {
    Mix(state, false);
}
void BM_MixerEchoAndReverbOnFour(benchmark::State& state) {
    Mix(state, true);
}

BENCHMARK(BM_MixerPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixerEchoAndReverbOnFour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
