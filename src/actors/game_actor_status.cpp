// Status visuals: what an actor shows while a status the server names is on.
#include <algorithm>
#include <initializer_list>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/weather.h"

namespace {

// ChangeStatus tests this range on the 64-bit id before narrowing it to int, so a new status above
// 1167 needs kLastStatus raised before a table row or case can see it.
constexpr int kFirstStatus = 2;
constexpr int kLastStatus = 1167;

// A status that keeps one effect attached while it is on, with an optional colour level.
struct PersistentRow {
    // The list only views an array that lives as long as the static table, so a row built inside a
    // function must not outlive it.
    std::initializer_list<int> statuses;
    int effect;
    // Any negative value skips the level message in Persistent.
    int level; // -1: none
};

// One effect may stand in several rows: 166 appears at levels 130, 128, 169 and 250. Persistent
// removes the old copies first, so with status 2 on, switching status 25 on replaces level 130
// with 128. A status belongs in one table only, because the first match ends the search.
const PersistentRow kPersistentRows[] = {
    {{2, 161}, 166, 130},    {{25, 188}, 166, 128}, {{31}, 166, 169},       {{68}, 166, 250},
    {{70, 74, 83}, 865, -1}, {{71, 77}, 873, -1},   {{72}, 877, -1},        {{73}, 861, -1},
    {{75}, 38, -1},          {{76, 80}, 871, -1},   {{78}, 867, -1},        {{79, 82}, 864, -1},
    {{81, 84}, 875, -1},     {{87, 235}, 254, -1},  {{107, 464}, 368, -1},  {{110, 473, 1121}, 375, -1},
    {{113}, 382, -1},        {{122}, 396, -1},      {{123}, 394, -1},       {{153}, 419, -1},
    {{198}, 601, -1},        {{200, 201}, 604, -1}, {{207}, 617, -1},       {{263}, 586, -1},
    {{328}, 788, -1},        {{330}, 755, -1},      {{334, 869}, 792, 792}, {{351}, 789, -1},
    {{358}, 752, -1},        {{360, 379}, 744, -1}, {{433}, 453, -1},       {{437}, 940, -1},
    {{606, 655}, 963, -1},   {{646}, 394, -1},      {{656}, 1004, -1},      {{657}, 1003, -1},
    {{660}, 544, -1},        {{676}, 1019, -1},     {{713}, 1037, -1},      {{716}, 1057, -1},
    {{717}, 1048, -1},       {{734}, 1049, -1},     {{735}, 404, -1},       {{736}, 1055, -1},
    {{737}, 1054, -1},       {{1165}, 1610, -1},    {{1167}, 1601, -1},
};

// Statuses that play an effect once when switched on.
struct OnceRow {
    int status;
    int effect;
};
constexpr OnceRow kOnceRows[] = {{105, 369}, {434, 879}, {439, 865}, {441, 867}, {451, 871}, {452, 873}, {453, 875}};

// Hat-effect statuses and their hat effects.
constexpr OnceRow kHatRows[] = {{674, 1012}, {718, 1034}, {779, 1079}, {849, 1087}, {857, 1089}, {872, 1095}};

// Particle statuses that stop their effect when off and start it when on.
constexpr OnceRow kParticleRows[] = {{756, 1139}, {760, 1136}, {859, 1090}, {896, 1110}, {917, 1119}, {919, 1097}};

// The base jobs of the costume looks 4114..4167.
constexpr int kCostumeBaseJobs[] = {25, 24,   1,    4049, 4011, 5,    4078, 4019, 3,    4047, 0,    15,   4,    4070,
                                    23, 4057, 2,    16,   4067, 4055, 9,    4017, 4010, 18,   10,   4016, 4059, 6,
                                    17, 4072, 4018, 12,   4013, 20,   4068, 19,   4012, 4069, 4021, 4020, 11,   4046,
                                    8,  4009, 4023, 4024, 4025, 4026, 4027, 4028, 4034, 4035, 4038, 4039};
// Index 0 of the table above stands for this job, so the entries must stay in job order: 4117
// gives index 3, which is base job 4049.
constexpr int kFirstCostumeJob = 4114;

// Indexed by status minus 277, so the order must follow statuses 277 to 281.
const char* const kFloatTexts[] = {"FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!"};

} // namespace

