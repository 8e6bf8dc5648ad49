/*
 * Runs the dialog in which a player makes a chosen item, and the box that reports the outcome. The
 * target id arrives by UIM_SETSELECTION; drops then move single pieces out of the inventory into
 * the slots, so a slotted piece is no longer counted there. OK sends the target and the slots to
 * the game mode, while Cancel, or destruction without an answer, puts the pieces back. Snapshots
 * carry the target alone, not the slots. The result box gets its item id and outcome in one
 * message and closes on any command.
 */
#include "ui/windows/items/ui_make_target_process_wnd.h"

#include <string>

#include "app/mode.h"
#include "gamedata/item_text_tables.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kFromInventory = 1;
// A snapshot opens with kBeginTag and closes with kBeginTag + 1, which is 22001, so that number is
// taken and a new chunk needs another tag. Snapshots already written depend on these values.
constexpr WORD kBeginTag = 22000;
constexpr WORD kTargetTag = 22002;
constexpr int kMsgMaking = 426;
constexpr int kMsgNeeds = 427;
constexpr int kMsgMakeFailed = 428;
constexpr int kMsgMadeTitle = 429;
constexpr int kMsgFailedLine = 430;
constexpr int kMsgMadeLine = 431;
constexpr COLORREF kTextColour = 0x000000;
constexpr COLORREF kShadowColour = 0xFFFFFF;

// Builds a temporary record from an id alone, identified and unrefined, so that the windows can
// name an item the player need not own.
SItemRecord NamedItem(int itemId) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(itemId);
    item.identified = 1;
    item.refine = 0;
    return item;
}

// The item's name followed directly by a message, both in the shadowed style.
void DrawNameLine(UIFrameWnd& window, int y, int itemId, int messageId) {
    // DrawItemName returns the width it used. A name 80 pixels wide puts the message at x = 96,
    // with no gap between them.
    const int width = window.DrawItemName(16, y, NamedItem(itemId), 0, 0, 12, false);
    window.TextOutShadow(16 + width, y, MsgStr(messageId), 0, kTextColour, kShadowColour, 0, 12);
}

