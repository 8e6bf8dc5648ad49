/*
 * Asks for a chat room's title, capacity, kind and password, checks them and passes them on as one
 * request. OnCreate builds the controls and the lists behind them, and commands arriving in
 * SendMsg then change m_private, m_capacity or m_secondValue, or start CheckAndSend. The change
 * window shares all of this and differs in caption, window id and request message; Fill loads the
 * open room into it. A player under the blocking status gets a window without controls, and
 * m_refused keeps the other methods from touching them.
 */
#include "ui/windows/general/ui_chat_room_make_wnd.h"

#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kCreateCaptionMsg = 125;
constexpr int kChangeCaptionMsg = 126;
constexpr int kSecondRowMsg = 130;
constexpr int kCapacitySuffixMsg = 131;
constexpr int kPublicMsg = 201;
constexpr int kPrivateMsg = 200;
constexpr int kBlockedMsg = 661;
constexpr int kNoTitleMsg = 13;
constexpr int kForbiddenMsg = 14;
constexpr int kNoPasswordMsg = 15;
constexpr int kShortPasswordMsg = 16;
constexpr int kAsciiOnlyMsg = 190;
constexpr int kMinPassword = 4;
constexpr COLORREF kRed = 0x0000FF;
constexpr DWORD kLabelBack = 0xFFF2F2F2;
// OnCreate builds the list rows from this table. The last entry must stay equal to the starting
// m_capacity, because the label first shows the last row.
constexpr int kCapacities[] = {2, 3, 5, 10, 15, 20};
constexpr int kListRowHeight = 16;
constexpr int kListWidth = 74;
constexpr int kListMaxHeight = 48;

void Box(int message) { g_windowMgr.ShowMessageBox(MsgStr(message), 0, 1, 0, 0, "message", 280, 120, 0); }

// The cast is needed where char is signed: a byte of 0x80 or more would be negative and never pass
// the comparison.
bool HasHighByte(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

UIStaticText* MakeLabel(UIWindow& parent, int x, const std::string& text) {
    auto* label = new UIStaticText();
    label->Create(68, 14);
    label->Move(x, 49);
    label->SetBackColor(kLabelBack);
    label->SetText(text.c_str(), 0);
    parent.AddChild(label);
    label->Invalidate();
    return label;
}

} // namespace

UIChatRoomMakeWnd::UIChatRoomMakeWnd() : m_caption(MsgStr(kCreateCaptionMsg)) {}

// The base constructor has already set the create caption, so it is replaced here.
UIChatRoomChangeWnd::UIChatRoomChangeWnd() { m_caption = MsgStr(kChangeCaptionMsg); }

int UIChatRoomMakeWnd::WindowId() const { return WID_CHATROOMMAKEWND; }

// The shared code closes the window and routes list choices by this id, so each class has to name
// its own.
int UIChatRoomChangeWnd::WindowId() const { return WID_CHATROOMCHANGEWND; }

