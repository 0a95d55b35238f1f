// The pad recorder: up to 256 channels per pad, each a buffer of frames of the pad's four
// edge masks (pushed, released, held, repeat). UpdatePad stores the masks into every
// recording channel and replaces them from a replaying channel, one frame per call; each
// channel keeps its own frame index, and a channel stops at the frame count (the masks then
// pass through unchanged). Recordings are saved to and loaded from PAD files
// (formats/pad.h) in the program's folder.
#pragma once

#include "frame/input.h"

inline constexpr int kMaxPadChannels = kPadChannels; // 256

// Frees the pad's buffers, then gives each of `channels` channels (more than 256 are cut to
// 256) a zeroed buffer of `frames` frames; every frame index returns to 0 and the record
// flags of those channels are cleared. 0 for a pad outside 0-15, a negative count, more frames
// than a PAD file can hold, or when the memory cannot be had (the pad then has no channels).
int AllocPadRecord(int pad, int channels, int frames);

// Sets the channel's record or replay flag; a non-zero `reset` returns its frame index to 0.
// The Stop calls clear both flags. 0 for a pad outside 0-15 or a channel outside 0-255.
int StartPadRecord(int pad, int channel, int reset);
int StartPadReplay(int pad, int channel, int reset);
int StopPadRecord(int pad, int channel);
int StopPadReplay(int pad, int channel);

// Writes the pad's channels into `fileName` in the program's folder (which becomes the
// current folder). 0 when the file cannot be written whole.
int SavePadRecord(int pad, const char* fileName);
// Reads a PAD file from the program's folder into the pad's channels (as AllocPadRecord with
// the file's counts, then the frames). The file is refused whole, the pad left as it was
// (0), when it cannot be read, does not start with "PAD" and its zero byte, or does not hold
// every frame its header counts.
int LoadPadRecord(int pad, const char* fileName);

// UpdatePad's recorder step for one pad, after its masks are built.
void RunPadRecorder(PadRecord* pad);
