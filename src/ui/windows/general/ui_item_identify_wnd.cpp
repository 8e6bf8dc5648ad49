/*
 * These windows show a scrolling list, let the player pick one entry and hand the choice to the
 * current game mode. UIItemIdentifyWnd supplies the rows, scrolling, hit test, selection and
 * snapshot helpers, and the other lists replace the title, the entries or the answer. Entries
 * arrive one by one as messages, a click sets m_selection, and the OK command turns that index
 * into an item or skill id for the mode. Commands pass through the replay recorder before they
 * act. A snapshot is a run of tagged chunks, which a restore feeds back through a packet handler
 * or the window's own messages.
 */
#include "ui/windows/general/ui_item_identify_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/skill_queries.h"
#include "gamedata/skill_record.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_reader.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kTitleMsg = 521;
constexpr int kScrollBarRight = 15;
constexpr int kScrollBarTop = 34;
constexpr int kScrollBarShorter = 55;
constexpr int kIconX = 8;
constexpr int kNameX = 40;
constexpr int kRowContentTop = 34;
constexpr int kSize = 200;
// Each snapshot opens with its begin tag and ends with begin + 1, here 22300 and 22301, so a
// content tag must not use either number.
constexpr WORD kIdentifyBegin = 22300;
constexpr WORD kIdentifyPacketTag = 22303;
constexpr WORD kIdentifyPacket = 0x177;
constexpr int kCompositionTitleMsg = 522;
constexpr WORD kCompositionBegin = 22350;
constexpr WORD kCompositionPacketTag = 22353;
constexpr WORD kCompositionPacket = 0x17B;
constexpr int kMsgListKind = 34;
constexpr int kArrowListKind = 2;
constexpr WORD kMakingBegin = 22100;
constexpr WORD kMakingItemTag = 22103;
constexpr WORD kMakingKindTag = 22102;
constexpr int kEggTitleMsg = 599;
constexpr int kSpellTitleMsg = 697;

// Low byte first, whatever the machine's byte order: 0x177 is stored as 77 01. Bits above the
// sixteenth are dropped.
void PutU16(std::vector<BYTE>& bytes, int value) {
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

WORD ReadU16(const BYTE* data) { return static_cast<WORD>(data[0] | data[1] << 8); }

} // namespace

// The composition list calls this first and then replaces the title. m_perRow and m_scrollBar must
// be set before UpdateScrollBar, which divides by the one and dereferences the other.
void UIItemIdentifyWnd::OnCreate(int width, int height) {
    m_title = MsgStr(kTitleMsg);
    m_top = 0;
    m_selection = -1;
    m_perRow = 1;
    m_visibleRows = 4;
    m_scrollable = 0;
    m_scrollBar = new UIScrollBar();
    // For a 200 by 200 window the numbers passed are 185, 34 and 145.
    m_scrollBar->Setup(width - kScrollBarRight, kScrollBarTop, UIScrollBar::kVertical, height - kScrollBarShorter);
    AddChild(m_scrollBar);
    UpdateScrollBar();
    AddABStateButton(*this, kCmdOk, width - 92, height - 24, "btn_ok", nullptr);
    AddABStateButton(*this, kCmdCancel, width - 46, height - 24, "btn_cancel", nullptr);
    SetDefaultCommand(kCmdOk);
}

void UIItemIdentifyWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// Must run after a change to the number of entries or to m_top. It brings m_top back into range,
// so callers may set it too high or too low first.
void UIItemIdentifyWnd::UpdateScrollBar() {
    const int count = static_cast<int>(m_entries.size());
    // A partly filled last row counts as a row: 9 entries at 2 per row give 4 + 1 = 5.
    const int rows = count / m_perRow + (count % m_perRow != 0 ? 1 : 0);
    const int excess = rows - m_visibleRows;
    if (excess > 0) {
        m_scrollable = 1;
        m_scrollBar->SetRange(excess, m_visibleRows, rows);
        // With 10 single-entry rows and 4 visible, the highest top row is 6, so a wish for 8
        // becomes 6 and a wish for -2 becomes 0.
        m_top = std::clamp(m_top, 0, rows - m_visibleRows);
        m_scrollBar->SetPos(m_top);
    } else {
        // Everything fits, so the list returns to its first row and OnWheel ignores the wheel.
        m_scrollable = 0;
        m_top = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

void UIItemIdentifyWnd::DrawRows() {
    const int first = m_top * m_perRow;
    // The end is cut to the list's size, so a short last page is not read past its end. With m_top
    // 2, 4 rows and 10 entries, indexes 2 to 5 are drawn.
    const int last = std::min(static_cast<int>(m_entries.size()), first + m_visibleRows * m_perRow);
    for (int i = first; i < last; ++i) {
        const int row = (i - first) / m_perRow;
        const int y = kRowContentTop + kRowHeight * row;
        // The highlight is painted before the icon and name, which would otherwise be covered.
        if (i == m_selection) {
            FillRect(5, kFirstRowTop + kRowHeight * row, m_w - 24, 30, SkinChipColor(6, 2));
        }
        DrawItemIcon(kIconX, y, m_entries[static_cast<std::size_t>(i)], false);
        DrawItemName(kNameX, y, m_entries[static_cast<std::size_t>(i)], 0, 0, 12, false);
    }
}

void UIItemIdentifyWnd::OnDraw() {
    const int top = DrawTitleBar(false, m_title.c_str(), 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    DrawRows();
}

// Turns a point in the window into an entry index, or -1 outside the rows or below the last entry.
// The result is the first entry of the row, which is exact while m_perRow is 1.
int UIItemIdentifyWnd::HitTestRow(int x, int y) const {
    // The test y > 33 keeps y - kRowContentTop from going negative; a negative offset would round
    // towards zero and count as the first row.
    if (!(x > 3 && x <= m_w - 14 && y > 33 && y < m_visibleRows * kRowHeight + kRowContentTop)) {
        return -1;
    }
    // With m_top 2, a point in the second visible row gives (2 + 1) * 1 = 3.
    const int index = (m_top + (y - kRowContentTop) / kRowHeight) * m_perRow;
    return index < static_cast<int>(m_entries.size()) ? index : -1;
}

// For an index out of range, -1 included, the caller's record is reset to a blank one, so no
// earlier item stays in it.
bool UIItemIdentifyWnd::GetItemAt(int index, SItemRecord& item) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        item = SItemRecord{};
        return false;
    }
    item = m_entries[static_cast<std::size_t>(index)];
    return true;
}

void UIItemIdentifyWnd::OnLBtnDown(int x, int y) {
    // The top 16 pixels belong to the frame's own mouse handling and leave the selection alone.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // During playback the selection comes from the recorded commands, so live clicks must not
    // alter it.
    if (IsReplayPlayingBack()) {
        return;
    }
    const int old = m_selection;
    // A click on empty space gives -1 and so clears the selection.
    m_selection = HitTestRow(x, y);
    if (m_selection != old) {
        Invalidate();
    }
}

void UIItemIdentifyWnd::OnLBtnDblClk(int x, int y) {
    // Selects the row under the pointer first, because the OK command acts on m_selection.
    OnLBtnDown(x, y);
    SendMsg(this, UIM_COMMAND, kCmdOk, 0, 0, 0);
}

void UIItemIdentifyWnd::OnRBtnUp(int, int) {}

void UIItemIdentifyWnd::OnWheel(int delta) {
    if (m_scrollable == 0) {
        return;
    }
    // With 4 visible rows the step is min(3, 3) = 3, so one row of the old view stays in sight. A
    // negative delta moves down the list.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScroll, delta < 0 ? step : -step, 0, 0, 0);
}

// Returns how far the list really moved, after clamping. With 10 rows and 4 visible, going from 5
// to 8 stops at 6 and returns 1.
int UIItemIdentifyWnd::Scroll(int newTop) {
    const int old = m_top;
    m_top = newTop;
    if (m_top != old) {
        UpdateScrollBar();
        Invalidate();
    }
    return m_top - old;
}

// Handles the messages the lists share. True means the message is finished and result is its
// answer; false leaves it to the caller's own switch.
bool UIItemIdentifyWnd::HandleListMessage(int message, std::intptr_t a, int& result) {
    result = 0;
    switch (message) {
    case kMsgScroll: result = Scroll(m_top + static_cast<int>(a)); return true;
    case UIM_PAGEUP: result = Scroll(m_top - m_visibleRows + 1); return true;
    case UIM_PAGEDOWN: result = Scroll(m_top + m_visibleRows - 1); return true;
    case UIM_UPDATE:
        UpdateScrollBar();
        Invalidate();
        return true;
    // Empties the entries only. The scroll bar catches up at the next UIM_UPDATE, which adding an
    // item sends.
    case UIM_CLEARLIST: m_entries.clear(); return true;
    default: return false;
    }
}

// The field is passed by reference so that a derived list can bind a rectangle of its own and keep
// its place apart from this one's.
void UIItemIdentifyWnd::BindRect(UIWindowRect*& field, UIWindowRect* rect) {
    // A null pointer or one the rect info does not hold is ignored, and the field keeps its
    // earlier value.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    field = rect;
    const int screenWidth = g_windowMgr.GetUIWidth();
    const int screenHeight = g_windowMgr.GetUIHeight();
    const bool inside =
        rect->x >= 0 && rect->y >= 0 && rect->x + rect->w <= screenWidth && rect->y + rect->h <= screenHeight;
    // A stored rectangle of another size, or one partly off the screen, is replaced as a whole.
    // The new values are written into the stored rectangle itself, not into a copy.
    if (rect->w != kSize || rect->h != kSize || !inside) {
        // On an 800 by 600 screen this gives x = 160 / 2 + 200 = 280 and y = 600 * 200 / 480 =
        // 250.
        rect->x = (screenWidth - 640) / 2 + 200;
        rect->y = screenHeight * 200 / 480;
        rect->w = kSize;
        rect->h = kSize;
    }
    Move(rect->x, rect->y);
}

// Puts the selection in the third argument of the recorded command. On playback the same argument
// brings it back, so this must run before the selection is read.
void UIItemIdentifyWnd::RecordCommand(std::intptr_t a, std::intptr_t b, std::intptr_t& c, std::intptr_t d) {
    RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), m_selection, static_cast<int>(d));
    if (IsReplayPlayingBack()) {
        m_selection = static_cast<int>(c);
    }
}

int UIItemIdentifyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    int result = 0;
    if (HandleListMessage(message, a, result)) {
        return result;
    }
    switch (message) {
    case UIM_COMMAND: {
        RecordCommand(a, b, c, d);
        CMode* mode = g_modeMgr.GetCurMode();
        if (a == kCmdOk) {
            // OK without a selection does nothing and leaves the window open.
            if (m_selection == -1) {
                return 0;
            }
            SItemRecord item;
            if (GetSelectedItem(item) && mode != nullptr) {
                mode->SendMsg(MM_IDENTIFY_ITEM, item.index, 0, 0, 0);
            }
            g_windowMgr.DeleteWindow(WID_ITEMIDENTIFYWND);
        } else if (a == kCmdCancel) {
            if (mode != nullptr) {
                // Cancelling is reported too: the mode gets -1 in place of an inventory index.
                mode->SendMsg(MM_IDENTIFY_ITEM, -1, 0, 0, 0);
            }
            g_windowMgr.DeleteWindow(WID_ITEMIDENTIFYWND);
        }
        return 0;
    }
    case kMsgAddListItem:
        // Here b is an inventory index, and the record is looked up at once. The update message
        // then refits the scroll bar.
        m_entries.push_back(g_gameState.GetInventoryItem(static_cast<std::int32_t>(b)));
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        return 0;
    case UIM_BINDRECTINFO: BindRect(m_rect, reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RESTORESTATE:
        if (a != 0 && b > 0) {
            RestoreList(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b), kIdentifyBegin,
                        kIdentifyPacketTag, kIdentifyPacket);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Builds the list in packet form: id, total length, then two bytes per entry for its inventory
// index. Restoring depends on this layout, as RestoreList checks the id and the length.
std::vector<BYTE> UIItemIdentifyWnd::MakeListPacket(WORD packetId) const {
    std::vector<BYTE> packet;
    PutU16(packet, packetId);
    // The length counts its own two bytes and the id: 3 entries give 4 + 6 = 10.
    PutU16(packet, static_cast<int>(4 + 2 * m_entries.size()));
    for (const SItemRecord& item : m_entries) {
        PutU16(packet, item.index);
    }
    return packet;
}

std::vector<BYTE> UIItemIdentifyWnd::MakeSnapshot() {
    std::vector<BYTE> bytes;
    AppendWndStateChunk(bytes, MakeWndStateChunk(kIdentifyBegin, nullptr, 0));
    AppendWndStateChunk(bytes, MakeWndStateChunkFromVector(kIdentifyPacketTag, MakeListPacket(kIdentifyPacket)));
    AppendWndStateChunk(bytes, MakeWndStateChunk(kIdentifyBegin + 1, nullptr, 0));
    return bytes;
}

// Restores by replaying the stored packet through the handler registered for its id, rather than
// filling m_entries directly. Chunks with other tags, such as the closing one, are passed over.
void UIItemIdentifyWnd::RestoreList(const BYTE* bytes, std::size_t size, WORD beginTag, WORD packetTag, WORD packetId) {
    CWndStateReader reader(bytes, size, beginTag);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        if (header.tag != packetTag) {
            continue;
        }
        // Only a whole list packet of the chunk's own id reaches the handler.
        const DWORD length = header.length;
        // The length test stands first because the two reads need four bytes. A length of 10
        // leaves 6 bytes, or 3 entries; 9 would leave 5 and is skipped.
        if (length < 4 || length > 0xFFFF || ReadU16(data) != packetId || ReadU16(data + 2) != length ||
            (length - 4) % 2 != 0) {
            continue;
        }
        const SGameRoute* route = FindGameRoute(packetId);
        auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
        if (route == nullptr || route->handler == nullptr || mode == nullptr) {
            continue;
        }
        CPacketReader packet(data, length);
        route->handler(*mode, packet, route->version);
    }
}

// The composition list: equipment that can take the remembered card.

void UIItemCompositionWnd::OnCreate(int width, int height) {
    // The base call must come first, since it sets the identify title that the next line replaces.
    UIItemIdentifyWnd::OnCreate(width, height);
    m_title = MsgStr(kCompositionTitleMsg);
    m_card = 0;
}

void UIItemCompositionWnd::StoreInfo() { StoreWindowRect(m_compositionRect, *this); }

// Stores the card's inventory index, which is later sent with the chosen equipment. The card's
// name is added to the title only if the index is not zero and is in the inventory.
void UIItemCompositionWnd::SetCard(std::intptr_t card) {
    m_card = static_cast<int>(card);
    if (card == 0 || !g_gameState.HasInventoryIndex(static_cast<std::int32_t>(card))) {
        return;
    }
    const SItemRecord item = g_gameState.GetInventoryItem(static_cast<std::int32_t>(card));
    m_title = std::string(MsgStr(kCompositionTitleMsg)) + " (" + item.GetDisplayName() + ")";
}

int UIItemCompositionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: {
        // Other commands go on before RecordCommand is called here, since the base handler records
        // them itself and they would otherwise be recorded twice.
        if (a != kCmdOk && a != kCmdCancel) {
            return UIItemIdentifyWnd::SendMsg(sender, message, a, b, c, d);
        }
        RecordCommand(a, b, c, d);
        if (a == kCmdOk && m_selection == -1) {
            return 0;
        }
        SItemRecord item;
        const bool found = a == kCmdOk && GetSelectedItem(item);
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            // Both values are real or both are -1, so a cancel never names a card without its
            // equipment.
            mode->SendMsg(MM_INSERT_CARD, found ? item.index : -1, found ? m_card : -1, 0, 0);
        }
        g_windowMgr.DeleteWindow(WID_ITEMCOMPOSITIONWND);
        return 0;
    }
    case kMsgSetCompositionCard: SetCard(a); return 0;
    case UIM_BINDRECTINFO: BindRect(m_compositionRect, reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RESTORESTATE:
        if (a != 0 && b > 0) {
            RestoreList(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b), kCompositionBegin,
                        kCompositionPacketTag, kCompositionPacket);
        }
        return 0;
    default: return UIItemIdentifyWnd::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIItemCompositionWnd::MakeSnapshot() {
    std::vector<BYTE> bytes;
    AppendWndStateChunk(bytes, MakeWndStateChunk(kCompositionBegin, nullptr, 0));
    AppendWndStateChunk(bytes, MakeWndStateChunkFromVector(kCompositionPacketTag, MakeListPacket(kCompositionPacket)));
    AppendWndStateChunk(bytes, MakeWndStateChunk(kCompositionBegin + 1, nullptr, 0));
    return bytes;
}

