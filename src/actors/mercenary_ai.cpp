/*
 * Lets Lua scripts steer the player's homunculus and mercenary. LoadScript opens a new Lua state
 * with a few libraries, publishes the C functions and runs the script file once; Process then
 * calls the script's global AI function with the companion's id at a limited rate. The script
 * reads the game through GetActors, GetV and GetMsg and acts through Move, Attack and the skill
 * functions, which check the ids before they send a packet or a game mode message. An instruction
 * budget, renewed before a run, ends a script that loops. An error closes the state, and Process
 * does not call the script again until a new load.
 */
#include "actors/mercenary_ai.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "actors/ai_script_loader.h"
#include "actors/game_actor.h"
#include "actors/player.h"
#include "foundation/lua_host.h"
#include "gamedata/guild_info_store.h"
#include "gamedata/skill_queries.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr std::uint16_t kMovePacket = 0x232;
constexpr std::uint16_t kAttackPacket = 0x233;
constexpr std::uint16_t kMoveToOwnerPacket = 0x234;
constexpr int kTargetMsg = 3286;
constexpr int kCellMsg = 3287;
constexpr int kMaxMoveSteps = 24;
// Together 0x46; one of these bits is enough to make an actor hidden.
constexpr DWORD kHiddenBits = 0x2 | 0x4 | 0x40;
// The hook's period in Lua instructions, and also the amount CountHook takes off the budget at a
// time; the two must stay equal.
constexpr int kHookStep = 1000;

// RegisterFunctions binds the host to each published function as upvalue 1, so this works only
// inside those closures.
CMercenaryAI* Host(lua_State* L) { return static_cast<CMercenaryAI*>(lua_touserdata(L, lua_upvalueindex(1))); }

std::uint32_t Arg(lua_State* L, int index) {
    // The step through a signed 64-bit value keeps negative numbers usable: -1 becomes 0xFFFFFFFF,
    // and a cast back to int gives -1 again. A missing or non-numeric argument raises a Lua error
    // before the cast.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(luaL_checknumber(L, index)));
}

CWorld* World() {
    CGameMode* mode = GetCurGameMode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

// The player's actor for the own id, else the world's actor of the id.
CGameActor* ActorOf(std::uint32_t id) {
    CWorld* world = World();
    if (world == nullptr) {
        return nullptr;
    }
    if (static_cast<std::int32_t>(id) == g_gameState.m_accountId && world->player != nullptr) {
        return world->player;
    }
    return world->FindActor(static_cast<int>(id));
}

bool IsHidden(const CGameActor& actor) { return (actor.m_effectState & kHiddenBits) != 0; }

// Index 0 asks for the homunculus and any other value for the mercenary; LAttack relies on host
// kinds being 0 and 1 when it passes 1 - index.
bool IsCompanionId(std::uint32_t id, int index) {
    return index == 0 ? g_gameState.IsMyHomunculus(static_cast<std::int32_t>(id))
                      : g_gameState.IsMyMercenary(static_cast<std::int32_t>(id));
}

// Which companion the id is: 0, 1, or -1.
int CompanionIndex(std::uint32_t id) { return IsCompanionId(id, 0) ? 0 : (IsCompanionId(id, 1) ? 1 : -1); }

// Whether the homunculus may act on the target.
bool IsAdmissible(std::uint32_t target) {
    const auto t = static_cast<std::int32_t>(target);
    CWorld* world = World();
    // These targets pass by id alone, even when the world has no actor for them.
    if (t == g_gameState.m_accountId || g_gameState.IsMyHomunculus(t) ||
        (world != nullptr && world->IsMarkedActor(t))) {
        return true;
    }
    const CGameActor* actor = ActorOf(target);
    // On a team map the team comparison decides alone; the party and guild tests below are not
    // reached.
    if (world != nullptr && world->IsTeamMap()) {
        // The player's team byte is the extra state word of its own actor.
        const CGameActor* player = world->player;
        return actor != nullptr && player != nullptr && actor->m_entryExtra == player->m_entryExtra;
    }
    if (g_gameState.IsPartyMember(t, 1)) {
        return true;
    }
    return world != nullptr && world->IsGuildWarMap() && actor != nullptr &&
           (CGameState::IsOwnGuildId(actor->m_guildId) || g_guildInfoStore.IsAllyGuild(actor->m_guildId));
}

// The companion's attack interval in ms: the eighth of its combat values, the attack delay
// (its window shows it as the speed (2000 - v) / 10).
int AttackInterval(int index) { return index == 0 ? g_gameState.m_homunValues[7] : g_gameState.m_mercValues[7]; }

void ChatLine(int msgId) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(msgId)), 255, 0, 0);
}

