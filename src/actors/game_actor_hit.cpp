// Hits and damage numbers: the attacker's swing queues the consequences on its target,
// which shows them when their time comes (sound, effects, flinch, floating numbers, miss
// and lucky marks) and falls once its last pending hit is shown.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/world.h"

// Spacing of a multi-hit swing on the timeGetTime clock, in milliseconds: at 200 the hits of a
// plain triple come 0, 200 and 400 after the first one's showTime.
int g_multiHitInterval = 200;

namespace {

// Damage value that stands for "no number". ShowHit must not take it for healing although it is
// negative, and ShowNumber drops it, so such a hit can still sound and flinch.
constexpr int kNoNumber = -29999;
constexpr int kMaxShown = 999999;
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kYellow = 0xFFFFFF00;
constexpr DWORD kBlue = 0xFF1E90FF;
constexpr int kMaxHitCount = 36;

CGameMode* Mode() { return GetCurGameMode(); }

CWorld* World() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

CPlayer* Player() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetPlayer() : nullptr;
}

// The own character for the own id, else the world's actor.
CGameActor* FindHitActor(int id) {
    CPlayer* player = Player();
    if (player != nullptr && player->m_id == id) {
        return player;
    }
    CWorld* world = World();
    return world != nullptr ? world->FindActor(id) : nullptr;
}

// Jobs 45 to 999 count as monsters here besides those IsMonsterJob accepts. ShowHit asks this of
// the attacker for the miss colour and of the target for the kind of number.
bool IsMonsterLike(int job) { return (job >= 45 && job <= 999) || IsMonsterJob(job); }

// -x saturating at the largest int.
int Negate(int value) { return value == INT_MIN ? INT_MAX : -value; }

// A count out of range falls back to 1 and not to the nearest bound: 36 stays 36, but 37 and 0
// both give 1. Action divides by the result, so it must not be zero.
int ClampHitCount(int count) { return count < 1 || count > kMaxHitCount ? 1 : count; }

} // namespace

// Milliseconds from the start of a swing to its first hit: the attack frame times the speed factor
// times 24, rounded, plus a fixed extra for some jobs. Frame 6 at factor 1.0 gives 144, and 336
// for job 1016. The 192 extra applies to skills too, the other two to plain attacks alone.
int CGameActor::SwingDelay(bool skill) const {
    int delay = static_cast<int>(m_attackFrame * m_speedFactor * 24.0f + 0.5f);
    const int job = const_cast<CGameActor*>(this)->GetDisplayJob();
    if (job == 1016 || job == 1420) {
        delay += 192;
    } else if (!skill && (job == 1285 || job == 1830)) {
        delay += 912;
    } else if (!skill && (job == 1286 || job == 1287 || job == 1829)) {
        delay += 408;
    }
    return delay;
}

// Appends a copy for later showing. At the limit the oldest pending hit gives way, so the newest
// hits are the ones kept.
void CGameActor::QueueHit(const SHitRecord& record) {
    // A flood of hits from the server must not grow the queue without end.
    if (m_queuedMsgs.size() >= kMaxPendingHits) {
        m_queuedMsgs.pop_front();
    }
    m_queuedMsgs.push_back(record);
}

