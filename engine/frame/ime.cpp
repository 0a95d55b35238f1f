/*
 * Connects the program to the input method of the main window and keeps a small typed-text buffer
 * of its own. InitializeIme takes the input context that most functions need; without it they do
 * nothing or report 0, until ReleaseIme gives it back. GetImeCandidateList copies the candidate
 * block into g_ime, and the selection, page and text getters read that copy, so it has to be
 * called again to see changes. The typed text is separate: ImeInputChar, ImeDeleteChar and
 * ClearImeInputText edit a zero-terminated text in the ring.
 */
#include "frame/ime.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "frame/app_settings.h"
#include "frame/sjis.h"

namespace {

struct ImeState {
    HWND window = nullptr;
    HIMC context = nullptr;
    // The copied candidate list; empty when there is none.
    std::vector<std::uint8_t> candidates;
    std::array<char, kImeRingBytes> ring = {};
    // Ring index of the typed text's first byte; RingAt adds it to every offset.
    std::uint32_t start = 0;
};

ImeState g_ime;

// Bytes before the offset table, which follows the fixed fields: 24, so a list of 3 candidates
// needs at least 24 + 3 x 4 = 36 bytes.
constexpr std::size_t kCandidateHeaderBytes = offsetof(CANDIDATELIST, dwOffset);

char& RingAt(std::uint32_t offset) {
    return g_ime.ring[(g_ime.start + offset) % kImeRingBytes];
}

// The typed text's length: the first zero among its kImeInputTextBytes + 1 positions.
int TypedLength() {
    for (int i = 0; i <= kImeInputTextBytes; ++i) {
        if (RingAt(static_cast<std::uint32_t>(i)) == '\0') {
            return i;
        }
    }
    return kImeInputTextBytes; // unreachable: the byte after the last one is never set
}

// Length of the longest prefix of `text` (length bytes) that ends on a whole character and
// has at most `limit` bytes.
int WholeCharacterPrefix(const char* text, int length, int limit) {
    // Two double-byte characters with a limit of 3 give 2, as the second would end at 4. A lead
    // byte at the very end of the text counts as one byte.
    int end = 0;
    while (end < length) {
        const int step =
            IsShiftJisLeadByte(static_cast<std::uint8_t>(text[end])) && end + 1 < length ? 2 : 1;
        if (end + step > limit) {
            break;
        }
        end += step;
    }
    return end;
}

// The pointer leads into the stored vector and goes stale when the list is fetched again or
// released.
const CANDIDATELIST* CandidateHeader() {
    return g_ime.candidates.empty()
               ? nullptr
               : reinterpret_cast<const CANDIDATELIST*>(g_ime.candidates.data());
}

// Appends `mark` when it fits whole with the zero.
void AppendMark(char* buffer, int size, const char* mark) {
    const std::size_t used = std::strlen(buffer);
    const std::size_t markBytes = std::strlen(mark);
    if (used + markBytes + 1 <= static_cast<std::size_t>(size)) {
        std::memcpy(buffer + used, mark, markBytes + 1);
    }
}

} // namespace

int InitializeIme() {
    g_ime = ImeState{};
    // The main window must exist by now: its handle is kept for the context's release.
    g_ime.window = GetWindowHandle();
    if (const HWND imeWindow = ImmGetDefaultIMEWnd(g_ime.window); imeWindow != nullptr) {
        SendMessageA(imeWindow, WM_CLOSE, 0, 0);
    }
    g_ime.context = ImmGetContext(g_ime.window);
    // A missing context still counts as success; the other functions test for it themselves.
    return 1;
}

void ReleaseIme() {
    g_ime.candidates.clear();
    if (g_ime.context != nullptr) {
        // Needs the same window the context was taken from, so the window is forgotten afterwards.
        ImmReleaseContext(g_ime.window, g_ime.context);
    }
    g_ime.context = nullptr;
    g_ime.window = nullptr;
}

HIMC GetImeContext() {
    return g_ime.context;
}

int IsImeOpen() {
    return g_ime.context != nullptr && ImmGetOpenStatus(g_ime.context) ? 1 : 0;
}

