// The chat window's message handler: size steps, tabs, chat lines by kind and filter,
// sending the input line, tearing tabs off and docking them back, and the drop-downs.
#include <algorithm>
#include <cstring>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/item_link.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"

namespace {

// COLORREF keeps red in the low byte, so this is pure red. AddChatLine compares against the same
// value, written there as 255, to let kind 0 lines past the tab filters, so the two must change
// together.
constexpr COLORREF kRefusalColour = 0xFF;
constexpr COLORREF kCommandRefusalColour = 0x64FFFF;
constexpr int kTagsMessage = 3042;
constexpr int kAsciiOnlyMessage = 190;
constexpr int kCommandTagsMessage = 2812;
constexpr int kNoWhisperNamesMessage = 192;
constexpr int kTabLimitMessage = 1578;
constexpr int kNoRoomMessage = 1776;
// The order matters: the row number picked in the drop-down is stored directly as m_chatMode, so
// entry 0 goes with mode 0 and entry 3 with mode 3.
constexpr int kChatTargetMessages[4] = {85, 86, 437, 2361};
constexpr int kDropDownWidth = 112;
constexpr int kTabCaptionMargin = 10;
// Width kept free of tabs. Docking and adding a tab compare the tabs' total width with m_w less
// this, so a window 400 wide has 310 for tabs.
constexpr int kSpareWidth = 90;

void ChatLine(const char* text, COLORREF colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), static_cast<std::intptr_t>(colour), 0,
                        0);
}

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

// Without a current mode the message is dropped and the result is 0. Pointers passed here refer to
// the caller's locals, so the receiver must finish with them before returning.
int SendToMode(int message, std::intptr_t a = 0, std::intptr_t b = 0) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, 0, 0) : 0;
}

// Kinds whose speaker is the text before " :".
bool NameFromText(int kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 20; }

// Measures the caption's text and adds the margin, so a text 45 wide needs a tab of 55.
int TabCaptionWidth(const std::string& name) {
    return UIWindow::GetTextWidth(name.c_str(), static_cast<int>(name.size()), 0, 12) + kTabCaptionMargin;
}

} // namespace

int UINewChatWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // Escape in an edit comes as the default message with 1: it sends nothing.
        return a == 1 ? 0 : UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    // A nonzero argument shrinks the window and zero grows it. Nothing happens while the history
    // is hidden.
    case 2:
        if (m_historyShown) {
            StepSize(a != 0);
        }
        return 0;
    case UIM_KEYPAGEUP:
    case UIM_KEYPAGEDOWN:
        // The current tab may not match a box, so the index is checked before use. A box whose
        // lines all fit has nothing to page through.
        if (m_currentTab >= 0 && m_currentTab < static_cast<int>(m_boxes.size()) &&
            m_boxes[static_cast<std::size_t>(m_currentTab)]->IsVertBarNeeded()) {
            m_boxes[static_cast<std::size_t>(m_currentTab)]->SendMsg(
                this, message == UIM_KEYPAGEUP ? UIM_PAGEUP : UIM_PAGEDOWN, 0, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND: return OnCommand(static_cast<int>(a), b);
    case UIM_RESIZE_DRAG: ResizeFromGrip(static_cast<int>(a), static_cast<int>(c)); return 0;
    // The clamp runs on the wide integer before the cast, so a huge argument cannot wrap into a
    // valid looking line count. One step beyond each end of 0 to kMaxLines is let through for
    // SetLines to deal with.
    case 15: SetLines(static_cast<int>(std::clamp<std::intptr_t>(a, -1, kMaxLines + 1))); return 0;
    case 16:
        // Opens a history that has no lines to one line and leaves an already opened one at its
        // size.
        if (m_historyShown && m_lines == 0) {
            SetLines(1);
        }
        return 0;
    case UIM_TAB_CHANGED:
        // An index outside the boxes leaves the current tab as it was, but SelectTab still runs,
        // so the display is brought back in line with m_currentTab.
        if (a >= 0 && a < static_cast<std::intptr_t>(m_boxes.size()) && a != m_currentTab) {
            m_currentTab = static_cast<int>(a);
        }
        SelectTab(true);
        return 0;
    case UIM_BINDRECTINFO: RestorePlace(); return 0;
    case UIM_ADDCHATLINE:
        // The arguments are the text, the colour, the kind and the speaker, in that order. Text
        // and speaker may be null, which AddChatLine checks.
        AddChatLine(reinterpret_cast<const char*>(a), static_cast<COLORREF>(b), static_cast<int>(c),
                    reinterpret_cast<const char*>(d));
        return 0;
    case UIM_ADDCHATLINE2: return 0;
    case UIM_COMBO_SELCHANGE: TakeDropDownRow(sender, static_cast<int>(a)); return 0;
    case 54: g_windowMgr.SetFocus(m_chatEdit); return 0;
    case 70: RemoveWhisperName(reinterpret_cast<const char*>(a)); return 0;
    case UIM_REDRAWN: RenameTab(sender, reinterpret_cast<const char*>(a), static_cast<int>(c)); return 0;
    case UIM_TAB_DRAG: TearOffTab(sender, static_cast<int>(a)); return 0;
    case 118: DockWindow(sender); return 0;
    case UIM_WHISPERBROADCAST:
        for (UIChatHisBox* box : m_boxes) {
            box->RelayoutLinkButtons(reinterpret_cast<const char*>(a));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

int UINewChatWnd::OnCommand(int command, std::intptr_t value) {
    switch (command) {
    case CMD_OK: SendInputLine(); break;
    case 182: OpenFilterWindow(0); break;
    case 191: CloseTab(); break;
    case 201: StepSize(false); break;
    case 214: OpenWhisperNames(); break;
    case 227: OpenChatTargets(); break;
    case CMD_CHATNAMEPICK: g_windowMgr.AddChatTargetName(reinterpret_cast<const char*>(value)); break;
    case 346: SetExpanded(true); break;
    // The sender is this window and not the tab control, so TearOffTab opens the new window
    // without handing it a mouse drag.
    case 347: TearOffTab(this, m_currentTab); break;
    case 363: AddNewTab(); break;
    default: break;
    }
    return 0;
}

// ---- size ----

void UINewChatWnd::StepSize(bool shrink) {
    // The steps run 0, 1, 4, 7 and so on. From 4, growing gives 7 / 3 * 3 + 1 = 7. A count set by
    // the grip is pulled back to the series: 5 grows to 8, which becomes 7. Shrinking from 1 gives
    // -2, which becomes 0, and only a further shrink from 0 asks for -1.
    int lines = 0;
    if (m_lines == 0) {
        lines = shrink ? -1 : 1;
    } else {
        lines = m_lines + (shrink ? -3 : 3);
        lines = lines < 1 ? 0 : lines / 3 * 3 + 1;
    }
    SetLines(lines);
}

// The first line needs 56 pixels beyond the tab bar, and each further 14 pixels adds one: 84
// beyond the bar gives 28 / 14 + 1 = 3 lines. Less than 56 closes the history to 0 lines. SetLines
// is called only when the count changes, so small grip movements cause no new layout.
void UINewChatWnd::ResizeFromGrip(int mode, int height) {
    if (mode != 2 || !m_historyShown) {
        return;
    }
    if (height < m_tabBarHeight + 56) {
        if (m_lines != 0) {
            SetLines(0);
        }
        return;
    }
    const int lines = std::min(kMaxLines, (height - m_tabBarHeight - 56) / 14 + 1);
    if (lines != m_lines) {
        SetLines(lines);
    }
}

// A saved place that would put part of the window off the screen is dropped as a whole, and the
// window goes to the bottom left corner. With a screen 600 high and a window 200 high, y = 401
// exceeds 400, so the place becomes x = 0, y = 400.
void UINewChatWnd::RestorePlace() {
    const int screenWidth = ModeScreenWidth();
    const int screenHeight = ModeScreenHeight();
    int x = g_windowMgr.m_chatState1;
    int y = g_windowMgr.m_chatState2;
    if (y > screenHeight - m_h || x > screenWidth - m_w || x < 0 || y < 0) {
        x = 0;
        y = screenHeight - m_h;
    }
    SetLines(g_windowMgr.m_chatState3);
    Move(x, y);
}

// ---- sending ----

void UINewChatWnd::RefuseInput(int message) {
    // The callers get here before StoreHistory, so a refused line is lost from the edit and does
    // not enter the input history either.
    m_chatEdit->SetText("");
    ChatLine(MsgStr(message), kRefusalColour);
}

// Checks the input, turns its links into text, empties the edit and passes the line to
// SendTypedLine. When a chat mode is required but is off, it returns first and leaves the typed
// text in place.
void UINewChatWnd::SendInputLine() {
    if (g_windowMgr.m_bCanSetChatMode != 0 && !IsChatModeOn()) {
        return;
    }
    const std::string typed = m_chatEdit->GetText();
    // Tag codes typed by hand are refused. Item links are expected as buttons of the edit, which
    // GetItemLinkText turns into tags below.
    if (ContainsItemLinkTag(typed)) {
        RefuseInput(kTagsMessage);
        return;
    }
    std::string line = typed;
    const std::string tagged = m_chatEdit->GetItemLinkText();
    if (!tagged.empty()) {
        line = tagged;
        m_chatEdit->ClearItemTags();
        // Buttons that remain after the item tags are cleared belong to another kind of link. A
        // line may not mix the two, so it is refused.
        if (!m_chatEdit->GetLinkButtons().empty()) {
            RefuseInput(kTagsMessage);
            return;
        }
    } else if (!m_chatEdit->GetLinkButtons().empty() && !m_chatEdit->GetLinkText().empty()) {
        line = m_chatEdit->GetLinkText();
    }
    if (ContainsNaviLinkTag(typed)) {
        RefuseInput(kTagsMessage);
        return;
    }
    m_chatEdit->StoreHistory();
    // From here on the text lives only in the local copies, so emptying the edit does not touch
    // the line to be sent. The buttons are cleared too, or they would be attached to the next
    // line.
    m_chatEdit->SetText("");
    m_lastFocused = m_chatEdit;
    g_windowMgr.SetFocus(m_chatEdit);
    m_chatEdit->ClearLinkButtons();
    // Sending an empty input just resets the edit and keeps the focus there.
    if (line.empty()) {
        return;
    }
    // This check comes after the edit was stored and emptied, so a line refused here can still be
    // fetched from the input history.
    if (g_clientInfo.ServiceType == 1 && !CGameState::IsAsciiText(line)) {
        ChatLine(MsgStr(kAsciiOnlyMessage), kRefusalColour);
        return;
    }
    SendTypedLine(line);
}

// The composed line goes whole: a link code cut short would break.
void UINewChatWnd::SendTypedLine(const std::string& line) {
    // A whisper name turns plain text into a whisper, but a line starting with a slash is still
    // read as a command. The text travels through SetChatText and the message carries only the
    // name, so the text must be set first.
    const std::string whisperName = m_whisperEdit->GetText();
    if (!whisperName.empty() && line[0] != '/') {
        g_windowMgr.SetChatText(line);
        SendToMode(MM_SEND_WHISPER, reinterpret_cast<std::intptr_t>(whisperName.c_str()));
        return;
    }
    // A line taken as an emotion is finished here and must not be sent as chat as well.
    if (g_gameState.ReqEmotionByMsgStr(line.c_str())) {
        return;
    }
    int code = 0;
    std::string parts[3];
    const int position = g_gameState.ParseChatCommand(line.c_str(), code, parts);
    if ((code == 18 || code == 26 || code == 55) && HasTextTag(line)) {
        ChatLine(MsgStr(kCommandTagsMessage), kCommandRefusalColour);
        return;
    }
    // A position of -1 leaves the stored chat text alone. Otherwise the text from that position on
    // is kept: position 3 of "abcde" keeps "de". The min is needed because substr throws when the
    // start lies beyond the end.
    if (position != -1) {
        g_windowMgr.SetChatText(line.substr(std::min(line.size(), static_cast<std::size_t>(position))));
    }
    SendToMode(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts));
}

// ---- chat lines ----

void UINewChatWnd::AddChatLine(const char* text, COLORREF colour, int kind, const char* speaker) {
    if (text == nullptr) {
        return;
    }
    const std::string line = text;
    std::string name = speaker != nullptr ? speaker : "";
    // For these kinds the name in the text replaces the speaker argument: "Bob : hi" has " :" at
    // 3, which gives "Bob". A missing, leading or too distant mark gives no name.
    if (NameFromText(kind)) {
        const std::size_t p = line.find(" :");
        name = p != std::string::npos && p > 0 && p < line.size() && p < kNameBytes ? line.substr(0, p) : "";
    }
    // Names read from the text are already shorter than the limit, so only a speaker passed in can
    // be too long here. For this service type the entire line is then dropped, while for others
    // the name is cut below.
    if (g_clientInfo.ServiceType == 10 && name.size() > kNameBytes) {
        return;
    }
    name = TruncateToBytes(name, static_cast<int>(kNameBytes));
    // The player's own lines carry no name, so the boxes and sub windows get them as lines without
    // a speaker.
    if (!name.empty() && name == g_gameState.GetPlayerName()) {
        name.clear();
    }
    const std::string plain = StripColorCodes(line);
    const bool link = ContainsItemLinkTag(plain);
    std::vector<std::string> pieces;
    // A line with a link stays in one piece, since a cut could fall inside its tag. Other lines
    // are split by byte length first, and AddLineToBox then checks the width in pixels.
    if (link) {
        pieces.push_back(plain);
    } else {
        WrapTextByLength(plain.c_str(), pieces, kWrapBytes);
    }
    // Forced lines skip the filter of every tab, docked or floating.
    const bool forced = kind == kForcedKind || (kind == 0 && colour == 255);
    const auto& docked = g_gameState.m_chatTabs.Get(true);
    for (const auto& entry : docked) {
        // The table's key is also the index into m_boxes. An entry without a box is skipped.
        if (entry.first < 0 || entry.first >= static_cast<int>(m_boxes.size())) {
            continue;
        }
        if (forced || entry.second.Shows(kind)) {
            AddLineToBox(m_boxes[static_cast<std::size_t>(entry.first)], line, pieces, link, colour, name.c_str());
        }
    }
    const auto& windows = g_windowMgr.GetSubChatWindows();
    for (const auto& entry : g_gameState.m_chatTabs.Get(false)) {
        auto window = windows.find(entry.first);
        if (window != windows.end() && (forced || entry.second.Shows(kind))) {
            // The sub window gets the unsplit text, and the speaker goes in the third argument,
            // where this window's own handler expects the kind. The filter was already applied
            // here, so the kind is not passed on.
            window->second->SendMsg(this, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), colour,
                                    reinterpret_cast<std::intptr_t>(name.c_str()), 0);
        }
    }
}

void UINewChatWnd::AddLineToBox(UIChatHisBox* box, const std::string& raw, const std::vector<std::string>& pieces,
                                bool link, COLORREF colour, const char* name) {
    // The raw line, colour codes included, goes in once through AddLine, while the pieces hold the
    // stripped text.
    box->AddLine(raw.c_str(), colour, name);
    // A box 300 wide leaves 280 for text. Wider pieces are wrapped again, except links, which must
    // stay whole.
    const int room = box->GetWidth() - 20;
    for (const std::string& piece : pieces) {
        if (link || GetTextWidth(piece.c_str(), static_cast<int>(piece.size()), 0, 12) <= room) {
            box->AddChatLine(piece.c_str(), colour, name);
        } else {
            box->AddWrappedText(piece.c_str(), colour, name);
        }
    }
    box->Invalidate();
}

// ---- tabs ----

void UINewChatWnd::ClearTabStrip(int extra) {
    // After a tab is removed the strip is already narrower, so callers pass the tab width as extra
    // to wipe the part the old strip covered. A strip of 200 with 70 extra clears from 3 to 273.
    const int right = (m_tabControl != nullptr ? m_tabControl->GetWidth() : 0) + 3 + extra;
    ClearRect(kColourKey, RECT{3, 0, right, m_tabControl != nullptr ? m_tabControl->GetHeight() : m_tabBarHeight});
}

void UINewChatWnd::NotifyFilterWindow(int mode) {
    // GetWindow is used here and MakeWindow in OpenFilterWindow, so a tab change updates the
    // filter window but is not a request to open it.
    if (UIWindow* filter = g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND)) {
        filter->SendMsg(this, UIM_COMMAND, 182, m_currentTab, 1, mode);
    }
}

