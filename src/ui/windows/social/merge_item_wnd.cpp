/*
 * Shows inventory entries offered for merging as a scrolling grid of icons with check boxes, and
 * sends the checked ones to the server. SetCandidates makes one box per entry and stores the
 * inventory index in m_notifyId; item data is looked up from the game state when needed. SnapSize
 * turns the window size into whole cells and UpdateScroll fits the scroll range to them, so both
 * follow a change of size or list. Drawing also decides which boxes are live: DrawItems enables
 * those in view and greys the rest. A merge result arrives as UIM_UPDATE and goes to
 * ApplyMergeResult.
 */
#include "ui/windows/social/merge_item_wnd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr std::uint16_t kMergeRequest = 0x096E;
constexpr std::uint16_t kMergeCancel = 0x0974;
constexpr DWORD kRed = 0x0000FF;
constexpr int kTitleHeight = 16;
constexpr int kBodyTop = 17;
// Radius and centre, measured from a cell's top left corner, bound the round area HitTestCell
// accepts.
constexpr int kIconRadius = 10;
constexpr int kIconCentreX = 15;
constexpr int kIconCentreY = 12;

bool CtrlHeld() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

// The inventory holds an entry at this index.
bool InInventory(const SItemRecord& item) { return item.count > 0 && item.GetItemId() != 0; }

// Whole cells for a length: the inner length for n cells, clamped to [low, high] cells.
int SnapLength(int cells, int low, int high, int margin) {
    return std::clamp(cells, low, high) * CMergeItemWnd::kCell + margin;
}

} // namespace

// ---- creation and size ----

void CMergeItemWnd::OnCreate(int width, int height) {
    m_okButton = AddStateButton(*this, UIFile("btn_ok"), 0, 0, CMD_OK);
    m_cancelButton = AddStateButton(*this, UIFile("btn_cancel"), 0, 0, CMD_CANCEL);
    m_closeButton = AddCloseButton(nullptr, 0);
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(1, 1, UIScrollBar::kVertical, 1);
    AddChild(m_scrollBar);
    // Comes after the controls exist, because the Resize it can lead to places them.
    SnapSize(width, height);
}

void CMergeItemWnd::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    // The null tests here let Resize run before OnCreate has made the controls.
    if (m_okButton != nullptr) {
        m_okButton->Move(width - 110, height - 25);
    }
    if (m_cancelButton != nullptr) {
        m_cancelButton->Move(width - 60, height - 25);
    }
    if (m_closeButton != nullptr) {
        m_closeButton->Move(width - 14, 3);
    }
    if (m_resizer != nullptr) {
        m_resizer->Move(width - 15, height - 15);
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->Move(width - 15, 17);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - 38);
    }
    // The column count can still be that of the old size here; SnapSize counts the cells anew and
    // calls UpdateScroll again.
    UpdateScroll();
}

// A 5 x 3 grid below 5 columns or 3 rows, 10 x 6 beyond; whole cells between.
void CMergeItemWnd::SnapSize(int width, int height) {
    if (height <= 0) {
        return;
    }
    // The frame around the cells takes 20 pixels of width (10 + 10) and 50 of height (20 + 30).
    // The same sums are subtracted when cells are counted below, so those divisions come out even.
    // Room for 12 columns and 2 rows becomes 10 columns and 3 rows.
    const int innerWidth = SnapLength((width - 20) / kCell, 5, 10, 10);
    const int innerHeight = SnapLength((height - 50) / kCell, 3, 6, 20);
    // Resize is skipped when the size already fits, but the counts and the scroll range are
    // refreshed either way; SetCandidates relies on that.
    if (innerWidth + 10 != m_w || innerHeight + 30 != m_h) {
        Resize(innerWidth + 10, innerHeight + 30);
    }
    m_columns = (m_w - 20) / kCell;
    m_visibleRows = (m_h - 50) / kCell;
    m_visibleCells = m_columns * m_visibleRows;
    UpdateScroll();
    g_windowMgr.UpdateSnapRect(this);
}

