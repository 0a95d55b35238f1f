// DirectMusic 8 as the engine calls it: the loader (Standard MIDI files from a file or from
// memory), the performance with its audio paths, segments and segment states.
//
// Each audio path is one General MIDI synthesiser (FluidSynth with a SoundFont found at run
// time, see dmusic_testing.h) played by our own MIDI sequencer. Its sound reaches the
// DirectSound mixer through a stream buffer on the mixer's synthesiser line: the path's
// buffer, which GetObjectInPath hands out, takes volume, pan and effects like any other
// buffer, and reports DSBSTATUS_PLAYING while a segment plays on the path (the notes a
// segment leaves ringing when it ends or stops die away unreported, for two seconds at
// most). FluidSynth renders only when the mixer pulls; it never opens an audio device.
//
// Music time counts DMUS_PPQ ticks per quarter note from the start of a segment; a MIDI
// file's own ticks are converted on loading. Objects are plain C++ classes of COM's shape,
// created with one reference and gone at the last Release; every call is thread-safe.
#pragma once

#include <cstdint>

#include "dsound/dsound.h"
#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// Identifiers. The values are this layer's own; only their identity matters.

namespace dmusic_detail {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B80u + kind, 0x4D49, 0x5245, {0x4C, 0x44, 0x4D, 0x55, 0x53, 0x49, 0x43, 0x38}};
}
} // namespace dmusic_detail

inline constexpr GUID CLSID_DirectMusicLoader = dmusic_detail::MakeGuid(0x01);
inline constexpr GUID CLSID_DirectMusicPerformance = dmusic_detail::MakeGuid(0x02);
inline constexpr GUID CLSID_DirectMusicSegment = dmusic_detail::MakeGuid(0x03);
inline constexpr GUID IID_IDirectMusicLoader8 = dmusic_detail::MakeGuid(0x10);
inline constexpr GUID IID_IDirectMusicPerformance8 = dmusic_detail::MakeGuid(0x11);
inline constexpr GUID IID_IDirectMusicSegment8 = dmusic_detail::MakeGuid(0x12);
inline constexpr GUID IID_IDirectMusicSegmentState = dmusic_detail::MakeGuid(0x13);
inline constexpr GUID IID_IDirectMusicAudioPath = dmusic_detail::MakeGuid(0x14);
inline constexpr GUID IID_IDirectMusicAudioPath8 = IID_IDirectMusicAudioPath;
inline constexpr GUID IID_IDirectMusic = dmusic_detail::MakeGuid(0x15);

// ---------------------------------------------------------------------------------------
// Results.

namespace dmusic_detail {
inline constexpr HRESULT MakeResult(std::uint32_t code) {
    return static_cast<HRESULT>(0x88781200u | code);
}
} // namespace dmusic_detail

inline constexpr HRESULT DMUS_E_NOT_INIT = dmusic_detail::MakeResult(0x01);
inline constexpr HRESULT DMUS_E_ALREADY_INITED = dmusic_detail::MakeResult(0x02);
// No General MIDI SoundFont could be found or read.
inline constexpr HRESULT DMUS_E_SYNTHNOTCONFIGURED = dmusic_detail::MakeResult(0x03);
inline constexpr HRESULT DMUS_E_AUDIOPATH_INACTIVE = dmusic_detail::MakeResult(0x04);
inline constexpr HRESULT DMUS_E_TYPE_UNSUPPORTED = dmusic_detail::MakeResult(0x05);
inline constexpr HRESULT DMUS_E_NOT_FOUND = dmusic_detail::MakeResult(0x06);
inline constexpr HRESULT DMUS_E_OUT_OF_RANGE = dmusic_detail::MakeResult(0x07);
inline constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = dmusic_detail::MakeResult(0x08);
// The bytes are not a Standard MIDI file that we read (see the loader below).
inline constexpr HRESULT DMUS_E_UNSUPPORTED_STREAM = dmusic_detail::MakeResult(0x09);
inline constexpr HRESULT DMUS_E_LOADER_NOCLASSID = dmusic_detail::MakeResult(0x0A);
inline constexpr HRESULT DMUS_E_LOADER_NOFILENAME = dmusic_detail::MakeResult(0x0B);

// ---------------------------------------------------------------------------------------
// Constants and structures.

using MUSIC_TIME = LONG;
using REFERENCE_TIME = LONGLONG;

inline constexpr MUSIC_TIME DMUS_PPQ = 768; // music-time ticks per quarter note
inline constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFF;