void CellOf(const CGameActor& actor, int& x, int& y) {
    x = -1;
    y = -1;
    if (CGameMode* mode = GetCurGameMode()) {
        mode->WorldToCell(actor.m_pos.x, actor.m_pos.z, &x, &y);
    }
}

// Writes the lowest byte first: 0x232 in two bytes becomes 0x32, 0x02.
void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Send(std::uint8_t* packet, int fallbackLength) {
    // The opcode is read back from the first two bytes, so it must be written before this call.
    // The caller's length counts only when the table gives none above zero.
    const int length = CConnection::GetPacketSize(packet[0] | packet[1] << 8);
    GetConnection().Send(length > 0 ? length : fallbackLength, packet);
}

// ---- The published functions -----------------------------------------------------

int LGetActors(lua_State* L) {
    lua_newtable(L);
    int key = 1;
    if (CWorld* world = World()) {
        for (const CGameActor* actor : world->actors) {
            // Ids are pushed as unsigned, so one above 0x7FFFFFFF stays positive in Lua and comes
            // back through Arg with the same bits.
            lua_pushnumber(L, static_cast<std::uint32_t>(actor->m_id));
            lua_rawseti(L, -2, key++);
        }
    }
    // The player's own id takes the last slot and is there even without a world, so the table is
    // never empty.
    lua_pushnumber(L, static_cast<std::uint32_t>(g_gameState.m_accountId));
    lua_rawseti(L, -2, key);
    return 1;
}

int LTrace(lua_State* L) {
    // Only the argument check has an effect: a value that is neither string nor number raises a
    // Lua error.
    luaL_checkstring(L, 1);
    return 0;
}

int LGetTick(lua_State* L) {
    lua_pushnumber(L, static_cast<std::uint32_t>(timeGetTime()));
    return 1;
}

int LTraceAI(lua_State* L) {
    // One memory for both hosts: a line repeated in a row is written once, while two alternating
    // lines are written each time.
    static std::string last;
    // The exact type test turns numbers away, which lua_tostring would otherwise convert.
    if (g_gameState.m_isTraceAI == 0 || lua_type(L, 1) != LUA_TSTRING) {
        return 0;
    }
    const std::string text = lua_tostring(L, 1);
    if (text == last) {
        return 0;
    }
    last = text;
    // Appended, never read back and rewritten.
    if (FILE* file = std::fopen(CMercenaryAI::kTraceFile, "ab")) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // "%d년 %d월 %d일 %d시 %d분 %d초 "
        std::fprintf(file, "%d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF %d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA %s\r\n",
                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     text.c_str());
        std::fclose(file);
    }
    return 0;
}

int LTraceValue(lua_State* L) {
    const char* text = luaL_checkstring(L, 1);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), 0xFFFF, 4, 0);
    lua_pushstring(L, text);
    return 1;
}

