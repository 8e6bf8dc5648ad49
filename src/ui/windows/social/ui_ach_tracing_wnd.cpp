/*
 * Draws a see-through list of up to three tracked achievements straight from the game state, read
 * again on each draw. Every listed entry borrows a title button and an arrow button from fixed
 * pairs, and drawing stamps its id on both. SendMsg answers their clicks by flipping the entry's
 * fold flag in the game state or by opening the achievement window at it. The position comes from
 * a record bound by message, which StoreInfo writes back.
 */
#include "ui/windows/social/ui_ach_tracing_wnd.h"

#include <algorithm>

#include "foundation/msg_format.h"
#include "state/game_state.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_achievement_wnd.h"

namespace {

constexpr int kFontSize = 12;
constexpr DWORD kDoneColor = 0x0DFF6F;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlack = 0x000000;
// "▶" in the service code page.
constexpr char kArrowText[] = "\xA2\xBA";

// Returns the entry in place, not a copy, so that SendMsg can flip its flag through the pointer;
// null when the id is not tracked.
STrackedAchievement* FindTracked(std::intptr_t id) {
    for (STrackedAchievement& entry : g_gameState.m_trackedAchievements) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

void UIAchTracingWnd::OnCreate(int, int) {
    // The first title marks the set as made; a second run would overwrite the pointers and add the
    // children twice.
    if (m_titles[0] != nullptr) {
        return;
    }
    for (int i = 0; i < kPairs; ++i) {
        m_titles[i] = new UITextButton();
        m_titles[i]->Create(1, 1);
        m_titles[i]->SetText("", kWhite, 0, kFontSize, false, false);
        m_titles[i]->SetId(CMD_ACHTRACE_TOGGLE);
        AddChild(m_titles[i]);
        m_arrows[i] = new UITextButton();
        m_arrows[i]->Create(1, 1);
        m_arrows[i]->SetText(kArrowText, kWhite, 0, kFontSize, false, false);
        m_arrows[i]->FitToText();
        m_arrows[i]->SetId(CMD_ACHTRACE_OPEN);
        AddChild(m_arrows[i]);
    }
}

// From y 10, a folded entry returns 30; one unfolded with three lines puts them at 25, 40 and 55
// and returns 75.
int UIAchTracingWnd::DrawEntry(int pair, int y, const STrackedAchievement& entry) {
    UITextButton& title = *m_titles[pair];
    UITextButton& arrow = *m_arrows[pair];
    title.SetEnabled(true);
    arrow.SetEnabled(true);
    // "● [%s]": the bullet in the service code page.
    title.SetText(FormatMsgText("\xA1\xDC [%s]", {entry.name}).c_str(), kWhite, 0, kFontSize, false, false);
    title.FitToText();
    title.Move(10, y);
    // Pairs go out by position in the list, so the id is set on every draw; otherwise a click
    // could reach an entry drawn here earlier.
    title.m_userValue = entry.id;
    arrow.Move(m_w - 20, y);
    arrow.m_userValue = entry.id;
    if (entry.reserved == 0) {
        const std::string count = FormatMsgText("(+%d)", {static_cast<int>(entry.lines.size())});
        TextOut(title.GetWidth() + 16, y + 1, count.c_str(), 0, 0, kFontSize, kWhite);
        TextOut(title.GetWidth() + 15, y, count.c_str(), 0, 0, kFontSize, kBlack);
    }
    y += 15;
    if (entry.reserved != 0) {
        for (const auto& [text, done] : entry.lines) {
            TextOut(21, y + 1, text.c_str(), 0, 0, kFontSize, kBlack);
            TextOut(20, y, text.c_str(), 0, 0, kFontSize, done != 0 ? kDoneColor : kWhite);
            y += 15;
        }
    }
    return y + 5;
}

void UIAchTracingWnd::OnDraw() {
    ClearDC(kControlColorKey);
    // Everything starts disabled and DrawEntry enables what it uses, so pairs left over from a
    // longer list do not stay active.
    for (int i = 0; i < kPairs; ++i) {
        m_titles[i]->SetEnabled(false);
        m_arrows[i]->SetEnabled(false);
    }
    int y = 10;
    int pair = 0;
    // Open entries go first, finished ones after, each group in stored order. With one finished
    // entry followed by three open ones, the open ones take all three pairs and the finished one
    // is not drawn.
    for (int completed = 0; completed < 2; ++completed) {
        for (const STrackedAchievement& entry : g_gameState.m_trackedAchievements) {
            if ((entry.completed != 0) != (completed != 0) || pair >= kPairs) {
                continue;
            }
            y = DrawEntry(pair++, y, entry);
        }
    }
}

void UIAchTracingWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
}

int UIAchTracingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: {
        // The pointer is kept, not the values, so the record must outlive its use by StoreInfo.
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect == nullptr) {
            return 0;
        }
        if (!IsWindowRectValid("UIAchTracingWnd", *m_rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                               g_windowMgr.GetRectInfo())) {
            g_windowMgr.ResetRectInfo(RECT_ACHTRACING);
        }
        Move(m_rect->x, m_rect->y);
        Invalidate();
        return 0;
    }
    case UIM_LINKCLICK:
        if (a == CMD_ACHTRACE_TOGGLE) {
            if (STrackedAchievement* entry = FindTracked(b)) {
                entry->reserved = entry->reserved != 0 ? 0 : 1;
            }
        } else if (a == CMD_ACHTRACE_OPEN && FindTracked(b) != nullptr) {
            if (auto* window = dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(WID_ACHIEVEMENTWND))) {
                window->JumpToAchievement(static_cast<int>(b));
            }
        }
        Invalidate();
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
