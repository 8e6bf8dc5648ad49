// The swap-equipment sets, taking off costume and swap items, finding an item anywhere,
// the slot counts, returning part of a pending slot and the short-cut bar's slots.
#include <algorithm>
#include <iterator>
#include <set>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "state/game_state_windows.h"
#include "state/status_icon_list.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

// The icon entry that SetSwapAmmoIndex adds and removes, so that it is listed exactly while swap
// ammunition is set.
constexpr std::int32_t kAmmoStatus = 695;
constexpr int kEffectMsgHitCount = 44;
// The text after an item's name when it is taken off.
constexpr int kMsgTakenOff = 171;
constexpr DWORD kTakenOffColour = 0xFF;
constexpr int kChatKindItem = 6;
constexpr int kShortCutPageSize = 9;
// Slots from here up to kShortCutSlotCount belong to SetExtraShortCutSlot, which numbers them from
// zero.
constexpr int kExtraShortCutFirst = 36;
constexpr const char* kNoShortCutName = "nothing";

// LocationToEquipSlots marks an unused place with -1. This rejects it along with any number past
// the array, so a place that passes can index a SlotSet directly.
bool IsSlot(int place) { return place >= 0 && place < CGameState::kSlotCount; }

void AnnounceTakenOff(const SItemRecord& record) {
    GetGameStateWindows().AddChatLine(record.GetDisplayName() + MsgStr(kMsgTakenOff), kTakenOffColour, kChatKindItem);
}

void ClearPlaces(CGameState::SlotSet& set, const int (&places)[3]) {
    for (int place : places) {
        if (IsSlot(place)) {
            set[place].Clear();
        }
    }
}

// An item that covers several slots is stored in each of them under one index, so counting
// distinct indexes counts it once. Index 7 in two slots and index 9 in a third give 2. Index 0
// marks an empty slot and is left out.
int CountDistinctIndexes(const CGameState::SlotSet& set) {
    std::set<std::int32_t> indexes;
    for (const SItemRecord& record : set) {
        if (record.index != 0) {
            indexes.insert(record.index);
        }
    }
    return static_cast<int>(indexes.size());
}

// The message carries the slot number but not the content, so call this after the slot has its new
// value. Without a game mode nothing is sent and the change stays in memory.
void SaveShortCut(int slot) {
    if (CMode* mode = g_modeMgr.GetGameMode()) {
        mode->SendMsg(MM_SAVE_SHORTCUT, slot, 0, 0, 0);
    }
}

// The first of the page's nine slots, held to the bar.
int PageStart(std::uint8_t page) {
    // The integer division drops a partial last page, so the nine slots from the returned start
    // always lie below kShortCutNameCount. With at least two pages, page 1 starts at 9 and covers
    // 9 to 17; a page number past the end gives the last full page.
    return std::min<int>(page, CGameState::kShortCutNameCount / kShortCutPageSize - 1) * kShortCutPageSize;
}

} // namespace

bool CGameState::PutSwapEquipSet1Item(const SItemRecord& record) {
    int places[3];
    LocationToEquipSlots(record.wearLocation, places);
    // Ammunition is remembered by its index, because GetSwapEquipSet1Item looks the ammunition
    // slot up in the inventory at each read instead of using a stored copy.
    if (record.wearLocation == kAmmoLocation) {
        SetSwapAmmoIndex(record.index);
    }
    SlotSet& set = m_swapEquipSets[kSwapSet1];
    for (int place : places) {
        if (place == -1) {
            break;
        }
        if (IsSlot(place)) {
            set[place].AssignCore(record);
            // Set after AssignCore, so the slot holds one piece whatever count the record brought
            // along.
            set[place].count = 1;
        }
    }
    GetGameStateWindows().RefreshSwapEquipment();
    GetGameStateWindows().NotifyItemsChanged();
    return true;
}

// No ammunition index is stored here: SetSwapAmmoIndex writes the first set's entry, and
// GetSwapEquipSet2Item reads the slots alone.
bool CGameState::PutSwapEquipSet2Item(const SItemRecord& record) {
    int places[3];
    LocationToEquipSlots(record.wearLocation, places);
    SlotSet& set = m_swapEquipSets[kSwapSet2];
    for (int place : places) {
        if (IsSlot(place)) {
            set[place].AssignCore(record);
            set[place].count = 1;
        }
    }
    GetGameStateWindows().RefreshSwapEquipment();
    GetGameStateWindows().NotifyItemsChanged();
    return true;
}

