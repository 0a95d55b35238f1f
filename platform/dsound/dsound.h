// DirectSound 8 as the engine calls it: the object, primary and secondary buffers, position
// notifications and the nine standard effects, on our own float mixer.
//
// The mixer resamples every playing buffer (cubic interpolation) to the output's rate,
// applies volume and pan, mixes in float and clips once at the end. The output is SDL2
// audio (float stereo, converted by SDL to the device) or, for tests and benchmarks, a
// memory output (dsound_testing.h). Effects run at the buffer's own rate and channels on
// the samples it plays, ahead of resampling; each is a DSP of our own that follows the
// documented meaning, range and default of its parameters.
//
// The interfaces are plain C++ classes of COM's shape: created with one reference, gone at
// the last Release. A buffer keeps the mixer alive, not the DirectSound object: after the
// object's last Release its buffers stay usable as memory but nothing plays any more.
// Every call is thread-safe; the mixer runs on the output's own thread (SDL's callback).
#pragma once

#include <cstdint>

#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// Wave formats, as WAVE files store them.

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize; // bytes of format data after these 18
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct WAVEFORMATEXTENSIBLE {
    WAVEFORMATEX Format; // wFormatTag WAVE_FORMAT_EXTENSIBLE, cbSize 22
    union {
        WORD wValidBitsPerSample;
        WORD wSamplesPerBlock;
        WORD wReserved;
    } Samples;
    DWORD dwChannelMask;
    GUID SubFormat;
};
static_assert(sizeof(WAVEFORMATEXTENSIBLE) == 40);

inline constexpr WORD WAVE_FORMAT_PCM = 1;
inline constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The sub-format of PCM data in an extensible format: the value WAVE files carry.
inline constexpr GUID KSDATAFORMAT_SUBTYPE_PCM = {
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// ---------------------------------------------------------------------------------------
// Identifiers. Apart from the PCM sub-format, the values are this layer's own; only their
// identity matters.

namespace dsound_detail {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B00u + kind, 0x4D49, 0x5245, {0x4C, 0x44, 0x53, 0x4F, 0x55, 0x4E, 0x44, 0x38}};
}
} // namespace dsound_detail

inline constexpr GUID CLSID_DirectSound8 = dsound_detail::MakeGuid(0x01);
inline constexpr GUID IID_IDirectSound8 = dsound_detail::MakeGuid(0x02);
inline constexpr GUID IID_IDirectSoundBuffer = dsound_detail::MakeGuid(0x03);
inline constexpr GUID IID_IDirectSoundBuffer8 = dsound_detail::MakeGuid(0x04);
inline constexpr GUID IID_IDirectSoundNotify = dsound_detail::MakeGuid(0x05);
inline constexpr GUID DSDEVID_DefaultPlayback = dsound_detail::MakeGuid(0x06);
// GetObjectInPath: every object of the path.
inline constexpr GUID GUID_All_Objects = dsound_detail::MakeGuid(0x07);

// Effect classes (DSEFFECTDESC) and their interfaces.
inline constexpr GUID GUID_DSFX_STANDARD_GARGLE = dsound_detail::MakeGuid(0x10);
inline constexpr GUID GUID_DSFX_STANDARD_CHORUS = dsound_detail::MakeGuid(0x11);
inline constexpr GUID GUID_DSFX_STANDARD_FLANGER = dsound_detail::MakeGuid(0x12);
inline constexpr GUID GUID_DSFX_STANDARD_ECHO = dsound_detail::MakeGuid(0x13);
inline constexpr GUID GUID_DSFX_STANDARD_DISTORTION = dsound_detail::MakeGuid(0x14);
inline constexpr GUID GUID_DSFX_STANDARD_COMPRESSOR = dsound_detail::MakeGuid(0x15);
inline constexpr GUID GUID_DSFX_STANDARD_PARAMEQ = dsound_detail::MakeGuid(0x16);
inline constexpr GUID GUID_DSFX_STANDARD_I3DL2REVERB = dsound_detail::MakeGuid(0x17);
inline constexpr GUID GUID_DSFX_WAVES_REVERB = dsound_detail::MakeGuid(0x18);
inline constexpr GUID IID_IDirectSoundFXGargle8 = dsound_detail::MakeGuid(0x20);
inline constexpr GUID IID_IDirectSoundFXChorus8 = dsound_detail::MakeGuid(0x21);
inline constexpr GUID IID_IDirectSoundFXFlanger8 = dsound_detail::MakeGuid(0x22);
inline constexpr GUID IID_IDirectSoundFXEcho8 = dsound_detail::MakeGuid(0x23);
inline constexpr GUID IID_IDirectSoundFXDistortion8 = dsound_detail::MakeGuid(0x24);
inline constexpr GUID IID_IDirectSoundFXCompressor8 = dsound_detail::MakeGuid(0x25);
inline constexpr GUID IID_IDirectSoundFXParamEq8 = dsound_detail::MakeGuid(0x26);
inline constexpr GUID IID_IDirectSoundFXI3DL2Reverb8 = dsound_detail::MakeGuid(0x27);
inline constexpr GUID IID_IDirectSoundFXWavesReverb8 = dsound_detail::MakeGuid(0x28);

