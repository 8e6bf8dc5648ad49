/*
 * Draws the player's stats and derived values and lets stat points be spent through arrow buttons.
 * The figures are read by number from the game state at drawing time, so the window keeps no copy
 * of them. Relayout shows an arrow only for a stat that can be afforded, and Raise checks the cost
 * again before asking the mode. The window folds to its title bar; m_fullHeight holds the height
 * to return to, and StoreInfo and Bind carry the folded state through the layout record.
 */
#include "ui/windows/general/ui_status_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kTitleMsg = 105;
constexpr int kFirstStatParam = 13;
constexpr int kFirstCostParam = 32;
constexpr int kStatusPointsParam = 9;
constexpr int kButtonX = 79;
constexpr int kOutsideX = -261;
constexpr int kRowTop = 23;
constexpr int kRowStep = 16;
constexpr int kValueFont = 1;
constexpr int kValueSize = 14;
constexpr int kDefaultX = 185;
constexpr int kDefaultY = 300;
constexpr int kWidth = 280;

// A parameter the game state doesn't have reads as 0, so drawing and cost checks need no null
// test.
std::int32_t Param(int number) {
    const std::int32_t* value = g_gameState.FindParam(number);
    return value != nullptr ? *value : 0;
}

std::string BasicPath(const char* file) { return std::string(kUIFolder) + "basic_interface\\" + file; }

struct HoverZone {
    int x, y, message;
};

// Each entry is an anchor point, not a corner; FindHoverZone derives the sensitive rectangle from
// it.
constexpr HoverZone kHoverZones[UIStatusWnd::kHoverZoneCount] = {
    {25, 22, 3112},  {25, 38, 3113},  {25, 54, 3114},  {25, 70, 3115},  {25, 86, 3116},  {25, 102, 3117},
    {128, 22, 3118}, {128, 38, 3124}, {128, 54, 3120}, {128, 70, 3121}, {128, 86, 3123}, {128, 102, 3122},
    {210, 22, 3119}, {210, 38, 3125}, {210, 54, 3126}, {210, 70, 3127},
};

const HoverZone* FindHoverZone(int x, int y) {
    for (const HoverZone& zone : kHoverZones) {
        // The rectangle is 28 wide and 13 high. Anchor (25, 22) covers x 9 to 36 and y 28 to 40.
        // Rows are 16 apart, so zones don't overlap and the gaps between them match nothing.
        if (x >= zone.x - 16 && x < zone.x + 12 && y >= zone.y + 6 && y < zone.y + 19) {
            return &zone;
        }
    }
    return nullptr;
}

// Two values as "a + b".
std::string Pair(int first, int second) { return std::to_string(first) + " + " + std::to_string(second); }

} // namespace

UIStatusWnd::UIStatusWnd() = default;

UIStatusWnd::~UIStatusWnd() = default;

bool UIStatusWnd::NeedsFrameRefresh() { return true; }

// Higher parameters give lower results: 500 shows as 150. The division drops the fraction, so 505
// shows as 149.
int UIStatusWnd::AttackSpeedValue(std::int32_t parameter53) { return (2000 - parameter53) / 10; }

void UIStatusWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
    // Records the unfolded height next to the stored rectangle. Bind compares the two heights to
    // tell whether the window was folded.
    if (m_rect != nullptr) {
        m_rect->orgHeight = m_fullHeight;
    }
}

void UIStatusWnd::OnCreate(int, int height) {
    AddBaseButton();
    AddCloseButton("Alt+A", 0);
    AddMinimizeButton("Ctrl+A", 0);
    const std::string arrow = BasicPath("arw_right.bmp");
    for (int k = 0; k < kStatCount; ++k) {
        auto* button = new UIBitmapButton();
        button->SetBitmapName(arrow.c_str(), UIBitmapButton::LOOK_NORMAL);
        button->SetBitmapName(arrow.c_str(), UIBitmapButton::LOOK_HOVER);
        button->SetBitmapName(arrow.c_str(), UIBitmapButton::LOOK_PRESSED);
        // The button takes its size from its bitmaps, so they must be set before this call.
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(kButtonX, kRowTop + kRowStep * k);
        // The id encodes the stat's index, which SendMsg recovers by subtracting
        // kFirstRaiseCommand.
        button->SetId(kFirstRaiseCommand + k);
        AddChild(button);
        m_raiseButtons[k] = button;
    }
    m_fullHeight = height;
}

