// The MCI command-string splitter.

#include "mci_command.h"

namespace winmm_internal {
namespace {

// Breaks a command string into words and turns the digit strings among them into numbers.
// SplitCommand walks the text once, keeping each word both as written and in the lower case that
// Lower gives, so that callers can match keywords without regard to case and still use paths
// unchanged. ParseNumber works separately, on the text of a word already split.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

MCIERROR SplitCommand(std::string_view text, std::vector<Word>& words) {
    words.clear();
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        if (at == text.size()) {
            return 0;
        }
        // An empty quoted pair still yields a word, with empty text and `quoted` set, so callers
        // have to allow for empty names.
        Word word;
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos) {
                return MCIERR_NO_CLOSING_QUOTE;
            }
            if (close + 1 < text.size() && !IsBlank(text[close + 1])) {
                return MCIERR_EXTRA_CHARACTERS;
            }
            word.text = text.substr(at + 1, close - at - 1);
            word.quoted = true;
            at = close + 1;
        } else {
            const std::size_t start = at;
            while (at < text.size() && !IsBlank(text[at])) {
                if (text[at] == '"') {
                    return MCIERR_EXTRA_CHARACTERS;
                }
                ++at;
            }
            word.text = text.substr(start, at - start);
        }
        word.key = Lower(word.text);
        words.push_back(std::move(word));
    }
}

std::optional<DWORD> ParseNumber(const std::string& text) {
    // The largest DWORD, 4294967295, has ten digits, and ten digits cannot overflow the 64-bit
    // sum; the range check after the loop then turns away values such as 4294967296.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return static_cast<DWORD>(value);
}

} // namespace winmm_internal
