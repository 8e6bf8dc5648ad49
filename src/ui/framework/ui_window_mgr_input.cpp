// UIWindowMgr: the input side. Once per frame the mouse goes to the windows (after the
// queued windows are deleted); key presses of the main window become window messages,
// focus moves and the script-defined hot-key behaviours.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actors/able_to_make_effect.h"
#include "actors/player.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "effects/skill/tes_effect.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyPrintScreen = 44;
constexpr int kKeyScrollLock = 145;

// The one result of TranslateKey that ProcessHotKey goes on with.
constexpr int kTranslatedKey = 4;
constexpr int kParkedFocusX = -100;
constexpr int kGuildPositionWndId = 62;
// Window messages and commands of the key table.
constexpr int kCmdWorldMapTab = 181;
constexpr int kCmdSkillListTab = 205;
constexpr int kCmdWorldMapAlt = 208;
constexpr int kQuitRequestMessage = 17;
constexpr int kMsgCloseGameWindows = 40;
constexpr int kMsgSetIllust = 100;
constexpr int kMsgChatLine = 42;
constexpr int kMsgEmotion = 31;
// Hot-key behaviours and what they send.
constexpr int kShortCutSlots = 9;
// Nine slots on four bars give the behaviours 0 to 35, which HotKeyAction splits back into slot
// and bar.
constexpr int kShortCutBars = 4;
// The two values differ in their alpha byte alone. Hot key 113 also reads them as the state of its
// cycle.
constexpr DWORD kMinimapOpaque = 0xFFFFFFFF;
constexpr DWORD kMinimapTranslucent = 0xAAFFFFFF;
constexpr int kCashShopClosePacket = 0x084A;
constexpr int kCashShopOpenPacket = 0x0844;
constexpr int kPlayerCycleEffect = 164;
constexpr int kBasicCmdCycle = 211;

bool IsGameMode() { return g_modeMgr.GetGameMode() != nullptr; }

// The cast gives null when there is no game mode or it is of another type, so callers test the
// result before use.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The companion's AI request of the hot keys (CGameMode::RequestCompanionAi).
void RequestCompanionAi(int slot) {
    if (CGameMode* mode = GameMode()) {
        mode->RequestCompanionAi(slot);
    }
}

// A replay played back in the game mode takes no double clicks.
bool DoubleClicksBlocked() { return IsReplayPlayingBack() && g_modeMgr.GetCurModeType() != 0; }

// Does nothing when there is no current mode. Messages that need more than one argument are sent
// to the mode directly instead.
void SendModeMessage(int message, std::intptr_t a = 0) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, 0, 0, 0);
    }
}

// A packet that is nothing but its id, low byte first: 0x084A goes out as 4A 08.
void SendTwoBytePacket(int id) {
    std::uint8_t packet[2] = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
    GetConnection().Send(static_cast<int>(sizeof(packet)), packet);
}

// Whether the window of this serial is still somewhere in the tree under `window`,
// at any depth (controls sit inside panels and edits inside windows).
bool TreeHolds(const UIWindow& window, int serial, const UIWindow* expected) {
    // The pointer `expected` is compared but never followed, so it may belong to a window that is
    // already deleted. A matching serial at another address counts as gone.
    if (window.GetSerial() == serial) {
        return &window == expected;
    }
    for (const UIWindow* child : window.GetChildren()) {
        if (TreeHolds(*child, serial, expected)) {
            return true;
        }
    }
    return false;
}

} // namespace

// ---- the mouse ----

UIWindow* UIWindowMgr::HitTest(int x, int y) {
    // Walks from the end of the list, the top of the z-order, and stops at the first shown window
    // that reports a hit. A hit whose GetShow isn't 1 is passed over, and the search goes on below
    // it.
    UIWindow* hit = nullptr;
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend() && hit == nullptr; ++it) {
        UIWindow* found = (*it)->HitTest(x, y);
        if (found != nullptr && found->GetShow() == 1) {
            hit = found;
        }
    }
    // The hover is remembered by serial and not by pointer, because the window under the mouse
    // last time may have been deleted since. Serial 0 stands for no window.
    m_prevHoverSerial = m_curHoverSerial;
    if (hit == nullptr) {
        m_curHoverSerial = 0;
        if (m_prevHoverSerial != 0) {
            if (UIWindow* left = FindWindowBySerial(m_prevHoverSerial)) {
                left->OnMouseLeave();
            }
        }
        return nullptr;
    }
    m_curHoverSerial = hit->GetSerial();
    // Enter and leave are sent on a change alone. The new window hears of it first, and the old
    // one afterwards if it can still be found.
    if (m_curHoverSerial != m_prevHoverSerial) {
        hit->OnMouseEnter();
        if (UIWindow* left = FindWindowBySerial(m_prevHoverSerial)) {
            left->OnMouseLeave();
        }
    }
    return hit;
}

// Only roots that are frame windows are raised; other roots keep their place in the z-order when
// clicked.
void UIWindowMgr::RaiseRoot(UIWindow* window) {
    UIWindow* root = window->GetRootWindow();
    if (root->IsFrameWnd()) {
        BringToFront(root);
    }
}

// While a window holds the capture it gets the mouse wherever the pointer is, so the local
// coordinates can be negative or beyond its size. No hit test is made and right-button events
// aren't passed on.
void UIWindowMgr::RouteCaptured(int mx, int my, int left, int wheel) {
    // Kept in a local so that the checks below can tell whether a handler has changed m_capture.
    UIWindow* capture = m_capture;
    int gx = 0;
    int gy = 0;
    capture->GetGlobalCoor(gx, gy);
    const int lx = mx - gx;
    const int ly = my - gy;
    // Each handler may give the capture away or close the window: the rest goes to the
    // window only while it still holds the capture.
    if (left == CMouse::BUTTON_PRESSED) {
        RaiseRoot(capture);
        capture->OnLBtnDown(lx, ly);
    }
    // A captured window gets a press before the double click, while RouteHit sends the double
    // click alone.
    if (left == CMouse::BUTTON_DOUBLE && !DoubleClicksBlocked() && m_capture == capture) {
        capture->OnLBtnDown(lx, ly);
        capture->OnLBtnDblClk(lx, ly);
    }
    if (m_capture != capture) {
        return;
    }
    capture->OnSetCursor(lx, ly);
    // m_lastMouseX and m_lastMouseY still hold the position of the previous frame here;
    // ProcessInput updates them after the routing.
    if (mx == m_lastMouseX && my == m_lastMouseY) {
        capture->OnMouseHover(lx, ly);
    } else {
        capture->OnMouseMove(lx, ly);
    }
    if (wheel != 0 && m_capture == capture) {
        capture->OnWheel(wheel);
    }
    if (left == CMouse::BUTTON_RELEASED && m_capture == capture) {
        capture->OnLBtnUp(lx, ly);
    }
}

