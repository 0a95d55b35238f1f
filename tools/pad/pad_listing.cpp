/*
 * Turns a decoded Recording into text in one pass per channel, merging neighbouring equal frames
 * into ranges unless every frame is wanted. Each range becomes one line, in which the four masks
 * are spelled out as bit names.
 */
#include "pad/pad_listing.h"

#include <cstdio>

namespace velkan::pad {

namespace layout = formats::pad;

std::string BitNames(std::uint32_t mask) {
    std::string names;
    for (int bit = 0; bit < 32; ++bit) {
        if ((mask >> bit & 1u) == 0) {
            continue;
        }
        if (!names.empty()) {
            names += '+';
        }
        // Bits from kBits up have no entry in the name table, so they are numbered instead of
        // indexing past it.
        names += bit < layout::kBits ? layout::kBitNames[bit] : "bit" + std::to_string(bit);
    }
    return names.empty() ? "-" : names;
}

namespace {

std::string FrameLine(std::uint32_t first, std::uint32_t last, const layout::Frame& frame) {
    std::string frames = std::to_string(first);
    if (last != first) {
        frames += "-" + std::to_string(last);
    }
    // Two ten-digit numbers and a dash take 21 characters, 24 with the spaces, so 32 is enough.
    // Ranges longer than 13 characters push the rest of the line right.
    char column[32];
    std::snprintf(column, sizeof column, "  %-13s ", frames.c_str());
    return column +
           ("pushed " + BitNames(frame.pushed) + ", released " + BitNames(frame.released) +
            ", held " + BitNames(frame.held) + ", repeat " + BitNames(frame.repeat) + "\n");
}

} // namespace

std::string ListRecording(const Recording& recording, bool everyFrame) {
    std::string text = "PAD recording: " + std::to_string(recording.headerChannels) +
                       (recording.headerChannels == 1 ? " channel, " : " channels, ") +
                       std::to_string(recording.frames) +
                       (recording.frames == 1 ? " frame\n" : " frames\n");
    if (recording.headerChannels > recording.channels.size()) {
        text += "(a program reads the first " + std::to_string(recording.channels.size()) +
                " channels only)\n";
    }
    for (std::size_t channel = 0; channel < recording.channels.size(); ++channel) {
        text += "channel " + std::to_string(channel) + "\n";
        const std::vector<layout::Frame>& frames = recording.channels[channel];
        std::uint32_t first = 0;
        // Running to i == size prints the last run; testing that first keeps frames[i] in range.
        // Frames A A B print "0-1" at i = 2 and "2" at i = 3. An empty channel prints only its
        // heading.
        for (std::uint32_t i = 1; i <= frames.size(); ++i) {
            if (i == frames.size() || everyFrame || !(frames[i] == frames[first])) {
                text += FrameLine(first, i - 1, frames[first]);
                first = i;
            }
        }
    }
    return text;
}

} // namespace velkan::pad