int LIsMonster(lua_State* L) {
    const CGameActor* actor = ActorOf(Arg(L, 1));
    // Stays 0 for an unknown or hidden actor, and for player characters and summons on maps that
    // are neither party versus nor guild war maps.
    int monster = 0;
    if (actor != nullptr && !IsHidden(*actor)) {
        const int job = actor->GetDisplayJob();
        const int kind = actor->m_objectType;
        const CWorld* world = World();
        // A monster job of kind 7 is someone's summon: it counts as a player character.
        const bool summoned = kind == 7 && IsMonsterJob(job);
        if (IsMonsterJob(job) && !summoned) {
            // Actors of kind 9 and 10 have a monster job too but do not count as monsters.
            monster = kind != 9 && kind != 10 ? 1 : 0;
        } else if ((IsPlayerJob(job) || summoned) && world != nullptr) {
            // The party versus test comes first, so on a map that is both, the party decides and
            // the guild is ignored.
            if (world->IsPartyVersusMap()) {
                monster = g_gameState.IsPartyMember(actor->m_id, 1) ? 0 : 1;
            } else if (world->IsGuildWarMap()) {
                monster = CGameState::IsOwnGuildId(actor->m_guildId) ? 0 : 1;
            }
        }
    }
    lua_pushnumber(L, monster);
    return 1;
}

int LMove(lua_State* L) {
    const std::uint32_t id = Arg(L, 1);
    int x = static_cast<int>(Arg(L, 2));
    int y = static_cast<int>(Arg(L, 3));
    CGameMode* mode = GetCurGameMode();
    const CGameActor* actor = CompanionIndex(id) >= 0 ? ActorOf(id) : nullptr;
    if (actor == nullptr || mode == nullptr) {
        return 0;
    }
    // FindApproachCell may change x and y, so the distance below is measured to the cell that is
    // really sent.
    if (!mode->CanMoveToCell(x, y) && !mode->FindApproachCell(&x, &y)) {
        return 0;
    }
    int cx = 0;
    int cy = 0;
    CellOf(*actor, cx, cy);
    // Counts steps along both axes: 12 and 12 make 24 and pass, 13 and 12 make 25 and send
    // nothing.
    if (std::abs(x - cx) + std::abs(y - cy) > kMaxMoveSteps) {
        return 0;
    }
    CMercenaryAI::SendMove(id, x, y);
    return 0;
}

int LMoveToOwner(lua_State* L) {
    const std::uint32_t id = Arg(L, 1);
    if (CompanionIndex(id) >= 0 && ActorOf(id) != nullptr) {
        CMercenaryAI::SendMoveToOwner(id);
    }
    return 0;
}

int LAttack(lua_State* L) {
    CMercenaryAI* host = Host(L);
    const std::uint32_t id = Arg(L, 1);
    const std::uint32_t target = Arg(L, 2);
    const int index = host->kind;
    // The script may command only its own host's companion, and may not attack the player's other
    // one.
    if (!IsCompanionId(id, index) || IsCompanionId(target, 1 - index)) {
        return 0;
    }
    // Only the homunculus is held to the admissible targets; a mercenary skips this test.
    if (index == CMercenaryAI::kHomunculus && !IsAdmissible(target)) {
        return 0;
    }
    const CGameActor* self = ActorOf(id);
    const CGameActor* foe = ActorOf(target);
    if (self == nullptr || foe == nullptr || IsHidden(*foe)) {
        return 0;
    }
    const int interval = AttackInterval(index);
    const DWORD now = timeGetTime();
    // A lastAttack of 0 means no attack yet. The unsigned subtraction stays right when the tick
    // counter wraps. The interval must be exceeded: at 1000 ms, the next attack goes out from 1001
    // ms on.
    if (host->lastAttack != 0 && static_cast<int>(now - host->lastAttack) <= interval) {
        return 0;
    }
    host->lastAttack = now;
    CMercenaryAI::SendAttack(id, target);
    return 0;
}