void CMergeItemWnd::UpdateScroll() {
    // Resize can get here before the bar exists, and the division below needs a column count above
    // zero.
    if (m_scrollBar == nullptr || m_columns <= 0) {
        return;
    }
    // For example, 17 candidates in 5 columns give 3 + 1 = 4 rows; with 3 rows visible, the first
    // row can be 0 or 1.
    int totalRows = m_candidateCount / m_columns;
    if (totalRows > 0) {
        ++totalRows;
    }
    int largest = totalRows - m_visibleRows;
    if (largest <= 0) {
        m_firstRow = 0;
        largest = 0;
    } else {
        // Pulls back a first row that a scroll step or a larger window has put past the end.
        m_firstRow = std::clamp(m_firstRow, 0, largest);
    }
    m_maxFirstRow = largest;
    m_scrollBar->SetRange(largest, m_visibleRows, totalRows);
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
}

// ---- candidates ----

// A second list while the window is open takes the place of the first.
void CMergeItemWnd::SetCandidates(const std::uint16_t* indexes, int count) {
    for (UICheckBox* box : m_boxes) {
        RemoveChild(box, true);
    }
    m_boxes.clear();
    m_firstRow = 0;
    m_candidateCount = indexes != nullptr && count > 0 ? count : 0;
    for (int i = 0; i < m_candidateCount; ++i) {
        auto* box = new UICheckBox();
        box->Create(120, 12);
        box->SetBitmaps(UIFile("checkbox_1.bmp").c_str(), UIFile("checkbox_0.bmp").c_str());
        box->Resize(box->GetWidth(), box->GetHeight());
        // The box carries the inventory index, not its place in the list; clicks, balloons and the
        // request all read it from here. The box starts greyed until DrawItems finds its cell in
        // view.
        box->m_notifyId = indexes[i];
        box->m_disabled = 1;
        box->m_notify = 1;
        m_boxes.push_back(box);
        AddChild(box);
    }
    // The size stays the same; the call is there to fit the scroll range to the new number of
    // candidates.
    SnapSize(m_w, m_h);
    Invalidate();
}

UICheckBox* CMergeItemWnd::BoxOfIndex(int index) const {
    for (UICheckBox* box : m_boxes) {
        if (box->m_notifyId == index) {
            return box;
        }
    }
    return nullptr;
}

std::int32_t CMergeItemWnd::GetItemId(int index) { return g_gameState.GetInventoryItem(index).GetItemId(); }

// With Ctrl held the clicked kind becomes the whole selection: checked when the click
// checked its box or some box of the kind is still unchecked, else nothing stays checked.
void CMergeItemWnd::SelectSameItems(int index) {
    if (!CtrlHeld()) {
        return;
    }
    const std::int32_t id = GetItemId(index);
    // The clicked box already has its new state. If three boxes of a kind were checked and the
    // click unchecked one, no test below succeeds, group stays 0 and all are cleared. Had another
    // of them been unchecked, group would become 1 and all three would be checked.
    int group = 0;
    for (const UICheckBox* box : m_boxes) {
        if (GetItemId(box->m_notifyId) != id) {
            continue;
        }
        const bool clicked = box->m_notifyId == index;
        if ((clicked && box->GetCheck() != 0) || (!clicked && box->GetCheck() == 0)) {
            group = 1;
            break;
        }
    }
    // Boxes of rows scrolled out of view are greyed; they follow the selection too.
    for (UICheckBox* box : m_boxes) {
        const int greyed = box->m_disabled;
        box->m_disabled = 0;
        box->SetCheckQuiet(GetItemId(box->m_notifyId) == id ? group : 0);
        box->m_disabled = greyed;
    }
    Invalidate();
}

bool CMergeItemWnd::CollectChecked(std::vector<std::uint16_t>& indexes) const {
    indexes.clear();
    // Boxes scrolled out of view count too, and the indexes keep the order of the list. Fewer than
    // two checked entries give a red chat line and false, so nothing is sent.
    for (const UICheckBox* box : m_boxes) {
        if (box->GetCheck() != 0) {
            indexes.push_back(static_cast<std::uint16_t>(box->m_notifyId));
        }
    }
    if (indexes.size() < 2) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(2170)), kRed, 0, 0);
        return false;
    }
    return true;
}

