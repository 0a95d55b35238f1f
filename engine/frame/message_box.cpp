/*
 * Formats the text into a fixed buffer, then shows a box that holds the caller until the user
 * answers. Errors and questions have separate buffers, so neither overwrites the other's text.
 */
#include "frame/message_box.h"

#include <cstdarg>
#include <cstdio>

namespace {

char g_errorBoxText[kMessageBoxTextBytes];
char g_yesNoBoxText[kMessageBoxTextBytes];

} // namespace

void ErrorBox(UINT type, const char* caption, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(g_errorBoxText, sizeof g_errorBoxText, format, arguments);
    va_end(arguments);
    MessageBoxA(nullptr, g_errorBoxText, caption, type);
}

int YesNoBox(const char* caption, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(g_yesNoBoxText, sizeof g_yesNoBoxText, format, arguments);
    va_end(arguments);
    // A box that could not be shown returns 0 and so counts as No.
    return MessageBoxA(nullptr, g_yesNoBoxText, caption, MB_ICONQUESTION | MB_YESNO) == IDYES ? 1
                                                                                              : 0;
}
