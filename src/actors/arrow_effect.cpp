/*
 * Flies a projectile sprite from a start point to a target, and plays a plant monster's attack
 * sprite once at its target. For both, a launch message picks the sprite by job number and stores
 * the delay, and the OnProcess calls that follow wait out the delay and then work out position or
 * frame from the ticks gone by. The arrow fixes its course once, in TakeOff, on the first step
 * after the delay. A false from OnProcess means the object is done.
 */
#include "actors/arrow_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/formats/act_res.h"
#include "platform/win32/win_time.h"

namespace {

// 몬스터\ (the monster folder).
constexpr const char* kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\";
constexpr const char* kDefaultArrow = "skel_archer_arrow";
// Taken off y at both ends of the flight, so a shot between two points of equal height stays
// level.
constexpr float kAboveGround = 10.0f;

struct JobName {
    int first;
    int last;
    const char* name;
};

// Both ends of a range count, so 4217 to 4221 are five jobs with one sprite; a job in no row gets
// the default arrow.
constexpr JobName kProjectiles[] = {
    {1410, 1410, "PEACH_TREE_BULLET"},
    {1550, 1550, "PEACH_TREE_BULLET"},
    {1412, 1412, "GINSENG_BULLET"},
    {1531, 1531, "GINSENG_BULLET"},
    {1495, 1495, "STONE_SHOOTER_BULLET"},
    {20274, 20274, "STONE_SHOOTER_BULLET"},
    {1498, 1498, "GRUKKA_SHOOTER_BULLET"},
    {20275, 20275, "GRUKKA_SHOOTER_BULLET"},
    {20279, 20279, "GRUKKA_SHOOTER_BULLET"},
    {1500, 1500, "PARASITE_BULLET"},
    {1555, 1555, "PARASITE_BULLET"},
    {1664, 1664, "CANON_BULLET"},
    {1665, 1665, "CANON_BULLET_1"},
    {1666, 1666, "CANON_BULLET_2"},
    {1667, 1667, "CANON_BULLET_3"},
    {1688, 1688, "LADY_VERNA_BULLET"},
    {2021, 2021, "LADY_VERNA_BULLET"},
    {1865, 1865, "RAGGED_ZOMBIE_BULLET"},
    {2364, 2364, "PETAL_BULLET"},
    {2475, 2475, "MG_CORRUPTION_ROOT_BULLET"},
    {3882, 3882, "e_korrin_ammo"},
    {4217, 4221, "su_soulattack"},
};

constexpr JobName kPlantAttacks[] = {
    {1068, 1068, "hydra_atk"},           {1704, 1704, "twr_gloam_ef"},
    {1709, 1709, "twr_gloam_ef"},        {1781, 1781, "drosera_bullet"},
    {1884, 1884, "FORESTMAID_BULLET"},   {1886, 1886, "FORESTMAID_BULLET"},
    {1957, 1961, "HOLLOWQUEEN_BULLET"},  {1988, 1988, "NEPENTHES_BULLET"},
    {3732, 3732, "JP_ABYSS_BOSS_1_atk"}, {20491, 20491, "JP_ABYSS_BOSS_1_atk"},
    {3791, 3791, "jp_2017evt_atk"},
};

template <std::size_t N> const char* NameOf(const JobName (&table)[N], int job, const char* otherwise) {
    for (const JobName& row : table) {
        if (job >= row.first && job <= row.last) {
            return row.name;
        }
    }
    return otherwise;
}

// Messages carry addresses as integers. The handlers here copy what they point to and keep no
// pointer, so the sender's values need to last only for the call.
template <class T> const T* Pointer(std::int64_t a) {
    return reinterpret_cast<const T*>(static_cast<std::intptr_t>(a));
}

float DelayAt(std::int64_t a) {
    const float* delay = Pointer<float>(a);
    return delay != nullptr ? *delay : 0.0f;
}

} // namespace

void SetMonsterSprite(CRenderObject& object, const char* name) {
    const std::string base = std::string(kMonsterFolder) + name;
    object.SetSprite((base + ".spr").c_str());
    object.SetAction((base + ".act").c_str());
}

CArrowEffect::CArrowEffect() { m_start = m_pos; }

const char* CArrowEffect::GetProjectileName(int job) { return NameOf(kProjectiles, job, kDefaultArrow); }

int CArrowEffect::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4) {
    const C3dVector* start = Pointer<C3dVector>(a1);
    if (message == AM_LAUNCH_EFFECT && start != nullptr) {
        m_targetId = static_cast<int>(a2);
        C3dVector target = *start;
        GetTargetPos(m_targetId, target);
        m_target = C3dVector{target.x, target.y - kAboveGround, target.z};
        SetUp(*start, DelayAt(a3), GetProjectileName(static_cast<int>(a4)));
        return 0;
    }
    if (message == AM_SET_DESTINATION && start != nullptr) {
        const C3dVector* target = Pointer<C3dVector>(a2);
        // With id 0, TakeOff looks up no actor and flies to this fixed point. Without a target
        // point the shot has no way to go and stays at its start for the 8 ticks.
        m_targetId = 0;
        m_target = target != nullptr ? *target : *start;
        m_target.y -= kAboveGround;
        SetUp(*start, DelayAt(a3), kDefaultArrow);
        return 0;
    }
    return CRenderObject::SendMsg(sender, message, a1, a2, a3, a4);
}

