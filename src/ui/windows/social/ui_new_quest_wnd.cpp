/*
 * Runs the quest window: a row of tabs over list pages, an info page and a start page. OnCreate
 * builds them all as hidden children, and a tab message only changes m_currentTab and asks for a
 * redraw; OnDraw then paints the frame and shows the pages that belong to the tab. BindRect
 * receives a layout record from outside and keeps its address, and StoreInfo later writes the
 * window's position and size back through it. OnCreate has to run before drawing and tab handling,
 * because ShowCurrentPages uses the pages without null checks.
 */
#include "ui/windows/social/ui_new_quest_wnd.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_quest_display.h"
#include "ui/windows/social/ui_quest_fild_main.h"
#include "ui/windows/social/ui_quest_info_wnd.h"
#include "ui/windows/social/ui_quest_list_wnd.h"

namespace {

// The titles are consecutive messages: tab 0 takes 2184, tab 1 takes 2185 and so on.
constexpr int kFirstTabMsg = 2184;
constexpr int kLabelMsg = 2019;
constexpr int kTabHeight = 17;
constexpr int kDragBand = 17;
constexpr int kListWidth = 192;
constexpr int kPageHeight = 370;
constexpr int kInfoWidth = 383;
constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kBodyColour = 0xFFFFFF;
constexpr DWORD kOutlineColour = 0xC3C3C3;
constexpr int kCurrentTabColour = 0xE1E7FC;
constexpr int kOtherTabColour = static_cast<int>(0xFFFFFFFF);
// The layout record's defaults and its check.
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 120;
constexpr int kDefaultWidth = 280;
constexpr int kDefaultHeight = 200;
// The tree pages come first: filling them records the quest names that pages 0 and 1 read.
constexpr int kPageOrder[UINewQuestWnd::kListPages] = {2, 3, 4, 5, 0, 1};

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }
// The frame pieces; LoadUIBitmap resolves them.
std::string FramePiece(const char* name) { return UIPath(std::string("basic_interface\\") + name); }
// A missing bitmap counts as 0 wide, and below as 0 high, so DrawFrame can work out positions
// without testing each piece.
int BitmapWidth(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetWidth() : 0; }
int BitmapHeight(const CBitmapRes* bitmap) { return bitmap != nullptr ? bitmap->GetHeight() : 0; }

// The whole window must lie on the screen: at 1024 wide, a width of 280 allows x from 0 to 744. A
// window larger than the screen fails at every position.
bool IsRectValid(const UIWindowRect& r, int screenW, int screenH) {
    return r.x >= 0 && r.x <= screenW - r.w && r.y >= 0 && r.y <= screenH - r.h && r.curTab >= 0 && r.curTab <= 2;
}

// This overwrites the caller's record itself, so the rejected values are gone afterwards.
void ResetRect(UIWindowRect& r) {
    r.x = kDefaultX;
    r.y = kDefaultY;
    r.w = kDefaultWidth;
    r.h = kDefaultHeight;
    r.orgHeight = kDefaultHeight;
    r.curTab = 0;
    r.show = 0;
}

} // namespace

UINewQuestWnd::UINewQuestWnd() {
    for (int i = 0; i < kTabCount; ++i) {
        m_tabTitles[i] = MsgStr(kFirstTabMsg + i);
    }
}

UINewQuestWnd::~UINewQuestWnd() = default;

bool UINewQuestWnd::NeedsFrameRefresh() { return true; }

// Null comes back for a tab without a list page, and also for a valid tab whose page has not been
// made yet.
UIQuestListWnd* UINewQuestWnd::GetListPage(int tab) const {
    return tab >= 0 && tab < kListPages ? m_listPages[tab] : nullptr;
}

