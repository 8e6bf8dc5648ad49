/*
 * Runs the open chat room: the conversation, the member list with its menu, the input line, and
 * saving or restoring the room's state. Messages from the game mode and the controls enter through
 * SendMsg, which changes m_room and m_members and brings the boxes into line. Typed text leaves
 * through SendLine to the current mode, which also gets the kick, role and leave requests. The
 * window keeps its own copy of the room in m_room, while GetCurrentChatRoom holds the shared one
 * that Restore fills and the change window is given.
 */
#include "ui/windows/general/ui_chat_room_wnd.h"

#include <algorithm>
#include <cstring>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kInputId = 483;
constexpr int kInputMaxLength = 70;
constexpr int kResizeMode = 7;
constexpr int kOwner = 0;
constexpr int kMember = 1;
constexpr COLORREF kOwnerColour = 0x808000;
constexpr COLORREF kRed = 0xFF;
// Counted in bytes, and applied after link text has replaced the typed text, which can make a line
// longer than the input's own limit.
constexpr std::size_t kMaxOutgoing = 255;
constexpr int kMenuWindow = WID_MENUWND;
constexpr int kMenuAddRow = UIM_ADDITEM;
constexpr int kMenuOpen = UIMenuWnd::UIM_MENU_FIT;
constexpr int kMenuTarget = UIMenuWnd::UIM_MENU_SETOWNER;
constexpr int kMenuCommand = UIMenuWnd::UIM_MENU_CHOICE;
// This number and kBindRect are messages this window receives; SendMsg turns them into OpenMenu
// and Bind.
constexpr int kMemberMenu = 49;
constexpr int kBindRect = 53;
constexpr int kChatLineCode = 50;
// SendLine replaces this command code with the next one, so that a save command typed here
// concerns the room's log.
constexpr int kSaveLogCode = 51;
constexpr int kRoomSaveLogCode = 52;
// "버튼소리.wav" (button sound).
constexpr char kButtonSound[] = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";
// ")님이 입장 하였습니다." and ")님이 퇴장 하였습니다." (a member entered, left).
constexpr char kEnteredMarker[] = ")\xB4\xD4\xC0\xCC \xC0\xD4\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kLeftMarker[] = ")\xB4\xD4\xC0\xCC \xC5\xF0\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kSpeakerMarker[] = " :";

// Without a current mode the message is dropped and the result is 0.
int SendToMode(int message, std::intptr_t a = 0, std::intptr_t b = 0, std::intptr_t c = 0, std::intptr_t d = 0) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, d) : 0;
}

void ChatLine(const char* text, COLORREF colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), static_cast<std::intptr_t>(colour), 0,
                        0);
}

// Reads the lowest byte first, whatever the machine's own order: 18 01 00 00 in hex is 0x118 =
// 280. Fewer than four bytes give 0. The bytes are widened to DWORD first, so shifting the top one
// by 24 cannot overflow a signed int.
std::int32_t ReadInt32(const BYTE* data, DWORD length) {
    if (length < 4) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                                     static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24);
}