// Returns true for a message that belongs here, even when its record pointer is null and nothing
// is done, and false for a message this method doesn't know. For the record messages a1 carries a
// pointer that must stay valid during the call.
bool CGameActor::HandleHitMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    switch (message) {
    case AM_ACTION:
        if (const auto* record = reinterpret_cast<const SActionRecord*>(static_cast<std::intptr_t>(a1))) {
            Action(*record);
        }
        return true;
    case AM_QUEUE_HIT:
    case AM_QUEUE_HIT_BLUE:
    case AM_QUEUE_HIT_PLAIN:
        if (const auto* given = reinterpret_cast<const SHitRecord*>(static_cast<std::intptr_t>(a1))) {
            // Changes go to a copy, because the sender's record is const here and Action goes on
            // using its own for the following hits.
            SHitRecord record = *given;
            // A nonzero a2 is the running total of a multi-hit swing and also changes the kind, so
            // that ShowHit draws the total. Zero leaves the record as sent. A multi-critical keeps
            // its kind under AM_QUEUE_HIT because ShowHit draws it differently.
            if (a2 != 0) {
                record.total = static_cast<int>(a2);
                if (message == AM_QUEUE_HIT_BLUE) {
                    record.kind = AM_HIT_BLUE;
                } else if (message == AM_QUEUE_HIT_PLAIN) {
                    record.kind = AM_HIT_PLAIN;
                } else if (record.kind != AM_HIT_MULTI_CRITICAL) {
                    record.kind = AM_HIT_SPLASH;
                }
            }
            QueueHit(record);
        }
        return true;
    case AM_HIT:
    case AM_HIT_ENDURE:
    case AM_HIT_CRITICAL:
    case AM_HIT_LUCKY:
    case AM_HIT_TINTED:
    case AM_HIT_TINTED2:
    case AM_HIT_SPLASH:
    case AM_HIT_BLUE:
    case AM_HIT_PLAIN:
    case AM_HIT_MULTI_CRITICAL:
        if (const auto* record = reinterpret_cast<const SHitRecord*>(static_cast<std::intptr_t>(a1))) {
            ShowHit(*record);
        }
        return true;
    case AM_SKILL_HIT:
        if (const auto* record = reinterpret_cast<const SSkillHitRecord*>(static_cast<std::intptr_t>(a1))) {
            SkillHit(*record);
        }
        return true;
    case AM_GROUND_SKILL:
        if (const auto* record = reinterpret_cast<const SGroundSkillRecord*>(static_cast<std::intptr_t>(a1))) {
            GroundSkill(*record);
        }
        return true;
    case AM_SHOW_NUMBER: ShowNumber(a1, static_cast<DWORD>(a2), static_cast<int>(a3)); return true;
    case AM_SHOW_MISS: ShowMiss(static_cast<DWORD>(a1)); return true;
    default: return false;
    }
}

