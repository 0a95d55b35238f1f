// IMM32 on SDL2: one input context, SDL's text-input switch as the open state, and the
// composition string of SDL's text-editing events.

#include "imm/imm.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "imm/imm_testing.h"
#include "win32/platform_text.h"
#include "win32/sdl_window.h"

namespace {

// The modes reported until ImmSetConversionStatus stores others.
constexpr DWORD kDefaultConversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
constexpr DWORD kDefaultSentence = IME_SMODE_NONE;
// The bytes of CANDIDATELIST before its offset table.
constexpr DWORD kCandidateHeaderSize = offsetof(CANDIDATELIST, dwOffset);

// The list that ImmGetCandidateListA serialises. The texts are copied out byte for byte, with no
// conversion.
struct Candidates {
    std::vector<std::string> texts;
    DWORD selection = 0;
    DWORD pageStart = 0;
    DWORD pageSize = 0;
    DWORD style = IME_CAND_READ;
};

struct ImeState {
    // Set once OnEvent is registered, so that later ImmGetContext calls do not register it again.
    bool hooked = false;
    // ImmGetContext calls not yet matched by a release; the context handle is accepted only while
    // this is above 0.
    int references = 0;
    std::string composition; // UTF-8
    // Counted in code points of `composition`, not bytes; GCS_CURSORPOS converts it.
    int cursorCharacters = 0;
    DWORD conversion = kDefaultConversion;
    DWORD sentence = kDefaultSentence;
    bool hasCandidates = false;
    Candidates candidates;
};

ImeState& State() {
    static ImeState state;
    return state;
}

// Stands for the context and the default IME window: only their addresses are used.
char contextTag;
char imeWindowTag;

HIMC ContextHandle() {
    return reinterpret_cast<HIMC>(&contextTag);
}

// The address never changes, so the count is what makes a handle stop working after its last
// release.
bool IsContext(HIMC context) {
    return context == ContextHandle() && State().references > 0;
}

// Copies the text, so nothing here keeps a pointer into the event. Each call replaces the whole
// composition, and a negative start becomes 0.
void OnEditing(const char* text, int start) {
    ImeState& state = State();
    state.composition = text != nullptr ? text : "";
    state.cursorCharacters = start > 0 ? start : 0;
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_TEXTEDITING:
        OnEditing(event.edit.text, event.edit.start);
        break;
    // SDL's form for compositions too long for the fixed array of the plain event; here the text
    // is a pointer.
    case SDL_TEXTEDITING_EXT:
        OnEditing(event.editExt.text, event.editExt.start);
        break;
    case SDL_TEXTINPUT:
        // The composition was committed.
        OnEditing("", 0);
        break;
    default:
        break;
    }
}

// The UTF-8 text's first `characters` code points.
std::string Utf8Prefix(const std::string& text, int characters) {
    // Each outer step takes one first byte and then its continuation bytes, those of the form
    // 10xxxxxx. For 61 E3 81 82, one character ends at 1 and two end at 4. Asking for more than
    // there are returns the whole text.
    std::size_t end = 0;
    for (int counted = 0; end < text.size() && counted < characters; ++counted) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

// Header, one DWORD offset per text, then the texts with their terminators. Two texts of 4 and 6
// bytes take 24 + 8 + 5 + 7 = 44. ImmGetCandidateListA must write exactly this layout.
DWORD CandidateListSize(const Candidates& candidates) {
    std::size_t size = kCandidateHeaderSize + candidates.texts.size() * sizeof(DWORD);
    for (const std::string& text : candidates.texts) {
        size += text.size() + 1;
    }
    return static_cast<DWORD>(size);
}

} // namespace

HIMC ImmGetContext(HWND window) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    ImeState& state = State();
    if (!state.hooked) {
        state.hooked = true;
        win32_internal::AddSdlEventHook(OnEvent);
    }
    // Asking for the context opens the IME if it was closed. Releasing does not close it again, so
    // the open status outlasts the reference.
    if (!SDL_IsTextInputActive()) {
        SDL_StartTextInput();
    }
    ++state.references;
    return ContextHandle();
}

// The window plays no part. With no reference outstanding the call fails, which keeps the count
// from going below 0.
BOOL ImmReleaseContext(HWND /*window*/, HIMC context) {
    if (!IsContext(context)) {
        return FALSE;
    }
    --State().references;
    return TRUE;
}

HWND ImmGetDefaultIMEWnd(HWND window) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(&imeWindowTag);
}

