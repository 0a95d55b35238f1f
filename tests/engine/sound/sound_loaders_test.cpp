// The two loaders on the sound thread: sound packs and WAVE images written by the test,
// whole and damaged, with the log lines they leave and the buffers they fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"

namespace {

using sound_test::Bytes;
using sound_test::Pack;
using sound_test::Pcm16;
using sound_test::SoundModule;

// The whole buffer of a loaded sound.
Bytes BufferBytes(CSound* sound) {
    // A sound whose load failed has no buffer, so it gives empty bytes; LoadEntry reads that as
    // "did not load".
    IDirectSoundBuffer8* buffer = sound->GetBuffer();
    if (buffer == nullptr) {
        return {};
    }
    LPVOID memory = nullptr;
    DWORD bytes = 0;
    // With DSBLOCK_ENTIREBUFFER DirectSound ignores the byte count, so 0 is passed and `bytes`
    // comes back as the full buffer size, padding included. A lock from offset 0 never wraps, so
    // the second region is not asked for.
    if (FAILED(buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        return {};
    }
    const auto* first = static_cast<const std::uint8_t*>(memory);
    // The copy has to be made before Unlock, after which the locked pointer is no longer valid.
    Bytes copy(first, first + bytes);
    buffer->Unlock(memory, bytes, nullptr, 0);
    return copy;
}

// Fills up with zero bytes, which are silence in 16-bit PCM. `size` must not be below the data's
// length, or resize would cut the data instead.
Bytes Padded(Bytes data, std::size_t size) {
    data.resize(size, 0);
    return data;
}

class SoundLoadersTest : public testing::Test {
protected:
    // Start uses a fatal assertion, so when DirectSound does not come up the test body is skipped.
    void SetUp() override { module_.Start(); }

    // Loads `entry` of `pack` (a file of the program folder), checks what it logged after its
    // head and returns the sound's buffer (empty when it did not load).
    Bytes LoadEntry(const char* pack, const char* entry, const std::string& logged) {
        CSound* sound = module_.LoadFromPack(pack, entry);
        EXPECT_NE(sound, nullptr);
        // Head and outcome are searched as one string, such as "short in p.qwx / Complete", so an
        // outcome logged for another entry does not match.
        const std::string head = std::string(entry) + " in " + pack + " / ";
        const std::string log = module_.LogText();
        EXPECT_NE(log.find(head + logged), std::string::npos) << entry << ": " << log;
        Bytes bytes = BufferBytes(sound);
        // Ties the flag to the buffer: IsLoaded must be 1 exactly when there were bytes to copy.
        EXPECT_EQ(sound->IsLoaded(), bytes.empty() ? 0 : 1) << entry;
        // The bytes are already a copy, so the sound can go before they are compared.
        sound->Release();
        return bytes;
    }

    SoundModule module_;
};

const WAVEFORMATEX kStereo44 = Pcm16(44100, 2);
const WAVEFORMATEX kMono22 = Pcm16(22050, 1);
// 44100 frames of 4 bytes are 176400 bytes a second, and 0.15 of that is 26460.
constexpr DWORD kStereo44MinimumBytes = 26460; // 150 ms
// 22050 frames of 2 bytes are 44100 bytes a second, and 0.15 of that is 6615. The result is odd
// and is expected as it is, not rounded to the 2-byte block align.
constexpr DWORD kMono22MinimumBytes = 6615;

TEST_F(SoundLoadersTest, PackEntriesLoadByTheirExactNameIntoBuffersOfAtLeast150Ms) {
    const Bytes tenMs = sound_test::AsBytes(sound_test::Samples(882, 1)); // 1764 bytes
    // 8000 samples are 16000 bytes, above the mono minimum of 6615, so these entries are expected
    // back without padding. The two seeds make the entries named "twice" tell apart.
    const Bytes first = sound_test::AsBytes(sound_test::Samples(8000, 2));
    const Bytes second = sound_test::AsBytes(sound_test::Samples(8000, 3));
    const std::string name32(32, 'n');
    const Bytes named32 = sound_test::AsBytes(sound_test::Samples(4000, 4));
    module_.WriteFile("p.qwx", Pack()
                                   .Entry("short", kStereo44, tenMs)
                                   .Entry("twice", kMono22, first)
                                   .Entry("twice", kMono22, second)
                                   .RawEntry(name32, 8000, kMono22, named32)
                                   .Entry("Case", kMono22, first)
                                   .Data());

    EXPECT_EQ(LoadEntry("p.qwx", "short", "Complete\n"), Padded(tenMs, kStereo44MinimumBytes));
    EXPECT_EQ(LoadEntry("p.qwx", "twice", "Complete\n"), first); // the first one wins
    EXPECT_EQ(LoadEntry("p.qwx", name32.c_str(), "Complete\n"), named32);
    // Names compare within their 32 bytes and case matters.
    const std::string longer = name32 + "x";
    // The first 32 characters equal a stored name, so a comparison that stopped after 32 bytes
    // would wrongly find that entry.
    EXPECT_TRUE(LoadEntry("p.qwx", longer.c_str(), "  エラー : データの取得に失敗\n").empty());
    EXPECT_TRUE(LoadEntry("p.qwx", "case", "  エラー : データの取得に失敗\n").empty());
    EXPECT_TRUE(LoadEntry("p.qwx", "none", "  エラー : データの取得に失敗\n").empty());
}

TEST_F(SoundLoadersTest, DamagedPacksFailCleanlyWithTheirLogLines) {
    const Bytes data = sound_test::AsBytes(sound_test::Samples(4000, 5));
    // The tag and cbSize announce 22 more format bytes, but a pack entry header stores only the
    // basic fields, so there is nothing behind the claim.
    WAVEFORMATEX extensible = kMono22;
    extensible.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    extensible.cbSize = 22;
    Bytes truncated = Pack().Entry("cut", kMono22, data).Data();
    // The header still says 8000 bytes while 7999 follow it.
    truncated.resize(truncated.size() - 1);
    struct Case {
        const char* name;
        Bytes pack;
        const char* entry;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"size 0", Pack().Entry("empty", kMono22, {}).Data(), "empty",
         "  エラー : データの取得に失敗\n"},
        {"fourth magic byte", Pack().Entry("a", kMono22, data).Magic('!').Data(), "a",
         "  エラー : パックファイルが不正です\n"},
        {"shorter than its magic", {'Q', 'W'}, "a", "  エラー : パックファイルが不正です\n"},
        {"data cut short", truncated, "cut", "  エラー : データの取得に失敗\n"},
        {"an entry whose size runs past the end, before the one asked for",
         Pack().RawEntry("big", 0xFFFFFFFFu, kMono22, data).Entry("after", kMono22, data).Data(),
         "after", "  エラー : データの取得に失敗\n"},
        {"a header cut short", Bytes{'Q', 'W', 'X', 0, 'a', 0, 0}, "a",
         "  エラー : データの取得に失敗\n"},
        {"an extensible tag without its extension", Pack().Entry("x", extensible, data).Data(), "x",
         "  エラー : サウンドバッファの生成に失敗\n"},
        {"a format DirectSound refuses", Pack().Entry("z", WAVEFORMATEX{}, data).Data(), "z",
         "  エラー : サウンドバッファの生成に失敗\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same file, which works because LoadEntry returns only after the
        // load of the row before is done.
        module_.WriteFile("bad.qwx", c.pack);
        EXPECT_TRUE(LoadEntry("bad.qwx", c.entry, c.logged).empty());
    }
    EXPECT_TRUE(LoadEntry("missing.qwx", "a", "  エラー : パックファイルが開けません\n").empty());
}

TEST_F(SoundLoadersTest, APackSoundKeepsItsFormatAndDataSize) {
    const Bytes data = sound_test::AsBytes(sound_test::Samples(5000, 6));
    module_.WriteFile("p.qwx", Pack().Entry("e", kMono22, data).Data());
    CSound* sound = module_.LoadFromPack("p.qwx", "e");
    EXPECT_EQ(sound->GetDataSize(), 10000u);
    EXPECT_EQ(sound->GetFormat().nSamplesPerSec, 22050u);
    EXPECT_EQ(sound->GetFormat().nBlockAlign, 2);
    sound->Release();
}

// The file loader: a "WAVE" resource, then an RT_RCDATA resource, then the file.
TEST_F(SoundLoadersTest, FileLoadsLookForAWaveResourceThenRcDataThenTheFile) {
    // Same length and format but different seeds, so only the sample bytes tell which source was
    // used.
    const auto wave = sound_test::Samples(4000, 7);
    const auto rcdata = sound_test::Samples(4000, 8);
    const auto file = sound_test::Samples(4000, 9);
    const Bytes waveImage = sound_test::WaveImage(22050, 1, wave);
    const Bytes rcdataImage = sound_test::WaveImage(22050, 1, rcdata);
    module_.WriteFile("s.wav", sound_test::WaveImage(22050, 1, file));

    // Makes a new sound on each call, so a resource added between two calls can change the result.
    const auto load = [&] {
        CSound* sound = CreateSoundFromFile("s.wav");
        WaitSoundIdle();
        Bytes bytes = BufferBytes(sound);
        sound->Release();
        return bytes;
    };
    // Sources are added from the lowest priority to the highest, so each new one has to win over
    // those already present. In the opposite order the RT_RCDATA step would prove nothing.
    EXPECT_EQ(load(), sound_test::AsBytes(file));
    win32_testing::AddResource("s.wav", RT_RCDATA, rcdataImage.data(), rcdataImage.size());
    EXPECT_EQ(load(), sound_test::AsBytes(rcdata));
    win32_testing::AddResource("s.wav", "WAVE", waveImage.data(), waveImage.size());
    EXPECT_EQ(load(), sound_test::AsBytes(wave));
    // 4000 samples are 8000 bytes, logged as 0.008MB, and 22050 Hz is logged with one decimal as
    // 22.1KHz.
    EXPECT_NE(module_.LogText().find("s.wav / DataSize 0.008MB / 16Bit 22.1KHz / Complete\n"),
              std::string::npos);
}

TEST_F(SoundLoadersTest, AMissingFileLogsOnlyItsNameAndABadImageItsError) {
    CSound* missing = CreateSoundFromFile("none.wav");
    WaitSoundIdle();
    const std::string log = module_.LogText();
    const std::string tail = "none.wav / ";
    // Compares the very end of the log instead of searching it, which shows that neither an error
    // nor a line break follows the name. It must run before the next load adds to the log.
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_EQ(missing->IsLoaded(), 0);
    missing->Release();

    Bytes damaged = sound_test::WaveImage(22050, 1, sound_test::Samples(4000, 1));
    // Takes off the last sample only: the data chunk still claims 8000 bytes, but 7998 are left.
    damaged.resize(damaged.size() - 2);
    module_.WriteFile("bad.wav", damaged);
    CSound* bad = CreateSoundFromFile("bad.wav");
    WaitSoundIdle();
    EXPECT_NE(module_.LogText().find("bad.wav /  エラー : ウェーブデータの取得に失敗\n"),
              std::string::npos);
    EXPECT_EQ(bad->IsLoaded(), 0);
    bad->Release();
}

// A WAVE shorter than 150 ms gets the pack loader's minimum (DirectSound refuses effect
// buffers below it) and keeps its format and data size for loop points.
TEST_F(SoundLoadersTest, AShortWaveLoadsIntoA150MsBufferAndKeepsItsFormat) {
    const auto samples = sound_test::Samples(441, 3); // 20 ms
    module_.WriteFile("short.wav", sound_test::WaveImage(22050, 1, samples));
    CSound* sound = CreateSoundFromFile("short.wav");
    WaitSoundIdle();
    // The 882 bytes of samples come first and 5733 zero bytes fill the buffer up to 6615.
    EXPECT_EQ(BufferBytes(sound), Padded(sound_test::AsBytes(samples), kMono22MinimumBytes));
    // 441 samples of 2 bytes: the size of the data, not of the padded buffer.
    EXPECT_EQ(sound->GetDataSize(), 882u);
    // This is the byte rate, 22050 × 2, not a sample rate of 44.1 kHz.
    EXPECT_EQ(sound->GetFormat().nAvgBytesPerSec, 44100u);
    sound->Release();
}

} // namespace
