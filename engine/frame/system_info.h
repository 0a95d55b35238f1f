// The system-information block that module start-up writes to the log.
#pragma once

#include <string>

#include "frame/module_steps.h"
#include "win32/win32.h"

// Writes the block: a "SystemInfomarion" banner, then the program's folder, the physical
// memory, the Windows version (LogWindowsVersion), the user name, the boot mode and the
// library's build time and date.
void LogSystemInfo();

// A start step only: the block has nothing to stop.
inline constexpr ModuleSteps kSystemInfoModule = {.name = "system information", .start = [] {
                                                      LogSystemInfo();
                                                      return 1;
                                                  }};

// Writes the Windows version lines: the extended version query first, then the plain one,
// else a single "Unknown" line.
void LogWindowsVersion();

// The lines LogWindowsVersion writes for an answer of the version query, or for none (null):
// the "OS" line naming the version, then nine field lines. For a plain answer the extended
// fields must be zero.
std::string DescribeWindowsVersion(const OSVERSIONINFOEXA* info);