void CMergeItemWnd::SendMergeRequest() {
    std::vector<std::uint16_t> indexes;
    if (!CollectChecked(indexes)) {
        return;
    }
    CByteWriter packet;
    packet.U16(kMergeRequest);
    // Holds the place of the length, which is patched in at offset 2 once the indexes are written.
    // Three entries give 4 + 3 * 2 = 10 bytes, the header included. The window stays open after
    // sending, unlike in SendCancel.
    packet.U16(0);
    for (const std::uint16_t index : indexes) {
        packet.U16(index);
    }
    packet.PatchU16(2, static_cast<std::uint16_t>(packet.Data().size()));
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

void CMergeItemWnd::SendCancel() {
    // The lower limit of 2 keeps room for the id whatever size the table gives; bytes after the id
    // stay zero. The id goes in low byte first: 0x74, then 0x09.
    std::vector<BYTE> packet(static_cast<std::size_t>(std::max(2, CConnection::GetPacketSize(kMergeCancel))), 0);
    packet[0] = static_cast<BYTE>(kMergeCancel & 0xFF);
    packet[1] = static_cast<BYTE>(kMergeCancel >> 8);
    GetConnection().Send(static_cast<int>(packet.size()), packet.data());
    // Comes last, so no member is used here once the window has been closed.
    g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
}

// The merged entry takes its new count; an index the inventory no longer holds is left.
void CMergeItemWnd::ApplyMergeResult(int index, int count) {
    // A copy, since the record is needed again after the entry has been taken out. With 30 in the
    // entry and a result of 80, the 30 are removed and the record is added back with 80.
    SItemRecord item = g_gameState.GetInventoryItem(index);
    if (!InInventory(item)) {
        return;
    }
    g_gameState.RemoveInventoryCount(index, item.count);
    item.count = count;
    g_gameState.AddInventoryItem(item, true);
}

// ---- mouse ----

int CMergeItemWnd::HitTestCell(int x, int y) const {
    const int cx = x - kGridLeft;
    const int cy = y - kGridTop;
    // Negative offsets must be refused before dividing: integer division rounds toward zero, so a
    // point just left of the grid would count as column 0.
    if (cx < 0 || cy < 0 || m_columns <= 0) {
        return -1;
    }
    const int column = cx / kCell;
    if (column >= m_columns) {
        return -1;
    }
    // Counts cells from the start of the list, not of the view: with 5 columns and m_firstRow 2,
    // column 3 of the second visible row is 3 + (1 + 2) * 5 = 18.
    const int n = column + (cy / kCell + m_firstRow) * m_columns;
    if (n >= m_candidateCount || n >= static_cast<int>(m_boxes.size())) {
        return -1;
    }
    // Only a circle around the icon counts. A point 6 right of and 7 below its centre is about 9.2
    // away and hits; 6 and 8 make exactly 10 and miss.
    const int dx = cx % kCell - kIconCentreX;
    const int dy = cy % kCell - kIconCentreY;
    if (std::sqrt(static_cast<double>(dx * dx + dy * dy)) >= kIconRadius) {
        return -1;
    }
    // Gives the inventory index rather than the cell number, as BoxOfIndex and ShowItemBalloon
    // expect; -1 stands for no hit.
    return m_boxes[static_cast<std::size_t>(n)]->m_notifyId;
}

void CMergeItemWnd::OnLBtnDown(int x, int y) {
    // Rows 0 to 16 belong to the title bar and go to the frame's own handler; the body starts at
    // 17.
    if (y <= kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int index = HitTestCell(x, y);
    UICheckBox* box = index >= 0 ? BoxOfIndex(index) : nullptr;
    if (box == nullptr) {
        return;
    }
    // Must come before SelectSameItems, which reads the clicked box's new state.
    box->SetCheck(box->GetCheck() == 0 ? 1 : 0);
    SelectSameItems(index);
}

void CMergeItemWnd::OnMouseHover(int x, int y) { ShowItemBalloon(x, y, HitTestCell(x, y)); }

void CMergeItemWnd::ShowItemBalloon(int x, int y, int index) {
    if (index < 0) {
        return;
    }
    const SItemRecord item = g_gameState.GetInventoryItem(index);
    CMode* mode = g_modeMgr.GetCurMode();
    if (!InInventory(item) || mode == nullptr) {
        return;
    }
    const std::string text = FormatMsgText(MsgStr(183), {item.GetDisplayName(), item.count});
    // Done only now, because the hit test needed the position relative to the window.
    GetGlobalCoor(x, y);
    mode->ShowBalloonText(text.c_str(), x, y, CGameState::GetItemNameColor(item), 0);
}

void CMergeItemWnd::OnWheel(int delta) {
    if (m_maxFirstRow <= 0) {
        return;
    }
    // Leaves at least one row of the old view visible: 3 visible rows move by 2, and 4 or more
    // move by 3. A negative delta goes down the list.
    const int rows = std::min(m_visibleRows - 1, 3);
    SendMsg(this, UIM_VSCROLL, delta < 0 ? rows : -rows, 0, 0, 0);
}

int CMergeItemWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t) {
    switch (message) {
    // Box notifications carry the inventory index and follow the same Ctrl rule as a click on the
    // icon in OnLBtnDown.
    case UIM_CHECKBOX_NOTIFY: SelectSameItems(static_cast<int>(a)); break;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            SendMergeRequest();
        } else if (a == CMD_CANCEL || a == CMD_CLOSE) {
            SendCancel();
        }
        break;
    case UIM_VSCROLL:
        if (a != 0) {
            // The step is relative and may overshoot either end; UpdateScroll clamps it before the
            // redraw.
            m_firstRow += static_cast<int>(a);
            UpdateScroll();
            Invalidate();
        }
        break;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            SnapSize(static_cast<int>(b), static_cast<int>(c));
        }
        break;
    case UIM_SETCANDIDATES: SetCandidates(reinterpret_cast<const std::uint16_t*>(a), static_cast<int>(b)); break;
    case UIM_UPDATE: ApplyMergeResult(static_cast<int>(a), static_cast<int>(b)); break;
    default: break;
    }
    return 0;
}

