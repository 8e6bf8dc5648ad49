// Actors entering the view: standing, appearing or walking in, in nine layouts each, and
// the short non-player stand entry. Each finds or makes the actor, hands it one entry
// record and keeps the names, companions, member marks, emblems and entry effects.
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "actors/player_name_dictionary.h"
#include "gamedata/champion_monster_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/world/actor_entry_layouts.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Turns one actor entry packet into an actor in the world. The stand, spawn and walk handlers look
// up a layout by version, read the packet into plain values, build one record from them, then find
// the actor by id or make it, and pass it the record by message. Version decides nearly every
// branch: later versions class actors by the packet's type byte, earlier ones by job ranges. The
// steps share g_gameState for the own pet and companions, and the game mode for member marks, name
// cards and the world. A new actor gets its id before any step that uses it.
constexpr int kObjectPc = 0;
constexpr int kObjectHpKind = 5;
constexpr int kObjectPet = 7;
constexpr int kObjectHomunculus = 8;
constexpr int kObjectMercenary = 9;
constexpr int kObjectCompanion = 10;
// Marks a pet by its head value in layouts that have no type byte; see IsPet.
constexpr int kOldPetHead = 43;

// SendMsg takes plain 64-bit numbers, so a record's address travels as one. The records passed
// this way are locals of the handlers, so the address is valid only until the handler returns.
std::int64_t AsArg(const void* pointer) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)); }

// Gives null both when there is no world and when the id is unknown. Callers then try to make an
// actor, and AppendToWorld sorts out the missing world.
CGameActor* FindActor(CGameMode& mode, int id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(id) : nullptr;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The jobs that older layouts place as non-player actors.
bool IsOldNpcJob(int job) {
    // Both ends of each range count. Job 1002 is a non-player here, while 1000, 4001 and 20020
    // fall between the ranges and are treated as players.
    return InRange(job, 45, 999) || InRange(job, 1001, 3998) || InRange(job, 20021, 31999) || InRange(job, 6001, 6052);
}
// The display jobs whose guild emblem older layouts take from the accessories.
bool IsOldEmblemJob(int job) { return InRange(job, 46, 999) || InRange(job, 1001, 3998) || InRange(job, 20021, 31999); }
// Jobs 1285 to 1287 are not player jobs but may still show an emblem window.
bool IsEmblemWindowJob(int job) { return CGameState::IsPlayerJob(job) || InRange(job, 1285, 1287); }

bool IsGuildWarWorld(CGameMode& mode) { return mode.GetWorld() != nullptr && mode.GetWorld()->mapKindFlag2 != 0; }

// A new player character: a 3D-model one for player jobs drawn as models.
CGameActor* NewPc(int job) { return CGameState::IsPlayerJob(job) ? CGameMode::NewActorForJob(job) : new CPc; }

// Takes over the actor. With a world, the pointer goes into both lists, which must stay in step;
// without one the actor is deleted. After false the caller's pointer is dangling, so callers must
// return at once.
bool AppendToWorld(CGameMode& mode, CGameActor* actor) {
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        delete actor;
        return false;
    }
    world->objects.push_back(actor);
    world->actors.push_back(actor);
    return true;
}

// A mark in either of the two maps is enough. The result becomes m_partyMark on new actors, which
// later decides whether a walk also moves the marks.
bool IsMemberMarked(CGameMode& mode, int id) {
    return mode.m_minimapDotsA.count(id) != 0 || mode.m_minimapDotsB.count(id) != 0;
}

// Updates only marks that already exist; an id found in neither map adds nothing. An id in both
// maps is moved in both.
void MoveMemberMarks(CGameMode& mode, int id, int x, int y) {
    for (auto* marks : {&mode.m_minimapDotsA, &mode.m_minimapDotsB}) {
        const auto it = marks->find(id);
        if (it != marks->end()) {
            it->second.x = x;
            it->second.y = y;
        }
    }
}

// Reads m_id from the actor, so the id must be set before this runs. Callers first ask HasMonster
// for the job.
void AttachChampionEffects(CGameActor* actor, int job) {
    if (const CChampionMonsterMgr* champions = CChampionMonsterMgr::GetInstance()) {
        champions->AttachEffects(job, actor, static_cast<std::int32_t>(actor->m_id));
    }
}

