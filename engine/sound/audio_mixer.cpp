// The MCI module's mixer volumes: the speakers' volume and the wave-out, synthesiser and CD
// sources connected to the speakers, found on the first mixer device.

#include "sound/audio_mixer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "frame/log.h"
#include "winmm/winmm.h"

namespace {

constexpr DWORD kMaxVolume = 65535;
// More controls than any line of a real device has: a larger count is not asked for.
constexpr DWORD kMaxLineControls = 64;

struct MixerVolume {
    int supported = 0;
    int startVolume = 0;
    MIXERCONTROLA control{};
    MIXERCONTROLDETAILS details{}; // one channel, pointing at `value`
    MIXERCONTROLDETAILS_UNSIGNED value{};
    MIXERLINEA line{}; // the line the control was found on
};

struct MixerState {
    int ready = 0;
    std::array<MixerVolume, kMixerEntries> entries{};
};

MixerState g_mixer;

// Closes a mixer handle when it goes out of scope.
class OpenMixer {
public:
    OpenMixer() { opened_ = mixerOpen(&mixer_, 0, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR; }
    ~OpenMixer() {
        if (opened_) {
            mixerClose(mixer_);
        }
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    bool Opened() const { return opened_; }
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

private:
    HMIXER mixer_ = nullptr;
    bool opened_ = false;
};

// The line's first volume control whose value can be read goes into entry k, with the
// line and the value read: 1; 0 when the line has none.
int FindVolumeControl(const OpenMixer& mixer, const MIXERLINEA& line, int k) {
    if (line.cControls == 0 || line.cControls > kMaxLineControls) {
        return 0;
    }
    std::vector<MIXERCONTROLA> controls(line.cControls);
    MIXERLINECONTROLSA query{};
    query.cbStruct = sizeof(query);
    query.dwLineID = line.dwLineID;
    query.cControls = line.cControls;
    query.cbmxctrl = sizeof(MIXERCONTROLA);
    query.pamxctrl = controls.data();
    if (mixerGetLineControlsA(mixer.Object(), &query,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL) !=
        MMSYSERR_NOERROR) {
        return 0;
    }
    for (const MIXERCONTROLA& control : controls) {
        if (control.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) {
            continue;
        }
        MIXERCONTROLDETAILS_UNSIGNED value{};
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof(details);
        details.dwControlID = control.dwControlID;
        details.cChannels = 1;
        details.cMultipleItems = control.cMultipleItems;
        details.cbDetails = sizeof(value);
        details.paDetails = &value;
        if (mixerGetControlDetailsA(mixer.Object(), &details,
                                    MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) ==
            MMSYSERR_NOERROR) {
            MixerVolume& entry = g_mixer.entries[k];
            entry.control = control;
            entry.line = line;
            entry.value = value;
            entry.details = details;
            entry.details.paDetails = &entry.value;
            return 1;
        }
    }
    return 0;
}

// A line of the device, or false.
bool LineInfo(const OpenMixer& mixer, DWORD destination, DWORD source, DWORD query,
              MIXERLINEA& line) {
    line = MIXERLINEA{};
    line.cbStruct = sizeof(line);
    line.dwDestination = destination;
    line.dwSource = source;
    if (mixerGetLineInfoA(mixer.Object(), &line, MIXER_OBJECTF_HMIXER | query) !=
        MMSYSERR_NOERROR) {
        return false;
    }
    line.szName[sizeof(line.szName) - 1] = '\0';
    line.szShortName[sizeof(line.szShortName) - 1] = '\0';
    return true;
}

// The entry a source of the speakers feeds, or -1.
int EntryOfSource(DWORD componentType) {
    switch (componentType) {
    case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
        return kMixerWaveOut;
    case MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER:
        return kMixerSynthesizer;
    case MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC:
        return kMixerCdAudio;
    default:
        return -1;
    }
}

void ScanSources(const OpenMixer& mixer, const MIXERLINEA& speakers) {
    static constexpr const char* kSupportedLines[kMixerEntries] = {
        nullptr,
        "            ・WAVE OUTボリュームコントロールをサポート\n",
        "            ・SYNTHESIZERボリュームコントロールをサポート\n",
        "            ・ANALOG-CDAUDIOボリュームコントロールをサポート\n",
    };
    for (DWORD j = 0; j < speakers.cConnections; ++j) {
        MIXERLINEA source{};
        if (!LineInfo(mixer, speakers.dwDestination, j, MIXER_GETLINEINFOF_SOURCE, source)) {
            continue;
        }
        // Each entry takes the first source of its kind that has a volume control.
        const int k = EntryOfSource(source.dwComponentType);
        if (k < 0 || g_mixer.entries[k].supported != 0 ||
            FindVolumeControl(mixer, source, k) == 0) {
            continue;
        }
        g_mixer.entries[k].supported = 1;
        Log("%s", kSupportedLines[k]);
    }
}

void ScanDevice(const OpenMixer& mixer) {
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(0, &caps, sizeof(caps)) != MMSYSERR_NOERROR) {
        Log("  ミキサーデバイス情報の取得に失敗\n");
        return;
    }
    for (DWORD i = 0; i < caps.cDestinations; ++i) {
        MIXERLINEA destination{};
        if (!LineInfo(mixer, i, 0, MIXER_GETLINEINFOF_DESTINATION, destination)) {
            continue;
        }
        Log("    ○デバイスNo.%02u \"%s\" [%s]\n", static_cast<unsigned>(i), destination.szName,
            destination.szShortName);
        if (destination.dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS) {
            continue;
        }
        Log("       スピーカーに接続\n");
        // The last speaker destination with a volume control is the one kept.
        if (FindVolumeControl(mixer, destination, kMixerSpeaker) == 0) {
            continue;
        }
        g_mixer.entries[kMixerSpeaker].supported = 1;
        Log("       ライン出力をサポート\n");
        ScanSources(mixer, destination);
    }
}

bool ValidEntry(int k) {
    return k >= 0 && k < kMixerEntries;
}

} // namespace

int InitializeAudioMixer() {
    Log("\n============================================== Initialize Audio Mixer\n");
    g_mixer.ready = 0;
    g_mixer.entries = {};
    const UINT devices = mixerGetNumDevs();
    if (devices == 0) {
        Log("  エラー : ミキサーデバイスがありません\n");
        return 0;
    }
    Log("  ■ ミキサーデバイス数 %u\n", devices);
    {
        const OpenMixer mixer;
        if (!mixer.Opened()) {
            Log("  エラー : ミキサーデバイスのオープンに失敗\n");
            return 0;
        }
        ScanDevice(mixer);
    }
    for (MixerVolume& entry : g_mixer.entries) {
        entry.startVolume = static_cast<int>(entry.value.dwValue);
    }
    g_mixer.ready = 1;
    return 1;
}

void RestoreMixerVolumes() {
    if (g_mixer.ready == 0) {
        return;
    }
    for (int k = 0; k < kMixerEntries; ++k) {
        if (g_mixer.entries[k].supported != 0) {
            SetMixerVolume(g_mixer.entries[k].startVolume, k);
        }
    }
    g_mixer.ready = 0;
}

int SetMixerVolume(int value, int k) {
    if (g_mixer.ready == 0 || !ValidEntry(k) || g_mixer.entries[k].supported == 0) {
        return 0;
    }
    const OpenMixer mixer;
    if (!mixer.Opened()) {
        return 0;
    }
    MixerVolume& entry = g_mixer.entries[k];
    // The control is looked for again on its line; when it is gone, nothing is set.
    const MIXERLINEA line = entry.line;
    if (FindVolumeControl(mixer, line, k) == 0) {
        return 0;
    }
    entry.value.dwValue = value < 0 ? 0 : std::min(static_cast<DWORD>(value), kMaxVolume);
    return mixerSetControlDetails(mixer.Object(), &entry.details,
                                  MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
                   MMSYSERR_NOERROR
               ? 1
               : 0;
}

int GetMixerStartVolume(int k) {
    return ValidEntry(k) ? g_mixer.entries[k].startVolume : 0;
}
