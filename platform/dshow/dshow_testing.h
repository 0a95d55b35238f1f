// Hooks that let tests make the DirectShow layer fail where a real machine can, and reach the
// audio renderer's DirectSound object to render its output. Programs never use them.
// Process-wide; Reset restores everything.
#pragma once

#include "dshow/dshow.h"
#include "dsound/dsound.h"

namespace dshow_testing {

// Calls that can be made to fail, each from now on until Reset.
enum class Call {
    CreateFilterGraph, // CoCreateInstance(CLSID_FilterGraph): REGDB_E_CLASSNOTREG
    QueryBasicAudio,   // QueryInterface(IID_IBasicAudio) of a graph: E_NOINTERFACE
    SetNotifyWindow,   // E_INVALIDARG
};
void FailCall(Call call);

// The DirectSound object of the audio renderer while a graph or a multimedia stream holds it
// (no reference added), else null. With dsound_testing's memory output chosen before it was
// made, dsound_testing::Render(RendererDirectSound(), n) plays what the graphs play.
IDirectSound8* RendererDirectSound();

// No failures.
void Reset();

} // namespace dshow_testing