void UINewQuestWnd::OnCreate(int width, int height) {
    m_tabs = new UITabControl();
    m_tabs->Setup(UITabControl::kTop, kTabHeight, 10, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabs->Move(38, 0);
    AddChild(m_tabs);
    // The tab control's height is used as the left inset of pages and frame. OnDraw takes the same
    // value, so the two stay aligned.
    const int left = m_tabs->GetHeight();
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, kGridTop, UIScrollBar::kVertical, height - 46);
    AddChild(m_scrollBar);
    m_baseButton = AddBaseButton();
    if (m_baseButton != nullptr) {
        m_baseButton->Move(22, 5);
    }
    m_closeButton = AddCloseButton("Alt+U", 0);
    MakeBottomCloseButton();
    // Gives ToggleMinimize a height to go back to before the first minimizing.
    m_restoreHeight = height;
    // The division rounds down, so a height of 410 gives 370 / 40 = 9 rows.
    m_rowCount = (height - 40) / 40;
    for (const std::string& title : m_tabTitles) {
        m_tabs->AddTab(title.c_str(), "");
    }
    // The tab control keeps its own selection while the drawing reads m_currentTab, so both are
    // set to 0 here.
    m_tabs->SelectTab(0);
    m_currentTab = 0;
    MakeListPages(left);
    m_infoPage = new UIQuestInfoWnd();
    m_infoPage->Setup(kInfoWidth, kPageHeight);
    m_infoPage->Move(213, m_pageTop);
    m_infoPage->SetShow(0);
    AddChild(m_infoPage);
    m_startPage = new UIQuestFildMain();
    m_startPage->Setup(574, 367);
    m_startPage->Move(left + 4, m_pageTop + 2);
    m_startPage->SetShow(0);
    AddChild(m_startPage);
    MakeDisplayCheck();
    // The separate quest display follows the stored setting as soon as this window is built.
    if (g_gameState.m_showQuestDisplay != 0) {
        g_windowMgr.MakeWindow(WID_QUESTDISPLAY);
    } else {
        g_windowMgr.DeleteWindow(WID_QUESTDISPLAY);
    }
}

void UINewQuestWnd::MakeBottomCloseButton() {
    m_bottomCloseButton = new UIBitmapButton();
    m_bottomCloseButton->SetBitmapName(UIPath("btn_close.bmp").c_str(), 0);
    m_bottomCloseButton->SetBitmapName(UIPath("btn_close_a.bmp").c_str(), 1);
    m_bottomCloseButton->SetBitmapName(UIPath("btn_close_b.bmp").c_str(), 2);
    // At least one pixel each way, even when no picture could be loaded.
    m_bottomCloseButton->Create(std::max(1, m_bottomCloseButton->GetLargestWidth()),
                                std::max(1, m_bottomCloseButton->GetLargestHeight()));
    m_bottomCloseButton->Move(m_w - 61, m_h - 24);
    m_bottomCloseButton->SetId(CMD_CLOSE);
    AddChild(m_bottomCloseButton);
}

void UINewQuestWnd::MakeListPages(int left) {
    // Pages are stored by page number and not by creation order: the first one made is page 2 and
    // goes to m_listPages[2]. The order table must name each page once, or ShowCurrentPages would
    // meet a null entry.
    for (int page : kPageOrder) {
        auto* list = new UIQuestListWnd();
        list->Setup(kListWidth, kPageHeight, page);
        list->Move(left + 3, m_pageTop);
        list->SetShow(0);
        AddChild(list);
        // Refresh has to run inside this loop, page by page, for the order to have its effect.
        list->Refresh();
        m_listPages[page] = list;
    }
}

void UINewQuestWnd::MakeDisplayCheck() {
    m_displayCheck = new UICheckBox();
    m_displayCheck->SetBitmaps(UIPath("basic_interface\\grp_leader.bmp").c_str(),
                               UIPath("basic_interface\\grp_stun.bmp").c_str());
    m_displayCheck->Create(100, 20);
    m_displayCheck->Move(40, m_h - 28);
    m_displayCheck->SetId(CMD_QUEST_DISPLAY);
    AddChild(m_displayCheck);
    m_displayLabel = new UIStaticText();
    m_displayLabel->Create(90, 15);
    m_displayLabel->SetText(MsgStr(kLabelMsg), 0);
    m_displayLabel->Move(57, m_h - 24);
    AddChild(m_displayLabel);
}

void UINewQuestWnd::StoreInfo() {
    // Without a bound record there is nowhere to save to, and the layout is dropped.
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
    // While the window is minimized m_h is only the title height, so the full height is saved
    // separately.
    m_rect->orgHeight = m_restoreHeight;
    // The tab number from BindRect goes back unchanged; the tab now open is not what gets saved.
    m_rect->curTab = m_carriedTab;
}