// ---------------------------------------------------------------------------------------
// Results.

namespace dsound_detail {
inline constexpr HRESULT MakeResult(std::uint32_t code) {
    return static_cast<HRESULT>(0x88780000u | code);
}
} // namespace dsound_detail

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = dsound_detail::MakeResult(10);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = dsound_detail::MakeResult(30);
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_INVALIDCALL = dsound_detail::MakeResult(50);
inline constexpr HRESULT DSERR_GENERIC = E_FAIL;
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = dsound_detail::MakeResult(70);
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_BADFORMAT = dsound_detail::MakeResult(100);
inline constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
inline constexpr HRESULT DSERR_NODRIVER = dsound_detail::MakeResult(120);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = dsound_detail::MakeResult(130);
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DSERR_UNINITIALIZED = dsound_detail::MakeResult(170);
inline constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
inline constexpr HRESULT DSERR_BUFFERTOOSMALL = dsound_detail::MakeResult(180);
inline constexpr HRESULT DSERR_FXUNAVAILABLE = dsound_detail::MakeResult(220);
inline constexpr HRESULT DSERR_OBJECTNOTFOUND = dsound_detail::MakeResult(4449);

// ---------------------------------------------------------------------------------------
// Constants.

// Cooperative levels. Only the primary's SetFormat and Compact need DSSCL_PRIORITY or
// more; buffers are made and played at every level.
inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;

inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004; // refused: there is no hardware
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_CTRLFX = 0x00000200;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000; // accepted; focus is not tracked
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000; // accepted; focus is not tracked
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

inline constexpr LONG DSBVOLUME_MIN = -10000; // silence
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 100000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
// A buffer made with DSBCAPS_CTRLFX holds at least this many milliseconds of sound.
inline constexpr DWORD DSBSIZE_FX_MIN = 150;

// A notification at this offset is set when the buffer stops (Stop, or a one-shot end).
inline constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;

inline constexpr DWORD DSFX_LOCHARDWARE = 0x00000001; // refused: DSFXR_FAILED
inline constexpr DWORD DSFX_LOCSOFTWARE = 0x00000002;
// Per-effect results of SetFX.
inline constexpr DWORD DSFXR_PRESENT = 0;
inline constexpr DWORD DSFXR_LOCHARDWARE = 1;
inline constexpr DWORD DSFXR_LOCSOFTWARE = 2;
inline constexpr DWORD DSFXR_UNALLOCATED = 3;
inline constexpr DWORD DSFXR_FAILED = 4;
inline constexpr DWORD DSFXR_UNKNOWN = 5;

// ---------------------------------------------------------------------------------------
// Descriptions.

struct DSBUFFERDESC {
    DWORD dwSize; // sizeof(DSBUFFERDESC), or 36: the size a 32-bit program writes
    DWORD dwFlags;
    DWORD dwBufferBytes; // 0 for the primary buffer
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat; // null for the primary buffer
    GUID guid3DAlgorithm;      // ignored: there is no 3D sound
};

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset; // a byte offset, DSBPN_OFFSETSTOP, or the buffer's size (see below)
    HANDLE hEventNotify;
};

struct DSEFFECTDESC {
    DWORD dwSize; // sizeof(DSEFFECTDESC), or 32: the size a 32-bit program writes
    DWORD dwFlags;
    GUID guidDSFXClass;
    std::uintptr_t dwReserved1;
    std::uintptr_t dwReserved2;
};

// ---------------------------------------------------------------------------------------
// Effect parameters: [range] and default. Out-of-range values are refused with
// DSERR_INVALIDPARAM and change nothing.

inline constexpr DWORD DSFXGARGLE_WAVE_TRIANGLE = 0;
inline constexpr DWORD DSFXGARGLE_WAVE_SQUARE = 1;
// Amplitude modulation of the signal.
struct DSFXGargle {
    DWORD dwRateHz;    // [1, 1000] 20
    DWORD dwWaveShape; // DSFXGARGLE_WAVE_TRIANGLE or _SQUARE; triangle
};

