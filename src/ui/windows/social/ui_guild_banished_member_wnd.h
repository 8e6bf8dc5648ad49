// The guild window's page of expelled members and the reasons given.
#pragma once

#include "ui/windows/social/ui_guild_wnd.h"

class UIStaticText;

class UIGuildBanishedMemberWnd : public UIGuildWnd {
public:
    // Together with kRowHeight this gives 209 pixels, the height that HitTestRow writes out as 65
    // to 274; change them together.
    static constexpr int kRows = 11;
    static constexpr int kRowHeight = 19;

    UIGuildBanishedMemberWnd() { m_selected = 0; }

    int GetTabIndex() const override { return 4; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    // Returns an index into the whole list, scroll offset included, or -1 when no entry is there.
    int HitTestRow(int x, int y) const override;

protected:
    int ListCount() const override;

private:
    // Bound to screen rows, not to entries; OnDraw refills them.
    UIStaticText* m_names[kRows] = {};
    UIStaticText* m_reasons[kRows] = {};
};
