// The music thread, its ring and the module's DirectMusic objects.

#include "sound/music_thread.h"

#include <cstring>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_box.h"
#include "sound/music.h"
#include "win32/win32.h"

namespace {

constexpr DWORD kPerformanceChannels = 64;

struct MusicBlock {
    CCommandRing ring{kMusicRingSlots, 0};
    HANDLE thread = nullptr;
    // Written by the music thread before its start event and after its ring has closed.
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    IDirectMusic* directMusic = nullptr;
    IDirectSound8* directSound = nullptr;
};

MusicBlock g_music;

// The music list lives as long as the process: a list left full at exit is not released
// behind the back of objects that are already gone.
CObjectList& Musics() {
    static CObjectList* const musics = new CObjectList;
    return *musics;
}

void InstallHint() {
    Log("    [ DirectX8.1以降をインストールしてください。 ]\n");
    ErrorBox(MB_ICONERROR, "Error", "DirectX8.1が正しくインストールされていない可能性があります");
}

// The loader and the module's performance; each failing step ends the sequence.
void CreateDirectMusic() {
    if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_ALL,
                                IID_IDirectMusicLoader8,
                                reinterpret_cast<LPVOID*>(&g_music.loader)))) {
        g_music.loader = nullptr;
        Log("  エラー : DirectMusicLoaderの生成に失敗\n");
        InstallHint();
        return;
    }
    Log("  ■ DirectMusicLoaderを生成\n");
    if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                                IID_IDirectMusicPerformance8,
                                reinterpret_cast<LPVOID*>(&g_music.performance)))) {
        g_music.performance = nullptr;
        Log("  エラー : パフォーマンスオブジェクトの生成に失敗\n");
        InstallHint();
        return;
    }
    Log("  ■ パフォーマンスオブジェクトを生成\n");
    if (FAILED(g_music.performance->InitAudio(&g_music.directMusic, &g_music.directSound,
                                              GetWindowHandle(), DMUS_APATH_SHARED_STEREOPLUSREVERB,
                                              kPerformanceChannels, DMUS_AUDIOF_ALL, nullptr))) {
        Log("  エラー : パフォーマンスオブジェクトの初期化に失敗\n");
        return;
    }
    Log("  ■ パフォーマンスオブジェクトを初期化\n");
}

// Also lets go of the DirectSound object InitAudio handed to the module, which would
// otherwise stay open (with its output) until the process ends.
void ReleaseDirectMusic() {
    g_music.ring.Lock();
    IDirectMusicPerformance8* performance = g_music.performance;
    IDirectMusicLoader8* loader = g_music.loader;
    IDirectMusic* directMusic = g_music.directMusic;
    IDirectSound8* directSound = g_music.directSound;
    g_music.performance = nullptr;
    g_music.loader = nullptr;
    g_music.directMusic = nullptr;
    g_music.directSound = nullptr;
    g_music.ring.Unlock();
    if (performance != nullptr) {
        performance->CloseDown();
        Log("  ■ DirectMusicPerformanceを解体 [参照カウント%u]\n", performance->Release());
    }
    if (loader != nullptr) {
        Log("  ■ DirectMusicLoaderを解体 [参照カウント%u]\n", loader->Release());
    }
    if (directMusic != nullptr) {
        Log("  ■ DirectMusicObjectを解体 [参照カウント%u]\n", directMusic->Release());
    }
    if (directSound != nullptr) {
        directSound->Release();
    }
}

// A name of the parameter area, cut at the end of its field whatever the poster wrote.
void CopyName(const MusicCommand& command, char (&name)[kMusicNameBytes]) {
    std::memcpy(name, command.parameters, kMusicNameBytes - 1);
    name[kMusicNameBytes - 1] = '\0';
}

