// Item updates the server confirms, the guild emblem files and the default resources.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/res.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/spr_res.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

// The default sprites every screen uses, kept loaded for the whole run.
constexpr const char* kShadowFiles[] = {"shadow.act", "shadow.spr"};
// "이팩트\숫자": the number sprite.
constexpr const char* kFullSizeFiles[] = {"cursors.act", "cursors.spr",
                                          "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.act",
                                          "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.spr"};

// A name that yields no resource is skipped. Every call takes another lock, so running the preload
// twice locks the same resources twice.
void GetAndLock(const char* name) {
    if (CRes* res = CResMgr::GetInstance().Get(name)) {
        res->Lock();
    }
}

} // namespace

// The record replaces the entry with the same index instead of adding to it, unlike
// AddInventoryItem, which sums the counts. A count of 0 removes the entry. With notify at 0 the
// windows are not told, so the caller has to do that.
void CGameState::UpdateInventoryItem(const SItemRecord& record, std::uint8_t notify) {
    auto found = std::find_if(m_inventory.begin(), m_inventory.end(),
                              [&record](const SItemRecord& entry) { return entry.index == record.index; });
    if (found != m_inventory.end()) {
        if (record.count != 0) {
            found->AssignCore(record);
        } else {
            m_inventory.erase(found);
        }
    } else if (record.count != 0) {
        // An update of an item that is not there adds it, but never as an empty record.
        m_inventory.push_back(record);
    }
    if (notify != 0) {
        GetGameStateWindows().NotifyItemsChanged();
    }
}

bool CGameState::SaveGuildEmblem(const void* data, std::uint32_t length, int guildId, int version,
                                 const std::string& baseFolder) {
    // The version is recorded before the file work and does not depend on its result. Guild id 0
    // is never taken for the player's own guild.
    if (guildId != 0 && guildId == m_guildId) {
        m_guildEmblemVersion = version;
    }
    // Emblem bytes come from the server: more than an emblem file can hold is not written.
    if (data == nullptr || length > kMaxEmblemBytes) {
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(baseFolder) / "_tmpEmblem";
    std::error_code error;
    // The folder is tested first because create_directories also returns false when the folder
    // already exists, which would look like a failure here. The error_code overloads report
    // problems without throwing.
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
        return false;
    }
    // The underscore after the id keeps guilds apart: the prefix for guild 1 ends in "_1_" and so
    // does not match a file of guild 12.
    const std::string prefix = m_emblemFolder + "_" + std::to_string(guildId) + "_";
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The + 4 asks for at least one character between the prefix and ".ebm": with a prefix of
        // 5 characters a name needs 10 or more.
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".ebm") == 0) {
            // Windows refuses to delete a read-only file, so write permission is added first.
            // Errors are ignored, and an old file that stays does not stop the new one from being
            // written.
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
            fs::remove(entry.path(), error);
        }
    }
    const fs::path file = folder / (prefix + std::to_string(version) + ".ebm");
    // Binary mode matters on Windows, where text mode would expand the line-feed bytes of the
    // image.
    FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // A short write returns false. A length of 0 creates an empty file and counts as success,
    // since fwrite then returns the expected 0.
    const bool written = std::fwrite(data, 1, length, out) == length;
    std::fclose(out);
    return written;
}

void CGameState::PreloadDefaultResources() {
    for (const char* name : kShadowFiles) {
        GetAndLock(name);
    }
    const bool halveWidth = g_halveSpriteWidth;
    const bool halveHeight = g_halveSpriteHeight;
    // These flags are global, so they are off only while the cursor and number sprites load and
    // get their saved values back afterwards. The shadow files above load with the flags as they
    // were.
    g_halveSpriteWidth = false;
    g_halveSpriteHeight = false;
    for (const char* name : kFullSizeFiles) {
        GetAndLock(name);
    }
    g_halveSpriteWidth = halveWidth;
    g_halveSpriteHeight = halveHeight;
}

namespace {

constexpr int kEquippedMsg = 170;
constexpr int kTakenOffMsg = 171;
constexpr DWORD kTakenOffColour = 0xFF;
constexpr DWORD kEquippedColour = 0xC8FF00;
constexpr int kItemChatKind = 6;

// The name and the message are joined directly, so a space between them has to come from the
// message text.
void ItemChatLine(const SItemRecord& item, int message, DWORD colour) {
    GetGameStateWindows().AddChatLine(item.GetDisplayName() + MsgStr(message), colour, kItemChatKind);
}

// Rejects the -1 that LocationToEquipSlots leaves in unused places, before it can index an array.
bool IsSlot(int slot) { return slot >= 0 && slot < CGameState::kSlotCount; }

} // namespace

