// The two exports every plug-in of ours defines (the ABI in susie/susie.h).
#pragma once

#include "susie/susie.h"

#define VELKAN_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
VELKAN_PLUGIN_EXPORT int IsSupported(LPCSTR fileName, LONG_PTR head);
VELKAN_PLUGIN_EXPORT int GetPicture(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info,
                                    HLOCAL* bits, SusieProgress progress, LONG_PTR data);
}