// ---- drawing ----

void CMergeItemWnd::DrawItems() {
    std::vector<int> greyed;
    for (UICheckBox* box : m_boxes) {
        // All boxes are greyed first and those in view freed again below; the old states are kept
        // to find the ones that changed.
        greyed.push_back(box->m_disabled);
        box->m_disabled = 1;
    }
    const int first = m_firstRow * m_columns;
    for (int i = 0; i < m_visibleCells; ++i) {
        const int n = first + i;
        // The end of the list ends the pass, while an entry the inventory no longer holds only
        // leaves its own cell without an icon and its box greyed.
        if (n >= m_candidateCount || n >= static_cast<int>(m_boxes.size())) {
            break;
        }
        UICheckBox* box = m_boxes[static_cast<std::size_t>(n)];
        const SItemRecord item = g_gameState.GetInventoryItem(box->m_notifyId);
        if (!InInventory(item)) {
            continue;
        }
        const int x = i % m_columns * kCell + kGridLeft;
        const int y = i / m_columns * kCell + kGridTop;
        box->m_disabled = 0;
        // Scrolling changes which cell a box belongs to, so each box in view is placed anew, 20
        // pixels below the top of its cell.
        box->Move(x, y + 20);
        DrawItemIconWithCount(x + 5, y + 2, item, item.identified != 0, false);
    }
    // A box that changed between greyed and live draws itself anew.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->m_disabled != greyed[i]) {
            m_boxes[i]->Invalidate();
        }
    }
}

void CMergeItemWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawTitleBar(false, FormatMsgText(MsgStr(2169), {}).c_str(), 0);
    FillRect(0, kBodyTop, m_w, m_h - kBodyTop, SkinChipColor(2, 2));
    // Each visible cell gets a slot, filled or not. DrawItems comes afterwards so that the icons
    // lie on top.
    for (int i = 0; i < m_visibleCells; ++i) {
        DrawItemSlotBg(i % m_columns * kCell + kGridLeft, i / m_columns * kCell + kGridTop);
    }
    DrawItems();
    DrawButtonBar(2, 0, 1);
}