// Returns the window under the mouse if it outlived its own handlers, otherwise null. The result
// is 1 for a hit, 2 for a hit on a mouse-transparent window, and stays as the caller set it when
// nothing is hit.
UIWindow* UIWindowMgr::RouteHit(int mx, int my, int left, int right, int wheel, int* result) {
    UIWindow* hit = HitTest(mx, my);
    // With a modal window open, a hit outside its tree counts as no hit. HitTest has already
    // updated the hover serials by then, so enter and leave calls still reach the other windows.
    if (m_modal != nullptr && !m_modal->IsSelfOrDescendant(hit)) {
        hit = nullptr;
    }
    if (hit == nullptr) {
        return nullptr;
    }
    *result = hit->IsMouseTransparent() ? 2 : 1;
    // Read now, because the window can't be asked for its serial once a handler has deleted it.
    const int serial = hit->GetSerial();
    // A handler may delete windows (a modal box's loop, a dropped item): the rest of the
    // events go to the window only while it is still there.
    auto alive = [this, serial, hit] {
        return std::any_of(m_windowList.begin(), m_windowList.end(),
                           [serial, hit](const UIWindow* window) { return TreeHolds(*window, serial, hit); });
    };
    int gx = 0;
    int gy = 0;
    hit->GetGlobalCoor(gx, gy);
    const int lx = mx - gx;
    const int ly = my - gy;
    // Double clicks go first, then presses, then the move, with the wheel and the releases last.
    // The local coordinates are computed once, before any handler runs.
    if (left == CMouse::BUTTON_DOUBLE && !DoubleClicksBlocked()) {
        hit->OnLBtnDblClk(lx, ly);
    }
    if (right == CMouse::BUTTON_DOUBLE && alive()) {
        hit->OnRBtnDblClk(lx, ly);
    }
    if (left == CMouse::BUTTON_PRESSED && alive()) {
        RaiseRoot(hit);
        hit->OnLBtnDown(lx, ly);
    }
    if (right == CMouse::BUTTON_PRESSED && alive()) {
        RaiseRoot(hit);
        hit->OnRBtnDown(lx, ly);
    }
    // Cursor, hover and move calls follow whether or not a button changed, so a window deleted by
    // a press must be caught here.
    if (!alive()) {
        return nullptr;
    }
    hit->OnSetCursor(lx, ly);
    if (mx == m_lastMouseX && my == m_lastMouseY) {
        hit->OnMouseHover(lx, ly);
    } else {
        hit->OnMouseMove(lx, ly);
    }
    if (wheel != 0 && alive()) {
        hit->OnWheel(wheel);
    }
    if (right == CMouse::BUTTON_RELEASED && alive()) {
        hit->OnRBtnUp(lx, ly);
    }
    if (left == CMouse::BUTTON_RELEASED && alive()) {
        hit->OnLBtnUp(lx, ly);
    }
    return alive() ? hit : nullptr;
}

void UIWindowMgr::ApplyMiniPartyRemovals() {
    std::vector<int> removals;
    // Both queues are swapped into locals first, so entries added while windows are purged or made
    // wait for the next frame.
    removals.swap(m_miniPartyRemovals);
    for (int memberId : removals) {
        // The loop walks a copy because the member list is shortened inside it. Every window
        // showing this member is removed, not just the first.
        const std::vector<UIWindow*> windows = m_miniPartyWindows;
        for (UIWindow* window : windows) {
            UIWindowHooks* hooks = HooksOf(window);
            if (hooks != nullptr && hooks->GetMiniPartyMemberId() == memberId) {
                // Taken off the list before the purge, so that the list doesn't hold a pointer to
                // a window that is gone.
                m_miniPartyWindows.erase(std::find(m_miniPartyWindows.begin(), m_miniPartyWindows.end(), window));
                PurgeWindow(window);
            }
        }
    }
    // Friends queued for a mini window get one in the first free slot.
    std::vector<std::string> names;
    names.swap(m_pendingMiniPartyNames);
    for (const std::string& name : names) {
        const SPartyMemberRecord* entry = g_gameState.FindFriend(name);
        // A queued name is dropped when it is no longer among the friends or already has a window,
        // so a name queued twice doesn't get a second one.
        if (entry != nullptr && !HasMiniPartyWindow(name)) {
            const int slot = FirstFreeMiniPartySlot();
            MakeMiniPartyWindow(*entry, slot);
            g_gameState.RecordMiniSlot(name, slot);
        }
    }
}