// The guild id a non-player entry carries in its second and third accessories.
std::int32_t AccessoryGuildId(const SEntryValues& v) {
    // The second accessory is the high half and the third the low half: 1 and 34464 give 65536 +
    // 34464 = 100000. The third must fit in 16 bits, or the OR would spill into the high half. The
    // shift is done unsigned so that a large high half does not overflow a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v[kEntryAccessory2]) << 16 |
                                     static_cast<std::uint32_t>(v[kEntryAccessory3]));
}

// A joined id of 0 means no guild and leaves the emblem alone. With testGuild set, an actor that
// already has a guild id keeps its emblem; without it the packet's guild replaces the old one.
void ApplyAccessoryEmblem(CGameActor* actor, const SEntryValues& v, int version, bool testGuild) {
    const std::int32_t guildId = AccessoryGuildId(v);
    if (guildId != 0 && (!testGuild || actor->m_guildId == 0)) {
        actor->SetGuildEmblem(guildId, version);
    }
}

// For the own pet the accessory is remembered even when it is 0, so taking it off is noticed. The
// action name is set only for a nonzero accessory, and with testGuild only on an actor without a
// guild id.
void PetStep(CGameActor* actor, int id, int accessory1, bool testGuild) {
    if (id == g_gameState.m_petId) {
        g_gameState.m_petAccessory = accessory1;
    }
    if (accessory1 != 0 && (!testGuild || actor->m_guildId == 0)) {
        actor->SetAction(g_gameState.GetPetAccActName(accessory1).c_str());
    }
}

// Goes by id alone, for layouts where the type byte is not consulted. The flags are only raised
// here, never lowered.
void CompanionFlags(int id) {
    if (g_gameState.IsMyHomunculus(id)) {
        g_gameState.m_homunPresent = 1;
    }
    if (g_gameState.IsMyMercenary(id)) {
        g_gameState.m_mercPresent = 1;
    }
}

// The null test on m_emblemWnd keeps repeated entries of the same actor from making a second
// window. Outside guild war worlds nothing is made, whatever the job.
void MaybeEmblemWindow(CGameMode& mode, CGameActor* actor, bool wanted, const SEntryValues& v) {
    if (wanted && IsGuildWarWorld(mode) && actor->m_emblemWnd == nullptr) {
        mode.MakeEmblemWnd(actor, v[kEntryGuildId], v[kEntryEmblemVersion]);
    }
}

// The names of an entry: the dictionary of player names (layouts with a character id) and
// the name cards.
void StoreNames(CGameMode& mode, const SEntryValues& v, bool emptyToo) {
    // Copies the text, since v.name is only a view.
    const std::string name(v.name);
    // The dictionary is keyed by character id, so it takes only players with a nonzero one. The
    // name card below is keyed by the entry id and serves every kind of actor.
    if (v.Has(kEntryCharId) && v[kEntryType] == kObjectPc && v[kEntryCharId] != 0) {
        if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
            names->Insert(static_cast<std::uint32_t>(v[kEntryCharId]), name);
        }
    }
    // With emptyToo an empty name overwrites the card; otherwise the name already held there
    // stays.
    if (!name.empty() || emptyToo) {
        mode.GetNameCardHolder().SetName(static_cast<std::uint32_t>(v[kEntryId]), name);
    }
}

