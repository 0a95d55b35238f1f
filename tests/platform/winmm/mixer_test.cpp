// The mixer API over our mixer's own lines: the device's shape as a scan finds it, the
// volume controls read and set through the line gains, and the calls it refuses.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound_stream.h"
#include "dsound/dsound_testing.h"
#include "winmm/winmm.h"
#include "winmm/winmm_testing.h"

namespace {

// Gives each test its own handle on mixer 0. The tests also change line gains and failure switches
// through free functions, outside that handle, so TearDown resets both test layers once the handle
// is closed.
class MixerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mixerOpen(&mixer_, 0, 0, 0, MIXER_OBJECTF_MIXER), 0u); }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body but not TearDown, so the handle may still
        // be null here.
        if (mixer_ != nullptr) {
            mixerClose(mixer_);
        }
        winmm_testing::Reset();
        dsound_testing::Reset();
    }

    // The mixer calls take one object type for handles and device ids alike; the
    // MIXER_OBJECTF_HMIXER flag passed with it says that this one is an open handle.
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

    // dwDestination stays 0, the only destination, so a source query needs just the source's index
    // and a destination query ignores it.
    MIXERLINEA Line(DWORD flags, DWORD source = 0) {
        MIXERLINEA line{};
        line.cbStruct = sizeof(line);
        line.dwSource = source;
        EXPECT_EQ(mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER | flags), 0u);
        return line;
    }
    // Without a query flag the call asks for all of the line's controls. The buffer holds a single
    // one, so this suits lines with exactly one control.
    MIXERCONTROLA Control(const MIXERLINEA& line) {
        MIXERCONTROLA control{};
        MIXERLINECONTROLSA controls{};
        controls.cbStruct = sizeof(controls);
        controls.dwLineID = line.dwLineID;
        controls.cControls = line.cControls;
        controls.cbmxctrl = sizeof(control);
        controls.pamxctrl = &control;
        EXPECT_EQ(mixerGetLineControlsA(Object(), &controls, MIXER_OBJECTF_HMIXER), 0u);
        return control;
    }
    // The result points at the caller's value, which must outlive the mixer call. One channel
    // means that a single value stands for the whole line, and cbDetails is the size of one such
    // value, not of the whole structure.
    static MIXERCONTROLDETAILS Details(DWORD controlId, MIXERCONTROLDETAILS_UNSIGNED* value) {
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof(details);
        details.dwControlID = controlId;
        details.cChannels = 1;
        details.cbDetails = sizeof(*value);
        details.paDetails = value;
        return details;
    }
    DWORD Read(DWORD controlId) {
        // A value that no test expects: a call that reports success without filling in the buffer
        // shows up as 12345.
        MIXERCONTROLDETAILS_UNSIGNED value{12345};
        MIXERCONTROLDETAILS details = Details(controlId, &value);
        EXPECT_EQ(mixerGetControlDetailsA(Object(), &details, MIXER_OBJECTF_HMIXER), 0u);
        return value.dwValue;
    }
    // Hands back the result unchecked, so that the caller decides whether a failure ends the test.
    MMRESULT Write(DWORD controlId, DWORD value) {
        MIXERCONTROLDETAILS_UNSIGNED detail{value};
        MIXERCONTROLDETAILS details = Details(controlId, &detail);
        return mixerSetControlDetails(Object(), &details, MIXER_OBJECTF_HMIXER);
    }

    HMIXER mixer_ = nullptr;
};

