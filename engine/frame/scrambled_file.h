// Small scrambled data files (formats/scrambled_file.h): a writer and a reader for a
// program's own data. Both make the program's folder the current directory first, so that
// a relative name reaches the same file whatever a dialog did to the current directory.
#pragma once

#include <cstdint>

#include "frame/progress.h"

// Writes `length` bytes of `data` scrambled into the file (replacing it). The progress
// callback (may be null) gets 0 each time the count of bytes still to write reaches a
// multiple of 65536, 0 at the end included. 1 when the whole file was written; 0 when it
// could not be created or a write failed (no part-written file is left then).
int WriteScrambledFile(const char* fileName, const void* data, std::uint32_t length,
                       ProgressCallback progress);

// Reads the file's data into `buffer` (expectedLength bytes). 1 when the magic matches, the
// stored length equals `expectedLength`, the file holds exactly that many data bytes and
// they were read; else 0 and the buffer is untouched (the data are read and unscrambled
// aside first). The progress callback gets 0 before bytes 0, 65536, 131072, ...
int ReadScrambledFile(const char* fileName, void* buffer, std::uint32_t expectedLength,
                      ProgressCallback progress);
