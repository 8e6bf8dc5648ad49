// The chat filter window: the 22 kinds of chat line with an on/off icon each, for one tab
// or separate chat window, in a scrolling list, and an "all" check box. Every change is
// written straight into that entry of the game state's tab tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UICheckBox;
class UIScrollBar;
struct ChatTabInfo;

class UIBattleMsgOptionWnd : public UIFrameWnd {
public:
    static constexpr int kOptionCount = 22;
    static constexpr int kRowHeight = 20;
    static constexpr int kFirstRowY = 17;

    UIBattleMsgOptionWnd();
    ~UIBattleMsgOptionWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    virtual void UpdateScrollBar();

    // The option row under a point, -1 for none.
    int HitTestRow(int x, int y) const;

    int GetEntryKey() const { return m_entryKey; }
    bool IsTabList() const { return m_tabList; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetSelectedRow() const { return m_selectedRow; }
    const std::string& GetCaption() const { return m_caption; }
    const std::uint8_t* GetFlags() const { return m_flags; }
    UICheckBox* GetAllBox() const { return m_allBox; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    ChatTabInfo* Entry() const;
    void Load(int key, bool tabList, int mode);
    void SetAll(bool on);
    void ToggleRow(int row);
    int ScrollBy(int rows);

    UIScrollBar* m_scrollBar = nullptr;
    int m_selectedRow = -1;
    int m_visibleRows = 0;
    int m_scrollable = 0;
    int m_firstRow = 0;
    std::vector<std::string> m_optionTexts;
    std::string m_caption;
    int m_allOn = 0;
    int m_entryKey = -1;
    bool m_tabList = true;
    UICheckBox* m_allBox = nullptr;
    std::uint8_t m_flags[kOptionCount] = {};
};
