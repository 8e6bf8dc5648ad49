// The game-mode messages that use, wear, take off, drop, pick up, identify, repair,
// refine and craft items, and the swap-set requests.
#include <cstdlib>
#include <string>

#include "actors/player.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using gamereq::ChatLine;
using gamereq::HasWindow;
using gamereq::kRefusalColor;
using gamereq::Request;
using gamereq::SendFixed;

// Milliseconds. Wearing and dropping are checked against m_lastEquipTime, taking off against its
// own m_lastTakeOffTime, so taking an item off doesn't delay putting another on.
constexpr DWORD kEquipInterval = 2000;
constexpr DWORD kSwapSetInterval = 10000;
constexpr DWORD kSwapSetWaitColor = 0xC8FF00;
constexpr int kTradeOpenMsg = 1699;
constexpr int kDamagedWornMsg = 699;
constexpr int kNotNowMsg = 663;
constexpr int kSwapSetWaitMsg = 3230;
// Window message of the confirmation window: wear the item after asking.
constexpr int kConfirmWearMsg = 91;
// The item the player may use while frozen or stoned.
constexpr int kUsableWhileHeldItem = 12725;
constexpr int kPlayerStateSitting = 6;
// Item ids that UseItem turns down with a chat line while the player sits.
constexpr int kRefusedWhileSitting[] = {601, 602, 611, 605, 606, 22547};

// Whether `now` lies before `stamp` + `interval` on the wrapping 32-bit clock.
bool IsBefore(DWORD now, DWORD stamp, DWORD interval) {
    // The signed difference keeps the order right over the clock's wrap. With stamp 5000 and
    // interval 2000, 6000 gives -1000 and is before; 7000 gives 0 and is not, so the wait ends
    // exactly on the interval.
    return static_cast<std::int32_t>(now - (stamp + interval)) < 0;
}

// The swap-set checks shared by adding and removing; true when the request may go on.
bool SwapSetMayChange(const CPlayer* player, int inputLocked) {
    // The first check that fails prints its line and ends the test, so the order here decides
    // which reason the player sees.
    if (HasWindow(WID_EXCHANGEWND)) {
        ChatLine(3001, kRefusalColor);
        return false;
    }
    if (inputLocked != 0) {
        ChatLine(2999, kRefusalColor);
        return false;
    }
    if (HasWindow(WID_MERCHANTITEMMYSHOPWND) || HasWindow(WID_MERCHANTITEMPURCHASEWND) ||
        HasWindow(WID_MERCHANTSHOPMAKEWND)) {
        ChatLine(3002, kRefusalColor);
        return false;
    }
    // With no player this check is passed over and doesn't count as a refusal.
    if (player != nullptr && player->GetProgressGage() != nullptr) {
        ChatLine(3000, kRefusalColor);
        return false;
    }
    if (HasWindow(WID_SAYDIALOGWND) || HasWindow(WID_CHOOSEWND)) {
        ChatLine(3003, kRefusalColor);
        return false;
    }
    return true;
}

// In AddToSwapSet these types are compared with the set's single ammunition index and not slot by
// slot.
bool IsAmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// Only the low 16 bits of the index go out.
void SendIndexRequest(std::uint16_t id, std::int32_t index) {
    CByteWriter w = Request(id);
    w.U16(static_cast<std::uint16_t>(index));
    SendFixed(w);
}

void SendIndexMaskRequest(std::uint16_t id, std::int32_t index, std::uint32_t mask) {
    CByteWriter w = Request(id);
    w.U16(static_cast<std::uint16_t>(index));
    w.U32(mask);
    SendFixed(w);
}

void SendU32Request(std::uint16_t id, std::uint32_t value) {
    CByteWriter w = Request(id);
    w.U32(value);
    SendFixed(w);
}

} // namespace

