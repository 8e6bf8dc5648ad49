/*
 * Keeps the state of the single input context and answers the Imm* calls from it. Host text enters
 * through OnCompositionText and OnCommittedText, which change the state at once and return the
 * window messages that announce the change. Those messages carry at most the last UTF-16 unit, so
 * the window procedure reads the strings back through the Imm* calls while handling them, before
 * another event replaces them. The state is one static object without a lock, so callers must not
 * use it from several threads at once.
 */
#include "platform/ime/imm.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/ime/ime_state.h"
#include "platform/win32/code_page.h"

namespace platform::ime {
namespace {

// The result outlives the composition that produced it and is cleared when the next one starts.
// Candidates are kept apart from the composing flag, so ending a composition does not close the
// list.
struct ImeState {
    bool contextAvailable = true;
    bool composing = false;
    std::u16string composition;
    int cursor = 0; // UTF-16 units into composition
    std::u16string result;
    std::vector<std::u16string> candidates;
    int selection = 0;
    int pageSize = 0;
    int lastProcessedKey = VK_PROCESSKEY;
};

ImeState& State() {
    static ImeState state;
    return state;
}

// One context for the process; the handle only has to be non-null and recognisable.
HIMC TheContext() {
    static int token;
    return reinterpret_cast<HIMC>(&token);
}

// Only the address is compared, so a handle obtained before SetContextAvailable(false) is still
// accepted.
bool IsOurContext(HIMC context) { return context != nullptr && context == TheContext(); }

// Position in UTF-16 units of the character with index `chars`, clamped to the text.
int WideIndexOfChar(const std::u16string& text, int chars) {
    int index = 0;
    int seen = 0;
    const int size = static_cast<int>(text.size());
    while (index < size && seen < std::max(chars, 0)) {
        // A surrogate pair is one character but two units: in "a", a pair, "b", character 2 is at
        // unit 3. The size test keeps a high surrogate at the very end from stepping past the
        // text.
        bool pair = text[index] >= 0xD800 && text[index] <= 0xDBFF && index + 1 < size;
        index += pair ? 2 : 1;
        ++seen;
    }
    return index;
}

LONG CopyOut(const void* data, std::size_t bytes, void* buffer, DWORD bufferBytes, std::size_t unit) {
    // The size query comes before the null check because callers may pass no buffer with it. The
    // size counts no terminator, and none is written.
    if (bufferBytes == 0) {
        return static_cast<LONG>(bytes);
    }
    if (buffer == nullptr) {
        return IMM_ERROR_GENERAL;
    }
    // Rounding down to whole units keeps a UTF-16 unit from being cut: a 5-byte buffer receives 4
    // bytes.
    std::size_t copied = std::min<std::size_t>(bytes, bufferBytes / unit * unit);
    std::memcpy(buffer, data, copied);
    return static_cast<LONG>(copied);
}

const std::u16string* StringFor(DWORD index) {
    ImeState& s = State();
    switch (index) {
    case GCS_COMPSTR: return &s.composition;
    case GCS_RESULTSTR: return &s.result;
    default: return nullptr;
    }
}

} // namespace

int TranslateKeyDown(int virtualKey) {
    if (!State().composing) {
        return virtualKey;
    }
    // The real key is saved before it is masked, and stays readable through ImmGetVirtualKey until
    // another key is taken or Reset runs.
    State().lastProcessedKey = virtualKey;
    return VK_PROCESSKEY;
}

ImeMessage SetCandidates(const std::vector<std::u16string>& candidates, int selection, int pageSize) {
    ImeState& s = State();
    // Must be read before the list is replaced, as it decides between the open and the change
    // notification.
    bool wasOpen = !s.candidates.empty();
    s.candidates = candidates;
    // An empty list is handled apart because clamp would get an upper bound of -1, below its lower
    // one. Selection 9 among 4 candidates becomes 3.
    s.selection = candidates.empty() ? 0 : std::clamp(selection, 0, static_cast<int>(candidates.size()) - 1);
    s.pageSize = std::max(pageSize, 0);
    if (candidates.empty()) {
        // The 1 is bit 0 of lParam and stands for candidate list 0, the only index
        // ImmGetCandidateListW answers.
        return {WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1};
    }
    return {WM_IME_NOTIFY, wasOpen ? IMN_CHANGECANDIDATE : IMN_OPENCANDIDATE, 1};
}

void SetContextAvailable(bool available) { State().contextAvailable = available; }

void Reset() {
    // Saved across the wipe, since a fresh ImeState would switch the context back on.
    bool available = State().contextAvailable;
    State() = ImeState();
    State().contextAvailable = available;
}

namespace detail {

std::vector<ImeMessage> OnCompositionText(const std::string& utf8, int cursorChars) {
    ImeState& s = State();
    std::vector<ImeMessage> messages;
    if (utf8.empty()) {
        // An empty text without an open composition yields no messages, so the window gets no end
        // without a start.
        if (!s.composing) {
            return messages;
        }
        s.composition.clear();
        s.cursor = 0;
        s.composing = false;
        messages.push_back({WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS)});
        messages.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
        return messages;
    }
    if (!s.composing) {
        s.composing = true;
        // The old result is dropped only here, which lets the window still read it after the
        // commit messages.
        s.result.clear();
        messages.push_back({WM_IME_STARTCOMPOSITION, 0, 0});
    }
    s.composition = ToWide(utf8, CP_UTF8);
    // The cursor is derived after the text is replaced, because the character index refers to the
    // new text.
    s.cursor = WideIndexOfChar(s.composition, cursorChars);
    WPARAM last = s.composition.empty() ? 0 : s.composition.back();
    messages.push_back({WM_IME_COMPOSITION, last, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS)});
    return messages;
}