void RefreshInventory() {
    // With the inventory window closed there is nothing to redraw, and the item data in the game
    // state is already changed.
    if (UIWindow* inventory = g_windowMgr.GetWindow(WID_ITEMWND)) {
        inventory->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

} // namespace

UIMakeTargetProcessWnd::UIMakeTargetProcessWnd() {
    // Slots start in the same cleared state that RemoveMaterial and GiveBackAll leave behind,
    // which IsFilled must read as free.
    for (SItemRecord& slot : m_materials) {
        slot.Clear();
    }
}

UIMakeTargetProcessWnd::~UIMakeTargetProcessWnd() {
    // After OK the slots are still filled, so without this test the destructor would return pieces
    // already handed over for the making.
    if (!m_answered) {
        GiveBackAll();
    }
}

void UIMakeTargetProcessWnd::OnCreate(int width, int height) {
    AddABStateButton(*this, CMD_OK, width - 91, height - 24, "btn_ok", nullptr);
    AddABStateButton(*this, CMD_CANCEL, width - 46, height - 24, "btn_cancel", nullptr);
    SetDefaultCommand(CMD_OK);
}

bool UIMakeTargetProcessWnd::TakesMaterials() const { return m_target < 994 || m_target > 1000; }

// Hit test for the row of slots drawn in OnDraw. Slot 0 covers x 4 to 34, slot 1 covers 36 to 66
// and slot 2 covers 68 to 98; the single columns between them, such as x = 35, give -1.
int UIMakeTargetProcessWnd::GetSlotItemAt(int x, int y) const {
    if (!(y > m_h - 56 && y < m_h - 32)) {
        return -1;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const int left = 4 + 32 * slot;
        if (x >= left && x <= left + 30) {
            return slot;
        }
    }
    return -1;
}

// Ordinary materials may repeat, but only one exclusive piece may be slotted. With one in slot 0,
// a second is refused while an ordinary material still fits.
bool UIMakeTargetProcessWnd::Accepts(const SItemRecord& item) const {
    if (!item.IsProcessMaterialId()) {
        return false;
    }
    if (!item.IsExclusiveProcessMaterial()) {
        return true;
    }
    // One element stone at a time.
    for (const SItemRecord& slot : m_materials) {
        if (IsFilled(slot) && slot.IsExclusiveProcessMaterial()) {
            return false;
        }
    }
    return true;
}

// Moves one piece from the inventory into the first free slot. From a stack of 5, the slot gets 1
// and 4 stay behind. With no free slot the loop ends and nothing is removed.
void UIMakeTargetProcessWnd::TakeMaterial(std::int32_t index) {
    if (!g_gameState.HasInventoryIndex(index)) {
        return;
    }
    // This must be a copy, because the inventory entry it comes from is reduced, and may vanish,
    // further down.
    const SItemRecord item = g_gameState.GetInventoryItem(index);
    if (!Accepts(item)) {
        return;
    }
    for (SItemRecord& slot : m_materials) {
        if (IsFilled(slot)) {
            continue;
        }
        slot.AssignCore(item);
        slot.count = 1;
        g_gameState.RemoveInventoryCount(index, 1);
        RefreshInventory();
        Invalidate();
        return;
    }
}

void UIMakeTargetProcessWnd::OnDrop(int, int, const SDragInfo* drag) {
    if (!TakesMaterials()) {
        return;
    }
    const bool full = IsFilled(m_materials[0]) && IsFilled(m_materials[1]) && IsFilled(m_materials[2]);
    if (drag != nullptr && drag->source == kFromInventory && !full) {
        TakeMaterial(drag->id);
    }
    // The drag is ended whether or not the piece was taken, so a refused item does not stay held.
    SendGameModeRequest(MM_CANCEL_DRAG);
}

void UIMakeTargetProcessWnd::OnLBtnDown(int x, int y) {
    const int slot = GetSlotItemAt(x, y);
    if (slot >= 0 && IsFilled(m_materials[static_cast<std::size_t>(slot)])) {
        // The message carries a pointer into the slot's own text, which is good only while that
        // slot keeps its content. The piece stays slotted here; UIM_REMOVEMATERIAL is what takes
        // it out.
        SendGameModeRequest(MM_HOLD_NAMED_ITEM, reinterpret_cast<std::intptr_t>(
                                                    m_materials[static_cast<std::size_t>(slot)].itemIdText.c_str()));
        return;
    }
    UIFrameWnd::OnLBtnDown(x, y);
}

// Returns one piece with the given id text to the inventory. The search runs from the last slot,
// so with the same material in slots 0 and 2, slot 2 is emptied first.
void UIMakeTargetProcessWnd::RemoveMaterial(const char* itemIdText) {
    if (itemIdText == nullptr) {
        return;
    }
    for (int slot = kSlots - 1; slot >= 0; --slot) {
        SItemRecord& material = m_materials[static_cast<std::size_t>(slot)];
        if (IsFilled(material) && material.itemIdText == itemIdText) {
            g_gameState.AddInventoryItem(material, true);
            material.Clear();
            Invalidate();
            return;
        }
    }
}

void UIMakeTargetProcessWnd::GiveBackAll() {
    bool gave = false;
    for (SItemRecord& material : m_materials) {
        if (IsFilled(material)) {
            g_gameState.AddInventoryItem(material, true);
            // Clearing each slot once its piece is returned keeps a later call, such as the
            // destructor's, from adding it twice.
            material.Clear();
            gave = true;
        }
    }
    if (gave) {
        RefreshInventory();
    }
}

// OK keeps the pieces for the server; Cancel gives them back.
void UIMakeTargetProcessWnd::Finish(bool made) {
    // The request points at the live slots, so it must go out before GiveBackAll clears them.
    // Target 0 stands for Cancel.
    SendGameModeRequest(MM_MAKE_ITEM, made ? m_target : 0, reinterpret_cast<std::intptr_t>(m_materials.data()));
    m_answered = true;
    if (!made) {
        GiveBackAll();
    }
    // Deletion comes last, since the window's members must not be used after it.
    g_windowMgr.DeleteWindow(WID_MAKETARGETPROCESSWND);
}

int UIMakeTargetProcessWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (a == CMD_OK || a == CMD_CANCEL) {
            Finish(a == CMD_OK);
        }
        return 0;
    case UIM_SETSELECTION:
        m_target = static_cast<int>(a);
        Invalidate();
        return 0;
    case UIM_REMOVEMATERIAL: RemoveMaterial(reinterpret_cast<const char*>(a)); return 0;
    case UIM_RESTORESTATE:
        // Here a is the address of the saved bytes and b their size; a null address or a size of
        // zero or less is ignored.
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIMakeTargetProcessWnd::MakeSnapshot() {
    std::vector<BYTE> bytes;
    const std::int32_t target = m_target;
    // The target is split by hand into four bytes, lowest first, so the layout does not depend on
    // the machine. Target 1000, or 0x3E8, becomes E8 03 00 00.
    const BYTE data[4] = {static_cast<BYTE>(target & 0xFF), static_cast<BYTE>((target >> 8) & 0xFF),
                          static_cast<BYTE>((target >> 16) & 0xFF), static_cast<BYTE>((target >> 24) & 0xFF)};
    AppendWndStateChunk(bytes, MakeWndStateChunk(kBeginTag, nullptr, 0));
    AppendWndStateChunk(bytes, MakeWndStateChunk(kTargetTag, data, sizeof(data)));
    AppendWndStateChunk(bytes, MakeWndStateChunk(kBeginTag + 1, nullptr, 0));
    return bytes;
}

void UIMakeTargetProcessWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kBeginTag);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        if (header.tag == kTargetTag) {
            std::int32_t target = 0;
            CopyWndStateChunk(data, header.length, target);
            // Going through SendMsg gives a restored target the same handling as a fresh choice,
            // redraw included. Chunks with other tags are skipped.
            SendMsg(this, UIM_SETSELECTION, target, 0, 0, 0);
        }
    }
}

