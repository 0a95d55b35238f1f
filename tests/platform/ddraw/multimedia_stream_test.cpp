// DirectDraw and the multimedia streams: a movie written by the test, its frames into a
// sample's surface at the stream's clock (the fake clock), seeks, the end, pixel formats,
// the movie's sound through the renderer, and calls out of place.
#include "ddraw/amstream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ddraw/ddraw.h"
#include "ddraw/ddraw_testing.h"
#include "platform/dshow/dshow_fixture.h"
#include "win32/win32_testing.h"

namespace {

using dshow_test::Frames;
using dshow_test::Level;
using dshow_test::Peak;

// Plays short movies written by the tests and checks which frame the surface shows at a given
// stream time. Movie sets up the chain from the DirectDraw object to the sample's surface; once a
// test sets the stream running, Update puts the due frame on the surface, and UpdatedFrame turns
// the colour at its centre into a frame number. The clock is a fake one, so waits appear as
// recorded sleeps. The last test mostly drives the interfaces directly, to make calls in the wrong
// order.
constexpr STREAM_TIME kSecond = 10000000;
// Stream time counts units of 100 ns, so a frame lasts 1000000 units, the 100 ms that the clock
// test expects as a sleep.
constexpr STREAM_TIME kFrame = kSecond / 10; // the movies run at 10 frames a second

// Releases the objects in list order and sets the caller's pointers to null. Null entries are
// skipped, so a list may name objects that were never created. The callers use IUnknown for T and
// cast their pointers' addresses, which lets one list hold different interface types.
template <class T> void ReleaseAll(std::initializer_list<T**> objects) {
    for (T** object : objects) {
        if (*object != nullptr) {
            (*object)->Release();
            *object = nullptr;
        }
    }
}

// The engine's sequence up to the sample: DirectDraw, the stream with its video and sound,
// the file, the video stream's sample and its surface.
class Movie {
public:
    // If the file can't be opened, the constructor returns early with the reason in opened, while
    // video, drawStream, sample and surface are still null; check opened before using them.
    explicit Movie(const std::string& path, bool withSound = true,
                   const DDSURFACEDESC* format = nullptr) {
        CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_ALL, IID_IDirectDraw,
                         reinterpret_cast<LPVOID*>(&directDraw));
        // A DirectDraw object from CoCreateInstance must be initialised before anything else:
        // until then SetCooperativeLevel, and AddMediaStream when given the object, return
        // DDERR_NOTINITIALIZED.
        EXPECT_EQ(directDraw->Initialize(nullptr), DD_OK);
        EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_ALL, IID_IAMMultiMediaStream,
                         reinterpret_cast<LPVOID*>(&stream));
        // The order is fixed: AddMediaStream before Initialize returns MS_E_NOTINIT, and OpenFile
        // before a stream has been added returns MS_E_NOSTREAM.
        EXPECT_EQ(stream->Initialize(STREAMTYPE_READ, 0, nullptr), S_OK);
        EXPECT_EQ(stream->AddMediaStream(directDraw, &MSPID_PrimaryVideo, 0, nullptr), S_OK);
        if (withSound) {
            // The flag asks for the default sound renderer; an audio stream added without it is
            // refused with E_NOTIMPL.
            EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER,
                                             nullptr),
                      S_OK);
        }
        const std::u16string wide = dshow_test::Wide(path);
        opened = stream->OpenFile(wide.c_str(), 0);
        if (FAILED(opened)) {
            return;
        }
        EXPECT_EQ(stream->GetMediaStream(MSPID_PrimaryVideo, &video), S_OK);
        // QueryInterface adds a reference of its own, so video and drawStream are both released in
        // the destructor.
        EXPECT_EQ(video->QueryInterface(IID_IDirectDrawMediaStream,
                                        reinterpret_cast<LPVOID*>(&drawStream)),
                  S_OK);
        // The format has to be set before CreateSample, as the sample's surface is made in the
        // stream's format.
        if (format != nullptr) {
            EXPECT_EQ(drawStream->SetFormat(format, nullptr), S_OK);
        }
        EXPECT_EQ(drawStream->CreateSample(nullptr, nullptr, 0, &sample), S_OK);
        EXPECT_EQ(sample->GetSurface(&surface, &rect), S_OK);
    }
    ~Movie() {
        // The stream is released while drawStream and sample are still held, so those two must
        // stay valid on their own references. The DirectDraw object goes last.
        ReleaseAll<IUnknown>(
            {reinterpret_cast<IUnknown**>(&surface), reinterpret_cast<IUnknown**>(&video),
             reinterpret_cast<IUnknown**>(&stream), reinterpret_cast<IUnknown**>(&drawStream),
             reinterpret_cast<IUnknown**>(&sample), reinterpret_cast<IUnknown**>(&directDraw)});
    }
    // The destructor releases raw pointers, so a copy would release the same references twice.
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    STREAM_TIME Time() {
        // Starting at -1 keeps a failed GetTime from looking like time 0.
        STREAM_TIME time = -1;
        EXPECT_EQ(stream->GetTime(&time), S_OK);
        return time;
    }
    // The colour at the surface's centre (0xRRGGBB), read through a lock.
    std::uint32_t CentreColour() {
        DDSURFACEDESC description{};
        description.dwSize = sizeof(DDSURFACEDESC);
        // Update returns MS_E_BUSY while the surface is locked, so the Unlock below has to come
        // before the next Update.
        EXPECT_EQ(surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr), DD_OK);
        // Rows are lPitch bytes apart, which can be more than their pixels take. In the 32 x 24
        // movie this reaches row 12, and x is 16.
        const auto* row =
            static_cast<const std::uint8_t*>(description.lpSurface) +
            static_cast<std::ptrdiff_t>(description.dwHeight / 2) * description.lPitch;
        std::uint32_t colour = 0;
        const DWORD x = description.dwWidth / 2;
        if (description.ddpfPixelFormat.dwRGBBitCount == 32) {
            colour = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
        } else {
            // A depth other than 32 is read as 5-6-5. Each channel moves to the top of its byte
            // and the low bits stay 0, so white, 0xFFFF, becomes 0xF8FCF8. A channel loses at most
            // 7 this way, which the tolerance of 12 in UpdatedFrame covers.
            const std::uint16_t p = reinterpret_cast<const std::uint16_t*>(row)[x];
            colour = ((p >> 11) & 31u) << 19 | ((p >> 5) & 63u) << 10 | (p & 31u) << 3;
        }
        EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
        return colour;
    }
    // Update, then which frame the surface shows (-1 for none of the movie's colours).
    int UpdatedFrame(HRESULT expected = S_OK) {
        // The surface is read whatever Update returns, so a test can also check which picture a
        // refused or finished update leaves behind.
        EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), expected);
        const std::uint32_t colour = CentreColour();
        for (int frame = 0; frame < 10; ++frame) {
            if (test_support::NearColour(colour, test_support::FrameColour(frame), 12)) {
                return frame;
            }
        }
        return -1;
    }

    IDirectDraw* directDraw = nullptr;
    IAMMultiMediaStream* stream = nullptr;
    IMediaStream* video = nullptr;
    IDirectDrawMediaStream* drawStream = nullptr;
    IDirectDrawStreamSample* sample = nullptr;
    IDirectDrawSurface* surface = nullptr;
    RECT rect{};
    HRESULT opened = E_FAIL;
};