// Removes the attached copies of the effect first, even when switching on, so a repeated "on"
// restarts the effect instead of stacking a second one.
void CGameActor::Persistent(int effectId, bool on, int level, int colorSet) {
    while (HasEffect(effectId)) {
        const std::size_t before = m_effects.size();
        SendMsg(this, AM_REMOVE_EFFECT, effectId, 0, 0, 0);
        // A removal that leaves the list at the same size would keep HasEffect true for ever, so
        // the loop gives up.
        if (m_effects.size() == before) {
            break;
        }
    }
    if (!on) {
        return;
    }
    CTesEffect* effect = LaunchEffect(effectId, 0, 0, 0, 0);
    if (effect != nullptr && level >= 0) {
        // A negative colour set is sent as 65535. Status 86 passes 65534 of its own.
        effect->HandleMsg(this, EM_SET_LEVEL, colorSet >= 0 ? colorSet : 65535, level, 0, 0);
    }
}

// Unlike Persistent, this sends a single removal without looking for further copies. Switching off
// therefore cuts short an effect that is still playing.
void CGameActor::Once(int effectId, bool on) {
    SendMsg(this, AM_REMOVE_EFFECT, effectId, 0, 0, 0);
    if (on) {
        LaunchEffect(effectId, 0, 0, 0, 0);
    }
}

// Offers the status to the table lookup, then to the special cases, then to the particle cases,
// stopping at the first that claims it. The special cases get the raw on64, because statuses 339
// and 435 compare it with exactly 1 while others only need non-zero. A status that none of them
// knows is dropped silently.
void CGameActor::ChangeStatus(std::int64_t status64, std::int64_t on64, std::int64_t a3, std::int64_t a4) {
    if (status64 < kFirstStatus || status64 > kLastStatus) {
        return;
    }
    const int status = static_cast<int>(status64);
    const bool on = on64 != 0;
    if (ChangeStatusPersistent(status, on) || ChangeStatusSpecial(status, on64, a3, a4)) {
        return;
    }
    ChangeStatusParticle(status, on);
}

// Searches the three tables in turn. True means the status was found, not that something was
// shown, so a switch-off is claimed as well.
bool CGameActor::ChangeStatusPersistent(int status, bool on) {
    for (const PersistentRow& row : kPersistentRows) {
        if (std::find(row.statuses.begin(), row.statuses.end(), status) != row.statuses.end()) {
            Persistent(row.effect, on, row.level);
            return true;
        }
    }
    for (const OnceRow& row : kOnceRows) {
        if (row.status == status) {
            Once(row.effect, on);
            return true;
        }
    }
    for (const OnceRow& row : kHatRows) {
        if (row.status == status) {
            SetHatEffect(row.effect, on);
            return true;
        }
    }
    return false;
}

