// The guild window's total-information page: a four-column list of named entries. The
// tab strip never switches to it; it opens only when the layout record names it.
#pragma once

#include "ui/windows/social/ui_guild_wnd.h"

class UIStaticText;

class UIGuildTotalInfoWnd : public UIGuildWnd {
public:
    static constexpr int kRows = 12;
    static constexpr int kRowHeight = 19;

    UIGuildTotalInfoWnd() { m_selected = 0; }

    int GetTabIndex() const override { return 6; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    int HitTestRow(int x, int y) const override;

protected:
    int ListCount() const override;

private:
    UIStaticText* m_names[kRows] = {};
};