// Audio path types: stereo with reverb, and dry stereo. Other types are refused with
// DMUS_E_TYPE_UNSUPPORTED.
inline constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1;
inline constexpr DWORD DMUS_APATH_DYNAMIC_STEREO = 8;

// InitAudio's features; all are taken as asked for.
inline constexpr DWORD DMUS_AUDIOF_3D = 0x01;
inline constexpr DWORD DMUS_AUDIOF_ENVIRON = 0x02;
inline constexpr DWORD DMUS_AUDIOF_EAX = 0x04;
inline constexpr DWORD DMUS_AUDIOF_DMOS = 0x08;
inline constexpr DWORD DMUS_AUDIOF_STREAMING = 0x10;
inline constexpr DWORD DMUS_AUDIOF_BUFFERS = 0x20;
inline constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;

// GetObjectInPath: every performance channel; the stage of the path's sound buffer.
inline constexpr DWORD DMUS_PCHANNEL_ALL = 0xFFFFFFFB;
inline constexpr DWORD DMUS_PATH_BUFFER = 0x6000;

// Which fields of a DMUS_OBJECTDESC are set.
inline constexpr DWORD DMUS_OBJ_OBJECT = 1u << 0;
inline constexpr DWORD DMUS_OBJ_CLASS = 1u << 1;
inline constexpr DWORD DMUS_OBJ_NAME = 1u << 2;
inline constexpr DWORD DMUS_OBJ_CATEGORY = 1u << 3;
inline constexpr DWORD DMUS_OBJ_FILENAME = 1u << 4;
inline constexpr DWORD DMUS_OBJ_FULLPATH = 1u << 5;
inline constexpr DWORD DMUS_OBJ_URL = 1u << 6;
inline constexpr DWORD DMUS_OBJ_VERSION = 1u << 7;
inline constexpr DWORD DMUS_OBJ_DATE = 1u << 8;
inline constexpr DWORD DMUS_OBJ_LOADED = 1u << 9;
inline constexpr DWORD DMUS_OBJ_MEMORY = 1u << 10;
inline constexpr DWORD DMUS_OBJ_STREAM = 1u << 11;

inline constexpr int DMUS_MAX_NAME = 64;
inline constexpr int DMUS_MAX_CATEGORY = 64;
inline constexpr int DMUS_MAX_FILENAME = MAX_PATH;

struct DMUS_VERSION {
    DWORD dwVersionMS;
    DWORD dwVersionLS;
};

struct DMUS_OBJECTDESC {
    DWORD dwSize;      // sizeof(DMUS_OBJECTDESC), or 848: the size a 32-bit program writes
    DWORD dwValidData; // DMUS_OBJ_*
    GUID guidObject;
    GUID guidClass;
    FILETIME ftDate;
    DMUS_VERSION vVersion;
    WCHAR wszName[DMUS_MAX_NAME];
    WCHAR wszCategory[DMUS_MAX_CATEGORY];
    WCHAR wszFileName[DMUS_MAX_FILENAME];
    LONGLONG llMemLength;
    BYTE* pbMemData;
    IUnknown* pStream; // streams are not read: DMUS_OBJ_STREAM is refused
};

// InitAudio's optional parameters are not supported: pass null.
struct DMUS_AUDIOPARAMS;

// ---------------------------------------------------------------------------------------
// Interfaces.

// The DirectMusic object that InitAudio makes or is given; nothing is asked of it.
class IDirectMusic : public IUnknown {
protected:
    ~IDirectMusic() = default;
};

class IDirectMusicSegmentState : public IUnknown {
public:
    // The music time reached in the segment, from 0 to its length; it counts within the
    // current repeat and stands still once the state has stopped or ended.
    virtual HRESULT GetSeek(MUSIC_TIME* seek) = 0;

protected:
    ~IDirectMusicSegmentState() = default;
};

// The music of one MIDI file: all its tracks' events merged in time order. Its length is
// the end of its longest track; repeats play it again from 0 to that length.
class IDirectMusicSegment8 : public IUnknown {
public:
    // Times a play goes round again after the first (DMUS_SEG_REPEAT_INFINITE: forever).
    virtual HRESULT SetRepeats(DWORD repeats) = 0;
    // Where a play starts: 0 up to below the length (DMUS_E_OUT_OF_RANGE otherwise). A play
    // that starts later first sends the programs and controllers set before that point.
    virtual HRESULT SetStartPoint(MUSIC_TIME start) = 0;
    // To an initialised performance or one of its audio paths. The synthesiser holds the
    // whole General MIDI set already, so this only checks what it is given.
    virtual HRESULT Download(IUnknown* audioPath) = 0;

protected:
    ~IDirectMusicSegment8() = default;
};

