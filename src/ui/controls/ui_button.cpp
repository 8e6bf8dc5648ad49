/*
 * Runs a push button from press to click. A left press takes the mouse capture, moves choose the
 * state from the pointer and the capture, and a release inside sends the click before the capture
 * is let go. The click goes to the parent, unless a replay is playing and the parent's flag
 * forbids it, or to the current mode when there is no parent. The handlers only store the state
 * and invalidate; OnDraw picks the picture from what they stored.
 */
#include "ui/controls/ui_button.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/lua_host.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The dialog ids whose click makes the parent record its edit texts for a replay first.
constexpr int kRecordsEditTextsIds[] = {CMD_OK, CMD_SEARCH};
// The replay table column that says whether commands may reach a window.
constexpr int kReplayCommandsColumn = 3;

// Commands reach every window unless a replay is played back; then the window's replay
// flag decides (windows without a table entry, such as panels with no id, take none).
bool TakesCommands(const UIWindow& window) {
    return !IsReplayPlayingBack() || g_windowMgr.GetReplayWindowFlag(kReplayCommandsColumn, window.GetId()) != 0;
}

bool RecordsEditTexts(int id) {
    for (int recorded : kRecordsEditTextsIds) {
        if (id == recorded) {
            return true;
        }
    }
    return false;
}

// The state indexes the three names unchecked, so a caller must pass 0 to 2, as OnDraw makes sure
// of.
std::string DefaultLookBitmap(int state) {
    static const char* const kNames[] = {"sml_button_up.bmp", "sml_button_act.bmp", "sml_button_down.bmp"};
    return std::string(kUIFolder) + kNames[state];
}

} // namespace

UIButton::UIButton() = default;

UIButton::~UIButton() = default;

void UIButton::SetState(int state) {
    m_state = state;
    Invalidate();
}

void UIButton::SetToolTip(const char* text) {
    if (text != nullptr) {
        m_toolTip = text;
    }
}

void UIButton::SetCaption(const char* text) { m_caption = text != nullptr ? text : ""; }

void UIButton::SetEnabled(bool enable) {
    // A disabled button ignores the release, so it must not keep a press's capture.
    if (!enable && HoldsCapture()) {
        ReleaseCapture();
        m_state = STATE_NORMAL;
    }
    m_disabled = enable ? 0 : 1;
    Invalidate();
    SetShow(enable ? 1 : 0);
}

bool UIButton::HoldsCapture() const { return g_windowMgr.GetCapture() == this; }

void UIButton::ReleaseCapture() { g_windowMgr.ReleaseCapture(); }

int UIButton::StateAt(int x, int y) const {
    if (!Contains(x, y)) {
        return STATE_NORMAL;
    }
    return HoldsCapture() ? STATE_PRESSED : STATE_HOVER;
}

void UIButton::OnDraw() {
    if (!m_drawsDefaultLook) {
        return;
    }
    if (m_state >= STATE_NORMAL && m_state <= STATE_PRESSED) {
        DrawBitmap(0, 0, LoadUIBitmap(DefaultLookBitmap(m_state)), false);
    }
    TextOut(0, 0, m_caption.c_str(), 0, 0, 12, 0);
}

void UIButton::OnLBtnDown(int, int) {
    if (m_disabled != 0) {
        return;
    }
    // The capture marks the press as this button's own. OnLBtnUp ignores a release without it, so
    // a press begun elsewhere and released here is no click.
    g_windowMgr.SetCapture(this);
    m_state = STATE_PRESSED;
    Invalidate();
}

// The second press of a quick pair arrives as a double click; handling it as a press lets both
// clicks count.
void UIButton::OnLBtnDblClk(int x, int y) { OnLBtnDown(x, y); }

void UIButton::OnMouseMove(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    // Dragging a held press off the button gives normal and dragging it back gives pressed again,
    // because the capture lasts until the release.
    const int state = StateAt(x, y);
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
    // The basic information window and its button strip hear about every move.
    if (m_parent != nullptr &&
        (m_parent->GetId() == WID_BASICINFOWND || m_parent == g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND))) {
        // The second value is 1 for hover and pressed alike, and 0 once the pointer has left.
        m_parent->SendMsg(this, UIM_COMMAND, CMD_HOVER, m_state != STATE_NORMAL ? 1 : 0, 0, 0);
    }
}

void UIButton::RefreshSystemToolTip() {
    if (m_parent == nullptr || (m_id != CMD_CLOSE && m_id != CMD_MINIMIZE) ||
        m_parent->GetId() == WID_NAVIGATIONV4WND) {
        return;
    }
    // A minimise button has a scripted tooltip only in the basic information window; in other
    // windows its text is emptied, while a close button goes on to the script.
    if (m_id == CMD_MINIMIZE && m_parent->GetId() != WID_BASICINFOWND) {
        m_toolTip.clear();
        return;
    }
    std::string behaviour;
    // The window id goes in and one string comes back. Without a script state, or when the call
    // fails, the old tooltip stays.
    if (g_gameState.m_luaState != nullptr &&
        g_gameState.m_luaState->CallFunction("GetBeHaviorOfWindow", "d>s", m_parent->GetId(), &behaviour)) {
        m_toolTip = behaviour;
    }
}

void UIButton::OnMouseHover(int x, int y) {
    // The text is refreshed ahead of the disabled check, so it is kept up to date even when
    // nothing is shown.
    RefreshSystemToolTip();
    if (m_disabled != 0) {
        return;
    }
    OnMouseMove(x, y);
    ShowToolTipAt(*this, m_toolTip, 0, kToolTipOffsetY);
}

void UIButton::OnGlobalMouseMove(int x, int y) {
    const bool inside = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
    // This can only clear a hover or pressed look, never start one, and it leaves the capture
    // alone, so a held press can still end in a click.
    if (!inside && m_state != STATE_NORMAL) {
        m_state = STATE_NORMAL;
        Invalidate();
    }
}

void UIButton::OnSetCursor(int x, int y) {
    if (m_disabled != 0) {
        UIWindow::OnSetCursor(x, y);
        return;
    }
    SetModeCursor(kCursorPointing);
}

void UIButton::OnLBtnUp(int x, int y) {
    if (m_disabled != 0 || !HoldsCapture()) {
        return;
    }
    if (!Contains(x, y)) {
        m_state = STATE_NORMAL;
    } else {
        m_state = STATE_HOVER;
        if (m_parent == nullptr) {
            if (CMode* mode = g_modeMgr.GetCurMode()) {
                mode->SendMsg(0, m_id, m_userValue, 0, 0);
            }
        } else if (TakesCommands(*m_parent)) {
            if (RecordsEditTexts(m_id)) {
                // The edit texts are recorded before the command is sent, because the parent's
                // handler may change them.
                m_parent->RecordReplayEditTexts();
            }
            m_parent->SendMsg(this, UIM_COMMAND, m_id, m_userValue, 0, 0);
        }
    }
    Invalidate();
    // The capture ends on both paths, inside or outside; otherwise the button would go on holding
    // the mouse after the release.
    ReleaseCapture();
}
