// The engine's text log (debug.log): each Log call opens the file, appends its text and
// closes it again, from any thread. Log conventions: a module's start or stop writes a
// banner ("\n" + 46 "=" + " title\n"), detail lines begin with "  ■ ", errors with
// "  エラー : " or "ERROR".
//
// A run starts a new log, but the old file is only deleted once this copy of the program
// is known to go on running: SetLogFile only chooses the file; StartLogFile (or, failing
// that, the first Log call) deletes the old one; DiscardLogFile, for a copy that is refused
// because another is running, forgets the file so that nothing is deleted or written.
#pragma once

// Size of the log path, with the zero.
inline constexpr int kLogPathBytes = 256;

// The log becomes the program's folder (GetExeDirectory) + "\" + `fileName`, to be started
// afresh. Returns 1 when the path was accepted, 0 when `fileName` is null or the path does
// not fit in kLogPathBytes (logging is then off).
int SetLogFile(const char* fileName);

// Deletes the old log file if SetLogFile's fresh start is still pending; otherwise nothing.
void StartLogFile();

// Forgets the log path and its pending fresh start: the file is left alone and logging is
// off.
void DiscardLogFile();

// Appends the printf-formatted text to the log (nothing is added: the format carries its
// own "\n"). Returns 1 when the text was written and the file closed cleanly; 0 when logging
// is off, the file cannot be opened, or writing or closing failed.
[[gnu::format(printf, 1, 2)]] int Log(const char* format, ...);
