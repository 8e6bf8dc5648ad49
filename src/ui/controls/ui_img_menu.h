// A small picture menu: one background bitmap divided into equal items, the item under
// the pointer shown by its own bitmap, a click reported to a target window.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIImgMenu : public UIWindow {
public:
    UIImgMenu() = default;
    ~UIImgMenu() override;

    using UIWindow::Create;

    void Move(int x, int y) override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // 34 sets up (a horizontal, b item count, c base name), 83 the target window id,
    // 102 the menu's own id, 105 and 106 an item's indent and disabled flags (a 1-based
    // item, b flag).
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Sets up, then sizes the menu to (w + 3, h + 3).
    void Create(int width, int height, bool horizontal, int itemCount, const char* baseName);
    // The item under a point; -1 outside the items or for a menu without items.
    int ItemAt(int x, int y) const;
    int GetHoverItem() const { return m_hoverItem; }
    int GetTargetId() const { return m_targetId; }

    // The window an item pick closes.
    static constexpr int kClosedOnPick = 122;

private:
    void Setup(bool horizontal, int itemCount, const char* baseName);
    int IndentOf(int item) const;
    bool IsDisabled(int item) const;

    int m_hoverItem = -1;
    int m_itemCount = 0;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_horizontal = 0;
    std::vector<BYTE> m_indent;
    std::vector<BYTE> m_disabled;
    std::string m_background;
    std::string m_baseName;
    int m_targetId = 355;
};
