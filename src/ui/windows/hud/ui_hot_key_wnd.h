// The hot-key window: three tabs of the game's hot keys, two columns of 18 rows a page,
// each row a description and the key bound to it. The player picks a row and presses a
// key; changed bindings stay pending until OK hands them to the data scripts, which write
// the user key file. While the window exists the manager sends it every key press.
#pragma once

#include <cstdint>
#include <map>

#include "state/game_state.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;
class UICheckBox;
class UITabControl;
class UITransBalloonText;

// A binding: key (virtual-key code, 0 none), modifier (0, or 18 Alt, 16 Shift, 17 Ctrl,
// 9 Tab) in `enable`, the key's text and the row's description in `text2`.
using SHotKeyInfo = SHotKeyDef;

class UIHotKeyWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kTabCount = 3;
    static constexpr int kRowsPerColumn = 18;
    static constexpr int kRowsPerPage = 36;
    static constexpr int kRowHeight = 20;
    static constexpr int kKeyBoxWidth = 80;
    static constexpr int kTabStripHeight = 20;
    static constexpr int kMargin = 3;
    static constexpr int kPreviousPageCommand = 305;
    static constexpr int kNextPageCommand = 306;
    static constexpr int kResetCommand = 352;
    // Key classes of UIWindowMgr::ReadHotKeyPress.
    enum KeyClass { kEscape = 0, kIgnore = 1, kModifierAlone = 2, kRefused = 3, kAcceptable = 4 };

    struct Entry {
        int id = -1;
        SHotKeyInfo binding;
    };

    UIHotKeyWnd() = default;
    // The pending bindings go with the window; the balloon goes later.
    ~UIHotKeyWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int, int) override {}
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void TakeHotKey(int code) override { OnKeyAssign(code); }

    // The id of row `index` of a tab (-1 for none) and the binding shown for it: the pending
    // one, else the one in force.
    Entry GetEntry(int tab, int index) const;
    // The row under a point (18 and up in the right column); -1 for none.
    int HitTestRow(int x, int y) const;
    // Binds the pressed key (the manager's last key and modifier) to the selected row; true
    // when a binding changed.
    bool OnKeyAssign(int keyClass);
    // The stricter rules of hot key 31 on the second tab.
    int CheckSpecialKey(int keyClass) const;
    // 0 when the pressed key may be taken (another hot key holding it was unbound after a
    // yes), 1 when nothing changes.
    int ResolveConflicts();
    void SetPendingBinding(int tab, int id, const SHotKeyInfo& binding);
    // Every list's default bindings become pending.
    void ResetToDefaults();
    void LoadOriginalKeys() { ResetToDefaults(); }
    void UpdatePageButtons();
    // Hands the pending bindings to the scripts and has them write the user key file; the
    // confirmation goes to the chat only when the file was written.
    bool SaveHotKeys();

    // The changes not yet applied, one map per tab.
    const std::map<int, SHotKeyInfo>* GetPending() const { return m_pending; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetCurrentTab() const { return m_currentTab; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    // The current tab holds more hot keys than one page shows.
    bool IsPaged() const { return m_pageCount != 0; }
    UITransBalloonText* GetBalloon() const { return m_balloon; }
    UIBitmapButton* GetLeftArrow() const { return m_leftArrow; }
    UIBitmapButton* GetRightArrow() const { return m_rightArrow; }
    UICheckBox* GetChatModeBox() const { return m_chatModeBox; }
    UITabControl* GetTabControl() const { return m_tabControl; }

private:
    void OnCommand(int command, std::intptr_t b);
    void ChangeTab(int tab);
    void ShowFirstPage();
    void SetChatModeOption(bool on);
    void ShowBalloon(int message, COLORREF colour);
    void PlaceBalloonAboveSelection();
    int SelectedEntryIndex() const { return m_selectedRow + (m_page - 1) * kRowsPerPage; }
    bool IsOnPage(int index) const;
    void DrawRow(int shownRow, const SHotKeyInfo& binding);
    void DrawPageNumber();
    void DrawGridFrame();

    int m_selectedRow = -1;
    int m_titleHeight = 17;
    int m_buttonBarHeight = 0;
    std::map<int, SHotKeyInfo> m_pending[kTabCount];
    UITransBalloonText* m_balloon = nullptr;
    UITabControl* m_tabControl = nullptr;
    int m_currentTab = 0;
    UICheckBox* m_chatModeBox = nullptr;
    int m_page = 1;
    // Pages of the current tab; 0 while the tab fits one page.
    int m_pageCount = 0;
    UIBitmapButton* m_leftArrow = nullptr;
    UIBitmapButton* m_rightArrow = nullptr;
};
