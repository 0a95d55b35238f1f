/*
 * Converts PAD files between raw bytes and a Recording, leaving offsets and field encoding to the
 * layout functions. Decoding validates the whole size first and then copies frames channel by
 * channel; encoding sizes the buffer once and fills it in the same channel order.
 */
#include "pad/pad_file.h"

#include <cstddef>

namespace velkan::pad {

namespace layout = formats::pad;

bool DecodeRecording(std::string_view bytes, Recording& recording, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!layout::IsHeader(data, bytes.size())) {
        error = "not a PAD file (no \"PAD\" header)";
        return false;
    }
    const layout::Header header = layout::DecodeHeader(data);
    // Checked before the size test and before any memory is reserved, so a damaged count cannot
    // ask for a huge allocation.
    if (header.frames > layout::kMaxFrames) {
        error = "more frames than a PAD file can hold (" + std::to_string(header.frames) + ")";
        return false;
    }
    if (!layout::HoldsAllFrames(header, bytes.size())) {
        error = "the file is shorter than its " + std::to_string(header.channels) +
                " channels of " + std::to_string(header.frames) + " frames";
        return false;
    }
    // First write to the output: a failed decode leaves the caller's recording as it was.
    // headerChannels keeps the file's own count even when fewer are stored.
    recording = Recording{header.channels, header.frames, {}};
    const std::uint32_t stored = layout::StoredChannels(header);
    recording.channels.resize(stored);
    for (std::uint32_t channel = 0; channel < stored; ++channel) {
        const std::uint8_t* frame = data + layout::ChannelOffset(header, channel);
        std::vector<layout::Frame>& frames = recording.channels[channel];
        frames.reserve(header.frames);
        for (std::uint32_t i = 0; i < header.frames; ++i, frame += layout::kFrameBytes) {
            frames.push_back(layout::DecodeFrame(frame));
        }
    }
    return true;
}

std::string EncodeRecording(const Recording& recording) {
    // Counts the channels held, not headerChannels, so the header always matches the data that
    // follows.
    const auto channels = static_cast<std::uint32_t>(recording.channels.size());
    std::string bytes(layout::kHeaderBytes +
                          std::size_t{channels} * layout::ChannelBytes(recording.frames),
                      '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    layout::EncodeHeader(out, {channels, recording.frames});
    out += layout::kHeaderBytes;
    for (const std::vector<layout::Frame>& frames : recording.channels) {
        for (std::uint32_t i = 0; i < recording.frames; ++i, out += layout::kFrameBytes) {
            // A short channel is padded with default frames and a long one cut: with frames = 5, a
            // channel of 3 gets two more.
            layout::EncodeFrame(out, i < frames.size() ? frames[i] : layout::Frame{});
        }
    }
    return bytes;
}

} // namespace velkan::pad
