/*
 * Lists the hot keys of one tab, lets the player select a row and binds the next key press to it.
 * A press enters through OnKeyAssign, which filters it, settles conflicts and stores the result in
 * m_pending; GetEntry lays those pending bindings over the ones in force, so drawing and conflict
 * checks see the edited state. Nothing reaches the scripts until SaveHotKeys runs on OK. Selected
 * rows count from the top of the page, so they are joined with m_page to find a list index. The
 * balloon is a separate window that has to be placed and destroyed on its own.
 */
#include "ui/windows/hud/ui_hot_key_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/path_map.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_window.h"
#include "state/game_state_script.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

constexpr int kBalloonMsg = 1486;
constexpr int kModifierAloneMsg = 1487;
constexpr int kRefusedMsg = 1488;
constexpr int kConflictMsg = 1489;
// The tab captions are this id and the next two, 1491 to 1493, one for each tab in order.
constexpr int kFirstTabMsg = 1491;
constexpr int kTitleMsg = 1494;
constexpr int kUnbound = 1518;
constexpr int kUnnamedKeyMsg = 1700;
constexpr int kSavedMsg = 1707;
constexpr int kChatModeLabelMsg = 1775;
constexpr int kLeftArrowTipMsg = 1053;
constexpr int kRightArrowTipMsg = 1054;
// Balloon texts break into lines at this byte.
constexpr int kBalloonBreak = '<';
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF holds blue in its highest colour byte and red in its lowest, so 0xFFFF is full red and
// green, which is yellow, and 0xE1E1FF is a pale red.
constexpr COLORREF kWarning = 0xFFFF;
constexpr COLORREF kKeyBoxFill = 0xDFFFFE;
constexpr COLORREF kSelectedFill = 0xE1E1FF;
constexpr COLORREF kGridColour = 0xC0C0C0;
constexpr COLORREF kPageColour = 0x7F3CFF;
constexpr COLORREF kPageCountColour = 0x666666;
constexpr int kSpecialTab = 1;
constexpr int kSpecialHotKey = 31;
constexpr int kSpace = 32;
constexpr int kNumLock = 144;
constexpr int kChatLineKind = 1;
constexpr char kUserKeyFile[] = "SaveData\\UserKeys";

std::string UIPath(const char* file) { return std::string(kUIFolder) + file; }

bool IsAltCtrlOrShift(int key) { return key == VK_MENU || key == VK_CONTROL || key == VK_SHIFT; }

UIBitmapButton* AddArrow(UIWindow& window, int command, int x, int y, const char* bitmap, int toolTipMsg) {
    auto* arrow = new UIBitmapButton();
    const std::string name = UIPath(bitmap);
    // One bitmap serves every look from normal to pressed. The looks must be set before Create,
    // which takes its size from them.
    for (int look = UIBitmapButton::LOOK_NORMAL; look <= UIBitmapButton::LOOK_PRESSED; ++look) {
        arrow->SetBitmapName(name.c_str(), look);
    }
    arrow->Create(arrow->GetLargestWidth(), arrow->GetLargestHeight());
    arrow->Move(x, y);
    arrow->SetId(command);
    arrow->SetToolTip(MsgStr(toolTipMsg));
    // Arrows start disabled; ShowFirstPage and UpdatePageButtons enable them when there is a page
    // to go to.
    arrow->SetEnabled(false);
    window.AddChild(arrow);
    return arrow;
}

} // namespace

UIHotKeyWnd::~UIHotKeyWnd() {
    for (auto& pending : m_pending) {
        pending.clear();
    }
    // When every window goes at once the balloon may have gone first.
    if (m_balloon != nullptr && g_windowMgr.IsInZList(m_balloon)) {
        g_windowMgr.DestroyWindowLater(m_balloon);
    }
}

