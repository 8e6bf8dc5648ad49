/*
 * Builds the chat window's controls, lays them out for the current size level and chat mode, and
 * draws and hit-tests the parts that are not controls, such as the lock and mode icons. The layout
 * follows m_lines and the chat-mode flag kept in the window manager. A change of level needs
 * PlaceBoxes and LayoutTopButtons, a change of mode needs LayoutInputBar, and SetLines runs all
 * three after resizing. Controls that should not be seen are moved outside the window rather than
 * destroyed.
 */
#include "ui/windows/hud/ui_new_chat_wnd.h"

#include <algorithm>
#include <cstring>

#include "foundation/res_mgr.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Used for both x and y of a hidden control. The y does the hiding for wide ones: the chat line,
// 460 wide, still spans x -100 to 360 but ends at y -84, above the window.
constexpr int kParked = -100;
constexpr int kChatEditId = 482;
constexpr int kChatEditX = 110;
constexpr int kChatEditWidth = 460;
constexpr int kChatEditChars = 70;
constexpr int kWhisperEditX = 6;
constexpr int kWhisperEditWidth = 90;
constexpr int kWhisperEditChars = 24;
constexpr int kEditHeight = 16;
// These three arrays run in parallel, one entry per input button; the Dy values count from the top
// of the input bar.
constexpr int kInputButtonX[3] = {97, 586, 572};
constexpr int kInputButtonDy[3] = {3, 7, 7};
constexpr int kInputCommands[3] = {214, 201, 227};
constexpr DWORD kGrey = 0x8E8E8E;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr int kLockIconWidth = 9;
constexpr int kChatModeIconWidth = 14;

// The basic interface's picture path, built into `path`.
const std::string& InterfaceInto(std::string& path, const char* name) {
    return path.assign(kUIFolder).append("basic_interface\\").append(name);
}

std::string Interface(const char* name) {
    std::string path;
    InterfaceInto(path, name);
    return path;
}

// The path is built in one reused buffer: the window asks for its icons every frame.
const CBitmapRes* InterfaceBitmap(const char* name) {
    static std::string path;
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(InterfaceInto(path, name).c_str()));
}

} // namespace

UINewChatWnd::UINewChatWnd() { m_historyShown = true; }

// The tables written here live in the game state, not in this object, so the write does not depend
// on the child controls.
UINewChatWnd::~UINewChatWnd() { WriteTabTableFile(); }

bool UINewChatWnd::IsChatModeOn() { return g_windowMgr.IsChatInputActive(); }

void UINewChatWnd::SetChatModeOn(bool on) { g_windowMgr.SetChatInputActive(on); }

// ---- creation ----

