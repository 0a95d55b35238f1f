// Hooks that let tests make the DirectDraw and multimedia stream layer fail where a real
// machine can. Programs never use them. Process-wide; Reset restores everything.
#pragma once

#include "ddraw/amstream.h"
#include "ddraw/ddraw.h"

namespace ddraw_testing {

// Calls that can be made to fail, each from now on until Reset.
enum class Call {
    CreateDirectDraw,       // CoCreateInstance(CLSID_DirectDraw): REGDB_E_CLASSNOTREG
    Initialize,             // IDirectDraw::Initialize: E_FAIL
    SetCooperativeLevel,    // E_FAIL
    CreateMultiMediaStream, // CoCreateInstance(CLSID_AMMultiMediaStream): REGDB_E_CLASSNOTREG
    AddAudioStream,         // AddMediaStream(MSPID_PrimaryAudio): VFW_E_NO_AUDIO_HARDWARE
    CreateSample,           // E_OUTOFMEMORY
};
void FailCall(Call call);

// No failures.
void Reset();

} // namespace ddraw_testing