void UIHotKeyWnd::OnCreate(int width, int height) {
    AddBaseButton();
    AddCloseButton("", width);
    m_balloon = new UITransBalloonText();
    m_balloon->Create(width, kRowHeight);
    m_balloon->SetText(MsgStr(kBalloonMsg), kBalloonBreak);
    m_balloon->SetShow(0);
    // The balloon is handed to the window manager and not added as a child, so it is positioned in
    // the manager's coordinates, can be raised above this window, and needs the explicit
    // destruction in the destructor.
    g_windowMgr.AddWindow(m_balloon);

    m_tabControl = new UITabControl();
    m_tabControl->Setup(UITabControl::kTop, kTabStripHeight - kMargin, kTabStripHeight, true, true, false, 0, 0, 0, 0,
                        0, 0);
    AddChild(m_tabControl);
    m_tabControl->Move(kMargin, kMargin + m_titleHeight);
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_tabControl->AddTab(MsgStr(kFirstTabMsg + tab), nullptr);
    }
    m_tabControl->SelectTab(0);

    struct ButtonRow {
        const char* name;
        int command;
        int x;
    };
    const ButtonRow buttons[] = {{"btn_ok", CMD_OK, width - 139},
                                 {"btn_cancel", CMD_CANCEL, width - 92},
                                 {"btn_reset", kResetCommand, 5},
                                 {"btn_close", CMD_CLOSE, width - 46}};
    for (const ButtonRow& button : buttons) {
        AddABStateButton(*this, button.command, button.x, height - 25, button.name, nullptr);
    }
    const std::string on = UIPath(kCheckBoxOn);
    const std::string off = UIPath(kCheckBoxOff);
    m_chatModeBox = AddCheckBox(CMD_CHECKBOX, 150, 12, MsgStr(kChatModeLabelMsg), 80, height - 22,
                                g_windowMgr.m_bCanSetChatMode != 0, nullptr, UICheckBox::kDefaultLabelSize,
                                UICheckBox::kDefaultLabelColor, on.c_str(), off.c_str());
    m_leftArrow =
        AddArrow(*this, kPreviousPageCommand, width - 80, 25, "basic_interface\\arw_left.bmp", kLeftArrowTipMsg);
    m_rightArrow =
        AddArrow(*this, kNextPageCommand, width - 20, 25, "basic_interface\\arw_right.bmp", kRightArrowTipMsg);
    // The first tab was selected before the arrows existed.
    ShowFirstPage();
}

// ---- entries and rows ----

UIHotKeyWnd::Entry UIHotKeyWnd::GetEntry(int tab, int index) const {
    Entry entry;
    if (tab < 0 || tab >= kTabCount) {
        return entry;
    }
    // The list position and the hot key's id are different numbers: pending bindings and script
    // calls use the id, while rows and pages use the position.
    entry.id = g_gameState.VisibleToHotKeyIndex(tab, index);
    if (entry.id == -1) {
        return entry;
    }
    const auto pending = m_pending[tab].find(entry.id);
    // A pending binding without a description is passed over and the binding in force is used
    // instead.
    if (pending != m_pending[tab].end() && !pending->second.text2.empty()) {
        entry.binding = pending->second;
    } else {
        entry.binding = g_gameState.GetHotKey(tab, entry.id);
    }
    return entry;
}

// Takes window coordinates and gives a row within the page. With a title height of 17 the rows
// start at y = 17 + 20 + 3 = 40, so y = 85 in the left half gives 45 / 20 = row 2, and the same
// height in the right half gives row 20. The button bar's height is 0 until OnDraw has run once.
int UIHotKeyWnd::HitTestRow(int x, int y) const {
    if (x < kMargin || x > m_w - kMargin || y < m_titleHeight + kTabStripHeight + kMargin ||
        y > m_h - m_buttonBarHeight - kMargin) {
        return -1;
    }
    int row = (y - m_titleHeight - kTabStripHeight - kMargin) / kRowHeight;
    if (x > m_w / 2) {
        row += kRowsPerColumn;
    }
    return row < g_gameState.GetOriginalHotKeyListSize(m_currentTab) ? row : -1;
}

bool UIHotKeyWnd::IsOnPage(int index) const {
    if (!IsPaged()) {
        return index < kRowsPerPage;
    }
    // Pages count from 1, so page 2 covers list positions 36 to 71.
    return index >= (m_page - 1) * kRowsPerPage && index < m_page * kRowsPerPage;
}

// ---- drawing ----

