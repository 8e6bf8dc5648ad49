// The chat history boxes: read-only lists of coloured chat rows under a chat input.
// Each received message is kept unwrapped (at most 240) so the rows can be laid out
// again when the width changes; item links ("<ITEML>") and navigation links ("<NAVIL>")
// inside a message become buttons laid over their labels. At most 240 rows are kept;
// the oldest half goes when the box is full. UIChatHisBox2 is the opaque variant of the
// whisper and chat-room windows, UIMemberListBox the chat room's member list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/ui_list_box.h"

class UIItemTagButton;
class UINaviLinkButton;

class UIChatHisBox : public UIListBox {
public:
    static constexpr unsigned kRowLimit = 240;
    static constexpr int kRowHeight = 14;

    UIChatHisBox();
    ~UIChatHisBox() override;

    void Resize(int width, int height) override;
    bool IsMouseTransparent() override;
    void SetShow(int show) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void Setup(int x, int y, int width, int height, int flag) override;
    void ClearItems() override;

    // One message that fits a row, or one message with links, which it wraps itself.
    virtual void AddChatLine(const char* text, COLORREF colour, const char* extra);

    // Keeps a message unwrapped; shows nothing.
    void AddLine(const char* text, COLORREF colour, const char* extra);
    // Shows a message: with a link tag whole, else row by row.
    void AddWrappedText(const char* text, COLORREF colour, const char* extra);
    // Builds every row again from the kept messages.
    void Rewrap();
    // Resize, and with `rewrap` a new width lays the rows out again.
    void ResizeBox(int width, int height, bool rewrap);
    void CopyLinesFrom(const UIChatHisBox& other);
    // A player's name has arrived: labels waiting for it are made again.
    void RelayoutLinkButtons(const char* name);
    // Null past the rows.
    const std::string* GetRowExtra(int row) const;

    const std::vector<COLORREF>& GetRowColors() const { return m_rowColors; }
    const std::vector<std::string>& GetRowExtras() const { return m_rowExtras; }
    const std::vector<std::string>& GetMessages() const { return m_messages; }
    std::vector<UIItemTagButton*> GetItemButtons() const;
    std::vector<UINaviLinkButton*> GetNaviButtons() const;

    unsigned m_rowLimit = kRowLimit;

protected:
    // Wrap mode 3 splits with the edit's splitter at width - 24, any other with the
    // colour-aware splitter at width - 16.
    void WrapText(const std::string& text, int mode, std::vector<std::string>& rows);
    // A label cut in two moves whole to the next row; over-long rows are wrapped again.
    void RepairRows(std::vector<std::string>& rows, int mode);
    void DropOldestRows();
    bool AtBottom() const;
    void AddItemLinkMessage(const std::string& text, COLORREF colour, int mode);
    void AddNaviLinkMessage(const std::string& text, COLORREF colour, int mode);
    void AddRow(const std::string& text, COLORREF colour, const std::string& extra, bool firstRow);
    // Moves the buttons of row r over its text; buttons of rows out of view go aside.
    void PlaceRowButtons(int row);
    void DrawRowText(int row, int y, bool shadow);
    bool RightToLeft() const;
    void RemoveAllButtons();

    std::vector<std::vector<UIItemTagButton*>> m_itemButtons;
    std::vector<std::vector<UINaviLinkButton*>> m_naviButtons;
    std::vector<COLORREF> m_rowColors;
    std::vector<std::string> m_rowExtras;
    std::vector<std::string> m_messages;
    std::vector<COLORREF> m_messageColors;
    std::vector<std::string> m_messageExtras;
};

class UIChatHisBox2 : public UIChatHisBox {
public:
    bool IsMouseTransparent() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    void Setup(int x, int y, int width, int height, int flag) override;

    int m_backRed2 = 255;
    int m_backGreen2 = 255;
    int m_backBlue2 = 255;
};

class UIMemberListBox : public UIChatHisBox2 {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
};
