// OutputDebugStringA: there is no debugger channel, so the text goes to stderr.

#include <cstdio>
#include <string>

#include "win32/platform_text.h"
#include "win32/win32.h"

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) {
        return;
    }
    const std::string utf8 = win32_internal::Cp932ToUtf8(text);
    std::fputs(utf8.c_str(), stderr);
    std::fflush(stderr);
}
