// The video decoder: frames of one stream through FFmpeg's decoder, one frame of look-ahead,
// and swscale into the layouts of DirectDraw surfaces.

#include <cstdint>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "dshow/dshow_media.h"
#include "media_input.h"

namespace dshow_media {

namespace {

// Reads the packets of one video stream, decodes them one frame ahead and converts the frame taken
// last into the caller's pixel rows. Fill decodes into `next`, PeekTime reads its time, Take moves
// it to `current`, and Convert draws `current` as often as asked. Seek repositions the input and
// empties the look-ahead; the next Fill then drops the frames before the target. The state has no
// lock, so calls on one decoder must not overlap.
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;

// Bgrx32 leaves the switch for the return below, which also covers a value outside the
// enumeration.
AVPixelFormat FormatOf(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb565:
        return AV_PIX_FMT_RGB565LE;
    case PixelLayout::Rgb555:
        return AV_PIX_FMT_RGB555LE;
    case PixelLayout::Bgrx32:
        break;
    }
    return AV_PIX_FMT_BGR0;
}

int BytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::Bgrx32 ? 4 : 2;
}

} // namespace

struct VideoDecoder::State {
    std::unique_ptr<dshow_internal::MediaInput> input;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr; // decoded, not taken yet
    AVFrame* current = nullptr;
    bool hasNext = false;
    bool hasCurrent = false;
    REFERENCE_TIME nextTime = 0;
    REFERENCE_TIME lastTime = -1; // of the frame decoded last, for frames without a time
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;
    // Stands when the stream gives no frame rate: 10000000 / 25 = 400000 units, or 40 ms.
    REFERENCE_TIME frameLength = kUnitsPerSecond / 25;
    REFERENCE_TIME duration = 0;
    // Negative when no seek is pending.
    REFERENCE_TIME seekTarget = -1;
    // Set when the input has no more packets. The codec may still hold frames then, so `ended`
    // follows only after it is drained.
    bool packetsEnded = false;
    bool ended = false;
    int width = 0;
    int height = 0;

    // Each of these calls accepts null, so a state dropped halfway through Open is released the
    // same way. The input is a member and goes after this body, hence after the codec.
    ~State() {
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        av_frame_free(&next);
        av_frame_free(&current);
    }

    // Decodes one frame into `next`; false at the end of the stream.
    bool DecodeOne() {
        while (!ended) {
            // Asks for a frame before feeding: one packet can yield several frames, and EAGAIN
            // means that the codec is ready for another packet.
            const int received = avcodec_receive_frame(codec, next);
            if (received == 0) {
                const std::int64_t stamp = next->best_effort_timestamp;
                nextTime = stamp != AV_NOPTS_VALUE
                               ? dshow_internal::ToReferenceTime(stamp - startTime, timeBase)
                               : lastTime + frameLength;
                // With no earlier frame, lastTime is still -1 and the sum above would give 399999
                // at 25 frames per second, so the first frame starts at 0.
                if (lastTime < 0 && stamp == AV_NOPTS_VALUE) {
                    nextTime = 0;
                }
                lastTime = nextTime;
                return true;
            }
            if (received == AVERROR(EAGAIN) && !packetsEnded) {
                if (av_read_frame(input->Format(), packet) < 0) {
                    packetsEnded = true;
                    // A null packet starts draining: the following receive calls return the frames
                    // the codec still holds, then the end.
                    avcodec_send_packet(codec, nullptr);
                    continue;
                }
                if (packet->stream_index == stream) {
                    avcodec_send_packet(codec, packet); // a damaged packet is skipped
                }
                // av_read_frame hands over a reference with each packet, so packets of other
                // streams must be released too.
                av_packet_unref(packet);
                continue;
            }
            // Reached when the codec is drained, but also on any other receive error; only Seek
            // makes decoding possible again.
            ended = true;
        }
        return false;
    }