void UIChatRoomMakeWnd::OnCreate(int width, int) {
    if (g_gameState.HasStatus(kBlockingStatus)) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kBlockedMsg)), kRed, 0, 0);
        // Returning here leaves the control pointers null and the lists empty. SendMsg and
        // OnProcess test the flag before anything else.
        m_refused = true;
        return;
    }
    m_capacity = 20;
    m_secondValue = 0;
    m_secondTexts = {MsgStr(kSecondRowMsg)};
    m_secondValues = {0};
    // Texts and numbers are filled side by side, so one row index fits both: row 3 is the text for
    // 10 and the value 10.
    for (int capacity : kCapacities) {
        m_capacityTexts.push_back(std::to_string(capacity) + " " + MsgStr(kCapacitySuffixMsg));
        m_capacities.push_back(capacity);
    }
    m_closeButton = AddCloseButton("Alt+C", width);
    AddStateButton(*this, UIFile("btn_ok"), 189, 96, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), 234, 96, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
    const std::string list = std::string(kUIFolder) + "basic_interface\\";
    AddStateButton3(*this, list + "txtbox_btn_a.bmp", list + "txtbox_btn_b.bmp", list + "txtbox_btn_c.bmp", 119, 46,
                    CMD_CAPACITYLIST);
    AddStateButton3(*this, list + "txtbox_btn_a.bmp", list + "txtbox_btn_b.bmp", list + "txtbox_btn_c.bmp", 256, 46,
                    CMD_KINDLIST);

    m_titleInput = new UIEditCtrl();
    m_titleInput->Create(228, 16);
    m_titleInput->Move(45, 24);
    m_titleInput->m_maxLength = 36;
    m_titleInput->SetBackColor(242, 242, 242);
    m_titleInput->SetText("");
    AddChild(m_titleInput);
    g_windowMgr.SetFocus(m_titleInput);

    m_passwordInput = new UIEditCtrl();
    m_passwordInput->Create(90, 16);
    m_passwordInput->Move(182, 70);
    m_passwordInput->m_maxLength = 8;
    m_passwordInput->m_passwordMask = '*';
    m_passwordInput->SetBackColor(242, 242, 242);
    m_passwordInput->SetText("");
    AddChild(m_passwordInput);
    m_private = 0;

    const int widths[2] = {40, 52};
    const int xs[2] = {44, 84};
    const int texts[2] = {kPublicMsg, kPrivateMsg};
    // The index doubles as the value of m_private: 0 is the public button and 1 the private one.
    for (int i = 0; i < 2; ++i) {
        m_kindButtons[i] = new UIRadioBtn();
        m_kindButtons[i]->Create(widths[i], 12);
        m_kindButtons[i]->Move(xs[i], 70);
        m_kindButtons[i]->SetText(MsgStr(texts[i]));
        m_kindButtons[i]->m_userValue = i;
        AddChild(m_kindButtons[i]);
        // This message carries the button's checked state: 1 for the chosen one, 0 for the other.
        m_kindButtons[i]->SendMsg(this, UIM_DRAG_BEGIN, i == 0 ? 1 : 0, 0, 0, 0);
    }
    m_capacityLabel = MakeLabel(*this, 48, m_capacityTexts.back());
    m_kindLabel = MakeLabel(*this, 187, m_secondTexts[0]);
}

void UIChatRoomMakeWnd::OnDraw() {
    const std::string folder = std::string(kUIFolder) + "basic_interface\\";
    DrawBitmap(0, 0, LoadUIBitmap(folder + "titlebar_fix.bmp"), false);
    DrawBitmap(0, 17, LoadUIBitmap(folder + "chatwin0_bg.bmp"), false);
    // The caption is drawn twice, first in white one pixel to the right and down, then in black.
    // The order keeps the black text on top.
    TextOut(9, 4, m_caption.c_str(), 0, 0, 12, 0xFFFFFF);
    TextOut(8, 3, m_caption.c_str(), 0, 0, 12, 0);
}

void UIChatRoomMakeWnd::OnProcess() {
    // DeleteWindow goes by id. If it reports failure, the window hands itself over for later
    // destruction instead.
    if (m_refused && !g_windowMgr.DeleteWindow(WindowId())) {
        g_windowMgr.DestroyWindowLater(this);
    }
}

gamemsg::SChatRoomSetup UIChatRoomMakeWnd::MakeRequest() const {
    gamemsg::SChatRoomSetup room;
    if (m_titleInput != nullptr) {
        room.title = m_titleInput->GetText();
    }
    if (m_passwordInput != nullptr) {
        room.password = m_passwordInput->GetText();
    }
    // The request's type is the reverse of m_private: a public room sends 1 and a private one 0.
    // Fill turns it back the same way.
    room.type = m_private == 0 ? 1 : 0;
    room.value2 = 0;
    room.limit = m_capacity;
    room.value4 = -1;
    return room;
}

// The first failed check shows its message and leaves the window open with the input intact. The
// window closes only after the request has gone out.
void UIChatRoomMakeWnd::CheckAndSend() {
    const gamemsg::SChatRoomSetup room = MakeRequest();
    if (room.title.empty()) {
        Box(kNoTitleMsg);
    } else if (g_forbiddenWordFilter.ContainsForbiddenWord(room.title.c_str())) {
        Box(kForbiddenMsg);
    } else if (g_clientInfo.ServiceType == 1 && HasHighByte(room.title)) {
        // A private room needs a password of at least four characters, with one message for none
        // and another for one to three. In a public room the password is not checked.
        Box(kAsciiOnlyMsg);
    } else if (m_private == 1 && room.password.size() < kMinPassword) {
        Box(room.password.empty() ? kNoPasswordMsg : kShortPasswordMsg);
    } else {
        // The request is a local object, so its address is good only during this call.
        SendGameModeRequest(RequestMessage(), reinterpret_cast<std::intptr_t>(&room));
        g_windowMgr.DeleteWindow(WindowId());
    }
}

