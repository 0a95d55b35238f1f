// CMusic: loading a piece onto its own performance and audio path, playing, pausing and
// the buffer's volume, pan and effects.

#include "sound/music.h"

#include <cstdint>
#include <optional>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "sound/music_thread.h"
#include "sound/volume_law.h"
#include "win32/win32.h"

namespace {

// The object's size in the load's closing line, as the log has always shown it.
constexpr unsigned kMusicObjectBytes = 76;
// Load uses this count twice, for the performance and again for its audio path.
constexpr DWORD kPerformanceChannels = 64;

// Takes the pointer by reference so that the member itself becomes null. A second call then does
// nothing, which lets ReleaseObjects run after a failed load and again in the destructor.
template <class Interface> void ReleaseInterface(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// The low 32 bits of the object's address, as the log shows it.
unsigned AddressId(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

// Counts the repeats after the first pass: 0 plays the piece once, and any other loop value,
// negative ones too, repeats without end.
DWORD Repeats(int loop) {
    return loop != 0 ? DMUS_SEG_REPEAT_INFINITE : 0;
}

// A segment from a "MIDI" resource, else an RT_RCDATA one, of that name; null when there is
// none or the loader cannot read it.
IDirectMusicSegment8* SegmentFromResource(IDirectMusicLoader8* loader, const char* name) {
    const HMODULE module = GetInstanceHandle();
    HRSRC resource = FindResourceA(module, name, "MIDI");
    if (resource == nullptr) {
        resource = FindResourceA(module, name, RT_RCDATA);
    }
    // LoadResource is reached only with a resource that was found, so the one null test below
    // covers both a missing name and a failed load.
    const HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    if (data == nullptr) {
        return nullptr;
    }
    DMUS_OBJECTDESC description{};
    description.dwSize = sizeof(DMUS_OBJECTDESC);
    // Tells the loader which fields are filled in: the class, and the memory pointer and length
    // set below.
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    description.guidClass = CLSID_DirectMusicSegment;
    // Points straight into the module's resource data: nothing is copied or needs freeing, and the
    // data stays valid while the module is loaded.
    description.pbMemData = static_cast<BYTE*>(LockResource(data));
    description.llMemLength = SizeofResource(module, resource);
    IDirectMusicSegment8* segment = nullptr;
    if (FAILED(loader->GetObject(&description, IID_IDirectMusicSegment8,
                                 reinterpret_cast<void**>(&segment)))) {
        return nullptr;
    }
    return segment;
}

// The loader wants a wide path, so the name is converted from the system's ANSI code page. The
// buffer also holds the closing zero: 259 single-byte characters fit, 260 make the conversion
// return 0.
IDirectMusicSegment8* SegmentFromFile(IDirectMusicLoader8* loader, const char* name) {
    WCHAR wide[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH) == 0) {
        return nullptr; // longer than a path can be
    }
    IDirectMusicSegment8* segment = nullptr;
    if (FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide,
                                          reinterpret_cast<void**>(&segment)))) {
        return nullptr;
    }
    return segment;
}

} // namespace

// Runs on the thread that creates the music, while the music thread may be using the same list,
// hence the lock around the insertion.
CMusic::CMusic() {
    LockMusicQueue();
    GetMusicList()->InsertTop(this);
    UnlockMusicQueue();
    Log("○ CreateMusic   / ID [0x%08X] / ", AddressId(this));
}

CMusic::~CMusic() {
    // Runs inside Release, under the queue lock.
    if (playing_ != 0) {
        // Must come before ReleaseObjects, because Stop still needs the performance and the
        // segment.
        Stop();
    }
    ReleaseObjects();
    Log("● ReleaseMusic / ID [0x%08X]\n", AddressId(this));
}

// The count is kept in a local and the unlock is a free function, so no member is touched once the
// base call may have deleted the object.
std::int32_t CMusic::Release() {
    LockMusicQueue();
    const std::int32_t count = CListBase::Release(); // 0: this object is gone
    UnlockMusicQueue();
    return count;
}

void CMusic::AddRef() {
    LockMusicQueue();
    CListBase::AddRef();
    UnlockMusicQueue();
}

// Copes with a half-finished load, since pointers not yet filled are null. The flags are cleared
// too, so later calls return at their guards instead of reaching a released object.
void CMusic::ReleaseObjects() {
    loaded_ = 0;
    playing_ = 0;
    loop_ = 0;
    paused_ = 0;
    ReleaseInterface(buffer_);
    ReleaseInterface(audioPath_);
    ReleaseInterface(segment_);
    ReleaseInterface(segmentState_);
    if (performance_ != nullptr) {
        // DirectMusic wants CloseDown before the last Release of a performance.
        performance_->CloseDown();
        ReleaseInterface(performance_);
    }
}