void UIMakeTargetProcessWnd::OnDraw() {
    const int top = DrawTitleBar(false, "", 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    if (TakesMaterials()) {
        const CBitmapRes* bar = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\btnbar_right2.bmp");
        const int barHeight = bar != nullptr ? bar->GetHeight() : 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            const int x = 8 + 32 * slot;
            // The background starts at x = 4 + 32 * slot, the left edge GetSlotItemAt tests. A bar
            // 24 pixels high puts its top at m_h - 56, where the hit test's band begins; change
            // both places together.
            DrawItemSlotBg(x - 4, m_h - barHeight - 32);
            const SItemRecord& material = m_materials[static_cast<std::size_t>(slot)];
            if (IsFilled(material)) {
                DrawItemIcon(x, m_h - barHeight - 28, material, false);
            }
        }
    }
    DrawNameLine(*this, 2, m_target, kMsgMaking);
    DrawNameLine(*this, 22, m_target, kMsgNeeds);
    const std::vector<std::string>& lines = GetMetalProcessEntryById(m_target);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Material lines start at y = 42 and step by 20, so the third is at 82.
        TextOut(16, 42 + 20 * static_cast<int>(i), lines[i].c_str(), 0, 0, 12, kTextColour);
    }
}

// ---- result box ----

UIMakeTargetResultWnd::UIMakeTargetResultWnd() = default;

UIMakeTargetResultWnd::~UIMakeTargetResultWnd() = default;

void UIMakeTargetResultWnd::OnCreate(int width, int height) {
    AddABStateButton(*this, CMD_OK, width - 91, height - 24, "btn_ok", nullptr);
    SetDefaultCommand(CMD_OK);
}

int UIMakeTargetResultWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    // The command id is not examined, because every command just closes the box.
    case UIM_COMMAND: g_windowMgr.DeleteWindow(WID_MAKETARGETRESULTWND); return 0;
    case UIM_SETSELECTION:
        m_itemId = static_cast<int>(a);
        // Reduced to 0 or 1 before storing, since m_success is a single byte and a plain cast
        // would turn a value such as 256 into 0.
        m_success = b != 0 ? 1 : 0;
        Invalidate();
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIMakeTargetResultWnd::OnDraw() {
    const int top = DrawTitleBar(false, "", 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    DrawNameLine(*this, 2, m_itemId, m_success != 0 ? kMsgMadeTitle : kMsgMakeFailed);
    DrawNameLine(*this, 42, m_itemId, m_success != 0 ? kMsgMadeLine : kMsgFailedLine);
}