// The choice is settled in the first loop, and the second then sets both buttons, so exactly one
// ends up checked. A sender that is neither button leaves the kind as it was.
void UIChatRoomMakeWnd::SelectKind(UIWindow* sender) {
    for (int i = 0; i < 2; ++i) {
        UIRadioBtn* button = m_kindButtons[i];
        button->Invalidate();
        if (button == sender) {
            m_private = i;
        }
    }
    for (int i = 0; i < 2; ++i) {
        m_kindButtons[i]->SendMsg(this, UIM_DRAG_BEGIN, i == m_private ? 1 : 0, 0, 0, 0);
    }
}

void UIChatRoomMakeWnd::OpenList(int list) {
    // Removing an open drop-down first means the rows below go into a fresh one, even when the
    // other list was open.
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    UIWindow* dropDown = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (dropDown == nullptr) {
        return;
    }
    // TakeListChoice gets only a row number and relies on this to know which list it belongs to.
    m_listInUse = list;
    const std::vector<std::string>& texts = list == 0 ? m_capacityTexts : m_secondTexts;
    for (const std::string& text : texts) {
        dropDown->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
    dropDown->SendMsg(this, UIM_SETSELECTION, 0, 0, 0, 0);
    const int rows = static_cast<int>(texts.size()) * kListRowHeight;
    // One row gives a height of 16 and two give 32; the six capacities would need 96 and are held
    // to 48.
    dropDown->Resize(kListWidth, rows <= 32 ? rows : kListMaxHeight);
    dropDown->SendMsg(this, UIM_COMBO_SETTARGET, WindowId(), 0, 0, 0);
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // The two list buttons stand 137 apart (119 and 256), so the drop-down opens at 45 for list 0
    // and 182 for list 1.
    dropDown->Move(gx + 137 * list + 44 + 1, gy + 64);
}

void UIChatRoomMakeWnd::TakeListChoice(int row) {
    // Negative rows must go before the cast, which would turn them into huge indexes.
    if (row < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    if (m_listInUse == 0 && index < m_capacityTexts.size()) {
        m_capacityLabel->SetText(m_capacityTexts[index].c_str(), 0);
        m_capacity = m_capacities[index];
    } else if (m_listInUse == 1 && index < m_secondTexts.size()) {
        m_kindLabel->SetText(m_secondTexts[index].c_str(), 0);
        m_secondValue = m_secondValues[index];
    }
}

// The capacity label shows the room's capacity when it is one of the list's, else the
// last entry.
void UIChatRoomMakeWnd::Fill(const ChatRoomInfo& room) {
    // A limit that is not in the list, such as 12, stays in m_capacity and is sent again unless a
    // row is chosen.
    m_capacity = room.limit;
    // Counts on OnCreate having filled the list; with an empty one this would wrap round.
    std::size_t shown = m_capacityTexts.size() - 1;
    for (std::size_t i = 0; i < m_capacities.size(); ++i) {
        if (m_capacities[i] == room.limit) {
            shown = i;
        }
    }
    m_capacityLabel->SetText(m_capacityTexts[shown].c_str(), 0);
    m_capacityLabel->Invalidate();
    m_passwordInput->SetText(room.password.c_str());
    m_titleInput->SetText(room.title.c_str());
    g_windowMgr.SetFocus(m_titleInput);
    m_titleInput->SelectAll();
    m_private = room.type == 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        m_kindButtons[i]->Invalidate();
        m_kindButtons[i]->SendMsg(this, UIM_DRAG_BEGIN, i == m_private ? 1 : 0, 0, 0, 0);
    }
    if (m_closeButton != nullptr) {
        m_closeButton->SetToolTip("");
    }
    Invalidate();
}

int UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    if (m_refused) {
        // Commands are swallowed and the rest goes to the frame, so Fill and the list code cannot
        // run without their controls.
        return message == UIM_COMMAND ? 0 : UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (message) {
    case UIM_COMMAND:
        switch (static_cast<int>(a)) {
        case CMD_OK: CheckAndSend(); break;
        case CMD_CANCEL:
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WindowId()); break;
        case CMD_KIND: SelectKind(sender); break;
        case CMD_CAPACITYLIST: OpenList(0); break;
        case CMD_KINDLIST: OpenList(1); break;
        default: break;
        }
        return 0;
    case UIM_COMBO_SELCHANGE: TakeListChoice(static_cast<int>(a)); return 0;
    case UIM_BINDRECTINFO:
        // The create window ignores a room passed to it; only the change window takes it over.
        if (WindowId() == WID_CHATROOMCHANGEWND && a != 0) {
            Fill(*reinterpret_cast<const ChatRoomInfo*>(a));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