void CGameState::ClearSwapEquipSet1() {
    for (SItemRecord& record : m_swapEquipSets[kSwapSet1]) {
        record.Clear();
    }
    GetGameStateWindows().NotifyItemsChanged();
}

void CGameState::ClearSwapEquipSet2() {
    for (SItemRecord& record : m_swapEquipSets[kSwapSet2]) {
        record.Clear();
    }
    GetGameStateWindows().NotifyItemsChanged();
}

SItemRecord CGameState::GetSwapEquipSet1Item(unsigned slot) const {
    if (slot == kAmmoSlot) {
        return GetInventoryItem(m_swapAmmoIndex[kSwapSet1]);
    }
    // The slot is unsigned, so a negative number passed in becomes a very large one and gets the
    // empty record too.
    return slot < kSlotCount ? m_swapEquipSets[kSwapSet1][slot] : SItemRecord();
}

SItemRecord CGameState::GetSwapEquipSet2Item(unsigned slot) const {
    return slot < kSlotCount ? m_swapEquipSets[kSwapSet2][slot] : SItemRecord();
}

bool CGameState::IsInSwapSets(std::int32_t index) const {
    // Empty slots have index 0, so without this test any free slot would count as a match.
    if (index == 0) {
        return false;
    }
    const auto holds = [index](const SlotSet& set) {
        return std::any_of(set.begin(), set.end(), [index](const SItemRecord& r) { return r.index == index; });
    };
    return holds(m_swapEquipSets[kSwapSet1]) || holds(m_swapEquipSets[kSwapSet2]);
}

void CGameState::TakeOffSwapSet1Item(const SItemRecord& record) {
    if (record.wearLocation == kAmmoLocation) {
        // The caller's record supplies just the index. The name in the chat line comes from the
        // item as it is found now, and no line appears when the search gives nothing.
        const SItemRecord ammo = FindItemAnywhere(record.index, kAmmoLocation);
        if (ammo.index != 0) {
            AnnounceTakenOff(ammo);
        }
        SetSwapAmmoIndex(0);
    } else {
        int places[3];
        LocationToEquipSlots(record.wearLocation, places);
        // Clears every place the location covers, so that an item spanning several slots leaves no
        // copy behind.
        ClearPlaces(m_swapEquipSets[kSwapSet1], places);
    }
    GetGameStateWindows().RefreshSwapEquipment();
    GetGameStateWindows().NotifyItemsChanged();
}

void CGameState::TakeOffSwapSet2Item(const SItemRecord& record) {
    if (record.wearLocation == kAmmoLocation) {
        SetSwapAmmoIndex(0);
    } else {
        int places[3];
        LocationToEquipSlots(record.wearLocation, places);
        ClearPlaces(m_swapEquipSets[kSwapSet2], places);
    }
    GetGameStateWindows().RefreshSwapEquipment();
    GetGameStateWindows().NotifyItemsChanged();
}

void CGameState::SetSwapAmmoIndex(std::int32_t index) {
    m_swapAmmoIndex[kSwapSet1] = index;
    RefreshEquipWnd();
    // Outside a game mode the index is still stored and the equipment window refreshed, but the
    // icon list stays as it is.
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    // Looking for the icon first keeps it single. Going from 0 to 501 adds it, from 501 to 502
    // leaves the list alone, and back to 0 erases it.
    auto icon = std::find_if(g_statusIconList.begin(), g_statusIconList.end(),
                             [](const SStatusIconEntry& entry) { return entry.statusId == kAmmoStatus; });
    if (index != 0 && icon == g_statusIconList.end()) {
        g_statusIconList.push_back({kAmmoStatus, {}});
    } else if (index == 0 && icon != g_statusIconList.end()) {
        g_statusIconList.erase(icon);
    }
    GetGameStateLinks().SendPlayerStatusEffectMsg(kEffectMsgHitCount, 1, 0);
}

bool CGameState::TakeOffCostumeItem(const SItemRecord& record) {
    if (record.wearLocation == kAmmoLocation) {
        SetAmmoIndex(0);
    } else {
        int places[3];
        LocationToEquipSlots(record.wearLocation, places);
        // The first place decides whether anything is taken off. When it is no valid slot, no item
        // moves, yet the windows are refreshed and the result is still true.
        if (IsSlot(places[0])) {
            // This has to be a copy: the wear location is zeroed so that the inventory receives an
            // unworn item, and ClearPlaces then wipes the slot itself.
            SItemRecord worn = m_costumeEquipSlots[places[0]];
            AnnounceTakenOff(worn);
            worn.wearLocation = 0;
            AddInventoryItem(worn, true);
            ClearPlaces(m_costumeEquipSlots, places);
        }
    }
    RefreshEquipWnd();
    GetGameStateWindows().SendToWindow(WID_ITEMPARAMCHANGEDISPLAYWND, UIM_UPDATE, 0);
    return true;
}

