// The player's skill window (window 37): the skills of the job chain in a tab per job
// plus a tab of the other skills, as a tree of cells (560 x 400) or as a resizable list
// of rows. Points are spent on a working copy of the lists; Apply, after a confirmation,
// sends one level-up request per raised level. It also chooses the use level of
// level-use skills, starts skill drags, uses a skill on a double click and shows the
// description window under the mouse.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/skill_record.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;
class UITabControl;
struct UIWindowRect;

class UINewSkillListWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kJobLists = 3;
    // The tab of the skills outside the tree (its list is the game state's own).
    static constexpr int kOtherTab = 3;
    static constexpr int kTreeColumns = 7;
    static constexpr int kTreeRows = 6;
    static constexpr int kCellCount = kTreeColumns * kTreeRows;
    static constexpr int kRaiseButtonCount = 10;
    static constexpr int kTreeWidth = 560;
    static constexpr int kTreeHeight = 400;
    static constexpr int kSimpleWidth = 280;
    // Commands.
    static constexpr int CMD_NEXT_TAB = 205;
    static constexpr int CMD_RAISE_FIRST = 228;
    static constexpr int CMD_APPLY = 260;
    static constexpr int CMD_RESET = 352;
    static constexpr int CMD_RIGHT_ARROW_FIRST = kCellCount;
    // Window messages of its own.
    static constexpr int UIM_USE_SKILL = 58;
    static constexpr int kIgnoredMsg = 161;

    UINewSkillListWnd();
    ~UINewSkillListWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    bool IsCompactList() override;

    bool IsSimple() const;
    int GetCurrentTab() const { return m_curTab; }
    int GetPointsLeft() const { return m_pointsLeft; }
    bool IsPending() const { return m_pending; }
    bool IsPinned() const { return m_pinned; }
    int GetPinnedIndex() const { return m_pinnedIndex; }
    int GetHoveredIndex() const { return m_hovered; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowsPerPage() const { return m_rowsPerPage; }
    const std::vector<SSkillRequirement>& GetPrerequisites() const { return m_prerequisites; }
    const std::vector<SSkillRequirement>& GetPendingList() const { return m_pendingList; }
    // The list index each tab shows, in tab order (kOtherTab for the last).
    const std::vector<int>& GetTabLists() const { return m_tabLists; }
    UITabControl* GetTabControl() const { return m_tabControl; }
    UIBitmapButton* GetApplyButton() const { return m_applyButton; }
    UIBitmapButton* GetResetButton() const { return m_resetButton; }
    UICheckBox* GetDescriptionCheck() const { return m_descCheck; }
    UIResizer* GetResizer() const { return m_resizer; }

    // Apply confirmed: the requests go out and the copy is taken again.
    void ConfirmApply();
    // The copy's record (any tab) of a skill id, or null.
    const SSkillRecord* FindCopy(int skillId) const;
    // Raises a skill in the copy: the skill alone (list) or its prerequisites first
    // (tree). False when nothing could be raised.
    bool RaiseSkill(int skillId);
    // The required level of an id in the shown prerequisites as text (empty below 1).
    std::string GetPrerequisiteText(int skillId) const;
    // The cell (tree) or row (list) under a point, -1 outside.
    int CellAt(int x, int y) const;
    bool IsInSkillArea(int x, int y) const;

private:
    // Lists.
    void RebuildTabs();
    void ResetCopy();
    void UpdateMetrics();
    void PlaceControls();
    void BuildPrerequisites();
    void ApplyPending();
    void SetCopyLevel(int skillId, int level);
    void NotePending(int skillId, int level);
    // The records the current tab shows, in list order (the other tab's are the game
    // state's own).
    std::vector<const SSkillRecord*> ShownRecords() const;
    // The record of a tree cell (tree) or list index (list) on the current tab, or null.
    const SSkillRecord* RecordAtIndex(int index) const;
    const SSkillRecord* HoveredRecord() const;
    int TreeCellOf(const SSkillRecord& record, int listIndex) const;
    // The game state's record (any list) of a skill id, or null.
    static SSkillRecord* FindStateRecord(int skillId);
    // Messages.
    int OnCommand(int command);
    void SelectTabAt(int tabIndex);
    int ScrollBy(int rows);
    void ChangeUseLevel(int command);
    void RaiseRow(int row);
    void AskApply();
    void ResizeDrag(int width, int height);
    void BindRect(UIWindowRect* rect);
    void ResizeForLayout();
    void AfterRaise();
    void UseSkill(const SSkillRecord* record);
    void ShowDescription(const SSkillRecord* record, int mouseX, int mouseY);
    static void HideDescription();
    // Drawing.
    void DrawFrame();
    void DrawPointsLine();
    void DrawListRows();
    void DrawTreeCells();
    void DrawCharacter();
    void DrawSkillIcon(const SSkillRecord& record, int x, int y, int tint);
    int SpAmountOf(const SSkillRecord& record) const;
    static int ShownUseLevel(const SSkillRecord& record);
    static int StateLevelOf(int skillId);

    UITabControl* m_tabControl = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_minimizeButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_raiseButtons[kRaiseButtonCount] = {};
    UIBitmapButton* m_leftArrows[kCellCount] = {};
    UIBitmapButton* m_rightArrows[kCellCount] = {};
    UIBitmapButton* m_applyButton = nullptr;
    UIBitmapButton* m_resetButton = nullptr;
    UICheckBox* m_descCheck = nullptr;
    UIResizer* m_resizer = nullptr;
    UIWindowRect* m_rect = nullptr;
    int m_hovered = -1;
    int m_curTab = 0;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_rowsPerPage = 1;
    int m_listTop = 20;
    int m_bottomMargin = 32;
    int m_pointsLeft = 0;
    bool m_scrolling = false;
    bool m_fullRedraw = true;
    bool m_pending = false;
    std::uint32_t m_animStart = 0;
    std::vector<SSkillRecord> m_copies[kJobLists];
    std::vector<SSkillRequirement> m_prerequisites;
    std::vector<SSkillRequirement> m_pendingList;
    bool m_pinned = false;
    int m_pinnedIndex = -1;
    std::vector<int> m_tabLists;
};