BOOL ImmGetOpenStatus(HIMC context) {
    return IsContext(context) && SDL_IsTextInputActive() ? TRUE : FALSE;
}

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence) {
    if (!IsContext(context)) {
        return FALSE;
    }
    // While text input is off the answer is alphanumeric with no sentence mode; the stored modes
    // are kept and show again once it is on.
    const bool open = SDL_IsTextInputActive() == SDL_TRUE;
    if (conversion != nullptr) {
        *conversion = open ? State().conversion : IME_CMODE_ALPHANUMERIC;
    }
    if (sentence != nullptr) {
        *sentence = open ? State().sentence : IME_SMODE_NONE;
    }
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence) {
    if (!IsContext(context)) {
        return FALSE;
    }
    // Only remembered for ImmGetConversionStatus; nothing is passed on to SDL.
    State().conversion = conversion;
    State().sentence = sentence;
    return TRUE;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD length) {
    if (!IsContext(context)) {
        return IMM_ERROR_GENERAL;
    }
    const ImeState& state = State();
    switch (index) {
    case GCS_COMPSTR: {
        // Sizes are in CP932 bytes, which differ from the stored UTF-8: one hiragana is 3 bytes
        // there and 2 here.
        const std::string text = win32_internal::Utf8ToCp932(state.composition);
        const auto size = static_cast<LONG>(text.size());
        // The size query is answered before the buffer is looked at, so its buffer may be null.
        if (length == 0) {
            return size;
        }
        if (buffer == nullptr || length < text.size()) {
            return IMM_ERROR_GENERAL;
        }
        // No terminator is written; the caller has to use the returned count.
        std::memcpy(buffer, text.data(), text.size());
        return size;
    }
    case GCS_CURSORPOS: {
        // The text before the cursor is converted and measured, because the caller expects a byte
        // offset into the CP932 string. With the cursor after one ASCII letter and one hiragana
        // the result is 1 + 2 = 3.
        const std::string before = Utf8Prefix(state.composition, state.cursorCharacters);
        return static_cast<LONG>(win32_internal::Utf8ToCp932(before).size());
    }
    case GCS_COMPREADSTR:
    case GCS_COMPATTR:
    case GCS_COMPCLAUSE:
    case GCS_RESULTSTR:
        // Known indexes with nothing to give report an empty result instead of an error. Committed
        // text is not kept here: SDL_TEXTINPUT just clears the composition.
        return 0;
    default:
        return IMM_ERROR_GENERAL;
    }
}

DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD length) {
    const ImeState& state = State();
    // There is a single list, number 0. A return of 0 stands for no list as well as for a buffer
    // that is null or too small.
    if (!IsContext(context) || index != 0 || !state.hasCandidates) {
        return 0;
    }
    const Candidates& candidates = state.candidates;
    const DWORD size = CandidateListSize(candidates);
    if (length == 0) {
        return size;
    }
    if (list == nullptr || length < size) {
        return 0;
    }
    // Offsets are in bytes, and the table and texts run past the declared end of the struct, so
    // the block is written through a byte pointer.
    auto* block = reinterpret_cast<BYTE*>(list);
    const auto count = static_cast<DWORD>(candidates.texts.size());
    // The order must match the fields of CANDIDATELIST, since the array is copied over them as one
    // piece.
    const DWORD header[] = {size,
                            candidates.style,
                            count,
                            candidates.selection,
                            candidates.pageStart,
                            candidates.pageSize};
    std::memcpy(block, header, sizeof(header));
    // The first text follows the offset table: with two candidates it starts at 24 + 8 = 32.
    DWORD at = kCandidateHeaderSize + count * sizeof(DWORD);
    for (DWORD i = 0; i < count; ++i) {
        // Offsets count from the start of the block, not from the end of the table.
        std::memcpy(block + kCandidateHeaderSize + i * sizeof(DWORD), &at, sizeof(at));
        const std::string& text = candidates.texts[i];
        // The extra byte is the terminator, which CandidateListSize has counted too.
        std::memcpy(block + at, text.c_str(), text.size() + 1);
        at += static_cast<DWORD>(text.size() + 1);
    }
    return size;
}

namespace imm_testing {

void SetCandidateList(const std::vector<std::string>& candidates, DWORD selection, DWORD pageStart,
                      DWORD pageSize, DWORD style) {
    ImeState& state = State();
    // An empty vector still counts as a list: it is reported with a count of 0, unlike the state
    // after ClearCandidateList.
    state.hasCandidates = true;
    state.candidates = Candidates{candidates, selection, pageStart, pageSize, style};
}

void ClearCandidateList() {
    State().hasCandidates = false;
    State().candidates = Candidates{};
}

void Reset() {
    ImeState& state = State();
    // The hook outlives the reset, so the flag is carried over; losing it would register OnEvent a
    // second time. The reference count does go to 0, which invalidates the context until the next
    // ImmGetContext.
    const bool hooked = state.hooked;
    state = ImeState{};
    state.hooked = hooked;
}

} // namespace imm_testing