void UIHotKeyWnd::OnDraw() {
    // A window no higher than its title bar has no body to draw, and the stored title and button
    // bar heights stay as they were.
    if (m_h == m_titleHeight) {
        return;
    }
    m_titleHeight = DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    m_buttonBarHeight = DrawButtonBar(2, 0, 1);
    DrawBackground(m_titleHeight, 0, nullptr);
    const int count = g_gameState.GetOriginalHotKeyListSize(m_currentTab);
    int shown = 0;
    for (int index = 0; index < count; ++index) {
        if (!IsOnPage(index)) {
            continue;
        }
        const Entry entry = GetEntry(m_currentTab, index);
        if (entry.binding.text2.empty()) {
            continue;
        }
        DrawRow(shown++, entry.binding);
    }
    if (IsPaged()) {
        DrawPageNumber();
    }
    DrawGridFrame();
    if (m_selectedRow != -1 && m_balloon != nullptr) {
        const int width = m_balloon->GetWidth();
        // This is the strip directly above the selected row, where PlaceBalloonAboveSelection puts
        // the balloon. For row 3 with a title height of 17 it starts at 2 * 20 + 40 = 80, while
        // the row itself starts at 100. The modulo makes row 21 in the right column use the same
        // height.
        const int y = (m_selectedRow % kRowsPerColumn - 1) * kRowHeight + kMargin + kTabStripHeight + m_titleHeight;
        FillRect((m_w - width) / 2, y, width, kRowHeight - 1, kWhite);
    }
}

// Draws one cell of the grid; shownRow below 18 goes to the left column and the rest to the right.
// Row 20, for example, is drawn in the right column at the height of row 2. The positions must
// agree with HitTestRow, which does the reverse calculation for clicks.
void UIHotKeyWnd::DrawRow(int shownRow, const SHotKeyInfo& binding) {
    const bool left = shownRow / kRowsPerColumn == 0;
    const int y = m_titleHeight + (shownRow % kRowsPerColumn) * kRowHeight + kMargin + kTabStripHeight;
    const int keyBoxX = left ? m_w / 2 - kKeyBoxWidth : m_w - kKeyBoxWidth - kMargin;
    const int textX = left ? kMargin : m_w / 2;
    FillRect(keyBoxX, y, kKeyBoxWidth, kRowHeight - 1, kKeyBoxFill);
    if (shownRow == m_selectedRow) {
        // The highlight also covers the key box, so it has to be painted after the box's fill and
        // before the grid lines and texts.
        FillRect(textX + 1, y, m_w / 2 - kMargin - 1, kRowHeight - 1, kSelectedFill);
    }
    FillRect(textX, y + kRowHeight - 1, 215, 1, kGridColour);
    FillRect(keyBoxX, y, 1, kRowHeight, kGridColour);
    const char* description = binding.text2.c_str();
    const int descriptionWidth = GetTextWidth(description, 0, 0, 12);
    // Centres the description in the space left of the key box, which is half the window less the
    // box and one margin in either column.
    TextOut((m_w / 2 - kKeyBoxWidth - kMargin - descriptionWidth) / 2 + textX, y + 5, description, 0, 0, 12, 0);
    const char* keyText = binding.text.c_str();
    if (binding.text.empty()) {
        // An empty key text has two meanings: a key is bound but has no name, or the key is 0 and
        // the row is unbound.
        keyText = MsgStr(binding.key != 0 ? kUnnamedKeyMsg : kUnbound);
    }
    const int keyWidth = GetTextWidth(keyText, 0, 0, 12);
    TextOut(keyBoxX + (kKeyBoxWidth - keyWidth) / 2, y + 5, keyText, 0, 0, 12, 0);
}

void UIHotKeyWnd::DrawPageNumber() {
    const std::string page = std::to_string(m_page);
    const std::string count = " / " + std::to_string(m_pageCount);
    const int whole = GetTextWidth((page + count).c_str(), 0, 0, 11);
    // The 60 is the distance between the two arrows as OnCreate places them, at width - 80 and
    // width - 20. With an arrow 12 wide and a text 30 wide, the text starts (12 - 30 + 60) / 2 =
    // 21 to the right of the left arrow's edge. The number and the total are measured together
    // because they are drawn as two pieces in different colours.
    const int x = m_leftArrow->GetX() + (m_leftArrow->GetWidth() - whole + 60) / 2;
    TextOutOutline(x, 25, page.c_str(), 0, kPageColour, kWhite, 0, 11);
    const int pageWidth = GetTextWidth(page.c_str(), 0, 0, 11);
    TextOutOutline(x + pageWidth, 25, count.c_str(), 0, kPageCountColour, kWhite, 0, 11);
}

