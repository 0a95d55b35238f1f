// The mixer API over our mixer's lines: device 0 has one destination, the speakers (the
// mixer's master gain), with the wave, synthesiser and CD lines as its sources. Each line's
// one volume control is its linear gain, 0 to 65535.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "dsound/dsound_stream.h"
#include "test_failures.h"
#include "winmm/winmm.h"

namespace winmm_internal {
namespace {

// Answers the mixer calls from one fixed table of lines, where an entry's index leads to its line
// id, its control id and the gain behind it. Queries check the caller's structure and the mixer
// object before they fill anything in. Volumes are not stored here: they are read from and written
// to the DirectSound stream layer as gains. The only state kept is the list of open handles, which
// has its own lock.
constexpr DWORD kMaxValue = 65535;
constexpr DWORD kChannels = 2;
constexpr DWORD kDriverVersion = 0x0100;
constexpr char kDeviceName[] = "Software Mixer";
// These masks pick out separate parts of one flags value: the top four bits say what the object
// argument is, the lowest four which query is meant.
constexpr DWORD kObjectTypeMask = 0xF0000000;
constexpr DWORD kQueryMask = 0x0000000F;
constexpr DWORD kCallbackTypeMask = 0x00070000;
// Open handles count up from here; device ids are far below.
constexpr std::uintptr_t kFirstHandle = 0x4D580000;

// One row of the line table: what callers are told about a line, and the stream line whose gain
// its control moves.
struct LineInfo {
    DWORD componentType;
    DWORD targetType;
    const char* shortName;
    const char* name;
    dsound_stream::Line line;
};

// The destination first, then its sources in source order; a line's index is also its
// volume control's id.
constexpr std::array<LineInfo, 4> kLines = {{
    {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_TARGETTYPE_WAVEOUT, "Master", "Master Volume",
     dsound_stream::Line::Master},
    {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_TARGETTYPE_WAVEOUT, "Wave", "Wave",
     dsound_stream::Line::Wave},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERLINE_TARGETTYPE_MIDIOUT, "SW Synth", "SW Synth",
     dsound_stream::Line::Synthesizer},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_TARGETTYPE_AUX, "CD Audio", "CD Audio",
     dsound_stream::Line::CompactDisc},
}};
// The destination at index 0 is not a source, which leaves three.
constexpr DWORD kSourceCount = kLines.size() - 1;
constexpr DWORD kDestinationLineId = 0xFFFF0000;

// Source ids carry the source number in the high word: index 1 gives 0, index 2 gives 0x10000 and
// index 3 gives 0x20000. The destination has an id of its own, so that it differs from source 0.
DWORD LineIdOf(std::size_t index) {
    return index == 0 ? kDestinationLineId : static_cast<DWORD>((index - 1) << 16);
}

// Compares against LineIdOf rather than undoing the shift, so an id with stray low bits, such as
// 0x10001, matches nothing.
std::optional<std::size_t> LineIndexOf(DWORD lineId) {
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        if (LineIdOf(i) == lineId) {
            return i;
        }
    }
    return std::nullopt;
}

struct MixerHandles {
    std::mutex lock;
    std::vector<std::uintptr_t> open;
    // Only counts up, so a closed handle's value is not given to the next open and a stale handle
    // is still recognised as invalid.
    std::uintptr_t next = kFirstHandle;
};

MixerHandles& Handles() {
    static MixerHandles handles;
    return handles;
}

// Takes the handle lock itself, so it must not be called by code that already holds it; the mutex
// is not recursive.
bool IsOpenHandle(std::uintptr_t handle) {
    MixerHandles& handles = Handles();
    std::lock_guard lock(handles.lock);
    return std::find(handles.open.begin(), handles.open.end(), handle) != handles.open.end();
}

// The device named by a call's object and flags: 0 or an MMSYSERR_ code.
MMRESULT CheckObject(HMIXEROBJ object, DWORD flags) {
    const auto value = reinterpret_cast<std::uintptr_t>(object);
    // The same argument is a device id or a handle depending on the flags. As an id only 0 is
    // valid; as a handle it must be in the open list.
    switch (flags & kObjectTypeMask) {
    case MIXER_OBJECTF_MIXER:
        return value == 0 ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
    case MIXER_OBJECTF_HMIXER:
        return IsOpenHandle(value) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}

// Cuts a long name to size - 1 characters. The zeroed last byte is not touched by the copy, so the
// result is always terminated; `size` must be at least 1.
void CopyName(char* to, std::size_t size, const char* from) {
    std::memset(to, 0, size);
    std::strncpy(to, from, size - 1);
}

// The checks shared by reading and setting a volume. `index` is written only on success, and then
// it is a valid position in kLines. One or two channels are accepted, each holding one unsigned
// value.
MMRESULT CheckDetails(const MIXERCONTROLDETAILS* details, std::size_t& index) {
    if (details == nullptr || details->cbStruct != sizeof(MIXERCONTROLDETAILS) ||
        details->paDetails == nullptr ||
        details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->cChannels == 0 ||
        details->cChannels > kChannels || details->cMultipleItems != 0) {
        return MMSYSERR_INVALPARAM;
    }
    // Control ids are table indices, so this bound also keeps the later kLines lookups inside the
    // array.
    if (details->dwControlID >= kLines.size()) {
        return MIXERR_INVALCONTROL;
    }
    index = details->dwControlID;
    return MMSYSERR_NOERROR;
}

} // namespace
} // namespace winmm_internal

