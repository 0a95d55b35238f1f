// The MCI module: CD audio, a wave file and a MIDI file through MCI command strings, and the
// notification handler that restarts looping items.

#include "sound/mci.h"

#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/app_settings.h"
#include "sound/audio_mixer.h"

namespace {

constexpr int kReplyBytes = 256;
constexpr int kMaxCdTracks = 126;
constexpr int kCdTableEntries = 128;
constexpr int kSavedPositionBytes = 128;

struct CdTrack {
    int position = 0; // ms
    int length = 0;   // ms
};

// One wave or MIDI file, played through its own alias.
struct MciFile {
    const char* alias;
    const char* type;
    int open = 0;
    int loop = 0;
    int paused = 0;
};

struct MciState {
    // Holds each command as it is sent and the reply it brings back.
    std::array<char, kReplyBytes> reply{};
    int cdPresent = 0;
    int cdPlaying = 0;
    int cdLoop = 0;
    int cdPaused = 0;
    int cdTrackCount = 0;
    int cdFirst = 0;
    int cdLast = 0;
    std::array<char, kSavedPositionBytes> cdSavedPosition{};
    // Entry 0's length is the disc's, entries 1..count the tracks, entry count + 1's position
    // the disc's end.
    std::array<CdTrack, kCdTableEntries> cdTracks{};
    MciFile wave{"wave", "waveaudio"};
    MciFile midi{"midi", "sequencer"};
};

MciState g_mci;

// Formats the command into the reply buffer and sends it there, so that a reply replaces it.
// A command that does not fit is not sent.
[[gnu::format(printf, 1, 0)]] MCIERROR SendFormatted(const char* format, std::va_list arguments,
                                                     char* reply, UINT replyBytes) {
    const int length = std::vsnprintf(g_mci.reply.data(), g_mci.reply.size(), format, arguments);
    if (length < 0 || length >= kReplyBytes) {
        g_mci.reply[0] = '\0';
        return MCIERR_PARAM_OVERFLOW;
    }
    return mciSendStringA(g_mci.reply.data(), reply, replyBytes, GetWindowHandle());
}

[[gnu::format(printf, 1, 2)]] MCIERROR Send(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const MCIERROR result =
        SendFormatted(format, arguments, g_mci.reply.data(), static_cast<UINT>(kReplyBytes));
    va_end(arguments);
    return result;
}

// The same with the reply into `reply` (`replyBytes` long).
[[gnu::format(printf, 3, 4)]] MCIERROR SendInto(char* reply, UINT replyBytes, const char* format,
                                                ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const MCIERROR result = SendFormatted(format, arguments, reply, replyBytes);
    va_end(arguments);
    return result;
}

bool ReplyIs(const char* text) {
    return std::strcmp(g_mci.reply.data(), text) == 0;
}

// MCI answers "stopped"; the first four letters are compared.
bool ReplyIsStop() {
    return std::strncmp(g_mci.reply.data(), "stop", 4) == 0;
}

// The reply's leading decimal digits as a number (0 without, INT_MAX at most).
int ReplyNumber() {
    long long value = 0;
    for (const char* c = g_mci.reply.data(); *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        if (value > INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(value);
}

int TrackEnd(int track) {
    const long long end =
        static_cast<long long>(g_mci.cdTracks[track].position) + g_mci.cdTracks[track].length;
    return end > INT_MAX ? INT_MAX : static_cast<int>(end);
}

void CloseFile(MciFile& file) {
    Send("stop %s", file.alias);
    Send("close %s", file.alias);
    file.open = 0;
    file.loop = 0;
    file.paused = 0;
}

MCIERROR PlayFile(MciFile& file, const char* path, int loop) {
    CloseFile(file);
    // A quote would end the path early and let the rest of it pass as keywords.
    if (path == nullptr || std::strchr(path, '"') != nullptr) {
        return MCIERR_INVALID_FILE;
    }
    if (const MCIERROR opened = Send("open \"%s\" type %s alias %s", path, file.type, file.alias);
        opened != 0) {
        return opened;
    }
    Send("seek %s to start", file.alias);
    const MCIERROR played = Send("play %s notify", file.alias);
    file.open = 1;
    file.loop = loop;
    return played;
}

void PauseFile(MciFile& file) {
    if (file.open == 0) {
        return;
    }
    if (file.paused != 0) {
        Send("seek %s to start", file.alias);
        Send("play %s notify", file.alias);
    } else {
        Send("stop %s", file.alias);
    }
    file.paused = file.paused != 0 ? 0 : 1;
}

// A file that was playing and has stopped: again from the start when it loops, else closed.
// A paused file was stopped on purpose and is left alone.
void NotifyFile(MciFile& file) {
    if (file.open == 0 || file.paused != 0) {
        return;
    }
    Send("status %s mode", file.alias);
    if (!ReplyIsStop()) {
        return;
    }
    if (file.loop != 0) {
        Send("seek %s to start", file.alias);
        Send("play %s notify", file.alias);
    } else {
        CloseFile(file);
    }
}

void NotifyCd() {
    if (g_mci.cdPlaying == 0 || g_mci.cdPaused != 0) {
        return;
    }
    Send("status cdaudio mode");
    if (!ReplyIsStop()) {
        return;
    }
    if (g_mci.cdLoop != 0) {
        PlayCdTracks(g_mci.cdFirst, g_mci.cdLast, 1);
    } else {
        StopCd();
    }
}

} // namespace

int InitializeMci() {
    Send("open cdaudio");
    InitializeAudioMixer();
    return 1;
}

void DestroyMci() {
    StopCd();
    CloseMidiFile();
    CloseWaveFile();
    RestoreMixerVolumes();
    CloseCdAudio();
}

MCIERROR CloseCdAudio() {
    const MCIERROR result = Send("close cdaudio");
    g_mci.cdPlaying = 0;
    g_mci.cdLoop = 0;
    g_mci.cdPaused = 0;
    g_mci.cdFirst = 0;
    g_mci.cdLast = 0;
    return result;
}

MCIERROR OpenCdDoor() {
    if (g_mci.cdPlaying != 0) {
        StopCd();
    }
    const MCIERROR result = Send("set cdaudio door open");
    g_mci.cdLoop = 0;
    g_mci.cdPlaying = 0;
    g_mci.cdPresent = 0;
    g_mci.cdPaused = 0;
    return result;
}

int CloseCdDoor() {
    Send("set cdaudio door closed");
    return ReadCdStatus();
}

int ReadCdStatus() {
    Send("status cdaudio media present");
    g_mci.cdPresent = ReplyIs("true") ? 1 : 0;
    if (g_mci.cdPresent == 0) {
        return 0;
    }
    Send("status cdaudio number of tracks");
    // The table holds the disc's entry, the tracks and the end entry.
    g_mci.cdTrackCount = ReplyNumber() > kMaxCdTracks ? kMaxCdTracks : ReplyNumber();
    Send("set cdaudio time format milliseconds");
    Send("status cdaudio length");
    g_mci.cdTracks[0].length = ReplyNumber();
    for (int track = 1; track <= g_mci.cdTrackCount; ++track) {
        Send("status cdaudio position track %d", track);
        g_mci.cdTracks[track].position = ReplyNumber();
        Send("status cdaudio length track %d", track);
        g_mci.cdTracks[track].length = ReplyNumber();
    }
    g_mci.cdTracks[g_mci.cdTrackCount + 1].position = g_mci.cdTracks[0].length;
    return 1;
}

void PlayCdTracks(int first, int last, int loop) {
    if (g_mci.cdPresent == 0 || first < 1 || last < 1 || first > g_mci.cdTrackCount ||
        last > g_mci.cdTrackCount) {
        return;
    }
    if (g_mci.cdPlaying != 0) {
        StopCd();
    }
    const int from = g_mci.cdTracks[first].position;
    const int to = TrackEnd(last);
    if (Send("play cdaudio from %d to %d notify", from, to) != 0) {
        return;
    }
    g_mci.cdPlaying = 1;
    // An empty range (a last track before the first) ends as soon as it starts: looping it
    // would restart it for ever.
    g_mci.cdLoop = to > from ? loop : 0;
    g_mci.cdPaused = 0;
    g_mci.cdFirst = first;
    g_mci.cdLast = last;
}

void PlayCdAll() {
    PlayCdTracks(1, g_mci.cdTrackCount, 0);
}
void PlayCdAllLoop() {
    PlayCdTracks(1, g_mci.cdTrackCount, 1);
}
void PlayCdTrack(int track) {
    PlayCdTracks(track, track, 0);
}
void PlayCdTrackLoop(int track) {
    PlayCdTracks(track, track, 1);
}
void PlayCdRange(int first, int last) {
    PlayCdTracks(first, last, 0);
}
void PlayCdRangeLoop(int first, int last) {
    PlayCdTracks(first, last, 1);
}

void StopCd() {
    if (g_mci.cdPresent != 0 && g_mci.cdPlaying != 0) {
        Send("stop cdaudio");
        g_mci.cdPlaying = 0;
        g_mci.cdPaused = 0;
    }
}

void PauseCd() {
    if (g_mci.cdPresent == 0 || g_mci.cdPlaying == 0) {
        return;
    }
    if (g_mci.cdPaused == 0) {
        // The position goes straight into its own 128 bytes: a reply too long for them is
        // refused by MCI rather than cut or overrun.
        if (SendInto(g_mci.cdSavedPosition.data(), kSavedPositionBytes,
                     "status cdaudio position") != 0) {
            g_mci.cdSavedPosition[0] = '\0';
        }
        Send("stop cdaudio");
        g_mci.cdPaused = 1;
    } else {
        if (g_mci.cdSavedPosition[0] != '\0') {
            Send("seek cdaudio to %s", g_mci.cdSavedPosition.data());
        }
        // On to the end of the tracks asked for, not of the disc.
        Send("play cdaudio to %d notify", TrackEnd(g_mci.cdLast));
        g_mci.cdPaused = 0;
    }
}

MCIERROR PlayWaveFile(const char* path) {
    return PlayFile(g_mci.wave, path, 0);
}
MCIERROR PlayWaveFileLoop(const char* path) {
    return PlayFile(g_mci.wave, path, 1);
}
void PauseWaveFile() {
    PauseFile(g_mci.wave);
}
void CloseWaveFile() {
    CloseFile(g_mci.wave);
}

MCIERROR PlayMidiFile(const char* path) {
    return PlayFile(g_mci.midi, path, 0);
}
MCIERROR PlayMidiFileLoop(const char* path) {
    return PlayFile(g_mci.midi, path, 1);
}
void PauseMidiFile() {
    PauseFile(g_mci.midi);
}
void CloseMidiFile() {
    CloseFile(g_mci.midi);
}

void MciNotify() {
    NotifyFile(g_mci.midi);
    NotifyFile(g_mci.wave);
    NotifyCd();
}
