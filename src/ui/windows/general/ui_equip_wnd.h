// The equipment window: the worn items in two columns of slots around the character's
// paper doll, the ammunition in the middle, tabs for the costume set and the titles, the
// release and cart buttons and the swap-equipment panel. Window 10 shows the player's own
// equipment; window 139 another player's, and ignores clicks and drops.
#pragma once

#include <cstdint>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

struct CActMotion;
class UIBasicButton;
class UIBitmapButton;
class UICheckBox;
class UIListBoxTitle;
class UISwapEquipmentWnd;
class UITabControl;
struct UIWindowRect;

class UIEquipWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 167;
    static constexpr int kTitleHeight = 17;
    static constexpr int kTopOffset = 20;
    static constexpr int kCheckRoom = 20;
    static constexpr int kSwapPanelHeight = 325;
    static constexpr int kDollY = 149;
    enum : int {
        CMD_CHECK = 202,
        CMD_RELEASE = 237,
        CMD_CART = 238,
        CMD_TITLE = 469,
        CMD_SWAP = 497,
    };
    enum Look : int {
        kJob,
        kSex,
        kHeadStyle,
        kLowerGear,
        kUpperGear,
        kMiddleGear,
        kBodyPalette,
        kHeadPalette,
        kRobe,
        kBodyCostume,
        kLookCount
    };

    UIEquipWnd();
    ~UIEquipWnd() override;

    bool NeedsFrameRefresh() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void SetModeWord(int mode) override { m_mode = mode; }

    SItemRecord GetSlotItem(int slot) const;
    // The slot under a point, -1 for none.
    int SlotAt(int x, int y) const;
    SItemRecord HitTestSlot(int x, int y) const { return GetSlotItem(SlotAt(x, y)); }
    static bool IsReleaseHidden();
    static std::string GetReleaseTooltip();
    void FillTitleList();
    void RefreshSwapEquipment();
    void UpdateCharacterLook();
    void DrawCharacterView();

    int GetMode() const { return m_mode; }
    int GetTab() const { return m_tab; }
    // The figure's look, indexed by Look.
    const int* GetLook() const { return m_look; }
    const int* GetHighlightSlots() const { return m_highlight; }
    UIBitmapButton* GetReleaseButton() const { return m_releaseButton; }
    UIBitmapButton* GetCartButton() const { return m_cartButton; }
    UIBasicButton* GetSwapButton() const { return m_swapButton; }
    UISwapEquipmentWnd* GetSwapWindow() const { return m_swapWnd; }
    UIListBoxTitle* GetTitleList() const { return m_titleList; }
    UICheckBox* GetViewCheck() const { return m_viewCheck; }
    UITabControl* GetTabControl() const { return m_tabControl; }
    DWORD GetStartTime() const { return m_startTime; }

private:
    bool IsOwn() const { return m_mode == 0; }
    void DrawSlots();
    void DrawHighlights();
    void PlaceButtons(int baseHeight);
    void OnCommand(int command, std::intptr_t value, UIWindow* sender);
    void ToggleMinimize();
    void ToggleSwapPanel(bool fromButton);
    void ToggleCart();
    void Release();
    void ChangeTab(int tab);
    void BindRect(UIWindowRect* rect);
    void Update();
    void UpdateHighlights(int x, int y);
    void ShowItemBalloon(int x, int y, const SItemRecord& item);

    int m_mode = 0;
    int m_highlight[3] = {-1, -1, -1};
    int m_savedHeight = 0;
    UIWindowRect* m_rect = nullptr;
    UIBitmapButton* m_releaseButton = nullptr;
    UIBitmapButton* m_cartButton = nullptr;
    DWORD m_startTime = 0;
    int m_extraHeight = 0;
    UICheckBox* m_viewCheck = nullptr;
    UITabControl* m_tabControl = nullptr;
    int m_tab = 0;
    int m_topOffset = kTopOffset;
    int m_look[kLookCount] = {};
    UIListBoxTitle* m_titleList = nullptr;
    UIBasicButton* m_swapButton = nullptr;
    UISwapEquipmentWnd* m_swapWnd = nullptr;
};

// Asks the game mode to take off the cart (unless forced), the falcon, or a mount or
// transformation, whichever the player has first.
void RequestRemoveOption(bool forced);