UIBitmapButton* UINewChatWnd::MakeButton(const char* name, int command, int x, int y, bool suffixed) {
    auto* button = new UIBitmapButton();
    const std::string base = Interface(name);
    // Hover and pressed share one picture: "stickoff" loads stickoff_a.bmp for normal and
    // stickoff_b.bmp for the other two looks.
    if (suffixed) {
        button->SetBitmapName((base + "_a.bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
        button->SetBitmapName((base + "_b.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
        button->SetBitmapName((base + "_b.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
    }
    // The button takes its size from its pictures, so they must be set before Create.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(command);
    AddChild(button);
    return button;
}

UIChatHisBox* UINewChatWnd::MakeHistoryBox(int height) {
    auto* box = new UIChatHisBox();
    box->Setup(0, 0, m_w - 8, height, 0);
    // A new box starts out of view until PlaceBoxes brings in the current one. The x depends on
    // the width so that the whole box clears the left edge: at m_w 600 it is 592 wide, stands at
    // -700 and ends at -108.
    box->Move(-m_w - 100, -100);
    box->SetId(kChatEditId);
    AddChild(box);
    return box;
}

void UINewChatWnd::UpdateTabWidth() {
    const int count = static_cast<int>(m_boxes.size());
    // Whole pixels only: a control 310 wide with 4 tabs gives 77. Without tabs or a tab control
    // the width is 0, which also avoids dividing by zero.
    m_tabWidth = count > 0 && m_tabControl != nullptr ? m_tabControl->GetWidth() / count : 0;
}

void UINewChatWnd::OnCreate(int width, int height) {
    // Integer division: with m_lines still 0, a height of 200 gives 110 / 42 + 1 = 3. The cap here
    // is 4, although SetLines accepts up to kMaxLines.
    m_lines = height > m_inputHeight ? std::min(4, (height - m_lines - 16 - 74) / 42 + 1) : 0;
    m_lines = std::max(m_lines, 0);
    m_tabWidth = 0;
    m_lockIconX = width - 20;

    m_tabControl = new UITabControl();
    m_tabControl->Setup(1, 16, 10, true, true, true, 0, 0, 0xFFFFFF, 0x8E8E8E, 0xFFFFFF, 0xFFFFFF);
    m_tabControl->Move(3, 0);
    AddChild(m_tabControl);

    m_hideButton = MakeButton("stickoff", 347, 4, 4, true);
    m_optionButton = MakeButton("battle_option2", 182, 19, 5, true);
    m_newTabButton = MakeButton("battle_option", 363, 34, 5, true);
    m_closeTabButton = MakeButton("wnd_mini", 191, kParked, kParked, true);

    // Each docked tab gets its strip entry and its history box in the same pass, so a box's index
    // in m_boxes is also its tab's index.
    for (const auto& entry : g_gameState.m_chatTabs.Get(true)) {
        m_tabControl->AddTab(entry.second.TabName.c_str(), "");
        m_boxes.push_back(MakeHistoryBox(70));
    }
    // Has to follow the loop, because the width is divided by the number of boxes.
    UpdateTabWidth();
    int index = 0;
    // Tables that are not docked open as separate windows, numbered from 0 in table order.
    for (const auto& entry : g_gameState.m_chatTabs.Get(false)) {
        const ChatTabInfo& info = entry.second;
        g_windowMgr.OpenSubChatWindow(index++, info.XPos, info.YPos, info.Width, info.Height);
    }

    const int bar = height - m_inputHeight;
    m_chatEdit = new UIChatEditCtrl();
    m_chatEdit->Create(kChatEditWidth, kEditHeight);
    m_chatEdit->Move(kChatEditX, bar + 4);
    m_chatEdit->m_maxLength = kChatEditChars;
    m_chatEdit->SetBackColor(240, 240, 240);
    m_chatEdit->SetId(kChatEditId);
    AddChild(m_chatEdit);
    // Later focus changes in this window go to m_focusTarget, so it must be set before the
    // chat-mode step below uses it.
    m_focusTarget = m_chatEdit;
    m_lastFocused = m_chatEdit;
    g_windowMgr.SetFocus(m_chatEdit);

    m_whisperEdit = new UIWhisperEditCtrl();
    m_whisperEdit->Create(kWhisperEditWidth, kEditHeight);
    m_whisperEdit->Move(kWhisperEditX, bar + 4);
    m_whisperEdit->m_maxLength = kWhisperEditChars;
    m_whisperEdit->SetBackColor(240, 240, 240);
    AddChild(m_whisperEdit);

    SetDefaultCommand(CMD_OK);

    m_inputGrip = new UIResizer();
    m_inputGrip->SetBitmap(Interface("dialog_mid.bmp").c_str());
    const CBitmapRes* grip = InterfaceBitmap("dialog_mid.bmp");
    // A picture that fails to load leaves a grip of size 0 instead of a null access.
    m_inputGrip->Create(grip != nullptr ? grip->GetWidth() : 0, grip != nullptr ? grip->GetHeight() : 0);
    m_inputGrip->SetMode(0);
    m_inputGrip->Move(2, height - m_inputGrip->GetHeight());
    AddChild(m_inputGrip);

    // Indexed by button, then by look.
    const char* inputNames[3][3] = {{"dialog_btn0.bmp", "dialog_btn1.bmp", "dialog_btn2.bmp"},
                                    {"sys_base_off.bmp", "sys_base_on.bmp", "sys_base_on.bmp"},
                                    {"sys_base_off.bmp", "sys_base_on.bmp", "sys_base_on.bmp"}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new UIBitmapButton();
        for (int look = 0; look < 3; ++look) {
            button->SetBitmapName(Interface(inputNames[i][look]).c_str(), look);
        }
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(kInputButtonX[i], bar + kInputButtonDy[i]);
        button->SetId(kInputCommands[i]);
        AddChild(button);
        m_inputButtons[i] = button;
    }

    m_sizeGrip = new UIResizer();
    m_sizeGrip->Create(width - 26, 6);
    m_sizeGrip->SetMode(2);
    m_sizeGrip->SetColors(kColourKey, kColourKey);
    m_sizeGrip->Move(3, 16);
    AddChild(m_sizeGrip);

    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    // Left and top are global coordinates, but right and bottom hold a width and a height, not
    // edges. Move refreshes the first pair and Resize the second; DrawBackdrop relies on this
    // reading.
    m_backdrop = RECT{gx + 3, gy + 16, width - 6, height - 16 - m_inputHeight};
    m_backdropColour = kBackdropColour;

    // With this flag at 0 neither ToggleChatMode nor the mode icon switches chat mode off, so the
    // bar is opened at once.
    if (g_windowMgr.m_bCanSetChatMode == 0) {
        SetChatModeOn(true);
        LayoutInputBar();
        g_windowMgr.SetFocus(m_focusTarget);
    }
    // These passes use the buttons and edits without null checks, so they come after every control
    // exists. They also replace the provisional positions given above.
    PlaceBoxes();
    LayoutTopButtons();
    LayoutInputBar();
}

// ---- layout ----

void UINewChatWnd::Move(int x, int y) {
    // The base moves first, so that GetGlobalCoor gives the new place.
    UIFrameWnd::Move(x, y);
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    m_backdrop.left = gx + 3;
    m_backdrop.top = gy + 16;
    // This window is told the new lower right corner, so m_w and m_h must already be current when
    // Move is called.
    if (UIWindow* mini = g_windowMgr.GetWindow(WID_SUBCHATMINIWND)) {
        mini->SendMsg(this, UIM_COMMAND, 186, m_x + m_w, m_y + m_h, 0);
    }
}

void UINewChatWnd::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    m_backdrop.right = width - 6;
    m_backdrop.bottom = height - m_tabBarHeight;
}

void UINewChatWnd::PlaceBoxes() {
    // At most one box is in view: the current tab's, and only while the history is open. All
    // others are parked to the left.
    const bool open = m_lines > 0;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        UIChatHisBox* box = m_boxes[i];
        if (open && static_cast<int>(i) == m_currentTab) {
            box->Move(5, m_tabBarHeight + 2);
            box->Invalidate();
        } else {
            box->Move(-m_w - 100, -100);
        }
    }
}

void UINewChatWnd::SetLines(int lines) {
    // Levels wrap around at both ends, so stepping past one end lands on the other: -1 becomes 15
    // and 16 becomes 0.
    if (lines < 0) {
        lines = kMaxLines;
    } else if (lines >= kMaxLines + 1) {
        lines = 0;
    }
    // While this window holds the mouse capture the call changes nothing, not even m_lines.
    if (g_windowMgr.GetCapture() == this) {
        return;
    }
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    // The lower edge is noted before the resize, so the window grows and shrinks at its top.
    const int bottom = m_y + m_h;
    // With the default bar heights, level 5 gives 24 + 70 + 16 + 42 = 152, and level 0 just the 24
    // of the input bar. The boxes then get 152 - 24 - 16 - 4 = 108.
    const int height = lines > 0 ? m_inputHeight + 14 * lines + m_tabBarHeight + 42 : m_inputHeight;
    m_lines = lines;
    // Resize goes before Move, because Move passes on the lower right corner worked out from the
    // new size.
    Resize(m_w, height);
    Move(m_x, bottom - height);
    if (lines > 0) {
        const int boxHeight = height - m_inputHeight - m_tabBarHeight - 4;
        for (UIChatHisBox* box : m_boxes) {
            box->ResizeBox(m_w - 8, boxHeight, true);
        }
        m_hideButton->Move(2 * m_tabWidth + 4, 4);
        m_optionButton->Move(2 * m_tabWidth + 19, 4);
    } else {
        m_hideButton->Move(kParked, kParked);
        m_optionButton->Move(kParked, kParked);
    }
    PlaceBoxes();
    LayoutTopButtons();
    LayoutInputBar();
    InvalidateAll();
}

void UINewChatWnd::SetExpanded(bool on) {
    m_historyShown = on;
    if (on) {
        m_currentTab = 0;
        if (m_tabControl != nullptr && m_tabControl->GetTabCount() > 0) {
            m_tabControl->SelectTab(0);
        }
        // Collapsing at level 0 saves 0, which would reopen as nothing; 1 is the smallest level
        // that shows history. A window collapsed at level 6 comes back at 6, on the first tab.
        if (m_savedLines == 0) {
            m_savedLines = 1;
        }
        SetLines(m_savedLines);
    } else {
        m_savedLines = m_lines;
        SetLines(0);
    }
    Invalidate();
}

// Takes no tab index: m_currentTab must be set before the call, since PlaceBoxes picks the box by
// it.
void UINewChatWnd::SelectTab(bool show) {
    if (show && m_lines > 0) {
        PlaceBoxes();
    }
    NotifyFilterWindow(2);
    if (m_tabControl != nullptr) {
        m_tabControl->Invalidate();
    }
    Invalidate();
}

void UINewChatWnd::LayoutTopButtons() {
    UIBitmapButton* buttons[4] = {m_closeTabButton, m_newTabButton, m_hideButton, m_optionButton};
    if (m_lines == 0) {
        for (UIBitmapButton* button : buttons) {
            button->Move(kParked, kParked);
        }
        return;
    }
    // Places the buttons from right to left in array order, starting at the lock icon. With the
    // lock at 580 and buttons 12 wide they land at 566, 552, 538 and 524, so the option button
    // ends up leftmost.
    int x = m_lockIconX;
    for (UIBitmapButton* button : buttons) {
        x -= button->GetWidth() + 2;
        button->Move(x, 4);
    }
}

void UINewChatWnd::LayoutInputBar() {
    // Measured from the current m_h, so this must run again after a change of height.
    const int bar = m_h - m_inputHeight;
    UIWindow* pieces[6] = {m_whisperEdit,     m_chatEdit,        m_inputGrip,
                           m_inputButtons[0], m_inputButtons[1], m_inputButtons[2]};
    if (IsChatModeOn()) {
        m_whisperEdit->Move(kWhisperEditX, bar + 4);
        m_chatEdit->Move(kChatEditX, bar + 4);
        m_inputGrip->Move(3, m_h - m_inputGrip->GetHeight());
        for (int i = 0; i < 3; ++i) {
            m_inputButtons[i]->Move(kInputButtonX[i], bar + kInputButtonDy[i]);
        }
    } else {
        for (UIWindow* piece : pieces) {
            piece->Move(kParked, kParked);
        }
    }
    Invalidate();
}

void UINewChatWnd::LayoutChatInput(bool active) {
    // Sets the mode outright: unlike ToggleChatMode it neither looks at the typed text nor moves
    // the focus.
    SetChatModeOn(active);
    LayoutInputBar();
}

void UINewChatWnd::ToggleChatMode() {
    if (IsChatModeOn() && g_windowMgr.m_bCanSetChatMode != 0) {
        // Text still in the line keeps chat mode on, so a half-typed message is not hidden.
        if (m_chatEdit->GetText().empty()) {
            SetChatModeOn(false);
            LayoutInputBar();
        }
    } else {
        // Also reached when the mode is already on but may not be switched off; then the call just
        // refocuses and empties the line.
        SetChatModeOn(true);
        LayoutInputBar();
        g_windowMgr.SetFocus(m_focusTarget);
        m_chatEdit->SetText("");
        if (g_windowMgr.m_bCanSetChatMode == 0) {
            SetLines(m_lines);
        }
    }
    // Runs on every path, so the item tags go even when the typed text stays.
    if (UIItemTagOnChat* tags = m_chatEdit->GetItemTags()) {
        tags->ClearTags();
    }
}

void UINewChatWnd::SetShow(int show) {
    UIFrameWnd::SetShow(show);
    // The history boxes and the separate chat windows follow this window's visibility.
    for (UIChatHisBox* box : m_boxes) {
        box->SetShow(show);
    }
    for (const auto& entry : g_windowMgr.GetSubChatWindows()) {
        entry.second->SetShow(show);
    }
}

void UINewChatWnd::StoreInfo() {
    // The slots are not in order: 1 and 2 hold the position, 3 the size level.
    g_windowMgr.m_chatState3 = m_lines;
    g_windowMgr.m_chatHeight = m_h;
    g_windowMgr.m_chatState1 = m_x;
    g_windowMgr.m_chatState2 = m_y;
}

// ---- drawing ----

void UINewChatWnd::OnDraw() {
    ClearRect(kColourKey, RECT{0, m_h - m_inputHeight, m_w, m_h});
    FillRect(4, m_h - m_inputHeight, m_w - 8, 1, kGrey);
    if (m_historyShown && m_h > m_inputHeight + m_tabBarHeight) {
        // Right end of the tabs; the top line starts there and leaves the tabs open towards the
        // history. The single pixels below step the upper right corner down to the side line.
        const int t = static_cast<int>(m_boxes.size()) * m_tabWidth;
        FillRect(3, 16, 1, m_h - 16, kWhite);
        FillRect(t + 3, 16, m_w - t - 10, 1, kWhite);
        FillRect(m_w - 6, 16, 1, 1, kGrey);
        FillRect(m_w - 5, 17, 1, 1, kGrey);
        FillRect(m_w - 4, 18, 1, m_h - 16 - 2, kGrey);
    }
    if (IsChatModeOn()) {
        if (const CBitmapRes* bar = InterfaceBitmap("dialog_bg.bmp")) {
            DrawBitmap(0, m_h - bar->GetHeight(), bar, true);
        }
    }
    if (m_lines > 0) {
        if (g_windowMgr.m_bCanSetChatMode != 0) {
            const CBitmapRes* icon = InterfaceBitmap(IsChatModeOn() ? "chatmode_on.bmp" : "chatmode_off.bmp");
            // OnLBtnDown tests clicks against this x, so it is refreshed at each draw that can
            // show the icon, even when the picture is missing and its width counts as 0.
            m_chatModeIconX = m_optionButton->GetX() - (icon != nullptr ? icon->GetWidth() : 0) - 2;
            if (icon != nullptr) {
                DrawBitmap(m_chatModeIconX, 4, icon, true);
            }
        }
        const bool unlocked = g_gameState.m_canDragWnd == 1;
        if (const CBitmapRes* lock = InterfaceBitmap(unlocked ? "unlock_dragwnd.bmp" : "lock_dragwnd.bmp")) {
            DrawBitmap(m_lockIconX, 4, lock, true);
        }
    }
}

bool UINewChatWnd::HasBackdrop(RECT* rect) {
    if (rect != nullptr) {
        *rect = m_backdrop;
    }
    return true;
}

void UINewChatWnd::DrawBackdrop() {
    if (m_lines == 0) {
        return;
    }
    int gx = 0;
    int gy = 0;
    GetGlobalCoor(gx, gy);
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        const bool selected = i == m_currentTab;
        // An unselected tab starts one pixel lower and is one pixel shorter, so all tabs end on
        // the same line, gy + 17.
        const int u = selected ? 0 : 1;
        FillRect2D(gx + i * m_tabWidth + 1, gy + u + 1, m_tabWidth - 1, 16 - u,
                   selected ? kBackdropColour : kOtherTabColour);
    }
    FillRect2D(m_backdrop.left + 1, m_backdrop.top + 1, m_backdrop.right - 2, m_backdrop.bottom - 1, m_backdropColour);
}

// ---- mouse ----

void UINewChatWnd::OnLBtnDown(int x, int y) {
    // Rows 1 to 20 belong to the strip. A click elsewhere focuses the chat line and gets the base
    // handling; one inside the strip gets neither.
    if (y <= 0 || y > 20) {
        g_windowMgr.SetFocus(m_focusTarget);
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_lines == 0 || y >= 14) {
        return;
    }
    // Both ends are excluded: with the icon at 580, x 581 to 588 hits.
    if (x > m_lockIconX && x < m_lockIconX + kLockIconWidth) {
        ToggleDragLock();
    } else if (x > m_chatModeIconX && x < m_chatModeIconX + kChatModeIconWidth && g_windowMgr.m_bCanSetChatMode != 0) {
        SetChatModeFromIcon();
    }
}

void UINewChatWnd::ToggleDragLock() {
    g_gameState.m_canDragWnd = g_gameState.m_canDragWnd == 1 ? 0 : 1;
    // Wipes the old icon's area before the next OnDraw puts the other picture there.
    ClearRect(kColourKey, RECT{m_lockIconX, 4, m_lockIconX + 15, 13});
    Invalidate();
}

void UINewChatWnd::SetChatModeFromIcon() {
    // A plain flip: typed text stays in the line and the focus is left alone.
    SetChatModeOn(!IsChatModeOn());
    LayoutInputBar();
    Invalidate();
}

void UINewChatWnd::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() == this) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

// ---- hooks ----

UIWindow* UINewChatWnd::GetChatInputLine() { return m_chatEdit; }

UIWindow* UINewChatWnd::GetWhisperNameEdit() { return m_whisperEdit; }

UIWindow* UINewChatWnd::GetChatNameBox() { return m_whisperEdit; }

void UINewChatWnd::AddWhisperName(const std::string& name) {
    // Empty names and exact repeats are dropped; a new name goes to the end, so existing indexes
    // keep their meaning.
    if (!name.empty() && std::find(m_whisperNames.begin(), m_whisperNames.end(), name) == m_whisperNames.end()) {
        m_whisperNames.push_back(name);
    }
}

void UINewChatWnd::HandleChatName(const char* text) { g_windowMgr.SetChatText(text != nullptr ? text : ""); }

int UINewChatWnd::GetChatSendTarget() { return g_gameState.m_chatMode; }

// ---- display text ----

std::string UINewChatWnd::ConvertDisplayText(const std::string& text) {
    // Tags are translated first, so the link search below runs on the translated text.
    const std::string expanded = CTagMgr::TranslateMsgTags(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < expanded.size()) {
        const std::size_t open = expanded.find(kItemLinkOpen, pos);
        // npos is passed along rather than added to, since the sum would wrap round to a small,
        // valid-looking offset.
        const std::size_t codeStart = open == std::string::npos ? open : open + std::strlen(kItemLinkOpen);
        const std::size_t close = open == std::string::npos ? open : expanded.find(kItemLinkClose, codeStart);
        // No further complete link; an opening marker without its closing one is kept as plain
        // text by the last append.
        if (close == std::string::npos) {
            break;
        }
        std::string name;
        out.append(expanded, pos, open - pos);
        if (GetItemLinkName(expanded.substr(codeStart, close - codeStart), name)) {
            out += "<" + name + ">";
        } else {
            // A link whose name cannot be found is copied unchanged, markers included.
            out.append(expanded, open, close + std::strlen(kItemLinkClose) - open);
        }
        // Continues behind the closing marker, so every pass moves forward and the loop ends.
        pos = close + std::strlen(kItemLinkClose);
    }
    out.append(expanded, pos < expanded.size() ? pos : expanded.size(), std::string::npos);
    return out;
}
