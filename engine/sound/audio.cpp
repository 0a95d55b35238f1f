// CAudio: loading a file into its own filter graph, playing, pausing, the rate, volume and
// pan, and the graph's events.

#include "sound/audio.h"

#include "frame/app_settings.h"
#include "frame/log.h"
#include "sound/audio_thread.h"
#include "sound/volume_law.h"
#include "win32/win32.h"

namespace {

// The low 32 bits of the object's address, as the log shows it.
unsigned AddressId(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

OAHWND MainWindow() {
    return reinterpret_cast<OAHWND>(GetWindowHandle());
}

} // namespace

// Accepts null, which the destructor relies on: after a failed Load, some or all of the interfaces
// were never obtained.
template <class Interface> void CAudio::ReleaseInterface(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Joins the shared audio list under the queue lock, so another thread that takes the lock never
// sees a half-linked entry. Nothing can play yet: Load has to succeed first, and until it does the
// playing and setting methods return without touching the graph.
CAudio::CAudio() {
    LockAudioQueue();
    GetAudioList()->InsertTop(this);
    UnlockAudioQueue();
    Log("○ CreateAudio   / ID [0x%08X] / ", AddressId(this));
}

CAudio::~CAudio() {
    // Runs inside Release, under the queue lock.
    if (playing_ != 0) {
        // Stop uses the control and seeking interfaces, so it has to run before they are released.
        Stop();
    }
    if (videoWindow_ != nullptr) {
        // DirectShow wants the video window hidden and its owner cleared before the graph goes
        // away. This also undoes the owner that Load set on a file it refused for having video.
        videoWindow_->put_Visible(OAFALSE);
        videoWindow_->put_Owner(0);
        ReleaseInterface(videoWindow_);
    }
    ReleaseInterface(graph_);
    ReleaseInterface(seeking_);
    ReleaseInterface(event_);
    ReleaseInterface(control_);
    ReleaseInterface(basicAudio_);
    Log("● ReleaseAudio / ID [0x%08X]\n", AddressId(this));
}

std::int32_t CAudio::Release() {
    LockAudioQueue();
    // The count is kept in a local, since no member may be touched after this call. Holding the
    // lock around it keeps the list from being walked while the object leaves it.
    const std::int32_t count = CListBase::Release(); // 0: this object is gone
    UnlockAudioQueue();
    return count;
}

void CAudio::AddRef() {
    LockAudioQueue();
    CListBase::AddRef();
    UnlockAudioQueue();
}

// Works in steps and sets loaded_ only after the last one. A failure returns 0 and leaves the
// interfaces obtained so far to the destructor.
int CAudio::Load(const char* name) {
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_IGraphBuilder,
                                reinterpret_cast<LPVOID*>(&graph_)))) {
        graph_ = nullptr;
        Log("エラー : DirectShowインターフェースの生成に失敗\n");
        return 0;
    }
    SetCurrentDirectoryToExe();
    WCHAR wide[MAX_PATH];
    // The length of -1 converts the terminator too. A result of 0 means the name was invalid or
    // did not fit in MAX_PATH characters.
    const int converted = MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH);
    Log("%s / ", name);
    if (converted == 0 || FAILED(graph_->RenderFile(wide, nullptr))) {
        Log("エラー : ファイル読み込みに失敗\n");
        return 0;
    }
    if (FAILED(graph_->QueryInterface(IID_IMediaSeeking, reinterpret_cast<LPVOID*>(&seeking_))) ||
        FAILED(graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<LPVOID*>(&control_))) ||
        FAILED(
            graph_->QueryInterface(IID_IVideoWindow, reinterpret_cast<LPVOID*>(&videoWindow_))) ||
        FAILED(graph_->QueryInterface(IID_IMediaEventEx, reinterpret_cast<LPVOID*>(&event_))) ||
        FAILED(graph_->QueryInterface(IID_IBasicAudio, reinterpret_cast<LPVOID*>(&basicAudio_)))) {
        Log("エラー : インターフェースの取得に失敗\n");
        return 0;
    }
    // Only a graph that shows video takes an owner window: a file with video is refused, an
    // audio file goes on without a window of its own.
    if (SUCCEEDED(videoWindow_->put_Owner(MainWindow()))) {
        Log("エラー : 映像を含むファイルは再生できません\n");
        return 0;
    }
    // This failure is the expected path for an audio file, so the log line is followed by the rest
    // of the load.
    Log("所有者ウィンドウを指定に失敗 / ");
    // The graph posts kAudioGraphMessage to the main window when events are waiting;
    // HandleGraphEvents then takes them out of the queue.
    if (FAILED(event_->SetNotifyWindow(MainWindow(), static_cast<LONG>(kAudioGraphMessage), 0))) {
        Log("エラー : イベントの設定に失敗\n");
        return 0;
    }
    seeking_->GetAvailable(&earliest_, &latest_);
    loaded_ = 1;
    Log("Complete\n");
    return 1;
}

void CAudio::Play(int loop) {
    if (loaded_ == 0) {
        return;
    }
    // Rewinds a sound that is already playing or paused. Stop also clears playing_ and loop_, so
    // both are set after it.
    Stop();
    control_->Run();
    playing_ = 1;
    loop_ = loop;
    // A new play is not paused: the next Pause pauses it.
    paused_ = 0;
}

// Rewinds to position 0 as well, so the next Play starts from the beginning.
void CAudio::Stop() {
    if (loaded_ == 0 || playing_ == 0) {
        return;
    }
    control_->Stop();
    LONGLONG start = 0;
    seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                           AM_SEEKING_NoPositioning);
    playing_ = 0;
    loop_ = 0;
}

// Stays nonzero while paused; only Stop clears it.
int CAudio::IsPlay() {
    return playing_;
}

void CAudio::Pause() {
    if (playing_ == 0) {
        return;
    }
    if (paused_ != 0) {
        control_->Run();
    } else {
        control_->Pause();
    }
    // Each call flips the state, so the second Pause resumes from the same position.
    paused_ = paused_ == 0 ? 1 : 0;
}

void CAudio::SetRate(float percent) {
    if (loaded_ != 0) {
        // The graph takes a factor: 100 percent becomes 1.0 and 50 percent 0.5.
        seeking_->SetRate(static_cast<double>(percent) / 100.0);
    }
}

void CAudio::SetVolume(float volume) {
    if (loaded_ != 0) {
        basicAudio_->put_Volume(VolumeLaw(volume));
    }
}

void CAudio::SetPan(float pan) {
    if (loaded_ != 0) {
        basicAudio_->put_Balance(PanLaw(pan));
    }
}

void CAudio::HandleGraphEvents() {
    if (loaded_ == 0) {
        return;
    }
    LONG code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    // A timeout of 0 makes GetEvent fail at once on an empty queue, which ends the loop without
    // waiting.
    while (SUCCEEDED(event_->GetEvent(&code, &first, &second, 0))) {
        // Each event fetched has to be freed, including those skipped below. The code is a plain
        // number and stays usable afterwards.
        event_->FreeEventParams(code, first, second);
        if (code != EC_COMPLETE) {
            continue;
        }
        LONGLONG start = earliest_;
        seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                               AM_SEEKING_NoPositioning);
        // The graph keeps running after the end of the data, so a loop needs only the seek above
        // and another Run, while a single play has to be stopped here.
        if (loop_ != 0) {
            control_->Run();
        } else {
            Stop();
        }
    }
}