// The making list: entries are item ids; the kind says which answer the mode builds.

void UIMakingArrowListWnd::OnDraw() {
    // Set at each draw, just before the base paints m_title, so it replaces whatever title was
    // there.
    m_title = "LIST";
    UIItemIdentifyWnd::OnDraw();
}

// Sends the choice and closes the window; -1 stands for a cancel. Kind 2 has its own message,
// which carries the id alone, while other kinds travel along with the id.
void UIMakingArrowListWnd::Answer(int itemId) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        if (m_kind == kArrowListKind) {
            mode->SendMsg(MM_MAKE_ARROW, itemId, 0, 0, 0);
        } else {
            mode->SendMsg(gamemsg::MM_MAKING_SELECT, itemId, m_kind, 0, 0);
        }
    }
    g_windowMgr.DeleteWindow(WID_MAKINGARROWLISTWND);
}

// Messages without a case here return 0 and do not reach UIItemIdentifyWnd::SendMsg, so a new
// message needs its own case.
int UIMakingArrowListWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    int result = 0;
    if (HandleListMessage(message, a, result)) {
        return result;
    }
    switch (message) {
    case UIM_COMMAND:
        // This list records its selection in the fourth argument, not the third as RecordCommand
        // does. Recording and playback must use the same place.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), m_selection);
        if (IsReplayPlayingBack()) {
            m_selection = static_cast<int>(d);
            Invalidate();
        }
        if (a == kCmdOk) {
            SItemRecord item;
            // Without a valid selection no answer is sent and the window stays open.
            if (GetSelectedItem(item)) {
                Answer(item.GetItemId());
            }
        } else if (a == kCmdCancel) {
            Answer(-1);
        }
        return 0;
    case kMsgAddListItem: {
        // The opener hands the item id itself.
        SItemRecord item;
        item.SetItemId(static_cast<std::int32_t>(a));
        m_entries.push_back(item);
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        return 0;
    }
    // Only the low 16 bits are kept, which matches the two bytes the snapshot stores.
    case kMsgListKind: m_kind = static_cast<std::uint16_t>(a & 0xFFFF); return 0;
    case UIM_RESTORESTATE:
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return 0;
    }
}