// Builds in order of dependence: segment, performance, audio path, then the path's buffer. It
// expects a fresh object, as it fills the pointers without releasing earlier ones.
int CMusic::Load(const char* name) {
    Log("%s / ", name);
    SetCurrentDirectoryToExe();
    // Without a loader (DirectMusic did not start) there is nothing to read with.
    IDirectMusicLoader8* loader = GetMusicLoader();
    if (loader != nullptr) {
        segment_ = SegmentFromResource(loader, name);
        if (segment_ != nullptr) {
            Log("from Resource / ");
        } else {
            segment_ = SegmentFromFile(loader, name);
        }
    }
    // Covers a missing loader as well as an unreadable name. No other object exists yet, so there
    // is nothing to give back.
    if (segment_ == nullptr) {
        Log("エラー : MIDIファイルの読み込みに失敗\n");
        return 0;
    }
    // Each failing step ends the load with 0 and gives back what it made.
    if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                                IID_IDirectMusicPerformance8,
                                reinterpret_cast<LPVOID*>(&performance_)))) {
        Log("エラー : パフォーマンスオブジェクトの生成に失敗\n");
        ReleaseObjects();
        return 0;
    }
    // Every piece shares the module's DirectMusic and DirectSound objects.
    if (FAILED(performance_->InitAudio(GetModuleDirectMusic(), GetModuleDirectSound(),
                                       GetWindowHandle(), DMUS_APATH_SHARED_STEREOPLUSREVERB,
                                       kPerformanceChannels, DMUS_AUDIOF_ALL, nullptr))) {
        Log("エラー : パフォーマンスオブジェクトの初期化に失敗\n");
        ReleaseObjects();
        return 0;
    }
    // TRUE activates the path on creation, so Play can use it without a further step.
    if (FAILED(performance_->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO,
                                                     kPerformanceChannels, TRUE, &audioPath_))) {
        Log("エラー : オーディオパスの生成に失敗\n");
        ReleaseObjects();
        return 0;
    }
    // Volume, pan, effects and the playing status all go through this buffer, not through the
    // performance.
    if (FAILED(audioPath_->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                           IID_IDirectSoundBuffer8,
                                           reinterpret_cast<void**>(&buffer_)))) {
        Log("エラー : DirectSoundバッファの取得に失敗\n");
        ReleaseObjects();
        return 0;
    }
    segment_->Download(performance_);
    // Set only once the buffer is in hand, so a nonzero loaded_ means that segment_, performance_,
    // audioPath_ and buffer_ are all non-null. The other methods rely on this.
    loaded_ = 1;
    Log("%u ByteUse / Complete!\n", kMusicObjectBytes);
    return 1;
}

void CMusic::Play(int loop) {
    if (loaded_ == 0) {
        return;
    }
    Stop();
    // Stop returns early when nothing plays, so the state is released here as well: PlaySegmentEx
    // overwrites the pointer below.
    ReleaseInterface(segmentState_);
    // An earlier Pause may have moved the start point into the piece.
    segment_->SetStartPoint(0);
    segment_->SetRepeats(Repeats(loop));
    performance_->PlaySegmentEx(segment_, nullptr, nullptr, 0, 0, &segmentState_, nullptr,
                                audioPath_);
    playing_ = 1;
    loop_ = loop;
    // A new play is not paused: the next Pause pauses it.
    paused_ = 0;
}

// Clears loop_ too, so a caller that wants to restart must save the flag first, as ChangeEffect
// does.
void CMusic::Stop() {
    if (loaded_ == 0 || playing_ == 0) {
        return;
    }
    performance_->Stop(segment_, segmentState_, 0, 0);
    ReleaseInterface(segmentState_);
    playing_ = 0;
    loop_ = 0;
}

// playing_ alone is not enough, since nothing here clears it when a one-shot piece ends. A failed
// GetStatus counts as not playing.
int CMusic::IsPlay() {
    if (playing_ == 0 || buffer_ == nullptr) {
        return 0;
    }
    DWORD status = 0;
    return SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0 ? 1 : 0;
}