void UIStatusWnd::OnDraw() {
    if (CBitmapRes* title = LoadUIBitmap(BasicPath("titlebar_fix.bmp"))) {
        DrawBitmap(0, 0, title, false);
    }
    // White text one pixel to the right and below comes first, so the black title lands on top of
    // it as a highlight.
    TextOut(17, 4, MsgStr(kTitleMsg), 0, 0, 12, 0xFFFFFF);
    TextOut(16, 3, MsgStr(kTitleMsg), 0, 0, 12, 0);
    // A folded window has no body to draw; the title bar above is all that is visible.
    if (m_h == kTitleHeight || m_state != 0) {
        return;
    }
    if (CBitmapRes* body = LoadUIBitmap(BasicPath("statwin_bg.bmp"))) {
        DrawBitmap(0, kTitleHeight, body, false);
    }
    DrawStats();
    DrawValueColumns();
}

// Row k takes the stat from parameter 13 + k and its raising cost from 32 + k. For k = 2 these are
// parameters 15 and 34, drawn at y 54. The bonus comes from a separate array and is left out when
// it is 0.
void UIStatusWnd::DrawStats() {
    for (int k = 0; k < kStatCount; ++k) {
        const int y = 22 + kRowStep * k;
        const std::int32_t stat = Param(kFirstStatParam + k);
        TextOut(38, y, std::to_string(stat).c_str(), 0, kValueFont, kValueSize, 0);
        const std::int32_t bonus = g_gameState.m_statBonuses[k];
        if (bonus != 0) {
            // Three-digit stats leave less room: the bonus goes smaller and lower.
            const bool wide = stat >= 100;
            TextOut(wide ? 56 : 51, wide ? y + 2 : y, "+", 0, kValueFont, wide ? 10 : kValueSize, 0);
            TextOut(wide ? 62 : 58, wide ? y + 2 : y, std::to_string(bonus).c_str(), 0, kValueFont,
                    wide ? 12 : kValueSize, 0);
        }
        TextOutRight(103, y, std::to_string(Param(kFirstCostParam + k)).c_str(), 0, kValueFont, kValueSize, 0);
    }
}

// Both columns are right-aligned, at x 192 and 273, so numbers of different length end on the same
// edge. The parameter numbers don't follow the screen order: the second left row shows 44 before
// 43.
void UIStatusWnd::DrawValueColumns() {
    auto left = [this](int y, const std::string& text) {
        TextOutRight(192, y, text.c_str(), 0, kValueFont, kValueSize, 0);
    };
    auto right = [this](int y, const std::string& text) {
        TextOutRight(273, y, text.c_str(), 0, kValueFont, kValueSize, 0);
    };
    left(21, Pair(Param(41), Param(42)));
    right(21, Pair(Param(45), Param(46)));
    left(37, Pair(Param(44), Param(43)));
    right(37, Pair(Param(47), Param(48)));
    left(53, std::to_string(Param(49)));
    right(53, Pair(Param(50), Param(51)));
    left(69, std::to_string(Param(52)));
    right(69, std::to_string(AttackSpeedValue(Param(53))));
    right(85, std::to_string(Param(kStatusPointsParam)));
    const std::string& guild = g_guildInfoStore.m_guildName;
    // Without a guild name this row stays blank.
    if (!guild.empty()) {
        TextOutRight(273, 101, guild.c_str(), 0, 0, 12, 0);
    }
}

