/*
 * Shows what an NPC says and reports the player's clicks to the current mode. Text arrives through
 * UIM_SAY_ADDTEXT together with the NPC id, and other messages add the button and set
 * m_buttonMessage, the message a click will send. OnCommand sends it, removes the button and marks
 * the text as old, so that the next text replaces it. Dropped buttons wait in m_dropped until
 * OnProcess deletes them. The helpers for window position, click spacing and mail composing are
 * free functions, and the click time is shared by all their callers.
 */
#include "ui/windows/general/ui_say_dialog_wnd.h"

#include <cstring>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr DWORD kNpcClickGapMs = 300;
constexpr COLORREF kComposingColour = 0x64FFFF;
constexpr int kComposingMessage = 2730;
constexpr int kNoCommand = WID_NONE;
constexpr int kButtonGap = 4;
constexpr int kButtonRowFromBottom = 24;
constexpr int kRectX = 200;
constexpr int kRectY = 100;

// Tells "no click yet" apart from a click at tick 0, so the first click is accepted whatever the
// tick count is.
bool g_npcClickStamped = false;
DWORD g_npcClickTime = 0;

// Returns 0 when there is no current mode.
int SendToMode(int message, std::intptr_t a, std::intptr_t b) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, 0, 0) : 0;
}

} // namespace

// Keeps the remembered position only if the size is unchanged and the whole window fits the
// screen; otherwise the defaults are written back into rect. With a screen 800 wide and a window
// 300 wide, x may be 0 to 500.
void BindNpcWindowRect(UIWindow& window, UIWindowRect& rect, int x, int y, int width, int height) {
    const bool fits = rect.w == width && rect.h == height && rect.x >= 0 &&
                      rect.x <= g_windowMgr.GetUIWidth() - width && rect.y >= 0 &&
                      rect.y <= g_windowMgr.GetUIHeight() - height;
    if (!fits) {
        rect.x = x;
        rect.y = y;
        rect.w = width;
        rect.h = height;
    }
    window.Move(rect.x, rect.y);
}

// After a click accepted at 1000, one at 1299 is refused and one at 1300 accepted. Refused clicks
// do not move the time, so steady clicking cannot block itself. The unsigned difference stays
// right when the tick count wraps to 0.
bool AcceptNpcClick() {
    const DWORD now = GetTickCount();
    if (g_npcClickStamped && now - g_npcClickTime < kNpcClickGapMs) {
        return false;
    }
    g_npcClickStamped = true;
    g_npcClickTime = now;
    return true;
}

void ResetNpcClickTime() {
    g_npcClickStamped = false;
    g_npcClickTime = 0;
}

// Not a mere test: each call made while the compose window exists also adds a line to the chat.
bool RefuseWhileComposingMail() {
    if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) == nullptr) {
        return false;
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kComposingMessage)),
                        static_cast<std::intptr_t>(kComposingColour), 0, 0);
    return true;
}

UISayDialogWnd::UISayDialogWnd() = default;

UISayDialogWnd::~UISayDialogWnd() = default;

void UISayDialogWnd::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    // The viewer does not exist before OnCreate. The margins must match those given to Setup
    // there.
    if (m_viewer != nullptr) {
        m_viewer->Resize(width - 20, height - 40);
    }
}

void UISayDialogWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

void UISayDialogWnd::OnCreate(int width, int height) {
    m_viewer = new UITextViewer();
    m_viewer->Setup(10, 10, width - 20, height - 40, 0);
    AddChild(m_viewer);
    m_npcId = 0;
    m_clearOnNext = 0;
    SetDefaultCommand(kNoCommand);
}

void UISayDialogWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

int UISayDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // Comes before the switch, so while mail is being composed every message is dropped, texts and
    // base class messages included.
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case UIM_COMMAND: OnCommand(static_cast<int>(a), b, c, d); return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_viewer != nullptr) {
            m_viewer->SendMsg(this, message, a, b, c, d);
        }
        return 0;
    case UIM_SAY_SHOWNEXT:
        SetDefaultCommand(CMD_PAGE_NEXT);
        m_buttonMessage = kNextMessage;
        AddButton(CMD_PAGE_NEXT, "btn_next");
        Invalidate();
        return 0;
    case UIM_SAY_ADDTEXT: AddText(reinterpret_cast<const char*>(a), b, c); return 0;
    case UIM_SAY_REMOVEBUTTON:
        SetDefaultCommand(kNoCommand);
        DropButton(CMD_PAGE_NEXT);
        return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_SAY_SHOWCLOSE:
        SetDefaultCommand(CMD_CLOSE);
        m_buttonMessage = kCloseMessage;
        // The close button bears the same id as the next button, so UIM_SAY_REMOVEBUTTON finds
        // either. What sets the click apart is m_buttonMessage.
        AddButton(CMD_PAGE_NEXT, "btn_close");
        Invalidate();
        return 0;
    case UIM_CLEARLIST:
        if (m_viewer != nullptr) {
            m_viewer->ClearItems();
            m_viewer->Invalidate();
        }
        return 0;
    case UIM_SAY_SETBUTTONMSG: m_buttonMessage = static_cast<int>(a); return 0;
    case UIM_SAY_ADDBUTTON: AddButton(static_cast<int>(a), reinterpret_cast<const char*>(b)); return 0;
    case UIM_SAY_DROPBUTTON: DropButton(static_cast<int>(a)); return 0;
    case UIM_RESTORESTATE: Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UISayDialogWnd::OnCommand(int command, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    // Recorded before the checks below, so ignored and refused commands are handed over too. In
    // playback d supplies the message to send in place of the one set by the window.
    RecordReplayCommand(command, static_cast<int>(b), static_cast<int>(c), m_buttonMessage);
    if (IsReplayPlayingBack()) {
        m_buttonMessage = static_cast<int>(d);
    }
    if (command == kNoCommand) {
        return;
    }
    // Other commands skip the click spacing and leave text and buttons in place.
    if (command != CMD_PAGE_NEXT) {
        SendToMode(m_buttonMessage, static_cast<std::intptr_t>(m_npcId), command);
        return;
    }
    if (!AcceptNpcClick()) {
        return;
    }
    SendToMode(m_buttonMessage, static_cast<std::intptr_t>(m_npcId), CMD_PAGE_NEXT);
    // The text is not cleared yet: it stays readable until the next one arrives in AddText.
    m_clearOnNext = 1;
    SendMsg(this, UIM_SAY_REMOVEBUTTON, 0, 0, 0, 0);
}