void CMusic::Pause() {
    if (playing_ == 0) {
        return;
    }
    if (paused_ == 0) {
        // Goes to the performance directly: the class's own Stop would clear playing_ and loop_,
        // and the next Pause would then return without resuming.
        performance_->Stop(segment_, segmentState_, 0, 0);
        MUSIC_TIME reached = 0;
        // The segment state knows how far the piece got, so it must be read before it is released.
        // That position becomes the start point for the resume.
        if (segmentState_ != nullptr && SUCCEEDED(segmentState_->GetSeek(&reached))) {
            segment_->SetStartPoint(reached);
        }
        ReleaseInterface(segmentState_);
    } else {
        ReleaseInterface(segmentState_);
        segment_->SetRepeats(Repeats(loop_));
        performance_->PlaySegmentEx(segment_, nullptr, nullptr, 0, 0, &segmentState_, nullptr,
                                    audioPath_);
    }
    paused_ = paused_ == 0 ? 1 : 0;
}

// The value is not stored, so a call on an unloaded piece leaves nothing to apply later.
void CMusic::SetVolume(float volume) {
    if (loaded_ != 0) {
        buffer_->SetVolume(VolumeLaw(volume));
    }
}

void CMusic::SetPan(float pan) {
    if (loaded_ != 0) {
        buffer_->SetPan(PanLaw(pan));
    }
}

// The two pointers go together: interfaceId is read whenever effectClass is not null. The optional
// preset keeps preset 0 distinct from no preset.
void CMusic::ChangeEffect(const GUID* effectClass, const GUID* interfaceId,
                          std::optional<DWORD> preset) {
    if (loaded_ == 0) {
        return;
    }
    // Both flags are read before Stop clears them; otherwise the piece would not restart, or would
    // lose its loop.
    const int wasPlaying = playing_;
    const int loop = loop_;
    Stop();
    if (effectClass == nullptr) {
        buffer_->SetFX(0, nullptr, nullptr);
    } else {
        // One effect at a time: SetFX replaces what the buffer had.
        DSEFFECTDESC description{sizeof(DSEFFECTDESC), 0, *effectClass, 0, 0};
        buffer_->SetFX(1, &description, nullptr);
        LPVOID effect = nullptr;
        // Index 0 is the only effect, since SetFX was given just one.
        if (SUCCEEDED(buffer_->GetObjectInPath(GUID_All_Objects, 0, *interfaceId, &effect))) {
            if (preset) {
                // The cast holds because only SetReverbI3DL2 passes a preset, together with the
                // reverb's interface id.
                static_cast<IDirectSoundFXI3DL2Reverb8*>(effect)->SetPreset(*preset);
            }
            // Gives back the reference from GetObjectInPath; the buffer keeps its own hold on the
            // effect.
            static_cast<IUnknown*>(effect)->Release();
        }
    }
    if (wasPlaying != 0) {
        Play(loop);
    }
}

void CMusic::RemoveFX() {
    ChangeEffect(nullptr, nullptr, std::nullopt);
}

void CMusic::SetReverbI3DL2(int preset) {
    ChangeEffect(&GUID_DSFX_STANDARD_I3DL2REVERB, &IID_IDirectSoundFXI3DL2Reverb8,
                 static_cast<DWORD>(preset));
}

// Like the effect setters below, passes no preset, so the effect keeps its default parameters.
void CMusic::SetEcho() {
    ChangeEffect(&GUID_DSFX_STANDARD_ECHO, &IID_IDirectSoundFXEcho8, std::nullopt);
}

void CMusic::SetChorus() {
    ChangeEffect(&GUID_DSFX_STANDARD_CHORUS, &IID_IDirectSoundFXChorus8, std::nullopt);
}

void CMusic::SetCompressor() {
    ChangeEffect(&GUID_DSFX_STANDARD_COMPRESSOR, &IID_IDirectSoundFXCompressor8, std::nullopt);
}

void CMusic::SetDistortion() {
    ChangeEffect(&GUID_DSFX_STANDARD_DISTORTION, &IID_IDirectSoundFXDistortion8, std::nullopt);
}

void CMusic::SetFlanger() {
    ChangeEffect(&GUID_DSFX_STANDARD_FLANGER, &IID_IDirectSoundFXFlanger8, std::nullopt);
}

void CMusic::SetGargle() {
    ChangeEffect(&GUID_DSFX_STANDARD_GARGLE, &IID_IDirectSoundFXGargle8, std::nullopt);
}

void CMusic::SetParamEq() {
    ChangeEffect(&GUID_DSFX_STANDARD_PARAMEQ, &IID_IDirectSoundFXParamEq8, std::nullopt);
}
