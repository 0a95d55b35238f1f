// The FFmpeg readers behind the filter graph and the multimedia streams: formats, lengths,
// seeks to the sample, frames and their pixels, and files that must not be read.
#include "dshow/dshow_media.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dshow_fixture.h"

namespace {

using dshow_media::AudioDecoder;
using dshow_media::PixelLayout;
using dshow_media::VideoDecoder;
using dshow_test::kRate;

// REFERENCE_TIME counts units of 100 ns, so ten million of them make one second.
constexpr REFERENCE_TIME kSecond = 10000000;

// Sample i of a ramp that repeats every 1000 frames: neighbours differ by 29 steps of 16
// bits, so a value names its frame.
float RampSample(std::size_t i) {
    // The values run from -0.45 to 0.4491, inside full scale, so storing them as 16-bit samples
    // does not clip.
    return static_cast<float>(i % 1000) * 0.0009f - 0.45f;
}

test_support::AudioTrack Ramp(double seconds, int channels) {
    test_support::AudioTrack track;
    track.rate = kRate;
    track.channels = channels;
    const std::size_t frames = dshow_test::Frames(seconds);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved and every channel of a frame gets the same value, so a test
            // can check any one channel to learn which frame it holds.
            track.samples.push_back(RampSample(i));
        }
    }
    return track;
}