void UINewChatWnd::OpenFilterWindow(int mode) {
    if (UIWindow* filter = g_windowMgr.MakeWindow(WID_BATTLEMSGOPTIONWND)) {
        filter->SendMsg(this, UIM_COMMAND, 182, m_currentTab, 1, mode);
    }
}

void UINewChatWnd::RenameTab(UIWindow* sender, const char* name, int clearWidth) {
    // At this height there is no history area between the tab bar and the input line, so there is
    // nothing to wipe.
    if (m_h <= m_tabBarHeight + m_inputHeight) {
        return;
    }
    // A redraw from anything but the tab control concerns the history area, so only that is
    // cleared. The null test also catches the case where sender and tab control are both null.
    if (sender != m_tabControl || m_tabControl == nullptr) {
        ClearRect(kColourKey, RECT{5, m_tabBarHeight + 2, m_w - 6, m_h - m_inputHeight - 2});
        return;
    }
    if (name != nullptr && name[0] != '\0') {
        if (ChatTabInfo* info = g_gameState.m_chatTabs.Find(true, m_currentTab)) {
            info->TabName = name;
        }
        UpdateTabWidth();
        g_windowMgr.SetFocus(m_lastFocused);
        NotifyFilterWindow(2);
    }
    // A nonzero width from the sender replaces the strip's present width, which UpdateTabWidth may
    // just have changed.
    const int right = (clearWidth != 0 ? clearWidth : m_tabControl->GetWidth()) + 3;
    ClearRect(kColourKey, RECT{3, 0, right, m_tabControl->GetHeight()});
    LayoutTopButtons();
    Invalidate();
}

