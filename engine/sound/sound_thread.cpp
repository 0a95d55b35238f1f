#include "sound/sound_thread.h"

#include <cstring>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_box.h"
#include "sound/sound.h"
#include "win32/win32.h"

namespace {

// DSBUFFERDESC as a 32-bit program fills it in.
constexpr DWORD kBufferDescriptionSize = 36;
// The extra event of the ring: the loop sound's notification.
constexpr int kLoopNotifyEvent = 0;

struct SoundBlock {
    CCommandRing ring{kSoundRingSlots, 1};
    HANDLE thread = nullptr;
    // Written by the sound thread before its start event and after its ring has closed.
    IDirectSound8* directSound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    // The loop registration: written and read by the sound thread, cleared by the loop
    // sound's destructor, always under the queue lock.
    CSound* loopSound = nullptr;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
};

SoundBlock g_sound;

// The sound list lives as long as the process: a list left full at exit is not released
// behind the back of objects that are already gone.
CObjectList& Sounds() {
    static CObjectList* const sounds = new CObjectList;
    return *sounds;
}

// ---------------------------------------------------------------------------------------
// DirectSound and the primary buffer; each failing step but Compact ends the sequence.

void CreateDirectSoundObjects() {
    if (FAILED(CoCreateInstance(CLSID_DirectSound8, nullptr, CLSCTX_ALL, IID_IDirectSound8,
                                reinterpret_cast<LPVOID*>(&g_sound.directSound)))) {
        g_sound.directSound = nullptr;
        Log("  エラー : DirectSoundオブジェクトの生成に失敗\n");
        Log("    [ DirectX8.1以降をインストールしてください。 ]\n");
        ErrorBox(MB_ICONERROR, "Error",
                 "DirectX8.1が正しくインストールされていない可能性があります");
        return;
    }
    Log("  ■ DirectSoundオブジェクトを生成\n");
    IDirectSound8* directSound = g_sound.directSound;
    if (FAILED(directSound->Initialize(nullptr))) {
        Log("  エラー : DirectSoundオブジェクトの生成に失敗\n");
        return;
    }
    Log("  ■ DirectSoundオブジェクトを初期化\n");
    if (SUCCEEDED(directSound->SetCooperativeLevel(GetWindowHandle(), DSSCL_PRIORITY))) {
        Log("  ■ 協調レベルを 優先レベル に設定\n");
    } else if (SUCCEEDED(directSound->SetCooperativeLevel(GetWindowHandle(), DSSCL_NORMAL))) {
        Log("  ■ 協調レベルを 通常レベル に設定\n");
    } else {
        Log("  エラー : 協調レベルの設定に失敗\n");
        return;
    }
    if (SUCCEEDED(directSound->Compact())) {
        Log("  ■ メモリのコンパクションを実行\n");
    } else {
        Log("  エラー : メモリのコンパクションに失敗\n");
    }
    DSBUFFERDESC description = {};
    description.dwSize = kBufferDescriptionSize;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(directSound->CreateSoundBuffer(&description, &g_sound.primary, nullptr))) {
        g_sound.primary = nullptr;
        Log("  エラー : プライマリサウンドバッファの生成に失敗\n");
        return;
    }
    Log("  ■ プライマリサウンドバッファを生成\n");
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    if (SUCCEEDED(g_sound.primary->SetFormat(&format))) {
        Log("     プライマリサウンドバッファのフォーマットを設定\n");
    }
}

void ReleaseDirectSoundObjects() {
    g_sound.ring.Lock();
    IDirectSoundBuffer* primary = g_sound.primary;
    IDirectSound8* directSound = g_sound.directSound;
    g_sound.primary = nullptr;
    g_sound.directSound = nullptr;
    g_sound.ring.Unlock();
    if (primary != nullptr) {
        Log("  ■ DirectSoundBufferを解体 [参照カウント%u]\n", primary->Release());
    }
    if (directSound != nullptr) {
        Log("  ■ DirectSoundを解体 [参照カウント%u]\n", directSound->Release());
    }
}

// ---------------------------------------------------------------------------------------
// The commands.

// A name of the parameter area, cut at the end of its field whatever the poster wrote.
template <std::size_t N>
void CopyName(const SoundCommand& command, std::size_t offset, char (&name)[N]) {
    std::memcpy(name, command.parameters + offset, N - 1);
    name[N - 1] = '\0';
}