std::vector<ImeMessage> OnCommittedText(const std::string& utf8, bool& handled) {
    ImeState& s = State();
    std::vector<ImeMessage> messages;
    // Taken before the flag is cleared below; it tells the caller whether this text closed a
    // composition or is plain typing.
    handled = s.composing;
    if (!s.composing) {
        return messages;
    }
    s.result = ToWide(utf8, CP_UTF8);
    s.composition.clear();
    s.cursor = 0;
    s.composing = false;
    WPARAM last = s.result.empty() ? 0 : s.result.back();
    // One message reports both the new result and the emptied composition; the end message follows
    // it, so the result is announced while the window still considers the composition open.
    messages.push_back({WM_IME_COMPOSITION, last, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS | GCS_RESULTSTR)});
    messages.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
    return messages;
}

} // namespace detail
} // namespace platform::ime

using platform::ime::IsOurContext;
using platform::ime::State;

HIMC ImmGetContext(HWND) { return State().contextAvailable ? platform::ime::TheContext() : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC context) { return IsOurContext(context) ? TRUE : FALSE; }

LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
    if (!IsOurContext(context)) {
        return IMM_ERROR_GENERAL;
    }
    if (index == GCS_CURSORPOS) {
        return State().cursor;
    }
    const std::u16string* text = platform::ime::StringFor(index);
    if (text == nullptr) {
        return IMM_ERROR_GENERAL;
    }
    return platform::ime::CopyOut(text->data(), text->size() * sizeof(WCHAR), buffer, bufferBytes, sizeof(WCHAR));
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
    if (!IsOurContext(context)) {
        return IMM_ERROR_GENERAL;
    }
    const auto& s = State();
    if (index == GCS_CURSORPOS) {
        // The byte position is the length of the converted text before the cursor: after two
        // Hangul syllables in a double-byte code page it is 4, not 2.
        std::string before = platform::FromWide(s.composition.substr(0, static_cast<std::size_t>(s.cursor)), CP_ACP);
        return static_cast<LONG>(before.size());
    }
    const std::u16string* text = platform::ime::StringFor(index);
    if (text == nullptr) {
        return IMM_ERROR_GENERAL;
    }
    std::string bytes = platform::FromWide(*text, CP_ACP);
    return platform::ime::CopyOut(bytes.data(), bytes.size(), buffer, bufferBytes, 1);
}

DWORD ImmGetCandidateListW(HIMC context, DWORD index, CANDIDATELIST* list, DWORD bufferBytes) {
    const auto& s = State();
    if (!IsOurContext(context) || index != 0 || s.candidates.empty()) {
        return 0;
    }
    const DWORD count = static_cast<DWORD>(s.candidates.size());
    // Offsets come first, then the strings with their terminators. Candidates of 1 and 2 units
    // need 24 + 2 * 4 = 32 header bytes and 4 + 6 for text, 42 in all, with the strings at 32 and
    // 36.
    const std::size_t header = offsetof(CANDIDATELIST, dwOffset) + count * sizeof(DWORD);
    std::size_t size = header;
    for (const auto& candidate : s.candidates) {
        size += (candidate.size() + 1) * sizeof(WCHAR);
    }
    // Only a buffer size of 0 asks for the size; a buffer that is too small gets 0 and is not
    // written.
    if (list == nullptr || bufferBytes < size) {
        return bufferBytes == 0 ? static_cast<DWORD>(size) : 0;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(list);
    std::memset(bytes, 0, size);
    list->dwSize = static_cast<DWORD>(size);
    list->dwStyle = IME_CAND_READ;
    list->dwCount = count;
    list->dwSelection = static_cast<DWORD>(s.selection);
    list->dwPageSize = static_cast<DWORD>(s.pageSize);
    // Integer division finds the first entry of the selected page: selection 7 with pages of 5
    // starts at 5. Page size 0 means no paging.
    list->dwPageStart = s.pageSize > 0 ? static_cast<DWORD>(s.selection / s.pageSize * s.pageSize) : 0;
    std::size_t offset = header;
    for (DWORD i = 0; i < count; ++i) {
        const std::u16string& candidate = s.candidates[i];
        const DWORD stored = static_cast<DWORD>(offset);
        // The record declares a single offset, so the further ones are written by byte position
        // rather than by indexing past the array.
        std::memcpy(bytes + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &stored, sizeof(DWORD));
        std::memcpy(bytes + offset, candidate.c_str(), (candidate.size() + 1) * sizeof(WCHAR));
        offset += (candidate.size() + 1) * sizeof(WCHAR);
    }
    return static_cast<DWORD>(size);
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
    if (!IsOurContext(context) || action != NI_COMPOSITIONSTR) {
        return FALSE;
    }
    auto& s = State();
    if (index == CPS_CANCEL) {
        bool wasComposing = s.composing;
        s.composing = false;
        s.composition.clear();
        s.cursor = 0;
        if (wasComposing) {
            // The state is cleared first, so an empty editing event that the host sends in
            // response finds no composition and yields no messages.
            platform::ime::detail::ClearHostComposition();
        }
        return TRUE;
    }
    return FALSE;
}

UINT ImmGetVirtualKey(HWND) { return static_cast<UINT>(State().lastProcessedKey); }
