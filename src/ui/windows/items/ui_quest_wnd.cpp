/*
 * Lists the quests of g_gameState by tab and lets the user select one, open its detail window or
 * ask the server to switch its active state. The filtered list is rebuilt on each use, and
 * painting, hit testing and scrolling all combine it with m_tab, m_firstRow and m_rowCount, so
 * these must stay in step. BindRect restores size, tab, minimized state and position from a saved
 * rectangle, and StoreInfo writes them back. The selection is held as a quest id rather than a row
 * number.
 */
#include "ui/windows/items/ui_quest_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_tab.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_quest_display.h"

namespace {

constexpr int kGripInset = 15;
constexpr int kTitleMsg = 1317;
constexpr int kLabelMsg = 2019;
constexpr int kDetailMsg = 61;
constexpr int kWheelRows = 3;
constexpr int kBorderTop = 99;
constexpr int kBorderStep = 8;
constexpr COLORREF kSelectedFill = 0xC8C8C8;
constexpr COLORREF kActiveShadow = 0x969696;
constexpr COLORREF kActiveText = 0x000000;
constexpr COLORREF kInactiveShadow = 0xC8C8C8;
constexpr COLORREF kInactiveText = 0x464646;
// The saved rectangle's defaults.
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 120;
constexpr int kDefaultWidth = 280;
constexpr int kDefaultHeight = 200;

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }

UIBitmapButton* MakeButton(UIWindow& parent, const char* base, int x, int y, int id) {
    auto* button = new UIBitmapButton();
    const std::string name = UIPath(base);
    // Looks 0, 1 and 2 are the plain, _a and _b bitmaps. They are set before Create because the
    // button takes its size from the largest one.
    button->SetBitmapName((name + ".bmp").c_str(), 0);
    button->SetBitmapName((name + "_a.bmp").c_str(), 1);
    button->SetBitmapName((name + "_b.bmp").c_str(), 2);
    button->Create(std::max(1, button->GetLargestWidth()), std::max(1, button->GetLargestHeight()));
    button->Move(x, y);
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

// With the framework's rule too: no entry smaller than the window can be (an empty
// layout would give a 248 x 166 window in the corner).
bool IsRectValid(const UIWindowRect& r) {
    // The height is checked through orgHeight because h may be the title-bar height of a minimized
    // window. The screen limits use h, the height actually shown.
    return r.w >= 248 && r.orgHeight >= 166 && r.x >= 0 && r.x <= ModeScreenWidth() - r.w && r.y >= 0 &&
           r.y <= ModeScreenHeight() - r.h && r.curTab >= 0 && r.curTab <= 2;
}

void ResetRect(UIWindowRect& r) {
    r.x = kDefaultX;
    r.y = kDefaultY;
    r.w = kDefaultWidth;
    r.h = kDefaultHeight;
    // Equal to h, so BindRect opens a reset window at full height instead of minimizing it.
    r.orgHeight = kDefaultHeight;
    r.curTab = 0;
    r.show = 0;
}

void MoveIf(UIWindow* window, int x, int y) {
    if (window != nullptr) {
        window->Move(x, y);
    }
}

} // namespace

UIQuestWnd::UIQuestWnd() = default;

UIQuestWnd::~UIQuestWnd() = default;

bool UIQuestWnd::NeedsFrameRefresh() { return true; }

// Just the value 1 counts as active; any other value puts the quest among the inactive ones.
bool UIQuestWnd::IsActiveQuest(const SQuestHuntEntry& quest) { return quest.active == 1; }

std::vector<const SQuestHuntEntry*> UIQuestWnd::TabQuests(int tab) {
    std::vector<const SQuestHuntEntry*> quests;
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        // Tab 2 takes every quest, tab 0 the active ones and tab 1 the inactive ones: with tab 1
        // the left side is false, so only a quest that is not active compares equal.
        if (tab == 2 || (tab == 0) == IsActiveQuest(quest)) {
            // The pointers refer into g_gameState.m_questList, so a result must not be held across
            // a change to that list.
            quests.push_back(&quest);
        }
    }
    return quests;
}

// Uses the title from the display table, or the id and active value as plain text when the entry
// has none.
std::string UIQuestWnd::GetRowText(const SQuestHuntEntry& quest) {
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(quest.questId);
    if (entry.title.has_value()) {
        return *entry.title;
    }
    return "ID=" + std::to_string(quest.questId) + " , active=" + std::to_string(quest.active);
}

void UIQuestWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    StoreWindowRect(m_rect, *this);
    // The full height is saved beside the current one; a difference between the two is how
    // BindRect recognizes a minimized window.
    m_rect->orgHeight = m_restoreHeight;
    m_rect->curTab = m_tab;
}

void UIQuestWnd::OnCreate(int width, int height) {
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIPath("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);
    m_tabs = new UITab();
    m_tabs->m_pictureSet = 2;
    m_tabs->Create(20, 94);
    m_tabs->Move(0, kGridTop);
    AddChild(m_tabs);
    // Selects the first tab; BindRect sends the same message with the saved tab number.
    m_tabs->SendMsg(this, UIM_DRAG_BEGIN, 0, 0, 0, 0);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, kGridTop, UIScrollBar::kVertical, height - 46);
    AddChild(m_scrollBar);
    m_baseButton = AddBaseButton();
    m_minimizeButton = AddMinimizeButton("Ctrl+U", 0);
    m_closeButton = AddCloseButton("Alt+U", 0);
    m_viewButton = MakeButton(*this, "btn_view", width - 107, height - 24, CMD_OK);
    m_closeButton2 = MakeButton(*this, "btn_close", width - 61, height - 24, CMD_CLOSE);
    m_questDisplayCheck = new UICheckBox();
    m_questDisplayCheck->SetBitmaps(UIPath("basic_interface\\grp_online.bmp").c_str(),
                                    UIPath("basic_interface\\grp_offline.bmp").c_str());
    m_questDisplayCheck->Create(100, 20);
    m_questDisplayCheck->SetCheckQuiet(1);
    m_questDisplayCheck->SetId(CMD_QUEST_DISPLAY);
    m_questDisplayCheck->Move(20, height - 38);
    AddChild(m_questDisplayCheck);
    m_questDisplayLabel = new UIStaticText();
    m_questDisplayLabel->Create(90, 15);
    m_questDisplayLabel->SetText(MsgStr(kLabelMsg), 0);
    m_questDisplayLabel->Move(37, height - 34);
    AddChild(m_questDisplayLabel);
    m_restoreHeight = height;
    m_rowCount = (height - kRowHeight) / kRowHeight;
    m_columnCount = 1;
    // Sent last because the refresh needs the scroll bar and m_rowCount.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIQuestWnd::OnDestroy() {}

// ---- the list ----

void UIQuestWnd::UpdateQuestScroll() {
    if (m_scrollBar == nullptr) {
        return;
    }
    const int count = static_cast<int>(TabQuests(m_tab).size());
    int excess = count - m_rowCount;
    if (excess < 0) {
        m_scrollNeeded = 0;
        excess = 0;
    } else {
        m_scrollNeeded = count != m_rowCount ? 1 : 0;
    }
    if (m_scrollNeeded != 0) {
        m_scrollBar->SetRange(excess, m_rowCount, count);
        // The upper bound is positive here, since m_scrollNeeded is set only when there are more
        // quests than rows; std::clamp requires ordered bounds.
        m_firstRow = std::clamp(m_firstRow, 0, count - m_rowCount);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_rowCount, count);
    }
    m_scrollBar->Invalidate();
}

// Accepts any row number, because UpdateQuestScroll limits it, and returns the distance really
// moved. From row 5 with a maximum of 6, a request for row 9 ends at 6 and returns 1.
int UIQuestWnd::ScrollRows(int firstRow) {
    const int old = m_firstRow;
    m_firstRow = firstRow;
    UpdateQuestScroll();
    Invalidate();
    return m_firstRow - old;
}

const SQuestHuntEntry* UIQuestWnd::PickQuest(int y) const {
    if (g_gameState.m_questList.empty()) {
        return nullptr;
    }
    // The visible row is clamped before m_firstRow is added, so a point above the list gives the
    // first visible row and one below it the last. The result still has to be checked, as the tab
    // may hold fewer quests than there are rows.
    const int row = std::min(std::max(0, (y - kFirstRowY) / kRowHeight), m_rowCount - 1) + m_firstRow;
    const std::vector<const SQuestHuntEntry*> quests = TabQuests(m_tab);
    if (row < 0 || row >= static_cast<int>(quests.size())) {
        return nullptr;
    }
    return quests[static_cast<std::size_t>(row)];
}