void CArrowEffect::SetUp(const C3dVector& start, float delay, const char* spriteName) {
    SetMonsterSprite(*this, spriteName);
    m_flightSpeed = 1.0f;
    m_delay = delay;
    m_start = C3dVector{start.x, start.y - kAboveGround, start.z};
    m_pos = m_start;
    m_isVisible = 0;
    m_isFlying = 0;
    m_stepCount = 0;
    m_motionStartTime = timeGetTime();
}

void CArrowEffect::TakeOff() {
    m_isVisible = 1;
    m_isFlying = 1;
    C3dVector target = m_target;
    C3dVector actor{0.0f, 0.0f, 0.0f};
    // Looked up again because the target may have moved during the delay; if it is not found, the
    // place noted at launch serves. After this the course no longer changes.
    if (m_targetId != 0 && GetTargetPos(m_targetId, actor)) {
        target = C3dVector{actor.x, actor.y - kAboveGround, actor.z};
    }
    m_velocity = C3dVector{(target.x - m_start.x) / kFlightTicks, (target.y - m_start.y) / kFlightTicks,
                           (target.z - m_start.z) / kFlightTicks};
    const float dx = target.x - m_start.x;
    const float dy = target.y - m_start.y;
    const float dz = target.z - m_start.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A shot at its own place keeps speed 1: there is no way to go, and no division by 0.
    if (d > 0.0f && d < kShortShot) {
        // Short shots keep the pace of one of 40 units, 5 a tick: at d = 20 the speed is 2, the
        // 2.5 a tick doubles to 5, and OnProcess ends the flight after 8 / 2 = 4 ticks.
        m_flightSpeed = kShortShot / d;
        m_velocity =
            C3dVector{m_velocity.x * m_flightSpeed, m_velocity.y * m_flightSpeed, m_velocity.z * m_flightSpeed};
    }
    m_angle = GetAngleBetween(m_start.x, m_start.z, target.x, target.z);
}

bool CArrowEffect::OnProcess() {
    const float t = GetMotionTicks();
    if (t < m_delay) {
        return true;
    }
    if (m_isFlying == 0) {
        TakeOff();
    }
    const float flown = t - m_delay;
    m_curAction = m_baseAction;
    ++m_stepCount;
    // The count is of calls, not ticks. The first eight flying steps keep their frame; from the
    // ninth on the frame goes up by one a call and stops at the last.
    if (m_stepCount >= 9 && m_actRes != nullptr) {
        m_curFrame = std::min(m_curFrame + 1, std::max(0, m_actRes->GetMotionCount(m_curAction) - 1));
    }
    // Worked out from the start each time, so uneven gaps between calls do not bend or shorten the
    // path.
    m_pos =
        C3dVector{m_start.x + m_velocity.x * flown, m_start.y + m_velocity.y * flown, m_start.z + m_velocity.z * flown};
    return flown <= kFlightTicks / m_flightSpeed;
}

CMandraAttackEffect::CMandraAttackEffect() { SetMonsterSprite(*this, "mandragora_atk"); }

const char* CMandraAttackEffect::GetAttackName(int job) { return NameOf(kPlantAttacks, job, "mandragora_atk"); }

int CMandraAttackEffect::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2,
                                 std::int64_t a3, std::int64_t a4) {
    if (message != AM_LAUNCH_EFFECT) {
        return CRenderObject::SendMsg(sender, message, a1, a2, a3, a4);
    }
    const int job = static_cast<int>(a3);
    SetMonsterSprite(*this, GetAttackName(job));
    m_delay = DelayAt(a2);
    C3dVector at = m_pos;
    GetTargetPos(static_cast<int>(a1), at);
    m_pos = at;
    m_isVisible = 1;
    m_motionStartTime = timeGetTime();
    // Read after SetMonsterSprite, since the delay belongs to the action set there. The value is
    // held to at least 1 tick a frame, except that job 1068 has a fixed 2.
    const float delay = m_actRes != nullptr ? m_actRes->GetDelay(0) : 1.0f;
    m_frameDelay = job == 1068 ? 2.0f : std::max(delay, 1.0f);
    return 0;
}

bool CMandraAttackEffect::OnProcess() {
    const float t = GetMotionTicks();
    if (t < m_delay) {
        m_isVisible = 0;
        return true;
    }
    m_isVisible = 1;
    const int count = m_actRes != nullptr ? std::max(1, m_actRes->GetMotionCount(m_curAction)) : 1;
    // With 2 ticks a frame and 5 frames, 7 ticks after the delay give frame 3; at 10 ticks the
    // result is 5, so the last frame, 4, is kept and the object ends.
    const int frame = static_cast<int>((t - m_delay) / (m_frameDelay > 0.0f ? m_frameDelay : 1.0f));
    if (frame >= count) {
        m_curFrame = count - 1;
        m_isMotionFinished = 1;
        return false;
    }
    m_curFrame = frame;
    return true;
}