int CarryOut(const MusicCommand& command) {
    if (command.code == kMusicQuit) {
        return 0;
    }
    auto* music = static_cast<CMusic*>(command.target);
    if (music == nullptr) {
        return 1;
    }
    switch (command.code) {
    case kMusicLoad: {
        char name[kMusicNameBytes];
        CopyName(command, name);
        music->Load(name);
        break;
    }
    case kMusicRelease:
        music->Release(); // the owner's reference; the command's own goes after it
        break;
    case kMusicPlay:
        music->Play(GetRingParameter<std::int32_t>(command, 0));
        break;
    case kMusicStop:
        music->Stop();
        break;
    case kMusicPause:
        music->Pause();
        break;
    case kMusicVolume:
        music->SetVolume(GetRingParameter<float>(command, 0));
        break;
    case kMusicPan:
        music->SetPan(GetRingParameter<float>(command, 0));
        break;
    case kMusicRemoveFx:
        music->RemoveFX();
        break;
    case kMusicReverb:
        music->SetReverbI3DL2(GetRingParameter<std::int32_t>(command, 0));
        break;
    case kMusicEcho:
        music->SetEcho();
        break;
    case kMusicChorus:
        music->SetChorus();
        break;
    case kMusicCompressor:
        music->SetCompressor();
        break;
    case kMusicDistortion:
        music->SetDistortion();
        break;
    case kMusicFlanger:
        music->SetFlanger();
        break;
    case kMusicGargle:
        music->SetGargle();
        break;
    case kMusicParamEq:
        music->SetParamEq();
        break;
    default:
        break; // unknown codes are ignored
    }
    return 1;
}

DWORD MusicThreadProc(LPVOID startEvent) {
    CoInitialize(nullptr);
    CreateDirectMusic();
    // A ring that cannot open takes no posts; Serve then returns at once.
    g_music.ring.Open();
    SetEvent(static_cast<HANDLE>(startEvent));

    g_music.ring.Serve(CarryOut, nullptr);

    // No post is taken from here on, and no query touches a music any more.
    g_music.ring.Lock();
    g_music.ring.Close();
    Musics().ReleaseAll();
    g_music.ring.Unlock();
    ReleaseDirectMusic();
    CoUninitialize();
    return 0;
}

} // namespace

int InitializeDirectMusic() {
    Log("\n============================================== Initialize DirectMusic\n");
    if (g_music.thread != nullptr) {
        return 1;
    }
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (started == nullptr) {
        return 1;
    }
    g_music.thread = CreateThread(nullptr, 0, MusicThreadProc, started, 0, nullptr);
    if (g_music.thread != nullptr) {
        WaitForSingleObject(started, INFINITE);
    }
    CloseHandle(started);
    return 1;
}

void DestroyDirectMusic() {
    Log("\n============================================== Destroy DirectMusic\n");
    QuitMusicThread();
}

void QuitMusicThread() {
    if (g_music.thread == nullptr) {
        return;
    }
    MusicCommand quit;
    quit.code = kMusicQuit;
    g_music.ring.PostLast(quit); // dropped when a quit is queued already
    WaitForSingleObject(g_music.thread, INFINITE);
    CloseHandle(g_music.thread);
    g_music.thread = nullptr;
}

void PostMusicCommand(const MusicCommand* command) {
    if (command == nullptr) {
        return;
    }
    if (command->code == kMusicQuit) {
        g_music.ring.PostLast(*command);
    } else {
        g_music.ring.Post(*command);
    }
}

int IsPlayMusic(CMusic* music) {
    if (music == nullptr) {
        return 0;
    }
    g_music.ring.Lock();
    const int playing = g_music.ring.IsOpen() != 0 ? music->IsPlay() : 0;
    g_music.ring.Unlock();
    return playing;
}

void WaitMusicIdle() {
    g_music.ring.WaitDrained(INFINITE);
}

IDirectSound8* GetMusicDirectSound() {
    g_music.ring.Lock();
    IDirectSound8* directSound = g_music.directSound;
    g_music.ring.Unlock();
    return directSound;
}

void LockMusicQueue() {
    g_music.ring.Lock();
}

void UnlockMusicQueue() {
    g_music.ring.Unlock();
}

CObjectList* GetMusicList() {
    return &Musics();
}

IDirectMusicLoader8* GetMusicLoader() {
    return g_music.loader;
}

IDirectMusic** GetModuleDirectMusic() {
    return &g_music.directMusic;
}

IDirectSound8** GetModuleDirectSound() {
    return &g_music.directSound;
}