int GetImeModeText(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (g_ime.context == nullptr) {
        return 0;
    }
    DWORD conversion = 0;
    DWORD sentence = 0;
    // Becomes the return value, while the text is built from the flags whatever the result; on
    // failure they may still be the zeros set above.
    const BOOL result = ImmGetConversionStatus(g_ime.context, &conversion, &sentence);
    if (!ImmGetOpenStatus(g_ime.context) || (conversion & IME_CMODE_NOCONVERSION) != 0) {
        AppendMark(buffer, size, "英数");
        return result;
    }
    if ((conversion & IME_CMODE_ROMAN) != 0) {
        AppendMark(buffer, size, "Ｒ");
    }
    AppendMark(buffer, size, (conversion & IME_CMODE_FULLSHAPE) != 0 ? "全" : "半");
    // Katakana is tested first because katakana mode has the native bit set as well. An open input
    // method with the roman, full-shape and native bits and phrase prediction reads "Ｒ全ひ連".
    AppendMark(buffer, size,
               (conversion & IME_CMODE_KATAKANA) != 0 ? "カ"
               : (conversion & IME_CMODE_NATIVE) != 0 ? "ひ"
                                                      : "英");
    constexpr std::array<std::pair<DWORD, const char*>, 4> kSentenceMarks = {{
        {IME_SMODE_PHRASEPREDICT, "連"},
        {IME_SMODE_PLAURALCLAUSE, "複"},
        {IME_SMODE_SINGLECONVERT, "単"},
        {IME_SMODE_AUTOMATIC, "自"},
    }};
    for (const auto& [bit, mark] : kSentenceMarks) {
        if ((sentence & bit) != 0) {
            AppendMark(buffer, size, mark);
        }
    }
    return result;
}