// Ammunition was never moved out of the inventory, so only its index is reset. Other items go back
// from the slot set to the inventory. The index parameter matters only for ammunition, and the
// result is true in every case.
bool CGameState::TakeOffItem(std::uint32_t location, std::uint32_t index) {
    if (location == kAmmoLocation) {
        const SItemRecord ammo = GetInventoryItem(static_cast<std::int32_t>(index));
        if (ammo.index != 0) {
            ItemChatLine(ammo, kTakenOffMsg, kTakenOffColour);
        }
        SetAmmoIndex(0);
    } else {
        int slots[3];
        LocationToEquipSlots(location, slots);
        // A location that names no slot of the set has nothing to take off.
        if (IsSlot(slots[0])) {
            // The copy must be made before the slots are cleared. An item worn in slots 1 and 5 is
            // returned once, from slot 1, and then both slots are emptied.
            SItemRecord item = m_equipSlots[slots[0]];
            ItemChatLine(item, kTakenOffMsg, kTakenOffColour);
            item.wearLocation = 0;
            AddInventoryItem(item, true);
            for (int slot : slots) {
                if (IsSlot(slot)) {
                    m_equipSlots[slot].Clear();
                }
            }
        }
    }
    GetGameStateWindows().RefreshDynamicWindows();
    GetGameStateWindows().SendToWindow(WID_ITEMPARAMCHANGEDISPLAYWND, UIM_UPDATE, 0);
    return true;
}

bool CGameState::EquipItem(const SItemRecord& record) {
    ItemChatLine(record, kEquippedMsg, kEquippedColour);
    SItemRecord worn = record;
    if (worn.bindState == 1) {
        worn.bindState = 2;
    }
    // Costume and normal positions share slot numbers, as 0x400 and 0x100 both give slot 8, so the
    // right set has to be picked here.
    if (IsCostumeOrShadowLocation(worn.wearLocation)) {
        SetCostumeEquipSlots(worn);
    } else {
        SetEquipSlots(worn);
    }
    // Equipped ammunition stays in the inventory.
    if (worn.wearLocation != kAmmoLocation) {
        RemoveInventoryCount(worn.index, 1);
    }
    GetGameStateWindows().SendToWindow(WID_ITEMPARAMCHANGEDISPLAYWND, UIM_UPDATE, 0);
    return true;
}

// The room test comes first so that a refused item stays in the inventory.
bool CGameState::AddItemToMyTrade(const SItemRecord& record) {
    if (CountMyTradeItems() == kSlotCount) {
        return false;
    }
    RemoveInventoryCount(record.index, record.count);
    AddMyTradeItem(record);
    return true;
}

// A count of 0 marks a free slot. When none is free the record is dropped, though the window is
// still refreshed.
void CGameState::AddPartnerTradeItem(const SItemRecord& record) {
    auto free = std::find_if(m_partnerTradeSlots.begin(), m_partnerTradeSlots.end(),
                             [](const SItemRecord& slot) { return slot.count == 0; });
    if (free != m_partnerTradeSlots.end()) {
        free->AssignCore(record);
    }
    GetGameStateWindows().SendToWindow(WID_EXCHANGEWND, UIM_REFRESHITEMS, 0);
}

// The parameter is unsigned, so a negative slot turns into a huge number and fails the size test.
void CGameState::SetEquipSlot(unsigned slot, const SItemRecord& record) {
    if (slot < m_equipSlots.size()) {
        m_equipSlots[slot].AssignCore(record);
    }
}

void CGameState::SetCostumeEquipSlot(unsigned slot, const SItemRecord& record) {
    if (slot < m_costumeEquipSlots.size()) {
        m_costumeEquipSlots[slot].AssignCore(record);
    }
}

// Reuses m_cartMirrorList for its result, so whatever that list held is lost.
void CGameState::BuildBuyingStoreSellList() {
    m_cartMirrorList.clear();
    for (const SItemRecord& entry : m_inventory) {
        if (entry.index == 0) {
            continue;
        }
        const std::int32_t id = entry.GetItemId();
        if (std::find(m_buyingStoreItemIds.begin(), m_buyingStoreItemIds.end(), id) != m_buyingStoreItemIds.end()) {
            m_cartMirrorList.push_back(entry);
        }
    }
}

// Narrows the sell list to entries the store has a price for and copies that price into both price
// fields.
void CGameState::BuildBuyingStoreOffer() {
    BuildBuyingStoreSellList();
    for (auto entry = m_cartMirrorList.begin(); entry != m_cartMirrorList.end();) {
        const std::int32_t id = entry->GetItemId();
        auto wanted = std::find_if(m_vendingList.begin(), m_vendingList.end(),
                                   [id](const SItemRecord& store) { return store.GetItemId() == id; });
        if (wanted == m_vendingList.end() || wanted->price == -1 || IsInSwapSets(entry->index)) {
            // erase returns the following entry, so this path must not advance the iterator again.
            entry = m_cartMirrorList.erase(entry);
            continue;
        }
        entry->price = wanted->price;
        entry->salePrice = wanted->price;
        ++entry;
    }
}