int Msg(lua_State* L, bool reserved) {
    CMercenaryAI* host = Host(L);
    const std::uint32_t id = Arg(L, 1);
    const int index = CompanionIndex(id);
    CGameActor* actor = index >= 0 ? ActorOf(id) : nullptr;
    if (actor == nullptr) {
        return 0;
    }
    // A reference into the actor, because the message is marked as read at the end; the copy below
    // can be blanked without touching the stored fields.
    SAIMsg& record = reserved ? actor->GetExtraRecordB(index) : actor->GetExtraRecordA(index);
    SAIMsg shown = record;
    const bool checked = host->kind == CMercenaryAI::kHomunculus && index == 0;
    const int k = shown.kind;
    // Kinds 3 and 7 name a target and 4 and 8 a cell, but the test uses targetId for all four.
    if (checked && (k == 3 || k == 4 || k == 7 || k == 8) &&
        !IsAdmissible(static_cast<std::uint32_t>(shown.targetId))) {
        ChatLine(k == 3 || k == 7 ? kTargetMsg : kCellMsg);
        // The script still gets the kind, with zeros for the other values, and the player sees the
        // reason in the chat.
        shown = SAIMsg{k, 0, 0, 0, 0, 0};
    }
    lua_newtable(L);
    auto put = [L](int key, std::int32_t value) {
        lua_pushnumber(L, value);
        lua_rawseti(L, -2, key);
    };
    put(1, k);
    // The layout depends on the kind: a message of kind 7 arrives as {7, level, skill, target}.
    // Kinds without a case carry just the kind.
    switch (k) {
    case 1:
    case 4:
    case 5:
        put(2, shown.x);
        put(3, shown.y);
        break;
    case 3: put(2, shown.targetId); break;
    case 7:
        put(2, shown.skillLevel);
        put(3, shown.skillId);
        put(4, shown.targetId);
        break;
    case 8:
        put(2, shown.skillLevel);
        put(3, shown.skillId);
        put(4, shown.x);
        put(5, shown.y);
        break;
    default: break;
    }
    // Marks the message as read, so asking again before a new one arrives gives kind 0.
    record.kind = 0;
    return 1;
}

int LGetMsg(lua_State* L) { return Msg(L, false); }
int LGetResMsg(lua_State* L) { return Msg(L, true); }

bool IsCompanionSkill(int skill) { return CGameState::IsHomunSkillId(skill) || CGameState::IsMercSkillId(skill); }

int LSkillObject(lua_State* L) {
    CMercenaryAI* host = Host(L);
    const std::uint32_t id = Arg(L, 1);
    const int level = static_cast<int>(Arg(L, 2));
    const int skill = static_cast<int>(Arg(L, 3));
    const std::uint32_t target = Arg(L, 4);
    CGameMode* mode = GetCurGameMode();
    if (mode == nullptr || g_gameState.GetSkillRecord(skill).skillId == 0 || CompanionIndex(id) < 0 ||
        !IsCompanionSkill(skill)) {
        return 0;
    }
    // The player as target passes both the admissible and the hidden test.
    const bool own = static_cast<std::int32_t>(target) == g_gameState.m_accountId;
    if (!own && host->kind == CMercenaryAI::kHomunculus && !IsAdmissible(target)) {
        return 0;
    }
    const CGameActor* foe = ActorOf(target);
    if (!own && foe != nullptr && IsHidden(*foe)) {
        return 0;
    }
    const CGameActor* self = ActorOf(id);
    // The skill starts only from states 0, 1 and 4, and only when both actors are found.
    if (foe != nullptr && self != nullptr && (self->m_state == 0 || self->m_state == 1 || self->m_state == 4)) {
        mode->SendMsg(CPlayer::kMmUseSkillOnActor, skill, static_cast<std::intptr_t>(target), level, 0);
    }
    // Sent even when the state test held the skill back.
    mode->SendMsg(CPlayer::kMmSetClickHold, 0, 0, 0, 0);
    // A friendly skill gives the script a 1, whether or not it was sent; otherwise the script gets
    // no value at all.
    if (IsFriendlyTargetSkill(skill)) {
        lua_pushnumber(L, 1);
        return 1;
    }
    return 0;
}