void UISayDialogWnd::AddText(const char* text, std::intptr_t npcId, std::intptr_t wrap) {
    if (text != nullptr && m_viewer != nullptr) {
        // Clears once per page; further texts are then added below the first.
        if (m_clearOnNext != 0) {
            m_viewer->ClearItems();
            m_clearOnNext = 0;
        }
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text), wrap, 1, 0);
    }
    m_npcId = static_cast<std::uint32_t>(npcId);
}

// Buttons line up from the right edge leftwards, 4 pixels apart.
void UISayDialogWnd::AddButton(int command, const char* baseName) {
    if (baseName == nullptr) {
        return;
    }
    // In a window 280 wide, a first button 40 wide goes to x 236, and a second of the same width
    // to 192, which leaves 4 pixels between them.
    int x = m_w - kButtonGap;
    for (const UIBitmapButton* listed : m_buttons) {
        x -= listed->GetWidth() + kButtonGap;
    }
    UIBitmapButton* button = AddABStateButton(*this, command, 0, m_h - kButtonRowFromBottom, baseName, nullptr);
    button->Move(x - button->GetWidth(), m_h - kButtonRowFromBottom);
    m_buttons.push_back(button);
}

// The button may be the one whose click runs this: it goes out of sight now and is
// deleted in the next process pass. It stays a child until then, so that the manager's
// deletion lists never hold a child of a window.
void UISayDialogWnd::DropButton(int command) {
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        if ((*it)->GetId() == command) {
            (*it)->Move(m_w, m_h);
            m_dropped.push_back(*it);
            // Erasing invalidates the iterator, so the loop must end here. Only the first button
            // with this id is dropped.
            m_buttons.erase(it);
            return;
        }
    }
}

void UISayDialogWnd::OnProcess() {
    UIFrameWnd::OnProcess();
    std::vector<UIBitmapButton*> dropped;
    // The swap empties m_dropped before any deletion, so a button dropped meanwhile waits for the
    // next pass and the loop's own list does not change.
    dropped.swap(m_dropped);
    for (UIBitmapButton* button : dropped) {
        RemoveChild(button, true);
    }
}

void UISayDialogWnd::Bind(UIWindowRect* rect) {
    // A null rect only ends the link to the stored position; the window stays where it is.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    BindNpcWindowRect(*this, *rect, kRectX, kRectY, kWidth, kHeight);
}

std::vector<BYTE> UISayDialogWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(kChunkBegin, nullptr, 0));
    if (m_viewer != nullptr) {
        for (const std::string& line : m_viewer->GetRows()) {
            AppendWndStateChunk(out, MakeWndStateChunk(kChunkText, line.data(), static_cast<DWORD>(line.size())));
        }
    }
    // The flag is written lowest byte first, so 1 becomes 1, 0, 0, 0. Its chunk must follow the
    // texts: Restore runs the chunks in order, and a flag set earlier would be used up by the
    // first AddText.
    const BYTE flag[4] = {static_cast<BYTE>(m_clearOnNext), static_cast<BYTE>(m_clearOnNext >> 8),
                          static_cast<BYTE>(m_clearOnNext >> 16), static_cast<BYTE>(m_clearOnNext >> 24)};
    AppendWndStateChunk(out, MakeWndStateChunk(kChunkClearOnNext, flag, sizeof(flag)));
    AppendWndStateChunk(out, MakeWndStateChunk(kChunkEnd, nullptr, 0));
    return out;
}

// A restored text is taken whole, however long: the viewer wraps it.
void UISayDialogWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kChunkBegin);
    // Data the reader does not accept leaves the window as it was. Chunks with other tags are
    // passed over below.
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        if (header.tag == kChunkText) {
            const std::string text = WholeChunkText(data, header.length);
            AddText(text.c_str(), 0, 0);
        } else if (header.tag == kChunkClearOnNext) {
            CopyWndStateChunk(data, header.length, m_clearOnNext);
        }
    }
}