// Moves the current tab into a floating window. The tab argument does not choose the tab; it only
// serves to place the mouse in the new window. At least two docked tabs are needed, so one remains
// to be selected.
void UINewChatWnd::TearOffTab(UIWindow* sender, int tab) {
    ChatTabTables& tabs = g_gameState.m_chatTabs;
    const int docked = static_cast<int>(m_boxes.size());
    if (g_gameState.m_canDragWnd != 1 || docked < 2 || m_currentTab < 0 || m_currentTab >= docked) {
        return;
    }
    // The count serves as the new key, which is free only while the floating keys run from 0
    // without gaps.
    const int key = tabs.Count(false);
    tabs.At(false, key) = tabs.At(true, m_currentTab);
    tabs.Erase(true, m_currentTab);
    m_tabControl->RemoveTab(m_currentTab);
    // The docked table, the tab control and m_boxes share one index, so the tab must leave all
    // three. The box pointer is kept because the lines are still to be copied, and RemoveChild has
    // to come after that copy.
    UIChatHisBox* box = m_boxes[static_cast<std::size_t>(m_currentTab)];
    m_boxes.erase(m_boxes.begin() + m_currentTab);
    UpdateTabWidth();
    UIWindow* window = g_windowMgr.OpenSubChatWindow(key, -1, -1, 0, 0);
    if (auto* sub = dynamic_cast<UISubChatHisWnd*>(window); sub != nullptr && sub->GetHistoryBox() != nullptr) {
        sub->GetHistoryBox()->CopyLinesFrom(*box);
    }
    RemoveChild(box, true);
    ClearTabStrip(m_tabWidth);
    // Selects the left neighbour. At index 0 the index stays, and the tab that followed has moved
    // into it.
    if (m_currentTab > 0) {
        --m_currentTab;
    }
    m_tabControl->SelectTab(m_currentTab);
    SelectTab(true);
    // Continues the drag without a new click: the new window takes the chat window's place, the
    // tab control gives up the mouse, and a button press is passed on. With the chat window at x =
    // 100, tabs 70 wide, tab 2 and the mouse at 260, the press lands at 260 - 240 = 20.
    if (sender == m_tabControl && window != nullptr) {
        int gx = 0;
        int gy = 0;
        GetGlobalCoor(gx, gy);
        window->Move(gx, gy);
        g_windowMgr.ReleaseCapture();
        window->OnLBtnDown(g_mouse.GetXPos() - (gx + m_tabWidth * tab), g_mouse.GetYPos() - gy);
    }
    LayoutTopButtons();
}

