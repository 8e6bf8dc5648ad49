/*
 * Runs a separate chat window whose state is mirrored in a ChatTabInfo entry found by m_index.
 * Move, Resize and Retitle write place, size and title into that entry as they change, while
 * OnCreate reads title and options from it, so the index has to be set before creation. Buttons,
 * the title edit and the grip report through SendMsg, which leads to Retitle, Close, docking or
 * ResizeFromGrip. Closing erases the entry first and then lets RemoveSubChatWindow shift the later
 * windows down, so that window keys and entry keys stay matched.
 */
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "graphics/draw_2d.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_resizer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Controls not in use are moved here, outside the frame. For the title edit this x also serves as
// the closed state that SendMsg tests.
constexpr int kParked = -100;
constexpr int kTitleFontSize = 12;
constexpr int kRetitleTooWideMessage = 1577;
constexpr int kGripSize = 14;
constexpr int kGripMode = 7;
constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kBackdropColour = 0x66000000;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kGrey = 0x8E8E8E;

std::string Interface(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

// This width holds only until OnCreate finds an entry and measures its title.
int DefaultTitleTabWidth() {
    switch (g_clientInfo.LanguageType) {
    case 1:
    case 7:
    case 11: return 110;
    case 18: return 90;
    default: return 71;
    }
}

// Sizes snap to steps of 32 from the smallest.
int SnapSide(int value, int smallest, int largest) {
    // Capping comes before snapping, so the largest size itself may not be reached: a width of 600
    // becomes 512, then 280 + 7 * 32 = 504.
    value = std::min(value, largest);
    if (value < smallest) {
        return smallest;
    }
    return smallest + (value - smallest) / UISubChatHisWnd::kSizeStep * UISubChatHisWnd::kSizeStep;
}

} // namespace

UISubChatHisWnd::UISubChatHisWnd() { m_titleTabWidth = DefaultTitleTabWidth(); }

UISubChatHisWnd::~UISubChatHisWnd() = default;

// Looked up on each use and not kept, since the index changes when an earlier window closes. The
// result can be null, which the callers test.
ChatTabInfo* UISubChatHisWnd::Entry() const { return g_gameState.m_chatTabs.Find(false, m_index); }

int UISubChatHisWnd::TitleWidth(const std::string& title) {
    // Adds 10 pixels around the text with a floor of 25, so a 60 pixel title gives a tab of 70 and
    // a very short one still leaves something to click.
    return std::max(GetTextWidth(title.c_str(), static_cast<int>(title.size()), 0, kTitleFontSize) + 10, 25);
}

