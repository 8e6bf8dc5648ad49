/*
 * Edits one line of typed text and feeds it from the keyboard, the clipboard and the input method
 * (IME). ProcessImeMessage copies the IME's composition, result and candidates into members,
 * converting wide text to InputCodePage; OnChar and OnKeyDown handle plain keys. Finished text
 * passes through InsertText, which replaces the selection between Anchor and Caret. Both are byte
 * offsets into InputText, so steps and cuts must respect multi-byte characters. The functions at
 * the end map a Windows language id to a charset and a code page.
 */
#include "locale/language.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "foundation/data_file_access.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "platform/ime/imm.h"
#include "platform/ime/input_language.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/char_step.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_window.h"

namespace {

// Composition strings are kept to this many bytes.
constexpr std::size_t kCompositionBytes = 256;
constexpr int kMaxCandidatePage = 9;

bool IsHeld(int virtualKey) { return platform::ime::IsModifierKeyHeld(virtualKey); }

// Typed text is in the keyboard language's code page under charset tags, else in the service's.
UINT KeyboardCodePage(WORD keyboardLangId) {
    return g_clientInfo.UseCharsetTags ? LangIdToCodePage(keyboardLangId) : g_clientInfo.CodePage;
}

// A little-endian DWORD of the candidate block; 0 past its end.
DWORD ReadDword(const std::vector<unsigned char>& buffer, std::size_t offset) {
    CByteReader reader(buffer.data(), buffer.size());
    std::uint32_t value = 0;
    if (reader.Seek(offset)) {
        reader.U32(value);
    }
    return value;
}

} // namespace

// Returns the longest length up to limit that does not split a character. Three double-byte
// characters (6 bytes) with a limit of 5 give 4: the steps reach 2 and 4, and the next one would
// end at 6.
std::size_t FitToCharBoundary(const std::string& text, std::size_t limit, UINT codePage) {
    if (text.size() <= limit) {
        return text.size();
    }
    const char* start = text.c_str();
    const char* position = start;
    while (static_cast<std::size_t>(position - start) < limit) {
        const char* next = CharNextExA(static_cast<WORD>(codePage), position, 0);
        if (next == position) {
            next = position + 1; // a zero byte inside the text
        }
        if (static_cast<std::size_t>(next - start) > limit) {
            break;
        }
        position = next;
    }
    return static_cast<std::size_t>(position - start);
}

CLanguage::CLanguage() {
    // The low word of a keyboard layout handle is its language id.
    KeyboardLangId = LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)));
    InputCodePage = KeyboardCodePage(KeyboardLangId);
    // Only the primary language is compared, so any regional form of German gets "german\\". A
    // language without a case uses the English folder.
    switch (PRIMARYLANGID(GetUserDefaultLangID())) {
    case 7:
        UiLangId = 7;
        LanguageFolder = "german\\";
        break;
    case 16:
        UiLangId = 16;
        LanguageFolder = "italian\\";
        break;
    case 22:
        UiLangId = 22;
        LanguageFolder = "portuguese\\";
        break;
    case 31:
        UiLangId = 31;
        LanguageFolder = "turkish\\";
        break;
    default:
        UiLangId = 9;
        LanguageFolder = "english\\";
        break;
    }
    // Placed after the general choice, so service type 15 overrides the code page taken from the
    // keyboard.
    if (g_clientInfo.ServiceType == 15) {
        InputCodePage = 1258;
    }
}

CLanguage::~CLanguage() = default;

// Returns the keystroke buffer, not the CompositionText that the IME fills. The pointer holds
// until KeyStrokeText changes.
const char* CLanguage::GetCompositionString() { return KeyStrokeText.c_str(); }

int CLanguage::GetCompositionLength() { return static_cast<int>(KeyStrokeText.size()); }

void CLanguage::OnImeKey(int) {}

// This and the next two do nothing in this class. ProcessImeMessage calls this one before the
// selection is deleted, OnEndComposition while CompositionText is still filled, and OnComposition
// once it has been refreshed.
void CLanguage::OnStartComposition() {}

void CLanguage::OnEndComposition() {}

void CLanguage::OnComposition() {}