class IDirectMusicAudioPath : public IUnknown {
public:
    // Only the stage DMUS_PATH_BUFFER, buffer 0, index 0 (object GUID_NULL or
    // GUID_All_Objects) exists: the path's sound buffer, as IID_IDirectSoundBuffer8 or
    // IID_IDirectSoundBuffer. Anything else: DMUS_E_NOT_FOUND.
    virtual HRESULT GetObjectInPath(DWORD performanceChannel, DWORD stage, DWORD buffer,
                                    REFGUID object, DWORD index, REFGUID interfaceId,
                                    void** result) = 0;

protected:
    ~IDirectMusicAudioPath() = default;
};
using IDirectMusicAudioPath8 = IDirectMusicAudioPath;

class IDirectMusicPerformance8 : public IUnknown {
public:
    // Opens the performance. A non-null *directMusic or *directSound is used (with a
    // reference of its own); a null one is made, and handed back with a reference for the
    // caller, which releases it. A made DirectSound object gets `window`'s cooperative
    // level DSSCL_PRIORITY when a window is given. DMUS_E_SYNTHNOTCONFIGURED without a
    // SoundFont, DMUS_E_ALREADY_INITED the second time; on failure nothing is made or kept.
    virtual HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound8** directSound, HWND window,
                              DWORD defaultPathType, DWORD performanceChannels, DWORD flags,
                              DMUS_AUDIOPARAMS* parameters) = 0;
    // Stops every segment, lets go of the DirectMusic and DirectSound objects and ends the
    // paths' sound; the performance can no longer play.
    virtual HRESULT CloseDown() = 0;
    // A new path of its own synthesiser and sound buffer (the SoundFont is read here).
    virtual HRESULT CreateStandardAudioPath(DWORD type, DWORD performanceChannels, BOOL activate,
                                            IDirectMusicAudioPath** path) = 0;
    // Plays a segment from its start point with its repeats, at once, as the one segment
    // of `audioPath` (null: the default path InitAudio was asked for, made on first use): a
    // segment still playing there stops. Names, transitions, `from`, flags and the start
    // time are not supported and not looked at.
    virtual HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition,
                                  DWORD flags, LONGLONG startTime,
                                  IDirectMusicSegmentState** segmentState, IUnknown* from,
                                  IUnknown* audioPath) = 0;
    // Stops, at once, `segmentState`; or without one every state of `segment`; or without
    // either everything. Notes sounding are released. The time and flags are not looked at.
    virtual HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* segmentState,
                         MUSIC_TIME time, DWORD flags) = 0;

protected:
    ~IDirectMusicPerformance8() = default;
};

// Reads Standard MIDI files (format 0 or 1, ticks per quarter note; running status, system
// exclusive messages and tempo changes). Every length is checked against the bytes that are
// there: a track cut short ends where its last whole event ends; a file without a valid
// header, of format 2 or with SMPTE time is refused (DMUS_E_UNSUPPORTED_STREAM). Nothing is
// cached: each call makes a new segment.
class IDirectMusicLoader8 : public IUnknown {
public:
    // A segment from memory: DMUS_OBJ_CLASS (CLSID_DirectMusicSegment) and DMUS_OBJ_MEMORY
    // are needed; the bytes are read during the call and not kept.
    virtual HRESULT GetObject(DMUS_OBJECTDESC* description, REFIID interfaceId, void** result) = 0;
    // A segment from a file: the wide path goes through the file layer's Windows path rules
    // (relative to the current folder). DMUS_E_LOADER_FAILEDOPEN when it cannot be read.
    virtual HRESULT LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                                       void** result) = 0;

protected:
    ~IDirectMusicLoader8() = default;
};

using LPDIRECTMUSIC = IDirectMusic*;
using LPDIRECTMUSICLOADER8 = IDirectMusicLoader8*;
using LPDIRECTMUSICPERFORMANCE8 = IDirectMusicPerformance8*;
using LPDIRECTMUSICSEGMENT8 = IDirectMusicSegment8*;
using LPDIRECTMUSICSEGMENTSTATE = IDirectMusicSegmentState*;
using LPDIRECTMUSICAUDIOPATH8 = IDirectMusicAudioPath8*;