SItemRecord CGameState::FindItemAnywhere(std::int32_t index, std::uint32_t location) const {
    if (index == 0) {
        return SItemRecord();
    }
    // The inventory comes first; the location matters only when the index is not found there.
    SItemRecord found = GetInventoryItem(index);
    if (found.index != 0) {
        return found;
    }
    int places[3];
    LocationToEquipSlots(location, places);
    // Costume and shadow locations share one slot set, separate from the normal equipment, so the
    // location also selects which set is searched.
    const bool costume = IsCostumeOrShadowLocation(location);
    for (int place : places) {
        if (place == -1) {
            continue;
        }
        found = costume ? GetCostumeEquipSlotItem(static_cast<unsigned>(place)) : GetEquipSlotItem(place);
        if (found.index == index) {
            break;
        }
    }
    return found.index != 0 ? found : SItemRecord();
}

int CGameState::CountCostumeItems() const { return CountDistinctIndexes(m_costumeEquipSlots); }

int CGameState::CountEquippedItems() const { return CountDistinctIndexes(m_equipSlots); }

void CGameState::SetShortCutSlot(std::uint8_t flag, std::uint32_t id, std::uint16_t count, int slot) {
    if (slot < 0 || slot >= kShortCutNameCount) {
        return;
    }
    const SShortCutSlot wanted{flag, id, count};
    const int first = PageStart(m_shortCutPage);
    // An equal entry is removed from this page before the new one is written, so dragging it moves
    // it. With an entry in slot 2, setting the same one in slot 5 empties 2 and saves both. Copies
    // on other pages stay.
    for (int i = first; i < first + kShortCutPageSize; ++i) {
        if (m_shortCutSlots[i] == wanted) {
            m_shortCutSlots[i] = SShortCutSlot();
            SaveShortCut(i);
        }
    }
    // An id of 0 empties the slot, and the flag and count passed with it are dropped.
    m_shortCutSlots[slot] = id != 0 ? wanted : SShortCutSlot();
    SaveShortCut(slot);
}

void CGameState::SetExtraShortCutSlot(std::uint8_t flag, std::uint32_t id, std::uint16_t count, int extraSlot) {
    if (extraSlot < 0 || extraSlot >= kShortCutSlotCount - kExtraShortCutFirst) {
        return;
    }
    const SShortCutSlot wanted{flag, id, count};
    // Here the whole extra range is searched for an equal entry, not a single page.
    for (int i = kExtraShortCutFirst; i < kShortCutSlotCount; ++i) {
        if (m_shortCutSlots[i] == wanted) {
            m_shortCutSlots[i] = SShortCutSlot();
            SaveShortCut(i);
        }
    }
    // An extraSlot of 2 becomes slot 38 of the common array.
    const int slot = kExtraShortCutFirst + extraSlot;
    m_shortCutSlots[slot] = id != 0 ? wanted : SShortCutSlot();
    SaveShortCut(slot);
}

void CGameState::SetShortCutSlotName(const std::string& name, std::int32_t useLevel, int slot) {
    if (slot < 0 || slot >= kShortCutNameCount) {
        return;
    }
    const int first = PageStart(m_shortCutPage);
    for (int i = first; i < first + kShortCutPageSize; ++i) {
        // Name and level must both match, so the same name at level 3 survives when level 5 is
        // placed on the page.
        if (m_shortCutSlotNames[i] == name && m_shortCutUseLevels[i] == useLevel) {
            m_shortCutSlotNames[i] = kNoShortCutName;
            m_shortCutUseLevels[i] = 0;
        }
    }
    // An empty name is stored as the same marker that ClearShortCutSlots writes, and its level is
    // forced to 0, so a free slot looks alike however it was emptied.
    m_shortCutSlotNames[slot] = name.empty() ? kNoShortCutName : name;
    m_shortCutUseLevels[slot] = name.empty() ? 0 : useLevel;
}

void CGameState::SetShortCutUseLevel(std::int32_t useLevel, int slot) {
    if (slot >= 0 && slot < kShortCutNameCount) {
        m_shortCutUseLevels[slot] = useLevel;
    }
}