// Steps by the service's code page, whereas the caret functions step by InputCodePage, the one
// that typed text is in.
const char* CLanguage::CharNext(const char* position) {
    return CharNextExA(static_cast<WORD>(g_clientInfo.CodePage), position, 0);
}

LRESULT CLanguage::ProcessImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Remembered for the helpers below and for CancelComposition, which need the window to get its
    // IME context.
    m_imeWindow = window;
    handled = true;
    switch (message) {
    case WM_INPUTLANGCHANGE:
        KeyboardLangId = LOWORD(static_cast<DWORD_PTR>(lParam));
        InputCodePage = KeyboardCodePage(KeyboardLangId);
        break;
    case WM_IME_STARTCOMPOSITION:
        OnStartComposition();
        // The composition is shown at the caret and takes the place of the selected text, so the
        // selection goes as soon as it starts.
        DeleteSelection();
        break;
    case WM_IME_ENDCOMPOSITION:
        OnEndComposition();
        CompositionText.clear();
        break;
    case WM_IME_COMPOSITION:
        // One message may carry several of these flags, so each is tested by itself instead of
        // choosing one.
        if ((lParam & GCS_COMPSTR) != 0) {
            UpdateCompositionString();
            OnComposition();
        }
        if ((lParam & GCS_CURSORPOS) != 0) {
            ReadCompositionCursor();
        }
        if ((lParam & GCS_RESULTSTR) != 0) {
            ReadResultString();
        }
        break;
    case WM_IME_NOTIFY:
        if (wParam == IMN_OPENCANDIDATE || wParam == IMN_CHANGECANDIDATE) {
            ReadCandidateList();
        } else if (wParam == IMN_CLOSECANDIDATE) {
            // The block itself is kept; a count of 0 is enough to make GetCandidateString return
            // an empty string.
            CandidateCount = 0;
        }
        break;
    default: handled = false; break;
    }
    return 0;
}