inline constexpr LONG DSFXCHORUS_WAVE_TRIANGLE = 0;
inline constexpr LONG DSFXCHORUS_WAVE_SIN = 1;
inline constexpr LONG DSFXFLANGER_WAVE_TRIANGLE = 0;
inline constexpr LONG DSFXFLANGER_WAVE_SIN = 1;
// Phase of the right channel's modulation against the left's.
inline constexpr LONG DSFXCHORUS_PHASE_NEG_180 = 0;
inline constexpr LONG DSFXCHORUS_PHASE_NEG_90 = 1;
inline constexpr LONG DSFXCHORUS_PHASE_ZERO = 2;
inline constexpr LONG DSFXCHORUS_PHASE_90 = 3;
inline constexpr LONG DSFXCHORUS_PHASE_180 = 4;
inline constexpr LONG DSFXFLANGER_PHASE_NEG_180 = 0;
inline constexpr LONG DSFXFLANGER_PHASE_NEG_90 = 1;
inline constexpr LONG DSFXFLANGER_PHASE_ZERO = 2;
inline constexpr LONG DSFXFLANGER_PHASE_90 = 3;
inline constexpr LONG DSFXFLANGER_PHASE_180 = 4;

// A delay swept by a low-frequency oscillator between fDelay x (1 - fDepth/100) and
// fDelay x (1 + fDepth/100), mixed with the dry signal.
struct DSFXChorus {
    float fWetDryMix; // [0, 100] % wet, 50
    float fDepth;     // [0, 100] %, 10
    float fFeedback;  // [-99, 99] %, 25
    float fFrequency; // [0, 10] Hz, 1.1
    LONG lWaveform;   // DSFXCHORUS_WAVE_*; sine
    float fDelay;     // [0, 20] ms, 16
    LONG lPhase;      // DSFXCHORUS_PHASE_*; 90
};
struct DSFXFlanger {
    float fWetDryMix; // [0, 100] % wet, 50
    float fDepth;     // [0, 100] %, 100
    float fFeedback;  // [-99, 99] %, -50
    float fFrequency; // [0, 10] Hz, 0.25
    LONG lWaveform;   // DSFXFLANGER_WAVE_*; sine
    float fDelay;     // [0, 4] ms, 2
    LONG lPhase;      // DSFXFLANGER_PHASE_*; zero
};

// Each channel repeats after its delay with the feedback share; lPanDelay 1 swaps the
// channels on every repeat.
struct DSFXEcho {
    float fWetDryMix;  // [0, 100] % wet, 50
    float fFeedback;   // [0, 100] %, 50
    float fLeftDelay;  // [1, 2000] ms, 500
    float fRightDelay; // [1, 2000] ms, 500
    LONG lPanDelay;    // 0 or 1, 0
};

// A low-pass ahead of a soft clipper whose drive rises with fEdge; the harmonics it adds
// pass a band-pass at the post-EQ centre and width before they join the signal.
struct DSFXDistortion {
    float fGain;                  // [-60, 0] dB, -18
    float fEdge;                  // [0, 100] %, 15
    float fPostEQCenterFrequency; // [100, 8000] Hz, 2400
    float fPostEQBandwidth;       // [100, 8000] Hz, 2400
    float fPreLowpassCutoff;      // [100, 8000] Hz, 8000
};

// Above the threshold the level rises by 1/ratio of the input's rise; the detector looks
// fPredelay ahead of the signal it turns down.
struct DSFXCompressor {
    float fGain;      // [-60, 60] dB, 0
    float fAttack;    // [0.01, 500] ms, 10
    float fRelease;   // [50, 3000] ms, 200
    float fThreshold; // [-60, 0] dB, -20
    float fRatio;     // [1, 100], 3
    float fPredelay;  // [0, 4] ms, 4
};

// One peaking band. A centre above 0.45 of the buffer's rate is taken as 0.45 of it.
struct DSFXParamEq {
    float fCenter;    // [80, 16000] Hz, 8000
    float fBandwidth; // [1, 36] semitones, 12
    float fGain;      // [-15, 15] dB, 0
};