void UIHotKeyWnd::DrawGridFrame() {
    const int top = kMargin + kTabStripHeight + m_titleHeight;
    const int height = m_h - 2 * kMargin - m_buttonBarHeight - kTabStripHeight - m_titleHeight;
    DrawBox(kMargin, top, m_w - 2 * kMargin, height, kGridColour);
    FillRect(m_w / 2, top, 1, height, kGridColour);
    FillRect(kMargin, top - kMargin, 1, kMargin, kGridColour);
    FillRect(m_w - 4, top - kMargin, 1, kMargin, kGridColour);
    const int tabWidth = m_tabControl != nullptr ? m_tabControl->GetWidth() : 0;
    // The line under the tab strip begins where the tab control ends, so the tabs themselves are
    // not underlined.
    FillRect(tabWidth + kMargin, top - kMargin, m_w - 2 * kMargin - tabWidth, 1, kGridColour);
}

// ---- mouse ----

void UIHotKeyWnd::OnLBtnDown(int x, int y) {
    if (y < m_titleHeight) {
        // The press is handled further after the frame class has had it: HitTestRow gives -1 for
        // the title bar, so clicking there also drops the selection and hides the balloon.
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const int previous = m_selectedRow;
    m_selectedRow = HitTestRow(x, y);
    if (m_selectedRow == -1) {
        if (m_balloon != nullptr) {
            m_balloon->SetShow(0);
        }
    } else {
        ShowBalloon(kBalloonMsg, kWhite);
    }
    if (previous != m_selectedRow) {
        Invalidate();
    }
}

void UIHotKeyWnd::ShowBalloon(int message, COLORREF colour) {
    if (m_balloon == nullptr) {
        return;
    }
    m_balloon->m_fontColor = colour;
    m_balloon->SetText(MsgStr(message), kBalloonBreak);
    // The balloon is placed on each showing, since the selected row or this window's position may
    // have changed since the last one.
    PlaceBalloonAboveSelection();
    m_balloon->SetShow(1);
    g_windowMgr.BringToFront(m_balloon);
}

void UIHotKeyWnd::PlaceBalloonAboveSelection() {
    const int row = m_selectedRow < 0 ? 0 : m_selectedRow % kRowsPerColumn;
    m_balloon->Move(m_x + (m_w - m_balloon->GetWidth()) / 2,
                    m_y + m_titleHeight + (row - 1) * kRowHeight + kMargin + kTabStripHeight);
}

// ---- keys ----

bool UIHotKeyWnd::OnKeyAssign(int keyClass) {
    if (m_balloon != nullptr) {
        m_balloon->m_fontColor = kWhite;
        m_balloon->SetText(MsgStr(kBalloonMsg), kBalloonBreak);
        PlaceBalloonAboveSelection();
    }
    Invalidate();
    if (m_selectedRow == -1) {
        return false;
    }
    int result = CheckSpecialKey(keyClass);
    if (result == kAcceptable) {
        result = ResolveConflicts();
    }
    if (result == kIgnore) {
        return false;
    }
    if (result == kModifierAlone || result == kRefused) {
        ShowBalloon(result == kModifierAlone ? kModifierAloneMsg : kRefusedMsg, kWarning);
        return false;
    }
    // The selected row counts within the page, so row 5 on page 2 is list position 5 + 36 = 41.
    const Entry entry = GetEntry(m_currentTab, SelectedEntryIndex());
    if (entry.id == -1) {
        return false;
    }
    // Starting from a copy of the shown binding keeps the description in text2, without which
    // GetEntry would ignore the pending entry.
    SHotKeyInfo binding = entry.binding;
    const int key = g_windowMgr.m_lastKey;
    const int modifier = g_windowMgr.m_lastModifier;
    if (key == VK_ESCAPE) {
        binding.key = 0;
        binding.enable = 0;
        binding.text.clear();
    } else {
        binding.key = key;
        binding.enable = modifier;
        std::string text;
        // In the format string the letters before the > stand for arguments and those after it for
        // results, d for a number and s for a string.
        if (AskStateScript(g_gameState.m_luaState, "GetKeyDes", "dd>s", key, modifier, &text)) {
            binding.text = text;
        }
    }
    SetPendingBinding(m_currentTab, entry.id, binding);
    Invalidate();
    return true;
}

// For every other hot key the class passes through unchanged. For the special one, Alt, Ctrl and
// Shift are refused both as the key and as the modifier, and a plain key is taken only if
// IsReservedKey accepts it. Escape keeps its own class, so the row can still be cleared.
int UIHotKeyWnd::CheckSpecialKey(int keyClass) const {
    if (m_currentTab != kSpecialTab ||
        g_gameState.VisibleToHotKeyIndex(kSpecialTab, SelectedEntryIndex()) != kSpecialHotKey) {
        return keyClass;
    }
    const int key = g_windowMgr.m_lastKey;
    const int modifier = g_windowMgr.m_lastModifier;
    if (key == VK_MENU || IsAltCtrlOrShift(key) || IsAltCtrlOrShift(modifier)) {
        return kRefused;
    }
    if (key == kSpace || key == kNumLock) {
        // Alt, Ctrl and Shift were turned away above, so a modifier that gets here is another one,
        // such as Tab (9).
        return modifier != 0 ? kAcceptable : kModifierAlone;
    }
    if (keyClass == kAcceptable && modifier == 0 && !UIWindowMgr::IsReservedKey(key)) {
        return kRefused;
    }
    return keyClass;
}

int UIHotKeyWnd::ResolveConflicts() {
    const int key = g_windowMgr.m_lastKey;
    const int modifier = g_windowMgr.m_lastModifier;
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int count = g_gameState.GetOriginalHotKeyListSize(tab);
        for (int index = 0; index < count; ++index) {
            // Reading through GetEntry compares with the edited state: a key taken from a row
            // earlier in this session no longer counts as held there, and one newly given to a row
            // does.
            const Entry entry = GetEntry(tab, index);
            if (entry.id == -1 || entry.binding.key != key || entry.binding.enable != modifier) {
                continue;
            }
            // The selected row already holds this key, so there is nothing to change and no
            // question to ask.
            if (tab == m_currentTab && index == SelectedEntryIndex()) {
                return 1;
            }
            const std::string question = FormatMsgText(MsgStr(kConflictMsg), {entry.binding.text2.c_str()});
            const int answer =
                g_windowMgr.ShowMessageBox(question.c_str(), UIMessageBox::KIND_YESNO, 0, 0, 0, "", 280, 120, 0);
            if (answer != CMD_YES) {
                return 1;
            }
            SHotKeyInfo unbound = entry.binding;
            unbound.key = 0;
            unbound.enable = 0;
            unbound.text.clear();
            // The former holder loses its key only as a pending change, so Cancel gives it back
            // together with the rest.
            SetPendingBinding(tab, entry.id, unbound);
            return 0;
        }
    }
    return 0;
}

