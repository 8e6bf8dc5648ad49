// The clickable label of one item link: over an item label in a text input, or in place
// of a received link in a text that shows them. A click reports the item to the parent;
// a Shift-click puts the item into the focused text input once more.
#pragma once

#include "gamedata/item_record.h"
#include "ui/controls/ui_text_button.h"

struct UIChatHisLine;

class UIItemTagButton : public UITextButton {
public:
    UIItemTagButton();

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    // Copies the core fields of a record.
    SItemRecord& SetItem(const SItemRecord& item);

    SItemRecord m_item;
    // x inside its text line and the line's index (set by the controls that show links).
    int m_lineX = 0;
    int m_line = 0;
    // y of the caption inside the button.
    int m_textY = 1;
    // The chat history row the button belongs to.
    UIChatHisLine* m_lineData = nullptr;
};