// The rank byte, the marker kind and balloon style, the companion step and the HP gauge of
// the newest layouts.
void NewestSteps(CGameMode& mode, CGameActor* actor, const SEntryValues& v, int type) {
    const int id = v[kEntryId];
    bool rankSetNow = false;
    // A rank is taken only while the actor has none, so a later entry with another rank byte does
    // not change it. rankSetNow tells the gauge message below that this very entry set it.
    if (v[kEntryRankByte] != 0 && actor->m_rank == 0) {
        actor->m_rank = static_cast<BYTE>(v[kEntryRankByte]);
        rankSetNow = true;
    }
    actor->m_markerKind = static_cast<SHORT>(v[kEntryMarkerKind]);
    actor->m_chatStyle = v[kEntryBalloonStyle];
    // The companion branches catch only the own homunculus and mercenary. Those of other players
    // fall through to the emblem window test, like any other actor.
    if (type == kObjectPet) {
        PetStep(actor, id, v[kEntryAccessory1], true);
    } else if (type == kObjectHomunculus && g_gameState.IsMyHomunculus(id)) {
        g_gameState.m_homunPresent = 1;
    } else if (type == kObjectMercenary && g_gameState.IsMyMercenary(id)) {
        g_gameState.m_mercPresent = 1;
    } else {
        MaybeEmblemWindow(mode, actor, IsEmblemWindowJob(actor->GetDisplayJob()), v);
    }
    // Uses the type stored on the actor, not the packet's: the handlers write m_objectType only
    // when they create the actor, so a known actor keeps its first type here. The message carries
    // HP before maximum HP.
    const int stored = actor->m_objectType;
    if (stored == kObjectPc || stored == kObjectHpKind || stored == kObjectHomunculus || stored == kObjectMercenary ||
        stored == kObjectCompanion) {
        actor->SendMsg(nullptr, AM_MONSTER_GAUGE, v[kEntryHp], v[kEntryMaxHp], rankSetNow ? 1 : 0, 0);
    }
}

// Sex, hands and robe come in as arguments because the callers have already worked them out from
// the layout and job. The head value goes in twice, as headStyle and as entryValue.
SPcAppearance MakeLook(const SEntryValues& v, std::int32_t sex, std::int32_t weapon, std::int32_t shield,
                       std::int32_t robe) {
    SPcAppearance look;
    look.job = v[kEntryJob];
    look.sex = sex;
    look.headStyle = v[kEntryHead];
    look.weapon = weapon;
    look.shield = shield;
    look.accessory1 = v[kEntryAccessory1];
    look.accessory2 = v[kEntryAccessory2];
    look.accessory3 = v[kEntryAccessory3];
    look.headPalette = v[kEntryHeadPalette];
    look.bodyPalette = v[kEntryBodyPalette];
    look.robe = robe;
    look.bodyStyle = v[kEntryBodyVariant];
    look.entryValue = v[kEntryHead];
    return look;
}

// The 16-bit weapon of the oldest layouts fills the weapon and the shield.
void Hands(const SEntryValues& v, std::int32_t& weapon, std::int32_t& shield) {
    weapon = v[kEntryWeapon];
    // A layout without a shield field still needs a value for it: a negative weapon gives -1 for
    // both hands, while weapon 1201 gives shield 0.
    shield = v.Has(kEntryShield) ? v[kEntryShield] : (weapon < 0 ? -1 : 0);
}

// Serves every stand and spawn layout with one set of assignments, because fields absent from a
// layout read as 0. The fields with 722 in their names take the caller's robeOrEmblem and the two
// accessories that AccessoryGuildId joins.
SPcEntryRecord MakeStandRecord(const SEntryValues& v, std::int32_t robeOrEmblem) {
    SPcEntryRecord record{};
    SActorEntryRecord& e = record.entry;
    std::int32_t weapon = 0;
    std::int32_t shield = 0;
    Hands(v, weapon, shield);
    e.id = v[kEntryId];
    e.job = v[kEntryJob];
    // Worked out before MakeLook, which copies it into the look. Callers that change the sex later
    // must decide about both copies.
    e.sex = GetSexForJob(v[kEntryJob], v[kEntrySex]);
    e.cellX = v.position.x;
    e.cellY = v.position.y;
    e.dir = v.position.dir;
    e.speed = v[kEntrySpeed];
    e.areaX = v[kEntryExtentX];
    e.areaY = v[kEntryExtentY];
    e.entryValue = v[kEntryHead];
    e.unused11 = weapon;
    e.unused12 = shield;
    e.unused13 = v[kEntryAccessory1];
    e.posture = v[kEntryPosture];
    e.bodyState = v[kEntryBodyState];
    e.healthState = v[kEntryHealthState];
    e.optionBits = v[kEntryEffectState];
    e.extraState = v[kEntryActorFlag];
    e.emblemVersion722 = robeOrEmblem;
    e.guildHigh722 = v[kEntryAccessory2];
    e.guildLow722 = v[kEntryAccessory3];
    e.unused22 = v[kEntryHeadPalette];
    e.unused23 = v[kEntryBodyPalette];
    e.headDir = v[kEntryHeadDir];
    e.guildId = v[kEntryGuildId];
    e.emblemVersion = v[kEntryEmblemVersion];
    e.markerA = v[kEntrySignedMarker];
    e.markerB = v[kEntryEffectFlags];
    e.unused29 = v[kEntryRobe];
    e.ownerExtra = v[kEntryCharId];
    e.unused31 = v[kEntryBodyVariant];
    // Presence decides, not value: an old robe field holding 0 still wins over kEntryRobe. This is
    // read from the packet, so a robeOrEmblem changed by the caller does not reach the look.
    const bool oldRobe = v.Has(kEntryRobeOrEmblem);
    record.look = MakeLook(v, e.sex, weapon, shield, oldRobe ? v[kEntryRobeOrEmblem] : v[kEntryRobe]);
    return record;
}

