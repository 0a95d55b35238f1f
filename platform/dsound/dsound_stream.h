// How other audio reaches the mixer: secondary buffers whose samples come from a stream
// (a synthesiser, a decoder) instead of their own memory, and the mixer's lines.
//
// A stream buffer is an IDirectSoundBuffer8 like any other for Play, Stop, GetStatus,
// SetVolume, SetPan, SetFrequency, SetFX and GetObjectInPath. It has no memory of its own:
// Lock, Unlock, SetCurrentPosition, GetCurrentPosition and position notifications give
// DSERR_INVALIDCALL. Play (looping or not) pulls from the source; Stop stops pulling; the
// buffer stops by itself once the source has ended and the mixer has played its last frame.
#pragma once

#include <cstddef>
#include <memory>

#include "dsound/dsound.h"

namespace dsound_stream {

class Source {
public:
    virtual ~Source() = default;
    // Writes the next `frames` frames of interleaved float samples (the buffer's channels,
    // nominally within [-1, 1]) and returns how many it wrote; fewer means the stream has
    // ended (the rest is silence, and Read is not called again). A source that has nothing
    // ready yet writes silence and returns `frames`. Called on the mixer's thread with the
    // mixer's lock held: it must not block, and must not call into this layer.
    virtual std::size_t Read(float* samples, std::size_t frames) = 0;
};

// The lines of the mixer, as a mixer device shows them: master (every output), wave
// (DirectSound buffers), synthesiser and CD audio.
enum class Line { Master, Wave, Synthesizer, CompactDisc };

// A line's linear gain, from 0 to 1 (1 at the start); process-wide, for every output.
void SetLineGain(Line line, float gain);
float GetLineGain(Line line);

// A stream buffer on `line` (Wave, Synthesizer or CompactDisc). `description` is checked
// as for CreateSoundBuffer except for its size: dwBufferBytes is not looked at. The format
// gives the channels (1 or 2) and the rate; its bits are not used.
HRESULT CreateStreamBuffer(IDirectSound8* directSound, const DSBUFFERDESC& description,
                           std::shared_ptr<Source> source, Line line, IDirectSoundBuffer8** buffer);

} // namespace dsound_stream