class MultiMediaStreamTest : public dshow_test::MediaTest {
protected:
    void TearDown() override {
        ddraw_testing::Reset();
        MediaTest::TearDown();
    }
    // 32 x 24, ten frames at 10 a second, each of its own colour; optionally a 440 Hz tone.
    std::string WriteMovie(const std::string& name, bool withSound = false) const {
        // Only the colours and the sound are set here; the size, the rate and the number of frames
        // are the recipe's defaults.
        test_support::MovieRecipe recipe;
        recipe.colour = test_support::FrameColour;
        recipe.withSound = withSound;
        recipe.sound = test_support::Tone(440, 1.0, dshow_test::kRate, 1);
        const std::string path = dir_.File(name);
        EXPECT_TRUE(test_support::WriteMovie(path, recipe));
        return path;
    }

    // clock_ must be declared before scopedClock_, which refers to it: members are built in this
    // order and destroyed in reverse.
    win32_testing::FakeClock clock_;
    win32_testing::ScopedClock scopedClock_{clock_};
};

TEST_F(MultiMediaStreamTest, FramesArriveAtTheStreamsClock) {
    Movie movie(WriteMovie("movie.avi"));
    ASSERT_EQ(movie.opened, S_OK);
    EXPECT_EQ(movie.rect.right - movie.rect.left, 32);
    EXPECT_EQ(movie.rect.bottom - movie.rect.top, 24);
    STREAM_TIME duration = 0;
    ASSERT_EQ(movie.stream->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, kSecond);
    // Even the first frame needs a running stream.
    EXPECT_EQ(movie.sample->Update(0, nullptr, nullptr, 0), MS_E_NOTRUNNING);

    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_RUN), S_OK);
    EXPECT_EQ(movie.UpdatedFrame(), 0); // due at once
    EXPECT_TRUE(clock_.Sleeps().empty());
    EXPECT_EQ(movie.UpdatedFrame(), 1); // waits for it
    // Frame 1 is due at 100 ms and the clock still stands at 0, so Update sleeps once for 100 ms,
    // and that sleep moves the fake clock to kFrame.
    EXPECT_EQ(clock_.Sleeps(), std::basic_string<DWORD>({100}));
    EXPECT_EQ(movie.Time(), kFrame);

    // A caller that falls behind gets the latest frame due, at once.
    clock_.AdvanceMilliseconds(350);
    // The clock goes from 100 to 450 ms, inside frame 4, which runs from 400 to 500. Frames 2 and
    // 3 are skipped, and the unchanged count of sleeps shows that there was no wait.
    EXPECT_EQ(movie.UpdatedFrame(), 4);
    EXPECT_EQ(clock_.Sleeps().size(), 1u);
    for (int frame = 5; frame < 10; ++frame) {
        EXPECT_EQ(movie.UpdatedFrame(), frame);
    }
    // After the last frame the sample waits for the end and reports it; the picture stays.
    EXPECT_EQ(movie.UpdatedFrame(MS_S_ENDOFSTREAM), 9);
    // Frame 9 starts at 900 ms; waiting for the end takes the clock on to 1000 ms, the whole
    // duration. Another Update reports the end again.
    EXPECT_EQ(movie.Time(), kSecond);
    EXPECT_EQ(movie.UpdatedFrame(MS_S_ENDOFSTREAM), 9);

    // Back inside: the next frame is the one shown at that time, and the clock goes on
    // from there.
    ASSERT_EQ(movie.stream->Seek(kFrame * 45 / 10), S_OK);
    EXPECT_EQ(movie.Time(), kFrame * 45 / 10);
    EXPECT_EQ(movie.UpdatedFrame(), 4);
    EXPECT_EQ(movie.UpdatedFrame(), 5);
    EXPECT_EQ(movie.Time(), 5 * kFrame);

    // Stopped, the clock stands still and the sample does not update.
    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_STOP), S_OK);
    clock_.AdvanceMilliseconds(500);
    EXPECT_EQ(movie.Time(), 5 * kFrame);
    EXPECT_EQ(movie.UpdatedFrame(MS_E_NOTRUNNING), 5);
    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_RUN), S_OK);
    // The 500 ms spent stopped don't count: the time goes on from 500 ms, the 100 added here make
    // 600, and frame 6 is due.
    clock_.AdvanceMilliseconds(100);
    EXPECT_EQ(movie.UpdatedFrame(), 6);
}

