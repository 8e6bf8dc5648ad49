/*
 * Runs a chat window for one partner: a history box above, an input line below and a grip for
 * resizing. A typed line enters through the OK command and SendLine, which refuses it, sends it as
 * a whisper or hands it to RunCommand; received lines arrive as UIM_WHISPERLINE. Outgoing text
 * travels through the window manager's chat text, so that must be set before the mode request goes
 * out. Place and size come from the rect given to Bind and are written back by StoreInfo. The menu
 * and a chat command both lead to SaveLog.
 */
#include "ui/windows/general/ui_whisper_wnd.h"

#include <algorithm>
#include <cstdio>

#include "app/main_window.h"
#include "app/mouse.h"
#include "foundation/text_utils.h"
#include "graphics/draw_2d.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kResizeMode = 7;
constexpr int kInputMaxLength = 70;
constexpr std::size_t kMaxOutgoing = 255;
constexpr int kTitleBand = 17;
// COLORREF values hold red in the lowest byte, so 0x0000FF is red and 0x64FFFF a light yellow.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kSavedColour = 0x00FF00;
constexpr COLORREF kCopiedColour = 0x64FFFF;
constexpr DWORD kBackdropColour = 0x66000000;
constexpr DWORD kTitleBandColour = 0x449EB6E4;
constexpr int kNoTagsMsg = 3042;
constexpr int kAsciiOnlyMsg = 190;
constexpr int kSaveEntryMsg = 312;
constexpr int kFriendEntryMsg = 358;
constexpr int kSaveCommand = 11;
constexpr int kFriendCommand = 21;
constexpr int kCloseCode = 24;
constexpr int kSaveCode = 51;
constexpr DWORD kNoFriendServer = 3;
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 347;
// Numbered names tried before the save gives up.
constexpr int kMaxLogNumber = 999;

void ChatLine(const char* text, COLORREF colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), static_cast<std::intptr_t>(colour), 0,
                        0);
}

// True for folders as well as files; SaveLog uses it for both.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Limits the value, then rounds it down to a whole number of steps above low. With low 100, high
// 300 and step 20, 150 gives 100 + 50 / 20 * 20 = 140, and 90 gives 100.
int Stepped(int value, int low, int high, int step) { return low + (std::clamp(value, low, high) - low) / step * step; }

} // namespace

UIWhisperWnd::UIWhisperWnd() = default;

UIWhisperWnd::~UIWhisperWnd() = default;

void UIWhisperWnd::Move(int x, int y) { UIFrameWnd::Move(x, y); }

void UIWhisperWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
    // Closing already took this window out of the map; a newer window of the same
    // partner may stand there now.
    if (g_windowMgr.GetWhisperWindow(m_fields.partnerName) == this) {
        g_windowMgr.UnregisterWhisperWindow(m_fields.partnerName);
    }
}

void UIWhisperWnd::OnCreate(int width, int height) {
    SetDefaultCommand(CMD_OK);

    m_grip = new UIResizer();
    m_grip->Create(16, 16);
    m_grip->SetMode(kResizeMode);
    m_grip->SetBitmap((std::string(kUIFolder) + "btn_resize.bmp").c_str());
    // The offsets used for the grip, the input and the history are repeated in ResizeTo; changing
    // one here without the other makes the controls jump at the first resize.
    m_grip->Move(width - 15, height - 15);
    m_grip->SetColors(kControlColorKey, kControlColorKey);
    AddChild(m_grip);

    m_input = new UIChatEditCtrl();
    m_input->Create(width - 30, 16);
    m_input->Move(3, height - 18);
    m_input->m_maxLength = kInputMaxLength;
    m_input->SetBackColor(255, 0, 255);
    m_input->SetTextColor(255, 255, 255, -1);
    AddChild(m_input);
    g_windowMgr.SetFocus(m_input);
    m_input->SetId(kInputId);

    m_history = new UIChatHisBox2();
    // The height leaves out the 17 pixels of the title and 21 at the bottom, so the history ends
    // just above the line that OnDraw puts at m_h - 20.
    m_history->Setup(0, 0, width - 2, height - 38, 0);
    m_history->Move(1, kTitleBand);
    m_history->SetId(CMD_OK);
    m_history->m_backRed2 = 255;
    m_history->m_backGreen2 = 0;
    m_history->m_backBlue2 = 255;
    AddChild(m_history);

    m_closeButton = AddCloseButton("/q", width);
}

// Drawing.

std::string UIWhisperWnd::GetCaption() const {
    if (!m_fields.partnerCode.empty()) {
        return "With  " + m_fields.title + " [" + m_fields.partnerCode + "]";
    }
    return "With  " + m_fields.title;
}

bool UIWhisperWnd::HasBackdrop(RECT*) { return true; }