// Returns 0 when the UI has no claim on the mouse, 1 when it has, and 2 when the window hit is
// mouse-transparent.
int UIWindowMgr::ProcessInput() {
    // Must come before the routing, so that windows already queued for deletion get no more mouse
    // events.
    DeletePendingWindows();
    ApplyMiniPartyRemovals();
    const int mx = g_mouse.GetXPos();
    const int my = g_mouse.GetYPos();
    const int left = g_mouse.GetLBtn();
    const int right = g_mouse.GetRBtn();
    const int wheel = g_mouse.GetWheel();
    int result = 0;
    if (m_capture != nullptr) {
        result = 1;
        RouteCaptured(mx, my, left, wheel);
    } else {
        UIWindow* hit = RouteHit(mx, my, left, right, wheel, &result);
        // A left press outside an open drop-down list closes that list. The test comes after the
        // routing, so the window hit has already had its own press.
        if (left == CMouse::BUTTON_PRESSED) {
            for (int id : {WID_COMBOBOXWND, WID_COMBOBOXIDWND}) {
                UIWindow* list = GetWindow(id);
                if (list != nullptr && !list->IsSelfOrDescendant(hit)) {
                    DeleteWindow(id);
                }
            }
        }
        // These windows are repainted in each frame in which no window holds the capture.
        for (int id : {WID_NEWSELECTCHARWND, WID_EQUIPWND, WID_NCASHWND, WID_EQUIPWND2}) {
            if (UIWindow* window = GetWindow(id)) {
                window->Invalidate();
            }
        }
        // The skill list is treated the same way, except while its hooks report the compact form.
        if (UIWindow* skills = GetWindow(WID_NEWSKILLLISTWND)) {
            UIWindowHooks* hooks = HooksOf(skills);
            if (hooks == nullptr || !hooks->IsCompactList()) {
                skills->Invalidate();
            }
        }
        if (hit != nullptr) {
            // The window the mouse has left gets one more move, with coordinates relative to
            // itself. That handler may change m_hover, so the cursor call is made just while
            // m_hover still names the old window. With no hit at all, m_hover stays as it was.
            if (m_hover != nullptr && m_hover != hit) {
                UIWindow* old = m_hover;
                int gx = 0;
                int gy = 0;
                old->GetGlobalCoor(gx, gy);
                old->OnMouseMove(mx - gx, my - gy);
                if (m_hover == old) {
                    old->OnSetCursor(mx - gx, my - gy);
                }
            }
            m_hover = hit;
        }
    }
    // The focused window is repainted every frame, together with its root unless that root is the
    // one excluded below.
    if (m_focus != nullptr) {
        m_focus->Invalidate();
        UIWindow* root = m_focus->GetRootWindow();
        // Found by its own id: opened as the guild window, the page carries that id instead.
        if (root != GetWindow(kGuildPositionWndId)) {
            root->Invalidate();
        }
    }
    // Stored after the routing, which needs the old position to tell a hover from a move.
    m_lastMouseX = mx;
    m_lastMouseY = my;
    // A modal window or an active web browser claims the mouse even where it hits nothing, and
    // this also overrides a result of 2.
    if (m_modal != nullptr || IsWebBrowserActive()) {
        result = 1;
    }
    // All windows hear of the global position, from the top down, whether hit or not. The handlers
    // may close windows, hence the snapshot and the list test.
    const ZListCopy copy(*this);
    const std::vector<UIWindow*>& windows = copy.Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (IsInZList(*it)) {
            (*it)->OnGlobalMouseMove(mx, my);
        }
    }
    return result;
}

// ---- the drag window ----

void UIWindowMgr::EndDragWindow() {
    // Acts on a window that reports a drag in progress and leaves others alone. The window is
    // queued rather than deleted at once, and the pointer is cleared so that nothing here uses it
    // again.
    UIWindowHooks* hooks = HooksOf(m_dragWindow);
    if (m_dragWindow != nullptr && hooks != nullptr && hooks->IsDragging()) {
        m_dragWindow->SetState(1);
        DestroyWindowLater(m_dragWindow);
        m_dragWindow = nullptr;
    }
}

// Unlike EndDragWindow, this drops the window whether or not it is dragging, and without setting
// its state.
void UIWindowMgr::ClearDragWindow() {
    if (m_dragWindow != nullptr) {
        DestroyWindowLater(m_dragWindow);
        m_dragWindow = nullptr;
    }
}

// ---- the keyboard ----

bool UIWindowMgr::IsChatInputFocused() const {
    // Either chat edit counts, the whisper name or the input line. Without a chat window or a
    // focus the answer is false.
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    if (chat == nullptr || m_focus == nullptr) {
        return false;
    }
    return m_focus == chat->GetWhisperNameEdit() || m_focus == chat->GetChatInputLine();
}

// Empties the input line alone, and just while it has the focus; a focused whisper name is left as
// it is.
void UIWindowMgr::ClearChatInput() {
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    if (chat == nullptr || m_focus == nullptr || m_focus != chat->GetChatInputLine()) {
        return;
    }
    if (auto* edit = dynamic_cast<UIEditTextAccess*>(m_focus)) {
        edit->SetEditText("");
    }
}

// Lets keys work the short-cut bar directly while battle mode is on and battle chat is off. The
// position comes from the scan code in lParam, not from the key code, which is ignored. A key that
// maps to a slot is reported as used even when the bar isn't open.
bool UIWindowMgr::BattleModeKeys(int, LPARAM lParam) {
    if (g_gameState.m_isBattleMode == 0 || g_gameState.m_isBattleChat != 0) {
        return false;
    }
    int column = 0;
    int row = 0;
    if (!ShortCutPositionOfScanCode(lParam, column, row)) {
        return false;
    }
    if (UIWindow* bar = GetWindow(WID_SHORTCUTWND)) {
        bar->SendMsg(nullptr, UIM_USESHORTCUT, column, row, 0, 0);
    }
    return true;
}

// Sets the text of the focused chat edit anew: the whisper name is emptied, while the input line
// gets its own text back.
void UIWindowMgr::ResyncChatInput() {
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    if (chat == nullptr || m_focus == nullptr) {
        return;
    }
    auto* edit = dynamic_cast<UIEditTextAccess*>(m_focus);
    if (edit == nullptr) {
        return;
    }
    if (m_focus == chat->GetWhisperNameEdit()) {
        edit->SetEditText("");
    } else if (m_focus == chat->GetChatInputLine()) {
        // Copied first, because the returned pointer may lead into the edit's own buffer, which
        // SetEditText is about to change. A null text becomes an empty one.
        const std::string text = edit->GetEditText() != nullptr ? edit->GetEditText() : "";
        edit->SetEditText(text.c_str());
    }
}