// Plays the swing on this actor and queues its hits on the target. Types 1, 2 and 3 merely change
// the state, and types not listed do nothing. The damage of a multi-hit type is split evenly over
// its hits.
void CGameActor::Action(const SActionRecord& record) {
    C3dVector point;
    CGameActor* found = FindActionTarget(record.targetId, point);
    const int type = record.actionType;
    const bool multi = type == 8 || type == 9 || type == 13;
    const int count = multi ? ClampHitCount(record.hitCount) : 1;
    // Integer division drops the remainder: 100 over 3 hits gives 33 each and a last running total
    // of 99.
    const int perHit = record.damage / count;
    switch (type) {
    case 1: SetState(5, 1); return;
    case 2: SetState(6, 1); return;
    case 3: SetState(ACTOR_STAND, 1); return;
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13: break;
    default: return;
    }
    // The flag is cleared whether or not the effect could be launched, so it is tried once per
    // setting of the flag.
    if (m_firstAttack != 0) {
        if (CTesEffect* effect = LaunchEffect(131, 0, 0, 0, 0)) {
            effect->HandleMsg(this, AM_ATTACH, 0, 0, 0, 0);
        }
        m_firstAttack = 0;
    }
    SetAttackSpeed(record.attackMotion);
    // A record aimed at the actor itself brings its hits without starting an attack state.
    if (record.targetId != m_id) {
        SetState(ACTOR_ATTACK, 1);
    }
    LookAt(point.x, point.z);
    const int delay = SwingDelay(false);
    // The swing and the turn have already happened; without a target just the consequences are
    // dropped.
    if (found == nullptr) {
        return;
    }
    // One record serves all hits of the swing. That works because the AM_QUEUE_HIT handler copies
    // it before the next showTime and damage are written.
    SHitRecord hit{};
    hit.targetId = record.targetId;
    switch (type) {
    case 4:
    case 9:
        hit.kind = AM_HIT_ENDURE;
        hit.effect1 = -1;
        break;
    case 10:
        hit.kind = AM_HIT_CRITICAL;
        hit.effect1 = 1;
        break;
    case 11:
        hit.kind = AM_HIT_LUCKY;
        hit.effect1 = -1;
        break;
    case 13:
        hit.kind = AM_HIT_MULTI_CRITICAL;
        hit.effect1 = 1;
        break;
    default:
        hit.kind = AM_HIT;
        hit.effect1 = -1;
        break;
    }
    const int job = GetDisplayJob();
    hit.effect2 = (job >= 4046 && job <= 4048) || job == 4225 || job == 4226 || job == 4238 ? 434 : 0;
    // -2 keeps a hit on oneself quiet: ShowHit plays no wave for it, and as a negative id it
    // starts no second effect either.
    if (record.targetId == m_id) {
        hit.effect2 = -2;
    }
    hit.damage = perHit;
    hit.showTime = timeGetTime() + static_cast<DWORD>(delay);
    hit.attackerId = m_id;
    hit.srcX = record.srcX;
    hit.srcY = record.srcY;
    hit.total = 1;
    // 288 is the neutral damage motion: 144 gives 0.5 and 432 gives 1.5. React treats values above
    // 1 differently from those up to 1.
    hit.motionFactor = static_cast<float>(record.damageMotion) / 288.0f;
    hit.blue = record.blue & 0xFF;
    // A single hit sends 0 and so keeps its own kind. The first of several sends its share as the
    // running total; if that share is 0, the kind also stays and the hit shows as a miss.
    found->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), count == 1 ? 0 : perHit, 0, 0);
    const DWORD start = hit.showTime;
    const int interval = g_multiHitInterval;
    int total = perHit;
    // With second damage, for these jobs, the remaining first-hand hits share one time and the
    // second damage comes last. Damage 300 in 3 hits plus 50 at interval 200 gives totals 100 at
    // the start, 200 and 300 at +100, and 350 at +350. With a count of 1 both hits send 0 and show
    // their own numbers.
    if (record.secondDamage != 0 &&
        (CGameState::IsNpcJob(job) || job > 4000 || job == 12 || job == 4013 || job == 4035)) {
        for (int k = 1; k < count; ++k) {
            total += perHit;
            hit.showTime = start + static_cast<DWORD>(interval / 2);
            found->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), total, 0, 0);
        }
        hit.damage = record.secondDamage;
        hit.showTime = start + static_cast<DWORD>(interval / 2 + interval / 4 + interval);
        found->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit),
                       count == 1 ? 0 : total + record.secondDamage, 0, 0);
        return;
    }
    for (int k = 1; k < count; ++k) {
        total += perHit;
        hit.showTime = start + static_cast<DWORD>(k * interval);
        found->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), total, 0, 0);
    }
}

// Tries the particle manager first and falls back to the actor's own effect when the type isn't
// registered there or the launch fails. Effect 1567 has no such fallback.
void CGameActor::PlayHitEffect(int effectId, const CGameActor* attacker) {
    if (effectId == 1567) {
        CEffectMgr* particles = CEffectMgr::GetInstance();
        if (particles == nullptr) {
            return;
        }
        // Scatters the effect by 0 to 9 units on x and y. The four values of signs cover the four
        // sign pairs: 0 is +x +y, 1 is +x -y, 2 is -x +y, 3 is -x -y.
        const float dx = static_cast<float>(Random() % 10);
        const float dh = static_cast<float>(Random() % 10);
        const int signs = Random() % 4;
        C3dVector at = m_pos;
        at.x += signs < 2 ? dx : -dx;
        at.y += signs % 2 == 0 ? dh : -dh;
        particles->LaunchEffect(0, effectId, at.x, at.y, at.z, 0, -1);
        return;
    }
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles != nullptr && particles->IsRegisteredType(effectId) &&
        particles->LaunchEffect(m_id, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1) != nullptr) {
        return;
    }
    CTesEffect* effect = LaunchEffect(effectId, 0, 0, 0, 0);
    if (effect == nullptr) {
        return;
    }
    effect->HandleMsg(this, EM_SET_LEVEL, 1, 0, 0, 0);
    // These two effects also take the attacker's position, so they start without it when the
    // attacker can't be found.
    if ((effectId == 216 || effectId == 217) && attacker != nullptr) {
        effect->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&attacker->m_pos), 0, 0, 0);
    }
}