void UIWhisperWnd::DrawBackdrop() {
    // FillRect2D is given screen positions, while OnDraw works in window positions, hence the
    // conversion first.
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    FillRect2D(gx + 1, gy + 1, m_w - 2, m_h, kBackdropColour);
    FillRect2D(gx + 1, gy + 1, m_w - 2, kTitleBand, kTitleBandColour);
}

void UIWhisperWnd::OnDraw() {
    const std::string caption = GetCaption();
    DrawRoundBox(0, 0, m_w, m_h, kGrey);
    FillRect(1, m_h - 20, m_w - 2, 1, kGrey);
    TextOut(10, 3, caption.c_str(), 0, 0, 12, kWhite);
}

// Sending.

void UIWhisperWnd::SendLine() {
    const std::string typed = m_input->GetText();
    // Link tags typed by hand are refused and the input is emptied, so the line is neither stored
    // nor sent.
    if (ContainsItemLinkTag(typed)) {
        m_input->SetText("");
        ChatLine(MsgStr(kNoTagsMsg), kRed);
        return;
    }
    const std::string text = typed.substr(0, kMaxOutgoing);
    // The link texts go with the line; storing it empties the input.
    const std::string linkText = m_input->GetLinkButtons().empty() ? std::string() : m_input->GetLinkText();
    const std::string tagText = m_input->GetItemTags() != nullptr ? m_input->GetItemLinkText() : std::string();
    m_input->StoreHistory();
    g_windowMgr.SetFocus(m_input);
    // An empty line still gives the focus back to the input before it is dropped.
    if (text.empty()) {
        return;
    }
    // The input was stored and emptied above, so a line refused here is gone from the edit field.
    if (g_clientInfo.ServiceType == 1 && !CGameState::IsAsciiText(text)) {
        ChatLine(MsgStr(kAsciiOnlyMsg), kRed);
        return;
    }
    if (!m_fields.partnerName.empty() && text[0] != '/') {
        // The link text comes first, then the tag text, and the typed text is used only when both
        // are empty. The request itself carries just the partner's name.
        g_windowMgr.SetChatText(!linkText.empty() ? linkText : !tagText.empty() ? tagText : text);
        SendGameModeRequest(MM_SEND_WHISPER, reinterpret_cast<std::intptr_t>(m_fields.partnerName.c_str()));
        return;
    }
    // Reached by a line that starts with a slash, and by any line while no partner name is set.
    RunCommand(text);
}

void UIWhisperWnd::RunCommand(const std::string& text) {
    // Emotions are tried first; a line taken as one is not parsed as a command.
    if (g_gameState.ReqEmotionByMsgStr(text.c_str())) {
        return;
    }
    int code = 0;
    std::string parts[3];
    const int position = g_gameState.ParseChatCommand(text.c_str(), code, parts);
    if (position != -1) {
        // Keeps only the text from the reported position on. The limit matters because substr
        // throws when the start lies beyond the end; a start at the end gives an empty text.
        g_windowMgr.SetChatText(text.substr(std::min(text.size(), static_cast<std::size_t>(position))));
    }
    switch (code) {
    // The window is still inside its own message handling here, so its removal is put off.
    case kCloseCode: g_windowMgr.DestroyWindowLater(this); break;
    case kSaveCode: SaveLog(); break;
    // The mode gets the address of the local parts array, which is valid only until this function
    // returns.
    default: SendGameModeRequest(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts)); break;
    }
}

void UIWhisperWnd::AddWhisperLine(const char* text, DWORD colour) {
    if (text == nullptr || m_history == nullptr) {
        return;
    }
    // The incoming colour is only a mark: kEchoColour selects the echo colour, and every other
    // value the colour for other lines.
    const COLORREF shown = colour == kEchoColour ? kEchoLineColour : kOtherLineColour;
    // A line with an item link is added without wrapping, so the tag is not cut apart.
    if (std::string(text).find("<ITEML>") != std::string::npos) {
        m_history->AddChatLine(text, shown, "");
    } else {
        m_history->AddWrappedText(text, shown, "");
    }
    m_history->AddLine(text, shown, "");
}

// Resizing and binding.

