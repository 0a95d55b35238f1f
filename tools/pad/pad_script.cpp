/*
 * Turns a pad script into a recording in two passes. CompileScript first reads the text line by
 * line into one ChannelScript per channel, with Number, BitOfName, ParseBits and ParseRange
 * judging the words. Only when the whole text has been accepted does it replay each channel's held
 * bits through StepPadBits to make the recorded masks. The repeat timing is therefore the last one
 * given, wherever its line stands, and a rejected script leaves the caller's recording untouched.
 */
#include "pad/pad_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "frame/input.h"
#include "frame/pad.h"

namespace velkan::pad {

namespace layout = formats::pad;

namespace {

// What the lines of one channel add up to before any frame is stepped. The bits in held are raw
// presses; the disabled mask is kept apart and applied only to the output.
struct ChannelScript {
    std::vector<std::uint32_t> held; // bits held in each frame
    std::uint32_t disabled = 0;
};

// Takes a word only if all of it is a decimal number that fits 32 bits. from_chars accepts no sign
// or leading space here, and the end check refuses trailing text, so "12x", "-3", "" and
// 4294967296 all give nullopt.
std::optional<std::uint32_t> Number(std::string_view word) {
    std::uint32_t value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The position of a name in kBitNames is its bit number, so the name at index 3 gives 1u << 3 = 8.
// The word is taken by value because it is upper-cased in place.
std::optional<std::uint32_t> BitOfName(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int bit = 0; bit < layout::kBits; ++bit) {
        if (word == layout::kBitNames[bit]) return 1u << bit;
    }
    return std::nullopt;
}

// The bits of words[from...]; false with the word it cannot take.
bool ParseBits(const std::vector<std::string>& words, std::size_t from, std::uint32_t& bits,
               std::string& fault) {
    // With no words after the key the result is 0 and still a success. After a failure bits may
    // hold part of the list, so callers use it only on true.
    bits = 0;
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::optional<std::uint32_t> bit = BitOfName(words[i]);
        if (!bit) {
            fault = "unknown pad bit \"" + words[i] + "\"";
            return false;
        }
        bits |= *bit;
    }
    return true;
}

// "a-b" or "a" within [0, frames).
bool ParseRange(const std::string& word, std::uint32_t frames, std::uint32_t& first,
                std::uint32_t& last, std::string& fault) {
    // Without a dash, find gives npos, substr keeps the whole word and b copies a. A second dash
    // stays in b's text, so "1-2-3" fails as a number, as do "5-" and "-5", whose missing side is
    // empty.
    const std::size_t dash = word.find('-');
    const std::optional<std::uint32_t> a = Number(std::string_view(word).substr(0, dash));
    const std::optional<std::uint32_t> b =
        dash == std::string::npos ? a : Number(std::string_view(word).substr(dash + 1));
    if (!a || !b || *b < *a) {
        fault = "\"" + word + "\" is not a frame or a range of frames";
        return false;
    }
    // Checking b is enough, since a is no larger by now. With 600 frames the last accepted frame
    // is 599, and with 0 frames no range is accepted.
    if (*b >= frames) {
        fault =
            "frame " + std::to_string(*b) + " is beyond the " + std::to_string(frames) + " frames";
        return false;
    }
    first = *a;
    last = *b;
    return true;
}

} // namespace

bool CompileScript(std::string_view text, Recording& recording, std::string& error) {
    std::optional<std::uint32_t> frames;
    int delay = kDefaultPadRepeatDelay;
    int interval = kDefaultPadRepeatInterval;
    std::vector<ChannelScript> channels;
    std::size_t channel = 0;

    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#' find returns npos and the whole line stays. Lines left empty are skipped
        // but still counted, so the number in an error matches the text.
        line = line.substr(0, line.find('#'));
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        std::string fault;
        const std::string& key = words[0];
        if (key == "frames") {
            const std::optional<std::uint32_t> count =
                words.size() == 2 ? Number(words[1]) : std::nullopt;
            // The count is fixed once given, because ranges already read were checked against it
            // and the held arrays sized by it.
            if (frames) {
                fault = "the frames are given twice";
            } else if (!count || *count > layout::kMaxFrames) {
                fault = "frames takes one count up to " + std::to_string(layout::kMaxFrames);
            } else {
                frames = *count;
            }
        } else if (key == "repeat") {
            const std::optional<std::uint32_t> d =
                words.size() == 3 ? Number(words[1]) : std::nullopt;
            const std::optional<std::uint32_t> i =
                words.size() == 3 ? Number(words[2]) : std::nullopt;
            // Both values must fit an int before the casts below. A delay of 0 is accepted, an
            // interval of 0 is not.
            if (!d || !i || *i < 1 || *d > 0x7FFFFFFF || *i > 0x7FFFFFFF) {
                fault = "repeat takes a delay and an interval of at least 1";
            } else {
                delay = static_cast<int>(*d);
                interval = static_cast<int>(*i);
            }
        } else if (key == "channel") {
            const std::optional<std::uint32_t> index =
                words.size() == 2 ? Number(words[1]) : std::nullopt;
            if (!index || *index >= layout::kMaxChannels) {
                fault =
                    "channel takes an index from 0 to " + std::to_string(layout::kMaxChannels - 1);
            } else {
                channel = *index;
                // The list only grows: "channel 2" followed by "channel 0" keeps three channels,
                // and channel 1 stays in the recording with nothing held.
                channels.resize(std::max<std::size_t>(channels.size(), channel + 1));
            }
        } else if (!frames) {
            fault = "the frames must be given first";
        } else {
            if (channels.size() <= channel) {
                channels.resize(channel + 1);
            }
            // The reference is taken after the resize above, which may move the elements.
            ChannelScript& script = channels[channel];
            script.held.resize(*frames);
            std::uint32_t bits = 0;
            if (key == "disabled") {
                // A later disabled line replaces the earlier mask, unlike ranges, and one without
                // bits clears it.
                if (ParseBits(words, 1, bits, fault)) script.disabled = bits;
            } else {
                std::uint32_t first = 0;
                std::uint32_t last = 0;
                // Any key that is not a keyword is read as a range, so a misspelt keyword is
                // reported as a bad frame range.
                if (ParseRange(key, *frames, first, last, fault) &&
                    ParseBits(words, 1, bits, fault)) {
                    for (std::uint32_t f = first; f <= last; ++f) {
                        // Bits are added, so after "10-12 UP" and "12 B1" frame 12 holds both.
                        script.held[f] |= bits;
                    }
                }
            }
        }
        if (!fault.empty()) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
    }
    if (!frames) {
        error = "the script gives no frames";
        return false;
    }

    // A script with only a frames line still yields one channel of idle frames.
    if (channels.empty()) {
        channels.resize(1);
    }
    recording = Recording{static_cast<std::uint32_t>(channels.size()), *frames, {}};
    for (ChannelScript& script : channels) {
        // A channel that was only named, or skipped over, has no held array yet and gets its empty
        // frames here.
        script.held.resize(*frames);
        PadRecord pad{};
        std::vector<layout::Frame>& out = recording.channels.emplace_back();
        out.reserve(*frames);
        for (const std::uint32_t bits : script.held) {
            // The pad carries its state from frame to frame, so the frames must be stepped in
            // order. It is given the unmasked bits; the disabled ones are removed from the four
            // output masks only.
            StepPadBits(&pad, bits, delay, interval);
            out.push_back({pad.pushed & ~script.disabled, pad.released & ~script.disabled,
                           pad.held & ~script.disabled, pad.repeat & ~script.disabled});
        }
    }
    return true;
}

} // namespace velkan::pad
