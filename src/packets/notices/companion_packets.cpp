// The mercenary's and the elemental's records and parameter changes: stored in the game
// state, with the mercenary window refreshed and the elemental actor told.
#include "packets/notices/companion_packets.h"

#include <cstdint>

#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "gamedata/item_record.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr std::size_t kMercNameField = 24;
constexpr int kMercStatCount = 8;
constexpr std::size_t kLineBytes = 127;
constexpr DWORD kFedColour = 0x00FFFF64;
constexpr DWORD kNotFedColour = 0x001E1EF5;
constexpr std::int32_t kFedMotion = 29;
constexpr int kRefusedEmotion = 4;

// The food's name as the player sees it.
std::string FoodName(std::uint32_t itemId) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(static_cast<std::int32_t>(itemId));
    item.identified = 1;
    return item.GetDisplayName();
}

// The line of a refused food, in both chat lists.
void AddNotFedLine(const std::string& food) {
    const std::string text = FormatServerMessage(591, {food}, kLineBytes);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kNotFedColour, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), kNotFedColour, 0, 0);
}

CGameActor* FindActor(CGameMode& mode, std::int32_t id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(static_cast<int>(id)) : nullptr;
}

// The elemental actor, when in the world, shows its new points.
void TellElemental(CGameMode& mode) {
    if (CGameActor* actor = FindActor(mode, g_gameState.m_elementalId)) {
        actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
    }
}

// The value a mercenary parameter changes; null for the numbers that only refresh.
std::int32_t* MercParamField(int number) {
    switch (number) {
    case 5: return &g_gameState.m_mercHp;
    case 6: return &g_gameState.m_mercMaxHp;
    case 7: return &g_gameState.m_mercSp;
    case 8: return &g_gameState.m_mercMaxSp;
    case 41: return &g_gameState.m_mercValues[0];
    case 49: return &g_gameState.m_mercValues[2];
    case 53: return &g_gameState.m_mercValues[7];
    case 165: return &g_gameState.m_mercValues[6];
    default: return nullptr;
    }
}

std::int32_t* ElementalParamField(int number) {
    switch (number) {
    case 5: return &g_gameState.m_elementalHp;
    case 6: return &g_gameState.m_elementalMaxHp;
    case 7: return &g_gameState.m_elementalSp;
    case 8: return &g_gameState.m_elementalMaxSp;
    default: return nullptr;
    }
}

} // namespace

void OnMercInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    state.m_mercSkills.clear();
    const std::int32_t id = packet.I32(2);
    CGameActor* actor = FindActor(mode, id);
    state.m_mercId = id;
    state.m_mercPresent = 1;
    if (actor != nullptr) {
        state.m_mercJob = actor->GetDisplayJob();
    }
    const std::string_view name = packet.Text(22, kMercNameField);
    state.SetMercName(name.data(), name.size());
    for (int i = 0; i < kMercStatCount; ++i) {
        state.m_mercValues[i] = packet.I16(6 + 2 * static_cast<std::size_t>(i));
    }
    state.m_mercLevel = packet.I16(46);
    std::int32_t* const points[] = {&state.m_mercHp, &state.m_mercMaxHp, &state.m_mercSp, &state.m_mercMaxSp};
    for (std::size_t i = 0; i < 4; ++i) {
        *points[i] = packet.I32(48 + 4 * i);
        state.RefreshMerInfoWnd();
    }
    state.m_mercValueA = packet.I16(68);
    state.m_mercValueB = packet.U32(70);
    state.m_mercValueC = packet.U32(74);
    state.m_mercValueD = packet.I16(78);
    state.m_mercExpireTime = packet.U32(64);
}

void OnMercParam(CGameMode&, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    if (state.m_mercPresent == 0) {
        return;
    }
    const int number = packet.U16(2);
    const std::int32_t value = packet.I32(4);
    if (std::int32_t* field = MercParamField(number)) {
        *field = value;
    } else if (number == 189) {
        state.m_mercValueC = static_cast<std::uint32_t>(value);
    } else if (number == 190) {
        state.m_mercValueA = static_cast<std::int16_t>(value);
    }
    state.RefreshMerInfoWnd();
}

void OnElementalInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    state.m_elementalId = packet.I32(2);
    state.m_elementalHp = packet.I32(6);
    state.m_elementalMaxHp = packet.I32(10);
    state.m_elementalSp = packet.I32(14);
    state.m_elementalMaxSp = packet.I32(18);
    TellElemental(mode);
}

void OnElementalParam(CGameMode& mode, CPacketReader& packet, int) {
    if (g_gameState.m_elementalId == -1) {
        return;
    }
    if (std::int32_t* field = ElementalParamField(packet.U16(2))) {
        *field = packet.I32(4);
    }
    TellElemental(mode);
}

void OnHomunFoodResult(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t food = packet.U32(3);
    if (packet.U8(2) != 0) {
        g_gameState.m_homunPendingMotion = kFedMotion;
        const std::int32_t left = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(food), false).count;
        itempackets::AddMessageLine(3281, {FoodName(food), left}, kFedColour, 0);
        return;
    }
    AddNotFedLine(FoodName(food));
    if (CGameActor* actor = FindActor(mode, g_gameState.m_homunId)) {
        actor->SendMsg(nullptr, AM_EMOTION, kRefusedEmotion, 0, 0, 0);
    }
}
