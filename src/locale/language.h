// The text-input engine and keeper of the language settings. The focused edit control
// hands its text to the current language object; the window procedure feeds it keys,
// characters and input-method messages, and the edit reads text, caret and selection
// back. Texts are multibyte in InputCodePage (0: the service code page).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CLanguage {
public:
    CLanguage();
    virtual ~CLanguage();
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    virtual const char* GetCompositionString();
    virtual int GetCompositionLength();
    virtual void OnImeKey(int virtualKey);
    virtual LRESULT ProcessImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual const char* CharNext(const char* position);
    virtual void UpdateCompositionString();
    virtual void OnStartComposition();
    virtual void OnEndComposition();
    virtual void OnComposition();

    // Editing.
    int InsertText(const char* text);
    int InsertText(const std::string& text);
    void DeleteSelection();
    void GetDisplayText(std::string& out) const;
    void GetSelection(int& anchor, int& caret) const;
    void SetSelection(int anchor, int caret);
    void MoveCaretRight(int bytes);
    void MoveCaretLeft(int bytes);
    void CaretPrevChar();
    void CaretNextChar();
    void OnChar(int code, LPARAM keyData);
    void OnKeyDown(int virtualKey, LPARAM keyData);
    void Copy();
    void Paste();
    void Cut();
    void ClearInput();
    void SetPasswordMode(bool on);
    void CancelComposition();
    void CollapseSelection();
    void MoveCaretToEnd();
    const std::string& GetCompositionText() const { return CompositionText; }
    void GetSelectionRange(int& low, int& high) const;

    // The focused field's maximum length in bytes (0: none); pasted text is cut to fit.
    void SetMaxLength(int bytes) { MaxLength = bytes; }

    // Input method reads.
    void ReadCompositionCursor();
    void ReadResultString();
    void ReadCandidateList();
    const char* GetCandidateString(int index);

    // Language settings.
    const char* GetLangCodePrefix(bool useInterfaceLanguage);
    const char* GetLocalizedPath(const char* path);

    // Candidate list of the input method.
    int CandidateCount = 0;
    int CandidatePageSize = 0;
    int CandidateSelection = 0;
    std::vector<unsigned char> CandidateBuffer;

    std::string InputText;
    int Caret = 0;
    int Anchor = 0;
    std::string KeyStrokeText;
    std::string CompositionText;
    int CompositionCursor = 0;
    bool PasswordMode = false;
    WORD KeyboardLangId = 0;
    UINT InputCodePage = 0;
    std::string LanguageFolder;
    WORD UiLangId = 0;
    int MaxLength = 0;

protected:
    int TextLength() const { return static_cast<int>(InputText.size()); }
    void ClampCaret();
    std::string ConvertFromWide(const WCHAR* text, std::size_t length) const;

private:
    void LowHigh(int& low, int& high);
    // Reads a composition string of the input method (GCS_COMPSTR, GCS_RESULTSTR); false,
    // with the composition cleared, when the window has no input context.
    bool ReadImeString(DWORD index, std::u16string& wide);

    HWND m_imeWindow = nullptr;
    char m_candidateText[256] = {};
    char m_prefix[8] = {};
    char m_localizedPath[260] = {};
};

// GDI character set of a language id (by its primary language), and a character set's
// code page.
BYTE LangIdToCharset(WORD langId);
UINT CharsetToCodePage(int charset);
UINT LangIdToCodePage(WORD langId);

// The last byte position at or below `limit` that does not split a character of the code page.
std::size_t FitToCharBoundary(const std::string& text, std::size_t limit, UINT codePage);
