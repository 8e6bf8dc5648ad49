// The player's inventory (window 8): the carried items in the grid, filtered by four tabs,
// the source of item drags and the target of drops from the equipment, storage, cart,
// mail and swap-equipment windows. A double click uses or equips, Alt + right click moves
// to an open storage, trade or cart window, Ctrl + right click asks to identify, Shift +
// click links the item into the focused text field. The mail inbox derives from it.
#pragma once

#include "ui/windows/items/ui_item_base_wnd.h"

class UICheckBox;
class UIStaticBitmap;
class UITabControl;
struct UIWindowRect;

class UIItemWnd : public UIItemBaseWnd {
public:
    static constexpr int kTabCount = 4;
    // Requests the inventory sends itself.
    static constexpr int kTabPacket = 0x0907;
    static constexpr int kIdentifyPacket = 0x0A35;

    UIItemWnd();
    ~UIItemWnd() override;

    bool NeedsFrameRefresh() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Whether the tab filter lists the item on the current tab.
    bool IsListedOnTab(const SItemRecord& item) const;
    // The count line: the carried entries and the distinct worn and costume items.
    static int CountItemsShown();

    int GetTab() const { return m_tab; }
    int GetRestoreHeight() const { return m_restoreHeight; }
    UITabControl* GetTabControl() const { return m_tabControl; }
    UICheckBox* GetDropLockCheck() const { return m_dropLockCheck; }
    UIStaticBitmap* GetCountIcon() const { return m_countIcon; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

protected:
    void Refresh();
    void CompleteDrop();
    void ApplyResize(int requestedWidth, int requestedHeight);
    void ToggleMinimize();
    void BindRect(UIWindowRect* rect);
    // The item under the point (the grid rule without the column limit).
    SItemRecord ItemUnder(int x, int y) const;
    void UseOrEquip(const SItemRecord& item);
    void EquipWearable(const SItemRecord& item);
    void MoveToOpenWindow(SItemRecord item);
    void AskIdentify(const SItemRecord& item);
    // The packet id, the inventory index and, when not negative, a mode byte, at the
    // length the packet table gives the id.
    static void SendIndexPacket(int id, std::int32_t index, int modeByte);
    void DrawSwapMark(int x, int y);
    void DrawCountLine();

    UIWindowRect* m_rect = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_minimizeButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    int m_usableFilter = 0;
    int m_equipFilter = 0;
    int m_otherFilter = 0;
    int m_tab = 0;
    int m_restoreHeight = 0;
    UICheckBox* m_dropLockCheck = nullptr;
    UITabControl* m_tabControl = nullptr;
    UIStaticBitmap* m_countIcon = nullptr;
};
