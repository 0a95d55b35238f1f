// A media file opened for FFmpeg: the file itself behind our own I/O context (no URL, no
// protocol, no second file), read by one of the allowed demuxers.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "dshow/dshow.h"

namespace dshow_internal {

class MediaInput {
public:
    // Opens the file and reads its stream information. Null with *failure VFW_E_NOT_FOUND
    // when the file cannot be opened, VFW_E_UNKNOWN_FILE_TYPE when no allowed demuxer reads
    // it.
    static std::unique_ptr<MediaInput> Open(const std::string& posixPath, HRESULT* failure);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* Format() const { return format_; }
    // The first stream of `type` whose codec can be decoded (cover art is no video), and a
    // decoder context opened for it (owned by the caller); -1 when there is none. Every
    // other stream is discarded from then on.
    int OpenDecoder(AVMediaType type, AVCodecContext** decoder);
    bool HasStream(AVMediaType type) const;

private:
    MediaInput() = default;

    std::FILE* file_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
};

// FFmpeg time `value` in `base` units as 100-nanosecond units.
REFERENCE_TIME ToReferenceTime(std::int64_t value, AVRational base);
// Rounded down: a seek for `time` must not land after it.
std::int64_t FromReferenceTime(REFERENCE_TIME time, AVRational base);

} // namespace dshow_internal
