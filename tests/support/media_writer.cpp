// Audio files and movies for tests, through libavformat and libavcodec.

#include "support/media_writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace test_support {
namespace {

// Owns the muxer context. The file handle is closed first because avformat_free_context does not
// close it, and this also covers early returns after a failure.
struct Output {
    AVFormatContext* format = nullptr;
    ~Output() {
        if (format != nullptr) {
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

// Owns the codec context, frame and packet, but not `stream`, which belongs to the format context.
// The FFmpeg free functions accept null members, so a half-built encoder can be destroyed.
struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Encoder() {
        avcodec_free_context(&codec);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

// Sends one frame and writes out the packets the encoder has ready; a null frame starts the final
// flush. EAGAIN means the encoder wants more input and EOF that it is empty, so both count as
// success.
bool Drain(Output& out, Encoder& encoder, const AVFrame* frame) {
    if (avcodec_send_frame(encoder.codec, frame) < 0) {
        return false;
    }
    for (;;) {
        const int received = avcodec_receive_packet(encoder.codec, encoder.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return true;
        }
        if (received < 0) {
            return false;
        }
        // Timestamps leave the encoder in its own time base, and the header write may have changed
        // the stream's. For example, pts 5 at 1/25 becomes 200 at 1/1000.
        av_packet_rescale_ts(encoder.packet, encoder.codec->time_base, encoder.stream->time_base);
        encoder.packet->stream_index = encoder.stream->index;
        // Takes over the packet's data and leaves the packet blank, so the same one serves the
        // next round.
        if (av_interleaved_write_frame(out.format, encoder.packet) < 0) {
            return false;
        }
    }
}

// The container name picks the muxer whatever the path's extension. The file itself is opened
// later, in Start.
bool OpenOutput(Output& out, const std::string& path, const std::string& container) {
    return avformat_alloc_output_context2(&out.format, nullptr, container.c_str(), path.c_str()) >=
               0 &&
           out.format != nullptr;
}

// Has to run after OpenOutput and before Start, since the header describes the streams that exist
// when it is written.
bool AddAudio(Output& out, Encoder& encoder, const std::string& codecName,
              const AudioTrack& track) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName.c_str());
    if (codec == nullptr) {
        return false;
    }
    encoder.codec = avcodec_alloc_context3(codec);
    encoder.stream = avformat_new_stream(out.format, nullptr);
    encoder.codec->sample_rate = track.rate;
    av_channel_layout_default(&encoder.codec->ch_layout, track.channels);
    // Takes the first format the encoder lists; Store then converts the float samples to it.
    encoder.codec->sample_fmt =
        codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // One tick is one sample frame, which lets EncodeAudio use the sample position as pts.
    encoder.codec->time_base = AVRational{1, track.rate};
    encoder.codec->bit_rate = 128000;
    // Such containers keep codec setup data in the file header, so the flag must be set before the
    // codec is opened.
    if ((out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // The parameters are copied after opening, so that they include what the encoder filled in,
    // such as its extradata.
    if (avcodec_open2(encoder.codec, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(encoder.stream->codecpar, encoder.codec) < 0) {
        return false;
    }
    encoder.stream->time_base = encoder.codec->time_base;
    encoder.frame = av_frame_alloc();
    encoder.packet = av_packet_alloc();
    return encoder.frame != nullptr && encoder.packet != nullptr;
}

// Stores float `value` as sample `index` of channel `channel` in the frame's format.
void Store(AVFrame* frame, AVSampleFormat format, int channels, int index, int channel,
           float value) {
    const float clamped = std::fmax(-1.0f, std::fmin(1.0f, value));
    // Planar formats keep each channel in its own plane, packed ones interleave them in plane 0.
    // In stereo, index 5 of channel 1 is slot 5 of plane 1 when planar, and slot 5 * 2 + 1 = 11
    // when packed.
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int plane = planar ? channel : 0;
    const int slot = planar ? index : index * channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float*>(frame->extended_data[plane])[slot] = clamped;
        break;
    case AV_SAMPLE_FMT_S32:
        // The factor is 255 below the largest int32, so a full-scale 1.0 cannot overflow.
        reinterpret_cast<std::int32_t*>(frame->extended_data[plane])[slot] =
            static_cast<std::int32_t>(std::lround(clamped * 2147483392.0));
        break;
    case AV_SAMPLE_FMT_S16:
    default:
        reinterpret_cast<std::int16_t*>(frame->extended_data[plane])[slot] =
            static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        break;
    }
}

bool EncodeAudio(Output& out, Encoder& encoder, const AudioTrack& track) {
    AVCodecContext* codec = encoder.codec;
    // Encoders with a fixed frame size must get that many samples a time; the others get 1024.
    // With 1024, a track of 2500 frames goes out as 1024, 1024 and 452.
    const int chunk = (codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0 ||
                              codec->frame_size == 0
                          ? 1024
                          : codec->frame_size;
    const auto frames = static_cast<int>(track.Frames());
    for (int first = 0; first < frames; first += chunk) {
        const int count = std::min(chunk, frames - first);
        // Drops the last buffer and resets the fields, which is why they are set again on each
        // pass. A new buffer each time keeps samples the encoder may still hold from being
        // overwritten.
        av_frame_unref(encoder.frame);
        encoder.frame->nb_samples = count;
        encoder.frame->format = codec->sample_fmt;
        encoder.frame->sample_rate = codec->sample_rate;
        av_channel_layout_copy(&encoder.frame->ch_layout, &codec->ch_layout);
        if (av_frame_get_buffer(encoder.frame, 0) < 0) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < track.channels; ++c) {
                Store(encoder.frame, codec->sample_fmt, track.channels, i, c,
                      track.samples[static_cast<std::size_t>((first + i) * track.channels + c)]);
            }
        }
        encoder.frame->pts = first;
        if (!Drain(out, encoder, encoder.frame)) {
            return false;
        }
    }
    // Without this flush, packets still held in the encoder would be missing from the file.
    return Drain(out, encoder, nullptr);
}

bool Finish(Output& out) {
    return av_write_trailer(out.format) >= 0;
}

// All streams must have been added by now. Formats marked AVFMT_NOFILE do their own input and
// output, so no file is opened for them.
bool Start(Output& out, const std::string& path) {
    if ((out.format->oformat->flags & AVFMT_NOFILE) == 0 &&
        avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        return false;
    }
    return avformat_write_header(out.format, nullptr) >= 0;
}

} // namespace

AudioTrack Tone(double hertz, double seconds, int rate, int channels, float amplitude) {
    AudioTrack track;
    track.rate = rate;
    track.channels = channels;
    // Rounded to whole frames: 0.5 seconds at 44100 gives 22050. Each frame holds the same value
    // in all channels.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    track.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) {
            track.samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                value;
        }
    }
    return track;
}

bool WriteAudioFile(const std::string& path, const std::string& container, const std::string& codec,
                    const AudioTrack& track) {
    Output out;
    Encoder audio;
    // The order matters: streams before the header, samples after it, trailer last. The first
    // failure skips the rest, and the destructors clean up.
    return OpenOutput(out, path, container) && AddAudio(out, audio, codec, track) &&
           Start(out, path) && EncodeAudio(out, audio, track) && Finish(out);
}

bool WriteMovie(const std::string& path, const MovieRecipe& recipe) {
    Output out;
    if (!OpenOutput(out, path, recipe.container)) {
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(recipe.codec.c_str());
    if (codec == nullptr) {
        return false;
    }
    Encoder video;
    video.codec = avcodec_alloc_context3(codec);
    video.stream = avformat_new_stream(out.format, nullptr);
    video.codec->width = recipe.width;
    video.codec->height = recipe.height;
    video.codec->time_base = AVRational{1, recipe.framesPerSecond};
    video.codec->framerate = AVRational{recipe.framesPerSecond, 1};
    video.codec->pix_fmt = codec->pix_fmts != nullptr ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    // A key frame comes at least every five frames.
    video.codec->gop_size = 5;
    video.codec->bit_rate = 2000000;
    // Near-lossless: flat colours come back within a few steps.
    video.codec->flags |= AV_CODEC_FLAG_QSCALE;
    // global_quality is in lambda units, hence the factor; equal qmin and qmax pin the quantizer
    // at 2.
    video.codec->global_quality = FF_QP2LAMBDA * 2;
    video.codec->qmin = video.codec->qmax = 2;
    if ((out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(video.codec, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(video.stream->codecpar, video.codec) < 0) {
        return false;
    }
    video.stream->time_base = video.codec->time_base;
    video.stream->avg_frame_rate = video.codec->framerate;
    video.frame = av_frame_alloc();
    video.packet = av_packet_alloc();
    Encoder sound;
    // The sound stream is added now, though its samples are encoded after the pictures, because
    // Start writes the header for both.
    if (recipe.withSound && !AddAudio(out, sound, "pcm_s16le", recipe.sound)) {
        return false;
    }
    if (!Start(out, path)) {
        return false;
    }
    // Source and target sizes are equal, so this only converts RGB to the encoder's pixel format.
    SwsContext* scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB24, recipe.width,
                                        recipe.height, video.codec->pix_fmt,
                                        SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(recipe.width * recipe.height * 3));
    bool ok = scaler != nullptr;
    // From here failures clear `ok` instead of returning, so that the scaler is freed below.
    for (int i = 0; ok && i < recipe.frames; ++i) {
        const std::uint32_t colour = recipe.colour(i);
        for (std::size_t p = 0; p < rgb.size(); p += 3) {
            rgb[p] = static_cast<std::uint8_t>(colour >> 16);
            rgb[p + 1] = static_cast<std::uint8_t>(colour >> 8);
            rgb[p + 2] = static_cast<std::uint8_t>(colour);
        }
        av_frame_unref(video.frame);
        video.frame->format = video.codec->pix_fmt;
        video.frame->width = recipe.width;
        video.frame->height = recipe.height;
        if (av_frame_get_buffer(video.frame, 0) < 0) {
            ok = false;
            break;
        }
        const std::uint8_t* planes[1] = {rgb.data()};
        const int strides[1] = {recipe.width * 3};
        sws_scale(scaler, planes, strides, 0, recipe.height, video.frame->data,
                  video.frame->linesize);
        // The time base is one frame long, so the frame number is the timestamp.
        video.frame->pts = i;
        ok = Drain(out, video, video.frame);
    }
    sws_freeContext(scaler);
    ok = ok && Drain(out, video, nullptr);
    // The sound is sent only after the last picture; av_interleaved_write_frame is relied on to
    // order the packets by time.
    if (ok && recipe.withSound) {
        ok = EncodeAudio(out, sound, recipe.sound);
    }
    return ok && Finish(out);
}

// Gives neighbouring frames clearly different colours, repeating after 32. Frame 9 has red 32 * 1
// + 16 = 0x30, green 0xD0 as it is odd, and blue 64 * 1 + 32 = 0x60, so 0x30D060.
std::uint32_t FrameColour(int frame) {
    // Eight steps of 32 in red, the rest in blue, green high or low by parity.
    const auto red = static_cast<std::uint32_t>(32 * (frame % 8) + 16);
    const auto blue = static_cast<std::uint32_t>(64 * ((frame / 8) % 4) + 32);
    const std::uint32_t green = (frame % 2) != 0 ? 0xD0 : 0x30;
    return red << 16 | green << 8 | blue;
}

// Compares blue, green and red separately and ignores the top byte. The tolerance is inclusive:
// 0x30D060 against 0x32D05C differs by 2 in red and 4 in blue, and passes with 4 but not with 3.
bool NearColour(std::uint32_t got, std::uint32_t wanted, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((wanted >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace test_support