// ---- pages ----

void UINewQuestWnd::ShowQuestInfo(int questId) {
    if (m_infoPage != nullptr) {
        m_infoPage->ShowQuest(questId, false);
    }
}

void UINewQuestWnd::RebuildCurrentList() {
    // On a tab without a list page this does nothing.
    if (UIQuestListWnd* page = GetListPage(m_currentTab)) {
        page->RebuildRows();
    }
}

void UINewQuestWnd::RefreshPages() {
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // Of the list pages only page 0 is filled again here.
    if (m_listPages[0] != nullptr) {
        m_listPages[0]->Refresh();
    }
    if (m_infoPage != nullptr) {
        m_infoPage->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

void UINewQuestWnd::ShowCurrentPages() {
    // Everything is hidden first, so whichever tab was open before, one list page at most stays
    // visible.
    for (UIQuestListWnd* page : m_listPages) {
        page->SetShow(0);
    }
    if (m_currentTab == kStartTab) {
        m_infoPage->SetShow(0);
        m_startPage->SetShow(1);
    } else {
        m_startPage->SetShow(0);
        // Each tab except kStartTab has to have a list page under its own number.
        m_listPages[m_currentTab]->SetShow(1);
        m_infoPage->SetShow(1);
    }
}

// ---- commands ----

void UINewQuestWnd::ToggleMinimize() {
    const int oldHeight = m_h;
    int height = kTitleHeight;
    // The height itself tells whether the window is minimized; there is no separate flag that
    // could disagree with it.
    if (m_h == kTitleHeight) {
        height = m_restoreHeight;
    } else {
        m_restoreHeight = m_h;
    }
    Resize(m_w, height);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (height != oldHeight) {
        // Docked windows move by the difference, which is negative when this window shrinks, so
        // they follow its lower edge. The old height therefore has to be read before Resize.
        g_snapMgr.ShiftDockedChain(this, 0, height - oldHeight, 3);
    }
}

void UINewQuestWnd::SwitchQuestDisplay() {
    UIQuestDisplay::SetShown(m_displayCheck != nullptr ? m_displayCheck->GetCheck() : 0);
}

void UINewQuestWnd::BindRect(UIWindowRect* rect) {
    // Only the address is kept, so the record must outlive the window or be unbound with null.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // On a screen 1024 wide, a saved x of 900 with a width of 280 is past the limit of 744, and
    // the whole record returns to its defaults, not just x.
    if (!IsRectValid(*rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight())) {
        ResetRect(*rect);
    }
    m_carriedTab = rect->curTab;
    if (m_displayCheck != nullptr) {
        m_displayCheck->SetCheckQuiet(g_gameState.m_showQuestDisplay != 0 ? 1 : 0);
        m_displayCheck->Invalidate();
    }
    Invalidate();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // Only the position is applied here; the record's width and height serve the check above.
    Move(rect->x, rect->y);
}

// The window has no rows of its own: the outer bar's range stays empty.
int UINewQuestWnd::ScrollOuter(int first) {
    const int before = m_firstRow;
    (void)first;
    m_firstRow = 0;
    m_scrollNeeded = 0;
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetRange(0, m_rowCount, 0);
        m_scrollBar->SetPos(0);
        m_scrollBar->Invalidate();
    }
    if (m_firstRow != before) {
        Invalidate();
    }
    // The result is the change of the first row, which is 0 when the window already stood at row
    // 0.
    return m_firstRow - before;
}

int UINewQuestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_NEWQUESTWND); break;
        case CMD_MINIMIZE_TOGGLE: ToggleMinimize(); break;
        case CMD_QUEST_DISPLAY: SwitchQuestDisplay(); break;
        default: break;
        }
        return 0;
    case UIM_VSCROLL: return ScrollOuter(m_firstRow + static_cast<int>(a));
    case UIM_PAGEUP: return ScrollOuter(m_firstRow - (m_rowCount - 1));
    case UIM_PAGEDOWN: return ScrollOuter(m_firstRow + (m_rowCount - 1));
    case UIM_TAB_CHANGED:
        // The clamp keeps m_currentTab a valid index for the titles and tab colours that OnDraw
        // looks up without a check.
        m_currentTab = std::clamp(static_cast<int>(a), 0, kTabCount - 1);
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    case UIM_REFRESHITEMS:
        Invalidate();
        ScrollOuter(m_firstRow);
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_REFRESHQUESTPAGE:
        // Only pages 0 and 1 can be refilled by this message; other numbers are ignored.
        if (a == 0 || a == 1) {
            m_listPages[a]->Refresh();
            m_listPages[a]->Invalidate();
        }
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- mouse and frame step ----