// The walking counterpart of MakeStandRecord: it carries the start cell with its sub-cell part,
// the goal cell and the start tick instead of one cell and a direction.
SPcMoveEntryRecord MakeMoveRecord(const SEntryValues& v) {
    SPcMoveEntryRecord record{};
    SActorMoveEntryRecord& e = record.entry;
    std::int32_t weapon = 0;
    std::int32_t shield = 0;
    Hands(v, weapon, shield);
    e.id = v[kEntryId];
    e.job = v[kEntryJob];
    e.sex = GetSexForJob(v[kEntryJob], v[kEntrySex]);
    e.moveStartTick = v[kEntryMoveStart];
    e.startX = v.move.x0;
    e.startY = v.move.y0;
    e.subX = v.move.subX;
    e.subY = v.move.subY;
    e.goalX = v.move.x1;
    e.goalY = v.move.y1;
    e.speed = v[kEntrySpeed];
    e.entryValue = v[kEntryHead];
    e.unused13 = weapon;
    e.unused14 = shield;
    e.unused15 = v[kEntryAccessory1];
    e.bodyState = v[kEntryBodyState];
    e.healthState = v[kEntryHealthState];
    e.optionBits = v[kEntryEffectState];
    e.extraState = v[kEntryActorFlag];
    e.unused20 = v[kEntryRobeOrEmblem];
    e.unused21 = v[kEntryAccessory2];
    e.unused22 = v[kEntryAccessory3];
    e.unused23 = v[kEntryHeadPalette];
    e.unused24 = v[kEntryBodyPalette];
    e.unused25 = v[kEntryHeadDir];
    e.guildId = v[kEntryGuildId];
    e.emblemVersion = v[kEntryEmblemVersion];
    e.markerA = v[kEntrySignedMarker];
    e.markerB = v[kEntryEffectFlags];
    e.unused30 = v[kEntryRobe];
    e.ownerExtra = v[kEntryCharId];
    const bool oldRobe = v.Has(kEntryRobeOrEmblem);
    record.look = MakeLook(v, e.sex, weapon, shield, oldRobe ? v[kEntryRobeOrEmblem] : v[kEntryRobe]);
    return record;
}

// Whether an older layout's new actor is a player character.
bool IsOldPc(const SEntryValues& v) {
    // Job alone decides when there is no type byte. With one, type 9 rules out a player even for a
    // job outside the non-player ranges.
    return !IsOldNpcJob(v[kEntryJob]) && !(v.Has(kEntryType) && v[kEntryType] == kObjectMercenary);
}

bool IsPet(const SEntryValues& v) {
    // A type byte, when present, overrides the head value, so head 43 on another type is not a
    // pet.
    return v.Has(kEntryType) ? v[kEntryType] == kObjectPet : v[kEntryHead] == kOldPetHead;
}