// Handles statuses that need more than one table row: several effects, actor state, or a value
// from a3 or a4. Several cases act the same whether the status goes on or off, so check each for
// its use of on before changing it.
bool CGameActor::ChangeStatusSpecial(int status, std::int64_t on64, std::int64_t a3, std::int64_t a4) {
    const bool on = on64 != 0;
    const bool self = IsSelf();
    switch (status) {
    case 29:
        if (on) {
            m_stateLocked = 1;
            // The action index is 32 while a body override is active and 64 otherwise. The end of
            // 621, 651 or 665 makes the same choice for a dead actor, so the two places must
            // agree.
            SetActIndex(GetBodyOverride() > 0 ? 32 : 64, 4, 1);
            m_isMotionFrozen = 1;
        } else {
            m_stateLocked = 0;
            m_state = ACTOR_STAND;
            m_isLying = 0;
            m_collectBounds = 1;
            SetState(ACTOR_STAND, 1);
            m_isMotionFrozen = 0;
        }
        return true;
    case 34:
    // Claimed without any visual, which keeps them from reaching the particle cases.
    case 264: return true;
    case 86:
        Persistent(203, on);
        // Effect 166 is shared with the rows for 2, 25, 31 and 68, so this call also replaces or
        // removes a copy that one of those attached.
        Persistent(166, on, 128, 65534);
        return true;
    // 453 is the effect that status 433 attaches. It is removed here whether 95 goes on or off.
    case 95: SendMsg(this, AM_REMOVE_EFFECT, 453, 0, 0, 0); return true;
    case 97:
        if (on) {
            // A repeated "on" leaves the running effect alone, where Persistent would restart it.
            if (!HasEffect(655)) {
                LaunchEffect(655, 0, 0, 0, 0);
            }
        } else {
            // Each 655 taken away is answered by one 656, so a normal pass keeps the count: 5
            // effects become 4, then 5 again. A count that has grown means the removal took
            // nothing away, and the loop stops.
            while (HasEffect(655)) {
                const std::size_t before = m_effects.size();
                SendMsg(this, AM_REMOVE_EFFECT, 655, 0, 0, 0);
                LaunchEffect(656, 0, 0, 0, 0);
                if (m_effects.size() > before) {
                    break;
                }
            }
        }
        return true;
    case 103:
        Persistent(367, on);
        Persistent(474, on);
        return true;
    case 121:
        SendMsg(this, AM_REMOVE_EFFECT, 395, 0, 0, 0);
        // 396 is also the effect of status 122, so either status replaces or removes the copy of
        // the other.
        Persistent(396, on);
        return true;
    case 133:
        // The closing effect 443 plays only if 442 was still attached, so this test has to come
        // before the removal.
        if (HasEffect(442)) {
            LaunchEffect(443, 0, 0, 0, 0);
        }
        SendMsg(this, AM_REMOVE_EFFECT, 442, 0, 0, 0);
        return true;
    case 134:
        PlayPositional("effect\\T_\xBA\xAE\xC6\xA8\xB1\xE8.wav"); // T_벽튕김.wav
        LaunchEffect(426, 0, 0, 0, 0);
        if (HasEffect(442)) {
            SendMsg(this, AM_REMOVE_EFFECT, 442, 0, 0, 0);
        }
        return true;
    case 149:
    case 160:
        // The darkening is one global weather flag for the whole screen, so other actors with this
        // status must not touch it. Both statuses write the same flag.
        if (self) {
            g_Weather.isDarkening = on ? 1 : 0;
        }
        // Only the end of 149 clears effect 424; the end of 160 leaves it attached.
        if (status == 149 && !on) {
            while (HasEffect(424)) {
                const std::size_t before = m_effects.size();
                SendMsg(this, AM_REMOVE_EFFECT, 424, 0, 0, 0);
                if (m_effects.size() == before) {
                    break;
                }
            }
        }
        return true;
    case 152:
        if (self) {
            const int level = g_gameState.GetPlayerSkillRecord(441).level;
            // Skill levels 1 to 10 select effects 475 to 484, so level 3 gives 477. The HasEffect
            // test also keeps 487 and the sound from repeating while that effect runs.
            if (level >= 1 && level <= 10 && !HasEffect(474 + level)) {
                LaunchEffect(474 + level, 0, 0, 0, 0);
                LaunchEffect(487, 0, 0, 0, 0);
                CSoundMgr::PlayWave("effect\\_blind.wav", 0.0f, -100.0f, 0.0f, 250, 40, 1.0f);
            }
        }
        return true;
    case 159:
        if (on) {
            LaunchEffect(546, 0, 0, 0, 0);
        }
        return true;
    case 165:
    case 166:
    case 167:
    case 232:
        Persistent(418, on);
        Persistent(544, on);
        return true;
    case 277:
    case 278:
    case 279:
    case 280:
    case 281:
        if (on) {
            if (CTesEffect* effect = LaunchEffect(456, 0, 0, 0, 0)) {
                // Status 278 gives index 1, "ATK UP!".
                effect->m_text = kFloatTexts[status - 277];
            }
        }
        return true;
    case 339:
        for (int id = 758; id <= 767; ++id) {
            // When on64 is 1 but a3 lies outside 1..10, nothing is removed and the effect already
            // showing stays. In the other cases all ten are cleared, so at most one level remains.
            if (on64 != 1 || (a3 >= 1 && a3 <= 10)) {
                SendMsg(this, AM_REMOVE_EFFECT, id, 0, 0, 0);
            }
        }
        if (on64 == 1 && a3 >= 1 && a3 <= 10) {
            // A level of 4 launches effect 761.
            LaunchEffect(757 + static_cast<int>(a3), 0, 0, 0, 0);
        }
        return true;
    case 350:
        Persistent(833, on);
        // Persistent returns no pointer, so the new effect is looked up again; the lookup also
        // covers a launch that failed. The message carries the address of m_pos, not a copy of the
        // coordinates.
        if (CTesEffect* effect = on ? FindEffect(833) : nullptr) {
            effect->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&m_pos), 0, 0, 0);
        }
        return true;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
        // The status-specific value picks one of 735..738.
        if (a3 >= 0 && a3 <= 3) {
            const int effectId = 735 + static_cast<int>(a3);
            Once(effectId, on);
            if (CTesEffect* effect = on ? FindEffect(effectId) : nullptr) {
                effect->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&m_pos), 0, 0, 0);
            }
        }
        return true;
    case 394:
        SendMsg(this, AM_REMOVE_EFFECT, 809, 0, 0, 0);
        SendMsg(this, AM_REMOVE_EFFECT, 819, 0, 0, 0);
        Persistent(809, on);
        return true;
    case 405:
        if (on && !HasEffect(909)) {
            // The end of the status does not remove 909.
            LaunchEffect(909, 0, 0, 0, 0);
        }
        return true;
    case 416:
    case 417:
        // Both statuses write the same flags and colour, so the end of either one unfreezes the
        // actor and restores 255.
        m_isMotionFrozen = on ? 1 : 0;
        m_isTinted = on ? 1 : 0;
        SetColor(-1, on ? 64 : 255, on ? 64 : 255, on ? 64 : 255);
        return true;
    case 422:
        Persistent(823, on);
        PlayPositional("effect\\manhole.wav");
        return true;
    // Any value other than 1 hides the mark, including other non-zero ones.
    case 435: SendMsg(this, on64 == 1 ? AM_SHOW_SLEEP : AM_HIDE_SLEEP, 0, 0, 0, 0); return true;
    case 445:
        if (IsPlayerJob(GetDisplayJob())) {
            Persistent(925, on, 925);
        }
        return true;
    case 613: CostumeChange(on); return true;
    case 621:
    case 651:
    case 665: {
        // Each of the three statuses owns one override level, so ending one clears only its own
        // entry with -1.
        const int level = status == 621 ? 0 : status == 651 ? 1 : 2;
        if (on) {
            SetBodyOverride(static_cast<int>(a3), level);
        } else {
            SetBodyOverride(-1, level);
            // A dead actor's action index depends on the override, so it is chosen again here.
            // GetBodyOverride is asked after the clearing, so that the choice reflects what is
            // left.
            if (m_state == ACTOR_DEAD) {
                SetActIndex(GetBodyOverride() >= 1 ? 32 : 64, 4, 1);
            }
        }
        return true;
    }
    case 672: SetStatus672(on); return true;
    case 673:
        // The cart the actor pulls: its kind is the status's first value; the status's end
        // takes the cart away.
        m_cartType = on ? static_cast<int>(a3) : 0;
        // The hide goes out even when a cart follows, so a change of kind first takes the old cart
        // away. A kind of zero or less leaves the actor without one.
        SendMsg(this, AM_HIDE_CART, 0, 0, 0, 0);
        if (m_cartType > 0) {
            SendMsg(this, AM_SHOW_CART, 0, 0, 0, 0);
        }
        return true;
    case 696:
        // a4 alone decides between on and off here; on64 is not consulted.
        if (a4 != 0) {
            SetStatus696(true, static_cast<int>(a4));
        } else {
            SetStatus696(false, 0);
        }
        return true;
    case 710: SendMsg(this, AM_SET_TINT, 50, 0, 0, 0); return true;
    case 730:
        Persistent(1040, on);
        if (on) {
            // Together with the one from Persistent this makes three copies. The removal loop in
            // Persistent clears them all on the next change.
            LaunchEffect(1040, 0, 0, 0, 0);
            LaunchEffect(1040, 0, 0, 0, 0);
        }
        return true;
    case 868: LaunchEffect(1093, 0, 0, 0, 0); return true;
    case 893:
        if (on) {
            SetState(47, 1);
        } else if (!IsPosed()) {
            SetState(ACTOR_STAND, 1);
        }
        return true;
    case 895: SetHatEffect(static_cast<int>(a3), on); return true;
    case 933:
        if (on) {
            SetState(48, 1);
            m_isMotionFrozen = 1;
            // The posed flag is what holds back the end of 893, so it must be cleared again when
            // this status ends.
            SetPosed(1);
        } else {
            m_state = ACTOR_STAND;
            m_isLying = 0;
            m_collectBounds = 1;
            SetState(ACTOR_STAND, 1);
            m_isMotionFrozen = 0;
            SetPosed(0);
        }
        return true;
    case 982:
        if (GetDisplayJob() >= 4217 && GetDisplayJob() <= 4221) {
            SetArrowFlag(on);
        }
        return true;
    default: return false;
    }
}

