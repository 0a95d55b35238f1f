/*
 * Checks the text that describes the machine: the Windows version block, the memory figures and
 * the complete log section that combines them. The version tests pass hand-made records to
 * DescribeWindowsVersion and compare the text exactly, so that Windows versions can be covered on
 * a platform that reports none. The log test runs LogSystemInfo in a temporary program folder and
 * matches each line against a pattern, because folder, memory, user and build time differ between
 * runs. It then compares the logged total with GetMemoryStatus.
 */
#include "frame/system_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/memory_status.h"
#include "program_folder.h"
#include "support/file_text.h"

namespace {

OSVERSIONINFOEXA Version(DWORD platform, DWORD major, DWORD minor, DWORD build,
                         const char* servicePack) {
    // Zeroed first, so the service pack numbers, suite mask and product type are 0 unless a test
    // sets them.
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.dwBuildNumber = build;
    // Pads the rest of the field with zeros, but a text that fills the field would get no
    // terminator; the texts passed in here are shorter.
    std::strncpy(info.szCSDVersion, servicePack, sizeof info.szCSDVersion);
    return info;
}

std::string FirstLine(const std::string& text) {
    // The + 1 keeps the newline in the result. Without any newline, npos + 1 wraps to 0 and the
    // result is empty, which fails the comparison.
    return text.substr(0, text.find('\n') + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops the newline, keeps empty lines, and adds no extra line for a newline at the
    // very end.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(WindowsVersionTest, TableOfVersions) {
    struct Case {
        OSVERSIONINFOEXA info;
        const char* osLine;
    };
    // On platform 1 the build number splits into 16-bit halves: 0x040003B6 is 0x0400 and 0x03B6,
    // shown as 1024 / 950. The letter after the space in the service pack text picks the edition,
    // B or C for OSR2 on 4.0 and A for SE on 4.10. A pair without a name, such as 5.2, leaves the
    // name blank but still prints version and build. Platform 0 ignores the version numbers, and
    // an unknown platform prints its id in parentheses.
    const Case cases[] = {
        {Version(2, 5, 1, 2600, "Service Pack 2"),
         "  ■ OS         : WindowsXP / Version 5.1 / ( Build 2600 / Service Pack 2 )\n"},
        {Version(2, 5, 0, 2195, ""),
         "  ■ OS         : Windows2000 / Version 5.0 / ( Build 2195 /  )\n"},
        {Version(2, 4, 0, 1381, "Service Pack 6"),
         "  ■ OS         : WindowsNT4 / Version 4.0 / ( Build 1381 / Service Pack 6 )\n"},
        {Version(2, 3, 51, 1057, ""),
         "  ■ OS         : WindowsNT3.5 / Version 3.51 / ( Build 1057 /  )\n"},
        {Version(2, 6, 0, 6000, ""),
         "  ■ OS         : Windows Vista / Version 6.0 / ( Build 6000 /  )\n"},
        {Version(2, 5, 2, 3790, ""), "  ■ OS         :  / Version 5.2 / ( Build 3790 /  )\n"},
        // 9x: the build text is the two halves of the build number.
        {Version(1, 4, 0, 0x040003B6, " B"),
         "  ■ OS         : Windows95 - OSR2  / Version 4.0 / ( Build 1024 / 950 )\n"},
        {Version(1, 4, 0, 0x040003B6, " C"),
         "  ■ OS         : Windows95 - OSR2  / Version 4.0 / ( Build 1024 / 950 )\n"},
        {Version(1, 4, 0, 0x040003B6, " A"),
         "  ■ OS         : Windows95 / Version 4.0 / ( Build 1024 / 950 )\n"},
        {Version(1, 4, 10, 0x040A08AE, " A "),
         "  ■ OS         : Windows98 - SE  / Version 4.10 / ( Build 1034 / 2222 )\n"},
        {Version(1, 4, 10, 0x040A07CE, " "),
         "  ■ OS         : Windows98 / Version 4.10 / ( Build 1034 / 1998 )\n"},
        {Version(1, 4, 89, 0, ""), "  ■ OS         : Windows98 / Version 4.89 / ( Build 0 / 0 )\n"},
        {Version(1, 4, 90, 0x045A0BB8, " "),
         "  ■ OS         : WindowsMe / Version 4.90 / ( Build 1114 / 3000 )\n"},
        {Version(0, 1, 30, 2, "Win32s"), "  ■ OS         :  / Windows 3.1 ( Build 2 Win32s ) / \n"},
        {Version(3, 2, 0, 100, "CE"), "  ■ OS         : Windows ( 3 ) / Version 2.0 / \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstLine(DescribeWindowsVersion(&c.info)), c.osLine);
    }
}

TEST(WindowsVersionTest, FieldLinesFollowTheOsLine) {
    OSVERSIONINFOEXA info = Version(2, 5, 1, 2600, "Service Pack 3");
    info.wServicePackMajor = 3;
    info.wServicePackMinor = 1;
    // The mask is printed in decimal, so 0x300 appears as 768.
    info.wSuiteMask = 0x300;
    info.wProductType = 1;
    EXPECT_EQ(DescribeWindowsVersion(&info),
              "  ■ OS         : WindowsXP / Version 5.1 / ( Build 2600 / Service Pack 3 )\n"
              "  \t\tMajorVersion : 5\n"
              "  \t\tMinorVersion : 1\n"
              "  \t\tBuildNumber : 2600\n"
              "  \t\tPlatformId : 2\n"
              "  \t\tCSDVersion : Service Pack 3\n"
              "  \t\tServicePackMajor : 3\n"
              "  \t\tServicePackMinor : 1\n"
              "  \t\tSuiteMask : 768\n"
              "  \t\tProductType : 1\n");
}

TEST(WindowsVersionTest, ServicePackTextWithoutTerminatorStopsAtItsField) {
    OSVERSIONINFOEXA info = Version(2, 5, 1, 2600, "");
    // Fills the field to its last byte, leaving no zero to stop at. The service pack number set
    // next lies directly behind it in the structure, so reading on would pick up its bytes.
    std::memset(info.szCSDVersion, 'S', sizeof info.szCSDVersion);
    info.wServicePackMajor = 0x4141; // would show as "AA" after the text
    const std::string text = DescribeWindowsVersion(&info);
    const std::string pack(sizeof info.szCSDVersion, 'S');
    EXPECT_EQ(FirstLine(text),
              "  ■ OS         : WindowsXP / Version 5.1 / ( Build 2600 / " + pack + " )\n");
    // The text appears twice in the description, and the second place must stop at the field's end
    // as well.
    EXPECT_NE(text.find("  \t\tCSDVersion : " + pack + "\n"), std::string::npos);
}

TEST(WindowsVersionTest, NoAnswerIsUnknown) {
    // A null record stands for a failed query and gives this one line, with no field lines after
    // it.
    EXPECT_EQ(DescribeWindowsVersion(nullptr), "  ■ OS         : Unknown\n");
}

TEST(MemoryStatusTest, ReportsPhysicalMemoryAndSkipsNullOutputs) {
    std::size_t total = 0;
    std::size_t available = 0;
    GetMemoryStatus(&total, &available);
    EXPECT_GT(total, 0u);
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);

    std::size_t onlyTotal = 0;
    // Only the total is compared between calls, because available memory can change at any moment.
    GetMemoryStatus(&onlyTotal, nullptr);
    EXPECT_EQ(onlyTotal, total);
    // Has no result to check; it only has to return without writing through either null pointer.
    GetMemoryStatus(nullptr, nullptr);
}

// The platform answers no version query, so the version part is the single "Unknown" line.
TEST(SystemInfoTest, LogsItsLinesInOrder) {
    test_support::ProgramFolder folder;
    // The folder's constructor turned logging off, so a log file must be set before LogSystemInfo;
    // the relative name lands in the program's folder.
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    LogSystemInfo();
    // A missing log becomes an empty text, which then fails on the line count with a readable
    // message instead of throwing.
    const std::string text = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
    const std::vector<std::string> lines = Lines(text);

    // The entries are regular expressions, so each backslash and dot in the folder is escaped:
    // \tmp\a.b becomes \\tmp\\a\.b.
    std::vector<std::string> patterns = {
        "",
        "============================================== SystemInfomarion",
        "  ■ Directory  : " +
            std::regex_replace(folder.WindowsPath(), std::regex(R"([\\.])"), R"(\$&)"),
        R"(  ■ RAM        : Total [0-9]+\.[0-9]{3}MB / Free [0-9]+\.[0-9]{3}MB)",
        "  ■ OS         : Unknown",
    };
    // The user name is written only when the system can name the user.
    const bool hasUser = lines.size() > 5 && lines[5].starts_with("  ■ User Name  : ");
    // The optional line sits at index 5 and moves the later ones down by one, so its pattern has
    // to be added before theirs.
    if (hasUser) {
        patterns.push_back("  ■ User Name  : .+");
    }
    patterns.push_back("  ■ Boot Mode  : Normal Boot");
    // Matches the form of the compiler's __TIME__ and __DATE__, where a day below 10 is padded
    // with a space, hence the blank in [ 1-3].
    patterns.push_back(R"(  ■ Mirel for DX8 \(Modified\) : Build [0-9]{2}:[0-9]{2}:[0-9]{2} )"
                       R"([A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4})");

    // Must stop the test on a mismatch, since the loop uses one index for both lists and the code
    // below reads lines[3].
    ASSERT_EQ(lines.size(), patterns.size()) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i])))
            << "line " << i << ": " << lines[i];
    }
    EXPECT_TRUE(text.ends_with("\n"));

    double total = 0;
    double free = 0;
    ASSERT_EQ(std::sscanf(lines[3].c_str() + lines[3].find("Total"), "Total %lfMB / Free %lfMB",
                          &total, &free),
              2);
    std::size_t totalBytes = 0;
    GetMemoryStatus(&totalBytes, nullptr);
    // The log shows three decimals of a megabyte of 1024 * 1024 bytes, so the parsed value can
    // differ from the exact one by up to 0.001.
    EXPECT_NEAR(total, static_cast<double>(totalBytes) / (1024.0 * 1024.0), 0.001);
    EXPECT_LE(free, total);
}

} // namespace
