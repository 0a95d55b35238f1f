// SystemParametersInfoA: no desktop setting is changed from here.

#include "win32/win32.h"

BOOL SystemParametersInfoA(UINT /*action*/, UINT /*parameter*/, LPVOID /*value*/, UINT /*winIni*/) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