TEST_F(MultiMediaStreamTest, SamplesTakeTheFormatTheStreamIsSet) {
    const std::string path = WriteMovie("movie.avi");
    DDSURFACEDESC format{};
    format.dwSize = sizeof(DDSURFACEDESC);
    format.dwFlags = DDSD_PIXELFORMAT;
    // In member order: size, flags, no FourCC, 16 bits, the red, green and blue masks of 5-6-5,
    // and no alpha. dwFlags names only the pixel format, so the request says nothing about the
    // size.
    format.ddpfPixelFormat = {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    Movie movie(path, false, &format);
    ASSERT_EQ(movie.opened, S_OK);
    DDSURFACEDESC description{};
    description.dwSize = sizeof(DDSURFACEDESC);
    ASSERT_EQ(movie.surface->GetSurfaceDesc(&description), DD_OK);
    EXPECT_EQ(description.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(description.dwWidth, 32u);
    // 32 pixels of 2 bytes need 64 bytes; a longer row is allowed.
    EXPECT_GE(description.lPitch, 64);
    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_RUN), S_OK);
    clock_.AdvanceMilliseconds(200);
    EXPECT_EQ(movie.UpdatedFrame(), 2);

    // The default is the display's format; others are refused.
    Movie plain(path, false);
    ASSERT_EQ(plain.surface->GetSurfaceDesc(&description), DD_OK);
    EXPECT_EQ(description.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(description.ddpfPixelFormat.dwRBitMask, 0x00FF0000u);
    DDSURFACEDESC current{};
    current.dwSize = sizeof(DDSURFACEDESC);
    ASSERT_EQ(plain.directDraw->GetDisplayMode(&current), DD_OK);
    EXPECT_EQ(current.ddpfPixelFormat.dwRGBBitCount, 32u);
    format.ddpfPixelFormat.dwRGBAlphaBitMask = 0x0001; // not a layout we draw
    EXPECT_EQ(plain.drawStream->SetFormat(&format, nullptr), DDERR_INVALIDPIXELFORMAT);
    // With the alpha mask cleared the layout is valid again, so the next refusal comes from the
    // width alone: 320 against the movie's 32.
    format.ddpfPixelFormat.dwRGBAlphaBitMask = 0;
    format.dwFlags |= DDSD_WIDTH;
    format.dwWidth = 320;
    EXPECT_EQ(plain.drawStream->SetFormat(&format, nullptr), MS_E_INCOMPATIBLE);
}

TEST_F(MultiMediaStreamTest, TheSoundPlaysWithTheMovieAndStopsWithIt) {
    Movie movie(WriteMovie("movie.avi", true));
    ASSERT_EQ(movie.opened, S_OK);
    // The renderer's DirectSound object must exist once the file is open, before the stream runs.
    ASSERT_NE(dshow_testing::RendererDirectSound(), nullptr);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_RUN), S_OK);
    // The movie lasts a second and only 0.2 s of it is rendered here, so the silence after the
    // stop can't be the movie's end.
    EXPECT_NEAR(Level(Render(Frames(0.2)), 440), 0.5, 0.02);
    ASSERT_EQ(movie.stream->SetState(STREAMSTATE_STOP), S_OK);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);

    // Without the renderer added the movie is silent.
    Movie silent(WriteMovie("other.avi", true), false);
    ASSERT_EQ(silent.stream->SetState(STREAMSTATE_RUN), S_OK);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
}

