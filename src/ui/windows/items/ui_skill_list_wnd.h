// The older skill list of the player's companions: window 114 lists the homunculus's
// skills (mode 0), window 126 the mercenary's (mode 1). Each row shows a skill's icon,
// name, level and cost, the level to use for level-selectable skills with two arrows and
// a skill-up button while points are left. A skill is used, raised, dragged to a short-cut
// bar or described through the context menu.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/skill_record.h"
#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;
class UIResizer;
class UIScrollBar;
struct UIWindowRect;

class UISkillListWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kRows = 7;
    static constexpr int kRowHeight = 32;
    static constexpr int kResizeMode = 3;
    enum : int {
        CMD_SKILL_UP = 228,   // 228-234
        CMD_LEVEL_DOWN = 242, // 242-248
        CMD_LEVEL_UP = 249,   // 249-255
    };
    enum : int {
        UIM_REFRESHITEMS = 23,
        UIM_MENU_CHOSEN = 48,
        UIM_OPEN_MENU = 49,
        UIM_USE_RECORD = 58,
    };
    // Context-menu entry kinds.
    static constexpr int kMenuDescribe = 3;
    static constexpr int kMenuRename = 14;
    // How long a new skill keeps the changed title bar.
    static constexpr DWORD kChangedMs = 1000;

    UISkillListWnd();
    ~UISkillListWnd() override;

    void SetModeWord(int mode) override { m_mode = mode; }
    bool NeedsFrameRefresh() override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The list index of the row under the point, or -1.
    int HitTestRow(int x, int y) const;
    // The mode's use level of a skill and its skill points.
    int GetUseLevel(int skillId) const;
    int GetSkillPoints() const;

    // Forgets what both windows share: the changed flag, the last listed count, the time of
    // the change and the skill of the last skill-up request.
    static void ResetSharedState();

    int GetMode() const { return m_mode; }
    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowCount() const { return m_rowCount; }
    const std::vector<SSkillRecord>& GetSkillList() const { return m_skillList; }

private:
    void Refresh();
    void UpdateScroll();
    void PlaceRowButtons();
    void ResizeList(int requestedWidth, int requestedHeight);
    void BindRect(UIWindowRect* rect);
    void OpenMenu();
    void OnMenuChosen(int entry);
    void UseSelected();
    void SkillUp(int row);
    void StepUseLevel(int row, int step);
    void SetUseLevel(int skillId, int level);
    int ScrollTo(int firstRow);
    void ExpireChangedFlag();
    const SSkillRecord* EntryAt(int index) const;
    void DrawRow(const SSkillRecord& record, int index, int y);

    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_useButton = nullptr;
    UIBitmapButton* m_closeButton2 = nullptr;
    UIBitmapButton* m_skillUpButtons[kRows] = {};
    UIBitmapButton* m_levelDownButtons[kRows] = {};
    UIBitmapButton* m_levelUpButtons[kRows] = {};
    int m_selected = -1;
    int m_firstRow = 0;
    int m_columnCount = 1;
    int m_rowCount = 0;
    int m_scrollNeeded = 0;
    std::vector<SSkillRecord> m_skillList;
    UIWindowRect* m_rect = nullptr;
    std::vector<std::pair<std::string, int>> m_menuEntries;
    int m_mode = 0;
};