// Covers the effects run by the particle manager, which are keyed by actor id and effect id. The
// manager may be null; start and stop then do nothing.
bool CGameActor::ChangeStatusParticle(int status, bool on) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    // With checked set, an effect type the manager has not registered is skipped. The effect
    // starts at the actor's position at this moment.
    const auto start = [this, particles](int effectId, bool checked) {
        if (particles != nullptr && (!checked || particles->IsRegisteredType(effectId))) {
            particles->LaunchEffect(m_id, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1);
        }
    };
    const auto stop = [this, particles](int effectId) {
        if (particles != nullptr) {
            particles->StopEffect(m_id, effectId);
        }
    };
    for (const OnceRow& row : kParticleRows) {
        if (row.status == status) {
            if (on) {
                start(row.effect, true);
            } else {
                stop(row.effect);
            }
            return true;
        }
    }
    switch (status) {
    case 645:
    case 937: {
        const int effectId = status == 645 ? 998 : 1096;
        // Stopping first makes a repeated "on" restart the effect.
        stop(effectId);
        if (on) {
            start(effectId, true);
        }
        return true;
    }
    case 659:
        stop(1005);
        if (on) {
            start(1005, true);
            // The orb count can only be set on the running effect, so it is looked up after the
            // start. The cast gives null if the start was skipped or the effect is of another
            // class.
            if (auto* orbs = particles != nullptr ? dynamic_cast<CEnergyOrbEffect*>(particles->FindEffect(m_id, 1005))
                                                  : nullptr) {
                orbs->SetOrbCount(10);
            }
        }
        // 963 is an attached effect, not a particle one, and is shared with statuses 606 and 655.
        Persistent(963, on);
        return true;
    case 675:
        if (on) {
            start(1013, false);
        } else {
            stop(1013);
        }
        return true;
    case 722:
        SendMsg(this, AM_REMOVE_EFFECT, 1056, 0, 0, 0);
        if (on) {
            start(1056, true);
        }
        return true;
    case 754: start(1076, false); return true;
    case 755:
        SendMsg(this, AM_REMOVE_EFFECT, 1075, 0, 0, 0);
        if (on) {
            // An actor the server marks on the minimap shows only the second effect.
            if (g_tempMinimapMarks.count(m_id) == 0) {
                start(1061, true);
            }
            start(1075, true);
        }
        return true;
    case 757:
        if (on) {
            // 1061 is one of the effects status 755 starts; it gives way to 1074. Switching 757
            // off changes nothing.
            SendMsg(this, AM_REMOVE_EFFECT, 1061, 0, 0, 0);
            start(1074, false);
        }
        return true;
    case 1166:
        stop(1599);
        if (on) {
            start(1599, true);
        }
        return true;
    default: return false;
    }
}

// Sets the costume flag, then rebuilds the sprite, palette and robe. When the costume ends on a
// costume job, the base job is first restored from the table.
void CGameActor::CostumeChange(bool on) {
    SetCostumeFlag(on ? 1 : 0);
    const int job = GetDisplayJob();
    if (!on && job >= kFirstCostumeJob && job < kFirstCostumeJob + static_cast<int>(std::size(kCostumeBaseJobs))) {
        m_baseJob = kCostumeBaseJobs[job - kFirstCostumeJob];
    }
    // The job is asked for again because m_baseJob may have changed since the first call.
    SetJobSprite(GetDisplayJob());
    SetBodyPalette(m_useCustomPalette);
    SetRobe(0, 1);
}