std::string CLanguage::ConvertFromWide(const WCHAR* text, std::size_t length) const {
    if (text == nullptr || length == 0) {
        return std::string();
    }
    int count = static_cast<int>(length);
    // The first call only measures. As the length is passed explicitly, the size includes no
    // terminating zero and fits the string exactly.
    int needed = WideCharToMultiByte(InputCodePage, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    int written = WideCharToMultiByte(InputCodePage, 0, text, count, bytes.data(), needed, nullptr, nullptr);
    // A failed conversion gives an empty string instead of a run of zero bytes.
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

// False means that the window has no IME context, in which case the composition is cleared too. An
// empty string from the IME still returns true, so callers go on and take over the empty text.
bool CLanguage::ReadImeString(DWORD index, std::u16string& wide) {
    HIMC context = ImmGetContext(m_imeWindow);
    if (context == nullptr) {
        CompositionText.clear();
        return false;
    }
    LONG bytes = ImmGetCompositionStringW(context, index, nullptr, 0);
    // The IME counts in bytes: 6 bytes are 3 units. Negative results are error codes and count as
    // no text.
    wide.assign(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(WCHAR) : 0, u'\0');
    if (!wide.empty()) {
        LONG got = ImmGetCompositionStringW(context, index, wide.data(), static_cast<DWORD>(bytes));
        // The second call may deliver less than was announced, so the string is cut to what really
        // arrived.
        wide.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(WCHAR) : 0);
    }
    ImmReleaseContext(m_imeWindow, context);
    return true;
}

void CLanguage::UpdateCompositionString() {
    std::u16string wide;
    if (!ReadImeString(GCS_COMPSTR, wide)) {
        return;
    }
    std::string text = ConvertFromWide(wide.data(), wide.size());
    // Cut at a character boundary, so that no half character is left at the end.
    text.resize(FitToCharBoundary(text, kCompositionBytes, InputCodePage));
    CompositionText = text;
}

void CLanguage::ReadCompositionCursor() {
    HIMC context = ImmGetContext(m_imeWindow);
    if (context == nullptr) {
        CompositionText.clear();
        return;
    }
    // For GCS_CURSORPOS the position is the return value itself, so no buffer is passed.
    CompositionCursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    ImmReleaseContext(m_imeWindow, context);
}

// The result is converted into a buffer sized by the conversion, so no length of result
// can overrun it.
void CLanguage::ReadResultString() {
    std::u16string wide;
    if (!ReadImeString(GCS_RESULTSTR, wide)) {
        return;
    }
    InsertText(ConvertFromWide(wide.data(), wide.size()));
}

// Copies the IME's candidate block and takes the numbers out of it. On failure CandidateCount
// becomes 0, which hides any older block from GetCandidateString.
void CLanguage::ReadCandidateList() {
    HIMC context = ImmGetContext(m_imeWindow);
    if (context == nullptr) {
        CandidateCount = 0;
        return;
    }
    DWORD size = ImmGetCandidateListW(context, 0, nullptr, 0);
    // The upper bound also catches negative error values that turned into huge unsigned sizes.
    if (size == 0 || size > 0x7FFFFFFF) {
        CandidateCount = 0;
        ImmReleaseContext(m_imeWindow, context);
        return;
    }
    CandidateBuffer.assign(size, 0);
    DWORD got = ImmGetCandidateListW(context, 0, reinterpret_cast<CANDIDATELIST*>(CandidateBuffer.data()), size);
    ImmReleaseContext(m_imeWindow, context);
    if (got == 0) {
        CandidateCount = 0;
        return;
    }
    const std::size_t offsets = offsetof(CANDIDATELIST, dwOffset);
    DWORD count = ReadDword(CandidateBuffer, offsetof(CANDIDATELIST, dwCount));
    // Only as many candidates as the block has offsets for.
    std::size_t fit = CandidateBuffer.size() > offsets ? (CandidateBuffer.size() - offsets) / sizeof(DWORD) : 0;
    // The offsets start at byte 24. A block of 40 bytes has room for (40 - 24) / 4 = 4 of them, so
    // a count of 1000 is cut to 4.
    CandidateCount = static_cast<int>(std::min<std::size_t>(count, fit));
    CandidateSelection = static_cast<int>(ReadDword(CandidateBuffer, offsetof(CANDIDATELIST, dwSelection)));
    // At most nine candidates make a page, even if the IME names a larger number.
    CandidatePageSize = static_cast<int>(
        std::min<DWORD>(ReadDword(CandidateBuffer, offsetof(CANDIDATELIST, dwPageSize)), kMaxCandidatePage));
}

// The result lies in m_candidateText and is overwritten by the next call, so a caller that needs
// two candidates must copy the first.
const char* CLanguage::GetCandidateString(int index) {
    m_candidateText[0] = '\0';
    if (index < 0 || index >= CandidateCount) {
        return "";
    }
    std::size_t offset = ReadDword(CandidateBuffer, offsetof(CANDIDATELIST, dwOffset) + index * sizeof(DWORD));
    std::u16string wide;
    // Stops at a zero unit or at the end of the block, so a text without an end mark can't lead
    // past the buffer.
    for (std::size_t at = offset; at + 1 < CandidateBuffer.size(); at += 2) {
        // Built from single bytes, low byte first, so the offset need not be aligned: 0x41 and
        // 0x00 give 0x0041.
        WCHAR unit = static_cast<WCHAR>(CandidateBuffer[at] | (CandidateBuffer[at + 1] << 8));
        if (unit == 0) {
            break;
        }
        wide += unit;
    }
    std::string text = ConvertFromWide(wide.data(), wide.size());
    // One byte is held back for the terminating zero that the copy below includes.
    text.resize(FitToCharBoundary(text, sizeof(m_candidateText) - 1, InputCodePage));
    std::memcpy(m_candidateText, text.c_str(), text.size() + 1);
    return m_candidateText;
}

// Brings both offsets back into 0 to TextLength(). Edits rely on this, because InputText may have
// become shorter since they were set.
void CLanguage::ClampCaret() {
    Caret = std::clamp(Caret, 0, TextLength());
    Anchor = std::clamp(Anchor, 0, TextLength());
}

// Gives the selection in order, whichever end the caret is on. Unlike GetSelectionRange it first
// corrects Caret and Anchor themselves.
void CLanguage::LowHigh(int& low, int& high) {
    ClampCaret();
    low = std::min(Caret, Anchor);
    high = std::max(Caret, Anchor);
}

// Null is treated as an empty text, which still deletes the selection.
int CLanguage::InsertText(const char* text) { return InsertText(std::string(text != nullptr ? text : "")); }

int CLanguage::InsertText(const std::string& text) {
    // Also clamps Caret, which the insert below relies on. With "abcd", Anchor 1 and Caret 3,
    // inserting "X" first leaves "ad" and then gives "aXd" with both offsets at 2.
    DeleteSelection();
    InputText.insert(static_cast<std::size_t>(Caret), text);
    Caret += static_cast<int>(text.size());
    Anchor = Caret;
    return Caret;
}

void CLanguage::DeleteSelection() {
    int low = 0;
    int high = 0;
    LowHigh(low, high);
    if (low != high) {
        InputText.erase(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low));
    }
    // Runs for an empty selection too, so afterwards Caret and Anchor are equal and inside the
    // text in either case.
    Caret = Anchor = low;
}