// Handles the item messages; what a and b hold, a number or a pointer, depends on the message.
// handled turns false only for an unknown message, so the result 0 alone doesn't tell whether it
// was dealt with. Only a take-off request that was sent returns 1.
int CGameMode::SendItemMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled) {
    handled = true;
    const DWORD now = timeGetTime();
    const auto index = static_cast<std::int32_t>(a);
    switch (message) {
    case MM_DROP_ITEM:
        // A pending use or drop blocks another drop, as it does in UseItem. The equip wait is
        // respected here but not restarted.
        if (!IsBlockingWindowOpen() && !IsBefore(now, m_lastEquipTime, kEquipInterval) && m_useItemPending == 0 &&
            m_dropItemPending == 0 && a != 0 && m_inputLocked == 0) {
            m_dropItemPending = 1;
            CByteWriter w = Request(0x363);
            w.U16(static_cast<std::uint16_t>(a));
            w.U16(static_cast<std::uint16_t>(b));
            SendFixed(w);
        }
        // Sent even when the drop was refused, so the item doesn't stay on the cursor.
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
        return 0;
    case MM_EQUIP_ITEM: EquipItem(index, static_cast<std::uint32_t>(b)); return 0;
    case MM_TAKE_OFF_ITEM: return TakeOffItem(static_cast<int>(a), b != 0) ? 1 : 0;
    // Here a is the count and the item comes from the drag. The id is read before the drop's own
    // handling cancels that drag.
    case MM_DROP_HELD_COUNT: SendMsg(MM_DROP_ITEM, m_drag.id, a, 0, 0); return 0;
    case MM_USE_ITEM: UseItem(index); return 0;
    case MM_EQUIP_PLAIN:
        // Unlike MM_EQUIP_ITEM, this path doesn't look at trading, damaged worn gear or the
        // confirmation type.
        if (IsBlockingWindowOpen() || IsBefore(now, m_lastEquipTime, kEquipInterval) || m_inputLocked != 0) {
            return 0;
        }
        m_lastEquipTime = now;
        SendIndexMaskRequest(0x998, index, static_cast<std::uint32_t>(b));
        return 0;
    case MM_IDENTIFY_ITEM: SendIndexRequest(0x178, index); return 0;
    case MM_REQ_CARD_TARGETS:
        m_insertCardIndex = index;
        SendIndexRequest(0x17A, index);
        return 0;
    case MM_INSERT_CARD: {
        CByteWriter w = Request(0x17C);
        // b is written before a; swapping the two would exchange the indexes in the packet.
        w.U16(static_cast<std::uint16_t>(b));
        w.U16(static_cast<std::uint16_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_MAKE_ITEM: {
        CByteWriter w = Request(0x18E);
        w.U32(static_cast<std::uint32_t>(a));
        // When a isn't 0 and b isn't null, b must point to at least three records. All three ids
        // are written in any case, as zeros when nothing is given, to keep the packet's length.
        const auto* materials = reinterpret_cast<const SItemRecord*>(b);
        for (int i = 0; i < 3; ++i) {
            const bool given = a != 0 && materials != nullptr;
            // The record holds its id as text; atoi turns text without a number into 0.
            w.U32(given ? static_cast<std::uint32_t>(std::atoi(materials[i].itemIdText.c_str())) : 0u);
        }
        SendFixed(w);
        return 0;
    }
    case MM_PICKUP_ITEM: SendU32Request(0x362, static_cast<std::uint32_t>(a)); return 0;
    case MM_MAKE_ARROW: SendU32Request(0x1AE, static_cast<std::uint32_t>(a)); return 0;
    case MM_REPAIR_ITEM: {
        CByteWriter w = Request(0x1FD);
        // -1 must be tested first, because any other value except 0 is taken as a pointer to a
        // repair record.
        if (a == -1) {
            w.U16(0xFFFF); // cancel: the rest stays zero
        } else if (a != 0) {
            const auto* entry = reinterpret_cast<const SRepairRecord*>(a);
            w.I16(entry->index);
            w.U32(entry->itemId);
            w.Bytes(entry->rest, sizeof(entry->rest));
        } else {
            return 0;
        }
        SendFixed(w);
        return 0;
    }
    case MM_REFINE_WEAPON: SendU32Request(0x222, static_cast<std::uint32_t>(a)); return 0;
    case MM_SWAP_SET_ADD: AddToSwapSet(index, static_cast<std::uint32_t>(b)); return 0;
    case MM_SWAP_SET_REMOVE: {
        if (!SwapSetMayChange(GetPlayer(), m_inputLocked)) {
            return 0;
        }
        const auto slot = static_cast<unsigned>(a);
        // b picks the set: non-zero reads the second, zero the first. An empty slot sends nothing.
        const SItemRecord item =
            b != 0 ? g_gameState.GetSwapEquipSet2Item(slot) : g_gameState.GetSwapEquipSet1Item(slot);
        if (item.index != 0 && item.count > 0) {
            SendIndexRequest(0xA99, item.index);
        }
        return 0;
    }
    case MM_SWAP_SET_APPLY:
    case MM_ITEM_REQ_ACE: {
        // One wait serves the whole swap and the single item. The unsigned difference holds when
        // the clock wraps.
        const DWORD since = now - m_lastSwapTime;
        if (since < kSwapSetInterval) {
            // Seconds left, rounded up: 3500 ms gives 10 - 3 = 7, and 9999 ms still gives 1, so 0
            // is never shown.
            gamereq::ChatText(std::to_string(10 - static_cast<int>(since / 1000)) + MsgStr(kSwapSetWaitMsg),
                              kSwapSetWaitColor);
            return 0;
        }
        // Here a is a record pointer, so null has to be caught before it is read below.
        if (message == MM_ITEM_REQ_ACE && a == 0) {
            return 0;
        }
        if (message == MM_SWAP_SET_APPLY) {
            // Only the whole swap restarts the wait.
            m_lastSwapTime = now;
            SendFixed(Request(0xA9C));
        } else {
            SendIndexRequest(0xACE, reinterpret_cast<const SItemRecord*>(a)->index);
        }
        return 0;
    }
    default: handled = false; return 0;
    }
}

// Besides answering, this prints the refusal line, so call it once per attempt.
bool CGameMode::RefusedWhileTrading() const {
    if (!HasWindow(WID_EXCHANGEWND)) {
        return false;
    }
    ChatLine(kTradeOpenMsg, kRefusalColor);
    return true;
}

void CGameMode::EquipItem(std::int32_t index, std::uint32_t location) {
    if (RefusedWhileTrading()) {
        return;
    }
    const DWORD now = timeGetTime();
    // Refuses without a word, unlike the trade and damage checks around it.
    if (IsBlockingWindowOpen() || IsBefore(now, m_lastEquipTime, kEquipInterval) || m_inputLocked != 0) {
        return;
    }
    int slots[3];
    CGameState::LocationToEquipSlots(location, slots);
    // Looks at what is worn in the first of the location's slots, not at the item about to be put
    // on.
    if (g_gameState.GetEquipSlotItem(slots[0]).damaged != 0) {
        ChatLine(kDamagedWornMsg, kRefusalColor);
        return;
    }
    // For this type the request isn't sent from here: the index and location go to the
    // confirmation window. If that window can't be made, the code goes on and sends the request
    // directly.
    if (g_gameState.GetInventoryItem(index).equipConfirmType == 1) {
        if (UIWindow* confirm = g_windowMgr.MakeWindow(WID_YOURITEMWND)) {
            // The wait starts when the question is asked, so a second try within two seconds opens
            // nothing.
            m_lastEquipTime = now;
            confirm->SendMsg(nullptr, kConfirmWearMsg, index, static_cast<std::intptr_t>(location), 0, 0);
            return;
        }
    }
    m_lastEquipTime = now;
    SendIndexMaskRequest(0x998, index, location);
}

// True means the request was sent, not that the item is already off.
bool CGameMode::TakeOffItem(int slot, bool costume) {
    if (RefusedWhileTrading()) {
        return false;
    }
    const DWORD now = timeGetTime();
    if (IsBlockingWindowOpen() || IsBefore(now, m_lastTakeOffTime, kEquipInterval) || m_inputLocked != 0) {
        return false;
    }
    const SItemRecord item =
        costume ? g_gameState.GetCostumeEquipSlotItem(static_cast<unsigned>(slot)) : g_gameState.GetEquipSlotItem(slot);
    if (item.index == 0 || item.count <= 0) {
        return false;
    }
    // Stamped only once the slot is known to hold something, so trying an empty slot costs no
    // wait.
    m_lastTakeOffTime = now;
    SendIndexRequest(0xAB, item.index);
    return true;
}

void CGameMode::UseItem(std::int32_t index) {
    if (RefusedWhileTrading()) {
        return;
    }
    // Index 0 means no item. Both pending flags block, so only one use or drop is under way at a
    // time.
    if (IsBlockingWindowOpen() || m_useItemPending != 0 || m_dropItemPending != 0 || index == 0 || m_inputLocked != 0) {
        return;
    }
    const SItemRecord item = g_gameState.GetInventoryItem(index);
    // Without a player the state checks are skipped and the request still goes out.
    if (const CPlayer* player = GetPlayer()) {
        if (CGameState::OptionBit1(player->m_healthState)) {
            return;
        }
        const int itemId = item.GetItemId();
        // Body states 1 and 4 block everything but the one exempt item, and do so silently.
        if ((player->m_bodyState == 1 || player->m_bodyState == 4) && itemId != kUsableWhileHeldItem) {
            return;
        }
        if (player->m_state == kPlayerStateSitting) {
            for (const int refused : kRefusedWhileSitting) {
                if (itemId == refused) {
                    ChatLine(kNotNowMsg, kRefusalColor);
                    return;
                }
            }
        }
    }
    // Set with the request; until it is cleared, further uses and drops are refused.
    m_useItemPending = 1;
    CByteWriter w = Request(0xA7);
    w.U16(static_cast<std::uint16_t>(index));
    w.U32(static_cast<std::uint32_t>(g_gameState.m_accountId));
    SendFixed(w);
}

void CGameMode::AddToSwapSet(std::int32_t index, std::uint32_t location) {
    // The blocking-window test comes first and is silent, so it can hide a reason SwapSetMayChange
    // would have printed.
    if (IsBlockingWindowOpen() || !SwapSetMayChange(GetPlayer(), m_inputLocked)) {
        return;
    }
    const SItemRecord rec = g_gameState.FindItemAnywhere(index, location);
    // Unidentified or damaged items are dropped from the request without a message.
    if (rec.identified == 0 || rec.damaged != 0) {
        return;
    }
    if (rec.index != 0 && IsAmmunitionType(rec.type)) {
        if (index == g_gameState.GetSwapAmmoIndex()) {
            return;
        }
    } else {
        int slots[3];
        CGameState::LocationToEquipSlots(location, slots);
        // Costume and shadow locations are kept in the second set, so the comparison must read
        // that one.
        const bool second = CGameState::IsCostumeOrShadowLocation(location);
        for (const int slot : slots) {
            // A location may fill fewer than three slots; negative entries are unused and must not
            // reach the unsigned cast below.
            if (slot < 0) {
                continue;
            }
            const auto s = static_cast<unsigned>(slot);
            const SItemRecord inSet =
                second ? g_gameState.GetSwapEquipSet2Item(s) : g_gameState.GetSwapEquipSet1Item(s);
            // Already in one of its slots, so a request would change nothing.
            if (inSet.index == index) {
                return;
            }
        }
    }
    // Restarts the wait shared with wearing and dropping, though adding to the set isn't itself
    // held back by it.
    m_lastEquipTime = timeGetTime();
    SendIndexMaskRequest(0xA97, index, location);
}
