// Lists the entries of a folder with one extension (folders whose names match count too).
#pragma once

// Size of one path slot, with the zero.
inline constexpr int kPathSlotBytes = 256;

// Matches "folder\*.extension". With `slots` null, returns the number of matches. Otherwise
// writes "folder\name" into consecutive slots, at most `slotCount` of them (each cut to
// kPathSlotBytes), and returns the number written. 0 when nothing matches, the folder is
// missing, or the pattern does not fit in kPathSlotBytes.
int EnumerateFiles(const char* folder, const char* extension, char (*slots)[kPathSlotBytes],
                   int slotCount);