void UISubChatHisWnd::OnCreate(int width, int height) {
    // The bitmaps have to be set before Create, which takes the button's size from the largest of
    // them. The command id is what SendMsg switches on under UIM_COMMAND.
    auto makeButton = [this](const char* name, int command, int x, int y) {
        auto* button = new UIBitmapButton();
        const std::string base = Interface(name);
        button->SetBitmapName((base + "_a.bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
        button->SetBitmapName((base + "_b.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
        button->SetBitmapName((base + "_b.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(x, y);
        button->SetId(command);
        AddChild(button);
        return button;
    };
    // These positions are provisional; LayoutTopButtons at the end of OnCreate places all three
    // buttons.
    m_dockButton = makeButton("stickon", 346, m_titleTabWidth + 1, 4);
    m_optionButton = makeButton("battle_option2", 182, m_titleTabWidth + 15, 5);
    m_closeButton = makeButton("wnd_mini", 191, kParked, kParked);

    m_box = new UIChatHisBox();
    // The height leaves room for the title strip, a gap of 4 and the bottom margin: a window 74
    // high gets a box of 74 - 15 - 16 - 4 = 39. Resize repeats this sum and has to agree with it.
    m_box->Setup(0, 0, width - 8, height - m_bottomMargin - m_titleHeight - 4, 0);
    m_box->Move(5, m_titleHeight + 4);
    AddChild(m_box);

    m_grip = new UIResizer();
    m_grip->Create(kGripSize, kGripSize);
    m_grip->SetMode(kGripMode);
    m_grip->SetBitmap((std::string(kUIFolder) + "btn_resize.bmp").c_str());
    m_grip->SetColors(kColourKey, kColourKey);
    m_grip->Move(width - 15, height - 15);
    AddChild(m_grip);

    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // Here right and bottom hold a width and a height, not edges; Resize and DrawBackdrop rely on
    // that.
    m_backdrop = RECT{gx, gy + m_titleHeight, width, height - m_titleHeight};

    if (const ChatTabInfo* info = Entry()) {
        m_title = info->TabName;
        m_titleTabWidth = TitleWidth(m_title);
        // Copies as many bytes as m_options has, so the entry's options must be at least that
        // long.
        std::memcpy(m_options, info->options, sizeof(m_options));
    }

    m_retitleEdit = new UIEditCtrl2();
    m_retitleEdit->Create(100, 19);
    m_retitleEdit->Move(kParked, kParked);
    AddChild(m_retitleEdit);
    LayoutTopButtons();
}

// Works leftwards from the right edge with 2 pixels between buttons, which puts the close button
// outermost. All three buttons have to exist.
void UISubChatHisWnd::LayoutTopButtons() {
    int x = m_w;
    for (UIBitmapButton* button : {m_closeButton, m_dockButton, m_optionButton}) {
        x -= button->GetWidth() + 2;
        button->Move(x, 4);
    }
}

void UISubChatHisWnd::Move(int x, int y) {
    UIFrameWnd::Move(x, y);
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // Only the corner changes, as the other two fields are sizes. The entry gets the global
    // position, read after the base class has moved the window.
    m_backdrop.left = gx;
    m_backdrop.top = gy + m_titleHeight;
    if (ChatTabInfo* info = Entry()) {
        info->XPos = gx;
        info->YPos = gy;
    }
}

void UISubChatHisWnd::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    m_backdrop.right = width;
    m_backdrop.bottom = height - m_titleHeight;
    // A resize can arrive before OnCreate has made the children, hence the null tests.
    if (m_box != nullptr) {
        m_box->ResizeBox(width - 8, height - m_titleHeight - m_bottomMargin - 4, true);
    }
    if (m_grip != nullptr) {
        m_grip->Move(width - 15, height - 15);
    }
    // The close button is the last of the three to be made, so once it is set the other two are as
    // well.
    if (m_closeButton != nullptr) {
        LayoutTopButtons();
    }
    if (ChatTabInfo* info = Entry()) {
        info->Width = width;
        info->Height = height;
    }
}

void UISubChatHisWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

// ---- drawing ----

void UISubChatHisWnd::OnDraw() {
    const int tw = m_titleTabWidth;
    // The dark copy, one pixel right and down, is drawn first so that the white title lies over it
    // as a shadowed text.
    TextOut(5, 4, m_title.c_str(), 0, 0, kTitleFontSize, 0);
    TextOut(4, 3, m_title.c_str(), 0, 0, kTitleFontSize, kWhite);
    // The outline is white at the top and left and grey at the right and bottom, with single
    // pixels cutting the corners. The body's top edge starts at the tab's right side, so tab and
    // body read as one shape.
    FillRect(2, 0, tw - 5, 1, kWhite);
    FillRect(1, 1, 1, 1, kWhite);
    FillRect(0, 2, 1, m_h - 4, kWhite);
    FillRect(tw, 16, m_w - tw - 3, 1, kWhite);
    FillRect(tw - 3, 0, 1, 1, kGrey);
    FillRect(tw - 2, 1, 1, 1, kGrey);
    FillRect(tw - 1, 2, 1, 15, kGrey);
    FillRect(m_w - 3, 16, 1, 1, kGrey);
    FillRect(m_w - 2, 17, 1, 1, kGrey);
    FillRect(m_w - 1, 18, 1, m_h - 20, kGrey);
    FillRect(1, m_h - 2, 1, 1, kGrey);
    FillRect(m_w - 2, m_h - 2, 1, 1, kGrey);
    FillRect(2, m_h - 1, m_w - 4, 1, kGrey);
}

// A null rect just asks whether there is a backdrop. A caller that passes one gets a size, not
// edges, in right and bottom.
bool UISubChatHisWnd::HasBackdrop(RECT* rect) {
    if (rect != nullptr) {
        *rect = m_backdrop;
    }
    return true;
}

void UISubChatHisWnd::DrawBackdrop() {
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // Tab and body are filled separately in screen coordinates, each inset by a pixel to stay
    // within the outline.
    FillRect2D(gx + 1, gy + 1, m_titleTabWidth - 2, m_titleHeight, kBackdropColour);
    FillRect2D(m_backdrop.left + 1, m_backdrop.top + 1, m_backdrop.right - 2, m_backdrop.bottom - 2, kBackdropColour);
}

// ---- mouse ----

void UISubChatHisWnd::NotifyFilterWindow(int mode) {
    // Uses GetWindow, so a filter window that isn't open stays closed; only the option button
    // makes one. Mode 0 goes with that button, 1 with closing, and 2 with a press on the window or
    // the end of a retitle.
    if (UIWindow* filter = g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND)) {
        filter->SendMsg(this, UIM_COMMAND, 182, m_index, 0, mode);
    }
}

void UISubChatHisWnd::OnLBtnDown(int x, int y) {
    // With dragging switched off the press is dropped whole, so the filter window isn't told
    // either.
    if (g_gameState.m_canDragWnd == 0) {
        return;
    }
    NotifyFilterWindow(2);
    UIFrameWnd::OnLBtnDown(x, y);
}

void UISubChatHisWnd::OnLBtnDblClk(int x, int y) {
    // Only a point inside the title tab opens the edit, which is then laid over the title. It
    // starts empty, and leaving it empty keeps the old title.
    if (g_gameState.m_canDragWnd != 1 || x <= 0 || x >= m_titleTabWidth || y <= 0 || y >= m_titleHeight) {
        return;
    }
    m_retitleEdit->SetText("");
    m_retitleEdit->Resize(m_titleTabWidth - 10, 14);
    m_retitleEdit->Move(5, 2);
    g_windowMgr.SetFocus(m_retitleEdit);
}

void UISubChatHisWnd::OnMouseMove(int x, int y) {
    // Moves are passed on only while this window holds the capture, that is, during a press that
    // began on it.
    if (g_windowMgr.GetCapture() == this) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

void UISubChatHisWnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND);
    if (g_gameState.m_canDragWnd != 1 || chat == nullptr) {
        return;
    }
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // The lower left corner decides: with the chat window spanning y 400 to 600, a window at y 300
    // and 150 high has its bottom at 450 and docks if its left edge is also within the chat
    // window's width.
    const int bottom = gy + m_h;
    if (gx >= chat->GetX() && gx <= chat->GetX() + chat->GetWidth() && bottom >= chat->GetY() &&
        bottom <= chat->GetY() + chat->GetHeight()) {
        // The dock button sends the same message, so dropping and clicking dock in the same way.
        chat->SendMsg(this, 118, 0, 0, 0, 0);
    }
}

// ---- messages ----

int UISubChatHisWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // Input from another sender, or from the edit while it is parked, belongs to the main chat
        // window and is passed on there. Only the open title edit goes on to Retitle.
        if (sender != m_retitleEdit || m_retitleEdit == nullptr || m_retitleEdit->GetX() == kParked) {
            if (UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND)) {
                chat->SendMsg(sender, UIM_DEFAULT, a, 0, 0, 0);
            }
            return 0;
        }
        // Escape (1) leaves the title as it was.
        Retitle(a != 1);
        return 0;
    case UIM_KEYPAGEUP:
    case UIM_KEYPAGEDOWN:
        if (m_box != nullptr && m_box->IsVertBarNeeded()) {
            m_box->SendMsg(this, message == UIM_KEYPAGEUP ? UIM_PAGEUP : UIM_PAGEDOWN, 0, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND:
        switch (a) {
        case 182:
            if (UIWindow* filter = g_windowMgr.MakeWindow(WID_BATTLEMSGOPTIONWND)) {
                filter->SendMsg(this, UIM_COMMAND, 182, m_index, 0, 0);
            }
            break;
        // Close takes this window out of the manager, so nothing after it here may touch a member.
        case 191: Close(); break;
        case CMD_CHATNAMEPICK: g_windowMgr.AddChatTargetName(reinterpret_cast<const char*>(b)); break;
        case 346:
            if (UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND)) {
                chat->SendMsg(this, 118, 0, 0, 0, 0);
            }
            break;
        default: break;
        }
        return 0;
    case UIM_RESIZE_DRAG: ResizeFromGrip(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)); return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_ADDCHATLINE:
        AddChatLine(reinterpret_cast<const char*>(a), static_cast<COLORREF>(b), reinterpret_cast<const char*>(c));
        return 0;
    case UIM_REDRAWN:
        // The height test keeps the cleared area from having no height or a negative one.
        if (sender != nullptr && sender == m_box && m_h > m_titleHeight) {
            ClearRect(kColourKey, RECT{m_box->GetX(), m_box->GetY(), m_w - 3, m_h - m_titleHeight});
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UISubChatHisWnd::Retitle(bool apply) {
    const std::string text = m_retitleEdit->GetText();
    const int oldWidth = m_titleTabWidth;
    if (apply && !text.empty()) {
        const int width = GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, kTitleFontSize);
        // Keeps room beside the tab for the buttons: in a window 280 wide the text may measure up
        // to 219 pixels, and 220 brings the message and keeps the old title.
        if (width + 10 < m_w - 50) {
            m_title = text;
            if (ChatTabInfo* info = Entry()) {
                info->TabName = text;
            }
            m_titleTabWidth = TitleWidth(text);
        } else {
            g_windowMgr.ShowMessageBox(MsgStr(kRetitleTooWideMessage), 0, 0, 0, 0, "message", 280, 120, 0);
        }
    }
    // Runs on every path, so a cancelled or refused title closes the edit too. Parking it makes
    // SendMsg treat later input from it as not meant for a title.
    m_retitleEdit->Move(kParked, kParked);
    m_retitleEdit->SetText("");
    if (g_windowMgr.GetFocus() == m_retitleEdit) {
        g_windowMgr.KillFocus();
    }
    Invalidate();
    LayoutTopButtons();
    // Takes the wider of the old and new tabs, or a shorter title would leave the end of the old
    // tab on screen.
    ClearRect(kColourKey, RECT{0, 0, std::max(oldWidth, m_titleTabWidth) + 50, m_titleHeight + 10});
    NotifyFilterWindow(2);
}

void UISubChatHisWnd::Close() {
    // The key is taken once and used for both the entry and the window, which have to be removed
    // as a pair.
    const int index = m_index;
    g_gameState.m_chatTabs.Erase(false, index);
    NotifyFilterWindow(1);
    RemoveSubChatWindow(index);
}

void UISubChatHisWnd::ResizeFromGrip(int mode, int width, int height) {
    if (g_gameState.m_canDragWnd != 1 || mode != kGripMode) {
        // Other modes are ignored, and so is the grip while dragging is switched off.
        return;
    }
    width = SnapSide(width, kMinWidth, kMaxWidth);
    height = SnapSide(height, kMinHeight, kMaxHeight);
    // Most small movements snap to the current size, and this test spares them the resize and
    // redraw.
    if (width != m_w || height != m_h) {
        Resize(width, height);
        Invalidate();
    }
}

void UISubChatHisWnd::Bind(UIWindowRect* rect) {
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    if (!IsWindowRectValid("UISubChatHisWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        // The window id picks which of the two rectangles is reset. This comes before the fields
        // are read, so Move and Resize use the values left by the reset and also write them to the
        // entry.
        g_windowMgr.ResetRectInfo(GetId() == WID_SUBCHATHISWND2 ? RECT_SUBCHATBT : RECT_SUBCHATST);
    }
    Move(rect->x, rect->y);
    Resize(rect->w, rect->h);
}

void UISubChatHisWnd::AddChatLine(const char* text, COLORREF colour, const char* name) {
    if (text == nullptr || m_box == nullptr) {
        return;
    }
    m_box->AddLine(text, colour, name);
    // Text with an ITEML tag goes through the box's own AddChatLine, and other text through
    // AddWrappedText.
    if (std::strstr(text, "<ITEML>") != nullptr) {
        m_box->AddChatLine(text, colour, name);
    } else {
        m_box->AddWrappedText(text, colour, name);
    }
    m_box->Invalidate();
}

void RemoveSubChatWindow(int index) {
    // An unknown key returns early; shifting the later windows without a removal would put them
    // out of step with their entries.
    if (g_windowMgr.GetSubChatWindows().count(index) == 0) {
        return;
    }
    g_windowMgr.CloseSubChatWindow(index);
    // Loops over a copy because the calls below change the manager's table. Keys come in rising
    // order, so the lower key is already free: after closing 1, window 2 moves to 1 and then 3 to
    // 2.
    const std::map<int, UIWindow*> windows = g_windowMgr.GetSubChatWindows();
    for (const auto& [key, window] : windows) {
        if (key > index) {
            g_windowMgr.SetSubChatWindow(key, nullptr);
            g_windowMgr.SetSubChatWindow(key - 1, window);
            if (auto* sub = dynamic_cast<UISubChatHisWnd*>(window)) {
                // The window needs its new key too, or Entry would find the entry of its neighbour
                // or none.
                sub->SetIndex(key - 1);
            }
        }
    }
}
