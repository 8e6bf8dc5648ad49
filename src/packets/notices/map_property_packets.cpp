// Map properties and the map flags drawn from them, the boss notice, the newer equip and
// take-off results, and small notices about other actors: progress gauges, sides, party
// member positions and hit points, short-lived mini-map marks, the spell list and the
// request the server triggers.
#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/map_property_mgr.h"
#include "world/world.h"

namespace {

// Property bit -> property key.
constexpr int kPropertyKeys[] = {7, 8, 9, 15, 16, 17, 18, 19, 20, 40, 41};
// Each key read here also stands in kPropertyKeys. A key missing from that table would not be
// updated by OnMapProperty.
constexpr int kGuildWarKey = 9;
constexpr int kReducedEffectKey = 15;
constexpr int kFlag16Key = 16;
constexpr int kFlag17Key = 17;
constexpr int kPartyRefusedKey = 18;
constexpr int kNoticeKey = 20;
constexpr int kJobAllowedKey = 41;
constexpr DWORD kMapNoticeColour = 0x00FFFF64;
constexpr WORD kPropertyAnswer = 0x0447;

constexpr std::size_t kBossNameSize = 51;
constexpr std::size_t kBossLineBytes = 255;
constexpr DWORD kBossLineColour = 0x00FFFFFF;

constexpr DWORD kFailureColour = 0x000000FF;
constexpr int kEquipLineKind = 6;
// A result lets the next equip or take-off request go at once.
constexpr DWORD kRequestInterval = 2000;

constexpr int kMarkDraws = 120;
constexpr int kSpellValues = 7;
constexpr int kAddItemMsg = 31;
constexpr int kRequestWindow = 251;
constexpr WORD kRequestId = 0x09AB;

// The longest gauge a server time may ask for (ms); a larger product would wrap.
constexpr std::int64_t kMaxGaugeMs = 0x7FFFFFFF;

void SendBare(WORD id) {
    // The id goes out low byte first: 0x0447 is sent as 0x47, 0x04.
    BYTE packet[2] = {static_cast<BYTE>(id & 0xFF), static_cast<BYTE>(id >> 8)};
    // The length comes from the packet size table while the buffer holds two bytes, so this suits
    // only ids whose packet is nothing but the id.
    GetConnection().Send(CConnection::GetPacketSize(id), packet);
}

bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

// Reads under the stored map id, and gives 0 when there is no property manager.
int CurrentProperty(int key) {
    const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    return properties != nullptr ? properties->GetProperty(g_gameState.m_curMapId, key) : 0;
}

CGameActor* WorldActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr;
}

// The current map id and its properties must both be stored before this runs. The game state's
// flags and the party refusal are written as 1 or 0, while the two world flags are only raised
// here and never lowered.
void SetMapFlags(CGameMode& mode) {
    g_gameState.m_reducedEffectMap = CurrentProperty(kReducedEffectKey) != 0 ? 1 : 0;
    g_gameState.m_mapFlag16 = CurrentProperty(kFlag16Key) != 0 ? 1 : 0;
    g_gameState.m_mapFlag17 = CurrentProperty(kFlag17Key) != 0 ? 1 : 0;
    mode.m_partyMakeRefused = CurrentProperty(kPartyRefusedKey) != 0 ? 1 : 0;
    if (CWorld* world = mode.GetWorld()) {
        if (CurrentProperty(kGuildWarKey) != 0) {
            world->mapKindFlag2 = 1;
        }
        if (g_gameState.GetMapProperty19() != 0) {
            world->mapKindFlag3 = 1;
        }
    }
}

void BossLine(const std::string& line) {
    // An empty line is how OnBossInfo says there is nothing to tell, so the chat is not even
    // opened for it.
    if (line.empty()) {
        return;
    }
    // The address stays good for both sends because the caller's string outlives this call.
    const auto text = reinterpret_cast<std::intptr_t>(line.c_str());
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, text, kBossLineColour, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, text, kBossLineColour, 0, 0);
}

void FailureLine(int messageId) { itempackets::AddMessageLine(messageId, {}, kFailureColour, kEquipLineKind); }

} // namespace