TEST_F(MultiMediaStreamTest, CallsOutOfPlaceFailCleanly) {
    const std::string movie = WriteMovie("movie.avi");
    const std::string tone = WriteTone("tone.wav", 440, 0.2);
    // A missing file and a file with no picture for the video stream give different errors.
    EXPECT_EQ(Movie(dir_.File("missing.avi")).opened, VFW_E_NOT_FOUND);
    EXPECT_EQ(Movie(tone).opened, VFW_E_CANNOT_RENDER);

    IAMMultiMediaStream* stream = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_ALL,
                               IID_IAMMultiMediaStream, reinterpret_cast<LPVOID*>(&stream)),
              S_OK);
    const std::u16string wide = dshow_test::Wide(movie);
    EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryVideo, 0, nullptr), MS_E_NOTINIT);
    // A refused Initialize must not use up the stream, as the read call after it has to succeed.
    EXPECT_EQ(stream->Initialize(STREAMTYPE_WRITE, 0, nullptr), E_NOTIMPL);
    ASSERT_EQ(stream->Initialize(STREAMTYPE_READ, 0, nullptr), S_OK);
    EXPECT_EQ(stream->OpenFile(wide.c_str(), 0), MS_E_NOSTREAM);
    // Initialising isn't enough to run: no file is open yet.
    EXPECT_EQ(stream->SetState(STREAMSTATE_RUN), MS_E_NOTINIT);
    IDirectDraw* uninitialised = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_ALL, IID_IDirectDraw,
                               reinterpret_cast<LPVOID*>(&uninitialised)),
              S_OK);
    EXPECT_EQ(uninitialised->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DDERR_NOTINITIALIZED);
    // The refused call must not take the purpose, since adding the primary video further down has
    // to succeed.
    EXPECT_EQ(stream->AddMediaStream(uninitialised, &MSPID_PrimaryVideo, 0, nullptr),
              DDERR_NOTINITIALIZED);
    EXPECT_EQ(uninitialised->Initialize(nullptr), DD_OK);
    EXPECT_EQ(uninitialised->Initialize(nullptr), DDERR_ALREADYINITIALIZED);
    EXPECT_EQ(uninitialised->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
              DDERR_INVALIDPARAMS); // needs a window
    // The video stream with a DirectDraw object of its own; the audio only to the renderer.
    ASSERT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryVideo, 0, nullptr), S_OK);
    EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryVideo, 0, nullptr), MS_E_PURPOSEID);
    EXPECT_EQ(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr), E_NOTIMPL);
    IMediaStream* video = nullptr;
    ASSERT_EQ(stream->GetMediaStream(MSPID_PrimaryVideo, &video), S_OK);
    IDirectDrawMediaStream* drawStream = nullptr;
    ASSERT_EQ(
        video->QueryInterface(IID_IDirectDrawMediaStream, reinterpret_cast<LPVOID*>(&drawStream)),
        S_OK);
    IDirectDrawStreamSample* sample = nullptr;
    // A sample can't be made until a file is open, which is why Movie opens the file first.
    EXPECT_EQ(drawStream->CreateSample(nullptr, nullptr, 0, &sample), MS_E_NOTINIT);
    ASSERT_EQ(stream->OpenFile(wide.c_str(), 0), S_OK);
    EXPECT_EQ(stream->OpenFile(wide.c_str(), 0), MS_E_BUSY);
    ASSERT_EQ(drawStream->CreateSample(nullptr, nullptr, 0, &sample), S_OK);
    EXPECT_EQ(sample->Update(1, nullptr, nullptr, 0), E_INVALIDARG); // asynchronous
    IDirectDrawSurface* surface = nullptr;
    ASSERT_EQ(sample->GetSurface(&surface, nullptr), S_OK);
    DDSURFACEDESC description{};
    description.dwSize = sizeof(DDSURFACEDESC);
    ASSERT_EQ(surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // With the stream running, MS_E_NOTRUNNING is ruled out as the answer, so the Update below
    // tests the lock alone.
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), MS_E_BUSY); // the caller holds a lock
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    // The surface is 32 x 24, so a right edge of 33 is one pixel too far.
    RECT outside{0, 0, 33, 24};
    EXPECT_EQ(surface->Lock(&outside, &description, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    description.dwSize = 4;
    EXPECT_EQ(surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
    ReleaseAll<IUnknown>(
        {reinterpret_cast<IUnknown**>(&surface), reinterpret_cast<IUnknown**>(&sample),
         reinterpret_cast<IUnknown**>(&drawStream), reinterpret_cast<IUnknown**>(&video),
         reinterpret_cast<IUnknown**>(&stream), reinterpret_cast<IUnknown**>(&uninitialised)});
}

} // namespace