void UIHotKeyWnd::SetPendingBinding(int tab, int id, const SHotKeyInfo& binding) {
    if (tab >= 0 && tab < kTabCount) {
        m_pending[tab][id] = binding;
    }
}

// Fills m_pending with the original bindings instead of applying them, so OK is still needed to
// make them take effect and Cancel undoes the reset. A hot key is left out when either script call
// fails or returns an empty description.
void UIHotKeyWnd::ResetToDefaults() {
    m_selectedRow = -1;
    Invalidate();
    CLuaHost* lua = g_gameState.m_luaState;
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_pending[tab].clear();
        const int count = g_gameState.GetOriginalHotKeyListSize(tab);
        for (int index = 0; index < count; ++index) {
            const int id = g_gameState.VisibleToHotKeyIndex(tab, index);
            if (id == -1) {
                continue;
            }
            SHotKeyInfo user;
            // The scripts count tabs from 1, hence tab + 1 here and in the other calls that name a
            // tab.
            if (!AskStateScript(lua, "GetUserHotKeyInfo", "dd>ddss", tab + 1, id, &user.key, &user.enable, &user.text,
                                &user.text2) ||
                user.text2.empty()) {
                continue;
            }
            SHotKeyInfo original;
            if (AskStateScript(lua, "GetOriginalHotKeyInfo", "dd>ddss", tab + 1, id, &original.key, &original.enable,
                               &original.text, &original.text2) &&
                !original.text2.empty()) {
                SetPendingBinding(tab, id, original);
            }
        }
    }
    Invalidate();
}

void UIHotKeyWnd::UpdatePageButtons() {
    if (m_leftArrow != nullptr) {
        // On a tab that fits one page m_page is 1 and m_pageCount is 0, so both arrows end up
        // disabled.
        m_leftArrow->SetEnabled(m_page > 1);
    }
    if (m_rightArrow != nullptr) {
        m_rightArrow->SetEnabled(m_page < m_pageCount);
    }
    Invalidate();
}

