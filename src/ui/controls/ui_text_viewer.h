// The read-only text pane of the dialogs: whole texts are cut into display lines, drawn
// with their colour codes carried from line to line, with underlined link buttons laid
// over item, navigation and web links. It scrolls as a list box and has no selection.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/ui_list_box.h"

class UITextButton;

class UITextViewer : public UIListBox {
public:
    static constexpr int kLineHeight = 18;
    // UIM_ADDTEXT's b for plain outlined lines of at most 38 bytes.
    static constexpr int kPlainMode = 138;

    UITextViewer();
    ~UITextViewer() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void Setup(int x, int y, int width, int height, int flag) override;
    void AddItem(const char* text) override;
    void ClearItems() override;

    // All lines joined; `length` bytes (0: all of them), no terminator. False for null.
    bool CopyText(char* destination, int length) const;
    int GetTextLength() const;
    static int GetVisibleLength(const std::string& text);

    const std::vector<UITextButton*>& GetLinkButtons() const { return m_linkButtons; }
    bool IsPlainText() const { return m_plainText; }

    BYTE m_plainText = 0;
    DWORD m_backColor = 0;
    BYTE m_outlined = 0;
    BYTE m_outlineStyle = 0;
    // Lines the view leaves out at its bottom.
    int m_extraLines = 0;

protected:
    void AddText(const std::string& text, int b, int c, int d);
    // Link buttons of one kind over the last `lineCount` lines.
    void MakeLinks(const std::string& text, int kind, int lineCount, bool cutAtCarriageReturn);
    // The line among the last `lineCount` that holds a display offset, and the x there.
    void LocateTextOffset(int offset, int lineCount, int& line, int& x) const;
    void PlaceLinkButtons(int oldOffset);
    void FollowLink(UITextButton* button);

    std::vector<UITextButton*> m_linkButtons;
    std::vector<int> m_buttonLines;
    std::vector<int> m_buttonX;
};
