/*
 * Shows one of three button sets and turns each button into a request to the game mode or a window
 * toggle. The constructor picks the mode once, OnCreate makes all eight buttons, and Layout moves
 * those of the current mode into view while the rest stay off screen. Clicks arrive in SendMsg as
 * UIM_COMMAND and are carried out by OnCommand. Layout depends on both m_mode and m_titleHeight,
 * so it has to run again if either is to change what is shown.
 */
#include "ui/windows/hud/ui_esc_option_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"

namespace {

constexpr int kTitleMsg = 1483;
constexpr int kSavePointAskMsg = 1548;
constexpr int kReviveState = 580;
constexpr int kButtonX = 29;
constexpr int kFirstGap = 5;
constexpr int kRowStep = 23;
constexpr int kOffScreen = -100;
// The unused id the menu's 446 toggles: no factory row makes it.
constexpr int kUnmadeWindowId = 236;

struct ButtonDef {
    const char* base;
    int command;
};

// The order matters: kLayouts and m_buttons refer to these entries by position. Entry 5 is close,
// 6 revive and 7 the save point, so a new button belongs at the end, with kButtonCount raised to
// match.
const ButtonDef kButtons[UIEscOptionWnd::kButtonCount] = {
    {"esc_01", UIEscOptionWnd::kCharSelect},  {"esc_06", UIEscOptionWnd::kDetailLevel},
    {"esc_07", UIEscOptionWnd::kSoundOption}, {"esc_08", UIEscOptionWnd::kHotKeys},
    {"esc_09", UIEscOptionWnd::kQuit},        {"esc_02", UIEscOptionWnd::kClose},
    {"esc_05", UIEscOptionWnd::kRevive},      {"esc_10", UIEscOptionWnd::kSavePoint},
};

// Buttons shown by mode, top to bottom, and the body height under the title.
struct ModeLayout {
    int buttons[6];
    int count;
    int bodyHeight;
};

// Indexed by Mode, so the rows must stay in the order kAlive, kDead, kDeadRevivable. Each height
// is kFirstGap plus kRowStep per button plus 2: six buttons give 5 + 138 + 2 = 145, two give 53
// and three give 76.
const ModeLayout kLayouts[] = {
    {{0, 1, 2, 3, 4, 5}, 6, 145},
    {{7, 5}, 2, 53},
    {{6, 7, 5}, 3, 76},
};

// Death is read from the mode's m_inputLocked flag; with no current game mode the player counts as
// alive.
bool PlayerIsDead() {
    const CGameMode* mode = GetCurGameMode();
    return mode != nullptr && mode->m_inputLocked != 0;
}

} // namespace

UIEscOptionWnd::UIEscOptionWnd() {
    // The mode is not looked up again later, so a menu already open keeps its buttons when the
    // player dies or revives.
    if (PlayerIsDead()) {
        m_mode = CanRevive() ? kDeadRevivable : kDead;
    }
}

bool UIEscOptionWnd::CanRevive() {
    if (g_gameState.HasStatus(kReviveState)) {
        return true;
    }
    // Otherwise one of the escape items, where the map allows them.
    const CGameMode* mode = GetCurGameMode();
    return mode != nullptr && mode->CanUseEscapeItems();
}

void UIEscOptionWnd::OnCreate(int, int) {
    for (int i = 0; i < kButtonCount; ++i) {
        const std::string base = UIFile(kButtons[i].base);
        auto* button = new UIBitmapButton();
        button->SetBitmapName((base + "a.bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
        button->SetBitmapName((base + "b.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
        button->SetBitmapName((base + "c.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
        // The size comes from the bitmaps, so all three looks must be set before this call.
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(kOffScreen, kOffScreen);
        button->SetId(kButtons[i].command);
        AddChild(button);
        m_buttons[i] = button;
    }
    Layout();
}

void UIEscOptionWnd::Layout() {
    // Every button is parked first, because only those named in the layout are placed below;
    // without this, buttons of another mode would stay visible.
    for (UIBitmapButton* button : m_buttons) {
        if (button != nullptr) {
            button->Move(kOffScreen, kOffScreen);
        }
    }
    const ModeLayout& layout = kLayouts[m_mode];
    Resize(m_w, m_titleHeight + layout.bodyHeight);
    for (int k = 0; k < layout.count; ++k) {
        if (UIBitmapButton* button = m_buttons[layout.buttons[k]]) {
            // With the initial title height of 17, the third button (k = 2) lands at y = 17 + 5 +
            // 46 = 68.
            button->Move(kButtonX, m_titleHeight + kFirstGap + kRowStep * k);
        }
    }
}

void UIEscOptionWnd::OnDraw() {
    // The cast reads the id's bits as unsigned, so an id with the top bit set becomes a large
    // positive number and not a negative one.
    const std::string code = CGameState::NumberToGlyphString(static_cast<std::uint32_t>(g_gameState.m_charId));
    const std::string caption = std::string(MsgStr(kTitleMsg)) + " (" + code + ")";
    m_titleHeight = DrawTitleBar(true, caption.c_str(), 0);
    DrawBackground(m_titleHeight, 0, nullptr);
}

int UIEscOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    OnCommand(static_cast<int>(a));
    return 0;
}

void UIEscOptionWnd::OnCommand(int command) {
    switch (command) {
    case kClose: g_windowMgr.DeleteWindow(WID_ESCOPTIONWND); break;
    case kQuit:
        g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
        SendGameModeRequest(MM_REQ_QUIT);
        break;
    case kRevive:
        SendGameModeRequest(gamemsg::MM_REQ_292);
        g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
        break;
    // The three window toggles leave the menu open, unlike quit, revive and character selection.
    case kDetailLevel: ToggleWindow(WID_DETAILLEVELWND); break;
    case kSoundOption: ToggleWindow(WID_OPTIONWND); break;
    case kHotKeys: ToggleWindow(WID_HOTKEYWND); break;
    case kCharSelect:
        // The same request serves two commands: argument 1 goes with character selection, 0 with
        // the restart at the save point below.
        SendGameModeRequest(MM_RESTART, 1);
        g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
        g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
        break;
    case kSavePoint:
        // Any answer but yes sends nothing and leaves the menu open, so the player can still
        // choose another button.
        if (AskYesNo(MsgStr(kSavePointAskMsg)) == CMD_YES) {
            SendGameModeRequest(MM_RESTART, 0);
            g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
        }
        break;
    case kUnmadeWindow: ToggleWindow(kUnmadeWindowId); break;
    default: break;
    }
}