void OnMapProperty(CGameMode& mode, CPacketReader& packet, int) {
    const int mapId = packet.I16(2);
    const std::uint32_t bits = packet.U32(4);
    if (CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance()) {
        // Each key in the table is written, zeros included, so old values do not survive. With
        // bits 0x0C, bits 2 and 3 set keys 9 and 15 to 1, and the other nine keys become 0.
        for (std::size_t bit = 0; bit < std::size(kPropertyKeys); ++bit) {
            properties->SetProperty(mapId, kPropertyKeys[bit], static_cast<std::int32_t>((bits >> bit) & 1));
        }
    }
    // Comes before SetMapFlags and the checks below, which look properties up by this id. It is
    // the same id the properties were just stored under.
    g_gameState.m_curMapId = mapId;
    SetMapFlags(mode);
    // The packet layer's fold (advanced and baby lines), not the game state's mount fold.
    const int baseJob = GetBaseJob(g_gameState.GetDisplayJob());
    // This key is a permission: the line appears when it is 0. The notice key below works the
    // other way and speaks when it is not 0.
    if ((baseJob == 4047 || baseJob == 4226) && CurrentProperty(kJobAllowedKey) == 0) {
        itempackets::AddMessageLine(2381, {}, kMapNoticeColour, 0);
    }
    if (CurrentProperty(kNoticeKey) != 0) {
        itempackets::AddMessageLine(1772, {}, kMapNoticeColour, 0);
    }
    // Sent after every map property notice, whatever the properties were and even without a
    // property manager.
    SendBare(kPropertyAnswer);
}

void OnBossInfo(CGameMode& mode, CPacketReader& packet, int) {
    const std::string name(packet.Text(19, kBossNameSize));
    // Reset on every notice, so any kind other than 1 or 2 also takes the boss mark off the
    // minimap.
    mode.m_bossX = -1;
    mode.m_bossY = -1;
    const int firstTime = packet.U16(11);
    const int secondTime = packet.U16(13);
    std::string line;
    switch (packet.U8(2)) {
    case 0: line = ServerMessageText(1223, kBossLineBytes); break;
    case 1:
    case 2:
        mode.m_bossX = packet.I32(3);
        mode.m_bossY = packet.I32(7);
        // Kinds 1 and 2 both place the mark. Only kind 2 adds a chat line, and kind 1 leaves the
        // line empty.
        if (packet.U8(2) == 2) {
            line = FormatServerMessage(1225, {name}, kBossLineBytes);
        }
        break;
    case 3:
        // The pair 0 and 1 has a message of its own that names only the boss. Any other pair, such
        // as 1 and 30, is written into the line.
        line = firstTime == 0 && secondTime == 1
                   ? FormatServerMessage(1261, {name}, kBossLineBytes)
                   : FormatServerMessage(1224, {name, firstTime, secondTime}, kBossLineBytes);
        break;
    default: break;
    }
    // The minimap draws the boss mark while the packet has placed one.
    mode.m_bossMarkShown = mode.m_bossX != -1 ? 1 : 0;
    BossLine(line);
}

void OnEquipResultArgs(CGameMode& mode, const SPacketArgs& args) {
    // Moves the last request 2000 ms into the past: at 10000 it stores 8000. The subtraction is
    // unsigned, so a tick count below 2000 wraps, and a later unsigned difference still comes out
    // right.
    mode.m_lastEquipTime = timeGetTime() - kRequestInterval;
    switch (args[0].value) {
    case 0: {
        const auto index = static_cast<std::int32_t>(args[1].value);
        // An item that has left the inventory in the meantime is ignored.
        if (!g_gameState.HasInventoryIndex(index)) {
            break;
        }
        SItemRecord item = g_gameState.GetInventoryItem(index);
        // The look and the wear location come from the server's result and must be in the record
        // before it is equipped.
        item.lookId = static_cast<std::int32_t>(args[2].value);
        item.wearLocation = static_cast<std::uint32_t>(args[3].value);
        g_gameState.EquipItem(item);
        break;
    }
    case 1: FailureLine(1953); break;
    case 2: FailureLine(372); break;
    default: break;
    }
}

void OnUnequipResultArgs(CGameMode& mode, const SPacketArgs& args) {
    mode.m_lastTakeOffTime = timeGetTime() - kRequestInterval;
    const auto location = static_cast<std::uint32_t>(args[1].value);
    // Success needs a location as well. A result of 0 with location 0 changes nothing and prints
    // no line.
    if (args[0].value == 0 && location != 0) {
        if (CGameState::IsCostumeOrShadowLocation(location)) {
            // Costume and shadow places are taken off through a record in which only the location
            // is filled in. Other places also need the third argument.
            SItemRecord worn;
            worn.wearLocation = location;
            g_gameState.TakeOffCostumeItem(worn);
        } else {
            g_gameState.TakeOffItem(location, static_cast<std::uint32_t>(args[2].value));
        }
    } else if (args[0].value == 1) {
        FailureLine(1953);
    }
}