void UINewChatWnd::DockWindow(UIWindow* sender) {
    auto* sub = dynamic_cast<UISubChatHisWnd*>(sender);
    const int tabStrip = m_tabControl != nullptr ? m_tabControl->GetWidth() : 0;
    if (sub == nullptr || g_gameState.m_canDragWnd != 1 || m_w - kSpareWidth < m_tabWidth + tabStrip) {
        return;
    }
    ChatTabTables& tabs = g_gameState.m_chatTabs;
    const int index = sub->GetIndex();
    const ChatTabInfo* found = tabs.Find(false, index);
    if (found == nullptr) {
        return;
    }
    // A copy is needed because found points into the table, and the entry is erased below.
    const ChatTabInfo info = *found;
    const int docked = static_cast<int>(m_boxes.size());
    // Tabs share one width, so the new caption is counted for all of them. With 4 docked, a
    // caption of 65 and a window 400 wide, 5 * 65 = 325 exceeds 310 and docking is refused with a
    // message.
    if ((docked + 1) * TabCaptionWidth(info.TabName) > m_w - kSpareWidth) {
        ShowChat();
        ChatLine(MsgStr(kNoRoomMessage), kRefusalColour);
        g_windowMgr.BringToFront(sub);
        return;
    }
    tabs.Erase(false, index);
    tabs.At(true, docked) = info;
    int height = m_h - m_tabBarHeight - m_inputHeight - 4;
    if (height < 0) {
        height = m_inputHeight;
    }
    m_tabControl->AddTab(info.TabName.c_str(), "");
    UIChatHisBox* box = MakeHistoryBox(height);
    // The lines must be copied before RemoveSubChatWindow, after which sub is not used again.
    if (sub->GetHistoryBox() != nullptr) {
        box->CopyLinesFrom(*sub->GetHistoryBox());
    }
    m_boxes.push_back(box);
    UpdateTabWidth();
    RemoveSubChatWindow(index);
    ClearTabStrip(0);
    // The old count is the index of the box just added at the end.
    m_currentTab = docked;
    m_tabControl->SelectTab(m_currentTab);
    SelectTab(true);
    LayoutTopButtons();
}