// The dry signal plus early reflections and a late reverb. Levels in hundredths of a dB;
// flRoomRolloffFactor is kept but has no effect (there are no 3D distances).
struct DSFXI3DL2Reverb {
    LONG lRoom;                // [-10000, 0] -1000
    LONG lRoomHF;              // [-10000, 0] -100, at flHFReference
    float flRoomRolloffFactor; // [0, 10] 0
    float flDecayTime;         // [0.1, 20] s, 1.49
    float flDecayHFRatio;      // [0.1, 2] 0.83
    LONG lReflections;         // [-10000, 1000] -2602
    float flReflectionsDelay;  // [0, 0.3] s, 0.007
    LONG lReverb;              // [-10000, 2000] 200
    float flReverbDelay;       // [0, 0.1] s, 0.011, after the reflections
    float flDiffusion;         // [0, 100] %, 100
    float flDensity;           // [0, 100] %, 100
    float flHFReference;       // [20, 20000] Hz, 5000
};
inline constexpr LONG DSFX_I3DL2REVERB_QUALITY_MIN = 0;
inline constexpr LONG DSFX_I3DL2REVERB_QUALITY_MAX = 3;
inline constexpr LONG DSFX_I3DL2REVERB_QUALITY_DEFAULT = 2;

// The environment presets of SetPreset, in their standard order.
enum : DWORD {
    DSFX_I3DL2_ENVIRONMENT_PRESET_DEFAULT,
    DSFX_I3DL2_ENVIRONMENT_PRESET_GENERIC,
    DSFX_I3DL2_ENVIRONMENT_PRESET_PADDEDCELL,
    DSFX_I3DL2_ENVIRONMENT_PRESET_ROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_BATHROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_LIVINGROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_STONEROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_AUDITORIUM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_CONCERTHALL,
    DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE,
    DSFX_I3DL2_ENVIRONMENT_PRESET_ARENA,
    DSFX_I3DL2_ENVIRONMENT_PRESET_HANGAR,
    DSFX_I3DL2_ENVIRONMENT_PRESET_CARPETEDHALLWAY,
    DSFX_I3DL2_ENVIRONMENT_PRESET_HALLWAY,
    DSFX_I3DL2_ENVIRONMENT_PRESET_STONECORRIDOR,
    DSFX_I3DL2_ENVIRONMENT_PRESET_ALLEY,
    DSFX_I3DL2_ENVIRONMENT_PRESET_FOREST,
    DSFX_I3DL2_ENVIRONMENT_PRESET_CITY,
    DSFX_I3DL2_ENVIRONMENT_PRESET_MOUNTAINS,
    DSFX_I3DL2_ENVIRONMENT_PRESET_QUARRY,
    DSFX_I3DL2_ENVIRONMENT_PRESET_PLAIN,
    DSFX_I3DL2_ENVIRONMENT_PRESET_PARKINGLOT,
    DSFX_I3DL2_ENVIRONMENT_PRESET_SEWERPIPE,
    DSFX_I3DL2_ENVIRONMENT_PRESET_UNDERWATER,
    DSFX_I3DL2_ENVIRONMENT_PRESET_SMALLROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_MEDIUMROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_LARGEROOM,
    DSFX_I3DL2_ENVIRONMENT_PRESET_MEDIUMHALL,
    DSFX_I3DL2_ENVIRONMENT_PRESET_LARGEHALL,
    DSFX_I3DL2_ENVIRONMENT_PRESET_PLATE,
};

// The input at fInGain plus a reverb of it at fReverbMix.
struct DSFXWavesReverb {
    float fInGain;          // [-96, 0] dB, 0
    float fReverbMix;       // [-96, 0] dB, 0
    float fReverbTime;      // [0.001, 3000] ms, 1000
    float fHighFreqRTRatio; // [0.001, 0.999] 0.001
};

// ---------------------------------------------------------------------------------------
// Interfaces.

class IDirectSoundFXGargle8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXGargle* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXGargle* parameters) = 0;

protected:
    ~IDirectSoundFXGargle8() = default;
};
class IDirectSoundFXChorus8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXChorus* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXChorus* parameters) = 0;

protected:
    ~IDirectSoundFXChorus8() = default;
};
class IDirectSoundFXFlanger8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXFlanger* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXFlanger* parameters) = 0;

protected:
    ~IDirectSoundFXFlanger8() = default;
};
class IDirectSoundFXEcho8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXEcho* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXEcho* parameters) = 0;

protected:
    ~IDirectSoundFXEcho8() = default;
};
class IDirectSoundFXDistortion8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXDistortion* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXDistortion* parameters) = 0;

protected:
    ~IDirectSoundFXDistortion8() = default;
};
class IDirectSoundFXCompressor8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXCompressor* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXCompressor* parameters) = 0;

protected:
    ~IDirectSoundFXCompressor8() = default;
};
class IDirectSoundFXParamEq8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXParamEq* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXParamEq* parameters) = 0;

