// The guild window's position page: eleven positions at a time with their number, name,
// three rights and tax. For the master names and taxes are edits and rights check boxes;
// the changes are kept per position and sent together with OK.
#pragma once

#include <map>
#include <vector>

#include "gamedata/guild_info_store.h"
#include "ui/windows/social/ui_guild_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIStaticText;

class UIGuildPositionManageWnd : public UIGuildWnd {
public:
    static constexpr int kRows = 11;
    static constexpr int kRowHeight = 19;
    static constexpr int CMD_NAME = 264;
    static constexpr int CMD_TAX = 265;
    static constexpr int kNameBytes = 23; // what the position packet carries
    static constexpr int kMaxTax = 50;

    UIGuildPositionManageWnd() { m_selected = 0; }

    int GetTabIndex() const override { return 2; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void Invalidate() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    int HitTestRow(int x, int y) const override;

    const std::vector<SGuildPositionInfo>& GetPositions() const { return m_positions; }
    const std::map<int, SGuildPositionInfo>& GetPending() const { return m_pending; }
    UIBitmapButton* GetOkButton() const { return m_okButton; }

protected:
    int ListCount() const override { return static_cast<int>(m_positions.size()); }

private:
    void CopyPositions();
    void PlaceOkButton();
    // The row of a control of a column; -1 when it is none of them.
    template <class T> static int RowOf(T* const (&controls)[kRows], const UIWindow* sender);
    void Edit(int row, int column, std::intptr_t value, UIWindow* sender);
    void DrawRow(const SGuildPositionInfo& position, int index, int row);

    std::vector<SGuildPositionInfo> m_positions;
    std::map<int, SGuildPositionInfo> m_pending;
    UICheckBox* m_checks[3][kRows] = {};
    UIEditCtrl* m_nameEdits[kRows] = {};
    UIEditCtrl* m_taxEdits[kRows] = {};
    UIStaticText* m_nameTexts[kRows] = {};
    UIStaticText* m_taxTexts[kRows] = {};
    UIBitmapButton* m_okButton = nullptr;
    bool m_droppingFocus = false;
};