// ---- size ----

void UIQuestWnd::ResizeList(int requestedWidth, int requestedHeight) {
    const int width = SnapWidth(requestedWidth);
    // The height is limited to 180 to 380, cut down to a whole number of rows, and then 6 pixels
    // are added.
    const int height = kRowHeight * (std::min(std::max(requestedHeight, 180), 380) / kRowHeight) + 6;
    if (width != m_w || height != m_h) {
        Resize(width, height);
        // Uses the same formula as OnCreate and must precede UpdateQuestScroll, which reads it.
        m_rowCount = (height - kRowHeight) / kRowHeight;
        MoveIf(m_resizer, width - kGripInset, height - kGripInset);
        if (m_scrollBar != nullptr) {
            m_scrollBar->Move(width - kGripInset, kGridTop);
            m_scrollBar->Resize(m_scrollBar->GetWidth(), height - 46);
        }
        UpdateQuestScroll();
        Invalidate();
        MoveIf(m_baseButton, 3, 3);
        MoveIf(m_minimizeButton, width - 28, 3);
        MoveIf(m_closeButton, width - 14, 3);
        MoveIf(m_viewButton, width - 107, height - 24);
        MoveIf(m_closeButton2, width - 61, height - 24);
        MoveIf(m_questDisplayCheck, 20, height - 38);
        MoveIf(m_questDisplayLabel, 37, height - 34);
    }
    // Any resize through here defines the height that a minimized window returns to, even if the
    // size did not change.
    m_restoreHeight = m_h;
    g_windowMgr.UpdateSnapRect(this);
}

void UIQuestWnd::ToggleMinimize() {
    // Taken before Resize, since the docked windows are shifted by the difference between the new
    // and old heights. Minimizing makes that difference negative.
    const int oldHeight = m_h;
    int height = kTitleHeight;
    if (m_h == kTitleHeight) {
        height = m_restoreHeight;
    } else {
        // Remembers the full height when shrinking; the other branch reads it to grow back.
        m_restoreHeight = m_h;
    }
    Resize(m_w, height);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (height != oldHeight) {
        g_snapMgr.ShiftDockedChain(this, 0, height - oldHeight, 3);
    }
}

// Keeps the caller's rectangle by pointer and applies it in a fixed order: full size, tab,
// minimized state, position. An invalid rectangle is overwritten with the defaults in place. Null
// just detaches the window from its saved layout.
void UIQuestWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsRectValid(*rect)) {
        ResetRect(*rect);
    }
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->orgHeight, 0);
    // Set before the refresh below, which counts the quests of m_tab.
    m_tab = rect->curTab;
    if (m_tabs != nullptr) {
        m_tabs->SendMsg(this, UIM_DRAG_BEGIN, rect->curTab, 0, 0, 0);
    }
    Invalidate();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    if (rect->h != rect->orgHeight) {
        // CMD_MINIMIZE is a toggle. It shrinks the window here because the resize above has just
        // given it its full height.
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
    Move(rect->x, rect->y);
}

// ---- commands ----

void UIQuestWnd::OpenDetail() {
    // Quest ids start above 0, so this also covers the case where nothing has been selected yet.
    if (m_selectedQuest <= 0) {
        return;
    }
    if (UIWindow* detail = g_windowMgr.MakeWindow(WID_QUESTDETAILWND)) {
        detail->SendMsg(this, kDetailMsg, m_selectedQuest, 0, 0, 0);
    }
}

void UIQuestWnd::SwitchQuestDisplay() {
    // Off when the tracker is open, on when it is not; the flag follows.
    UIQuestDisplay::SetShown(g_windowMgr.GetWindow(WID_QUESTDISPLAY) != nullptr ? 0 : 1);
}

int UIQuestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: OpenDetail(); break;
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_QUESTWND); break;
        case CMD_MINIMIZE: ToggleMinimize(); break;
        case CMD_QUEST_DISPLAY: SwitchQuestDisplay(); break;
        default: break;
        }
        return 0;
    case UIM_VSCROLL: return ScrollRows(m_firstRow + static_cast<int>(a));
    // A page is one row less than the visible count, so one row stays in view. With 4 rows showing
    // 4 to 7, page down continues at 7.
    case UIM_PAGEUP: return ScrollRows(m_firstRow - m_rowCount + 1);
    case UIM_PAGEDOWN: return ScrollRows(m_firstRow + m_rowCount - 1);
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ResizeList(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_TAB_CHANGED:
        // Limited to the three tabs that TabQuests distinguishes; StoreInfo saves this value and
        // IsRectValid accepts only 0 to 2.
        m_tab = std::clamp(static_cast<int>(a), 0, 2);
        Invalidate();
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    case UIM_REFRESHITEMS:
        Invalidate();
        UpdateQuestScroll();
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- mouse ----

void UIQuestWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (const SQuestHuntEntry* quest = PickQuest(y)) {
        m_selectedQuest = quest->questId;
        Invalidate();
    }
}

