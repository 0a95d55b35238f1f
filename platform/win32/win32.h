// The Win32 surface the engine calls, implemented on Linux. The engine reaches it through
// this header alone; the topic headers behind it are:
//   win32_types.h     base types, handles and structures
//   win32_kernel.h    errors, virtual memory, system information, kernel objects, the
//                     named mutex, debug output, the C run-time's generator and MulDiv
//   win32_sync.h      threads, events, semaphores, critical sections and waits
//   win32_heap.h      the process heap and local memory handles
//   win32_files.h     files, folders, drives and the program's path
//   win32_modules.h   LoadLibraryA over the built-in modules
//   win32_user.h      window classes, windows, screen metrics, the cursor, message boxes
//   win32_messages.h  messages, the message queue, virtual keys, the list box
//   win32_time.h      the clock, Sleep, the multimedia timer resolution, the local time
//   win32_com.h       COM result codes and initialisation
//   win32_text.h      wide (UTF-16) texts from code-page texts
//   win32_resources.h the program's resources
//   win32_process.h   other programs (CreateProcessA)
//   win32_shell.h     opening files with their handler, special folders, the folder
//                     browser, shell links
//   win32_dialogs.h   the open-file dialog and the colour chooser
//   win32_registry.h  the registry (which Linux does not have)
//
// Only what the engine uses is declared, with the names, constants, structure layouts
// and results the engine relies on. Texts crossing this surface are CP932 (Shift-JIS) bytes,
// as on a Japanese Windows; the implementation converts to UTF-8 at its edges (file names,
// message boxes). A one-line comment marks every place where our behaviour has a limit or
// makes a choice of its own.
#pragma once

#include "win32/win32_types.h"
#include "win32/win32_kernel.h"
#include "win32/win32_sync.h"
#include "win32/win32_heap.h"
#include "win32/win32_files.h"
#include "win32/win32_modules.h"
#include "win32/win32_user.h"
#include "win32/win32_messages.h"
#include "win32/win32_time.h"
#include "win32/win32_com.h"
#include "win32/win32_text.h"
#include "win32/win32_resources.h"
#include "win32/win32_process.h"
#include "win32/win32_shell.h"
#include "win32/win32_dialogs.h"
#include "win32/win32_registry.h"
