// LZSS coding: a 4096-byte ring dictionary (zero-filled, first write at 4080), matches of
// 3-18 bytes given as absolute ring positions, one flag byte (LSB first, 1 = literal)
// ahead of every eight items. The stream carries no length and no end marker: the
// unpacked size comes from the container.
//
// Thread safety: both may run on any number of threads at once. The decoder needs no state
// beyond its output; the encoder's ring and match tree are a work area of each thread's own.
#pragma once

#include "frame/progress.h"
#include "win32/win32.h"

// Unpacks `packed` (packedSize bytes) into the caller's buffer *out (at least `size`
// bytes, not overlapping `packed`; the pointer itself is not changed). Matches are copied
// from the output written so far, in whole words where they do not overlap. Never reads
// beyond packedSize bytes nor writes beyond `size` bytes. Returns 1 when exactly `size`
// bytes were produced (packed bytes after the item completing them are ignored); 0 when
// size <= 0 (nothing touched) or when the packed bytes end first (the bytes produced so far
// stay in the buffer; up to 32 bytes after them may have been written too).
// Corrupt data gives wrong bytes, never an error. `progress` (may be null) is called
// with 0 at the start, after each item and every 65536 copied match bytes.
int DecodeLzss(const BYTE* packed, DWORD packedSize, BYTE** out, int size,
               ProgressCallback progress);

// Packs `size` bytes of `in`. On success stores in *out a VirtualAlloc buffer of
// (size - 8) rounded up to 4096 bytes, in *packedSize the packed length (below size - 8)
// and returns 1; free the buffer with VirtualFree(MEM_RELEASE). Fails with 0 and *out
// null (nothing left allocated) when the input is empty, when the packed form reaches
// size - 8 bytes (so an input of 8 bytes or fewer always fails; *packedSize then holds
// the count reached) or when the output buffer cannot be had (*packedSize 0).
// `progress` (may be null) is called with 0 during the work.
int EncodeLzss(const BYTE* in, BYTE** out, int size, DWORD* packedSize, ProgressCallback progress);