// The reverse of ReadInt32: 280 becomes 18 01 00 00 in hex. The two have to keep the same byte
// order.
std::vector<BYTE> Int32Bytes(std::int32_t value) {
    const auto v = static_cast<DWORD>(value);
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

// Snapshot texts come back through a buffer of 260 bytes.
std::string RestoredText(const BYTE* data, DWORD length) {
    constexpr DWORD kTextBuffer = 259;
    // At most 259 bytes are taken, which leaves room for the closing zero of such a buffer. The
    // text is then cut at its first zero byte, if it has one.
    const DWORD n = std::min(length, kTextBuffer);
    std::string text(reinterpret_cast<const char*>(data), n);
    return text.substr(0, std::strlen(text.c_str()));
}

// True for folders too, which SaveChatLog uses to test for the Chat folder.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// One room for the whole program, made at the first call. Callers get a reference, so what they
// write is seen by the others.
ChatRoomInfo& GetCurrentChatRoom() {
    static ChatRoomInfo room;
    return room;
}

UIChatRoomWnd::UIChatRoomWnd() = default;

UIChatRoomWnd::~UIChatRoomWnd() = default;

void UIChatRoomWnd::Move(int x, int y) { UIFrameWnd::Move(x, y); }

// Writes the window's place and size to the record that Bind was given.
void UIChatRoomWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UIChatRoomWnd::OnCreate(int width, int height) {
    // The member list takes a fifth of the width: 56 of 280, which leaves 280 - 56 - 3 = 221 for
    // the conversation.
    const int d = width * 56 / 280;
    m_grip = new UIResizer();
    m_grip->Create(16, 16);
    m_grip->Move(width - 15, height - 15);
    m_grip->SetMode(kResizeMode);
    m_grip->SetBitmap((std::string(kUIFolder) + "btn_resize.bmp").c_str());
    m_grip->SetColors(kControlColorKey, kControlColorKey);
    AddChild(m_grip);

    m_input = new UIChatEditCtrl();
    m_input->Create(width - 30, 16);
    m_input->Move(3, height - 18);
    m_input->m_maxLength = kInputMaxLength;
    m_input->SetBackColor(242, 242, 242);
    m_input->SetId(kInputId);
    AddChild(m_input);
    g_windowMgr.SetFocus(m_input);

    m_conversation = new UIChatHisBox2();
    m_conversation->Setup(1, 17, width - d - 3, height - 38, 0);
    m_conversation->SetId(CMD_OK);
    AddChild(m_conversation);

    m_memberList = new UIMemberListBox();
    m_memberList->Setup(width - d - 1, 17, d, height - 38, 0);
    m_memberList->SetId(CMD_OK);
    AddChild(m_memberList);

    m_closeButton = AddCloseButton("/q", width);
    if (m_closeButton != nullptr) {
        m_closeButton->Move(width - 14, 3);
    }

    m_titleLabel = new UIStaticText();
    m_titleLabel->Create(width - 30, 15);
    m_titleLabel->Move(9, 2);
    m_titleLabel->SetTextShortened("");
    m_titleLabel->m_fontSize = 12;
    AddChild(m_titleLabel);

    SetDefaultCommand(CMD_OK);
}

void UIChatRoomWnd::OnDraw() {
    const int top = DrawTitleBar(false, "", m_w);
    DrawBackground(top, m_w, nullptr);
    const int d = MemberListWidth();
    // A one pixel divider in the gap between the two boxes. At a width of 280 with a list of 56,
    // the conversation ends at 221, the line is at 222 and the list starts at 223.
    FillRect(m_w - d - 2, 17, 1, m_h - 38, SkinChipColor(20, 6));
    DrawButtonBar(0, m_w, 1);
}

// Sending.

std::string UIChatRoomWnd::SelectedMember() const {
    if (m_memberList == nullptr) {
        return {};
    }
    const int row = m_memberList->GetSelected();
    const auto& rows = m_memberList->GetRows();
    // A row outside the list gives an empty name, which the callers read as nobody selected.
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : std::string();
}

// Sends the input one of three ways: as a whisper to the selected member, as an emotion, or as a
// chat line or command through the mode. The input is cleared after each of them.
void UIChatRoomWnd::SendLine() {
    const std::string typed = m_input->GetText();
    if (typed.empty()) {
        return;
    }
    // A link tag typed by hand is refused with a notice and wiped; real item links come from the
    // input's link texts below.
    if (CTagMgr::HasLinkTag(typed)) {
        m_input->SetText("");
        ChatLine(MsgStr(3042), kRed);
        return;
    }
    std::string text = typed;
    const std::string linkText = m_input->GetLinkText();
    const std::string tagged = m_input->GetItemLinkText();
    // The link text wins when the input holds link buttons. Otherwise the tagged text is used if a
    // '<' was typed. Either must be non-empty, so text is never empty from here on and text[0]
    // below is valid.
    if (!m_input->GetLinkButtons().empty() && !linkText.empty()) {
        text = linkText;
    } else if (typed.find('<') != std::string::npos && !tagged.empty()) {
        text = tagged;
    }
    if (text.size() > kMaxOutgoing) {
        text.resize(kMaxOutgoing);
    }
    if (g_clientInfo.ServiceType == 1 && !CGameState::IsAsciiText(text)) {
        // The input is not cleared here, so the player can correct the line and send it again.
        ChatLine(MsgStr(190), kRed);
        return;
    }
    const std::string selected = SelectedMember();
    // A selected member other than the player turns the line into a whisper. A line starting with
    // '/' is still treated as a command.
    if (!selected.empty() && selected != g_gameState.GetPlayerName() && text[0] != '/') {
        // The whisper message carries only the name, so the text has to be stored with the window
        // manager beforehand.
        g_windowMgr.SetChatText(text);
        SendToMode(MM_SEND_WHISPER, reinterpret_cast<std::intptr_t>(selected.c_str()));
    } else if (!g_gameState.ReqEmotionByMsgStr(text.c_str())) { // an emotion word goes no further
        int code = 0;
        std::string parts[3];
        // Fills code and parts and gives the position where the text to send begins, or -1 to
        // leave the stored chat text alone. The min below keeps substr from throwing if that
        // position lies past the end.
        const int position = g_gameState.ParseChatCommand(text.c_str(), code, parts);
        if (position != -1) {
            g_windowMgr.SetChatText(text.substr(std::min(text.size(), static_cast<std::size_t>(position))));
        }
        if (code == 0) {
            code = kChatLineCode;
        } else if (code == kSaveLogCode) {
            code = kRoomSaveLogCode;
        }
        // parts is a local array, so its address holds only during this call.
        SendToMode(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts));
    }
    // StoreHistory is passed no text, so it has to run before the input is cleared.
    m_input->StoreHistory();
    m_input->SetText("");
    g_windowMgr.SetFocus(m_input);
}