// Decides whether a press is typing, a hot key or a plain window key; true means it was used up
// here. Outside the game mode there are no hot keys, and every press goes straight to ProcessKey.
bool UIWindowMgr::OnKeyDown(int key, LPARAM lParam, int firstPress) {
    m_keyFlag = 1;
    if (!IsGameMode()) {
        return ProcessKey(key, firstPress);
    }
    // The flag stays 1 just while some edit is taking text and the hot-key window is closed.
    if (m_windowMap.count(WID_HOTKEYWND) != 0 || (m_chatInputActive == 0 && !IsTypingInOtherWindow())) {
        m_keyFlag = 0;
    }
    // The open hot-key window takes the press as the key to assign, so the press triggers nothing
    // else.
    if (UIWindow* hotKeys = DedicatedOrNull(WID_HOTKEYWND)) {
        const int keyClass = ReadHotKeyPress(key, lParam);
        if (UIWindowHooks* hooks = HooksOf(hotKeys)) {
            hooks->TakeHotKey(keyClass);
        }
        return false;
    }
    const int code = TranslateKey(key, lParam);
    const bool plainKey = m_lastModifier == 0 && !IsSpecialKey(m_lastKey);
    // With the chat input active, plain and Shift presses are text and skip the hot keys, while
    // other modifiers still reach them. In another window's edit just plain presses are treated
    // so; a Shift press can still be a hot key there.
    if (m_chatInputActive != 0 && (m_lastModifier == kKeyShift || plainKey)) {
        return ProcessKey(key, firstPress);
    }
    if (IsTypingInOtherWindow() && plainKey) {
        return ProcessKey(key, firstPress);
    }
    // Repeats of a held key skip the hot keys, so holding one down doesn't toggle a window over
    // and over.
    if (firstPress == 0) {
        return ProcessKey(key, firstPress);
    }
    // Enter is offered to the windows before the hot keys, so a hot key bound to it runs only if
    // no window took it.
    if (key == kKeyEnter && SendEnterToActive()) {
        return true;
    }
    if (ProcessHotKey(code)) {
        if (IsTypingInOtherWindow() || IsChatInputFocused()) {
            m_keyFlag = 0;
        }
        return true;
    }
    return ProcessKey(key, firstPress);
}

// The fixed meaning of keys that ran no hot key. Every path returns false, even when a window took
// the key, so callers can't tell from the result whether anything happened.
bool UIWindowMgr::ProcessKey(int key, int firstPress) {
    switch (key) {
    case kKeyTab: {
        // Tab with Ctrl held is left alone here.
        if (GetAsyncKeyState(VK_CONTROL) != 0) {
            break;
        }
        // Without a modifier, an open world map takes Tab, and failing that an open skill list
        // does. The focus moves just when neither is there.
        if (m_lastModifier == 0) {
            if (UIWindow* map = GetWindow(WID_TSMAPWND)) {
                map->SendMsg(nullptr, UIM_COMMAND, kCmdWorldMapTab, 0, 0, 0);
                break;
            }
            if (UIWindow* skills = GetWindow(WID_NEWSKILLLISTWND)) {
                skills->SendMsg(nullptr, UIM_COMMAND, kCmdSkillListTab, 0, 0, 0);
                break;
            }
        }
        if (m_focus == nullptr) {
            FocusFirstEditCtrl();
            break;
        }
        UIWindow* parent = m_focus->GetParent();
        UIWindow* next = nullptr;
        if (parent != nullptr) {
            const bool back = GetAsyncKeyState(VK_SHIFT) != 0;
            // At the end of the row the parent's search is replaced by the wrap below. Shift
            // reverses both the direction and the end that is tested.
            const bool wrap = back ? IsFirstFocusableControl(m_focus) : IsLastFocusableControl(m_focus);
            if (!wrap) {
                next = back ? parent->FindPrevFocusable(m_focus) : parent->FindNextFocusable(m_focus);
            } else {
                // Wrap to the last (or first) focusable child.
                for (UIWindow* child : parent->GetChildren()) {
                    // Going forward, the first focusable child is kept; going back, each later one
                    // replaces it, so the last remains. With children A, B and C, Tab on C goes to
                    // A and Shift+Tab on A goes to C.
                    if (child->CanFocus() && (next == nullptr || back)) {
                        next = child;
                    }
                }
            }
        }
        // When the focused window has no parent, or no candidate is found, next is still null and
        // is passed on as such.
        SetFocus(next);
        break;
    }
    case kKeyEnter:
        if (firstPress != 0) {
            SendEnterToActive();
        }
        break;
    case kKeyAlt:
        if (m_lastModifier == 0) {
            if (UIWindow* map = GetWindow(WID_TSMAPWND)) {
                map->SendMsg(nullptr, UIM_COMMAND, kCmdWorldMapAlt, 0, 0, 0);
            }
        }
        break;
    case kKeyEscape:
        if (firstPress != 0) {
            RunEscape();
        }
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        if (IsChatInputFocused() && m_chatInputActive != 0) {
            SendToFrameWindows(key == kKeyPageUp ? UIM_KEYPAGEUP : UIM_KEYPAGEDOWN);
        }
        break;
    case kKeyLeft: SendLeftToActive(); break;
    case kKeyUp: SendUpToActive(); break;
    case kKeyRight: SendRightToActive(); break;
    case kKeyDown: SendDownToActive(); break;
    case kKeyPrintScreen:
    case kKeyScrollLock:
        if (firstPress != 0) {
            SendModeMessage(MM_SCREENSHOT);
        }
        break;
    default: break;
    }
    return false;
}