void GetImeCompositionString(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (g_ime.context == nullptr) {
        return;
    }
    // With no buffer the call returns the length in bytes, without a zero; negative values are
    // errors.
    const LONG length = ImmGetCompositionStringA(g_ime.context, GCS_COMPSTR, nullptr, 0);
    // A text that does not fit with its zero is left out whole, not cut.
    if (length <= 0 || length >= size) {
        return;
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    const LONG copied = ImmGetCompositionStringA(g_ime.context, GCS_COMPSTR, text.data(),
                                                 static_cast<DWORD>(length));
    if (copied > 0 && copied <= length) {
        // `copied` is below `size`, so the zeros written at the start still end the text.
        std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
    }
}

int GetImeCursorPos() {
    if (g_ime.context == nullptr) {
        return 0;
    }
    // Error codes are negative and are reported as position 0.
    return std::max<LONG>(0, ImmGetCompositionStringA(g_ime.context, GCS_CURSORPOS, nullptr, 0));
}

int GetImeClauseEnd() {
    if (g_ime.context == nullptr) {
        return 0;
    }
    // Receives the clause boundaries, which begin with 0, so the second entry is where the first
    // clause ends: boundaries 0, 4, 10 give 4. A shorter answer gives 0.
    std::uint32_t clause[2] = {};
    const LONG read =
        ImmGetCompositionStringA(g_ime.context, GCS_COMPCLAUSE, clause, sizeof clause);
    return read >= static_cast<LONG>(sizeof clause) ? static_cast<int>(clause[1]) : 0;
}

int GetImeCandidateList() {
    // Dropped first, so a failed fetch leaves no list instead of the previous one.
    g_ime.candidates.clear();
    if (g_ime.context == nullptr) {
        return 0;
    }
    const DWORD size = ImmGetCandidateListA(g_ime.context, 0, nullptr, 0);
    if (size < kCandidateHeaderBytes) {
        return 0;
    }
    std::vector<std::uint8_t> block(size);
    const DWORD copied = ImmGetCandidateListA(g_ime.context, 0,
                                              reinterpret_cast<CANDIDATELIST*>(block.data()), size);
    // The checks run in this order for a reason: the size test keeps the subtraction from
    // wrapping, and dividing avoids the overflow that multiplying a huge count could cause. For 40
    // bytes, (40 - 24) / 4 = 4 candidates are the most accepted.
    const auto* list = reinterpret_cast<const CANDIDATELIST*>(block.data());
    // Keep only a block whose offset table lies inside it.
    if (copied < kCandidateHeaderBytes || copied > size ||
        list->dwCount > (copied - kCandidateHeaderBytes) / sizeof(DWORD)) {
        return 0;
    }
    // The vector's size is the bound GetImeCandidate checks offsets against, so it must cover just
    // the bytes received.
    block.resize(copied);
    g_ime.candidates = std::move(block);
    return static_cast<int>(CandidateHeader()->dwCount);
}

int GetImeCandidateSelection() {
    const CANDIDATELIST* list = CandidateHeader();
    return list != nullptr ? static_cast<int>(list->dwSelection) : 0;
}

int GetImePageStart() {
    const CANDIDATELIST* list = CandidateHeader();
    return list != nullptr ? static_cast<int>(list->dwPageStart) : 0;
}

int GetImePageEnd() {
    const CANDIDATELIST* list = CandidateHeader();
    if (list == nullptr) {
        return 0;
    }
    // Index after the page's last candidate. The sum is taken in 64 bits so that it cannot wrap;
    // start 18 and page size 9 in a list of 20 give 27, limited to 20.
    const std::uint64_t pageEnd = static_cast<std::uint64_t>(list->dwPageStart) + list->dwPageSize;
    return static_cast<int>(std::min<std::uint64_t>(list->dwCount, pageEnd));
}

void GetImeCandidate(char* out, int index, int outSize) {
    if (out == nullptr || outSize <= 0) {
        return;
    }
    out[0] = '\0';
    const CANDIDATELIST* list = CandidateHeader();
    if (list == nullptr || index < 0 || static_cast<DWORD>(index) >= list->dwCount) {
        return;
    }
    const std::size_t blockBytes = g_ime.candidates.size();
    // Offsets count from the start of the block. Only the table was checked when the list was
    // stored, so each text's offset is checked here.
    const DWORD offset = list->dwOffset[index];
    if (offset >= blockBytes) {
        return;
    }
    // The text ends at its zero or, in a malformed block, at the block's end.
    const char* text = reinterpret_cast<const char*>(g_ime.candidates.data()) + offset;
    const std::size_t available = blockBytes - offset;
    const auto length = static_cast<int>(std::find(text, text + available, '\0') - text);
    const int copied = WholeCharacterPrefix(text, length, outSize - 1);
    std::memcpy(out, text, static_cast<std::size_t>(copied));
    out[copied] = '\0';
}

// Stores one byte per call, so a double-byte character takes two. Code 8 removes the last
// character instead, and 13 and 27 leave the text as it is. Once kImeInputTextBytes bytes are in
// use, further input is dropped.
void ImeInputChar(int code) {
    if (g_ime.context == nullptr) {
        return;
    }
    switch (code) {
    case 8:
        ImeDeleteChar();
        return;
    case 13:
    case 27:
        return;
    default:
        break;
    }
    for (std::uint32_t i = 0; i < kImeInputTextBytes; ++i) {
        if (RingAt(i) == '\0') {
            RingAt(i) = static_cast<char>(code & 0xFF);
            // Deleting a double-byte character clears its first byte alone. After "A表" loses its
            // "表", byte 2 still holds the old trail byte, and without this zero a typed "B" would
            // be followed by it.
            RingAt(i + 1) = '\0';
            return;
        }
    }
}

void GetImeInputText(char* buffer, int length) {
    if (g_ime.context == nullptr || buffer == nullptr || length <= 0) {
        return;
    }
    // At most kImeRingBytes bytes are written, the zero fill included; the rest of a larger buffer
    // stays untouched.
    const int bytes = std::min(length, kImeRingBytes);
    char text[kImeInputTextBytes];
    const int textLength = TypedLength();
    for (int i = 0; i < textLength; ++i) {
        text[i] = RingAt(static_cast<std::uint32_t>(i));
    }
    const int copied = WholeCharacterPrefix(text, textLength, bytes - 1);
    std::memcpy(buffer, text, static_cast<std::size_t>(copied));
    std::memset(buffer + copied, 0, static_cast<std::size_t>(bytes - copied));
}

void ClearImeInputText() {
    if (g_ime.context == nullptr) {
        return;
    }
    // The fill below begins at the array's first byte, so offset 0 has to point there again.
    g_ime.start = 0;
    std::fill_n(g_ime.ring.begin(), kImeInputTextBytes, '\0');
}

void ImeDeleteChar() {
    if (g_ime.context == nullptr) {
        return;
    }
    const int length = TypedLength();
    if (length == 0) {
        return;
    }
    if (length == 1) {
        ClearImeInputText();
        return;
    }
    // Finds where the last character starts by walking from the front, as a trail byte cannot be
    // told from a single one backwards. For the bytes 41 95 5C, `last` is 0, then 1, and the zero
    // at 1 leaves "A".
    int last = 0;
    for (int i = 0; i < length;) {
        last = i;
        i += IsShiftJisLeadByte(static_cast<std::uint8_t>(RingAt(static_cast<std::uint32_t>(i)))) &&
                     i + 1 < length
                 ? 2
                 : 1;
    }
    RingAt(static_cast<std::uint32_t>(last)) = '\0';
}
