/*
 * Turns a text body into an X file by stages: a 16-byte header is put before either the text
 * itself or a binary token stream, and the result is optionally compressed block by block. For the
 * binary form, a scanner splits the text into tokens and a writer holds back consecutive numbers
 * so that they leave as lists. Other tokens are appended straight to the writer's buffer, so
 * pending numbers must be flushed before each of them or the stream would be out of order.
 * Malformed input and zlib failures are reported as std::runtime_error.
 */
#include "support/xfile_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace test_support {
namespace {

// Token codes of the binary form.
enum : std::uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kOpenBracket = 14,
    kCloseBracket = 15,
    kDot = 18,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

// A word that is written as a bare two-byte code instead of a name token with length and
// characters.
struct Keyword {
    std::string_view text;
    std::uint16_t code;
};
constexpr Keyword kKeywords[] = {
    {"template", kTemplate}, {"array", 52},   {"WORD", 40}, {"DWORD", 41},
    {"FLOAT", 42},           {"DOUBLE", 43},  {"CHAR", 44}, {"UCHAR", 45},
    {"SWORD", 46},           {"SDWORD", 47},  {"VOID", 48}, {"STRING", 49},
    {"UNICODE", 50},         {"CSTRING", 51},
};

// Writes the low 16 bits, low byte first; higher bits are dropped. Put32 builds on it, low half
// first, so 0x00112233 becomes 33 22 11 00.
void Put16(std::string& out, std::uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

enum class Kind { End, Name, String, Number, Guid, Punct };

// `text` is a view into the scanned input, without the quotes or angle brackets of a string or
// GUID, so the input must outlive the token. `punct` is set for Punct only.
struct TextToken {
    Kind kind = Kind::End;
    std::string_view text;
    char punct = 0;
};

class TextTokens {
public:
    explicit TextTokens(std::string_view text) : text_(text) {}

    // Picks the token's kind from its first character and advances `at_` past it. Once the input
    // is used up, each further call returns End.
    TextToken Next() {
        Skip();
        TextToken t;
        if (at_ >= text_.size()) return t;
        const std::size_t start = at_;
        const unsigned char c = static_cast<unsigned char>(text_[at_]);
        // Digits, '-' and '.' count only inside a name; at its start they lead to the number or
        // punctuation branches.
        auto nameChar = [](unsigned char x) {
            return std::isalnum(x) || x == '_' || x == '-' || x == '.' || x >= 0x80;
        };
        if (std::isalpha(c) || c == '_' || c >= 0x80) {
            while (at_ < text_.size() && nameChar(static_cast<unsigned char>(text_[at_])))
                ++at_;
            t.kind = Kind::Name;
        } else if (std::isdigit(c) || c == '-' || c == '+' ||
                   (c == '.' && at_ + 1 < text_.size() && std::isdigit(text_[at_ + 1]))) {
            // The first character, possibly a sign, is taken unconditionally. Later signs are
            // accepted only right after an exponent letter, so "1e-5" is one number while "1-5"
            // splits into "1" and "-5".
            ++at_;
            while (at_ < text_.size() && (std::isdigit(text_[at_]) || text_[at_] == '.' ||
                                          text_[at_] == 'e' || text_[at_] == 'E' ||
                                          ((text_[at_] == '-' || text_[at_] == '+') &&
                                           (text_[at_ - 1] == 'e' || text_[at_ - 1] == 'E')))) {
                ++at_;
            }
            t.kind = Kind::Number;
        } else if (c == '"') {
            const std::size_t close = text_.find('"', at_ + 1);
            if (close == std::string_view::npos) throw std::runtime_error("open string");
            t.kind = Kind::String;
            t.text = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return t;
        } else if (c == '<') {
            const std::size_t close = text_.find('>', at_);
            if (close == std::string_view::npos) throw std::runtime_error("open GUID");
            t.kind = Kind::Guid;
            t.text = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return t;
        } else {
            ++at_;
            t.kind = Kind::Punct;
            t.punct = static_cast<char>(c);
        }
        t.text = text_.substr(start, at_ - start);
        return t;
    }

private:
    // Passes over blanks, control characters and comments that run from '#' or "//" to the line's
    // end. It loops because a comment may be followed by more of either.
    void Skip() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (static_cast<unsigned char>(c) <= ' ') {
                ++at_;
            } else if (c == '#' || (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/')) {
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else {
                return;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Keeps only the hex digits, so dashes and blanks don't matter, and demands exactly 32. The first
// three fields are stored low byte first and the last eight bytes in reading order:
// 00112233-4455-... starts 33 22 11 00 55 44.
void PutGuid(std::string& out, std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.size() != 32) throw std::runtime_error("bad GUID");
    auto hex = [&](std::size_t from, std::size_t n) {
        return static_cast<std::uint32_t>(
            std::strtoul(digits.substr(from, n).c_str(), nullptr, 16));
    };
    Put16(out, kGuid);
    Put32(out, hex(0, 8));
    Put16(out, hex(8, 4));
    Put16(out, hex(12, 4));
    for (int i = 0; i < 8; ++i)
        out += char(hex(16 + 2 * i, 2));
}

// Collects numbers of one kind in `values_` until Flush() writes them as a list. Out() exposes the
// same buffer for direct appends, which must come after a Flush(). The options are held by
// reference and must outlive the writer.
class BinaryWriter {
public:
    explicit BinaryWriter(const XWriteOptions& options) : options_(options) {}

    void Number(std::string_view text) {
        const std::string s(text);
        const bool isFloat = s.find_first_of(".eE") != std::string::npos;
        // A list has one element type, so a change of kind closes the pending one: "1 2 3.0" gives
        // an integer list of two and a float list of one.
        if (!values_.empty() && isFloat != floats_) Flush();
        floats_ = isFloat;
        values_.push_back(s);
        if (values_.size() == options_.maxListLength) Flush();
    }

    void Flush() {
        if (values_.empty()) return;
        Put16(out_, floats_ ? kFloatList : kIntegerList);
        Put32(out_, static_cast<std::uint32_t>(values_.size()));
        for (const std::string& v : values_) {
            if (!floats_) {
                // Parsing as signed 64-bit and then narrowing keeps both negative and large
                // unsigned values: -1 becomes FFFFFFFF and 4294967295 the same.
                Put32(out_, static_cast<std::uint32_t>(std::strtoll(v.c_str(), nullptr, 10)));
            } else if (options_.doubles) {
                // The list token is the same for both widths; only the header's "0064" or "0032"
                // tells a reader which one follows. The double's low half goes first.
                const double d = std::strtod(v.c_str(), nullptr);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &d, 8);
                Put32(out_, static_cast<std::uint32_t>(bits));
                Put32(out_, static_cast<std::uint32_t>(bits >> 32));
            } else {
                const float f = std::strtof(v.c_str(), nullptr);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, 4);
                Put32(out_, bits);
            }
        }
        values_.clear();
    }

    std::string& Out() { return out_; }

private:
    const XWriteOptions& options_;
    std::string out_;
    std::vector<std::string> values_;
    bool floats_ = false;
};

// Returns 0 for an ordinary name, which is unambiguous because no keyword has that code.
std::uint16_t KeywordCode(std::string_view text) {
    for (const Keyword& k : kKeywords) {
        if (k.text == text) return k.code;
    }
    return 0;
}

std::uint16_t PunctCode(char c) {
    switch (c) {
    case '{':
        return kOpenBrace;
    case '}':
        return kCloseBrace;
    case '[':
        return kOpenBracket;
    case ']':
        return kCloseBracket;
    case '.':
        return kDot;
    case ',':
        return kComma;
    case ';':
        return kSemicolon;
    default:
        throw std::runtime_error("unexpected character");
    }
}

} // namespace

// Works with one token of lookahead, which a string needs to see whether its separator follows.
std::string TextToBinaryTokens(std::string_view textBody, const XWriteOptions& options) {
    TextTokens tokens(textBody);
    BinaryWriter writer(options);
    std::string& out = writer.Out();
    // True from the `template` keyword to the next closing brace. Within it, numbers become single
    // integer tokens and separators are kept; in data, numbers are gathered into lists and
    // separators between them are dropped.
    bool inTemplate = false;
    TextToken t = tokens.Next();
    while (t.kind != Kind::End) {
        TextToken next = tokens.Next();
        switch (t.kind) {
        case Kind::Name: {
            writer.Flush();
            const std::uint16_t code = KeywordCode(t.text);
            if (code == kTemplate) inTemplate = true;
            if (code != 0) {
                Put16(out, code);
            } else {
                Put16(out, kName);
                Put32(out, static_cast<std::uint32_t>(t.text.size()));
                out.append(t.text);
            }
            break;
        }
        case Kind::String:
            writer.Flush();
            Put16(out, kString);
            Put32(out, static_cast<std::uint32_t>(t.text.size()));
            out.append(t.text);
            // The separator after a string is its terminator.
            if (next.kind == Kind::Punct && (next.punct == ',' || next.punct == ';')) {
                Put16(out, PunctCode(next.punct));
                // The separator has just been written, so it is skipped here; inside a template it
                // would otherwise be written a second time.
                next = tokens.Next();
            } else {
                Put16(out, kSemicolon);
            }
            break;
        case Kind::Number:
            if (inTemplate) {
                Put16(out, kInteger);
                Put32(out, static_cast<std::uint32_t>(
                               std::strtoul(std::string(t.text).c_str(), nullptr, 10)));
            } else {
                writer.Number(t.text);
            }
            break;
        case Kind::Guid:
            writer.Flush();
            PutGuid(out, t.text);
            break;
        case Kind::Punct:
            // Leaves without a flush, so "1;2;3;" stays one run and becomes a single list of
            // three.
            if (!inTemplate && (t.punct == ',' || t.punct == ';')) break; // values need none
            writer.Flush();
            Put16(out, PunctCode(t.punct));
            if (t.punct == '}') inTemplate = false;
            break;
        case Kind::End:
            break;
        }
        t = next;
    }
    // A body that ends in numbers has no later token to push them out.
    writer.Flush();
    return out;
}

// Each block becomes its own finished deflate stream, preceded by its unpacked size and its packed
// size. The input must hold the 16-byte header, which stays uncompressed. Blocks are limited to
// 32768 bytes, and an empty body yields no blocks.
std::string CompressXFile(std::string_view file, std::size_t blockBytes) {
    if (file.size() < 16 || blockBytes == 0 || blockBytes > 32768) {
        throw std::runtime_error("not an X file, or a bad block size");
    }
    std::string out(file.substr(0, 16));
    out.replace(8, 4, file.substr(8, 4) == "bin " ? "bzip" : "tzip");
    // This is the whole uncompressed size, header included: a 100-byte body is recorded as 116.
    Put32(out, static_cast<std::uint32_t>(file.size()));
    const std::string_view body = file.substr(16);
    z_stream stream{};
    // Negative window bits select raw deflate, with no zlib header or checksum around the data.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::vector<unsigned char> packed;
    for (std::size_t at = 0; at < body.size(); at += blockBytes) {
        const std::size_t size = std::min(blockBytes, body.size() - at);
        deflateReset(&stream);
        // Blocks may refer back to earlier uncompressed data, up to 32768 bytes. The reset clears
        // that history, so it is supplied again for each block: with 1000-byte blocks, the third
        // gets the 2000 bytes before it. A reader must therefore unpack the blocks in order,
        // keeping that window.
        const std::size_t dictionary = std::min<std::size_t>(at, 32768);
        if (dictionary > 0) {
            deflateSetDictionary(&stream,
                                 reinterpret_cast<const Bytef*>(body.data() + at - dictionary),
                                 static_cast<uInt>(dictionary));
        }
        // Room for the worst case lets a single Z_FINISH call complete the stream; anything but
        // Z_STREAM_END is thus a failure.
        packed.resize(deflateBound(&stream, static_cast<uLong>(size)));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
            deflateEnd(&stream);
            throw std::runtime_error("deflate");
        }
        const std::size_t length = packed.size() - stream.avail_out;
        Put16(out, static_cast<std::uint32_t>(size));
        // The packed size counts the two "CK" bytes as well as the deflate data.
        Put16(out, static_cast<std::uint32_t>(length + 2));
        out += "CK";
        out.append(reinterpret_cast<const char*>(packed.data()), length);
    }
    deflateEnd(&stream);
    return out;
}

std::string WriteXFile(std::string_view textBody, XForm form, const XWriteOptions& options) {
    const char* floats = options.doubles ? "0064" : "0032";
    const bool binary = form == XForm::Binary || form == XForm::BinaryZip;
    // Eight, four and four characters make the 16 bytes that CompressXFile expects, with the form
    // at offset 8. The trailing blank in "bin " and "txt " is part of that width.
    std::string file = std::string("xof 0302") + (binary ? "bin " : "txt ") + floats;
    if (binary) {
        file += TextToBinaryTokens(textBody, options);
    } else {
        file += textBody;
    }
    if (form == XForm::TextZip || form == XForm::BinaryZip) {
        return CompressXFile(file, options.blockBytes);
    }
    return file;
}

} // namespace test_support
