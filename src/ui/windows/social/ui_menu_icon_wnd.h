// The menu-icon bar under the basic information window: a toggle that opens a grid of
// icons, each of which opens or closes one game window or sends one request. Icons can
// carry a "new" mark that packet handlers set; the closed bar shows it on its toggle.
// The bar draws through a texture (render mode 1); its open state lasts for the run.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_frame_wnd.h"

// One row of the icon table. Rows without an icon get no button but keep their tooltip.
struct SMenuIconRow {
    const char* name;
    int command;
    bool hasIcon;
    bool hasNewVariant;
    int toolTipWindow; // kNoToolTipWindow: no tooltip at all
    int toolTipMsg;
};

constexpr int kNoToolTipWindow = -1;

// The table in creation order.
const SMenuIconRow* FindMenuIconRow(int command);

// An icon button whose tooltip is rebuilt from its row whenever the mouse moves over it.
class UIMenuIcon : public UIBitmapButton {
public:
    void OnMouseMove(int x, int y) override;
    // The tooltip of the row of the button's id; a command outside the table changes nothing.
    void RebuildToolTip();
};

class UIMenuIconWnd : public UIFrameWnd {
public:
    static constexpr int CMD_MENU_NEWMARK = 275;
    static constexpr int CMD_MENU_OPEN = 499;
    static constexpr int kCashShopOpenRequest = 0x844;
    static constexpr int kAttendanceOpenRequest = 0xA68;

    UIMenuIconWnd();
    ~UIMenuIconWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Keeps x, puts the bar 4 pixels above y and updates its snap rectangle.
    void Move(int x, int y) override;
    // The bar cannot be dragged.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    UIWindow* HitTest(int x, int y) override;
    bool IsMouseTransparent() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Deletes the window; makes it when nothing was deleted. True when it was made.
    static bool ToggleWindow(int windowId);

    // The open state every bar of the run shares.
    static void SetOpen(bool open) { s_open = open; }

    const std::vector<int>& GetMarks() const { return m_marks; }
    UIBitmapButton* GetOpenButton() const { return m_openButton; }
    UIBitmapButton* GetMarkedOpenButton() const { return m_markedOpenButton; }
    UIBitmapButton* GetCloseButton() const { return m_closeButton; }

private:
    void RunIconAction(int command);
    void SetMark(int command, bool on);
    void ClearMarkWhenOpened(int command, bool opened);
    static void SendCashShopOpen();
    static void SendAttendanceOpen();

    std::map<int, UIMenuIcon*> m_icons;
    std::map<int, UIMenuIcon*> m_newIcons;
    std::vector<int> m_marks;
    UIBitmapButton* m_openButton = nullptr;
    UIBitmapButton* m_markedOpenButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;

    static bool s_open;
};