int LSkillGround(lua_State* L) {
    CMercenaryAI* host = Host(L);
    const std::uint32_t id = Arg(L, 1);
    const int level = static_cast<int>(Arg(L, 2));
    const int skill = static_cast<int>(Arg(L, 3));
    const int x = static_cast<int>(Arg(L, 4));
    const int y = static_cast<int>(Arg(L, 5));
    CGameMode* mode = GetCurGameMode();
    if (mode == nullptr || CompanionIndex(id) < 0 || !IsCompanionSkill(skill)) {
        return 0;
    }
    // The homunculus may aim at the ground only while the world has at least one marked actor; the
    // cell itself is not compared with it.
    if (host->kind == CMercenaryAI::kHomunculus && (World() == nullptr || World()->markedActorIds.empty())) {
        ChatLine(kCellMsg);
        return 0;
    }
    const CGameActor* self = ActorOf(id);
    if (self != nullptr && (self->m_state == 0 || self->m_state == 1 || self->m_state == 4)) {
        // The record lives only in this block, so its address must not be used after the SendMsg
        // below returns.
        CPlayer::SGroundSkillUse record{skill, x, y, level};
        mode->SendMsg(CPlayer::kMmUseSkillOnCell, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
    mode->SendMsg(CPlayer::kMmSetClickHold, 0, 0, 0, 0);
    return 0;
}

int SkillRange(int index, int skill) {
    const SSkillRecord record =
        index == 0 ? g_gameState.GetHomunSkillRecord(skill) : g_gameState.GetMercSkillRecord(skill);
    // A skill without a record counts as range 1.
    return record.skillId == 0 ? 1 : record.range;
}

// GetV 13: the target's cell moved toward the companion by the skill's range, so that the
// companion can use the skill from there; the companion's own cell when that cell can't be
// walked to.
void MoveCellBySkillRange(int index, const CGameActor* target, int skill, int level, int& x, int& y) {
    // The companion comes from the game state, not from the id the script asked about, which is
    // the target.
    const std::int32_t companionId = index == 0 ? g_gameState.m_homunId : g_gameState.m_mercId;
    const CGameActor* companion = ActorOf(static_cast<std::uint32_t>(companionId));
    CGameMode* mode = GetCurGameMode();
    // In these cases x and y keep the target's own cell, as the caller set them.
    if (target == nullptr || companion == nullptr || mode == nullptr || target->m_id == g_gameState.m_accountId ||
        g_gameState.IsMyCompanion(target->m_id)) {
        return;
    }
    int cx = 0;
    int cy = 0;
    CellOf(*companion, cx, cy);
    const int range = skill != 0 ? mode->GetSkillAttackRange(skill, level) : 0;
    // The vector points from the target to the companion, so adding a share of it moves the cell
    // nearer to the companion.
    const double dx = cx - x;
    const double dy = cy - y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Standing on the target's cell gives no direction to move in.
    if (range <= 0 || length == 0.0) {
        return;
    }
    // Target (10, 10), companion (20, 10) and range 3 give (13, 10). Fractions are cut off: 11.6
    // becomes 11.
    int nx = static_cast<int>(x + range * dx / length);
    int ny = static_cast<int>(y + range * dy / length);
    // A nearby approach cell is tried before the companion's own cell is taken.
    if (!mode->CanMoveToCell(nx, ny) && !mode->FindApproachCell(&nx, &ny)) {
        nx = cx;
        ny = cy;
    }
    x = nx;
    y = ny;
}

int LGetV(lua_State* L) {
    CMercenaryAI* host = Host(L);
    const int kind = static_cast<int>(Arg(L, 1));
    const std::uint32_t id = Arg(L, 2);
    const bool homun = host->kind == CMercenaryAI::kHomunculus;
    const CGameActor* actor = ActorOf(id);
    const auto sid = static_cast<std::int32_t>(id);
    // Pushes one value and returns 1, the count of results that Lua expects from a C function.
    auto number = [L](double value) {
        lua_pushnumber(L, value);
        return 1;
    };
    switch (kind) {
    case 0: return number(static_cast<std::uint32_t>(g_gameState.m_accountId));
    case 1:
    case 13: {
        int x = -1;
        int y = -1;
        const bool own = sid == g_gameState.m_accountId;
        // Cells of hidden or unknown actors are reported as -1, -1; the player's own cell is given
        // even while hidden.
        if (actor != nullptr && (own || !IsHidden(*actor))) {
            // A homunculus script learns cells only of the player, itself and admissible actors; a
            // mercenary script learns that of any actor not hidden.
            if (own || !homun || g_gameState.IsMyHomunculus(sid) || IsAdmissible(id)) {
                CellOf(*actor, x, y);
                if (kind == 13) {
                    // Skill and level may be left out; skill 0 gives range 0, and the target's
                    // cell comes back unchanged.
                    const int skill = lua_isnoneornil(L, 3) ? 0 : static_cast<int>(Arg(L, 3));
                    const int level = lua_isnoneornil(L, 4) ? 0 : static_cast<int>(Arg(L, 4));
                    MoveCellBySkillRange(homun ? 0 : 1, actor, skill, level, x, y);
                }
            }
        }
        lua_pushnumber(L, x);
        lua_pushnumber(L, y);
        return 2;
    }
    case 2: return number(id);
    case 3: return number(actor != nullptr ? actor->m_state : -1);
    case 4: {
        const int range = homun ? g_gameState.m_homunAttackRange : g_gameState.m_mercValueD;
        // A range of 0 is reported as -1, the same as a missing actor.
        return number(actor != nullptr && range != 0 ? range : -1);
    }
    case 5: return number(actor == nullptr || (!homun && actor->m_state == ACTOR_DEAD) ? -1 : actor->m_targetId);
    case 6: return number(SkillRange(homun ? 0 : 1, static_cast<int>(Arg(L, 3))));
    // Job 6001 becomes 1. A mercenary script gets no value for this kind.
    case 7: return homun ? number(actor != nullptr ? actor->GetDisplayJob() % 6000 : -1) : 0;
    case 8:
    case 9:
    case 10:
    case 11: {
        const bool player = sid == g_gameState.m_accountId;
        const bool own = homun ? g_gameState.IsMyHomunculus(sid) : g_gameState.IsMyMercenary(sid);
        // Only the player and the host's own companion have these values; other ids give -1.
        if (!player && !own) {
            return number(-1);
        }
        const int values[4][3] = {
            {g_gameState.GetHp(), g_gameState.m_homunHp, g_gameState.m_mercHp},
            {g_gameState.GetSp(), g_gameState.m_homunSp, g_gameState.m_mercSp},
            {g_gameState.GetMaxHp(), g_gameState.m_homunMaxHp, g_gameState.m_mercMaxHp},
            {g_gameState.GetMaxSp(), g_gameState.m_homunMaxSp, g_gameState.m_mercMaxSp},
        };
        // The kind picks the row and the owner the column: kind 10 for a homunculus reads
        // values[2][1], its maximum HP.
        return number(values[kind - 8][player ? 0 : (homun ? 1 : 2)]);
    }
    case 12: {
        if (homun) {
            return 0;
        }
        if (actor == nullptr) {
            return number(-1);
        }
        const int job = actor->GetDisplayJob();
        // Jobs 6018 to 6052 become 2 to 36, as 6018 % 6017 + 1 is 2; other jobs give 1.
        return number(job >= 6018 && job <= 6052 ? job % 6017 + 1 : 1);
    }
    case 14: {
        const CGameMode* mode = GetCurGameMode();
        return number(
            mode != nullptr ? mode->GetSkillAttackRange(static_cast<int>(Arg(L, 3)), static_cast<int>(Arg(L, 4))) : 1);
    }
    default: return 0;
    }
}

// Stops a script that runs too long.
void CountHook(lua_State* L, lua_Debug*) {
    lua_getfield(L, LUA_REGISTRYINDEX, "tessaran.ai.budget");
    const int left = static_cast<int>(lua_tointeger(L, -1)) - kHookStep;
    lua_pop(L, 1);
    // The reduced budget is stored before the error is raised, so a script that catches the error
    // runs into it again at the next hook.
    lua_pushinteger(L, left);
    lua_setfield(L, LUA_REGISTRYINDEX, "tessaran.ai.budget");
    if (left <= 0) {
        // Does not return: it jumps out to the lua_pcall in LoadScript or Process, which reports
        // the text.
        luaL_error(L, "the AI script ran too long");
    }
}

void ResetBudget(lua_State* L) {
    lua_pushinteger(L, CMercenaryAI::kInstructionLimit);
    lua_setfield(L, LUA_REGISTRYINDEX, "tessaran.ai.budget");
}

} // namespace

CMercenaryAI::CMercenaryAI(int hostKind) : kind(hostKind) {}

CMercenaryAI::~CMercenaryAI() { Close(); }

void CMercenaryAI::Close() {
    m_lua.Close();
    // SetEnemy and Process take a null L as "no script", so it must not outlive the closed state.
    L = nullptr;
}

// After a failed load, a new try has to wait for kLoadRetryMs; the unsigned difference also holds
// across a wrap of the tick counter.
bool CMercenaryAI::MayLoad() const { return loadFailed == 0 || timeGetTime() - loadFailTime >= kLoadRetryMs; }

const char* CMercenaryAI::ScriptPath(int hostKind) {
    if (hostKind == kHomunculus) {
        return g_gameState.m_onHoUserAI != 0 ? ".\\AI\\USER_AI\\AI.lua" : ".\\AI\\AI.lua";
    }
    return g_gameState.m_onMerUserAI != 0 ? ".\\AI\\USER_AI\\AI_M.lua" : ".\\AI\\AI_M.lua";
}

bool CMercenaryAI::OpenSandbox() {
    if (!m_lua.Open()) {
        return false;
    }
    L = m_lua.GetState();
    // The base, table, string and math libraries and the loader of Lua files; no os, io,
    // debug or native modules.
    const lua_CFunction libs[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math, luaopen_package};
    for (lua_CFunction open : libs) {
        lua_pushcfunction(L, open);
        // The openers run through lua_call because Lua 5.1 requires it: luaopen_package needs the
        // environment of a called C function.
        lua_call(L, 0, 0);
    }
    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        // Keep the preload and Lua-file searchers, drop the two native ones.
        lua_pushnil(L);
        // Slot 4 goes before slot 3, so the list has no hole; require stops at the first empty
        // slot.
        lua_rawseti(L, -2, 4);
        lua_pushnil(L);
        lua_rawseti(L, -2, 3);
    }
    // Takes both the loaders value and the package table off the stack.
    lua_pop(L, 2);
    RestrictAiLoaders(L);
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookStep);
    // Without a stored budget the hook would read 0, get -1000 and stop the script at its first
    // step.
    ResetBudget(L);
    return true;
}