// The room and its members.

void UIChatRoomWnd::SetRoom(const ChatRoomInfo& room) {
    m_room = room;
    // Type 0 takes message 89 and other types 90. The rest reads like "Trade (3/20)", the members
    // present and then the limit.
    std::string text = MsgStr(room.type == 0 ? 89 : 90);
    text += room.title + " (" + std::to_string(room.count) + "/" + std::to_string(room.limit) + ")";
    if (m_titleLabel != nullptr) {
        m_titleLabel->SetTextShortened(text.c_str());
    }
    Invalidate();
}

// Adds only the visible row; m_members is the caller's business. The sound is for a member who
// comes in, not for the owner, and RebuildMemberList turns it off so that a redraw stays silent.
void UIChatRoomWnd::AddMember(const std::string& name, int role, bool sound) {
    if (role != kOwner && sound) {
        CSoundMgr::PlayWave(kButtonSound, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    }
    if (m_memberList != nullptr) {
        m_memberList->AddChatLine(name.c_str(), role == kOwner ? kOwnerColour : 0, nullptr);
    }
}

void UIChatRoomWnd::RebuildMemberList() {
    if (m_memberList == nullptr) {
        return;
    }
    // Without clearing first, every rebuild would add the members a second time.
    m_memberList->ClearItems();
    for (const auto& [name, role] : m_members) {
        AddMember(name, role, false);
    }
}

// A candidate of kNameField bytes or more does not fit the name field: the line then has
// no speaker.
std::string UIChatRoomWnd::SpeakerOf(const std::string& text) {
    const std::size_t length = text.size();
    const bool rightToLeft = g_clientInfo.ServiceType == 19 && g_windowMgr.IsRightToLeft();
    const std::size_t entered = text.find(kEnteredMarker);
    const std::size_t left = text.find(kLeftMarker);
    const std::size_t speaker = text.find(kSpeakerMarker);
    std::string name;
    // p is the place of the ')' that starts the marker. For "(Bob)" and the marker, p is 4, so
    // substr(1, 3) gives "Bob". In right-to-left mode the name is what follows p.
    const auto notice = [&](std::size_t p) { name = rightToLeft ? text.substr(p + 1) : text.substr(1, p - 1); };
    if (entered != std::string::npos && entered > 0 && entered < length) {
        // The notices are tested before the " :" marker, so a notice is never read as an ordinary
        // spoken line.
        notice(entered);
    } else if (left != std::string::npos && left > 0 && left < length) {
        notice(left);
    } else if (speaker != std::string::npos && speaker > 0 && speaker < length && speaker < kNameField) {
        name = rightToLeft ? text.substr(speaker) : text.substr(0, speaker);
    }
    // The player's own lines get no speaker name either, just like those whose name is too long.
    if (name.size() >= kNameField || name == g_gameState.GetPlayerName()) {
        name.clear();
    }
    return name;
}

void UIChatRoomWnd::AddSpokenLine(const char* text, COLORREF colour) {
    if (text == nullptr || m_conversation == nullptr) {
        return;
    }
    const std::string line = text;
    // The speaker is found in the whole line, before wrapping: only the first piece would still
    // have the name in front, yet all the pieces are stored with it.
    const std::string name = SpeakerOf(line);
    std::vector<std::string> lines;
    if (line.find("<ITEML>") != std::string::npos || line.find("</ITEML>") != std::string::npos) {
        // A line with an item link stays in one piece, since wrapping could cut through its tag.
        lines.push_back(line);
    } else {
        // The wrap length follows the window: a width of 280 gives 280 * 80 / 640 = 35, and 560
        // gives 70.
        WrapTextByLength(line.c_str(), lines, m_w * 80 / 640);
    }
    for (const std::string& piece : lines) {
        m_conversation->AddChatLine(piece.c_str(), colour, name.c_str());
    }
}

// Resizing and binding.

void UIChatRoomWnd::ResizeTo(int width, int height) {
    // Clamping comes first, so the differences below are not negative. The size then snaps down to
    // steps of 32 above the minimum: 50 over the minimum becomes 32 over, and 31 over becomes the
    // minimum itself.
    width = std::clamp(width, kMinWidth, kMaxWidth);
    height = std::clamp(height, kMinHeight, kMaxHeight);
    width = kMinWidth + 32 * ((width - kMinWidth) / 32);
    height = kMinHeight + 32 * ((height - kMinHeight) / 32);
    if (width != m_w || height != m_h) {
        // The window takes its new size before MemberListWidth is asked, and the controls are then
        // laid out from that result as in OnCreate.
        UIWindow::Resize(width, height);
        const int d = MemberListWidth();
        if (m_grip != nullptr) {
            m_grip->Move(width - 15, height - 15);
        }
        if (m_input != nullptr) {
            m_input->Resize(width - 30, 16);
            m_input->Move(3, height - 18);
        }
        // Both boxes keep their rows as they are: a re-wrap rebuilds rows only from stored
        // messages, and these boxes are filled line by line without any.
        if (m_conversation != nullptr) {
            m_conversation->ResizeBox(width - d - 3, height - 38, false);
            m_conversation->Move(1, 17);
        }
        if (m_memberList != nullptr) {
            m_memberList->ResizeBox(d, height - 38, false);
            m_memberList->Move(width - d - 1, 17);
        }
        if (m_closeButton != nullptr) {
            m_closeButton->Move(width - 14, 3);
        }
        if (m_titleLabel != nullptr) {
            // The title is read and set again so that it is shortened anew for the changed width.
            const std::string title = m_titleLabel->GetText();
            m_titleLabel->Resize(width - 30, 12);
            m_titleLabel->SetTextShortened(title.c_str());
        }
    }
    // Runs even when the size stayed the same.
    g_windowMgr.UpdateSnapRect(this);
}

void UIChatRoomWnd::Bind(UIWindowRect* rect) {
    // The window keeps this pointer without owning it: the record must outlive its use here, and
    // StoreInfo, MakeSnapshot and Restore all work on it.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    const bool valid = rect->w >= kMinWidth && rect->h >= kMinHeight &&
                       IsWindowRectValid("UIChatRoomWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                                         g_windowMgr.GetRectInfo());
    if (!valid) {
        // The defaults are written into the caller's record, so the stored place is corrected too,
        // not just the window.
        rect->x = 500;
        rect->y = 180;
        rect->w = kMinWidth;
        rect->h = kMinHeight;
    }
    // Going through the resize message applies the same limits and steps as a drag does, so the
    // window may come out a little smaller than the record says.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

// The member menu.

void UIChatRoomWnd::OpenMenu() {
    // The old rows and the old menu go together, so a late choice cannot hit a row of the new
    // list.
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(kMenuWindow);
    const auto own = m_members.find(g_gameState.GetPlayerName());
    // A player who is not among the members, or has role -1, gets no menu.
    if (own == m_members.end() || own->second == -1) {
        return;
    }
    const int role = own->second;
    const std::string selected = SelectedMember();
    // The place in m_menuItems is the row number the menu sends back, so the order of the calls
    // below is the order of the rows.
    const auto add = [&](int message, int command) { m_menuItems.push_back({MsgStr(message), command}); };
    // With nobody selected the menu concerns the room: an owner can change it or save the log, a
    // member can only save the log.
    if (selected.empty()) {
        if (role == kOwner) {
            add(126, 2);
            add(312, 11);
        } else if (role == kMember) {
            add(312, 11);
        }
    } else {
        const auto member = m_members.find(selected);
        if (member == m_members.end() || member->second == -1) {
            return;
        }
        const bool self = selected == g_gameState.GetPlayerName();
        // Adding a friend is offered only for somebody else who is not a friend yet, and not on
        // server type 3.
        const bool canBefriend = g_clientInfo.ServerType != 3 && !g_windowMgr.IsFriendName(selected.c_str()) && !self;
        // An owner who selects another member not yet a friend gets commands 0, 1, 3, 21 and 2 in
        // that order, so a click on row 4 runs command 2. On their own name only 3 and 2 remain.
        if (role == kOwner) {
            if (!self) {
                add(127, 0);
                add(128, 1);
            }
            add(129, 3);
            if (canBefriend) {
                add(358, 21);
            }
            add(126, 2);
        } else if (role == kMember) {
            add(129, 3);
            if (canBefriend) {
                add(358, 21);
            }
        }
    }
    if (m_menuItems.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(kMenuWindow);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, kMenuAddRow, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    // Names this window as the receiver of the choice, which comes back as kMenuCommand.
    menu->SendMsg(this, kMenuTarget, WID_CHATROOMWND, 0, 0, 0);
    // Sent after the rows and before the size is read, because the placing below needs the menu's
    // final width and height.
    menu->SendMsg(this, kMenuOpen, 0, 0, 0, 0);
    // Keeps the menu on the screen: with a UI width of 800, a menu 100 wide and the mouse at 750,
    // x is 700 and not 751. The max with 1 is needed because clamp is undefined when its upper
    // bound is below the lower one.
    const int x = std::clamp(g_mouse.GetXPos() + 1, 1, std::max(1, g_windowMgr.GetUIWidth() - menu->GetWidth()));
    const int y = std::clamp(g_mouse.GetYPos() + 1, 1, std::max(1, g_windowMgr.GetUIHeight() - menu->GetHeight()));
    menu->Move(x, y);
}

void UIChatRoomWnd::RunMenuCommand(int index) {
    if (index < 0 || index >= static_cast<int>(m_menuItems.size())) {
        return;
    }
    const int command = m_menuItems[static_cast<std::size_t>(index)].command;
    // The selection is read again at the moment of the choice, so the command works on whoever is
    // selected now. Kicking, passing the role and adding a friend are dropped if nobody is.
    const std::string selected = SelectedMember();
    if ((command == 0 || command == 1 || command == 21) && selected.empty()) {
        return;
    }
    switch (command) {
    case 0: SendToMode(MM_CHATROOM_KICK, reinterpret_cast<std::intptr_t>(selected.c_str())); break;
    // The 0 is the new role and equals kOwner.
    case 1: SendToMode(MM_CHATROOM_SETROLE, reinterpret_cast<std::intptr_t>(selected.c_str()), 0); break;
    case 2:
        if (UIWindow* change = g_windowMgr.MakeWindow(WID_CHATROOMCHANGEWND)) {
            // The change window is filled from the shared room, not from m_room.
            change->SendMsg(this, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&GetCurrentChatRoom()), 0, 0, 0);
        }
        break;
    case 3: g_windowMgr.ShowMessageBox(MsgStr(191), 0, 0, 0, 0, "message", 280, 120, 0); break;
    case 11: SaveChatLog(); break;
    case 21: g_windowMgr.RequestAddFriend(selected.c_str()); break;
    default: break;
    }
}

// The chat log.

std::string UIChatRoomWnd::SaveChatLog() {
    const std::string folder = GetCurrentFolder() + "\\Chat";
    // An existing folder is fine. If it is missing and cannot be made, the empty result tells the
    // caller that nothing was saved.
    if (!FileExists(folder) && CreateDirectoryA(folder.c_str(), nullptr) == 0) {
        return {};
    }
    std::string base = m_room.title;
    // A title may hold characters that a file name cannot, so it is converted before the path is
    // built.
    MakeValidFileName(base);
    std::string path = folder + "\\" + base + ".txt";
    // Looks for the first free name so that no earlier log is overwritten: "Trade.txt", then
    // "Trade001.txt", "Trade002.txt" and so on. Past 999 the number simply grows to four digits.
    for (int k = 1; FileExists(path); ++k) {
        char number[16];
        std::snprintf(number, sizeof(number), "%03d", k);
        path = folder + "\\" + base + number + ".txt";
    }
    if (m_conversation == nullptr || m_conversation->SaveToFile(path.c_str()) == 0) {
        return {};
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    const std::string notice = platform::ShownPath(path) + " is Saved.";
    ChatLine(notice.c_str(), 0xFF00);
    return path;
}

// Snapshot and restore.

std::vector<BYTE> UIChatRoomWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    const auto add = [&](WORD tag, const void* data, std::size_t length) {
        // Each chunk carries its own length, so the names and texts are stored without a closing
        // zero.
        AppendWndStateChunk(out, MakeWndStateChunk(tag, data, static_cast<DWORD>(length)));
    };
    const auto addInt = [&](WORD tag, int value) {
        const std::vector<BYTE> bytes = Int32Bytes(value);
        add(tag, bytes.data(), bytes.size());
    };
    add(kChunkBegin, nullptr, 0);
    // A window that was never bound writes no rectangle. Otherwise the chunk is 16 bytes: x, y,
    // width and height, the order in which Restore reads them.
    if (m_rect != nullptr) {
        std::vector<BYTE> rect;
        for (int value : {m_rect->x, m_rect->y, m_rect->w, m_rect->h}) {
            const std::vector<BYTE> bytes = Int32Bytes(value);
            rect.insert(rect.end(), bytes.begin(), bytes.end());
        }
        add(kChunkRect, rect.data(), rect.size());
    }
    add(kChunkTitle, m_room.title.data(), m_room.title.size());
    add(kChunkPassword, m_room.password.data(), m_room.password.size());
    addInt(kChunkType, m_room.type);
    addInt(kChunkCount, m_room.count);
    addInt(kChunkLimit, m_room.limit);
    // Must come after the other room fields: on this chunk Restore hands the gathered room to the
    // window.
    addInt(kChunkRoomId, m_room.roomId);
    // Two passes put the owner before the members, because the owner chunk makes Restore clear the
    // member list. Roles other than owner are written as members.
    for (int wanted : {kOwner, kMember}) {
        for (const auto& [name, role] : m_members) {
            if ((role == kOwner) == (wanted == kOwner)) {
                add(wanted == kOwner ? kChunkOwner : kChunkMember, name.data(), name.size());
            }
        }
    }
    add(kChunkEnd, nullptr, 0);
    return out;
}

// A rectangle chunk shorter than 16 bytes leaves the rectangle as it is; a longer one
// gives only its first 16 bytes.
void UIChatRoomWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kChunkBegin);
    // Data the reader does not accept changes nothing, not even the chat.
    if (!reader.IsValid()) {
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    ChatLine(MsgStr(64), 0xFFFF00);
    ChatRoomInfo& current = GetCurrentChatRoom();
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        switch (header.tag) {
        // Only the bound record is changed here; placing the window from it is Bind's work.
        case kChunkRect:
            if (m_rect != nullptr && header.length >= 16) {
                m_rect->x = ReadInt32(data, 4);
                m_rect->y = ReadInt32(data + 4, 4);
                m_rect->w = ReadInt32(data + 8, 4);
                m_rect->h = ReadInt32(data + 12, 4);
            }
            break;
        // Title and password go to the shared room alone and reach m_room with the room id chunk,
        // while the numbers below are set in both.
        case kChunkTitle: current.title = RestoredText(data, header.length); break;
        case kChunkPassword: current.password = RestoredText(data, header.length); break;
        case kChunkType: m_room.type = current.type = ReadInt32(data, header.length); break;
        case kChunkCount: m_room.count = current.count = ReadInt32(data, header.length); break;
        case kChunkLimit: m_room.limit = current.limit = ReadInt32(data, header.length); break;
        case kChunkRoomId:
            m_room.roomId = current.roomId = ReadInt32(data, header.length);
            // The shared room is complete by now if the chunks come in MakeSnapshot's order, so
            // SetRoom copies it and builds the title from it.
            SendMsg(this, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&current), 0, 0, 0);
            break;
        case kChunkOwner: {
            const std::string name = RestoredText(data, header.length);
            // Clears the members left from before, so the owner has to arrive first and the member
            // chunks add to it.
            SendMsg(this, UIM_CHATROOM_CLEARMEMBERS, 0, 0, 0, 0);
            SendMsg(this, UIM_CHATROOM_ADDMEMBER, reinterpret_cast<std::intptr_t>(name.c_str()), kOwner, 0, 0);
            break;
        }
        case kChunkMember: {
            const std::string name = RestoredText(data, header.length);
            SendMsg(this, UIM_CHATROOM_ADDMEMBER, reinterpret_cast<std::intptr_t>(name.c_str()), kMember, 0, 0);
            break;
        }
        default: break;
        }
    }
}