void UINewChatWnd::CloseTab() {
    const int docked = static_cast<int>(m_boxes.size());
    // The last docked tab cannot be closed, so an index remains valid for SelectTab afterwards.
    if (docked <= 1 || m_currentTab < 0 || m_currentTab >= docked) {
        return;
    }
    g_gameState.m_chatTabs.Erase(true, m_currentTab);
    UIChatHisBox* box = m_boxes[static_cast<std::size_t>(m_currentTab)];
    m_boxes.erase(m_boxes.begin() + m_currentTab);
    RemoveChild(box, true);
    m_tabControl->RemoveTab(m_currentTab);
    UpdateTabWidth();
    ClearTabStrip(m_tabWidth);
    if (m_currentTab > 0) {
        --m_currentTab;
    }
    m_tabControl->SelectTab(m_currentTab);
    SelectTab(true);
    LayoutTopButtons();
    // This comes last because the message carries m_currentTab, which must already name the newly
    // selected tab.
    NotifyFilterWindow(1);
}

void UINewChatWnd::AddNewTab() {
    ChatTabTables& tabs = g_gameState.m_chatTabs;
    if (tabs.IsFull()) {
        g_windowMgr.ShowMessageBox(MsgStr(kTabLimitMessage), 0, 0, 0, 0, "message", 280, 120, 0);
        return;
    }
    ChatTabInfo info;
    // With 3 tabs in the tables, docked and floating together, the name is "NewTab_4".
    info.TabName = "NewTab_" + std::to_string(tabs.Total() + 1);
    const int docked = static_cast<int>(m_boxes.size());
    // When one more tab would not fit, the new tab opens as a floating window instead. A window
    // 400 wide has 310 for tabs, so with 4 docked at 70 each, 350 is too much.
    if (m_w - kSpareWidth < (docked + 1) * m_tabWidth) {
        const int key = tabs.Add(false, info);
        g_windowMgr.OpenSubChatWindow(key, -1, -1, 0, 0);
        return;
    }
    tabs.Add(true, info);
    m_tabControl->AddTab(info.TabName.c_str(), "");
    m_boxes.push_back(MakeHistoryBox(std::max(m_h - m_inputHeight - m_tabBarHeight - 4, m_inputHeight)));
    UpdateTabWidth();
    ClearTabStrip(0);
    m_currentTab = docked;
    m_tabControl->SelectTab(m_currentTab);
    SelectTab(true);
    LayoutTopButtons();
}