bool UIHotKeyWnd::SaveHotKeys() {
    CLuaHost* lua = g_gameState.m_luaState;
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (const auto& [id, binding] : m_pending[tab]) {
            AskStateScript(lua, "ChangeUserHotKey", "ddsdd", tab + 1, id, binding.text2.c_str(), binding.key,
                           binding.enable);
        }
    }
    const std::string path = std::string(kUserKeyFile) + ".lua";
    if (!AskStateScript(lua, "SaveUserHotKeys", "s", path.c_str())) {
        return false;
    }
    char folder[256] = {};
    // When the buffer is too small the call returns the size it needs, terminator included, and
    // the contents cannot be used. The message then gets an empty folder, as it does when the call
    // fails with 0 and the zeroed buffer is left alone.
    if (GetCurrentDirectoryA(sizeof(folder), folder) >= sizeof(folder)) {
        folder[0] = '\0';
    }
    // The folder is the host's; the file's path is shown as the player finds it in the game
    // folder, in the folder's own spelling on disk, and the message's separator as this
    // platform writes paths.
    const std::string shown = platform::HostNameToGame(platform::MapPath(path));
    const std::string line = FormatMsgText(platform::ShownPath(MsgStr(kSavedMsg)).c_str(), {folder, shown.c_str()});
    // The message carries a bare pointer into the local string, which is valid only until this
    // function returns.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()),
                        static_cast<std::intptr_t>(kWarning), kChatLineKind, 0);
    return true;
}

// ---- messages ----

int UIHotKeyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_TAB_CHANGED: ChangeTab(static_cast<int>(a)); return 0;
    case UIM_COMMAND: OnCommand(static_cast<int>(a), b); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIHotKeyWnd::ChangeTab(int tab) {
    // The arrows may still be null, because OnCreate selects the first tab before it creates them.
    if (m_leftArrow != nullptr) {
        m_leftArrow->SetEnabled(false);
    }
    if (m_rightArrow != nullptr) {
        m_rightArrow->SetEnabled(false);
    }
    if (tab == m_currentTab || tab < 0 || tab >= kTabCount) {
        return;
    }
    m_selectedRow = -1;
    // The new tab must be set before ShowFirstPage, which counts that tab's hot keys. Pending
    // changes of the tab being left stay in its own map.
    m_currentTab = tab;
    ShowFirstPage();
    Invalidate();
}

// Every tab opens on its first page: a row clicked is the entry drawn there, whatever page
// the tab before was left on.
void UIHotKeyWnd::ShowFirstPage() {
    const int count = g_gameState.GetOriginalHotKeyListSize(m_currentTab);
    m_page = 1;
    // Rounds up to whole pages: 40 hot keys give (40 + 35) / 36 = 2. Exactly 36 still fit one page
    // and give 0, which IsPaged reads as not paged.
    m_pageCount = count > kRowsPerPage ? (count + kRowsPerPage - 1) / kRowsPerPage : 0;
    if (IsPaged() && m_rightArrow != nullptr) {
        m_rightArrow->SetEnabled(true);
    }
}

void UIHotKeyWnd::OnCommand(int command, std::intptr_t b) {
    switch (command) {
    case CMD_OK:
        SaveHotKeys();
        g_windowMgr.DeleteWindow(WID_HOTKEYWND);
        break;
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_HOTKEYWND); break;
    // Cancel discards the pending changes but leaves the window open; the close button discards
    // them by deleting the window.
    case CMD_CANCEL:
        m_selectedRow = -1;
        for (auto& pending : m_pending) {
            pending.clear();
        }
        Invalidate();
        break;
    // The chat option takes effect at once and is not part of the pending changes, so Cancel does
    // not revert it.
    case CMD_CHECKBOX: SetChatModeOption(b != 0); break;
    case kPreviousPageCommand:
        if (m_page > 1) {
            --m_page;
        }
        UpdatePageButtons();
        break;
    case kNextPageCommand:
        if (m_page < m_pageCount) {
            ++m_page;
        }
        UpdatePageButtons();
        break;
    case kResetCommand: LoadOriginalKeys(); break;
    default: break;
    }
}

void UIHotKeyWnd::SetChatModeOption(bool on) {
    g_windowMgr.m_bCanSetChatMode = on ? 1 : 0;
    UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND);
    if (chat == nullptr) {
        return;
    }
    // Switching the option on only redraws the chat window, while switching it off opens the chat
    // input if that window provides hooks.
    if (on) {
        chat->Invalidate();
    } else if (UIWindowHooks* hooks = HooksOf(chat)) {
        hooks->OpenChatInput();
    }
}