// Shared by the stand and spawn handlers. Order matters: names first, then the record, the actor,
// the entry message, the steps that ask the actor for its display job, and last the entry effects.
void StandOrSpawn(CGameMode& mode, CPacketReader& packet, int version, bool spawn) {
    const SEntryLayout* layout = FindEntryLayout(spawn ? EEntryKind::Spawn : EEntryKind::Stand, version);
    if (layout == nullptr) {
        return;
    }
    const SEntryValues v = ReadEntryValues(packet, *layout);
    const int id = v[kEntryId];
    const int job = v[kEntryJob];
    const int type = v[kEntryType];
    const bool byType = version >= 5; // the class follows the type byte
    // Versions 5 and 6 add a new actor to the world only after its entry message and emblem steps,
    // where the others add it straight after making it. They also find companions by type byte.
    const bool middle = version == 5 || version == 6;
    if (version >= 5) {
        StoreNames(mode, v, false);
    }
    std::int32_t robeOrEmblem = v[kEntryRobeOrEmblem];
    // From version 5 this slot carries the emblem version for non-players and 0 for players,
    // whatever the packet held in the old field.
    if (version >= 5) {
        robeOrEmblem = type != kObjectPc ? v[kEntryEmblemVersion] : 0;
    }
    SPcEntryRecord record = MakeStandRecord(v, robeOrEmblem);
    const bool isPc = byType ? type == kObjectPc : IsOldPc(v);
    CGameActor* actor = FindActor(mode, id);
    const bool created = actor == nullptr;
    if (created) {
        actor = isPc ? NewPc(job) : CGameMode::NewNpc(job);
        if (actor == nullptr) {
            return;
        }
        // The server id from the start: not every entry message sets it.
        actor->m_id = id;
        if (v.Has(kEntryType)) {
            actor->m_objectType = static_cast<BYTE>(type);
        }
        // On failure the actor is already deleted, so nothing after this may touch it.
        if (!middle && !AppendToWorld(mode, actor)) {
            return;
        }
        // Version 1 never tests the marks, versions 2 to 4 test every new actor, and from version
        // 5 only players are tested.
        const bool markTest = version >= 2 && version <= 4 ? true : version >= 5 && isPc;
        if (markTest && IsMemberMarked(mode, id)) {
            actor->m_partyMark = 1;
        }
        if (!isPc) {
            // The look was built with its own copy of the sex, so both must be cleared. Actors
            // already known keep the sex worked out from the packet.
            record.entry.sex = 0;
            record.look.sex = 0;
        }
    }
    // Runs before the entry message, for new and known pets alike. From version 7 NewestSteps does
    // this after the message and with the guild test.
    if (version <= 6 && IsPet(v)) {
        PetStep(actor, id, v[kEntryAccessory1], false);
    }
    if (middle) {
        if (type == kObjectHomunculus && g_gameState.IsMyHomunculus(id)) {
            g_gameState.m_homunPresent = 1;
        } else if (type == kObjectMercenary && g_gameState.IsMyMercenary(id)) {
            g_gameState.m_mercPresent = 1;
        }
    }
    // Older layouts treat every actor as one kind; the entry messages of player characters
    // would leave a non-player actor unplaced, so those get the plain messages.
    const bool pcMessages = version >= 2 && isPc;
    int message = 0;
    std::int64_t appearance = 0;
    // A known actor is just placed again. A new player gets 2 for spawn and 0 for stand; any other
    // new actor gets 0 for stand, and for spawn 2 in version 1 and 1 later. So a version 1 player
    // who spawns gets AM_ENTRY_SPAWN with 2.
    if (!created) {
        message = pcMessages ? static_cast<int>(AM_ENTRY_PC_STAND) : static_cast<int>(AM_ENTRY_STAND);
    } else if (pcMessages) {
        message = AM_ENTRY_PC;
        appearance = spawn ? 2 : 0;
    } else {
        message = AM_ENTRY_SPAWN;
        appearance = spawn ? (version == 1 ? 2 : 1) : 0;
    }
    actor->SendMsg(nullptr, message, AsArg(&record), appearance, 0, 0);
    if (created && CChampionMonsterMgr::GetInstance() != nullptr &&
        CChampionMonsterMgr::GetInstance()->HasMonster(job)) {
        AttachChampionEffects(actor, job);
    }
    if (version >= 7) {
        NewestSteps(mode, actor, v, type);
    } else {
        // In versions 5 and 6 only players take the balloon style; in older layouts that have the
        // field, every actor does.
        if (v.Has(kEntryBalloonStyle) && (!middle || isPc)) {
            actor->m_chatStyle = v[kEntryBalloonStyle];
        }
        if (middle) {
            MaybeEmblemWindow(mode, actor, isPc || InRange(job, 1285, 1287), v);
        } else if (!IsPet(v)) {
            const int display = actor->GetDisplayJob();
            // A version 1 spawn of an actor already in view uses the narrower player test, which
            // leaves out jobs 1285 to 1287.
            const bool wanted =
                spawn && version == 1 && !created ? CGameState::IsPlayerJob(display) : IsEmblemWindowJob(display);
            MaybeEmblemWindow(mode, actor, wanted, v);
        }
        if (created && !isPc && !middle) {
            CompanionFlags(id);
        }
    }
    // Non-players carry their guild in the accessories and take it only while they have none. In
    // version 1 the old robe field serves as the emblem version, and a new actor takes the guild
    // without that test.
    if (version >= 5 && type != kObjectPc) {
        ApplyAccessoryEmblem(actor, v, v[kEntryEmblemVersion], true);
    } else if (version == 1 && IsOldEmblemJob(actor->GetDisplayJob())) {
        ApplyAccessoryEmblem(actor, v, v[kEntryRobeOrEmblem], !created);
    }
    // The actor must be in the world before its entry effects, which look it up.
    if (created && middle && !AppendToWorld(mode, actor)) {
        return;
    }
    ApplyEntryEffectFlags(mode, id, static_cast<std::uint32_t>(v[kEntryEffectState]), v[kEntryMarkerKind],
                          static_cast<std::uint32_t>(v[kEntryEffectFlags]));
}

} // namespace