void OnActorProgress(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = WorldActor(mode, packet.U32(2))) {
        // The seconds are widened to 64 bits before the multiplication, then capped. 5 gives 5000
        // ms, while 3000000 would give 3000000000 and is held at 2147483647.
        const std::int64_t ms = std::min<std::int64_t>(static_cast<std::int64_t>(packet.U32(10)) * 1000, kMaxGaugeMs);
        actor->SendMsg(nullptr, AM_SHOW_PROGRESS, ms, 0, 0, 0);
    }
}

void OnActorSide(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const std::uint8_t side = packet.U8(30);
    if (IsOwnId(id)) {
        // Kept in the game state, because later notices about other actors are compared with it.
        // Windows already made for those actors are not revisited here.
        g_gameState.m_side = side;
        return;
    }
    CGameActor* actor = WorldActor(mode, id);
    if (actor == nullptr) {
        return;
    }
    actor->m_side = side;
    // Another side gives the actor a word window; the same side takes away one it already has.
    if (side != g_gameState.m_side) {
        mode.MakeWordDisplayWnd(actor);
    } else if (actor->m_wordDisplayWnd != nullptr) {
        g_windowMgr.DestroyWindowLater(actor->m_wordDisplayWnd);
        // Cleared at once, so the actor does not keep a pointer to a window that is waiting to be
        // destroyed.
        actor->m_wordDisplayWnd = nullptr;
    }
}

void OnPartyMemberPosition(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // The notice is passed on for other members only, so the own id never gets a member dot from
    // here.
    if (!IsOwnId(id)) {
        mode.SendMsg(gamemsg::MM_SET_MEMBER_DOT, static_cast<std::intptr_t>(id), packet.I16(32), packet.I16(34), 0);
    }
}

void OnPartyMemberHpShort(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // The own companions are left out, so this notice does not change their gauges.
    if (g_gameState.IsMyCompanion(static_cast<std::int32_t>(id))) {
        return;
    }
    if (CGameActor* actor = WorldActor(mode, id)) {
        actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, static_cast<std::int64_t>(packet.I16(30)),
                       static_cast<std::int64_t>(packet.I16(32)), 0, 0);
    }
}

void OnTimedMinimapMark(CGameMode&, CPacketReader& packet, int) {
    // Marks are kept by id: a second notice with the same id overwrites the position and starts
    // the count again at 120.
    STempMinimapMark& mark = g_tempMinimapMarks[static_cast<int>(packet.U32(2))];
    mark.x = packet.I16(6);
    mark.y = packet.I16(8);
    mark.framesLeft = kMarkDraws;
}

void OnSpellListFixed(CGameMode&, CPacketReader& packet, int) {
    // The values are counted before the window is made, so a packet of seven zeros does not open
    // an empty list.
    int shown = 0;
    for (int i = 0; i < kSpellValues; ++i) {
        shown += packet.U32(2 + static_cast<std::size_t>(i) * 4) != 0 ? 1 : 0;
    }
    if (shown == 0) {
        return;
    }
    UIWindow* window = g_windowMgr.MakeWindow(WID_SPELLLISTWND);
    if (window == nullptr) {
        return;
    }
    for (int i = 0; i < kSpellValues; ++i) {
        const std::uint32_t value = packet.U32(2 + static_cast<std::size_t>(i) * 4);
        // Zeros are unused places and may stand between real values. With 5, 0, 7 in the first
        // three places, 5 and 7 are both added.
        if (value != 0) {
            window->SendMsg(nullptr, kAddItemMsg, static_cast<std::intptr_t>(value), 0, 0, 0);
        }
    }
}

void RequestByServerNotice(CGameMode&, BYTE kind) {
    // Only kind 0 leads to a request, and not while window 251 is already open.
    if (kind != 0 || g_windowMgr.GetWindow(kRequestWindow) != nullptr) {
        return;
    }
    const auto account = static_cast<std::uint32_t>(g_gameState.m_accountId);
    // Six bytes, each number low byte first. For account 0x01020304 the packet is AB 09 04 03 02
    // 01.
    BYTE request[6] = {static_cast<BYTE>(kRequestId & 0xFF), static_cast<BYTE>(kRequestId >> 8),
                       static_cast<BYTE>(account),           static_cast<BYTE>(account >> 8),
                       static_cast<BYTE>(account >> 16),     static_cast<BYTE>(account >> 24)};
    GetConnection().Send(sizeof(request), request);
}

void OnServerRequestNotice(CGameMode& mode, const SPacketArgs& args) {
    RequestByServerNotice(mode, static_cast<BYTE>(args[0].value));
}