// Shows the unfinished composition at the caret without putting it into InputText, so cancelling
// it needs no undo.
void CLanguage::GetDisplayText(std::string& out) const {
    out = InputText;
    if (!CompositionText.empty()) {
        out.insert(static_cast<std::size_t>(std::clamp(Caret, 0, TextLength())), CompositionText);
    }
}

void CLanguage::GetSelection(int& anchor, int& caret) const {
    anchor = Anchor;
    caret = Caret;
}

// Clamps to the text but does not look for character boundaries; the caller must pass offsets
// where a character starts.
void CLanguage::SetSelection(int anchor, int caret) {
    Anchor = std::clamp(anchor, 0, TextLength());
    Caret = std::clamp(caret, 0, TextLength());
}

// Leaves the members as they are and does not clamp, so offsets beyond the text come out
// unchanged.
void CLanguage::GetSelectionRange(int& low, int& high) const {
    low = std::min(Caret, Anchor);
    high = std::max(Caret, Anchor);
}

void CLanguage::CollapseSelection() { Anchor = Caret; }

void CLanguage::MoveCaretToEnd() { Caret = Anchor = TextLength(); }

// Moves by bytes, not characters, so the caller must know the width of what it steps over.
void CLanguage::MoveCaretRight(int bytes) {
    const int length = TextLength();
    if (Caret == length) {
        return;
    }
    if (Caret > length) {
        Caret = length;
    } else {
        long long target = static_cast<long long>(Caret) + bytes;
        // A step that would leave the text is dropped, not shortened: at 4 of 5 bytes, moving by 2
        // stays at 4. The wider type keeps the sum from overflowing.
        if (target >= 0 && target <= length) {
            Caret = static_cast<int>(target);
        }
    }
    // With Shift held the anchor stays behind, which extends the selection.
    if (!IsHeld(VK_SHIFT)) {
        Anchor = Caret;
    }
}

void CLanguage::MoveCaretLeft(int bytes) {
    if (Caret == 0) {
        return;
    }
    if (Caret < 0) {
        Caret = 0;
    } else {
        long long target = static_cast<long long>(Caret) - bytes;
        // As to the right, a step out of the text is ignored: from 1, moving by 2 would give -1,
        // so the caret stays.
        if (target >= 0 && target <= TextLength()) {
            Caret = static_cast<int>(target);
        }
    }
    if (!IsHeld(VK_SHIFT)) {
        Anchor = Caret;
    }
}

// Moves only Caret and leaves Anchor to the caller. Backspace uses the gap between the two as the
// range to delete.
void CLanguage::CaretPrevChar() {
    if (Caret == 0) {
        return;
    }
    if (Caret < 0) {
        Caret = 0;
        return;
    }
    Caret = std::min(Caret, TextLength());
    const char* start = InputText.c_str();
    // The start of the text is passed as well, because in a double-byte code page the bytes before
    // the caret alone do not tell where a character begins.
    Caret = static_cast<int>(CharPrevExA(static_cast<WORD>(InputCodePage), start, start + Caret, 0) - start);
}

