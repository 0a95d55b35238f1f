// MCI command strings taken apart into words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winmm/winmm.h"

namespace winmm_internal {

struct Word {
    std::string text; // as written, without the quotes of a quoted word
    std::string key;  // the text in lower case, for keywords and names
    bool quoted = false;
};

// Splits at blanks (spaces and tabs). A word that starts with a quote runs to the next
// quote, which must end the text or be followed by a blank; no other word may hold a quote.
// 0, MCIERR_NO_CLOSING_QUOTE or MCIERR_EXTRA_CHARACTERS.
MCIERROR SplitCommand(std::string_view text, std::vector<Word>& words);

std::string Lower(std::string_view text);

// A time or count written in decimal digits that fits a DWORD.
std::optional<DWORD> ParseNumber(const std::string& text);

} // namespace winmm_internal