// Writes one four-byte chunk per item id, in list order, and then the kind. The order of the items
// matters, because Restore appends them as they come.
std::vector<BYTE> UIMakingArrowListWnd::MakeSnapshot() {
    std::vector<BYTE> bytes;
    AppendWndStateChunk(bytes, MakeWndStateChunk(kMakingBegin, nullptr, 0));
    for (const SItemRecord& item : m_entries) {
        const std::int32_t id = item.GetItemId();
        // Low byte first: id 1750, or 0x6D6, becomes D6 06 00 00.
        const BYTE data[4] = {static_cast<BYTE>(id & 0xFF), static_cast<BYTE>((id >> 8) & 0xFF),
                              static_cast<BYTE>((id >> 16) & 0xFF), static_cast<BYTE>((id >> 24) & 0xFF)};
        AppendWndStateChunk(bytes, MakeWndStateChunk(kMakingItemTag, data, sizeof(data)));
    }
    const BYTE kind[2] = {static_cast<BYTE>(m_kind & 0xFF), static_cast<BYTE>(m_kind >> 8)};
    AppendWndStateChunk(bytes, MakeWndStateChunk(kMakingKindTag, kind, sizeof(kind)));
    AppendWndStateChunk(bytes, MakeWndStateChunk(kMakingBegin + 1, nullptr, 0));
    return bytes;
}

void UIMakingArrowListWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kMakingBegin);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        if (header.tag == kMakingItemTag) {
            std::int32_t id = 0;
            // Goes through the window's own message, so a restored item gets the same record and
            // scroll bar update as a newly added one.
            CopyWndStateChunk(data, header.length, id);
            SendMsg(this, kMsgAddListItem, id, 0, 0, 0);
        } else if (header.tag == kMakingKindTag) {
            std::int16_t kind = 0;
            CopyWndStateChunk(data, header.length, kind);
            // The cast undoes the sign: a stored 0xFFFF is read as -1 but sent on as 65535.
            SendMsg(this, kMsgListKind, static_cast<std::uint16_t>(kind), 0, 0, 0);
        }
    }
}