void CLanguage::CaretNextChar() {
    const int length = TextLength();
    if (Caret == length) {
        return;
    }
    if (Caret > length) {
        Caret = length;
        return;
    }
    Caret = std::max(Caret, 0);
    const char* start = InputText.c_str();
    const char* next = CharNextExA(static_cast<WORD>(InputCodePage), start + Caret, 0);
    // CharNextExA stays put at a zero byte; one byte is then stepped over so that the caret can't
    // get stuck.
    Caret = static_cast<int>(next == start + Caret ? Caret + 1 : next - start);
}

void CLanguage::OnChar(int code, LPARAM) {
    if (code == VK_BACK) {
        // Without a selection, one is made over the previous character. After a double-byte
        // character the caret goes from 4 to 2, and both bytes are deleted together.
        if (Caret == Anchor) {
            CaretPrevChar();
        }
        DeleteSelection();
        return;
    }
    // Undoes the sign extension of a char: -56 becomes 200. A double-byte character arrives as two
    // calls with one byte each.
    code &= 0xFF;
    if (code < 32) {
        return;
    }
    InsertText(std::string(1, static_cast<char>(code)));
}

void CLanguage::OnKeyDown(int virtualKey, LPARAM) {
    const int length = TextLength();
    // Shift is tested before Control, so with both held only these keys work. The moves change
    // Caret alone and so extend the selection.
    if (IsHeld(VK_SHIFT)) {
        switch (virtualKey) {
        case VK_END: Caret = length; break;
        case VK_HOME: Caret = 0; break;
        case VK_LEFT: CaretPrevChar(); break;
        case VK_RIGHT: CaretNextChar(); break;
        case VK_INSERT: Paste(); break;
        case VK_DELETE: Cut(); break;
        default: break;
        }
        return;
    }
    if (IsHeld(VK_CONTROL)) {
        switch (virtualKey) {
        case 'C': Copy(); break;
        case 'V': Paste(); break;
        case 'X': Cut(); break;
        default: break;
        }
        return;
    }
    switch (virtualKey) {
    case VK_END: Caret = Anchor = length; break;
    case VK_HOME: Caret = Anchor = 0; break;
    case VK_LEFT:
        CaretPrevChar();
        Anchor = Caret;
        break;
    case VK_RIGHT:
        CaretNextChar();
        Anchor = Caret;
        break;
    case VK_DELETE:
        // Works like Backspace, but forwards. At the end of the text the caret can't move, the
        // selection stays empty and nothing is deleted.
        if (Caret == Anchor) {
            CaretNextChar();
        }
        DeleteSelection();
        break;
    default: break;
    }
}

void CLanguage::Copy() {
    int low = 0;
    int high = 0;
    LowHigh(low, high);
    // Returns early so that an empty selection does not wipe the clipboard.
    if (low == high) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(high - low);
    // In password mode the clipboard gets one star per byte, so a double-byte character counts as
    // two.
    CopyTextToClipboard(PasswordMode ? std::string(count, '*')
                                     : InputText.substr(static_cast<std::size_t>(low), count));
}

// Pasted text loses its control characters (typed ones never get in either) and is cut
// to the field's maximum length.
void CLanguage::Paste() {
    if (!OpenClipboard(nullptr)) {
        return;
    }
    HANDLE block = GetClipboardData(CF_TEXT);
    bool present = block != nullptr;
    std::string text;
    if (present) {
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        if (bytes != nullptr) {
            // The block may lack a terminating zero, so its size bounds the search.
            std::size_t length = strnlen(bytes, GlobalSize(block));
            for (std::size_t i = 0; i < length; ++i) {
                // The cast keeps bytes from 128 up, which belong to multi-byte characters and
                // would be negative as signed chars.
                if (static_cast<unsigned char>(bytes[i]) >= 32) {
                    text += bytes[i];
                }
            }
        }
        GlobalUnlock(block);
    }
    // The text has been copied by now, so the clipboard is given back before the field is changed.
    CloseClipboard();
    if (!present) {
        return;
    }
    // A MaxLength of 0 or less means no limit.
    if (MaxLength > 0) {
        int low = 0;
        int high = 0;
        LowHigh(low, high);
        // The selection is about to be replaced, so its bytes count as free: a limit of 10 with 8
        // bytes typed and 3 selected leaves room for 5.
        long long room = static_cast<long long>(MaxLength) - (TextLength() - (high - low));
        text.resize(room > 0 ? FitToCharBoundary(text, static_cast<std::size_t>(room), InputCodePage) : 0);
    }
    InsertText(text);
}