// Works down a list of things Escape can mean and stops at the first that applies, so one press
// doesn't close several windows. Switching off the away message is the exception: the press goes
// on after it.
void UIWindowMgr::RunEscape() {
    if (GetWindow(WID_AUTOMESSAGEWND) != nullptr) {
        g_awayMessageSwitch = 0;
    }
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    // The front of m_escapeOrder is the id of the window Escape closes next.
    const bool chatFirst = !m_escapeOrder.empty() && m_escapeOrder.front() == WID_NEWCHATWND;
    // Closing the input line needs m_chatEnterOption to be on; otherwise the press passes on to
    // the later steps.
    if ((IsChatInputFocused() || chatFirst) && m_chatInputActive != 0 && m_chatEnterOption != 0) {
        m_chatInputActive = 0;
        if (chat != nullptr) {
            chat->LayoutChatInput(false);
        }
        return;
    }
    if (EscapeInChatEdit()) {
        return;
    }
    // The modal window isn't closed here. Setting its result is the whole answer, and the windows
    // in the escape order stay untouched.
    if (m_modal != nullptr) {
        m_modalResult = CMD_NO;
        return;
    }
    // -1 stands for an empty escape order. The range test in the next check keeps it from being
    // used as an index into the replay flags.
    const int first = m_escapeOrder.empty() ? -1 : m_escapeOrder.front();
    if (IsReplayPlayingBack() && (first < 0 || first > kMaxReplayWindowId || GetReplayWindowFlag(3, first) == 0)) {
        return;
    }
    if (EscapeSpecialWindow(first)) {
        return;
    }
    // If the window was closed, the press ends here whatever follows. With the say dialog open the
    // mode isn't told of the closing.
    if (first != -1 && DeleteWindow(first)) {
        if (m_windowMap.count(WID_SAYDIALOGWND) != 0) {
            return;
        }
        if (IsReplayPlayingBack()) {
            if (CGameMode* game = GameMode()) {
                game->SendMsg(kMsgSetIllust, reinterpret_cast<std::intptr_t>(""), -1, 0, 0);
            }
        } else {
            SendModeMessage(kMsgCloseGameWindows);
        }
        return;
    }
    // Reached when there was no window to close. Neither the option window nor the quit question
    // appears while the program is ending or the say dialog is open.
    if (g_sysQuit != 0 || g_modeMgr.IsRunning() == 0 || m_windowMap.count(WID_SAYDIALOGWND) != 0) {
        return;
    }
    if (IsGameMode()) {
        // A second Escape closes the option window again, because DeleteWindow succeeds and
        // nothing new is made. During a replay the press has no effect here.
        if (!IsReplayPlayingBack() && !DeleteWindow(WID_ESCOPTIONWND)) {
            MakeWindow(WID_ESCOPTIONWND);
        }
        return;
    }
    // Outside the game mode Escape asks whether to quit. After a yes, the connection is closed
    // before the mode gets its quit message.
    if (ShowMessageBox(MsgStr(kQuitRequestMessage), 2, 0, 0, 0, "message", 280, 120, 0) == CMD_YES) {
        GetConnection().Disconnect();
        SendModeMessage(MM_QUIT);
    }
}

// ---- hot keys ----

bool UIWindowMgr::ProcessHotKey(int code) {
    // Returns true when the key was used up, and false sends OnKeyDown on to ProcessKey.
    if (code != kTranslatedKey) {
        return false;
    }
    // Hot keys wait while the game mode waits for the server.
    if (const CGameMode* game = GameMode(); game != nullptr && game->m_walkHoldFlag != 0) {
        return false;
    }
    // -1 means that no behaviour is bound to the key last pressed.
    const int behaviour = GetHotKeyBehavior();
    if (behaviour == -1) {
        return false;
    }
    if (IsReplayPlayingBack() && !IsHotKeyAllowedInReplay(behaviour)) {
        return false;
    }
    return HotKeyAction(behaviour);
}

// DeleteWindow returns false when there was nothing to close, and that is the case in which the
// window is made.
void UIWindowMgr::ToggleWindow(int id) {
    if (!DeleteWindow(id)) {
        MakeWindow(id);
    }
}

void UIWindowMgr::ToggleChatWindow() {
    UIWindow* chat = GetWindow(WID_NEWCHATWND);
    if (chat == nullptr) {
        return;
    }
    UIWindowHooks* hooks = HooksOf(chat);
    // In a replay the chat may be shown just when the replay's own option allows it; outside one
    // it is allowed regardless.
    const bool chatAllowed = !IsReplayPlayingBack() || GetReplayOptionByte(kReplayShowChat) != 0;
    if (chat->GetShow() != 0) {
        // The message goes out before the state word is read, so a nonzero state after it keeps
        // the chat on screen.
        chat->SendMsg(nullptr, 2, 0, 0, 0, 0);
        if ((hooks != nullptr && hooks->GetChatStateWord() != 0) || !chatAllowed) {
            return;
        }
        m_chatShown = 0;
        chat->SetShow(0);
        // Stored after hiding, so that the saved state matches what is on screen.
        chat->StoreInfo();
        return;
    }
    if (chatAllowed) {
        m_chatShown = 1;
        chat->SetShow(1);
        BringToFront(chat);
    }
    if (hooks != nullptr) {
        hooks->LayoutChatInput(m_chatInputActive != 0);
    }
}