void OnActorEntryStand(CGameMode& mode, CPacketReader& packet, int version) {
    StandOrSpawn(mode, packet, version, false);
}

void OnActorEntrySpawn(CGameMode& mode, CPacketReader& packet, int version) {
    StandOrSpawn(mode, packet, version, true);
}

void OnActorEntryMove(CGameMode& mode, CPacketReader& packet, int version) {
    const SEntryLayout* layout = FindEntryLayout(EEntryKind::Move, version);
    if (layout == nullptr) {
        return;
    }
    const SEntryValues v = ReadEntryValues(packet, *layout);
    // During replay playback a nameless walk entry from version 8 on is dropped whole, before it
    // can blank a name card, shift the server tick or make an actor.
    if (version >= 8 && g_isReplayPlayback != 0 && v.name.empty()) {
        return;
    }
    const int id = v[kEntryId];
    const int job = v[kEntryJob];
    const int type = v[kEntryType];
    if (version >= 5) {
        StoreNames(mode, v, version >= 8);
    }
    SPcMoveEntryRecord record = MakeMoveRecord(v);
    // The walk's start tick is handed over before the record with the same tick reaches the actor,
    // and even if no actor can be made.
    g_gameState.AdjustServerTick(static_cast<DWORD>(v[kEntryMoveStart]));
    // The type byte decides only from version 7 here, while the stand and spawn entries follow it
    // from version 5. Versions 5 and 6 go by job.
    const bool isPc = version >= 7 ? type == kObjectPc : IsOldPc(v);
    const bool pet = version <= 6 && IsPet(v);
    CGameActor* actor = FindActor(mode, id);
    const bool created = actor == nullptr;
    if (!created) {
        // The marks jump to the goal of the walk, not to its start cell.
        if (version >= 2 && actor->m_partyMark != 0) {
            MoveMemberMarks(mode, id, v.move.x1, v.move.y1);
        }
        actor->SendMsg(nullptr, version == 1 ? AM_ENTRY_MOVE : AM_ENTRY_MOVE2, AsArg(&record), 0, 0, 0);
        if (pet) {
            PetStep(actor, id, v[kEntryAccessory1], true);
        }
        if (version == 1 && IsOldEmblemJob(actor->GetDisplayJob())) {
            ApplyAccessoryEmblem(actor, v, v[kEntryEmblemVersion], false);
        }
    } else {
        actor = isPc ? NewPc(job) : CGameMode::NewNpc(job);
        if (actor == nullptr) {
            return;
        }
        // The server id from the start: not every entry message sets it.
        actor->m_id = id;
        if (v.Has(kEntryType)) {
            actor->m_objectType = static_cast<BYTE>(type);
        }
        // Every version joins the world before the entry message here, unlike the stand and spawn
        // path.
        if (!AppendToWorld(mode, actor)) {
            return;
        }
        // Versions 2 to 6 test every new actor, from 7 on only players, and version 1 none.
        const bool markTest = version >= 7 ? isPc : version >= 2;
        if (markTest && IsMemberMarked(mode, id)) {
            actor->m_partyMark = 1;
        }
        if (!isPc) {
            record.entry.sex = 0;
            record.look.sex = 0;
        }
        if (CChampionMonsterMgr::GetInstance() != nullptr && CChampionMonsterMgr::GetInstance()->HasMonster(job)) {
            AttachChampionEffects(actor, job);
        }
        // A new pet gets its accessory before the entry message and without the guild test; a
        // known one gets it after the message and with the test.
        if (pet) {
            PetStep(actor, id, v[kEntryAccessory1], false);
        }
        actor->SendMsg(nullptr, version == 1 ? AM_ENTRY_MOVE_SUBCELL : AM_ENTRY_MOVE_SUBCELL2, AsArg(&record), 0, 0, 0);
        if (version == 1 && IsOldEmblemJob(actor->GetDisplayJob())) {
            ApplyAccessoryEmblem(actor, v, v[kEntryEmblemVersion], true);
        }
    }
    if (version >= 7) {
        NewestSteps(mode, actor, v, type);
    } else {
        if (v.Has(kEntryBalloonStyle)) {
            actor->m_chatStyle = v[kEntryBalloonStyle];
        }
        if (!pet) {
            MaybeEmblemWindow(mode, actor, IsEmblemWindowJob(actor->GetDisplayJob()), v);
        }
        // From version 7 NewestSteps raises these flags by type, so only older layouts need the id
        // test, and only for new non-players.
        if (created && !isPc) {
            CompanionFlags(id);
        }
    }
    ApplyEntryEffectFlags(mode, id, static_cast<std::uint32_t>(v[kEntryEffectState]), v[kEntryMarkerKind],
                          static_cast<std::uint32_t>(v[kEntryEffectFlags]));
}