std::string CGameActor::HitWave(const SHitRecord& record, const CGameActor* attacker, long long hands,
                                int attackerJob) {
    if (record.kind == AM_HIT_TINTED || record.kind == AM_HIT_TINTED2) {
        return g_gameState.GetHitWaveName(-1);
    }
    // A player-job target sounds by its own job, whatever weapon struck it.
    if (CGameState::IsPlayerJob(GetDisplayJob())) {
        return g_gameState.GetJobHitWaveName(GetDisplayJob());
    }
    if (attacker == nullptr) {
        return g_gameState.GetHitWaveName(-1);
    }
    long long weapon = hands;
    // For these jobs just the low 32 bits count. With a low half of 0 and a nonzero high half, the
    // full value would pass the test for 1000 below and be looked up as item 0; cut down, it goes
    // on as class 0.
    if (attackerJob == 12 || attackerJob == 4013 || attackerJob == 4035 || attackerJob == 4059 || attackerJob == 4065 ||
        attackerJob == 4101 || attackerJob == 4260) {
        weapon = static_cast<int>(hands & 0xFFFFFFFF);
    }
    // Values above 1000 are item ids and must be turned into a weapon class; smaller ones are used
    // as the class directly.
    if (weapon > 1000) {
        weapon = g_gameState.GetItemWeaponClass(static_cast<int>(weapon & 0x7FFFFFFF));
    }
    return g_gameState.GetHitWaveName(static_cast<int>(weapon));
}

