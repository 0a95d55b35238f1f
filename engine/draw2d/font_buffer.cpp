// CFontBuffer: the text block, appending, the comment-free set of characters, and the
// factories.

#include "draw2d/font_buffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "draw2d/font_sprite.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/sjis.h"
#include "win32/win32.h"

namespace {

// Gathers Shift-JIS text in one growing block and reduces it to a set of distinct characters. The
// factories and the presets all go through Append, which builds a new block and swaps it in;
// Normalize then strips comments and repeats and writes the result back into the same block. A
// pointer from GetAt is therefore good only until the next Append, and its byte may change in
// Normalize.
constexpr std::size_t kPageBytes = 4096;
// Larger files are no character set: they are refused rather than read whole.
constexpr long kMaxFileBytes = 16L << 20;

std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// (bytes + 4096) rounded down to whole pages: always room for a zero after the bytes.
char* AllocateText(std::size_t bytes) {
    // 0 bytes take one page, 4095 still fit in one with their zero, and 4096 take two.
    const std::size_t size = (bytes + kPageBytes) / kPageBytes * kPageBytes;
    return static_cast<char*>(
        VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

void FreeText(char* block) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

// The characters met so far, in the order of their first appearance.
class CharacterCollector {
public:
    // One bit per possible code tells at once whether it was met, while codes_ keeps the order.
    // Code 0x8140 (33088) is bit 0 of word 517.
    void Collect(std::uint16_t code) {
        const std::size_t word = code / 64;
        const std::uint64_t bit = std::uint64_t{1} << (code % 64);
        if ((seen_[word] & bit) != 0) return;
        seen_[word] |= bit;
        codes_.push_back(code);
    }
    // Codes above 0xFF as two bytes, high byte first; the bytes written.
    int Write(char* out) const {
        int written = 0;
        for (const std::uint16_t code : codes_) {
            // Single-byte characters go out as one byte, so the result reads back as the same
            // codes: 0x82A0 becomes 82 A0, 0x41 just 41.
            if (code > 0xFF) out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
        }
        return written;
    }

private:
    std::uint64_t seen_[65536 / 64] = {};
    std::vector<std::uint16_t> codes_;
};

// Copies `length` bytes of text to `out` without its comments; the bytes written.
int DropComments(const char* text, int length, char* out) {
    int written = 0;
    int i = 0;
    const auto lead = [&](int at) {
        return IsShiftJisLeadByte(static_cast<std::uint8_t>(text[at]));
    };
    // Steps over one character inside a comment.
    const auto skip = [&](int at) { return at + (lead(at) && at + 1 < length ? 2 : 1); };
    while (i < length) {
        if (lead(i)) {
            // Both bytes are copied together so that the second is never tested as the start of a
            // comment. A lead byte that ends the text is copied alone.
            out[written++] = text[i++];
            if (i < length) out[written++] = text[i++];
        } else if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
            i += 2;
            while (i < length && !(text[i] == '*' && i + 1 < length && text[i + 1] == '/'))
                i = skip(i);
            // An unclosed comment swallows the rest of the text.
            i = i < length ? i + 2 : length;
        } else if (text[i] == '/' && i + 1 < length && text[i + 1] == '/') {
            i += 2;
            while (i < length && text[i] != '\n')
                i = skip(i);
            // The line feed goes with the comment: "a//b\nc" becomes "ac".
            i = i < length ? i + 1 : length;
        } else {
            out[written++] = text[i++];
        }
    }
    return written;
}

// Windows' text mode: every CR LF becomes LF.
std::size_t JoinLineEnds(char* bytes, std::size_t size) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Only a CR right before an LF is dropped; a lone CR stays. Working in place is possible
        // because kept never passes i.
        if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') continue;
        bytes[kept++] = bytes[i];
    }
    return kept;
}

} // namespace

CFontBuffer::CFontBuffer() {
    GetFontSpriteList()->InsertEnd(this);
    Log("○ CreateFontBuffer  / ID [0x%08X] / ", AddressBits(this));
}

CFontBuffer::~CFontBuffer() {
    length_ = 0;
    FreeText(text_);
    text_ = nullptr;
    Log("● ReleaseFontBuffer  / ID [0x%08X]\n", AddressBits(this));
}