void OnActorEntryNpc(CGameMode& mode, CPacketReader& packet, int) {
    // This kind has only version 1, so the version argument is ignored and the layout is used
    // directly; the table must keep that row.
    const SEntryValues v = ReadEntryValues(packet, *FindEntryLayout(EEntryKind::Npc, 1));
    SPcEntryRecord record = MakeStandRecord(v, v[kEntryRobeOrEmblem]);
    // MakeStandRecord works the sex out from the job. The plain entry value goes back to what the
    // packet says, while the look keeps the worked-out one.
    record.entry.sex = v[kEntrySex];
    CGameActor* actor = FindActor(mode, v[kEntryId]);
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_ENTRY_STAND, AsArg(&record), 0, 0, 0);
        if (IsOldEmblemJob(actor->GetDisplayJob())) {
            ApplyAccessoryEmblem(actor, v, v[kEntryRobeOrEmblem], true);
        }
    } else {
        actor = CGameMode::NewNpc(v[kEntryJob]);
        if (actor == nullptr) {
            return;
        }
        actor->m_id = v[kEntryId];
        actor->m_objectType = static_cast<BYTE>(v[kEntryType]);
        if (!AppendToWorld(mode, actor)) {
            return;
        }
        // A new actor starts with sex 0 in the entry part only; the look is left as built.
        record.entry.sex = 0;
        actor->SendMsg(nullptr, AM_ENTRY_SPAWN, AsArg(&record), 1, 0, 0);
        if (IsOldEmblemJob(actor->GetDisplayJob())) {
            ApplyAccessoryEmblem(actor, v, v[kEntryRobeOrEmblem], false);
        }
    }
    // Reached by new and known actors alike, after the entry message. No entry effects are applied
    // for this kind.
    actor->m_markerKind = static_cast<SHORT>(v[kEntryMarkerKind]);
}
