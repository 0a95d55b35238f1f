// Hooks that let tests make the DirectX file layer fail where a real machine can. Programs
// never use them. Process-wide; Reset restores all. (Tests give the program "XFILE"
// resources through win32_testing::AddResource.)
#pragma once

#include "dxfile/dxfile.h"

namespace dxfile_testing {

// Calls that can be made to fail.
enum class Call {
    CoCreateInstance,  // REGDB_E_CLASSNOTREG for CLSID_CDirectXFile
    RegisterTemplates, // DXFILEERR_BADVALUE, registering nothing
};

// Makes `call` fail from now on, after `succeedFirst` more calls that succeed.
void FailCall(Call call, int succeedFirst = 0);
// Clears the failures.
void Reset();

} // namespace dxfile_testing