// In password mode the clipboard receives only stars, so the removed text can't be pasted back.
void CLanguage::Cut() {
    Copy();
    DeleteSelection();
}

void CLanguage::CancelComposition() {
    HIMC context = ImmGetContext(m_imeWindow);
    if (context != nullptr) {
        // CPS_CANCEL drops the composition instead of completing it, so no result text is asked
        // for.
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
        ImmReleaseContext(m_imeWindow, context);
    }
}

void CLanguage::ClearInput() {
    // Comes first, so that whatever the cancelling still does to the texts is wiped by the lines
    // below.
    CancelComposition();
    InputText.clear();
    KeyStrokeText.clear();
    CompositionText.clear();
    Caret = Anchor = 0;
    CandidateCount = 0;
}

void CLanguage::SetPasswordMode(bool on) { PasswordMode = on; }

// Builds a charset tag of a bar and two hex digits: Thai has charset 222 and gives "|de". Without
// charset tags the result is empty. The next call overwrites the buffer.
const char* CLanguage::GetLangCodePrefix(bool useInterfaceLanguage) {
    m_prefix[0] = '\0';
    if (g_clientInfo.UseCharsetTags) {
        std::snprintf(m_prefix, sizeof(m_prefix), "|%02x",
                      static_cast<unsigned>(LangIdToCharset(useInterfaceLanguage ? UiLangId : KeyboardLangId)));
    }
    return m_prefix;
}

// Returns the language folder's copy of a file if there is one, else path itself. The result may
// thus be the caller's own pointer or m_localizedPath, which the next call overwrites. Service
// types 0, 2 and 20 do not use the folders.
const char* CLanguage::GetLocalizedPath(const char* path) {
    const DWORD service = g_clientInfo.ServiceType;
    if (path == nullptr || service == 0 || service == 2 || service == 20) {
        return path;
    }
    std::string joined = LanguageFolder + path;
    if (joined.size() >= sizeof(m_localizedPath)) {
        return path; // no localized copy can have so long a name
    }
    // Text and XML files are looked up as data files and the rest as resources, so the kind must
    // be known before asking whether the copy exists.
    const bool textFile = joined.find(".txt") != std::string::npos || joined.find(".xml") != std::string::npos;
    const bool exists = textFile ? DataFileExists(joined.c_str()) : DataResourceExists(joined.c_str());
    if (!exists) {
        return path;
    }
    std::memcpy(m_localizedPath, joined.c_str(), joined.size() + 1);
    return m_localizedPath;
}

// Goes by the primary language; Chinese also needs the region. 0x0804 has sublanguage 2 and gives
// 134, while 0x0404 has sublanguage 1 and gives 136. Unlisted languages give 0.
BYTE LangIdToCharset(WORD langId) {
    switch (PRIMARYLANGID(langId)) {
    case 1: return 178;
    case 2:
    case 25:
    case 34:
    case 35: return 204;
    // Simplified Chinese for China and Singapore, traditional for the other regions.
    case 4: return (SUBLANGID(langId) == 2 || SUBLANGID(langId) == 4) ? 134 : 136;
    case 8: return 161;
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 36:
    case 47: return 238;
    case 13: return 177;
    case 17: return 128;
    case 18: return 129;
    case 30: return 222;
    case 31: return 162;
    case 37:
    case 38:
    case 39: return 186;
    case 42: return 163;
    default: return 0;
    }
}

// Must know each charset that LangIdToCharset returns. Charset 0, the one for unlisted languages,
// ends in the default 1252.
UINT CharsetToCodePage(int charset) {
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1252;
    }
}

// Japanese, 0x0411, has primary language 17, which gives charset 128 and so code page 932.
UINT LangIdToCodePage(WORD langId) { return CharsetToCodePage(LangIdToCharset(langId)); }
