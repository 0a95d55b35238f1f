// The audio decoder: packets of one stream through FFmpeg's decoder and resampler into
// interleaved float frames, with seeks to the sample.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "dshow/dshow_media.h"
#include "media_input.h"

namespace dshow_media {

namespace {
// Pulls float samples out of one audio stream. Open picks the stream, fixes the output rate and
// channel count and builds the resampler; Read copies from the pending buffer and calls DecodeMore
// whenever it is empty, which moves packets through the decoder, Convert and, after a seek,
// CutToTarget. Seek repositions the file and resets the decoder, the resampler and both end flags,
// leaving seekTarget for the next decoded frame to meet. Nothing here locks, so calls on one
// decoder must not overlap.
constexpr int kHighestRate = 48000;
constexpr std::int64_t kUnitsPerSecond = 10000000;
} // namespace

struct AudioDecoder::State {
    std::unique_ptr<dshow_internal::MediaInput> input;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0; // in timeBase
    DWORD rate = 0;
    WORD channels = 0;
    REFERENCE_TIME duration = 0;
    bool hasVideo = false;

    // Converted frames not handed out yet, from pendingAt (in samples).
    std::vector<float> pending;
    std::size_t pendingAt = 0;
    std::int64_t position = 0;    // the frame the next Read writes
    std::int64_t seekTarget = -1; // after a seek: the frame the first decoded frame is cut to
    // Set when the file gives no more packets; ended follows later, after the decoder and the
    // resampler have given up what they held.
    bool packetsEnded = false;
    bool ended = false;

    // Runs before the members are destroyed, so the codec is freed while input is still open. The
    // free calls accept null, which a State left half built by Open relies on.
    ~State() {
        swr_free(&resampler);
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    bool MakeResampler() {
        // Seek calls this too: a new context drops the samples that the old one still held from
        // before the jump.
        swr_free(&resampler);
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels);
        const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT,
                                             static_cast<int>(rate), &codec->ch_layout,
                                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        return made >= 0 && swr_init(resampler) >= 0;
    }

    std::size_t PendingFrames() const { return (pending.size() - pendingAt) / channels; }

    // Appends what the resampler makes of `decoded` (null: what it still holds).
    void Convert(const AVFrame* decoded) {
        const int inputFrames = decoded != nullptr ? decoded->nb_samples : 0;
        // An upper bound that includes samples the resampler already holds; pending grows by it
        // and is then trimmed to what really came.
        const int room = swr_get_out_samples(resampler, inputFrames);
        if (room <= 0) {
            return;
        }
        const std::size_t base = pending.size();
        pending.resize(base + static_cast<std::size_t>(room) * channels);
        auto* out = reinterpret_cast<std::uint8_t*>(pending.data() + base);
        const int got = swr_convert(
            resampler, &out, room,
            decoded != nullptr ? const_cast<const std::uint8_t**>(decoded->extended_data) : nullptr,
            inputFrames);
        pending.resize(base + static_cast<std::size_t>(std::max(got, 0)) * channels);
    }

    // After a seek the decoder resumes at a packet at or before the target: the frames
    // before the target are dropped.
    void CutToTarget(const AVFrame* decoded, std::size_t firstNew) {
        if (seekTarget < 0) {
            return;
        }
        const std::int64_t target = seekTarget;
        // Cleared first, so that the early returns below end the cutting; it is set again only if
        // this frame did not reach the target.
        seekTarget = -1;
        // Without a time stamp the distance is unknown, so nothing is cut.
        if (decoded->best_effort_timestamp == AV_NOPTS_VALUE) {
            return;
        }
        const std::int64_t start = av_rescale_q(decoded->best_effort_timestamp - startTime,
                                                timeBase, AVRational{1, static_cast<int>(rate)});
        // In output frames: with the target at 48000 and this frame starting at 47000, 1000 must
        // go. If it gave 1024, the last 24 are kept; if it gave 600, all go and the next frame is
        // measured by its own time stamp.
        const std::int64_t drop = target - start;
        if (drop <= 0) {
            return;
        }
        const std::size_t have = (pending.size() - firstNew) / channels;
        const std::size_t cut = static_cast<std::size_t>(std::min<std::int64_t>(drop, have));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(firstNew),
                      pending.begin() + static_cast<std::ptrdiff_t>(firstNew + cut * channels));
        // The rest of the gap lies in frames still to come.
        if (static_cast<std::int64_t>(cut) < drop) {
            seekTarget = target;
        }
    }