protected:
    ~IDirectSoundFXParamEq8() = default;
};
class IDirectSoundFXI3DL2Reverb8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXI3DL2Reverb* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXI3DL2Reverb* parameters) = 0;
    // DSFX_I3DL2_ENVIRONMENT_PRESET_*: sets all parameters to the preset's.
    virtual HRESULT SetPreset(DWORD preset) = 0;
    // The preset set last (DEFAULT at first), also after SetAllParameters.
    virtual HRESULT GetPreset(DWORD* preset) = 0;
    // Kept; every quality renders the same.
    virtual HRESULT SetQuality(LONG quality) = 0;
    virtual HRESULT GetQuality(LONG* quality) = 0;

protected:
    ~IDirectSoundFXI3DL2Reverb8() = default;
};
class IDirectSoundFXWavesReverb8 : public IUnknown {
public:
    virtual HRESULT SetAllParameters(const DSFXWavesReverb* parameters) = 0;
    virtual HRESULT GetAllParameters(DSFXWavesReverb* parameters) = 0;

protected:
    ~IDirectSoundFXWavesReverb8() = default;
};

// A primary buffer (IDirectSoundBuffer only) or a secondary buffer (also
// IDirectSoundBuffer8 and, with DSBCAPS_CTRLPOSITIONNOTIFY, IDirectSoundNotify).
class IDirectSoundBuffer : public IUnknown {
public:
    // Byte offsets of the play cursor (the next frame the mixer takes) and the write
    // cursor (the first byte the mixer has not read yet). Either may be null.
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    // DSBSTATUS_PLAYING (and _LOOPING); a one-shot buffer stops at its end, back at 0.
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Pointers into the buffer's own memory: a lock that passes the end goes on at the
    // start in the second part (a null second pointer limits it to the first part).
    // Buffers start out silent (zero-filled, 0x80 for 8-bit samples).
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                         DWORD* bytes2, DWORD flags) = 0;
    // Plays from the current position (a playing buffer only takes the new looping flag).
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Moves the play cursor (rounded down to whole frames); below the size.
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Primary only, with DSSCL_PRIORITY: PCM, 1-2 channels, 8 or 16 bits; the output then
    // runs at that rate.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;        // hundredths of a dB, needs CTRLVOLUME
    virtual HRESULT SetPan(LONG pan) = 0;              // attenuates the other side, needs CTRLPAN
    virtual HRESULT SetFrequency(DWORD frequency) = 0; // needs CTRLFREQUENCY
    // Keeps the position.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

class IDirectSoundBuffer8 : public IDirectSoundBuffer {
public:
    // Replaces the buffer's effects by `count` new ones with their default parameters (0
    // and null remove them). Needs DSBCAPS_CTRLFX, a stopped buffer and no lock.
    // `results` (may be null) gets one DSFXR_ value per effect.
    virtual HRESULT SetFX(DWORD count, const DSEFFECTDESC* effects, DWORD* results) = 0;
    // The `index`-th effect of the class `object` (GUID_All_Objects: of any class), through
    // its interface `interfaceId`.
    virtual HRESULT GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId,
                                    LPVOID* result) = 0;

protected:
    ~IDirectSoundBuffer8() = default;
};

class IDirectSoundNotify : public IUnknown {
public:
    // Replaces the buffer's notifications; needs a stopped buffer. An event is set when the
    // play cursor reaches its offset; an offset equal to the buffer's size is the end (for
    // a looping buffer the same instant as offset 0, the wrap).
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;

protected:
    ~IDirectSoundNotify() = default;
};

class IDirectSound8 : public IUnknown {
public:
    // Secondary buffers: PCM (or extensible PCM), 1-2 channels, 8 or 16 bits, 100-100000
    // Hz, DSBSIZE_MIN..DSBSIZE_MAX bytes and at least one frame (bytes after the last whole
    // frame are kept but never played). With DSBCAPS_CTRLFX at least DSBSIZE_FX_MIN
    // milliseconds (DSERR_BUFFERTOOSMALL). The primary buffer is one object: each creation
    // gives it one more reference.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      LPUNKNOWN outer) = 0;
    // Any non-null window; the level only gates SetFormat and Compact.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT Compact() = 0; // DSSCL_PRIORITY or more
    // Null or DSDEVID_DefaultPlayback: opens the output (DSERR_NODRIVER when it cannot).
    virtual HRESULT Initialize(const GUID* device) = 0;

protected:
    ~IDirectSound8() = default;
};

using LPDIRECTSOUND8 = IDirectSound8*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPDIRECTSOUNDBUFFER8 = IDirectSoundBuffer8*;
using LPDIRECTSOUNDNOTIFY = IDirectSoundNotify*;

// An initialised object (CoCreateInstance with CLSID_DirectSound8 gives one that still
// needs Initialize).
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, LPUNKNOWN outer);