void UIStatusWnd::OnLBtnDown(int x, int y) {
    // Only the title bar drags the window.
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIStatusWnd::OnLBtnDblClk(int, int y) {
    if (y <= kTitleHeight - 1) {
        // Goes through the command message, so a double click and the minimize button fold in the
        // same way.
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
}

void UIStatusWnd::OnMouseHover(int x, int y) {
    if (m_state != 0) {
        return;
    }
    const HoverZone* zone = FindHoverZone(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (zone == nullptr || mode == nullptr) {
        return;
    }
    int screenX = zone->x - 16;
    // 19 pixels above the top of the sensitive rectangle. For anchor (25, 22) the balloon starts
    // at (9, 9) in window coordinates, which GetGlobalCoor then converts in place.
    int screenY = zone->y + 6 - 19;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(MsgStr(zone->message), screenX, screenY, 0xFFFFFFFF, 1);
}

// Folded means exactly m_h == kTitleHeight, so the height itself is the state. The full height is
// saved just before folding, because afterwards nothing else in the window holds it.
void UIStatusWnd::ToggleFold() {
    const int oldHeight = m_h;
    if (m_h == kTitleHeight) {
        Resize(m_w, m_fullHeight);
    } else {
        m_fullHeight = m_h;
        Resize(m_w, kTitleHeight);
    }
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (m_h != oldHeight) {
        // Windows docked to this one move by the change in height: up when it folds, as the
        // difference is negative, and down when it unfolds.
        g_snapMgr.ShiftDockedChain(this, 0, m_h - oldHeight, 3);
    }
}

void UIStatusWnd::Raise(int stat) {
    // The command can arrive by another route than a visible arrow, so the cost is compared with
    // the points here too. Equal values pass: a cost of 3 with 3 points left is allowed.
    if (Param(kFirstCostParam + stat) > Param(kStatusPointsParam)) {
        return;
    }
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(MM_RAISE_STATUS, kFirstStatParam + stat, 1, 0, 0);
    }
    // Places the arrows again from the current cost and point parameters.
    SendMsg(this, UIM_RELAYOUT, 0, 0, 0, 0);
}

void UIStatusWnd::Relayout() {
    if (m_state == 0) {
        const std::int32_t points = Param(kStatusPointsParam);
        for (int k = 0; k < kStatCount; ++k) {
            const std::int32_t cost = Param(kFirstCostParam + k);
            // A cost of 0 counts as not raisable. With 2 points left, a cost of 2 keeps the arrow
            // and a cost of 3 removes it.
            const bool affordable = cost != 0 && cost <= points;
            if (m_raiseButtons[k] != nullptr) {
                // An arrow is hidden by moving it left of the window, not by deleting it, so
                // m_raiseButtons stays valid and a later pass can bring it back.
                m_raiseButtons[k]->Move(affordable ? kButtonX : kOutsideX, kRowTop + kRowStep * k);
            }
        }
    }
    Invalidate();
}

void UIStatusWnd::Bind(UIWindowRect* rect) {
    // Only an entry of the manager's layout: the window writes it back when it goes.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    // An unusable record is overwritten in place with the default position and size. Both heights
    // are set equal, so the check below doesn't fold the window.
    if (!IsWindowRectValid("UIStatusWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kWidth;
        rect->h = kFullHeight;
        rect->orgHeight = kFullHeight;
        rect->show = 0;
    }
    if (rect->h != rect->orgHeight) {
        // Differing heights mean the window was stored folded. The command toggles, so this relies
        // on the window still being unfolded when Bind runs.
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
    SendMsg(this, UIM_RELAYOUT, 0, 0, 0, 0);
    Move(rect->x, rect->y);
}

int UIStatusWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: {
        const int command = static_cast<int>(a);
        if (command == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_STATUSWND);
        } else if (command == CMD_MINIMIZE) {
            // Valid raise commands run from kFirstRaiseCommand for kStatCount ids, which keeps the
            // index given to Raise inside the stat rows. Other commands are dropped, still
            // answering 0.
            ToggleFold();
        } else if (command >= kFirstRaiseCommand && command < kFirstRaiseCommand + kStatCount) {
            Raise(command - kFirstRaiseCommand);
        }
        return 0;
    }
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RELAYOUT: Relayout(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