// Returns true for each behaviour it knows, even if the window or state it needs is absent, so
// such a key isn't passed on to ProcessKey. An unknown number returns false.
bool UIWindowMgr::HotKeyAction(int behaviour) {
    UIWindow* basic = GetWindow(WID_BASICINFOWND);
    auto basicCommand = [basic](int command) {
        if (basic != nullptr) {
            basic->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        }
    };
    // The number packs slot and bar: 22 is slot 22 % 9 = 4 on bar 22 / 9 = 2.
    if (behaviour >= 0 && behaviour < kShortCutSlots * kShortCutBars) {
        if (UIWindow* bar = GetWindow(WID_SHORTCUTWND)) {
            bar->SendMsg(nullptr, UIM_USESHORTCUT, behaviour % kShortCutSlots, behaviour / kShortCutSlots, 0, 0);
        }
        return true;
    }
    if (behaviour >= 200 && behaviour <= 209) {
        if (g_modeMgr.GetCurMode() != nullptr) {
            UseChatMacro(behaviour - 200);
        }
        return true;
    }
    // 219 is used up here too, but SendEmotionKey has no row for it and sends nothing.
    if (behaviour >= 210 && behaviour <= 219) {
        SendEmotionKey(behaviour);
        return true;
    }
    switch (behaviour) {
    case 100: basicCommand(191); return true;
    case 101: basicCommand(184); return true;
    case 102: basicCommand(185); return true;
    case 103: basicCommand(350); return true;
    case 104:
    case 105: {
        if (basic == nullptr) {
            return true;
        }
        // The old tab is kept for comparison, because the member is set before the window is made.
        // Pressing the key of the open tab closes the window; pressing the other one closes it and
        // opens it again on the new tab.
        const int previous = m_messengerTab;
        m_messengerTab = behaviour - 104;
        if (DeleteWindow(WID_MESSENGERTABWND) && previous == m_messengerTab) {
            return true;
        }
        MakeWindow(WID_MESSENGERTABWND);
        return true;
    }
    case 106: basicCommand(203); return true;
    case 107: basicCommand(236); return true;
    case 108:
        if (basic != nullptr) {
            ToggleWindow(WID_TSMAPWND);
        }
        return true;
    case 109: basicCommand(183); return true;
    case 110:
        if (basic != nullptr && g_gameState.m_guildId != 0) {
            ToggleWindow(WID_GUILDWND);
        }
        return true;
    case 111:
        if (basic != nullptr) {
            ToggleWindow(WID_EMOTIONLISTWND);
        }
        return true;
    case 112: SendModeMessage(kMsgChatLine, 22); return true;
    case 113: {
        CGameMode* game = GameMode();
        if (GetWindow(WID_TSMAPWND) != nullptr || game == nullptr || game->m_minimapFlag == 0) {
            return true;
        }
        // Three presses make a round: an opaque map turns translucent, a translucent one closes,
        // and the next press opens it opaque again. The colour stays translucent while the map is
        // closed, which is how that last press is told apart.
        if (m_minimapColour == kMinimapOpaque) {
            m_minimapColour = kMinimapTranslucent;
        } else if (!DeleteWindow(WID_MINIMAPZOOMWND)) {
            MakeWindow(WID_MINIMAPZOOMWND);
            m_minimapColour = kMinimapOpaque;
        }
        return true;
    }
    case 114:
        if (basic != nullptr) {
            ToggleWindow(WID_EMOTIONWND);
        }
        return true;
    case 115:
        if (basic != nullptr) {
            ToggleWindow(WID_COMMANDLISTWND);
        }
        return true;
    case 116: CycleInterface(); return true;
    case 117:
        if (auto bar = m_windowMap.find(WID_SHORTCUTWND); bar != m_windowMap.end()) {
            bar->second->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, m_rectInfo[RECT_SHORTCUT].show, 0, 0);
        }
        return true;
    case 118:
        if (basic != nullptr) {
            SetWindowShow(WID_NEWCHATWND, 1 - m_chatShown);
        }
        return true;
    case 119: ToggleChatWindow(); return true;
    case 120: SendModeMessage(41); return true;
    case 121: SendModeMessage(MM_SCREENSHOT); return true;
    case 122:
        if (UIWindow* dungeon = GetWindow(WID_MEMORIALDUNWND)) {
            // An existing window is hidden and shown again rather than deleted, so it keeps its
            // state between presses.
            dungeon->SetShow(dungeon->GetShow() == 0 ? 1 : 0);
        } else {
            MakeWindow(WID_MEMORIALDUNWND);
        }
        return true;
    case 123:
        if (basic != nullptr) {
            ToggleWindow(WID_PETINFOWND);
        }
        return true;
    case 124:
        if (basic != nullptr && g_gameState.m_homunPresent != 0) {
            ToggleWindow(WID_HOMUNINFOWND);
        }
        return true;
    case 125:
        if (basic != nullptr && g_gameState.m_mercPresent != 0) {
            ToggleWindow(WID_MERINFOWND);
        }
        return true;
    case 126:
        if (g_gameState.m_homunPresent != 0) {
            g_gameState.ClearVitalsA();
            RequestCompanionAi(0);
        }
        return true;
    case 127:
        if (g_gameState.m_mercPresent != 0) {
            g_gameState.ClearVitalsB();
            RequestCompanionAi(1);
        }
        return true;
    case 128:
        if (basic != nullptr) {
            ToggleWindow(WID_FRIENDOPTIONWND);
        }
        return true;
    case 129:
        // The window can be closed at any time, but opening it needs a party.
        if (basic != nullptr && !DeleteWindow(WID_PARTYSETTINGWND) && g_gameState.IsInParty()) {
            MakeWindow(WID_PARTYSETTINGWND);
        }
        return true;
    case 131: {
        UIWindow* chat = GetWindow(WID_NEWCHATWND);
        // Opens the chat input when the focus is on the chat or nowhere, so the key doesn't pull
        // the focus out of another window's edit.
        if (basic != nullptr && m_chatEnterOption != 0 && chat != nullptr &&
            (IsChatInputFocused() || m_focus == nullptr)) {
            if (UIWindowHooks* hooks = HooksOf(chat)) {
                hooks->OpenChatInput();
            }
            if (m_focus != nullptr) {
                m_focus->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            }
        }
        return true;
    }
    case 132:
        if (auto menu = m_windowMap.find(WID_MENUICONWND); menu != m_windowMap.end()) {
            menu->second->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
        return true;
    case 133: MakeWindow(WID_SEEKPARTYMBWND); return true;
    case 134: MakeWindow(WID_SEEKPARTYLISTWND); return true;
    case 135: g_cellMarkerSwitch = g_cellMarkerSwitch == 0 ? 1 : 0; return true;
    case 137:
        if (basic != nullptr) {
            // Closing tells the server and removes the window at once. Opening just sends the
            // request and makes no window here.
            if (GetWindow(WID_NCASHWND) != nullptr) {
                SendTwoBytePacket(kCashShopClosePacket);
                DeleteWindow(WID_NCASHWND);
            } else {
                SendTwoBytePacket(kCashShopOpenPacket);
            }
        }
        return true;
    case 138:
        for (int id : {WID_MENUICONWND, WID_BUTTONSOFBASICWND}) {
            if (auto found = m_windowMap.find(id); found != m_windowMap.end()) {
                found->second->SendMsg(nullptr, UIM_COMMAND, 388, 0, 0, 0);
            }
        }
        return true;
    case 139:
        if (UIWindow* control = IsReplayPlayingBack() ? DedicatedOrNull(WID_REPLAYCONTROLWND) : nullptr) {
            control->SendMsg(nullptr, UIM_COMMAND, GetReplayUIState() == 6 ? 390 : 391, 0, 0, 0);
            // Looked up again, because the first command may have closed the control window.
            if (DedicatedOrNull(WID_REPLAYCONTROLWND) == control) {
                control->SendMsg(nullptr, 35, 0, 0, 0, 0);
            }
        }
        return true;
    case 140:
    case 141:
        if (UIWindow* control = IsReplayPlayingBack() ? DedicatedOrNull(WID_REPLAYCONTROLWND) : nullptr) {
            control->SendMsg(nullptr, UIM_COMMAND, behaviour == 140 ? 394 : 395, 0, 0, 0);
        }
        return true;
    case 142:
        // An open navigation window is closed. Otherwise an open world map gets the command, and
        // just when neither exists is the navigation window made.
        if (UIWindow* navi = GetWindow(WID_NAVIGATIONV4WND)) {
            navi->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        } else if (UIWindow* map = GetWindow(WID_TSMAPWND)) {
            map->SendMsg(nullptr, UIM_COMMAND, 189, 0, 0, 0);
        } else {
            MakeWindow(WID_NAVIGATIONV4WND);
        }
        return true;
    case 144:
        if (basic != nullptr && g_gameState.IsInClan()) {
            ToggleWindow(WID_CLANINFOMANAGEWND);
        }
        return true;
    case 147: basicCommand(181); return true;
    case 148: return true;
    case 149: ToggleWindow(WID_ACHIEVEMENTWND); return true;
    case 150: {
        CGameMode* game = GameMode();
        if (game != nullptr && game->m_minimapFlag != 0) {
            if (g_gameState.IsMinimapAllowed()) {
                ToggleWindow(WID_MINIMAPWND);
            } else {
                ShowMessageBox(MsgStr(2767), 0, 0, 0, 0, "message", 280, 120, 0);
            }
        }
        return true;
    }
    case 151:
        if (auto menu = m_windowMap.find(WID_MENUICONWND); menu != m_windowMap.end()) {
            menu->second->SendMsg(nullptr, UIM_COMMAND, 465, 0, 0, 0);
        }
        if (auto buttons = m_windowMap.find(WID_BUTTONSOFBASICWND); buttons != m_windowMap.end()) {
            buttons->second->SendMsg(nullptr, UIM_COMMAND, 465, 0, 0, 0);
        }
        return true;
    case 152: SendModeMessage(305); return true;
    default: return false;
    }
}