// Shows one hit on this actor, its target. A hit without damage ends early with a mark or miss
// text; any other runs through sound, effects, number and flinch. Both ways end in DieIfLastHit.
void CGameActor::ShowHit(const SHitRecord& r) {
    if (r.kind == AM_HIT_TINTED || r.kind == AM_HIT_TINTED2) {
        m_hitTintColor = r.effect2 == 198 ? 0xFF042BA4 : r.effect2 == 184 ? 0xFF505050 : kRed;
    }
    m_hitPoint = m_pos;
    // Without a full source cell the hit point stays at the actor's own position.
    if (r.srcX != -1 && r.srcY != -1) {
        if (CGameMode* mode = Mode()) {
            mode->CellToWorld(r.srcX, r.srcY, &m_hitPoint.x, &m_hitPoint.z);
        }
    }
    CGameActor* attacker = FindHitActor(r.attackerId);
    const int attackerJob = attacker != nullptr ? attacker->GetDisplayJob() : GetDisplayJob();
    const long long hands = attacker != nullptr ? attacker->GetHandItems() : -1;
    // A lucky hit drops its damage here, so that it takes the no-damage branch and shows its mark.
    int damage = r.kind == AM_HIT_LUCKY ? 0 : r.damage;
    bool healing = false;
    // Negative damage is healing: -500 shows as 500 and causes no flinch.
    if (damage < 0 && damage != kNoNumber) {
        damage = Negate(damage);
        healing = true;
    }
    CPlayer* player = Player();
    const bool selfTarget = player != nullptr && player == this;
    if (damage == 0) {
        if (r.kind == AM_HIT_LUCKY) {
            SendMsg(this, AM_LUCKY_MARK, 0, 0, 0, 0);
        } else if (attacker != nullptr) {
            if (IsMonsterLike(attackerJob) && selfTarget && (g_gameState.HasStatus(19) || g_gameState.HasStatus(104))) {
                SendMsg(this, AM_DODGE_EFFECT, 0, 0, 0, 0);
            } else {
                // The miss goes to the attacker, so the text appears over the one who missed and
                // that actor's m_missCount rises.
                attacker->SendMsg(this, AM_SHOW_MISS, IsMonsterLike(attackerJob) ? kWhite : kRed, 0, 0, 0);
            }
        }
        // A miss can be the last pending hit as well, so the death check is needed on this way out
        // too.
        DieIfLastHit();
        return;
    }
    if (attacker != nullptr && attacker == player) {
        m_lastDamageFromMe = damage;
    } else {
        m_missCount = 0;
    }
    m_lastHitTime = timeGetTime();
    if (r.effect2 != -2) {
        const std::string wave = HitWave(r, attacker, hands, attackerJob);
        // The wave is placed relative to the own character. Without one the listener is this
        // actor, which makes both distances 0.
        const C3dVector listener = player != nullptr ? player->m_pos : m_pos;
        if (!wave.empty()) {
            CSoundMgr::PlayWave(wave.c_str(), m_pos.x - listener.x, 0.0f, m_pos.z - listener.z, 250, 40, 1.0f);
        }
    }
    if (r.effect1 != -1) {
        PlayHitEffect(r.effect1, attacker);
    }
    // 122 is no effect id here but a quarter turn, kept below 360: 300 becomes 30. Other ids from
    // 0 up are played; negative ones play nothing.
    if (r.effect2 == 122) {
        m_angle += 90.0f;
        if (m_angle >= 360.0f) {
            m_angle -= 360.0f;
        }
    } else if (r.effect2 >= 0) {
        PlayHitEffect(r.effect2, attacker);
    }
    DWORD colour = kWhite;
    std::int64_t value = damage;
    int kind = 0;
    int followUp = 0;
    // The order decides: healing wins over critical, and critical over the monster cases. The last
    // branch gives other targets red numbers.
    if (healing) {
        kind = 114;
    } else if (r.kind == AM_HIT_CRITICAL) {
        colour = kYellow;
        kind = 16;
        followUp = AM_CRITICAL_MARK;
    } else if (IsMonsterLike(GetDisplayJob())) {
        // Monster-like targets show the running total as kind 22, which replaces the earlier total
        // in ShowNumber. Ordinary hits go back to their own damage in the last branch below.
        value = r.total;
        kind = 22;
        if (r.kind == AM_HIT_BLUE) {
            followUp = AM_BLUE_MARK;
        } else if (r.kind == AM_HIT_PLAIN) {
        } else if (r.kind == AM_HIT_SPLASH) {
            // The hit's own number comes besides the total: the second hit of 3 times 100 shows
            // 100 here and a yellow 200 below.
            SendMsg(this, AM_SHOW_NUMBER, damage, (r.blue & 0xFF) != 0 ? kBlue : kWhite, 21, 0);
            colour = kYellow;
        } else if (r.kind == AM_HIT_MULTI_CRITICAL) {
            SendMsg(this, AM_SHOW_NUMBER, damage, kYellow, 16, 0);
            SendMsg(this, AM_CRITICAL_MARK, 0, 0, 0, 0);
            colour = kYellow;
        } else {
            value = damage;
            kind = 14;
        }
    } else {
        colour = kRed;
        kind = 14;
    }
    // Comes after the choices above, so blue overrides yellow, red and white alike.
    if ((r.blue & 0xFF) != 0) {
        colour = kBlue;
    }
    SendMsg(this, AM_SHOW_NUMBER, value, colour, kind, 0);
    if (followUp != 0) {
        SendMsg(this, followUp, 0, 0, 0, 0);
    }
    if (!healing) {
        React(r);
    }
    DieIfLastHit();
}

