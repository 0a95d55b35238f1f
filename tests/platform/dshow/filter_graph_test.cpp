// The filter graph on the memory output: playing, pausing, the end announced to a window,
// rewinds, rate, volume and balance, the video window, and calls out of place.
#include "dshow/dshow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dshow_fixture.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

using dshow_test::Frames;
using dshow_test::Level;
using dshow_test::Peak;

// REFERENCE_TIME counts units of 100 nanoseconds, so ten million of them make a second.
constexpr REFERENCE_TIME kSecond = 10000000;
constexpr REFERENCE_TIME kMillisecond = 10000;

// A filter graph together with the interfaces the tests call on it. Each pointer owns one COM
// reference, taken in the constructor and given back in the destructor, so a graph lasts exactly
// as long as its scope.
class Graph {
public:
    // A constructor cannot return the HRESULT, so it is kept for Created(). When creation fails,
    // `builder` and the other pointers stay null and the object can still be destroyed.
    Graph() {
        result_ = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_IGraphBuilder,
                                   reinterpret_cast<LPVOID*>(&builder));
        if (builder != nullptr) {
            builder->QueryInterface(IID_IMediaControl, reinterpret_cast<LPVOID*>(&control));
            builder->QueryInterface(IID_IMediaSeeking, reinterpret_cast<LPVOID*>(&seeking));
            builder->QueryInterface(IID_IMediaEventEx, reinterpret_cast<LPVOID*>(&events));
            builder->QueryInterface(IID_IVideoWindow, reinterpret_cast<LPVOID*>(&window));
            builder->QueryInterface(IID_IBasicAudio, reinterpret_cast<LPVOID*>(&audio));
        }
    }
    // Releases in the reverse of the order in which the interfaces were obtained, with the builder
    // last, and skips the nulls left by a failed creation.
    ~Graph() {
        for (IUnknown* object :
             std::initializer_list<IUnknown*>{audio, window, events, seeking, control, builder}) {
            if (object != nullptr) {
                object->Release();
            }
        }
    }
    // A copy would release the same references a second time.
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    HRESULT Created() const { return result_; }
    // Loads a file into the graph and hands back the result unjudged, since some tests expect a
    // failure. It is not the fixture's Render, which pulls frames of sound from the output.
    HRESULT Render(const std::string& path) {
        const std::u16string wide = dshow_test::Wide(path);
        return builder->RenderFile(wide.c_str(), nullptr);
    }
    REFERENCE_TIME Position() {
        LONGLONG position = -1;
        EXPECT_EQ(seeking->GetCurrentPosition(&position), S_OK);
        return position;
    }
    // SetPositions takes the time by address, so the by-value parameter serves as its storage and
    // a caller can pass a constant. The stop position is left alone with AM_SEEKING_NoPositioning.
    HRESULT MoveTo(REFERENCE_TIME time, DWORD flags = AM_SEEKING_AbsolutePositioning) {
        return seeking->SetPositions(&time, flags, nullptr, AM_SEEKING_NoPositioning);
    }
    OAFilterState State() {
        // -1 is none of the filter states, so a state that was never written cannot pass for
        // State_Stopped, which is 0.
        OAFilterState state = -1;
        EXPECT_EQ(control->GetState(0, &state), S_OK);
        return state;
    }
    // Every event waiting, by code.
    std::vector<LONG> TakeEvents() {
        std::vector<LONG> codes;
        LONG code = 0;
        LONG_PTR first = 0;
        LONG_PTR second = 0;
        // A timeout of 0 makes GetEvent return at once when the queue is empty, which ends the
        // loop. Events taken here are gone, so the next call reports only what came later.
        while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
            // For EC_COMPLETE, the one event these tests expect, the first parameter is the
            // HRESULT of the playback.
            EXPECT_EQ(first, S_OK);
            codes.push_back(code);
            events->FreeEventParams(code, first, second);
        }
        return codes;
    }

    // Public so that tests can call the interfaces directly and check each HRESULT.
    IGraphBuilder* builder = nullptr;
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEventEx* events = nullptr;
    IVideoWindow* window = nullptr;
    IBasicAudio* audio = nullptr;