void CMercenaryAI::RegisterFunctions() {
    struct Entry {
        const char* name;
        lua_CFunction fn;
    };
    const Entry entries[] = {
        {"GetActors", LGetActors},     {"Trace", LTrace},
        {"GetTick", LGetTick},         {"SkillGround", LSkillGround},
        {"IsMonster", LIsMonster},     {"TraceAI", LTraceAI},
        {"MoveToOwner", LMoveToOwner}, {"Move", LMove},
        {"GetMsg", LGetMsg},           {"GetResMsg", LGetResMsg},
        {"SkillObject", LSkillObject}, {"GetV", LGetV},
        {"Attack", LAttack},           {"TraceValue", LTraceValue},
    };
    for (const Entry& entry : entries) {
        // The closures keep a plain pointer, so this object must stay at its address while the
        // state is open; the destructor closes the state.
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(L, entry.fn, 1);
        lua_setglobal(L, entry.name);
    }
}

void CMercenaryAI::ShowError() {
    // An error value can be a table or nil, which has no text; a number is accepted as a string.
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    text += "\n";
    MessageBoxA(nullptr, text.c_str(), kErrorCaption, MB_OK);
}

// Returns 0 when loaded, 1 for a null path, 2 when the state can't be opened and 3 when the script
// fails to load or run. A null path leaves the running script alone; in the other cases the old
// one is closed first.
int CMercenaryAI::LoadScript(const char* path) {
    if (path == nullptr) {
        return 1;
    }
    Close();
    if (!OpenSandbox()) {
        return 2;
    }
    RegisterFunctions();
    std::string file = path;
    for (char& c : file) {
        // ".\\AI\\AI.lua" is opened as "./AI/AI.lua".
        c = c == '\\' ? '/' : c;
    }
    ResetBudget(L);
    // Running the file once defines its functions, among them the AI function that Process calls.
    if (LoadAiSource(L, file.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        ShowError();
        Close();
        loadFailed = 1;
        // Taken after the message box has been closed, so the retry time does not run while it is
        // open.
        loadFailTime = timeGetTime();
        return 3;
    }
    loadFailed = 0;
    return 0;
}

void CMercenaryAI::SetEnemy(int id) {
    if (L != nullptr) {
        lua_pushnumber(L, id);
        // The spelling is part of the contract with the scripts, which read the global by this
        // name.
        lua_setglobal(L, "MyEnumy");
    }
}

int CMercenaryAI::Process(int id) {
    CGameActor* actor = ActorOf(static_cast<std::uint32_t>(id));
    if (actor == nullptr) {
        return 0;
    }
    // While such a motion is still playing, nothing below runs, neither the wait nor the script.
    if (actor->m_state == ACTOR_ATTACK || actor->m_state == 7) {
        if (actor->m_isMotionFinished == 0) {
            return 0;
        }
        actor->SetState(ACTOR_STAND, 1);
    }
    const DWORD now = timeGetTime();
    // A nonzero waitStart means a wait is on. The script keeps running during it; only the call
    // that starts the wait returns early.
    if (waitStart != 0) {
        if (now - waitStart > waitDuration) {
            actor->SetState(ACTOR_STAND, 1);
            (kind == kHomunculus ? g_gameState.m_homunPendingMotion : g_gameState.m_mercPendingMotion) = 0;
            waitStart = 0;
            waitDuration = 0;
        }
    } else if (kind == kHomunculus && g_gameState.m_homunPendingMotion != 0) {
        waitStart = now;
        // Motion 29 plays act 48 or 56 and waits 3000 ms. Another code leaves waitDuration as it
        // was.
        if (g_gameState.m_homunPendingMotion == 29) {
            const bool late = CGameState::IsLateHomunculusJob(g_gameState.m_homunJob);
            actor->SetActIndex(late ? 48 : 56, 4, 0);
            waitDuration = 3000;
        }
        return 0;
    }
    // The limit covers only the script; the motion and wait handling above runs at every call.
    if (now - lastRun < kRunInterval) {
        return 0;
    }
    lastRun = now;
    if (L == nullptr) {
        return 0;
    }
    ResetBudget(L);
    lua_getglobal(L, "AI");
    lua_pushnumber(L, static_cast<std::uint32_t>(id));
    if (lua_pcall(L, 1, 0, 0) != 0) {
        ShowError();
        // Later calls find L null and return 0. loadFailed is not set here, so this error does not
        // delay a new load.
        Close();
        return 1;
    }
    return 0;
}

void CMercenaryAI::SendMove(std::uint32_t id, int x, int y) {
    std::uint8_t packet[9] = {};
    PutLE(packet, kMovePacket, 2);
    PutLE(packet + 2, id, 4);
    // Packs x and y as 10 bits each, high bits first, with the last 4 bits zero: (150, 200)
    // becomes 0x25, 0x8C, 0x80. Coordinates must lie in 0..1023, since higher bits are lost.
    packet[6] = static_cast<std::uint8_t>(x >> 2);
    packet[7] = static_cast<std::uint8_t>((x << 6) | ((y >> 4) & 0x3F));
    packet[8] = static_cast<std::uint8_t>(y << 4);
    Send(packet, sizeof(packet));
}

void CMercenaryAI::SendAttack(std::uint32_t id, std::uint32_t target) {
    // Opcode at 0, attacker at 2, target at 6; the last byte stays 0.
    std::uint8_t packet[11] = {};
    PutLE(packet, kAttackPacket, 2);
    PutLE(packet + 2, id, 4);
    PutLE(packet + 6, target, 4);
    Send(packet, sizeof(packet));
}

void CMercenaryAI::SendMoveToOwner(std::uint32_t id) {
    // Holds just the opcode and the companion's id; no cell is sent.
    std::uint8_t packet[6] = {};
    PutLE(packet, kMoveToOwnerPacket, 2);
    PutLE(packet + 2, id, 4);
    Send(packet, sizeof(packet));
}