// Messages.

int UIChatRoomWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    // Enter and cancel become the window's default or cancel command; OnCreate made CMD_OK the
    // default, which ends in SendLine.
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    case UIM_KEYPAGEUP:
    case UIM_KEYPAGEDOWN:
        if (m_conversation != nullptr && !m_conversation->GetRows().empty()) {
            m_conversation->SendMsg(this, message == UIM_KEYPAGEUP ? UIM_PAGEUP : UIM_PAGEDOWN, 0, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND:
        switch (static_cast<int>(a)) {
        case CMD_OK: SendLine(); break;
        // Only asks the mode to leave the room; the window does not delete itself here.
        case CMD_CLOSE: SendToMode(MM_CHATROOM_LEAVE); break;
        case CMD_SELECT_NAME: g_windowMgr.AddChatTargetName(reinterpret_cast<const char*>(b)); break;
        default: break;
        }
        return 0;
    case UIM_RESIZE_DRAG:
        // Drags in another mode than the one the grip was given are ignored.
        if (a == kResizeMode) {
            ResizeTo(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_BINDRECTINFO:
        if (const auto* room = reinterpret_cast<const ChatRoomInfo*>(a)) {
            SetRoom(*room);
        }
        return 0;
    case UIM_ADDCHATLINE: AddSpokenLine(reinterpret_cast<const char*>(a), static_cast<COLORREF>(b)); return 0;
    case UIM_CHATROOM_CLEARMEMBERS:
        // The map and the visible list are emptied together, since rows are looked up in the map
        // by name.
        m_members.clear();
        if (m_memberList != nullptr) {
            m_memberList->ClearItems();
        }
        return 0;
    case UIM_CHATROOM_ADDMEMBER:
        if (const char* name = reinterpret_cast<const char*>(a)) {
            // A name already known gets its new role here and no second entry in the map.
            m_members[name] = static_cast<int>(b);
            AddMember(name, static_cast<int>(b), true);
        }
        return 0;
    case UIM_CHATROOM_REMOVEMEMBER:
        // A name that was not in the room leaves the list untouched, so no rebuild is needed.
        if (const char* name = reinterpret_cast<const char*>(a); name != nullptr && m_members.erase(name) != 0) {
            RebuildMemberList();
        }
        return 0;
    case UIM_CHATROOM_SETROLE:
        if (const char* name = reinterpret_cast<const char*>(a)) {
            // find is used instead of [], which would add an unknown name as a member.
            if (auto it = m_members.find(name); it != m_members.end()) {
                it->second = static_cast<int>(b);
            }
        }
        // The rows are coloured by role when they are added, so a changed role shows only after a
        // rebuild.
        RebuildMemberList();
        return 0;
    case kMenuCommand: RunMenuCommand(static_cast<int>(a)); return 0;
    case kMemberMenu: OpenMenu(); return 0;
    case kBindRect: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RESTORESTATE:
        // The size is tested while still signed; a negative one would turn into a huge length in
        // the cast.
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    case UIM_LINKCLICK: return 0;
    // Other messages go straight to UIWindow, past the frame class, and the answer is 0 whatever
    // it returns.
    default: UIWindow::SendMsg(sender, message, a, b, c, d); return 0;
    }
}