// Acts on the current selection, not on the point that was clicked.
void UIQuestWnd::OnLBtnDblClk(int, int) { OpenDetail(); }

void UIQuestWnd::OnMouseHover(int, int) {}

// Sends the server a request to switch the quest under the pointer and selects it. The local
// active flag is not changed here, so the row keeps its colour and tab until the quest list itself
// is updated.
void UIQuestWnd::OnRBtnDown(int, int y) {
    const SQuestHuntEntry* quest = PickQuest(y);
    if (quest == nullptr) {
        return;
    }
    CByteWriter packet;
    packet.U16(static_cast<std::uint16_t>(kTogglePacket));
    packet.U32(static_cast<std::uint32_t>(quest->questId));
    // Carries the wanted state, the opposite of the present one.
    packet.U8(IsActiveQuest(*quest) ? 0 : 1);
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    // Pads with zeros up to the size registered for this packet and never cuts it short. The
    // fields take 2 + 4 + 1 = 7 bytes; a registered size of -1 becomes 0 and leaves those 7.
    bytes.resize(
        std::max(bytes.size(), static_cast<std::size_t>(std::max(0, CConnection::GetPacketSize(kTogglePacket)))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
    m_selectedQuest = quest->questId;
    Invalidate();
}

// ---- drawing ----

void UIQuestWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    if (m_h == kTitleHeight) {
        return;
    }
    if (m_h > 120) {
        const CBitmapRes* left = LoadUIBitmap(UIPath("basic_interface\\itemwin_left.bmp"));
        // Rounded up so the border reaches its full length: a window 200 high needs (80 + 7) / 8 =
        // 10 pieces, covering 99 to 179.
        const int pieces = (m_h - 120 + kBorderStep - 1) / kBorderStep;
        for (int i = 0; i < pieces; ++i) {
            DrawBitmap(0, kBorderTop + kBorderStep * i, left, false);
        }
    }
    DrawGridFrame(false, 2);
    // Clears the list area down to 21 pixels above the bottom edge. The rows are drawn afterwards,
    // or this fill would cover them.
    FillRect(kGridLeft, kGridTop, m_w - kGridLeft, m_h - 21 - kGridTop, SkinChipColor(2, 2));
    DrawQuestRows();
}

void UIQuestWnd::DrawQuestRows() {
    const std::vector<const SQuestHuntEntry*> quests = TabQuests(m_tab);
    for (int r = 0; r < m_rowCount; ++r) {
        const int index = m_firstRow + r;
        if (index < 0 || index >= static_cast<int>(quests.size())) {
            // Past the last quest the remaining rows stay blank.
            break;
        }
        const SQuestHuntEntry& quest = *quests[static_cast<std::size_t>(index)];
        const int y = kFirstRowY + kRowHeight * r;
        const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(quest.questId);
        // The picture needs both a title and an image name, so a row showing the fallback text has
        // no picture.
        if (entry.title.has_value() && entry.imageName.has_value()) {
            DrawBitmap(kGridLeft, y, LoadUIBitmap(CGameState::FormatItemBmpPath(*entry.imageName)), true);
        }
        const std::string text = GetRowText(quest);
        // Compared by id, so the highlight follows the quest through scrolling and tab changes.
        if (quest.questId == m_selectedQuest) {
            FillRect(88, y - 2, m_w - 110, kRowHeight, kSelectedFill);
        }
        const bool active = IsActiveQuest(quest);
        // The shadow goes one pixel right and down and is drawn first, so the text itself lies on
        // top.
        TextOut(101, y + 1, text.c_str(), 0, 0, 12, active ? kActiveShadow : kInactiveShadow);
        TextOut(100, y, text.c_str(), 0, 0, 12, active ? kActiveText : kInactiveText);
    }
}
