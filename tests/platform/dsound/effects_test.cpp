/*
 * Checks the DirectSound buffer effects by running known signals through them and measuring the
 * rendered output. A test makes a one-shot buffer, sets its effect chain while it is stopped,
 * changes the parameters through the effect's own interface, then plays it and renders from frame
 * 0. Impulses reveal delays and decay times, sines reveal gain and harmonics, and constant levels
 * reveal modulation. Two further tests cover the rules for setting a chain and the defaults and
 * ranges of the parameters.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound_fixture.h"

namespace {

using dsound_test::Channel;
using dsound_test::Stored;
using dsound_test::ToneAmplitude;

// At this rate the delays used below are whole numbers of frames: 20 ms is 441, 100 ms is 2205 and
// 500 ms is 11025.
constexpr DWORD kRate = 22050;
constexpr DWORD kFxFlags = 0x3C8;

// Asks for no particular location, which WithEffect expects to be answered with DSFXR_LOCSOFTWARE.
DSEFFECTDESC Effect(const GUID& effectClass) {
    return DSEFFECTDESC{sizeof(DSEFFECTDESC), 0, effectClass, 0, 0};
}

// An impulse of `level` at frame 0 of `frames` frames.
std::vector<float> Impulse(std::size_t frames, float level = 0.5f) {
    // `frames` must be at least 1, as the first sample is written unconditionally.
    std::vector<float> samples(frames);
    samples[0] = level;
    return samples;
}

// Seconds for the decay of `response` from -5 to -25 dB (Schroeder's backward integral),
// scaled to 60 dB.
double DecayTime(const std::vector<float>& response, double rate) {
    // The extra last element stays 0, so the sum can start from it. Afterwards energy[i] is the
    // energy from frame i to the end, which never rises with i, and each level is therefore
    // crossed once even if the response itself is ragged.
    std::vector<double> energy(response.size() + 1, 0.0);
    for (std::size_t i = response.size(); i-- > 0;) {
        energy[i] = energy[i + 1] + static_cast<double>(response[i]) * response[i];
    }
    double t5 = -1;
    double t25 = -1;
    for (std::size_t i = 0; i < response.size(); ++i) {
        // The small term keeps the logarithm finite where the remaining energy is 0. A wholly
        // silent response gives 0/0, no comparison holds for NaN, and the function returns -1.
        const double level = 10 * std::log10(energy[i] / energy[0] + 1e-30);
        if (t5 < 0 && level <= -5) {
            t5 = static_cast<double>(i) / rate;
        }
        if (t25 < 0 && level <= -25) {
            t25 = static_cast<double>(i) / rate;
            break;
        }
    }
    // The 20 dB between the two marks are a third of 60 dB. With a decay of 1 s they are passed at
    // about 0.083 s and 0.417 s, and 3 times the difference is 1 s. A response that never reaches
    // both marks in order gives -1, which fails the caller's comparison.
    return t5 >= 0 && t25 > t5 ? 3 * (t25 - t5) : -1;
}

// The centre (by magnitude) of what `samples` holds in [from, to).
double Centroid(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    // Weighting by magnitude finds positions between frames, as a delay that isn't a whole number
    // of frames spreads an impulse over neighbours. With 0.3 at frame 110 and 0.1 at frame 111 the
    // centre is 110.25. Silence gives -1.
    double weighted = 0;
    double total = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
        weighted += static_cast<double>(i) * std::fabs(samples[i]);
        total += std::fabs(samples[i]);
    }
    return total > 0 ? weighted / total : -1;
}

// Reads the defaults of effect `index`, checks them, then tries one bad value, which must
// change nothing.
template <typename Interface, typename Parameters, typename Break>
void CheckDefaults(IDirectSoundBuffer8* buffer, DWORD index, const GUID& interfaceId,
                   const Parameters& defaults, Break breakIt) {
    // The index counts through the whole chain here, since the class is GUID_All_Objects. ASSERT
    // ends this helper only, and the calling test goes on to its next effect.
    Interface* effect = nullptr;
    ASSERT_EQ(buffer->GetObjectInPath(GUID_All_Objects, index, interfaceId,
                                      reinterpret_cast<LPVOID*>(&effect)),
              DS_OK)
        << index;
    Parameters read{};
    ASSERT_EQ(effect->GetAllParameters(&read), DS_OK);
    // A comparison of bytes works because these structures consist of 4-byte fields without
    // padding. It is exact, so the defaults passed in must have the very same float bits.
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0) << index;
    // Starting from the defaults leaves one field out of range, so the refusal can only be due to
    // that field.
    Parameters bad = defaults;
    breakIt(bad);
    EXPECT_EQ(effect->SetAllParameters(&bad), DSERR_INVALIDPARAM) << index;
    // Reading again shows that the refused call didn't store part of the structure before failing.
    ASSERT_EQ(effect->GetAllParameters(&read), DS_OK);
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0) << index;
    effect->Release();
}

// Opens a fresh object at kRate for each test, so no chain or playing buffer carries over to the
// next.
class EffectsTest : public dsound_test::DirectSoundTest {
protected:
    void SetUp() override { Open(kRate); }

    // A one-shot effect buffer holding `samples` with the effect `effectClass`.
    IDirectSoundBuffer8* WithEffect(const std::vector<float>& samples, const GUID& effectClass,
                                    WORD channels = 1) {
        // The samples go in before the effect is set, because SetFX is refused while the buffer is
        // locked, as SetFxRules shows. The chain has a single effect, at index 0, where Configure
        // looks for it.
        IDirectSoundBuffer8* buffer = MakeBuffer(samples, kRate, channels, kFxFlags);
        const DSEFFECTDESC effect = Effect(effectClass);
        DWORD result = 0;
        EXPECT_EQ(buffer->SetFX(1, &effect, &result), DS_OK);
        EXPECT_EQ(result, DSFXR_LOCSOFTWARE);
        return buffer;
    }

    template <typename Interface, typename Parameters>
    void Configure(IDirectSoundBuffer8* buffer, const GUID& interfaceId,
                   const Parameters& parameters) {
        // The chain keeps the effect and its parameters after the interface obtained here is
        // released, and the later Play uses them. Call this before playing, so that the first
        // rendered frame already has the new settings.
        Interface* effect = nullptr;
        ASSERT_EQ(buffer->GetObjectInPath(GUID_All_Objects, 0, interfaceId,
                                          reinterpret_cast<LPVOID*>(&effect)),
                  DS_OK);
        EXPECT_EQ(effect->SetAllParameters(&parameters), DS_OK);
        effect->Release();
    }

    // Plays the buffer once and returns its left channel, `frames` long.
    std::vector<float> PlayLeft(IDirectSoundBuffer8* buffer, std::size_t frames) {
        // Without DSBPLAY_LOOPING the source ends after one pass. A mono buffer plays alike on
        // both sides, so the left channel is enough.
        EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
        return Channel(Render(frames), 0);
    }
};

TEST_F(EffectsTest, SetFxRules) {
    IDirectSoundBuffer8* buffer = MakeBuffer(std::vector<float>(4410), kRate, 1, kFxFlags);
    // The echo appears twice, so that lookups by class and by place in the chain give different
    // answers. The gargle's descriptor states its size as 32 instead of sizeof, and must be
    // accepted too.
    const DSEFFECTDESC chain[] = {Effect(GUID_DSFX_STANDARD_ECHO),
                                  DSEFFECTDESC{32, 0, GUID_DSFX_STANDARD_GARGLE, 0, 0},
                                  Effect(GUID_DSFX_STANDARD_ECHO)};
    DWORD results[3] = {};
    ASSERT_EQ(buffer->SetFX(3, chain, results), DS_OK);
    EXPECT_EQ(results[1], DSFXR_LOCSOFTWARE);

    // By class and index; each effect through its own interface only.
    IDirectSoundFXEcho8* echo = nullptr;
    // With a class given, the index counts the effects of that class alone: echo 1 is the third
    // effect of the chain, and echo 2 further down doesn't exist.
    EXPECT_EQ(buffer->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 1, IID_IDirectSoundFXEcho8,
                                      reinterpret_cast<LPVOID*>(&echo)),
              DS_OK);
    ASSERT_NE(echo, nullptr);
    echo->Release();
    IUnknown* other = nullptr;
    // With GUID_All_Objects, index 1 is the gargle, which has no echo interface.
    EXPECT_EQ(buffer->GetObjectInPath(GUID_All_Objects, 1, IID_IDirectSoundFXEcho8,
                                      reinterpret_cast<LPVOID*>(&other)),
              E_NOINTERFACE);
    EXPECT_EQ(buffer->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 2, IID_IDirectSoundFXEcho8,
                                      reinterpret_cast<LPVOID*>(&other)),
              DSERR_OBJECTNOTFOUND);

    // An unknown class or hardware fails the whole call and keeps the chain as it was.
    const DSEFFECTDESC unknown[] = {
        Effect(GUID_DSFX_STANDARD_CHORUS), Effect(GUID_NULL),
        DSEFFECTDESC{sizeof(DSEFFECTDESC), DSFX_LOCHARDWARE, GUID_DSFX_STANDARD_GARGLE, 0, 0}};
    EXPECT_EQ(buffer->SetFX(3, unknown, results), DSERR_FXUNAVAILABLE);
    // The chorus is valid by itself but is reported as unallocated, because the other two entries
    // sink the call. The results tell an unknown class apart from a known one that can't be had in
    // hardware.
    EXPECT_EQ(results[0], DSFXR_UNALLOCATED);
    EXPECT_EQ(results[1], DSFXR_UNKNOWN);
    EXPECT_EQ(results[2], DSFXR_FAILED);
    // The gargle of the first chain is still found, so the failed call removed nothing.
    EXPECT_EQ(buffer->GetObjectInPath(GUID_DSFX_STANDARD_GARGLE, 0, IID_IDirectSoundFXGargle8,
                                      reinterpret_cast<LPVOID*>(&other)),
              DS_OK);
    other->Release();

    // Only on a stopped buffer that nobody has locked.
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // A count of 0 with no array is the valid way to clear the chain, as the last SetFX below
    // shows. The refusals here and under the lock therefore come from the buffer's state, not from
    // the arguments.
    EXPECT_EQ(buffer->SetFX(0, nullptr, nullptr), DSERR_INVALIDCALL);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    LPVOID part = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(buffer->SetFX(0, nullptr, nullptr), DSERR_INVALIDCALL);
    ASSERT_EQ(buffer->Unlock(part, bytes, nullptr, 0), DS_OK);
    // The buffer is stopped and unlocked by now, so what is refused is a count of 1 without an
    // array.
    EXPECT_EQ(buffer->SetFX(1, nullptr, nullptr), DSERR_INVALIDPARAM);
    ASSERT_EQ(buffer->SetFX(0, nullptr, nullptr), DS_OK);
    EXPECT_EQ(buffer->GetObjectInPath(GUID_All_Objects, 0, IID_IDirectSoundFXEcho8,
                                      reinterpret_cast<LPVOID*>(&other)),
              DSERR_OBJECTNOTFOUND);
}

// Every effect starts with its documented defaults and refuses values out of its ranges.
TEST_F(EffectsTest, DefaultsAndRanges) {
    IDirectSoundBuffer8* buffer = MakeBuffer(std::vector<float>(4410), kRate, 1, kFxFlags);
    // The order here fixes the indices 0 to 8 passed to CheckDefaults below.
    const DSEFFECTDESC chain[] = {
        Effect(GUID_DSFX_STANDARD_GARGLE),     Effect(GUID_DSFX_STANDARD_CHORUS),
        Effect(GUID_DSFX_STANDARD_FLANGER),    Effect(GUID_DSFX_STANDARD_ECHO),
        Effect(GUID_DSFX_STANDARD_DISTORTION), Effect(GUID_DSFX_STANDARD_COMPRESSOR),
        Effect(GUID_DSFX_STANDARD_PARAMEQ),    Effect(GUID_DSFX_STANDARD_I3DL2REVERB),
        Effect(GUID_DSFX_WAVES_REVERB)};
    // The array of results is optional and may be null.
    ASSERT_EQ(buffer->SetFX(9, chain, nullptr), DS_OK);

    // The rate may go up to 1000 Hz, so 1001 is the first whole value refused. The cases below
    // likewise step just outside one limit, such as a chorus delay of 20.5 ms against 20, or a
    // parametric gain of 16 dB against 15.
    CheckDefaults<IDirectSoundFXGargle8>(buffer, 0, IID_IDirectSoundFXGargle8,
                                         DSFXGargle{20, DSFXGARGLE_WAVE_TRIANGLE},
                                         [](DSFXGargle& p) { p.dwRateHz = 1001; });
    CheckDefaults<IDirectSoundFXChorus8>(
        buffer, 1, IID_IDirectSoundFXChorus8,
        DSFXChorus{50, 10, 25, 1.1f, DSFXCHORUS_WAVE_SIN, 16, DSFXCHORUS_PHASE_90},
        [](DSFXChorus& p) { p.fDelay = 20.5f; });
    CheckDefaults<IDirectSoundFXFlanger8>(
        buffer, 2, IID_IDirectSoundFXFlanger8,
        DSFXFlanger{50, 100, -50, 0.25f, DSFXFLANGER_WAVE_SIN, 2, DSFXFLANGER_PHASE_ZERO},
        [](DSFXFlanger& p) { p.fFeedback = -100; });
    CheckDefaults<IDirectSoundFXEcho8>(buffer, 3, IID_IDirectSoundFXEcho8,
                                       DSFXEcho{50, 50, 500, 500, 0},
                                       [](DSFXEcho& p) { p.fLeftDelay = 0.5f; });
    // NaN compares false with both limits, so a check that only looks for values below the minimum
    // or above the maximum would let it through.
    CheckDefaults<IDirectSoundFXDistortion8>(buffer, 4, IID_IDirectSoundFXDistortion8,
                                             DSFXDistortion{-18, 15, 2400, 2400, 8000},
                                             [](DSFXDistortion& p) { p.fGain = NAN; });
    CheckDefaults<IDirectSoundFXCompressor8>(buffer, 5, IID_IDirectSoundFXCompressor8,
                                             DSFXCompressor{0, 10, 200, -20, 3, 4},
                                             [](DSFXCompressor& p) { p.fRatio = 0.5f; });
    CheckDefaults<IDirectSoundFXParamEq8>(buffer, 6, IID_IDirectSoundFXParamEq8,
                                          DSFXParamEq{8000, 12, 0},
                                          [](DSFXParamEq& p) { p.fGain = 16; });
    CheckDefaults<IDirectSoundFXI3DL2Reverb8>(
        buffer, 7, IID_IDirectSoundFXI3DL2Reverb8,
        DSFXI3DL2Reverb{-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100, 100, 5000},
        [](DSFXI3DL2Reverb& p) { p.flDecayTime = 0.05f; });
    // The ratio's upper limit is 0.999, so even 1 is out of range.
    CheckDefaults<IDirectSoundFXWavesReverb8>(buffer, 8, IID_IDirectSoundFXWavesReverb8,
                                              DSFXWavesReverb{0, 0, 1000, 0.001f},
                                              [](DSFXWavesReverb& p) { p.fHighFreqRTRatio = 1; });
}

TEST_F(EffectsTest, EchoRepeatsAfterItsDelayWithItsFeedback) {
    // Defaults: half wet, feedback 50 %, 500 ms (11025 frames) on both sides.
    IDirectSoundBuffer8* mono = WithEffect(Impulse(30000), GUID_DSFX_STANDARD_ECHO);
    const std::vector<float> out = PlayLeft(mono, 30000);
    EXPECT_NEAR(out[0], 0.5f * Stored(0.5f), 1e-6f);      // the dry half
    EXPECT_NEAR(out[11025], 0.5f * Stored(0.5f), 1e-6f);  // the first repeat, wet
    EXPECT_NEAR(out[22050], 0.25f * Stored(0.5f), 1e-6f); // fed back once more at 50 %
    // The frames on both sides of the repeat are exactly 0: a delay of whole frames isn't smeared
    // by interpolation.
    EXPECT_EQ(out[11024], 0.0f);
    EXPECT_EQ(out[11026], 0.0f);

    // Stereo, pan delay: a left impulse repeats left after 100 ms, then right after 200 ms more.
    std::vector<float> stereo(2 * 20000);
    // The samples are interleaved, so index 0 is the left side of frame 0 and the right side stays
    // silent.
    stereo[0] = 0.5f;
    IDirectSoundBuffer8* panned = WithEffect(stereo, GUID_DSFX_STANDARD_ECHO, 2);
    // Fully wet, 80 % feedback, 100 ms left and 200 ms right, with pan delay on. The left repeat
    // comes at frame 2205 with level 0.5. Its feedback crosses over and arrives on the right 4410
    // frames later, at frame 6615, with 0.8 * 0.5 = 0.4.
    Configure<IDirectSoundFXEcho8>(panned, IID_IDirectSoundFXEcho8, DSFXEcho{100, 80, 100, 200, 1});
    ASSERT_EQ(panned->Play(0, 0, 0), DS_OK);
    const std::vector<float> rendered = Render(20000);
    const std::vector<float> left = Channel(rendered, 0);
    const std::vector<float> right = Channel(rendered, 1);
    EXPECT_NEAR(left[2205], Stored(0.5f), 1e-6f);
    EXPECT_EQ(right[2205], 0.0f);
    EXPECT_NEAR(right[2205 + 4410], 0.8f * Stored(0.5f), 1e-6f);
    EXPECT_EQ(left[2205 + 4410], 0.0f);
}

TEST_F(EffectsTest, GargleModulatesAtItsRate) {
    struct Case {
        DWORD rate;
        DWORD shape;
    };
    for (const Case c : {Case{20, DSFXGARGLE_WAVE_TRIANGLE}, Case{50, DSFXGARGLE_WAVE_SQUARE}}) {
        // A constant input makes the output the shape of the modulation itself, one second long.
        IDirectSoundBuffer8* buffer =
            WithEffect(std::vector<float>(kRate, 0.5f), GUID_DSFX_STANDARD_GARGLE);
        Configure<IDirectSoundFXGargle8>(buffer, IID_IDirectSoundFXGargle8,
                                         DSFXGargle{c.rate, c.shape});
        const std::vector<float> out = PlayLeft(buffer, kRate);
        // Rising crossings of half the level, one a period.
        std::vector<std::size_t> rises;
        for (std::size_t i = 1; i < out.size(); ++i) {
            // Comparing neighbours counts a rise once, however long the output then stays above
            // the threshold.
            if (out[i - 1] < 0.25f && out[i] >= 0.25f) {
                rises.push_back(i);
            }
        }
        // One crossing may be lost, as the sound can begin in the upper half of a period. The
        // check also guarantees at least 19 rises, so the division below is never by 0.
        ASSERT_GE(rises.size(), c.rate - 1) << c.rate;
        // Averaging over the whole span evens out crossings that fall between frames. At 20 Hz the
        // period is 1102.5 frames, at 50 Hz it is 441.
        const double period = static_cast<double>(rises.back() - rises.front()) /
                              static_cast<double>(rises.size() - 1);
        EXPECT_NEAR(period, static_cast<double>(kRate) / c.rate, 1.0) << c.rate;
        EXPECT_NEAR(dsound_test::Peak(out), Stored(0.5f), 0.01f) << c.rate;
    }
}

TEST_F(EffectsTest, ParamEqGainAtItsCentre) {
    struct Case {
        float gain;
        float hertz;     // of the test tone
        double expected; // dB
        double tolerance;
    };
    // Boost and cut are measured at the centre of 1000 Hz. A tone at 100 Hz lies far outside the
    // band of 12 semitones and must stay within 1 dB, and a gain of 0 must leave the signal
    // practically unchanged.
    const Case cases[] = {
        {12, 1000, 12, 0.2}, {-15, 1000, -15, 0.2}, {12, 100, 0, 1.0}, {0, 1000, 0, 0.01}};
    for (const Case& c : cases) {
        // The quiet tone leaves headroom: 12 dB of boost is a factor of about 4, which takes 0.05
        // to 0.2, well short of clipping.
        IDirectSoundBuffer8* buffer =
            WithEffect(dsound_test::Sine(c.hertz, 0.05f, kRate, kRate), GUID_DSFX_STANDARD_PARAMEQ);
        Configure<IDirectSoundFXParamEq8>(buffer, IID_IDirectSoundFXParamEq8,
                                          DSFXParamEq{1000, 12, c.gain});
        const std::vector<float> out = PlayLeft(buffer, kRate);
        // Leaves out the first 200 ms, in which the filter is still responding to the start of the
        // tone.
        const std::vector<float> settled(out.begin() + 4410, out.end());
        const double level = 20 * std::log10(ToneAmplitude(settled, c.hertz, kRate) / 0.05);
        EXPECT_NEAR(level, c.expected, c.tolerance) << c.gain << " at " << c.hertz;
    }
}

// Above the threshold the level rises by 1/ratio of the input's rise; below it nothing changes.
TEST_F(EffectsTest, CompressorRatioAboveItsThreshold) {
    struct Case {
        float amplitude;
        float ratio;
        float gain;
        double expected; // output peak, dB
    };
    // A sine of 0.5 is 13.98 dB above the threshold of -20 dB. At ratio 4 the excess shrinks to
    // 3.49 dB and the peak is -16.5 dB; at ratio 2 it is -13.0 dB. The quiet sine, at -26.02 dB,
    // is below the threshold and is changed by the gain alone.
    const double in = 20 * std::log10(0.5); // -6.02 dB
    const Case cases[] = {
        {0.5f, 4, 0, -20 + (in + 20) / 4},
        {0.5f, 2, 0, -20 + (in + 20) / 2},
        {0.5f, 1, 0, in},
        {0.05f, 4, 0, -26.02},
        {0.05f, 4, 6, -20.02},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer8* buffer = WithEffect(dsound_test::Sine(1000, c.amplitude, kRate, kRate),
                                                 GUID_DSFX_STANDARD_COMPRESSOR);
        Configure<IDirectSoundFXCompressor8>(buffer, IID_IDirectSoundFXCompressor8,
                                             DSFXCompressor{c.gain, 1, 100, -20, c.ratio, 0});
        const std::vector<float> out = PlayLeft(buffer, kRate);
        // The peak is taken from the second half, long after the attack of 1 ms, because the first
        // cycles get through before the level is turned down.
        const double peak = 20 * std::log10(dsound_test::Peak(out, kRate / 2));
        EXPECT_NEAR(peak, c.expected, 0.5) << c.amplitude << " ratio " << c.ratio;
    }
}

TEST_F(EffectsTest, ReverbsDecayInTheirTime) {
    for (const float seconds : {0.5f, 1.0f, 2.0f}) {
        // Three times the decay time lets the tail fall by about 180 dB, so cutting it off there
        // hardly affects the energy sums in DecayTime.
        const auto frames = static_cast<std::size_t>(3 * seconds * kRate);
        // I3DL2: only the late reverb, at full level, decaying alike at all frequencies.
        IDirectSoundBuffer8* i3dl2 = WithEffect(Impulse(frames), GUID_DSFX_STANDARD_I3DL2REVERB);
        // The reflections are at -10000, which is silence, and the high-frequency ratio is 1, so a
        // single decay time describes the whole response.
        Configure<IDirectSoundFXI3DL2Reverb8>(
            i3dl2, IID_IDirectSoundFXI3DL2Reverb8,
            DSFXI3DL2Reverb{0, 0, 0, seconds, 1.0f, -10000, 0.01f, 0, 0.02f, 100, 100, 5000});
        std::vector<float> out = PlayLeft(i3dl2, frames);
        // Left in, the dry impulse could hold much of the total energy, and the drop right after
        // it would count as decay.
        out[0] = 0; // the dry impulse
        EXPECT_NEAR(DecayTime(out, kRate), seconds, 0.15 * seconds) << "I3DL2 " << seconds;

        IDirectSoundBuffer8* waves = WithEffect(Impulse(frames), GUID_DSFX_WAVES_REVERB);
        // This effect takes its time in milliseconds, so 0.5 s is passed as 500. A ratio of 0.999,
        // the largest allowed, keeps the decay nearly equal at high frequencies.
        Configure<IDirectSoundFXWavesReverb8>(waves, IID_IDirectSoundFXWavesReverb8,
                                              DSFXWavesReverb{0, 0, 1000 * seconds, 0.999f});
        out = PlayLeft(waves, frames);
        out[0] = 0;
        EXPECT_NEAR(DecayTime(out, kRate), seconds, 0.15 * seconds) << "waves " << seconds;
    }
}

TEST_F(EffectsTest, I3DL2PresetsSetTheirParameters) {
    IDirectSoundBuffer8* buffer =
        WithEffect(std::vector<float>(4410), GUID_DSFX_STANDARD_I3DL2REVERB);
    IDirectSoundFXI3DL2Reverb8* reverb = nullptr;
    ASSERT_EQ(buffer->GetObjectInPath(GUID_All_Objects, 0, IID_IDirectSoundFXI3DL2Reverb8,
                                      reinterpret_cast<LPVOID*>(&reverb)),
              DS_OK);
    // Starts at a number that is no preset, so the check below fails if GetPreset doesn't write
    // one.
    DWORD preset = 99;
    ASSERT_EQ(reverb->GetPreset(&preset), DS_OK);
    EXPECT_EQ(preset, DSFX_I3DL2_ENVIRONMENT_PRESET_DEFAULT);
    // SetPreset replaces the parameters as a group: both the decay time and the reverb level must
    // read back as the cave's values.
    ASSERT_EQ(reverb->SetPreset(DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE), DS_OK);
    DSFXI3DL2Reverb parameters{};
    ASSERT_EQ(reverb->GetAllParameters(&parameters), DS_OK);
    EXPECT_FLOAT_EQ(parameters.flDecayTime, 2.91f);
    EXPECT_EQ(parameters.lReverb, -302);
    ASSERT_EQ(reverb->SetPreset(DSFX_I3DL2_ENVIRONMENT_PRESET_PLATE), DS_OK);
    ASSERT_EQ(reverb->GetAllParameters(&parameters), DS_OK);
    EXPECT_FLOAT_EQ(parameters.flDensity, 75.0f);
    ASSERT_EQ(reverb->GetPreset(&preset), DS_OK);
    EXPECT_EQ(preset, DSFX_I3DL2_ENVIRONMENT_PRESET_PLATE);
    // The presets run from 0 to 29, with the plate as the last, so 30 is the first number refused.
    EXPECT_EQ(reverb->SetPreset(30), DSERR_INVALIDPARAM);
    LONG quality = 0;
    ASSERT_EQ(reverb->GetQuality(&quality), DS_OK);
    EXPECT_EQ(quality, DSFX_I3DL2REVERB_QUALITY_DEFAULT);
    // Quality runs from 0 to 3.
    EXPECT_EQ(reverb->SetQuality(4), DSERR_INVALIDPARAM);
    // GetObjectInPath handed out a reference that the fixture doesn't know of; Close releases just
    // the buffers.
    reverb->Release();
}

// The delay of an impulse through a swept delay moves between delay x (1 -/+ depth) and
// repeats with the sweep's period.
TEST_F(EffectsTest, ChorusAndFlangerSweepTheirDelay) {
    struct Case {
        // Held as a pointer because the loop below compares addresses to tell which parameter
        // structure to fill in.
        const GUID* effectClass;
        float delay;     // ms
        float depth;     // %
        double shortest; // ms
        double longest;
    };
    const Case cases[] = {
        {&GUID_DSFX_STANDARD_CHORUS, 10, 50, 5, 15},
        {&GUID_DSFX_STANDARD_FLANGER, 2, 50, 1, 3},
    };
    // The gap must exceed the longest delay, here 15 ms, so that a window from one impulse to the
    // next holds the echo of its own impulse and no other.
    constexpr std::size_t kSpacing = 441; // 20 ms between impulses
    // Two seconds hold two periods of the 1 Hz sweep, which the comparison one second apart needs.
    constexpr std::size_t kFrames = 2 * kRate;
    for (const Case& c : cases) {
        std::vector<float> impulses(kFrames);
        for (std::size_t i = 0; i < kFrames; i += kSpacing) {
            impulses[i] = 0.5f;
        }
        IDirectSoundBuffer8* buffer = WithEffect(impulses, *c.effectClass);
        // Fully wet, no feedback, a 1 Hz triangle.
        if (c.effectClass == &GUID_DSFX_STANDARD_CHORUS) {
            // With a dry part in the mix, the undelayed impulse would pull the centroid toward the
            // start of its window, and the delay would measure too short.
            Configure<IDirectSoundFXChorus8>(buffer, IID_IDirectSoundFXChorus8,
                                             DSFXChorus{100, c.depth, 0, 1,
                                                        DSFXCHORUS_WAVE_TRIANGLE, c.delay,
                                                        DSFXCHORUS_PHASE_ZERO});
        } else {
            Configure<IDirectSoundFXFlanger8>(buffer, IID_IDirectSoundFXFlanger8,
                                              DSFXFlanger{100, c.depth, 0, 1,
                                                          DSFXFLANGER_WAVE_TRIANGLE, c.delay,
                                                          DSFXFLANGER_PHASE_ZERO});
        }
        const std::vector<float> out = PlayLeft(buffer, kFrames);
        std::vector<double> delays;
        for (std::size_t i = 0; i + kSpacing < kFrames; i += kSpacing) {
            // The offset from the impulse in frames becomes milliseconds: 110.25 frames are 5 ms.
            // Fractions matter, as the sweep seldom stops on a whole frame.
            delays.push_back((Centroid(out, i, i + kSpacing) - static_cast<double>(i)) * 1000 /
                             kRate);
        }
        const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
        // Within the sweep's movement between two impulses.
        EXPECT_NEAR(*shortest, c.shortest, 0.25) << c.delay;
        // The chorus sweeps from 5 to 15 ms and back in a second, or 0.4 ms between impulses. The
        // impulse nearest a turning point can therefore miss it by up to 0.2 ms, which the
        // tolerance of 0.25 covers.
        EXPECT_NEAR(*longest, c.longest, 0.25) << c.delay;
        // One second later (50 impulses) the sweep is where it was.
        for (std::size_t k = 0; k + 50 < delays.size(); ++k) {
            // 50 impulses of 441 frames are 22050 frames, exactly one period. The 99 measured
            // delays give 49 pairs.
            EXPECT_NEAR(delays[k + 50], delays[k], 0.05) << c.delay << " at " << k;
        }
    }
}

// The clipper adds odd harmonics as its edge rises; at edge 0 it adds none.
TEST_F(EffectsTest, DistortionAddsHarmonics) {
    struct Case {
        float edge;
        double lowest; // third harmonic against the fundamental, dB
        double highest;
    };
    // The bounds are wide because the level depends on the clipper's curve. What counts is that
    // the harmonic is practically absent at edge 0 and plainly present at 15 and 80.
    const Case cases[] = {{0, -200, -90}, {15, -45, -15}, {80, -30, 0}};
    for (const Case& c : cases) {
        IDirectSoundBuffer8* buffer =
            WithEffect(dsound_test::Sine(440, 0.5f, kRate, kRate), GUID_DSFX_STANDARD_DISTORTION);
        // The low-pass cut-off of 8000 Hz lies well above the third harmonic at 1320 Hz, so the
        // filter doesn't hide what is measured.
        Configure<IDirectSoundFXDistortion8>(buffer, IID_IDirectSoundFXDistortion8,
                                             DSFXDistortion{0, c.edge, 2400, 2400, 8000});
        const std::vector<float> out = PlayLeft(buffer, kRate);
        // Skips the first 100 ms, while the effect's filters settle.
        const std::vector<float> settled(out.begin() + 2205, out.end());
        // The ratio of the two amplitudes cancels any overall gain. The small term keeps the
        // logarithm finite if no harmonic is found.
        const double third = 20 * std::log10(ToneAmplitude(settled, 1320, kRate) /
                                                 ToneAmplitude(settled, 440, kRate) +
                                             1e-12);
        EXPECT_GE(third, c.lowest) << c.edge;
        EXPECT_LE(third, c.highest) << c.edge;
    }
}

} // namespace