// A macro line that starts with a slash runs as a command; any other line is sent as chat.
void UIWindowMgr::UseChatMacro(int index) {
    // The macro lines are the short-cut texts the emotion window edits.
    const std::vector<std::string>& texts = g_gameState.m_shortCutTexts;
    // A macro without a stored text does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) {
        return;
    }
    char buffer[256] = {};
    // Copies at most 255 characters. The buffer starts out all zero, so a longer line is cut but
    // still ends properly.
    std::strncpy(buffer, texts[static_cast<std::size_t>(index)].c_str(), sizeof(buffer) - 1);
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    if (buffer[0] == '/') {
        if (g_gameState.HandleLocalCommand(buffer)) {
            return;
        }
        int code = 0;
        // These strings live on the stack and the mode gets their address, so they are valid only
        // during that call.
        std::string parts[3];
        const int position = g_gameState.ParseChatCommand(buffer, code, parts);
        // The position is an offset into the buffer, and a negative one means the line has no name
        // for the chat window to handle.
        if (position >= 0 && chat != nullptr) {
            chat->HandleChatName(buffer + position);
        }
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            // The mode reads the three argument strings through b.
            mode->SendMsg(kMsgChatLine, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
        }
        return;
    }
    // Stored before the message is sent, since the messages below carry no text of their own.
    m_pendingChatText = buffer;
    const int target = chat != nullptr ? chat->GetChatSendTarget() : 0;
    // The chat target counts just while the player still has that guild, party or clan; otherwise
    // the line goes out with message 6, as it does when there is no chat window.
    if (target == 2 && g_gameState.m_guildId != 0) {
        SendModeMessage(129);
    } else if (target == 1 && g_gameState.IsInParty()) {
        SendModeMessage(66);
    } else if (target == 3 && g_gameState.IsInClan()) {
        SendModeMessage(290);
    } else {
        SendModeMessage(6);
    }
}

void UIWindowMgr::SendEmotionKey(int behaviour) {
    // Per behaviour 210-218: the emotion of service 0, then the services that differ.
    struct Row {
        int service0;
        // Pairs of service and emotion. Rows with fewer than four pairs are filled up with zeros,
        // which the loop below skips by the emotion of 0.
        int others[4][2];
    };
    static constexpr Row kRows[] = {
        {13, {{6, 13}, {11, 64}, {12, 51}, {-1, 66}}},
        {35, {{6, 35}, {-1, 67}}},
        {48, {{7, 48}, {-1, 13}}},
        {49, {{8, 49}, {-1, 35}}},
        {50, {{8, 50}, {-1, 48}}},
        {51, {{-1, 49}}},
        {64, {{4, 64}, {-1, 50}}},
        {66, {{-1, 51}}},
        {67, {{-1, 64}}},
    };
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr || behaviour < 210 || behaviour > 218) {
        return;
    }
    // The range test above keeps the index between 0 and 8, one row for each behaviour from 210 to
    // 218.
    const Row& row = kRows[behaviour - 210];
    const int service = static_cast<int>(g_clientInfo.ServiceType);
    int emotion = -1;
    if (service == 0) {
        emotion = row.service0;
    } else {
        // For behaviour 210, service 11 sends emotion 64 and service 14 sends 66. Service 5
        // matches no pair, so the emotion stays -1 and nothing is sent.
        for (const auto& pair : row.others) {
            // -1 stands for services 14 and 20.
            const bool matches = pair[0] == service || (pair[0] == -1 && (service == 14 || service == 20));
            if (pair[1] != 0 && matches) {
                emotion = pair[1];
                break;
            }
        }
    }
    if (emotion >= 0) {
        mode->SendMsg(kMsgEmotion, emotion, 0, 0, 0);
    }
}

// The windows the game mode keeps for itself stay as they are while the interface cycles:
// its two notice balloons always, its achievement balloon too when the windows come back,
// and the mode's tooltip balloon, which follows the mouse and goes on its own. Counted as
// open windows, they would hold the windows back until they expire.
bool UIWindowMgr::IsCycleSpared(const UIWindow* window, bool withAchievement) const {
    const CMode* mode = g_modeMgr.GetCurMode();
    if (mode != nullptr && window == static_cast<const UIWindow*>(mode->m_balloon)) {
        return true;
    }
    const CGameMode* game = dynamic_cast<const CGameMode*>(mode);
    if (game == nullptr || window == nullptr) {
        return false;
    }
    return window == game->m_timedWindowA || window == game->m_timedWindowB ||
           (withAchievement && window == game->m_achBalloon);
}