private:
    HRESULT result_ = E_FAIL;
};

// Graphs declared in a test body are destroyed before the fixture's TearDown resets the sound
// output under them.
class FilterGraphTest : public dshow_test::MediaTest {};

// Playback advances by the frames pulled through Render, not by the clock, so the positions below
// can be worked out from the seconds rendered.
TEST_F(FilterGraphTest, PlaysPausesAndGoesOnFromWhereItWas) {
    const std::string path = WriteTone("tone.wav", 440, 1.0);
    Graph graph;
    ASSERT_EQ(graph.Created(), S_OK);
    ASSERT_EQ(graph.Render(path), S_OK);
    LONGLONG earliest = -1;
    LONGLONG latest = -1;
    ASSERT_EQ(graph.seeking->GetAvailable(&earliest, &latest), S_OK);
    EXPECT_EQ(earliest, 0);
    EXPECT_EQ(latest, kSecond);
    EXPECT_EQ(graph.State(), State_Stopped);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f); // built, not yet running

    ASSERT_EQ(graph.control->Run(), S_OK);
    EXPECT_EQ(graph.State(), State_Running);
    const std::vector<float> playing = Render(Frames(0.25));
    // The mono tone has an amplitude of 0.5 and must reach both channels at that level.
    EXPECT_NEAR(Level(playing, 440, 0), 0.5, 0.02);
    EXPECT_NEAR(Level(playing, 440, 1), 0.5, 0.02);
    // 0.25 s is 2,500,000 units; the tolerance is 20,000 either way.
    EXPECT_NEAR(static_cast<double>(graph.Position()), 250 * kMillisecond, 2 * kMillisecond);

    ASSERT_EQ(graph.control->Pause(), S_OK);
    EXPECT_EQ(graph.State(), State_Paused);
    // Rendering another 0.1 s while paused must give silence and leave this position as it is.
    const REFERENCE_TIME paused = graph.Position();
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
    EXPECT_EQ(graph.Position(), paused);
    ASSERT_EQ(graph.control->Run(), S_OK);
    EXPECT_NEAR(Level(Render(Frames(0.25)), 440), 0.5, 0.02);

    // Stop keeps the position: only a seek moves it.
    ASSERT_EQ(graph.control->Stop(), S_OK);
    const REFERENCE_TIME stopped = graph.Position();
    // Two stretches of 0.25 s have played, so about 500 ms is expected. Had the second Run begun
    // again from the start, the position would be near 250 ms.
    EXPECT_GT(stopped, 450 * kMillisecond);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
    EXPECT_EQ(graph.Position(), stopped);
    // Half the file is still unplayed, and neither Pause nor Stop may count as an end.
    EXPECT_TRUE(graph.TakeEvents().empty());
}