// The egg list: the choice goes to the mode and the window waits for the answer.

void UIPetEggListWnd::OnDraw() {
    m_title = MsgStr(kEggTitleMsg);
    UIItemIdentifyWnd::OnDraw();
}

int UIPetEggListWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    int result = 0;
    // The list is emptied too: the opener refills an open list.
    if (HandleListMessage(message, a, result)) {
        return result;
    }
    switch (message) {
    case UIM_COMMAND: {
        RecordCommand(a, b, c, d);
        SItemRecord item;
        if (a == kCmdOk && GetSelectedItem(item)) {
            if (CMode* mode = g_modeMgr.GetCurMode()) {
                // Unlike the identify list, this one stays open after OK; here only a cancel
                // closes it, and without a message to the mode.
                mode->SendMsg(gamemsg::MM_PET_SELECT_EGG, item.index, 0, 0, 0);
            }
        } else if (a == kCmdCancel) {
            g_windowMgr.DeleteWindow(WID_PETEGGLISTWND);
        }
        return 0;
    }
    case kMsgAddListItem:
        m_entries.push_back(g_gameState.GetInventoryItem(static_cast<std::int32_t>(b)));
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        return 0;
    default: return 0;
    }
}

// The spell list: entries are skill ids, drawn with the skill's icon and name.

void UISpellListWnd::OnDraw() {
    // Draws everything itself instead of using DrawRows, because m_entries holds only blank
    // records here and the real content is in m_skillIds.
    const int top = DrawTitleBar(true, MsgStr(kSpellTitleMsg), 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const int first = m_top * m_perRow;
    const int last = std::min(static_cast<int>(m_skillIds.size()), first + m_visibleRows * m_perRow);
    for (int i = first; i < last; ++i) {
        const int row = (i - first) / m_perRow;
        const int y = kRowContentTop + kRowHeight * row;
        if (i == m_selection) {
            // The highlight starts 3 pixels above the icon, at 34 - 3 = 31 for the first row.
            FillRect(5, y - 3, m_w - 24, 30, SkinChipColor(6, 2));
        }
        const int skillId = m_skillIds[static_cast<std::size_t>(i)];
        SSkillRecord skill;
        skill.skillId = skillId;
        // If no icon can be loaded, the row still shows the skill's name.
        if (CBitmapRes* icon = LoadUIBitmap(CGameState::FormatItemBmpPath(skill.GetIdName()))) {
            DrawBitmap(kIconX, y, icon, true);
        }
        TextOut(kNameX, y + 4, QuerySkillName(skillId).c_str(), 0, 0, 12, 0);
    }
}

// Kind 0 sends the skill id alone; other kinds send it with the kind. A cancel arrives here as
// skill id 0, not -1 as in the making list.
void UISpellListWnd::Answer(int skillId) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        if (m_kind == 0) {
            mode->SendMsg(MM_AUTO_SPELL, skillId, 0, 0, 0);
        } else {
            mode->SendMsg(MM_SELECT_SKILL, skillId, m_kind, 0, 0);
        }
    }
    g_windowMgr.DeleteWindow(WID_SPELLLISTWND);
}

int UISpellListWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    int result = 0;
    // Clearing is kept from the shared handler, which would empty m_entries but not m_skillIds and
    // leave the two out of step. The message ends in the default case and changes nothing.
    if (message != UIM_CLEARLIST && HandleListMessage(message, a, result)) {
        return result;
    }
    switch (message) {
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (a == kCmdOk) {
            // The selection is checked against m_skillIds, the list it indexes; -1 or an index
            // past the end sends no answer.
            if (m_selection >= 0 && m_selection < static_cast<int>(m_skillIds.size())) {
                Answer(m_skillIds[static_cast<std::size_t>(m_selection)]);
            }
        } else if (a == kCmdCancel) {
            Answer(0);
        }
        return 0;
    case kMsgAddListItem:
        m_skillIds.push_back(static_cast<int>(a));
        // The blank record keeps m_entries as long as m_skillIds, since the scroll bar and the hit
        // test count m_entries. The two must grow together, before the update message.
        m_entries.emplace_back();
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        return 0;
    case kMsgSetListKind: m_kind = static_cast<std::uint16_t>(a & 0xFFFF); return 0;
    default: return 0;
    }
}