void CGameActor::React(const SHitRecord& r) {
    const float f = r.motionFactor;
    // A hit without a knock-back flinches where the actor stands: the flinch slides
    // towards its slide target and ends on it.
    m_slideTargetX = m_pos.x;
    m_slideTargetZ = m_pos.z;
    // Player jobs keep their attack going and don't flinch from AM_HIT_ENDURE; other actors flinch
    // unless they are dead.
    if (CGameState::IsPlayerJob(GetDisplayJob())) {
        if (m_state == ACTOR_DEAD || m_state == ACTOR_ATTACK || r.kind == AM_HIT_ENDURE) {
            return;
        }
        SetState(ACTOR_DAMAGED, 1);
        // A factor above 1 is kept as the hit motion, while one above 0 and up to 1 scales the
        // frame delay: 0.5 halves it. Zero changes neither.
        if (f > 1.0f) {
            m_hitMotion = f;
        } else if (f > 0.0f) {
            SetFrameDelay(m_frameDelay * f);
        }
        return;
    }
    if (m_state == ACTOR_DEAD) {
        return;
    }
    SetState(ACTOR_DAMAGED, 1);
    if (f > 1.0f) {
        m_hitMotion = f;
    } else if (f > 0.0f) {
        // Replaces the factor instead of multiplying it. SwingDelay reads the same field.
        m_speedFactor = f;
    }
}

void CGameActor::DieIfLastHit() {
    // The record shown has already left the queue: the last one leaves none behind.
    if (m_dieAfterHits != 0 && !HasQueuedMessages()) {
        SendMsg(this, AM_DIE, 0, 0, 0, 0);
    }
}

void CGameActor::ShowNumber(std::int64_t value, DWORD colour, int kind) {
    if ((g_gameState.GetWorldValue76() != 0 || g_gameState.GetWorldValue80() != 0) &&
        !g_gameState.IsListedAccountKind7(7)) {
        return;
    }
    if (value == kNoNumber) {
        return;
    }
    CPlayer* player = Player();
    // Under either status the own character's numbers are made up, from 10000 to 32000, so the
    // true damage isn't shown.
    if (player != nullptr && player == this && (g_gameState.HasStatus(34) || g_gameState.HasStatus(347))) {
        value = 10000 + Random() % 22001;
    }
    // Clamped while still 64 bits wide, so a huge total can't wrap when narrowed to int.
    const int shown = static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxShown));
    // Starts at 1 so that a value of 0 still gets its one digit.
    int digits = 1;
    for (int rest = shown / 10; rest > 0; rest /= 10) {
        ++digits;
    }
    CGameMode* mode = Mode();
    // Checked before anything is allocated, and the removal of old totals below relies on the
    // world as well.
    if (mode == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    if (kind == 22) {
        // The old totals are gathered first, so that m_attachedTexts isn't being walked while
        // DropAttached works on it.
        std::vector<CMsgEffect*> totals;
        for (CMsgEffect* text : m_attachedTexts) {
            if (text->m_kind == 22) {
                totals.push_back(text);
            }
        }
        for (CMsgEffect* text : totals) {
            text->SendMsg(this, AM_DISCARD, 0, 0, 0, 0);
            // Detach before deleting, or the actor would be left with a pointer to a deleted text.
            DropAttached(text);
            mode->GetWorld()->DeleteMsgEffect(text);
        }
    }
    int rest = shown;
    // Digits are made from the lowest up, 8 apart and centred on 0: 345 puts 5 at 8, 4 at 0 and 3
    // at -8.
    int offset = digits * 4 - 4;
    for (int i = 0; i < digits; ++i) {
        auto* digit = new CMsgEffect;
        digit->m_color = colour;
        digit->SendMsg(nullptr, AM_SET_OWNER, m_id, kind, 0, 0);
        digit->SendMsg(nullptr, AM_SET_DESTINATION, reinterpret_cast<std::intptr_t>(&m_pos), rest % 10, offset, 0);
        digit->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
        if (kind == 22) {
            digit->m_scale = 0.5f;
        }
        mode->AddMsgEffect(digit);
        rest /= 10;
        offset -= 8;
    }
}

void CGameActor::ShowMiss(DWORD colour) {
    if (g_gameState.m_bMakeMissEffect == 0) {
        return;
    }
    CGameMode* mode = Mode();
    CMsgEffect* miss = mode != nullptr ? mode->MakeMissText(&m_pos, colour, m_id) : nullptr;
    if (miss == nullptr) {
        return;
    }
    miss->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
    // Counts just the misses whose text was made; with the setting off the count stands still.
    ++m_missCount;
}
