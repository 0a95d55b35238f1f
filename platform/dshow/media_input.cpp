// Opening media files for FFmpeg: our own I/O over the one file named, and a short list of
// demuxers for the formats a program plays (the others, and every demuxer that opens further
// files or URLs, never see a file from outside).

#include "media_input.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mathematics.h>
}

namespace dshow_internal {
namespace {

constexpr char kAllowedDemuxers[] = "wav,w64,aiff,au,caf,mp3,ogg,flac,mov,matroska,avi,asf,nut";
constexpr int kIoBufferBytes = 32768;

// FFmpeg reports what fails through our results, not on stderr.
void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    const std::size_t got =
        std::fread(buffer, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(opaque));
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<std::FILE*>(opaque);
    if ((whence & AVSEEK_SIZE) != 0) {
        const long at = std::ftell(file);
        if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) {
            return -1;
        }
        const long size = std::ftell(file);
        std::fseek(file, at, SEEK_SET);
        return size;
    }
    whence &= ~AVSEEK_FORCE;
    if (std::fseek(file, static_cast<long>(offset), whence) != 0) {
        return -1;
    }
    return std::ftell(file);
}

// A demuxer that asks for another file (a play list, a reference movie) gets none.
int RefuseNestedOpen(AVFormatContext* /*format*/, AVIOContext** /*io*/, const char* /*url*/,
                     int /*flags*/, AVDictionary** /*options*/) {
    return AVERROR(EPERM);
}

// A stream of `type` that plays: cover art stored as a video stream is a picture, not video.
bool IsPlayable(const AVStream* stream, AVMediaType type) {
    return stream->codecpar->codec_type == type &&
           (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
}

} // namespace

std::unique_ptr<MediaInput> MediaInput::Open(const std::string& posixPath, HRESULT* failure) {
    QuietLibraryLog();
    std::unique_ptr<MediaInput> input(new MediaInput());
    input->file_ = posixPath.empty() ? nullptr : std::fopen(posixPath.c_str(), "rb");
    if (input->file_ == nullptr) {
        *failure = VFW_E_NOT_FOUND;
        return nullptr;
    }
    *failure = VFW_E_UNKNOWN_FILE_TYPE;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) {
        return nullptr;
    }
    input->io_ =
        avio_alloc_context(buffer, kIoBufferBytes, 0, input->file_, ReadPacket, nullptr, SeekFile);
    if (input->io_ == nullptr) {
        av_free(buffer);
        return nullptr;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
        return nullptr;
    }
    format->pb = input->io_;
    format->io_open = RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kAllowedDemuxers, 0);
    const int opened = avformat_open_input(&format, posixPath.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        return nullptr; // avformat_open_input freed the context
    }
    input->format_ = format;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        return nullptr;
    }
    *failure = S_OK;
    return input;
}

MediaInput::~MediaInput() {
    if (format_ != nullptr) {
        avformat_close_input(&format_);
    }
    if (io_ != nullptr) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

int MediaInput::OpenDecoder(AVMediaType type, AVCodecContext** decoder) {
    *decoder = nullptr;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream* stream = format_->streams[i];
        if (!IsPlayable(stream, type)) {
            continue;
        }
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (codec == nullptr) {
            continue;
        }
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (context == nullptr) {
            return -1;
        }
        // One thread: the decoder runs inside the caller's own call (the mixer's pull, a
        // frame update), never on threads of its own.
        context->thread_count = 1;
        if (avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
            avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            continue;
        }
        for (unsigned j = 0; j < format_->nb_streams; ++j) {
            format_->streams[j]->discard = j == i ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        }
        *decoder = context;
        return static_cast<int>(i);
    }
    return -1;
}

bool MediaInput::HasStream(AVMediaType type) const {
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (IsPlayable(format_->streams[i], type)) {
            return true;
        }
    }
    return false;
}

REFERENCE_TIME ToReferenceTime(std::int64_t value, AVRational base) {
    return av_rescale_q(value, base, AVRational{1, 10000000});
}

std::int64_t FromReferenceTime(REFERENCE_TIME time, AVRational base) {
    return av_rescale_q_rnd(time, AVRational{1, 10000000}, base, AV_ROUND_DOWN);
}

} // namespace dshow_internal
