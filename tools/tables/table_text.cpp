/*
 * Turns a table into the text of its file and parses such text back, both driven by a Layout that
 * gives the lines, the fields on a line and their form. For reading, WalkLines cuts the text into
 * lines and hands them to a lambda from ReadTableText, which splits and checks the fields. A
 * non-empty string returned from there is the fault and ends the walk. The output vector is
 * cleared first, so after a fault it holds just the fields accepted before it.
 */
#include "tables/table_text.h"

#include <charconv>

namespace velkan::tables {
namespace {

using formats::text_table::Block;
using formats::text_table::FieldForm;
using formats::text_table::kWordFieldBytes;

std::string LineLabel(int line) {
    return "line " + std::to_string(line + 1);
}

std::string FieldLabel(const Block& block, int line, int field) {
    std::string label = LineLabel(line) + ", field " + std::to_string(field + 1);
    const char* name = block.fieldNames != nullptr ? block.fieldNames[field] : block.name;
    if (name != nullptr) label += std::string(" (") + name + ")";
    return label;
}

// A decimal integer as the writers write it: an optional '-' and digits, within an int.
std::string ParseInteger(std::string_view token, int& value) {
    if (token.empty()) return "empty";
    // from_chars skips no blanks, takes no '+' and stops at the first character it cannot use. The
    // end check below is what turns down "12a", where 12 has already been read.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc::result_out_of_range) {
        return std::string(token) + " does not fit in an int";
    }
    if (error != std::errc() || end != token.data() + token.size()) {
        return "\"" + std::string(token) + "\" is not a number";
    }
    return {};
}

// Walks the lines of a text against a layout; `readLine` takes the line's text (without its
// line end) and returns a fault or nothing.
template <typename ReadLine>
std::string WalkLines(std::string_view text, const Layout& layout, ReadLine readLine) {
    std::size_t at = 0;
    const int lines = layout.Lines();
    for (int line = 0; line < lines; ++line) {
        if (at == text.size()) return LineLabel(line) + ": missing, the file ends before it";
        const std::size_t end = text.find('\n', at);
        const std::string_view lineText =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // The writers end lines with "\n" alone.
        if (!lineText.empty() && lineText.back() == '\r') {
            return LineLabel(line) + ": ends in a carriage return";
        }
        std::string fault = readLine(layout.BlockOfLine(line), line, lineText);
        if (!fault.empty()) return fault;
        if (!layout.lineEnds) {
            // Without line ends the position stays on a newline that was found, so the check after
            // the loop reports it: "1,0,\n" stops at 4 of 5 bytes.
            at = end == std::string_view::npos ? text.size() : end;
        } else if (end == std::string_view::npos) {
            return LineLabel(line) + ": no line end";
        } else {
            at = end + 1;
        }
    }
    if (at != text.size()) return "holds more than the table after " + LineLabel(lines - 1);
    return {};
}

} // namespace

std::string TableText(const Layout& layout, std::span<const int> values) {
    std::string text;
    std::size_t next = 0;
    for (int line = 0; line < layout.Lines(); ++line) {
        const int fields = layout.BlockOfLine(line).fieldsPerLine;
        // Too few values leave the remaining lines short or empty, though their line ends are
        // still written. For 3 and 7 on a line, the Value form gives "3,7," and the Integer form
        // "3 7".
        for (int field = 0; field < fields && next < values.size(); ++field) {
            if (layout.form == FieldForm::Integer && field > 0) text += ' ';
            text += std::to_string(values[next++]);
            if (layout.form == FieldForm::Value) text += ',';
        }
        if (layout.lineEnds) text += '\n';
    }
    return text;
}

std::string TableText(const Layout& /*one word a line*/, std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words)
        text += word + "\n";
    return text;
}

std::string ReadTableText(std::string_view text, const Layout& layout, std::vector<int>& values) {
    values.clear();
    const bool commas = layout.form == FieldForm::Value;
    return WalkLines(text, layout, [&](const Block& block, int line, std::string_view lineText) {
        std::size_t at = 0;
        for (int field = 0; field < block.fieldsPerLine; ++field) {
            const std::string label = FieldLabel(block, line, field);
            if (!commas && field > 0) {
                if (at == lineText.size()) return label + ": missing";
                ++at; // the blank that ended the integer before
            }
            const std::size_t stop = lineText.find(commas ? ',' : ' ', at);
            const std::string_view token = lineText.substr(
                at, stop == std::string_view::npos ? std::string_view::npos : stop - at);
            // With a separator behind it, an empty token goes on to ParseInteger and is called
            // "empty": the second field of "5,," is empty, that of "5," is missing.
            if (token.empty() && stop == std::string_view::npos) return label + ": missing";
            int value = 0;
            const std::string fault = ParseInteger(token, value);
            if (!fault.empty()) return label + ": " + fault;
            if (commas && stop == std::string_view::npos) {
                return label + ": no comma after " + std::string(token);
            }
            values.push_back(value);
            // The position moves past a comma but stays on a blank, so the next field can tell an
            // ended line from a further integer. In "5 8" it goes 0, 1, 2, 3; a trailing blank
            // would leave it short of the end and count as an extra value.
            at = stop == std::string_view::npos ? lineText.size() : stop + (commas ? 1 : 0);
        }
        if (at != lineText.size()) {
            return LineLabel(line) + ": more than " + std::to_string(block.fieldsPerLine) +
                   (block.fieldsPerLine == 1 ? " value" : " values");
        }
        // Spelled out because the lambda's return type is deduced, which a bare {} would not
        // allow.
        return std::string();
    });
}

std::string ReadTableText(std::string_view text, const Layout& layout,
                          std::vector<std::string>& words) {
    words.clear();
    return WalkLines(text, layout, [&](const Block& block, int line, std::string_view word) {
        std::string label = LineLabel(line);
        if (block.name != nullptr) label += std::string(" (") + block.name + ")";
        if (word.empty()) return label + ": no word";
        if (word.find_first_of(" \t\v\f\r") != std::string_view::npos) {
            return label + ": holds a blank, which ends a word";
        }
        // The terminating null takes one byte of the field, so a word of exactly kWordFieldBytes
        // is already too long.
        if (word.size() >= kWordFieldBytes) {
            return label + ": " + std::to_string(word.size()) + " bytes, more than the " +
                   std::to_string(kWordFieldBytes - 1) + " the game's field holds";
        }
        words.emplace_back(word);
        return std::string();
    });
}

} // namespace velkan::tables
