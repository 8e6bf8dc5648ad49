// Viewed equipment and the equipment options.
#include <cstdint>
#include <cstring>
#include <string>

#include "modes/game/game_mode.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace itempackets;

namespace {

// Fills the viewed character's data in g_gameState from an equipment answer and applies changes of
// the player's own options. The equipment answer clears the old slots, sorts the items into normal
// and costume slots, stores name and looks, and only then toggles WID_EQUIPWND2, so that a newly
// made window finds its data ready. Both option handlers end in SetEquipOpen when the equipment
// switch changes.
constexpr DWORD kOptionColour = 0x0064FFFF;

void StoreViewedCharacter(const CPacketReader& packet) {
    CGameState& state = g_gameState;
    const std::string_view name = packet.Text(4, CGameState::kViewedNameSize);
    // The zero fill comes first so that a shorter name leaves no tail of the previous one.
    std::memset(state.m_viewedName, 0, sizeof(state.m_viewedName));
    std::memcpy(state.m_viewedName, name.data(), name.size());
    // Job, hair style, the four appearance values, hair and clothes colours: s16 from 28 on.
    for (int i = 0; i < CGameState::kViewedSex; ++i) {
        state.m_viewedLook[i] = packet.I16(28 + static_cast<std::size_t>(i) * 2);
    }
    // The eight two-byte values from 28 end at 44. Packet 0xB03 has the body style there, which
    // moves the sex byte to 46.
    if (packet.Id() == 0xB03) {
        state.m_viewedBodyStyle = packet.I16(44);
        state.m_viewedLook[CGameState::kViewedSex] = packet.U8(46);
    } else {
        state.m_viewedLook[CGameState::kViewedSex] = packet.U8(44);
    }
}

void SetEquipOpen(std::int32_t value) {
    // Stored before the window gets UIM_UPDATE, so that the update can already read the new value.
    g_gameState.m_equipOpen = value;
    AddMessageLine(value != 0 ? 1359 : 1358, {}, kOptionColour, 0);
    if (UIWindow* equip = g_windowMgr.GetWindow(WID_EQUIPWND)) {
        equip->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

} // namespace

void OnEquipWndItems(CGameMode&, CPacketReader& packet, int) {
    g_gameState.ClearViewedEquipSlots();
    g_gameState.ClearViewedCostumeEquipSlots();
    ForEachListItem(packet, [](const SItemRecord& item) {
        // An item with no wear location has no slot to fill.
        if (item.wearLocation == 0) {
            return;
        }
        if (CGameState::IsCostumeOrShadowLocation(item.wearLocation)) {
            g_gameState.SetViewedCostumeEquipSlots(item);
        } else {
            g_gameState.SetViewedEquipSlots(item);
        }
    });
    StoreViewedCharacter(packet);
    // A second answer while the window is open closes it.
    const bool wasOpen = g_windowMgr.GetWindow(WID_EQUIPWND2) != nullptr;
    // The open state must be read before this call, because afterwards the window is gone and each
    // answer would open it again.
    g_windowMgr.DeleteWindow(WID_EQUIPWND2);
    if (!wasOpen) {
        g_windowMgr.MakeWindow(WID_EQUIPWND2);
    }
}

void OnConfigOption(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t value = packet.I32(6);
    switch (packet.U32(2)) {
    case 0: SetEquipOpen(value); break;
    case 1:
        g_gameState.m_configOption1 = value;
        AddMessageLine(value == 1 ? 2979 : 2978, {}, kOptionColour, 0);
        break;
    // The feeding switches announce themselves.
    case 2: g_gameState.SetPetAutoFeeding(value > 0 ? 1 : 0); break;
    // As for option 2, a positive value becomes 1, while zero and negative values become 0.
    case 3: g_gameState.SetHomunSelfFeeding(value > 0 ? 1 : 0); break;
    default: break;
    }
}

void OnEquipOpenOption(CGameMode&, CPacketReader& packet, int) { SetEquipOpen(packet.U8(2)); }
