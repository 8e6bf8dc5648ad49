// The multi-line text field (the mail bodies): the text is wrapped into lines at every
// draw, a vertical bar scrolls them, Up and Down move the caret over lines, and item
// links in the text are shown as labels with a clickable button over each.
// UITsdexEditCtrl3 is the mail windows' variant with their own bar.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/controls/ui_edit_ctrl_variants.h"

class UIScrollBar;
class UIItemTagButton;
struct SItemRecord;

class UIEditCtrl3 : public UIEditCtrl2 {
public:
    static constexpr int kLineHeight = 14;
    // The colour of the labels of received links: red 225, green 242, blue 130.
    static constexpr COLORREF kLinkLabelColour = 225 | 242 << 8 | 130 << 16;

    UIEditCtrl3();
    ~UIEditCtrl3() override;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void SetText(const char* text) override;
    void DrawText() override;
    void ClampTextLength() override;
    virtual void UpdateScrollBar();

    // Wraps at the control's width less the margins (and the bar while it shows).
    void SplitLines(const std::string& text, std::vector<std::string>& lines, std::vector<bool>& hardBreaks);
    void ReflowLines(std::vector<std::string>& lines, std::vector<bool>& hardBreaks);
    void ClearLines();
    void ClearTagButtons();
    // The height the text takes when wrapped.
    int GetTextHeight();
    void SetLinkButtonColor(COLORREF colour);
    // Shows each item link of the text as a label with a button over it.
    void ConvertItemLinks(const std::string& text);
    std::string ReplaceItemLinksByLabels(const std::string& text);
    // The next "<ITEML>" code from `from`: positions of the opening tag, the code and the
    // end of the closing tag. False when there is no complete one.
    static bool FindNextItemLink(const std::string& text, std::size_t from, std::size_t& open, std::string& code,
                                 std::size_t& end);
    void PlaceLineTagButtons(int x0, int y, int first, int last, int line);
    void PlaceLineLinkButtons(const std::string& line, std::size_t lineStart, int x0, int y, int lineIndex, int first,
                              int last);
    // The keys a multi-line edit takes itself; the input buffer's own handling is skipped.
    void OnKeyDown(int key, int flags);

    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<bool>& GetHardBreaks() const { return m_hardBreaks; }
    int GetLineCount() const { return m_lineCount; }
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    int GetCaretLine() const { return m_textY; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    std::vector<UIItemTagButton*> GetTagButtons() const;

    int m_lineHeight = kLineHeight;
    int m_firstVisibleLine = 0;
    // 1: Enter goes to the parent and Shift+Enter breaks the line.
    BYTE m_enterForwards = 0;
    COLORREF m_linkLabelColour = kLinkLabelColour;

protected:
    int VisibleLines() const;
    int Scroll(int change);
    void MoveUp();
    void MoveDown();
    // The byte offset in a line copy whose x is nearest to `x` (the left one on a tie),
    // never inside its line break.
    static int NearestOffset(const std::string& line, int x);
    void FollowCaret(int caretLine, bool shifted, int visible);
    void DrawLineSelection(const std::string& line, std::size_t lineStart, int markerLength, int x0, int y);
    void CreateLineTagButtons(const std::string& line, int lineIndex, std::vector<std::string>& labels,
                              std::vector<SItemRecord>& items);

    std::vector<std::vector<UIItemTagButton*>> m_tagButtons;
    std::vector<std::string> m_lineLinkTexts;
    UIScrollBar* m_scrollBar = nullptr;
    BYTE m_barShown = 0;
    int m_lineCount = 0;
    int m_caretLineLength = 0;
    int m_caretColumn = 0;
    int m_bytesAfterCaret = 0;
    int m_caretX = 0;
    int m_verticalTarget = 0;
    int m_caretAtLastMove = 0;
    BYTE m_userScrolled = 0;
    BYTE m_movingUp = 0;
    BYTE m_movingDown = 0;
    std::string m_prevLine;
    std::string m_nextLine;
    std::vector<std::string> m_lines;
    std::vector<bool> m_hardBreaks;
    BYTE m_caretAtLineEnd = 0;
    // The line the caret shows on (one past the last line after a final break).
    int m_visualLine = 0;
    int m_visualLineCount = 0;
    // The line of each navigation-link button, as last placed.
    std::map<UIWindow*, int> m_naviLines;
    bool m_converting = false;
};

class UITsdexEditCtrl3 : public UIEditCtrl3 {
public:
    void OnCreate(int width, int height) override;
};
