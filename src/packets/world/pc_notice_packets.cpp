// Player characters placed with a restricted menu, an actor taken out at once, the end of
// the player's walk, and the party member notices without a party list.
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/social/party_list_ops.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Handles player characters with a restricted menu, direct actor removal, the end of the player's
// walk and three party member notices. A restricted entry is gathered into one record that holds
// both entry and look values, then sent to the known actor or to a new one. The party notices
// either change a member in the game state and refresh the lists, or fill an update that
// ApplyPartyMember takes over.
constexpr std::size_t kNameBytes = 24;
constexpr int kRestrictedDir = 4;

std::int32_t Arg(const SPacketArgs& args, std::size_t index) { return static_cast<std::int32_t>(args[index].value); }
// Keeps the low 16 bits and their sign, so an argument of 65535 becomes -1.
std::int32_t Short(const SPacketArgs& args, std::size_t index) { return static_cast<std::int16_t>(args[index].value); }

} // namespace

// Arguments 0 to 14 must be present; only the sixteenth is optional and counts as 0 when absent.
void OnRestrictedPcEntry(CGameMode& mode, const SPacketArgs& args) {
    SPcEntryRecord record{};
    SActorEntryRecord& e = record.entry;
    SPcAppearance& look = record.look;
    e.id = Arg(args, 0);
    e.job = Arg(args, 1);
    e.cellX = Short(args, 2);
    e.cellY = Short(args, 3);
    // The sex is worked out from the job, so e.job has to be filled first.
    e.sex = GetSexForJob(e.job, Arg(args, 4));
    e.dir = kRestrictedDir;
    e.entryValue = Short(args, 5);
    // Despite their names the unused fields matter: the look below is copied from them, e.unused11
    // becoming look.weapon.
    e.unused11 = Arg(args, 6);
    e.unused12 = Arg(args, 7);
    e.unused13 = Short(args, 8);
    e.guildHigh722 = Short(args, 9);
    e.guildLow722 = Short(args, 10);
    e.unused22 = Short(args, 11);
    e.unused23 = Short(args, 12);
    e.unused29 = Short(args, 13);
    e.unused31 = args.count > 15 ? Short(args, 15) : 0;
    look.job = e.job;
    look.sex = e.sex;
    look.headStyle = e.entryValue;
    look.weapon = e.unused11;
    look.shield = e.unused12;
    look.accessory1 = e.unused13;
    look.accessory2 = e.guildHigh722;
    look.accessory3 = e.guildLow722;
    look.headPalette = e.unused22;
    look.bodyPalette = e.unused23;
    look.robe = e.unused29;
    look.bodyStyle = e.unused31;
    look.entryValue = e.entryValue;

    const std::string name(CutOnWholeCharacter(args[14].text, kNameBytes));
    // An empty name leaves a stored name card as it is. A given name is stored even when there is
    // no world.
    if (!name.empty()) {
        mode.GetNameCardHolder().SetName(static_cast<std::uint32_t>(e.id), name);
    }
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        return;
    }
    const auto arg = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record));
    CGameActor* actor = world->FindActor(e.id);
    // A known actor gets the standing entry message, so the same id never adds a second object
    // here. A new one is put into both world lists before its entry message.
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_ENTRY_PC_STAND, arg, 0, 0, 0);
    } else {
        actor = new CPc;
        world->objects.push_back(actor);
        world->actors.push_back(actor);
        actor->SendMsg(nullptr, AM_ENTRY_PC, arg, 0, 0, 0);
    }
    // Set after the entry message on both paths, so an actor that was already there becomes
    // restricted too.
    actor->m_restrictedMenu = 1;
}

void OnActorRemove(CGameMode& mode, const SPacketArgs& args) {
    const std::int32_t id = Arg(args, 0);
    if (mode.GetWorld() != nullptr && mode.GetWorld()->RemoveActor(id)) {
        mode.SendMsg(MM_ERASE_ACTOR_CELL, id, 0, 0, 0);
    }
}

void OnPlayerPathEnd(CGameMode& mode, CPacketReader&, int) {
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_END_PATH, 0, 0, 0, 0);
    }
}

void OnPartyMemberJobLevel(CGameMode&, CPacketReader& packet, int) {
    g_gameState.SetPartyMemberValues(packet.I32(2), static_cast<std::int16_t>(packet.U16(6)),
                                     static_cast<std::int16_t>(packet.U16(8)));
    g_gameState.RefreshFriendAndLists();
}

void OnPartyMemberAlive(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t accountId = packet.I32(2);
    // Id 0 is refused first because a lookup result with account id 0 is what marks an unknown
    // member.
    if (accountId == 0 || g_gameState.GetPartyMemberById(accountId).accountId == 0) {
        return;
    }
    g_gameState.SetPartyMemberLastValue(accountId, packet.U8(6));
    g_gameState.RefreshFriendAndLists();
}

void OnPartyMemberOld(CGameMode& mode, CPacketReader& packet, int) {
    SPartyMemberUpdate member;
    // The text fields adjoin: party name 19 to 42, member name 43 to 66, map name 67 to 82, then
    // the two item bytes.
    member.name = std::string(packet.Text(43, 24));
    member.accountId = packet.U32(2);
    member.mapName = std::string(packet.Text(67, 16));
    member.role = packet.I32(6);
    member.state = packet.U8(18);
    member.job = packet.U16(10);
    member.level = packet.U16(12);
    member.partyName = std::string(packet.Text(19, 24));
    member.itemPickup = packet.U8(83);
    member.itemShare = packet.U8(84);
    member.charId = 0;
    ApplyPartyMember(mode, member);
}