// ---- drop-downs ----

void UINewChatWnd::OpenWhisperNames() {
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    // TakeDropDownRow reads the picked row by this value, so it must be set before the list can
    // answer.
    m_dropDownKind = 0;
    if (m_whisperNames.empty()) {
        ShowChat();
        ChatLine(MsgStr(kNoWhisperNamesMessage), kRefusalColour);
        return;
    }
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (const std::string& name : m_whisperNames) {
        list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    // The empty last row has the index m_whisperNames.size(); picking it clears the whisper name.
    list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(""), 0, 0, 0);
    list->SendMsg(this, UIM_SETSELECTION, m_whisperSelection, 0, 0, 0);
    const int count = static_cast<int>(m_whisperNames.size());
    // Rows are 16 high, the empty one included, and the list stops at five: 3 names give 4 * 16 =
    // 64, and 4 or more give 80.
    const int height = count * 16 < 64 ? (count + 1) * 16 : 80;
    list->Resize(kDropDownWidth, height);
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_NEWCHATWND, 0, 0, 0);
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    list->Move(gx + 1, gy + m_h - m_inputHeight - height + 1);
}

void UINewChatWnd::OpenChatTargets() {
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    m_dropDownKind = 1;
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (int message : kChatTargetMessages) {
        list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(MsgStr(message)), 0, 0, 0);
    }
    list->SendMsg(this, UIM_SETSELECTION, g_gameState.m_chatMode, 0, 0, 0);
    list->Resize(kDropDownWidth, 48);
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_NEWCHATWND, 0, 0, 0);
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    list->Move(gx + m_w - 115 + 1, gy + m_h - m_inputHeight - 47);
}

void UINewChatWnd::TakeDropDownRow(UIWindow* sender, int row) {
    const int count = static_cast<int>(m_whisperNames.size());
    // The whisper edit's own list has no empty row, so only real names count here, and the focus
    // stays where it is.
    if (sender != nullptr && sender == m_whisperEdit) {
        if (row >= 0 && row < count) {
            m_whisperEdit->SetText(m_whisperNames[static_cast<std::size_t>(row)].c_str());
            m_whisperSelection = row;
        }
        return;
    }
    if (m_dropDownKind == 1) {
        static constexpr int kColours[3][3] = {{0, 0, 0}, {128, 0, 128}, {0, 128, 128}};
        if (row >= 0 && row < 4) {
            g_gameState.m_chatMode = row;
            // The last mode has no colour in the table, so the edit keeps the one set before.
            if (row < 3) {
                m_chatEdit->SetTextColor(kColours[row][0], kColours[row][1], kColours[row][2], -1);
            }
        }
        Invalidate();
        return;
    }
    if (row >= 0 && row <= count) {
        m_whisperEdit->SetText(row == count ? "" : m_whisperNames[static_cast<std::size_t>(row)].c_str());
        m_whisperSelection = row;
    }
    g_windowMgr.SetFocus(m_chatEdit);
}

void UINewChatWnd::RemoveWhisperName(const char* name) {
    if (name == nullptr) {
        return;
    }
    auto found = std::find(m_whisperNames.begin(), m_whisperNames.end(), std::string(name));
    if (found == m_whisperNames.end()) {
        return;
    }
    const int index = static_cast<int>(found - m_whisperNames.begin());
    const int before = static_cast<int>(m_whisperNames.size());
    m_whisperNames.erase(found);
    // Removing the selected name moves the selection to the empty row: with 3 names it becomes 2,
    // the size after the removal. Removing an earlier name shifts it down by one, which also keeps
    // a selection on the empty row there.
    if (index == m_whisperSelection) {
        m_whisperSelection = before - 1;
    } else if (index < m_whisperSelection) {
        --m_whisperSelection;
    }
}
