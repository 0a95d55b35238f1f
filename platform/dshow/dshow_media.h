// What the multimedia streams (platform/ddraw) share with the filter graph: FFmpeg readers
// of a file's audio and video, and audio heard through the process's one audio renderer.
//
// Files open only through the demuxers that media_input.cpp allows and only as the one
// file named: nothing a file says makes the reader open another file or a URL.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "dshow/dshow.h"

namespace dshow_media {

// The POSIX path of a Windows path (UTF-16, at most MAX_PATH characters before its zero) by
// the file layer's rules; empty for a null path, a longer one, or one with characters CP932
// lacks.
std::string PosixPathFromWide(LPCWSTR path);

// The first audio stream of a file, decoded to interleaved float samples at the stream's own
// rate (above 48000 Hz: 48000), mono as mono and anything wider mixed down to stereo. Not
// thread-safe: its owner serialises the calls.
class AudioDecoder {
public:
    // Null when the file cannot be read: *failure is VFW_E_NOT_FOUND for a file that cannot
    // be opened, VFW_E_UNKNOWN_FILE_TYPE when no allowed demuxer reads it and
    // VFW_E_CANNOT_RENDER when it holds no audio stream that can be decoded.
    static std::unique_ptr<AudioDecoder> Open(const std::string& posixPath, HRESULT* failure);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    DWORD Rate() const;
    WORD Channels() const; // 1 or 2
    REFERENCE_TIME Duration() const;
    bool FileHasVideo() const; // the file also holds a video stream
    // Writes the next `frames` frames; fewer at the end of the stream (then 0 from there on).
    std::size_t Read(float* samples, std::size_t frames);
    // The next Read starts at `time` (clamped to 0..duration), to the sample.
    void Seek(REFERENCE_TIME time);
    // The time of the next frame Read writes.
    REFERENCE_TIME Position() const;

private:
    struct State;
    explicit AudioDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Layouts the video decoder writes, in memory order of a little-endian machine.
enum class PixelLayout {
    Bgrx32, // X8R8G8B8: B, G, R, unused
    Rgb565, // R5G6B5
    Rgb555, // X1R5G5B5
};

// The first video stream of a file, decoded frame by frame. Not thread-safe.
class VideoDecoder {
public:
    // Null as AudioDecoder::Open (VFW_E_CANNOT_RENDER: no video stream that can be decoded).
    static std::unique_ptr<VideoDecoder> Open(const std::string& posixPath, HRESULT* failure);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const;
    int Height() const;
    // The end of the last frame (its time plus one frame's length).
    REFERENCE_TIME Duration() const;
    // The time of the next frame, decoding it when needed; false when no frame is left.
    bool PeekTime(REFERENCE_TIME* time);
    // Makes the next frame the current one; false when no frame is left.
    bool Take();
    // Writes the current frame (black before the first Take) in `layout` into `bits`, rows
    // `pitch` bytes apart, scaled to `width` x `height`.
    void Convert(void* bits, int pitch, int width, int height, PixelLayout layout);
    // The next frame becomes the one shown at `time`: the last whose time is not after it.
    void Seek(REFERENCE_TIME time);

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// An audio decoder heard through the process's audio renderer: a stream buffer on the wave
// line of the DirectSound object that every graph and multimedia stream shares (made at the
// first use, released with the last). Thread-safe; the mixer pulls the samples, so the
// decoder works in the mixer's pull (a pull that meets a seek in progress plays silence
// rather than wait).
class AudioPlayback {
public:
    // Null when the renderer's output cannot be opened (*failure VFW_E_NO_AUDIO_HARDWARE) or
    // the buffer cannot be made. `onEnd`, when given, runs once each time the decoder reaches
    // its end, on the mixer's thread: it must not block or call into DirectSound.
    static std::unique_ptr<AudioPlayback> Create(std::unique_ptr<AudioDecoder> decoder,
                                                 std::function<void()> onEnd, HRESULT* failure);
    ~AudioPlayback(); // stops and lets go of the buffer
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    // Plays from the current position (past the end: silence until moved back).
    void Run();
    // Keeps the position.
    void Stop();
    void Seek(REFERENCE_TIME time);
    REFERENCE_TIME Position();
    REFERENCE_TIME Duration() const;
    DWORD Rate() const;             // of the decoded samples
    HRESULT SetVolume(LONG volume); // hundredths of a dB, as IDirectSoundBuffer::SetVolume
    HRESULT SetPan(LONG pan);
    // The buffer plays at `rate` times the decoded rate (DSERR_INVALIDPARAM outside
    // DirectSound's frequency range).
    HRESULT SetRate(double rate);

private:
    struct State;
    explicit AudioPlayback(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace dshow_media