using namespace winmm_internal;

UINT mixerGetNumDevs() {
    return ShouldFail(winmm_testing::Call::MixerGetNumDevs) ? 0 : 1;
}

MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD_PTR /*callback*/, DWORD_PTR /*instance*/,
                   DWORD flags) {
    // The out pointer is checked and then cleared ahead of the other checks, so a failed open
    // leaves the caller with a null handle.
    if (mixer == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    *mixer = nullptr;
    // Callbacks are not offered: a request for one is refused instead of being accepted and never
    // called.
    if ((flags & kCallbackTypeMask) != CALLBACK_NULL) {
        return MMSYSERR_INVALFLAG;
    }
    if ((flags & kObjectTypeMask) != MIXER_OBJECTF_MIXER || deviceId != 0) {
        return MMSYSERR_BADDEVICEID;
    }
    if (ShouldFail(winmm_testing::Call::MixerOpen)) {
        return MMSYSERR_NODRIVER;
    }
    MixerHandles& handles = Handles();
    std::lock_guard lock(handles.lock);
    // The number is taken and listed under one lock, so two threads opening at once get different
    // handles.
    const std::uintptr_t handle = handles.next++;
    handles.open.push_back(handle);
    *mixer = reinterpret_cast<HMIXER>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
    MixerHandles& handles = Handles();
    std::lock_guard lock(handles.lock);
    const auto found = std::find(handles.open.begin(), handles.open.end(),
                                 reinterpret_cast<std::uintptr_t>(mixer));
    // Closing twice ends here the second time, as the first close took the handle off the list.
    if (found == handles.open.end()) {
        return MMSYSERR_INVALHANDLE;
    }
    handles.open.erase(found);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, MIXERCAPSA* caps, UINT capsBytes) {
    if (caps == nullptr || capsBytes == 0) {
        return MMSYSERR_INVALPARAM;
    }
    // The argument may be the device id 0 or an open handle; both lead to the same single device.
    if (deviceId != 0 && !IsOpenHandle(deviceId)) {
        return MMSYSERR_BADDEVICEID;
    }
    if (ShouldFail(winmm_testing::Call::MixerGetDevCaps)) {
        return MMSYSERR_NODRIVER;
    }
    // Filled in a zeroed local first, so that a caller with a shorter structure gets a cut copy
    // and nothing is written past its end.
    MIXERCAPSA filled{};
    filled.vDriverVersion = kDriverVersion;
    CopyName(filled.szPname, sizeof(filled.szPname), kDeviceName);
    filled.cDestinations = 1;
    // As much as the caller's structure holds.
    std::memcpy(caps, &filled, std::min<std::size_t>(capsBytes, sizeof(filled)));
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) {
    // A larger structure is accepted, but only the fields of MIXERLINEA are written.
    if (line == nullptr || line->cbStruct < sizeof(MIXERLINEA)) {
        return MMSYSERR_INVALPARAM;
    }
    if (const MMRESULT checked = CheckObject(mixer, flags); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    // Stays 0, the destination's place in the table, unless a source is asked for.
    std::size_t index = 0;
    switch (flags & kQueryMask) {
    case MIXER_GETLINEINFOF_DESTINATION:
        if (line->dwDestination != 0) {
            return MIXERR_INVALLINE;
        }
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        // Must be checked before the addition below: source 2 becomes index 3, the last entry, and
        // source 3 would run past the table.
        if (line->dwDestination != 0 || line->dwSource >= kSourceCount) {
            return MIXERR_INVALLINE;
        }
        index = line->dwSource + 1;
        break;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
    const LineInfo& info = kLines[index];
    // The caller's request and the answer share this structure, so dwSource is overwritten only
    // now that the index has been worked out from it.
    line->dwSource = index == 0 ? 0 : static_cast<DWORD>(index - 1);
    line->dwLineID = LineIdOf(index);
    line->fdwLine = MIXERLINE_LINEF_ACTIVE | (index == 0 ? 0 : MIXERLINE_LINEF_SOURCE);
    line->dwUser = 0;
    line->dwComponentType = info.componentType;
    line->cChannels = kChannels;
    // For the destination this is the number of sources, which lets a caller loop over them;
    // sources have nothing connected to them.
    line->cConnections = index == 0 ? kSourceCount : 0;
    line->cControls = 1;
    CopyName(line->szShortName, sizeof(line->szShortName), info.shortName);
    CopyName(line->szName, sizeof(line->szName), info.name);
    line->Target.dwType = info.targetType;
    line->Target.dwDeviceID = 0;
    line->Target.wMid = 0;
    line->Target.wPid = 0;
    line->Target.vDriverVersion = kDriverVersion;
    CopyName(line->Target.szPname, sizeof(line->Target.szPname), kDeviceName);
    return MMSYSERR_NOERROR;
}

// Describes the single volume control of a line, found by its line id. Only the query for all
// controls is supported, so the caller must ask for exactly one and supply room for it.
MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) {
    if (controls == nullptr || controls->cbStruct != sizeof(MIXERLINECONTROLSA)) {
        return MMSYSERR_INVALPARAM;
    }
    if (const MMRESULT checked = CheckObject(mixer, flags); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    if ((flags & kQueryMask) != MIXER_GETLINECONTROLSF_ALL) {
        return MMSYSERR_NOTSUPPORTED;
    }
    const std::optional<std::size_t> index = LineIndexOf(controls->dwLineID);
    if (!index) {
        return MIXERR_INVALLINE;
    }
    if (controls->cControls != 1 || controls->cbmxctrl < sizeof(MIXERCONTROLA) ||
        controls->pamxctrl == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    if (ShouldFail(winmm_testing::Call::MixerGetLineControls)) {
        return MMSYSERR_NODRIVER;
    }
    MIXERCONTROLA& control = *controls->pamxctrl;
    control = MIXERCONTROLA{};
    control.cbStruct = sizeof(MIXERCONTROLA);
    // This id is what CheckDetails later expects back: the wave line, at index 1, has control 1.
    control.dwControlID = static_cast<DWORD>(*index);
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // Uniform tells the caller that the channels share one value, which matches the single gain
    // kept per line.
    control.fdwControl = MIXERCONTROL_CONTROLF_UNIFORM;
    control.cMultipleItems = 0;
    CopyName(control.szShortName, sizeof(control.szShortName), "Volume");
    CopyName(control.szName, sizeof(control.szName), kLines[*index].name);
    control.Bounds.dwMinimum = 0;
    control.Bounds.dwMaximum = kMaxValue;
    control.Metrics.cSteps = kMaxValue;
    return MMSYSERR_NOERROR;
}

// Reads the line's current gain and reports it as a whole number, the same for every channel asked
// for.
MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    std::size_t index = 0;
    if (const MMRESULT checked = CheckDetails(details, index); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    if (const MMRESULT checked = CheckObject(mixer, flags); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    if ((flags & kQueryMask) != MIXER_GETCONTROLDETAILSF_VALUE) {
        return MMSYSERR_NOTSUPPORTED;
    }
    if (ShouldFail(winmm_testing::Call::MixerGetControlDetails)) {
        return MMSYSERR_NODRIVER;
    }
    const float gain = dsound_stream::GetLineGain(kLines[index].line);
    // Rounding instead of truncating keeps a value stable through a set and a get: 32768 is stored
    // as a gain of about 0.500008 and comes back as 32768. A gain of 0.5 gives 32767.5 and is
    // reported as 32768.
    const auto value = static_cast<DWORD>(std::lround(gain * static_cast<float>(kMaxValue)));
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // Writes as many entries as the caller has channels, which CheckDetails has limited to one or
    // two.
    std::fill_n(values, details->cChannels, MIXERCONTROLDETAILS_UNSIGNED{value});
    return MMSYSERR_NOERROR;
}

// Turns the caller's channel values into one gain for the line. The details are checked before the
// mixer object, so an unknown control is reported even when the handle is bad too.
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    std::size_t index = 0;
    if (const MMRESULT checked = CheckDetails(details, index); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    if (const MMRESULT checked = CheckObject(mixer, flags); checked != MMSYSERR_NOERROR) {
        return checked;
    }
    if ((flags & kQueryMask) != MIXER_SETCONTROLDETAILSF_VALUE) {
        return MMSYSERR_NOTSUPPORTED;
    }
    // One gain per line: channels set apart take the loudest.
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    DWORD value = 0;
    for (DWORD channel = 0; channel < details->cChannels; ++channel) {
        // Each value is capped at 65535 before the comparison, so the gain cannot exceed 1.
        // Channels of 20000 and 70000 give 65535, which is full gain.
        value = std::max(value, std::min(values[channel].dwValue, kMaxValue));
    }
    dsound_stream::SetLineGain(kLines[index].line,
                               static_cast<float>(value) / static_cast<float>(kMaxValue));
    return MMSYSERR_NOERROR;
}