void UINewQuestWnd::OnLBtnDown(int x, int y) {
    // Presses at y 0 to 16 reach the frame's handling; lower ones stop here.
    if (y < kDragBand) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UINewQuestWnd::OnProcess() {
    // The start page gets its frame step from here only while it is shown.
    if (m_startPage != nullptr && m_startPage->GetShow() != 0) {
        m_startPage->OnProcess();
    }
}

// ---- drawing ----

void UINewQuestWnd::DrawFrame(int left) {
    // The order matters: the key colour fills everything, then come the body, the outlines and the
    // bars, each over the one before. The strip left of the inset keeps the key colour.
    ClearDC(kColourKey);
    FillRect(left, m_pageTop, m_w - left, m_h - m_bottomMargin - m_pageTop, kBodyColour);
    DrawRoundBox(left, 0, m_w - left, m_h, kOutlineColour);
    DrawRoundBox(left + 2, 2, m_w - left - 4, m_h - 4, kOutlineColour);
    const CBitmapRes* upLeft = LoadUIBitmap(FramePiece("skill_upbar_left.bmp"));
    const CBitmapRes* upRight = LoadUIBitmap(FramePiece("skill_upbar_right.bmp"));
    const CBitmapRes* upMid = LoadUIBitmap(FramePiece("skill_upbar_mid.bmp"));
    DrawBitmap(left, 0, upLeft, true);
    DrawBitmap(m_w - BitmapWidth(upRight), 0, upRight, true);
    // The pieces are 5 pixels apart between two 12 pixel ends, and adding 4 rounds up. With m_w
    // 600 and left 17, the gap of 559 takes 112 pieces, which cover 560.
    for (int i = 0; i < (m_w - left - 24 + 4) / 5; ++i) {
        DrawBitmap(left + 12 + 5 * i, 0, upMid, true);
    }
    const CBitmapRes* botLeft = LoadUIBitmap(FramePiece("skill_botbar_left.bmp"));
    const CBitmapRes* botRight = LoadUIBitmap(FramePiece("skill_botbar_right.bmp"));
    const CBitmapRes* botMid = LoadUIBitmap(FramePiece("skill_botbar_mid.bmp"));
    DrawBitmap(left, m_h - BitmapHeight(botLeft), botLeft, true);
    DrawBitmap(m_w - BitmapWidth(botRight), m_h - BitmapHeight(botRight), botRight, true);
    // The minimum of 1 prevents a division by zero when the bitmap is missing.
    const int midWidth = std::max(1, BitmapWidth(botMid));
    for (int i = 0; i < (m_w - left - 24 + midWidth - 1) / midWidth; ++i) {
        DrawBitmap(left + 12 + 5 * i, m_h - BitmapHeight(botMid), botMid, true);
    }
}

void UINewQuestWnd::OnDraw() {
    const int left = m_tabs != nullptr ? m_tabs->GetHeight() : 0;
    DrawFrame(left);
    if (m_tabs != nullptr) {
        // All tabs are reset at each draw, so the tab that was open before loses its highlight.
        m_tabs->m_tabColors.assign(kTabCount, kOtherTabColour);
        m_tabs->m_tabColors[static_cast<std::size_t>(m_currentTab)] = kCurrentTabColour;
        m_tabs->Invalidate();
    }
    const std::string& title = m_tabTitles[m_currentTab];
    // White goes first, one pixel right and down, so the black title lies over it.
    TextOut(41, 6, title.c_str(), 0, 0, 12, 0xFFFFFF);
    TextOut(40, 5, title.c_str(), 0, 0, 12, 0x000000);
    // Page visibility is settled at this point, so a tab change shows its pages with the next draw
    // and not at once.
    ShowCurrentPages();
}