class MediaDecodingTest : public dshow_test::MediaTest {
protected:
    std::string WriteFile(const std::string& name, const std::string& text) const {
        const std::string path = dir_.File(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed out. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// The lossless flag chooses the checks: exact frame counts and sample values when it is set,
// otherwise just the approximate length and the number of frames read.
struct AudioCase {
    const char* name;
    const char* container;
    const char* codec;
    int channels;
    bool lossless;
};

TEST_F(MediaDecodingTest, AudioFilesDecodeWholeAndSeekToTheSample) {
    const AudioCase cases[] = {
        {"ramp.wav", "wav", "pcm_s16le", 1, true},
        {"ramp.flac", "flac", "flac", 2, true},
        {"ramp.ogg", "ogg", "libvorbis", 2, false},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.File(c.name);
        ASSERT_TRUE(
            test_support::WriteAudioFile(path, c.container, c.codec, Ramp(1.0, c.channels)));
        // Starting from E_FAIL means that the S_OK expected below must have been written by Open
        // itself.
        HRESULT failure = E_FAIL;
        std::unique_ptr<AudioDecoder> decoder = AudioDecoder::Open(path, &failure);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(failure, S_OK);
        EXPECT_EQ(decoder->Rate(), static_cast<DWORD>(kRate));
        EXPECT_EQ(decoder->Channels(), c.channels);
        EXPECT_FALSE(decoder->FileHasVideo());
        // The tolerance is a fiftieth of a second, 200000 units or 20 ms, because the length of a
        // lossy file need not be exact.
        EXPECT_NEAR(static_cast<double>(decoder->Duration()), kSecond, kSecond / 50);

        // Read to the end in blocks of an odd size.
        std::vector<float> block(777 * c.channels);
        std::size_t total = 0;
        // Read takes and returns frames, not single samples: the block holds 777 frames times the
        // channel count, and one second adds up to kRate even in stereo. A result of 0 means the
        // end and stops the loop.
        while (std::size_t got = decoder->Read(block.data(), 777)) {
            total += got;
        }
        if (c.lossless) {
            EXPECT_EQ(total, static_cast<std::size_t>(kRate));
        } else {
            EXPECT_NEAR(static_cast<double>(total), kRate, kRate / 50.0);
        }
        EXPECT_EQ(decoder->Read(block.data(), 777), 0u);

        // Back to a point inside: the next frame is the one at that time.
        decoder->Seek(kSecond / 2);
        // The position is already the time sought before anything has been read from there.
        EXPECT_EQ(decoder->Position(), kSecond / 2);
        std::vector<float> after(4 * c.channels);
        ASSERT_EQ(decoder->Read(after.data(), 4), 4u);
        if (c.lossless) {
            for (std::size_t i = 0; i < 4; ++i) {
                // Three 16-bit steps are allowed for rounding, while neighbouring frames lie about
                // 29 steps apart, so landing one frame off fails. The index i * channels picks the
                // first channel of frame i.
                EXPECT_NEAR(after[i * c.channels], RampSample(kRate / 2 + i), 3.0 / 32768);
            }
        }
        // And to the start again, also after the end was reached.
        decoder->Seek(0);
        ASSERT_EQ(decoder->Read(after.data(), 4), 4u);
        if (c.lossless) {
            EXPECT_NEAR(after[0], RampSample(0), 3.0 / 32768);
            EXPECT_NEAR(after[3 * c.channels], RampSample(3), 3.0 / 32768);
        }
    }
}

TEST_F(MediaDecodingTest, FilesThatCannotBeReadSayWhy) {
    // The list below names this file, which exists and can be played, so the list is refused for
    // its own type and not because its target is missing.
    const std::string tone = WriteTone("tone.wav", 440, 0.2);
    // A concat list naming another file: its demuxer is not among those allowed, so the
    // list is never followed.
    const std::string list = WriteFile("list.ffconcat", "ffconcat version 1.0\nfile 'tone.wav'\n");
    // The name ends in .wav but the content has no header, so the extension alone must not make it
    // a sound file.
    const std::string junk = WriteFile("junk.wav", std::string(3000, '\x5A'));
    const std::string empty = WriteFile("empty.wav", "");
    test_support::MovieRecipe silent;
    const std::string movie = dir_.File("silent.avi");
    ASSERT_TRUE(test_support::WriteMovie(movie, silent));

    // Each row gives the result expected from the audio and the video reader for the same path.
    // S_OK goes with a decoder, any other result with a null pointer.
    struct Case {
        std::string path;
        HRESULT audio;
        HRESULT video;
    } cases[] = {
        {dir_.File("missing.wav"), VFW_E_NOT_FOUND, VFW_E_NOT_FOUND},
        {"", VFW_E_NOT_FOUND, VFW_E_NOT_FOUND},
        {list, VFW_E_UNKNOWN_FILE_TYPE, VFW_E_UNKNOWN_FILE_TYPE},
        {junk, VFW_E_UNKNOWN_FILE_TYPE, VFW_E_UNKNOWN_FILE_TYPE},
        {empty, VFW_E_UNKNOWN_FILE_TYPE, VFW_E_UNKNOWN_FILE_TYPE},
        {movie, VFW_E_CANNOT_RENDER, S_OK},
        {tone, S_OK, VFW_E_CANNOT_RENDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HRESULT failure = E_FAIL;
        const bool audio = AudioDecoder::Open(c.path, &failure) != nullptr;
        EXPECT_EQ(failure, c.audio);
        EXPECT_EQ(audio, c.audio == S_OK);
        // The same variable goes into the second Open. In the rows where the two results differ,
        // the movie and the tone, this also shows that each call writes its own result, success
        // included.
        const bool video = VideoDecoder::Open(c.path, &failure) != nullptr;
        EXPECT_EQ(failure, c.video);
        EXPECT_EQ(video, c.video == S_OK);
    }
}

TEST_F(MediaDecodingTest, WidePathsFollowTheFileLayersRules) {
    WriteTone("Tone.WAV", 440, 0.1);
    // Backslashes and another letter case find the file; an overlong path is no path.
    const std::u16string windows = dshow_test::Wide(dir_.WindowsFile("tone.wav"));
    // The path returned carries the spelling found on disk, Tone.WAV, not the one asked for.
    EXPECT_EQ(dshow_media::PosixPathFromWide(windows.c_str()), dir_.File("Tone.WAV"));
    // MAX_PATH includes the terminating null, so a string of that many letters is already one too
    // long.
    const std::u16string overlong(MAX_PATH, u'a');
    EXPECT_EQ(dshow_media::PosixPathFromWide(overlong.c_str()), "");
    EXPECT_EQ(dshow_media::PosixPathFromWide(nullptr), "");
}

TEST_F(MediaDecodingTest, MovieFramesComeInOrderWithTheirTimesAndColours) {
    // MPEG-4 can predict a frame from earlier ones while Motion JPEG codes each by itself, so the
    // seek below is tried on both kinds of stream.
    for (const char* codec : {"mpeg4", "mjpeg"}) {
        SCOPED_TRACE(codec);
        test_support::MovieRecipe recipe;
        recipe.codec = codec;
        recipe.colour = test_support::FrameColour;
        const std::string path = dir_.File(std::string("movie_") + codec + ".avi");
        ASSERT_TRUE(test_support::WriteMovie(path, recipe));
        HRESULT failure = E_FAIL;
        std::unique_ptr<VideoDecoder> video = VideoDecoder::Open(path, &failure);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Width(), 32);
        EXPECT_EQ(video->Height(), 24);
        EXPECT_EQ(video->Duration(), kSecond);

        std::vector<std::uint32_t> pixels(32 * 24);
        // Before the first frame the picture is black.
        video->Convert(pixels.data(), 32 * 4, 32, 24, PixelLayout::Bgrx32);
        // The mask drops the unused X byte, whose value is left open.
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
        for (int frame = 0; frame < recipe.frames; ++frame) {
            REFERENCE_TIME time = -1;
            // PeekTime gives the time of the coming frame without consuming it, Take makes that
            // frame the current picture, and Convert writes the current picture out. Converting
            // before Take would show the previous frame.
            ASSERT_TRUE(video->PeekTime(&time));
            EXPECT_EQ(time, frame * kSecond / 10);
            ASSERT_TRUE(video->Take());
            video->Convert(pixels.data(), 32 * 4, 32, 24, PixelLayout::Bgrx32);
            // Row 16, column 16 is compared, with some slack per channel because both codecs are
            // lossy.
            EXPECT_TRUE(test_support::NearColour(pixels[16 * 32 + 16] & 0xFFFFFF,
                                                 test_support::FrameColour(frame), 6))
                << "frame " << frame << std::hex << " got " << pixels[16 * 32 + 16];
        }
        REFERENCE_TIME time = 0;
        EXPECT_FALSE(video->PeekTime(&time));
        EXPECT_FALSE(video->Take());

        // The frame shown at 0.45 s is frame 4, also from past the end.
        video->Seek(kSecond * 45 / 100);
        ASSERT_TRUE(video->PeekTime(&time));
        // The time sought, 4500000, lies between frame 4 at 4000000 and frame 5 at 5000000. The
        // earlier one is due, as it is still on screen.
        EXPECT_EQ(time, 4 * kSecond / 10);
        ASSERT_TRUE(video->Take());
        // 16-bit layouts: R5G6B5 and X1R5G5B5 of the same frame.
        std::vector<std::uint16_t> short565(32 * 24);
        std::vector<std::uint16_t> short555(32 * 24);
        // The pitch is in bytes: 32 pixels of 2 bytes make 64. One taken frame can be converted
        // repeatedly, here into two layouts.
        video->Convert(short565.data(), 64, 32, 24, PixelLayout::Rgb565);
        video->Convert(short555.data(), 64, 32, 24, PixelLayout::Rgb555);
        const std::uint32_t wanted = test_support::FrameColour(4);
        const std::uint16_t p565 = short565[300];
        const std::uint16_t p555 = short555[300];
        // Each field moves to the top of its 8-bit channel and the low bits stay zero, so a full
        // red of 31 becomes 248 instead of 255. The tolerance of 12 covers this loss as well as
        // the codec's.
        const std::uint32_t from565 =
            ((p565 >> 11) & 31u) << 19 | ((p565 >> 5) & 63u) << 10 | (p565 & 31u) << 3;
        // Green has five bits here, so it moves up to bit 11, not bit 10 as above.
        const std::uint32_t from555 =
            ((p555 >> 10) & 31u) << 19 | ((p555 >> 5) & 31u) << 11 | (p555 & 31u) << 3;
        EXPECT_TRUE(test_support::NearColour(from565, wanted, 12)) << std::hex << from565;
        EXPECT_TRUE(test_support::NearColour(from555, wanted, 12)) << std::hex << from555;
        EXPECT_EQ(p555 & 0x8000, 0);
    }
}

TEST_F(MediaDecodingTest, AMovieWithSoundHasBothStreams) {
    test_support::MovieRecipe recipe;
    recipe.withSound = true;
    recipe.sound = test_support::Tone(440, 1.0, kRate, 2);
    const std::string path = dir_.File("both.avi");
    ASSERT_TRUE(test_support::WriteMovie(path, recipe));
    HRESULT failure = E_FAIL;
    std::unique_ptr<AudioDecoder> audio = AudioDecoder::Open(path, &failure);
    ASSERT_NE(audio, nullptr);
    // The audio reader also reports the stream it does not decode; for the plain sound files above
    // the answer was false.
    EXPECT_TRUE(audio->FileHasVideo());
    EXPECT_EQ(audio->Channels(), 2);
    // The video reader opens the file while the audio reader still holds it, so both can work on
    // one movie.
    EXPECT_NE(VideoDecoder::Open(path, &failure), nullptr);
}

} // namespace
