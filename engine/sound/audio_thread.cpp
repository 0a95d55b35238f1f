// The audio thread, its ring, and the main window's filter-graph notification.

#include "sound/audio_thread.h"

#include <cstring>

#include "frame/log.h"
#include "sound/audio.h"
#include "win32/win32.h"

namespace {

struct AudioBlock {
    CCommandRing ring{kAudioRingSlots, 0};
    HANDLE thread = nullptr;
};

AudioBlock g_audio;

// The audio list lives as long as the process: a list left full at exit is not released
// behind the back of objects that are already gone.
CObjectList& Audios() {
    static CObjectList* const audios = new CObjectList;
    return *audios;
}

// A name of the parameter area, cut at the end of its field whatever the poster wrote.
void CopyName(const AudioCommand& command, char (&name)[kAudioNameBytes]) {
    std::memcpy(name, command.parameters, kAudioNameBytes - 1);
    name[kAudioNameBytes - 1] = '\0';
}

int CarryOut(const AudioCommand& command) {
    if (command.code == kAudioQuit) {
        return 0;
    }
    auto* audio = static_cast<CAudio*>(command.target);
    if (audio == nullptr) {
        return 1;
    }
    switch (command.code) {
    case kAudioLoad: {
        char name[kAudioNameBytes];
        CopyName(command, name);
        audio->Load(name);
        break;
    }
    case kAudioRelease:
        audio->Release(); // the owner's reference; the command's own goes after it
        break;
    case kAudioPlay:
        audio->Play(GetRingParameter<std::int32_t>(command, 0));
        break;
    case kAudioStop:
        audio->Stop();
        break;
    case kAudioPause:
        audio->Pause();
        break;
    case kAudioRate:
        audio->SetRate(GetRingParameter<float>(command, 0));
        break;
    case kAudioVolume:
        audio->SetVolume(GetRingParameter<float>(command, 0));
        break;
    case kAudioPan:
        audio->SetPan(GetRingParameter<float>(command, 0));
        break;
    default:
        break; // code 3 and unknown codes are ignored
    }
    return 1;
}

DWORD AudioThreadProc(LPVOID startEvent) {
    CoInitialize(nullptr);
    // A ring that cannot open takes no posts; Serve then returns at once.
    g_audio.ring.Open();
    SetEvent(static_cast<HANDLE>(startEvent));

    g_audio.ring.Serve(CarryOut, nullptr);

    // No post is taken from here on, and no query or notification touches an audio any more.
    g_audio.ring.Lock();
    g_audio.ring.Close();
    Audios().ReleaseAll();
    g_audio.ring.Unlock();
    CoUninitialize();
    return 0;
}

} // namespace

int InitializeDirectShow() {
    Log("\n============================================== Initialize DirectShow(Audio)\n");
    if (g_audio.thread != nullptr) {
        return 1;
    }
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (started == nullptr) {
        return 1;
    }
    g_audio.thread = CreateThread(nullptr, 0, AudioThreadProc, started, 0, nullptr);
    if (g_audio.thread != nullptr) {
        WaitForSingleObject(started, INFINITE);
    }
    CloseHandle(started);
    return 1;
}

void DestroyDirectShow() {
    Log("\n============================================== Destroy DirectShow(Audio)\n");
    QuitAudioThread();
}

void QuitAudioThread() {
    if (g_audio.thread == nullptr) {
        return;
    }
    AudioCommand quit;
    quit.code = kAudioQuit;
    g_audio.ring.PostLast(quit); // dropped when a quit is queued already
    WaitForSingleObject(g_audio.thread, INFINITE);
    CloseHandle(g_audio.thread);
    g_audio.thread = nullptr;
}

void PostAudioCommand(const AudioCommand* command) {
    if (command == nullptr) {
        return;
    }
    if (command->code == kAudioQuit) {
        g_audio.ring.PostLast(*command);
    } else {
        g_audio.ring.Post(*command);
    }
}

void AudioOnGraphNotify() {
    g_audio.ring.Lock();
    if (g_audio.ring.IsOpen() != 0) {
        for (CListBase* item = Audios().GetTop(); item != nullptr;) {
            // Handling the end may stop the audio but never unlinks it.
            CListBase* next = item->GetNext();
            static_cast<CAudio*>(item)->HandleGraphEvents();
            item = next;
        }
    }
    g_audio.ring.Unlock();
}

int IsPlayAudio(CAudio* audio) {
    if (audio == nullptr) {
        return 0;
    }
    g_audio.ring.Lock();
    const int playing = g_audio.ring.IsOpen() != 0 ? audio->IsPlay() : 0;
    g_audio.ring.Unlock();
    return playing;
}

void WaitAudioIdle() {
    g_audio.ring.WaitDrained(INFINITE);
}

void LockAudioQueue() {
    g_audio.ring.Lock();
}

void UnlockAudioQueue() {
    g_audio.ring.Unlock();
}

CObjectList* GetAudioList() {
    return &Audios();
}