// Windows are hidden and not deleted, so the marked ones can come back as they were. The
// achievement balloon isn't spared in this step.
void UIWindowMgr::CycleStepHide() {
    for (UIWindow* window : m_windowList) {
        if (!IsCycleSpared(window, false)) {
            window->SetShow(0);
        }
    }
}

// Each press takes one step. State 0 runs once and notes the windows shown; after that the cycle
// swaps between state 1, which clears the screen, and state 2, which brings the noted windows
// back.
void UIWindowMgr::CycleInterface() {
    UIWindow* basic = GetWindow(WID_BASICINFOWND);
    auto basicCycle = [basic] {
        if (basic != nullptr) {
            basic->SendMsg(nullptr, UIM_COMMAND, kBasicCmdCycle, 0, 0, 0);
        }
    };
    CGameMode* game = GameMode();
    switch (m_cycleState) {
    case 0:
        basicCycle();
        // The marks are kept by window id, not by pointer, so they stay valid when a window is
        // deleted and made again.
        if (m_interfaceMarks.empty()) {
            for (UIWindow* window : m_windowList) {
                if (window->GetShow() != 0) {
                    m_interfaceMarks[window->GetId()] = true;
                }
            }
        }
        m_cycleState = 1;
        break;
    case 1: {
        bool closed = false;
        // DeleteWindow changes the list, so the loop runs over a copy and checks that each window
        // is still open before touching it.
        const std::vector<UIWindow*> windows = m_windowList;
        for (UIWindow* window : windows) {
            if (!IsWindowOpen(window) || window->GetShow() == 0) {
                continue;
            }
            const int id = window->GetId();
            // Windows exempt from Escape join the marks here, which means they are hidden and
            // shown again but not deleted by the cycle.
            if (IsEscapeExempt(id)) {
                m_interfaceMarks[id] = true;
            }
            if (m_interfaceMarks.count(id) == 0 && DeleteWindow(id)) {
                closed = true;
            }
        }
        // If any unmarked window was closed, this press ends there with the state unchanged. The
        // next press then finds nothing to close and hides the rest.
        if (closed) {
            basicCycle();
            break;
        }
        CycleStepHide();
        DeleteWindow(WID_MINIMAPZOOMWND);
        // The status icons go with the windows: every copy (the player's own and the zoom
        // window's) is taken away, one removal each.
        if (game != nullptr && game->GetPlayer() != nullptr) {
            CPlayer* player = game->GetPlayer();
            const auto& effects = player->GetEffects();
            // Counted before the first removal, because the messages may change the list being
            // counted.
            const auto copies = std::count_if(effects.begin(), effects.end(), [](const CTesEffect* effect) {
                return effect != nullptr && effect->m_effectId == kPlayerCycleEffect;
            });
            for (long i = 0; i < copies; ++i) {
                player->SendMsg(player, AM_REMOVE_EFFECT, kPlayerCycleEffect, 0, 0, 0);
            }
        }
        m_cycleState = 2;
        break;
    }
    case 2: {
        bool any = false;
        const std::vector<UIWindow*> windows = m_windowList;
        for (UIWindow* window : windows) {
            // Windows opened since the screen was cleared are dealt with first: marked ones are
            // hidden, others deleted, and the state stays 2. The interface comes back on a press
            // that finds none of them.
            if (!IsWindowOpen(window) || window->GetShow() == 0 || IsCycleSpared(window, true)) {
                continue;
            }
            any = true;
            if (m_interfaceMarks.count(window->GetId()) != 0) {
                window->SetShow(0);
            } else {
                DeleteWindow(window->GetId());
            }
        }
        if (any) {
            basicCycle();
            break;
        }
        for (UIWindow* window : m_windowList) {
            if (m_interfaceMarks.count(window->GetId()) != 0) {
                window->SetShow(1);
            }
        }
        MakeWindow(WID_MINIMAPZOOMWND);
        // The icons come back once: the zoom window may have launched them already.
        if (game != nullptr && game->GetPlayer() != nullptr && !game->GetPlayer()->HasEffect(kPlayerCycleEffect)) {
            game->GetPlayer()->LaunchEffect(kPlayerCycleEffect, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        // Goes back to state 1 and not 0, so the marks collected so far stay in use for the next
        // round.
        m_cycleState = 1;
        break;
    }
    default: break;
    }
}

// ---- arrow keys ----

void UIWindowMgr::SendToFirstOf(std::initializer_list<int> ids, int message, bool withFocus) {
    // The order of the ids is the priority: the first window that exists gets the message, and the
    // others don't see it. If none exists, the focused window is next when withFocus is set, and
    // the frame windows come last.
    for (int id : ids) {
        if (UIWindow* window = GetWindow(id)) {
            window->SendMsg(nullptr, message, 0, 0, 0, 0);
            return;
        }
    }
    if (withFocus && m_focus != nullptr) {
        m_focus->SendMsg(nullptr, message, 0, 0, 0, 0);
        return;
    }
    SendToFrameWindows(message);
}

// A choice or dialog window takes the arrow ahead of the focused control, so it can be worked
// while an edit has the focus.
void UIWindowMgr::SendUpToActive() {
    SendToFirstOf(
        {WID_CHOOSEWND, WID_SAYDIALOGWND, WID_COMBOBOXWND, WID_COMBOBOXIDWND, WID_CHOOSEWARPWND, WID_MAKETARGETLISTWND},
        UIM_SELECTPREV, true);
}

void UIWindowMgr::SendDownToActive() {
    SendToFirstOf(
        {WID_CHOOSEWND, WID_SAYDIALOGWND, WID_COMBOBOXWND, WID_COMBOBOXIDWND, WID_CHOOSEWARPWND, WID_MAKETARGETLISTWND},
        UIM_SELECTNEXT, true);
}

// Left and right skip the focused window: with neither of the two windows open, the message goes
// to the frame windows even while an edit has the focus.
void UIWindowMgr::SendLeftToActive() { SendToFirstOf({WID_CHANGENAMEWND, WID_BOOKWND}, UIM_KEYLEFT, false); }

void UIWindowMgr::SendRightToActive() { SendToFirstOf({WID_CHANGENAMEWND, WID_BOOKWND}, UIM_KEYRIGHT, false); }