void UIWhisperWnd::ResizeTo(int width, int height) {
    // The size is rounded before the comparison, so small drags within one step leave the layout
    // alone.
    width = Stepped(width, kMinWidth, kMaxWidth, kStep);
    height = Stepped(height, kMinHeight, kMaxHeight, kStep);
    if (width != m_w || height != m_h) {
        UIWindow::Resize(width, height);
        // The null checks let a resize run before OnCreate has made the controls.
        if (m_grip != nullptr) {
            m_grip->Move(width - 15, height - 15);
        }
        if (m_input != nullptr) {
            m_input->Resize(width - 30, 16);
            m_input->Move(3, height - 18);
        }
        if (m_history != nullptr) {
            m_history->ResizeBox(width - 2, height - 38, true);
            m_history->Move(1, kTitleBand);
        }
        if (m_closeButton != nullptr) {
            m_closeButton->Move(width - 14, 3);
        }
    }
    // Runs even when the size stayed the same.
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer for StoreInfo, so the rect must outlive its use by this window. A null rect
// leaves the place and size as they are.
void UIWhisperWnd::Bind(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsWindowRectValid("UIWhisperWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        // The defaults are written into the rect itself, so the unusable values are replaced there
        // too.
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kMinWidth;
        rect->h = kMinHeight;
    }
    // Goes through the same message as a drag of the grip, so a stored size is limited and rounded
    // the same way. SendMsg ignores any mode other than kResizeMode.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

// The menu and the clipboard.

void UIWhisperWnd::OpenMenu() {
    // The list is rebuilt for each opening. Its order matters: UIM_MENUCHOICE later brings back a
    // row number that is looked up in it.
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    m_menuItems.push_back({MsgStr(kSaveEntryMsg), kSaveCommand});
    // The friend entry is left out for a partner who is already a friend and on the server type
    // that has none.
    if (!g_gameState.IsFriend(m_fields.partnerName) && g_clientInfo.ServerType != kNoFriendServer) {
        m_menuItems.push_back({MsgStr(kFriendEntryMsg), kFriendCommand});
    }
    SendGameModeRequest(gamemsg::MM_NAME_MENU, reinterpret_cast<std::intptr_t>(m_fields.partnerName.c_str()));
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens one pixel beside the mouse but pulled back inside the screen: with a UI width of 1024,
    // a menu width of 100 and the mouse at 1000, x becomes 924. The menu has to be fitted first,
    // since its size is used here.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

void UIWhisperWnd::OnRBtnUp(int, int) { SendMsg(this, UIM_OPENMENU, 0, 0, 0, 0); }

void UIWhisperWnd::CopyPartnerCode() {
    // Without a code, or when the clipboard refuses the text, no notice is shown.
    if (m_fields.partnerCode.empty() || !CopyTextToClipboard(m_fields.partnerCode)) {
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    ChatLine("C-Code copied to clipboard", kCopiedColour);
}

void UIWhisperWnd::OnLBtnDblClk(int, int y) {
    // Only the title band reacts to the double click.
    if (y < kTitleBand) {
        CopyPartnerCode();
    }
}

// The log.

std::string UIWhisperWnd::SaveLog() {
    // Returns the path written, or an empty string when the folder cannot be made, the names run
    // out or the history is not saved.
    const std::string folder = GetCurrentFolder() + "\\Whisper";
    if (!FileExists(folder) && CreateDirectoryA(folder.c_str(), nullptr) == 0) {
        return {};
    }
    std::string base = m_fields.partnerName;
    // Works on a copy, as the partner name itself is still needed unchanged as a key and for
    // sending.
    MakeValidFileName(base);
    std::string path = folder + "\\" + base + ".txt";
    // Existing logs are kept: for a partner named Bob it tries Bob.txt, then Bob001.txt and so on
    // up to Bob999.txt, and gives up if that one exists too.
    for (int k = 1; FileExists(path); ++k) {
        if (k > kMaxLogNumber) {
            return {};
        }
        char number[16];
        std::snprintf(number, sizeof(number), "%03d", k);
        path = folder + "\\" + base + number + ".txt";
    }
    if (m_history == nullptr || m_history->SaveToFile(path.c_str()) == 0) {
        return {};
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    const std::string notice = platform::ShownPath(path) + " is Saved.";
    ChatLine(notice.c_str(), kSavedColour);
    return path;
}

// Messages.

int UIWhisperWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_KEYPAGEUP:
    case UIM_KEYPAGEDOWN:
        // Paging is skipped while the history has no rows, but the key still counts as handled.
        if (m_history != nullptr && !m_history->GetRows().empty()) {
            m_history->SendMsg(this, message == UIM_KEYPAGEUP ? UIM_PAGEUP : UIM_PAGEDOWN, 0, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND:
        // The default command set in OnCreate is CMD_OK, the same id that sends the line.
        if (a == CMD_OK) {
            SendLine();
        } else if (a == CMD_CLOSE) {
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ResizeTo(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_WHISPERLINE: AddWhisperLine(reinterpret_cast<const char*>(a), static_cast<DWORD>(b)); return 0;
    case UIM_MENUCHOICE:
        // The row number comes from the menu, so it is checked against the list before use. The
        // command is compared, not the position, which keeps this right if the entries are
        // reordered.
        if (a >= 0 && a < static_cast<std::intptr_t>(m_menuItems.size()) &&
            m_menuItems[static_cast<std::size_t>(a)].command == kSaveCommand) {
            SaveLog();
        }
        return 0;
    case UIM_OPENMENU: OpenMenu(); return 0;
    case UIM_LINKREFRESH:
        if (m_history != nullptr && a != 0) {
            m_history->RelayoutLinkButtons(reinterpret_cast<const char*>(a));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
