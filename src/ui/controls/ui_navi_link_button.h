// A text button holding a navigation link ("<NAVIL>" map name, x and y in two base-62
// digits each, "</NAVIL>"): a left press starts the route guide at once. The chat
// history box and the edit control keep its place in their text rows here.
#pragma once

#include <string>

#include "ui/controls/ui_text_button.h"

class UINaviLinkButton : public UITextButton {
public:
    UINaviLinkButton();
    ~UINaviLinkButton() override;

    // Follows the link; it neither captures the mouse nor changes state.
    void OnLBtnDown(int x, int y) override;

    void SetLinkCode(const char* text) { m_linkCode = text != nullptr ? text : ""; }
    const std::string& GetLinkCode() const { return m_linkCode; }
    void SetRowX(int x) { m_rowX = x; }
    int GetRowX() const { return m_rowX; }
    void SetRow(int row) { m_row = row; }
    int GetRow() const { return m_row; }

    std::string m_linkCode;
    int m_rowX = 0;
    int m_row = 0;
};