TEST_F(FilterGraphTest, TheEndIsAnnouncedToTheWindowAndARewindPlaysAgain) {
    // The fixture's TearDown resets the sound side only, so this test clears the windows itself,
    // before and after.
    win32_testing::ResetWindows();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "GraphOwner";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND owner = CreateWindowExA(0, "GraphOwner", "owner", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(owner, nullptr);

    const std::string path = WriteTone("short.wav", 440, 0.3);
    Graph graph;
    ASSERT_EQ(graph.Render(path), S_OK);
    // The window gets WM_USER + 1 with 77 as its lParam whenever an event is waiting. The message
    // is just a notice: the event itself is still fetched with GetEvent.
    ASSERT_EQ(graph.events->SetNotifyWindow(reinterpret_cast<OAHWND>(owner), WM_USER + 1, 77),
              S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    // 0.2 s of the 0.3 s file, so no end yet; the next 0.2 s crosses it.
    Render(Frames(0.2));
    EXPECT_TRUE(graph.TakeEvents().empty());
    Render(Frames(0.2)); // past the end
    EXPECT_EQ(graph.TakeEvents(), std::vector<LONG>{EC_COMPLETE});
    MSG message{};
    // The filter lets through this one message number, so other messages to the window cannot
    // disturb the check. The second peek shows that one end posts one message.
    ASSERT_EQ(PeekMessageA(&message, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE), TRUE);
    EXPECT_EQ(message.hwnd, owner);
    EXPECT_EQ(message.lParam, 77);
    EXPECT_EQ(PeekMessageA(&message, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE), FALSE);

    // The graph stays running, silent, until it is moved back; then it plays again and
    // ends again.
    EXPECT_EQ(graph.State(), State_Running);
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
    EXPECT_TRUE(graph.TakeEvents().empty());
    // No second Run is needed, because reaching the end did not stop the graph.
    ASSERT_EQ(graph.MoveTo(0), S_OK);
    EXPECT_NEAR(Level(Render(Frames(0.2)), 440), 0.5, 0.02);
    Render(Frames(0.2));
    EXPECT_EQ(graph.TakeEvents(), std::vector<LONG>{EC_COMPLETE});
    win32_testing::ResetWindows();
}

TEST_F(FilterGraphTest, SeeksAbsoluteAndRelativeWithinTheFile) {
    const std::string path = WriteTone("tone.wav", 440, 1.0);
    Graph graph;
    ASSERT_EQ(graph.Render(path), S_OK);
    // The cases share one graph and depend on their order, as a relative seek starts where the
    // case before it ended: 600 - 100 gives 500 ms. Targets outside the file are clamped, so 10 s
    // becomes 1 s, and 1 - 5 = -4 s becomes 0. With AM_SEEKING_NoPositioning the 123 is ignored
    // and the position stays 0.
    struct Case {
        REFERENCE_TIME time;
        DWORD flags;
        REFERENCE_TIME expected;
    } cases[] = {
        {600 * kMillisecond, AM_SEEKING_AbsolutePositioning, 600 * kMillisecond},
        {-100 * kMillisecond, AM_SEEKING_RelativePositioning, 500 * kMillisecond},
        {10 * kSecond, AM_SEEKING_AbsolutePositioning, kSecond},
        {-5 * kSecond, AM_SEEKING_RelativePositioning, 0},
        {123, AM_SEEKING_NoPositioning, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph.MoveTo(c.time, c.flags), S_OK);
        EXPECT_EQ(graph.Position(), c.expected) << c.time;
    }
    // A seek to the end makes the next pull end the file.
    ASSERT_EQ(graph.MoveTo(kSecond), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    Render(Frames(0.05));
    EXPECT_EQ(graph.TakeEvents(), std::vector<LONG>{EC_COMPLETE});
    LONGLONG stop = 0;
    LONGLONG current = 0;
    // Setting a stop position is not supported, which is why MoveTo never asks for one.
    EXPECT_EQ(graph.seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop,
                                          AM_SEEKING_AbsolutePositioning),
              E_NOTIMPL);
}

TEST_F(FilterGraphTest, TheRateChangesSpeedAndPitchTogether) {
    const std::string path = WriteTone("tone.wav", 440, 1.0);
    // The tone's 440 Hz is multiplied by the rate and its 1 s is divided by it: at 2.0 it sounds
    // at 880 Hz for 0.5 s, at 0.5 it sounds at 220 Hz for 2 s.
    struct Case {
        double rate;
        double heardHertz;
        double endsAfter; // seconds of output
    } cases[] = {{2.0, 880, 0.5}, {0.5, 220, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Graph graph;
        ASSERT_EQ(graph.Render(path), S_OK);
        ASSERT_EQ(graph.seeking->SetRate(c.rate), S_OK);
        double rate = 0;
        EXPECT_EQ(graph.seeking->GetRate(&rate), S_OK);
        EXPECT_EQ(rate, c.rate);
        ASSERT_EQ(graph.control->Run(), S_OK);
        const std::vector<float> heard = Render(Frames(0.2));
        EXPECT_NEAR(Level(heard, c.heardHertz), 0.5, 0.03);
        // The original pitch must be gone, not just joined by the new one.
        EXPECT_LT(Level(heard, 440), 0.05);
        // Brackets the end by 0.05 s on each side. At rate 2.0 this brings the total to 0.2 + 0.25
        // = 0.45 s, before the end at 0.5 s, and the next 0.1 s brings it to 0.55 s.
        Render(Frames(c.endsAfter - 0.25));
        EXPECT_TRUE(graph.TakeEvents().empty());
        Render(Frames(0.1));
        EXPECT_EQ(graph.TakeEvents(), std::vector<LONG>{EC_COMPLETE});
    }
    Graph graph;
    ASSERT_EQ(graph.Render(path), S_OK);
    EXPECT_EQ(graph.seeking->SetRate(0), E_INVALIDARG);
    EXPECT_EQ(graph.seeking->SetRate(-1), E_INVALIDARG);
    // 44100 x 3 is refused, while the 88200 Hz of rate 2.0 was accepted above.
    EXPECT_EQ(graph.seeking->SetRate(3.0), VFW_E_UNSUPPORTED_AUDIO); // 132300 Hz
}

TEST_F(FilterGraphTest, VolumeAndBalanceFollowDirectSoundsLaws) {
    const std::string path = WriteTone("tone.wav", 440, 1.0);
    Graph graph;
    ASSERT_EQ(graph.Render(path), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    // Both settings are in hundredths of a decibel. A volume of -600 is -6 dB, a factor of
    // 10^(-6/20) = 0.501187. A negative balance turns down the right channel and a positive one
    // the left, so 2000 takes 20 dB off the left, a factor of 0.1. At -10000 the right channel is
    // 100 dB down, which measures as zero here.
    struct Case {
        LONG volume;
        LONG balance;
        double left;
        double right;
    } cases[] = {
        {0, 0, 0.5, 0.5},
        {-600, 0, 0.5 * 0.501187, 0.5 * 0.501187},
        {0, -10000, 0.5, 0.0},
        {0, 2000, 0.5 * 0.1, 0.5},
    };
    // The four cases use 4 x 0.11 = 0.44 s of the 1 s tone, so the graph is still playing for the
    // last one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.balance);
        ASSERT_EQ(graph.audio->put_Volume(c.volume), S_OK);
        ASSERT_EQ(graph.audio->put_Balance(c.balance), S_OK);
        Render(Frames(0.01)); // the gains glide to their new values
        const std::vector<float> heard = Render(Frames(0.1));
        EXPECT_NEAR(Level(heard, 440, 0), c.left, 0.01);
        EXPECT_NEAR(Level(heard, 440, 1), c.right, 0.01);
    }
    // One step outside each limit: volume runs from -10000 to 0, as it can only attenuate, and
    // balance stops at 10000.
    EXPECT_EQ(graph.audio->put_Volume(1), E_INVALIDARG);
    EXPECT_EQ(graph.audio->put_Volume(-10001), E_INVALIDARG);
    EXPECT_EQ(graph.audio->put_Balance(10001), E_INVALIDARG);
}

TEST_F(FilterGraphTest, OnlyAFileWithVideoHasAVideoWindow) {
    test_support::MovieRecipe withSound;
    withSound.withSound = true;
    withSound.sound = test_support::Tone(440, 1.0, dshow_test::kRate, 1);
    const std::string movie = dir_.File("movie.avi");
    ASSERT_TRUE(test_support::WriteMovie(movie, withSound));
    const std::string silentMovie = dir_.File("silent.avi");
    ASSERT_TRUE(test_support::WriteMovie(silentMovie, test_support::MovieRecipe{}));
    const std::string tone = WriteTone("tone.ogg", 440, 0.5, "ogg", "libvorbis");

    Graph withVideo;
    ASSERT_EQ(withVideo.Render(movie), S_OK);
    // 0x1234 is just a number, not a window made by this test; the owner is accepted without one.
    EXPECT_EQ(withVideo.window->put_Owner(0x1234), S_OK);
    EXPECT_EQ(withVideo.window->put_Visible(OAFALSE), S_OK);
    Graph audioOnly;
    ASSERT_EQ(audioOnly.Render(tone), S_OK);
    // The IVideoWindow pointer exists on a graph without video too. The lack of a picture shows in
    // what its methods return.
    EXPECT_EQ(audioOnly.window->put_Owner(0x1234), E_NOINTERFACE);
    EXPECT_EQ(audioOnly.window->put_Visible(OAFALSE), E_NOINTERFACE);
    Graph noSound;
    // A picture alone is not enough: a movie without a sound track cannot be rendered.
    EXPECT_EQ(noSound.Render(silentMovie), VFW_E_CANNOT_RENDER);
}

TEST_F(FilterGraphTest, CallsOutOfPlaceFailCleanly) {
    Graph graph;
    // Nothing has been rendered yet, so there is nothing to control, seek or set a volume on. The
    // video window answers E_NOINTERFACE instead, as it does for a file without video.
    EXPECT_EQ(graph.control->Run(), VFW_E_WRONG_STATE);
    EXPECT_EQ(graph.control->Pause(), VFW_E_WRONG_STATE);
    EXPECT_EQ(graph.control->Stop(), VFW_E_WRONG_STATE);
    LONGLONG earliest = 0;
    EXPECT_EQ(graph.seeking->GetAvailable(&earliest, &earliest), VFW_E_WRONG_STATE);
    EXPECT_EQ(graph.MoveTo(0), VFW_E_WRONG_STATE);
    EXPECT_EQ(graph.audio->put_Volume(0), VFW_E_WRONG_STATE);
    EXPECT_EQ(graph.window->put_Owner(0x1234), E_NOINTERFACE);
    LONG code = 0;
    LONG_PTR first = 0;
    // E_ABORT is how GetEvent says that no event came within the timeout, here 0.
    EXPECT_EQ(graph.events->GetEvent(&code, &first, &first, 0), E_ABORT);
    // A failed RenderFile does not use up the graph: after this and the two refused calls below,
    // the same graph still accepts a good file.
    EXPECT_EQ(graph.Render(dir_.File("missing.wav")), VFW_E_NOT_FOUND);

    const std::string path = WriteTone("tone.wav", 440, 0.2);
    const std::u16string wide = dshow_test::Wide(path);
    EXPECT_EQ(graph.builder->RenderFile(wide.c_str(), u"list"), E_INVALIDARG);
    EXPECT_EQ(graph.builder->RenderFile(nullptr, nullptr), E_POINTER);
    ASSERT_EQ(graph.Render(path), S_OK);
    EXPECT_EQ(graph.Render(path), VFW_E_WRONG_STATE); // once per graph

    // Makes the creation in the next Graph fail, to show that the error reaches Created() and that
    // no builder is handed out.
    dshow_testing::FailCall(dshow_testing::Call::CreateFilterGraph);
    Graph refused;
    EXPECT_EQ(refused.Created(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(refused.builder, nullptr);
}

TEST_F(FilterGraphTest, GraphsShareOneRendererThatGoesWithTheLast) {
    const std::string low = WriteTone("low.wav", 440, 1.0);
    const std::string high = WriteTone("high.wav", 660, 1.0);
    EXPECT_EQ(dshow_testing::RendererDirectSound(), nullptr);
    // On the heap so that it can be deleted at a chosen point, after `second` has gone out of
    // scope.
    auto* first = new Graph;
    ASSERT_EQ(first->Render(low), S_OK);
    // A borrowed pointer, used for comparison and never released here.
    IDirectSound8* shared = dshow_testing::RendererDirectSound();
    ASSERT_NE(shared, nullptr);
    {
        Graph second;
        ASSERT_EQ(second.Render(high), S_OK);
        EXPECT_EQ(dshow_testing::RendererDirectSound(), shared);
        first->control->Run();
        second.control->Run();
        // One pull hears both tones because both graphs play into the same device. Each keeps its
        // full level of 0.5 in the mix.
        const std::vector<float> both = Render(Frames(0.2));
        EXPECT_NEAR(Level(both, 440), 0.5, 0.02);
        EXPECT_NEAR(Level(both, 660), 0.5, 0.02);
    }
    // `second` was destroyed while running, with most of its file unplayed. Its tone must stop
    // with it, while the renderer stays for `first`.
    EXPECT_NEAR(Level(Render(Frames(0.2)), 660), 0.0, 0.01);
    delete first;
    EXPECT_EQ(dshow_testing::RendererDirectSound(), nullptr);
}

} // namespace