const char* CFontBuffer::GetAt(int i) {
    // As unsigned, -1 becomes 0xFFFFFFFF, so one comparison rejects negative indexes as well as
    // those past the end.
    if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(length_)) return nullptr;
    return text_ + i;
}

int CFontBuffer::GetLength() {
    return length_;
}

CFontBuffer* CFontBuffer::Append(const char* text, int length) {
    if (length <= 0) return this;
    const std::size_t total = static_cast<std::size_t>(length_) + static_cast<std::size_t>(length);
    // Keeps the new length within the signed 32-bit length_, with a page to spare for the
    // rounding.
    if (total > 0x7FFFFFFF - kPageBytes) return this;
    char* block = AllocateText(total);
    if (block == nullptr) return this;
    if (length_ > 0) std::memcpy(block, text_, static_cast<std::size_t>(length_));
    // The block is zero-filled: a null text leaves zeros.
    if (text != nullptr) std::memcpy(block + length_, text, static_cast<std::size_t>(length));
    // The old block goes only after both copies, so `text` may point into this very buffer, and a
    // failed allocation above has changed nothing.
    FreeText(text_);
    text_ = block;
    length_ = static_cast<std::int32_t>(total);
    return this;
}

void CFontBuffer::Normalize() {
    if (length_ == 0) return;
    char* work = AllocateText(static_cast<std::size_t>(length_));
    // Without memory for the work copy the text stays as it was, comments and repeats included.
    if (work == nullptr) return;
    const int copied = DropComments(text_, length_, work);
    CharacterCollector collector;
    for (int i = 0; i < copied;) {
        std::uint16_t code = 0;
        i += ReadShiftJisChar(work + i, &code);
        collector.Collect(code);
    }
    // Never longer than the text: it fits the buffer's own block.
    const int written = collector.Write(text_);
    // Clears what is left of the longer text, which also keeps the zero after the last character:
    // "ABBA" becomes "AB" and two zeros.
    std::memset(text_ + written, 0, static_cast<std::size_t>(length_ - written));
    length_ = written;
    FreeText(work);
}

CFontBuffer* CFontBuffer::AddKana() {
    // Calling a preset twice adds its text twice; Normalize removes the repeats.
    return Append(GetKanaPreset(), GetKanaPresetLength());
}

CFontBuffer* CFontBuffer::AddAlphabet() {
    return Append(GetAlphabetPreset(), GetAlphabetPresetLength());
}

CFontBuffer* CFontBuffer::AddNumber() {
    return Append(GetNumberPreset(), GetNumberPresetLength());
}

CFontBuffer* CFontBuffer::AddAllJIS() {
    return Append(GetAllJisPreset(), GetAllJisPresetLength());
}

CFontBuffer* CreateFontBufferFromString(const char* text, ProgressCallback) {
    auto* buffer = new CFontBuffer();
    if (text != nullptr) buffer->Append(text, static_cast<int>(std::strlen(text)));
    return buffer;
}

CFontBuffer* CreateFontBufferFromFile(const char* file, ProgressCallback progress) {
    auto* buffer = new CFontBuffer();
    // This changes the current directory of the whole process, not just for this read.
    SetCurrentDirectoryToExe();
    if (progress != nullptr) progress(0);
    std::FILE* in = file != nullptr ? crt_fopen(file, "rt") : nullptr;
    if (in == nullptr) return buffer;
    long size = -1;
    // If the seek fails, size stays -1 and the test below refuses the file.
    if (std::fseek(in, 0, SEEK_END) == 0) size = std::ftell(in);
    if (size >= 0 && size <= kMaxFileBytes && std::fseek(in, 0, SEEK_SET) == 0) {
        if (char* block = AllocateText(static_cast<std::size_t>(size))) {
            if (progress != nullptr) progress(0);
            std::size_t read = std::fread(block, 1, static_cast<std::size_t>(size), in);
            read = JoinLineEnds(block, read);
            // AllocateText leaves at least one byte beyond `size`, so the zero fits even after a
            // full read.
            block[read] = '\0';
            buffer->Append(block, static_cast<int>(std::strlen(block)));
            FreeText(block);
        }
    }
    std::fclose(in);
    return buffer;
}