TEST_F(MixerTest, ShowsTheSpeakersWithTheWaveSynthesizerAndCdSources) {
    EXPECT_EQ(mixerGetNumDevs(), 1u);
    MIXERCAPSA caps{};
    ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof(caps)), 0u);
    EXPECT_EQ(caps.cDestinations, 1u);
    EXPECT_STREQ(caps.szPname, "Software Mixer");

    const MIXERLINEA speakers = Line(MIXER_GETLINEINFOF_DESTINATION);
    EXPECT_EQ(speakers.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(speakers.cConnections, 3u);
    EXPECT_EQ(speakers.cControls, 1u);
    std::vector<DWORD> types;
    // The speakers' control goes in first and the sources follow in index order; the array of
    // gains below relies on that order.
    std::vector<DWORD> controlIds = {Control(speakers).dwControlID};
    for (DWORD j = 0; j < speakers.cConnections; ++j) {
        const MIXERLINEA source = Line(MIXER_GETLINEINFOF_SOURCE, j);
        EXPECT_NE(source.fdwLine & MIXERLINE_LINEF_SOURCE, 0u);
        types.push_back(source.dwComponentType);
        const MIXERCONTROLA control = Control(source);
        EXPECT_EQ(control.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
        EXPECT_EQ(control.Bounds.dwMinimum, 0u);
        EXPECT_EQ(control.Bounds.dwMaximum, 65535u);
        controlIds.push_back(control.dwControlID);
    }
    EXPECT_EQ(types, (std::vector<DWORD>{MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                                         MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                         MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC}));

    // The controls are the line gains: master, wave, synthesiser, CD.
    const dsound_stream::Line lines[] = {dsound_stream::Line::Master, dsound_stream::Line::Wave,
                                         dsound_stream::Line::Synthesizer,
                                         dsound_stream::Line::CompactDisc};
    const DWORD read[] = {0, 16384, 32768, 49151}; // gains 0, 0.25, 0.5, 0.75 of 65535
    // Each control is checked both ways: a gain set directly is read through the control, then a
    // value written to the control is read as a gain. The reads show rounding to the nearest step:
    // 0.25 * 65535 = 16383.75 gives 16384, and 0.75 * 65535 = 49151.25 gives 49151.
    for (std::size_t k = 0; k < 4; ++k) {
        dsound_stream::SetLineGain(lines[k], 0.25f * static_cast<float>(k));
        EXPECT_EQ(Read(controlIds[k]), read[k]) << k;
        ASSERT_EQ(Write(controlIds[k], 32768), 0u);
        // 32768 / 65535 is about 0.500008, hence the tolerance, yet reading the control back must
        // give exactly 32768.
        EXPECT_NEAR(dsound_stream::GetLineGain(lines[k]), 0.5f, 1e-4f);
        EXPECT_EQ(Read(controlIds[k]), 32768u);
    }
    // A value above the control's maximum is accepted and limited to 65535, which is a gain of
    // exactly 1.
    ASSERT_EQ(Write(controlIds[1], 70000), 0u);
    EXPECT_EQ(Read(controlIds[1]), 65535u);
    EXPECT_EQ(dsound_stream::GetLineGain(dsound_stream::Line::Wave), 1.0f);
}

TEST_F(MixerTest, RefusesWhatItDoesNotHave) {
    HMIXER other = nullptr;
    EXPECT_EQ(mixerOpen(&other, 1, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixerOpen(&other, 0, 1, 0, 0x00010000), MMSYSERR_INVALFLAG); // a callback window
    EXPECT_EQ(mixerOpen(nullptr, 0, 0, 0, 0), MMSYSERR_INVALPARAM);
    // A second open while the fixture's handle is in use succeeds and gives a different handle.
    ASSERT_EQ(mixerOpen(&other, 0, 0, 0, MIXER_OBJECTF_MIXER), 0u);
    EXPECT_NE(other, mixer_);
    EXPECT_EQ(mixerClose(other), 0u);
    // Closing does not clear the variable, so it still holds the old handle. The second close and
    // a line query further down use it as a handle that is no longer valid.
    EXPECT_EQ(mixerClose(other), MMSYSERR_INVALHANDLE);

    MIXERLINEA line{};
    line.cbStruct = sizeof(line);
    // There is one destination, so index 1 is the first that does not exist; likewise source 3
    // below, after sources 0 to 2.
    line.dwDestination = 1;
    EXPECT_EQ(mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER), MIXERR_INVALLINE);
    line.dwDestination = 0;
    line.dwSource = 3;
    EXPECT_EQ(mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE),
              MIXERR_INVALLINE);
    EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(other), &line, MIXER_OBJECTF_HMIXER),
              MMSYSERR_INVALHANDLE);
    // By device id; and a structure of the wrong size.
    EXPECT_EQ(mixerGetLineInfoA(nullptr, &line, MIXER_OBJECTF_MIXER), 0u);
    line.cbStruct = sizeof(line) - 4;
    EXPECT_EQ(mixerGetLineInfoA(nullptr, &line, MIXER_OBJECTF_MIXER), MMSYSERR_INVALPARAM);

    MIXERCONTROLDETAILS_UNSIGNED value{};
    MIXERCONTROLDETAILS details = Details(4, &value);
    EXPECT_EQ(mixerGetControlDetailsA(Object(), &details, MIXER_OBJECTF_HMIXER),
              MIXERR_INVALCONTROL);
    details = Details(0, &value);
    // The buffer size must match the value's type: MIXERCONTROLDETAILS_UNSIGNED is 4 bytes, so 8
    // is refused.
    details.cbDetails = 8;
    EXPECT_EQ(mixerSetControlDetails(Object(), &details, MIXER_OBJECTF_HMIXER),
              MMSYSERR_INVALPARAM);

    // The failure switches, as a machine without a working mixer answers.
    winmm_testing::FailCall(winmm_testing::Call::MixerGetNumDevs);
    winmm_testing::FailCall(winmm_testing::Call::MixerOpen);
    winmm_testing::FailCall(winmm_testing::Call::MixerGetControlDetails);
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    EXPECT_EQ(mixerOpen(&other, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NODRIVER);
    // The variable still held the closed handle, so null here shows that the failed open overwrote
    // it.
    EXPECT_EQ(other, nullptr);
    // Built afresh to undo the wrong size set above, which leaves the failure switch as the reason
    // for the refusal, even on a handle opened before the switch was set.
    details = Details(0, &value);
    EXPECT_EQ(mixerGetControlDetailsA(Object(), &details, MIXER_OBJECTF_HMIXER), MMSYSERR_NODRIVER);
}

} // namespace
