/*
 * Writes a block about the machine and the build to the log, one fact after another, and adds a
 * line to the start-up text on the way. LogSystemInfo sets the order and calls LogWindowsVersion
 * for the Windows part. That function queries the system and passes the answer, or null, to
 * DescribeWindowsVersion, which only builds text and so can be run on any filled structure.
 */
#include "frame/system_info.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/memory_status.h"
#include "frame/startup_text.h"

namespace {

constexpr int kVersionTextBytes = 256;
constexpr int kUserNameBytes = 512;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// The service-pack text, which a caller's structure need not terminate.
int ServicePackLength(const OSVERSIONINFOEXA& info) {
    // Never more than the field's size, so it can serve as the precision of %.*s, which then reads
    // no byte past the field even without a zero.
    return static_cast<int>(strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
}

// Appends the printf-formatted text to `text`, cut to the length it may hold.
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& text, const char* format, ...) {
    // Holds 1023 characters and the zero; vsnprintf drops what goes beyond.
    char line[kVersionTextBytes * 4];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text += line;
}

} // namespace

std::string DescribeWindowsVersion(const OSVERSIONINFOEXA* info) {
    if (info == nullptr) {
        return "  ■ OS         : Unknown\n";
    }
    // Empty from the start, because some platform cases set only one or two of the three parts;
    // the OS line then shows nothing between its slashes for the others.
    char name[kVersionTextBytes] = {};
    char version[kVersionTextBytes] = {};
    char build[kVersionTextBytes] = {};
    const int major = static_cast<int>(info->dwMajorVersion);
    const int minor = static_cast<int>(info->dwMinorVersion);
    const int buildNumber = static_cast<int>(info->dwBuildNumber);
    const int servicePackLength = ServicePackLength(*info);
    const char* servicePack = info->szCSDVersion;
    // The second character of a 9x service-pack text (" B" for OSR2, " A" for SE).
    const char servicePackLetter = servicePackLength >= 2 ? servicePack[1] : '\0';

    // The default for all platforms; the Win32s case replaces it with a text that carries the
    // build as well.
    std::snprintf(version, sizeof version, "Version %d.%d", major, minor);
    switch (info->dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        std::snprintf(version, sizeof version, "Windows 3.1 ( Build %d %.*s )", buildNumber,
                      servicePackLength, servicePack);
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major == 3) {
            std::snprintf(name, sizeof name, "WindowsNT3.5");
        } else if (major == 4) {
            std::snprintf(name, sizeof name, "WindowsNT4");
        } else if (major == 5 && minor == 0) {
            std::snprintf(name, sizeof name, "Windows2000");
        } else if (major == 5 && minor == 1) {
            std::snprintf(name, sizeof name, "WindowsXP");
        } else if (major == 6) {
            std::snprintf(name, sizeof name, "Windows Vista");
        }
        std::snprintf(build, sizeof build, "( Build %d / %.*s )", buildNumber, servicePackLength,
                      servicePack);
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        // The 9x family is told apart by the minor version alone: 0 is 95, 10 is 98 and 90 is Me.
        if (minor == 0) {
            const bool osr2 = servicePackLetter == 'C' || servicePackLetter == 'B';
            std::snprintf(name, sizeof name, "Windows95%s", osr2 ? " - OSR2 " : "");
        } else if (minor < 90) {
            const bool secondEdition = servicePackLetter == 'A';
            std::snprintf(name, sizeof name, "Windows98%s", secondEdition ? " - SE " : "");
        } else {
            std::snprintf(name, sizeof name, "WindowsMe");
        }
        // On 9x the high word of the build number repeats the version and the low word is the
        // build proper: 0x040A08AE prints as "( Build 1034 / 2222 )". The BuildNumber line further
        // down shows the same value unsplit, as 67766446.
        std::snprintf(build, sizeof build, "( Build %d / %d )",
                      static_cast<int>((info->dwBuildNumber >> 16) & 0xFFFF),
                      static_cast<int>(info->dwBuildNumber & 0xFFFF));
        break;
    default:
        std::snprintf(name, sizeof name, "Windows ( %d )", static_cast<int>(info->dwPlatformId));
        break;
    }

    std::string text;
    AppendFormat(text, "  ■ OS         : %s / %s / %s\n", name, version, build);
    AppendFormat(text, "  \t\tMajorVersion : %d\n", major);
    AppendFormat(text, "  \t\tMinorVersion : %d\n", minor);
    AppendFormat(text, "  \t\tBuildNumber : %d\n", buildNumber);
    AppendFormat(text, "  \t\tPlatformId : %d\n", static_cast<int>(info->dwPlatformId));
    AppendFormat(text, "  \t\tCSDVersion : %.*s\n", servicePackLength, servicePack);
    // These WORD and BYTE fields widen to int in the variadic call, so they match %d without the
    // cast the DWORD fields get.
    AppendFormat(text, "  \t\tServicePackMajor : %d\n", info->wServicePackMajor);
    AppendFormat(text, "  \t\tServicePackMinor : %d\n", info->wServicePackMinor);
    AppendFormat(text, "  \t\tSuiteMask : %d\n", info->wSuiteMask);
    AppendFormat(text, "  \t\tProductType : %d\n", info->wProductType);
    return text;
}

void LogWindowsVersion() {
    // Zeroed, so the extended fields read 0 after the plain form of the query.
    OSVERSIONINFOEXA info = {};
    // The size tells GetVersionExA which form of the structure it is given, so it must be set
    // before each call.
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    bool answered = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != FALSE;
    if (!answered) {
        // The extended structure begins with the fields of the plain one, so the same buffer
        // serves the second try with the smaller size.
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        answered = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != FALSE;
    }
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    Log("%s", DescribeWindowsVersion(answered ? &info : nullptr).c_str());
}

void LogSystemInfo() {
    Log("\n============================================== SystemInfomarion\n");
    DrawStartupText(" -> Check System...");
    Log("  ■ Directory  : %s\n", GetExeDirectory());

    std::size_t totalBytes = 0;
    std::size_t availableBytes = 0;
    GetMemoryStatus(&totalBytes, &availableBytes);
    // Dividing as double keeps the fraction: 1572864 bytes print as 1.500MB.
    Log("  ■ RAM        : Total %.3lfMB / Free %.3lfMB\n",
        static_cast<double>(totalBytes) / kBytesPerMegabyte,
        static_cast<double>(availableBytes) / kBytesPerMegabyte);

    LogWindowsVersion();

    char userName[kUserNameBytes] = {};
    // On input the size of the buffer; GetUserNameA overwrites it with the length it used. When
    // the call fails the line is left out.
    DWORD userNameSize = sizeof userName;
    if (GetUserNameA(userName, &userNameSize)) {
        Log("  ■ User Name  : %s\n", userName);
    }

    switch (GetSystemMetrics(SM_CLEANBOOT)) {
    case 0:
        Log("  ■ Boot Mode  : Normal Boot\n");
        break;
    case 1:
        Log("  ■ Boot Mode  : Safe Mode\n");
        break;
    case 2:
        Log("  ■ Boot Mode  : Safe Mode with Network\n");
        break;
    // A value other than 0, 1 or 2 writes no boot line.
    default:
        break;
    }

    // Both macros are fixed when this source is compiled, so a build that does not recompile it
    // keeps the earlier time and date.
    Log("  ■ Mirel for DX8 (Modified) : Build %s %s\n", __TIME__, __DATE__);
}
