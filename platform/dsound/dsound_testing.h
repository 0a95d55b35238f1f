// Hooks that let tests make the DirectSound layer fail where a real machine can, and render
// its output themselves. Programs never use them. Process-wide; Reset restores everything.
#pragma once

#include <cstddef>
#include <vector>

#include "dsound/dsound.h"

namespace dsound_testing {

// Calls that can be made to fail, each from now on until Reset.
enum class Call {
    CoCreateInstance,            // REGDB_E_CLASSNOTREG
    Initialize,                  // DSERR_NODRIVER
    SetCooperativeLevelPriority, // DSERR_GENERIC, for DSSCL_PRIORITY only
    SetCooperativeLevelNormal,   // DSERR_GENERIC, for DSSCL_NORMAL only
    Compact,                     // DSERR_GENERIC
    CreatePrimaryBuffer,         // DSERR_GENERIC
    SetFormat,                   // DSERR_BADFORMAT
    CreateSoundBuffer,           // DSERR_OUTOFMEMORY, secondary buffers
    QueryBuffer8,                // E_NOINTERFACE for IID_IDirectSoundBuffer8
    Lock,                        // DSERR_INVALIDCALL, secondary buffers
};
void FailCall(Call call);

// The output of DirectSound objects initialised from now on: SDL2 (at the start), or
// memory, which plays only as far as Render takes it.
enum class OutputKind { Sdl, Memory };
void SetOutputKind(OutputKind kind);

// The next `frames` frames of a memory output, interleaved left and right at the output's
// rate; empty for an object without one.
std::vector<float> Render(IDirectSound8* directSound, std::size_t frames);
// The rate the object's output runs at (0 for an object not initialised).
DWORD OutputRate(IDirectSound8* directSound);

// No failures, SDL2 output, every line gain 1.
void Reset();

} // namespace dsound_testing