int CarryOut(const SoundCommand& command) {
    if (command.code == kSoundQuit) {
        return 0;
    }
    auto* sound = static_cast<CSound*>(command.target);
    if (sound == nullptr) {
        return 1;
    }
    switch (command.code) {
    case kSoundLoadFile: {
        char name[kSoundNameBytes];
        CopyName(command, 0, name);
        sound->LoadFromFile(name);
        break;
    }
    case kSoundLoadPack: {
        char pack[kSoundPackNameBytes];
        char entry[kSoundPackNameBytes];
        CopyName(command, 0, pack);
        CopyName(command, kSoundPackNameBytes, entry);
        sound->LoadFromPack(pack, entry);
        break;
    }
    case kSoundRelease:
        sound->Release(); // the owner's reference; the command's own goes after it
        break;
    case kSoundPlay:
        sound->Play(GetRingParameter<std::int32_t>(command, 0));
        break;
    case kSoundStop:
        sound->Stop();
        break;
    case kSoundPause:
        sound->Pause();
        break;
    case kSoundVolume:
        sound->SetVolume(GetRingParameter<float>(command, 0));
        break;
    case kSoundPan:
        sound->SetPan(GetRingParameter<float>(command, 0));
        break;
    case kSoundRemoveFx:
        sound->RemoveFX();
        break;
    case kSoundReverb:
        sound->SetReverbI3DL2(GetRingParameter<std::int32_t>(command, 0));
        break;
    case kSoundEcho:
        sound->SetEcho();
        break;
    case kSoundChorus:
        sound->SetChorus();
        break;
    case kSoundCompressor:
        sound->SetCompressor();
        break;
    case kSoundDistortion:
        sound->SetDistortion();
        break;
    case kSoundFlanger:
        sound->SetFlanger();
        break;
    case kSoundGargle:
        sound->SetGargle();
        break;
    case kSoundParamEq:
        sound->SetParamEq();
        break;
    case kSoundLoop:
        // The held target is the sound the parameters name.
        g_sound.loopSound = sound;
        g_sound.loopStart = GetRingParameter<float>(command, kSoundLoopStartOffset);
        g_sound.loopEnd = GetRingParameter<float>(command, kSoundLoopEndOffset);
        sound->SetLoopNotify(g_sound.loopEnd, g_sound.ring.GetExtraEvent(kLoopNotifyEvent));
        break;
    default:
        break; // 4 does nothing; unknown codes are ignored
    }
    return 1;
}

void OnLoopNotify(int /*index*/) {
    if (g_sound.loopSound != nullptr) {
        g_sound.loopSound->SeekLoopStart(g_sound.loopStart);
    }
}

DWORD SoundThreadProc(LPVOID startEvent) {
    CoInitialize(nullptr);
    CreateDirectSoundObjects();
    // A ring that cannot open takes no posts; Serve then returns at once.
    g_sound.ring.Open();
    SetEvent(static_cast<HANDLE>(startEvent));

    g_sound.ring.Serve(CarryOut, OnLoopNotify);

    // No post is taken from here on, and no query touches a sound any more.
    g_sound.ring.Lock();
    g_sound.ring.Close();
    g_sound.loopSound = nullptr;
    Sounds().ReleaseAll();
    g_sound.ring.Unlock();
    ReleaseDirectSoundObjects();
    CoUninitialize();
    return 0;
}

} // namespace

int InitializeDirectSound() {
    Log("\n============================================== Initialize DirectSound\n");
    if (g_sound.thread != nullptr) {
        return 1;
    }
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (started == nullptr) {
        return 1;
    }
    g_sound.thread = CreateThread(nullptr, 0, SoundThreadProc, started, 0, nullptr);
    if (g_sound.thread != nullptr) {
        WaitForSingleObject(started, INFINITE);
    }
    CloseHandle(started);
    return 1;
}

void DestroyDirectSound() {
    Log("\n============================================== Destroy DirectSound\n");
    QuitSoundThread();
}

void QuitSoundThread() {
    if (g_sound.thread == nullptr) {
        return;
    }
    SoundCommand quit;
    quit.code = kSoundQuit;
    g_sound.ring.PostLast(quit); // dropped when a quit is queued already
    WaitForSingleObject(g_sound.thread, INFINITE);
    CloseHandle(g_sound.thread);
    g_sound.thread = nullptr;
}

void PostSoundCommand(const SoundCommand* command) {
    if (command == nullptr) {
        return;
    }
    if (command->code == kSoundQuit) {
        g_sound.ring.PostLast(*command);
    } else {
        g_sound.ring.Post(*command);
    }
}

int IsPlaySound(CSound* sound) {
    if (sound == nullptr) {
        return 0;
    }
    g_sound.ring.Lock();
    const int playing = g_sound.ring.IsOpen() != 0 ? sound->IsPlay() : 0;
    g_sound.ring.Unlock();
    return playing;
}

void WaitSoundIdle() {
    g_sound.ring.WaitDrained(INFINITE);
}

int WaitSoundIdleFor(DWORD milliseconds) {
    return g_sound.ring.WaitDrained(milliseconds);
}

IDirectSound8* GetDirectSound() {
    g_sound.ring.Lock();
    IDirectSound8* directSound = g_sound.directSound;
    g_sound.ring.Unlock();
    return directSound;
}

void LockSoundQueue() {
    g_sound.ring.Lock();
}

void UnlockSoundQueue() {
    g_sound.ring.Unlock();
}

CObjectList* GetSoundList() {
    return &Sounds();
}

void ForgetLoopSound(const CSound* sound) {
    if (g_sound.loopSound == sound) {
        g_sound.loopSound = nullptr;
    }
}