    // Decodes until there are converted frames to hand out or the stream has ended.
    void DecodeMore() {
        // Throws away whatever is left, so callers must have used up pending first, as Read does.
        pending.clear();
        pendingAt = 0;
        while (PendingFrames() == 0 && !ended) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                const std::size_t firstNew = pending.size();
                Convert(frame);
                CutToTarget(frame, firstNew);
                av_frame_unref(frame);
                continue;
            }
            // The decoder wants input. Once packetsEnded is set, this answer or any other error
            // falls through to the end.
            if (received == AVERROR(EAGAIN) && !packetsEnded) {
                if (av_read_frame(input->Format(), packet) < 0) {
                    packetsEnded = true;
                    avcodec_send_packet(codec, nullptr); // drain the decoder
                    continue;
                }
                if (packet->stream_index == stream) {
                    avcodec_send_packet(codec, packet); // a damaged packet is skipped
                }
                av_packet_unref(packet);
                continue;
            }
            // The decoder is drained (or has failed for good): the resampler gives its tail.
            Convert(nullptr);
            ended = true;
        }
    }
};

AudioDecoder::AudioDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
AudioDecoder::~AudioDecoder() = default;

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& posixPath, HRESULT* failure) {
    auto state = std::make_unique<State>();
    state->input = dshow_internal::MediaInput::Open(posixPath, failure);
    if (state->input == nullptr) {
        return nullptr;
    }
    *failure = VFW_E_CANNOT_RENDER;
    state->stream = state->input->OpenDecoder(AVMEDIA_TYPE_AUDIO, &state->codec);
    if (state->stream < 0 || state->codec->sample_rate <= 0 ||
        state->codec->ch_layout.nb_channels <= 0) {
        return nullptr;
    }
    const AVStream* stream = state->input->Format()->streams[state->stream];
    state->timeBase = stream->time_base;
    state->startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Rates above the cap are resampled down, so 96000 becomes 48000; 44100 stays as it is.
    state->rate = static_cast<DWORD>(std::min(state->codec->sample_rate, kHighestRate));
    state->channels = state->codec->ch_layout.nb_channels == 1 ? 1 : 2;
    // The stream's own length is preferred to the container's. With neither, duration stays 0 and
    // Seek clamps each target to the start.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        state->duration = dshow_internal::ToReferenceTime(stream->duration, stream->time_base);
    } else if (state->input->Format()->duration > 0) {
        state->duration = dshow_internal::ToReferenceTime(state->input->Format()->duration,
                                                          AVRational{1, AV_TIME_BASE});
    }
    state->hasVideo = state->input->HasStream(AVMEDIA_TYPE_VIDEO);
    state->packet = av_packet_alloc();
    state->frame = av_frame_alloc();
    if (state->packet == nullptr || state->frame == nullptr || !state->MakeResampler()) {
        return nullptr;
    }
    *failure = S_OK;
    return std::unique_ptr<AudioDecoder>(new AudioDecoder(std::move(state)));
}

DWORD AudioDecoder::Rate() const {
    return state_->rate;
}

WORD AudioDecoder::Channels() const {
    return state_->channels;
}

REFERENCE_TIME AudioDecoder::Duration() const {
    return state_->duration;
}

bool AudioDecoder::FileHasVideo() const {
    return state_->hasVideo;
}

// Returns fewer frames than asked only at the end of the stream. The caller's array must have room
// for frames times Channels() floats.
std::size_t AudioDecoder::Read(float* samples, std::size_t frames) {
    State& s = *state_;
    std::size_t written = 0;
    while (written < frames) {
        if (s.PendingFrames() == 0) {
            if (s.ended) {
                break;
            }
            s.DecodeMore();
            continue;
        }
        const std::size_t count = std::min(s.PendingFrames(), frames - written);
        std::memcpy(samples + written * s.channels, s.pending.data() + s.pendingAt,
                    count * s.channels * sizeof(float));
        s.pendingAt += count * s.channels;
        written += count;
    }
    s.position += static_cast<std::int64_t>(written);
    return written;
}

void AudioDecoder::Seek(REFERENCE_TIME time) {
    State& s = *state_;
    time = std::clamp<REFERENCE_TIME>(time, 0, s.duration);
    // 1.5 seconds is 15000000 units, which at a rate of 48000 gives frame 72000.
    const std::int64_t target = av_rescale(time, s.rate, kUnitsPerSecond);
    const std::int64_t stamp = s.startTime + dshow_internal::FromReferenceTime(time, s.timeBase);
    // The upper limit equals the wanted stamp, so the file lands at or before it and CutToTarget
    // can drop the surplus; a landing after it could not be repaired.
    if (avformat_seek_file(s.input->Format(), s.stream, INT64_MIN, stamp, stamp, 0) < 0) {
        av_seek_frame(s.input->Format(), s.stream, stamp, AVSEEK_FLAG_BACKWARD);
    }
    // Drops frames from the old place and ends draining, without which a decoder that had reached
    // its end would take no more packets.
    avcodec_flush_buffers(s.codec);
    s.MakeResampler();
    s.pending.clear();
    s.pendingAt = 0;
    s.packetsEnded = false;
    s.ended = false;
    s.position = target;
    s.seekTarget = target;
}

REFERENCE_TIME AudioDecoder::Position() const {
    return av_rescale(state_->position, kUnitsPerSecond, state_->rate);
}

} // namespace dshow_media