    // Makes sure `next` holds the next frame to show (after a seek: the one shown at the
    // target).
    bool Fill() {
        while (!hasNext) {
            if (!DecodeOne()) {
                return false;
            }
            // A frame that ends at or before the seek's target is not shown.
            if (seekTarget >= 0 && nextTime + frameLength <= seekTarget) {
                // For target 1000000 and length 400000, the frame at 400000 ends at 800000 and is
                // dropped; the one at 800000 ends at 1200000 and is kept.
                av_frame_unref(next);
                continue;
            }
            // The target applies only up to the first frame kept; later frames pass unchecked.
            seekTarget = -1;
            hasNext = true;
        }
        return true;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& posixPath, HRESULT* failure) {
    auto state = std::make_unique<State>();
    state->input = dshow_internal::MediaInput::Open(posixPath, failure);
    if (state->input == nullptr) {
        return nullptr;
    }
    *failure = VFW_E_CANNOT_RENDER;
    // From here on every early return reports the failure set above; S_OK replaces it only when
    // all parts exist.
    state->stream = state->input->OpenDecoder(AVMEDIA_TYPE_VIDEO, &state->codec);
    if (state->stream < 0 || state->codec->width <= 0 || state->codec->height <= 0) {
        return nullptr;
    }
    const AVStream* stream = state->input->Format()->streams[state->stream];
    state->timeBase = stream->time_base;
    // Subtracted from each time stamp and added back in Seek, so callers see times counted from
    // the stream's start.
    state->startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    state->width = state->codec->width;
    state->height = state->codec->height;
    const AVRational fps =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (fps.num > 0 && fps.den > 0) {
        // The length is the inverse of the rate: 30000/1001 frames per second give 10000000 * 1001
        // / 30000, rounded to 333667.
        state->frameLength = av_rescale(kUnitsPerSecond, fps.den, fps.num);
    }
    // The stream's own duration goes first, then the container's, which counts in AV_TIME_BASE
    // units. With neither, the duration stays 0.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        state->duration = dshow_internal::ToReferenceTime(stream->duration, stream->time_base);
    } else if (state->input->Format()->duration > 0) {
        state->duration = dshow_internal::ToReferenceTime(state->input->Format()->duration,
                                                          AVRational{1, AV_TIME_BASE});
    }
    state->packet = av_packet_alloc();
    state->next = av_frame_alloc();
    state->current = av_frame_alloc();
    if (state->packet == nullptr || state->next == nullptr || state->current == nullptr) {
        return nullptr;
    }
    *failure = S_OK;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

int VideoDecoder::Width() const {
    return state_->width;
}

int VideoDecoder::Height() const {
    return state_->height;
}

REFERENCE_TIME VideoDecoder::Duration() const {
    return state_->duration;
}

// May read and decode to find the time, but does not consume the frame. At the end `time` is left
// unwritten.
bool VideoDecoder::PeekTime(REFERENCE_TIME* time) {
    if (!state_->Fill()) {
        return false;
    }
    *time = state_->nextTime;
    return true;
}

bool VideoDecoder::Take() {
    State& s = *state_;
    if (!s.Fill()) {
        return false;
    }
    // av_frame_move_ref overwrites its destination without releasing it, so the old picture must
    // go first. When Fill fails, `current` is untouched and Convert keeps drawing the last frame.
    av_frame_unref(s.current);
    av_frame_move_ref(s.current, s.next);
    s.hasNext = false;
    s.hasCurrent = true;
    return true;
}

void VideoDecoder::Convert(void* bits, int pitch, int width, int height, PixelLayout layout) {
    State& s = *state_;
    if (bits == nullptr || width <= 0 || height <= 0) {
        return;
    }
    auto* rows = static_cast<std::uint8_t*>(bits);
    const AVFrame* frame = s.current;
    if (!s.hasCurrent || frame->width <= 0 || frame->height <= 0) {
        // Before the first Take the picture is cleared to zero, row by row, so that bytes between
        // a row's end and the pitch stay as they are.
        for (int y = 0; y < height; ++y) {
            std::memset(rows + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                        static_cast<std::size_t>(width * BytesPerPixel(layout)));
        }
        return;
    }
    // Returns the same context while sizes and formats match; otherwise it frees the old one, so
    // the result must replace the stored pointer.
    s.scaler = sws_getCachedContext(
        s.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
        height, FormatOf(layout), SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        return;
    }
    std::uint8_t* planes[4] = {rows, nullptr, nullptr, nullptr};
    int strides[4] = {pitch, 0, 0, 0};
    sws_scale(s.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

void VideoDecoder::Seek(REFERENCE_TIME time) {
    State& s = *state_;
    if (time < 0) {
        time = 0;
    }
    const std::int64_t stamp = s.startTime + dshow_internal::FromReferenceTime(time, s.timeBase);
    // The upper limit equals the target, so reading resumes at or before it and Fill can decode
    // forward to the exact frame.
    if (avformat_seek_file(s.input->Format(), s.stream, INT64_MIN, stamp, stamp, 0) < 0) {
        av_seek_frame(s.input->Format(), s.stream, stamp, AVSEEK_FLAG_BACKWARD);
    }
    // Also takes the codec out of draining; without this, a seek after the end would yield no
    // frames.
    avcodec_flush_buffers(s.codec);
    av_frame_unref(s.next);
    s.hasNext = false;
    s.packetsEnded = false;
    s.ended = false;
    s.lastTime = -1;
    s.seekTarget = time;
}

} // namespace dshow_media
