/*
 * Runs the skill units that lie on the ground, from their setup message to their removal. SendMsg
 * feeds in records: SetUp places the unit and starts what its kind needs at once, ChangeKind and
 * Reveal rebuild its model, and UnitHit passes damage on to a target. OnProcess then calls
 * StepEffects, which keeps the visuals of the current kind going by the count in m_tick. The trap
 * model, the persistent effect and the launched sub effect are shared state that RemoveTrapModel
 * tears down together. Render draws no picture; it projects the position and enters the unit for
 * picking.
 */
#include "actors/skill.h"

#include <algorithm>

#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_model.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

constexpr int kQuakeView = 122; // game-mode message: shakes the view
// UnitHit sends one message per hit, so this also bounds its loop.
constexpr int kMaxHitCount = 36;

CGameMode* Mode() { return GetCurGameMode(); }

// Null when no game mode is running, so callers have to test it.
CWorld* World() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

// 외부소품\트랩
#define TRAP_DIR "\xBF\xDC\xBA\xCE\xBC\xD2\xC7\xB0\\\xC6\xAE\xB7\xA6"
// event\3차트랩_
#define EVENT_TRAP "event\\3\xC2\xF7\xC6\xAE\xB7\xA6_"

} // namespace

// Kind 126 applies until SetUp brings the real one; StepEffects has a repeat row for it.
CSkill::CSkill(int unitId) : m_unitId(unitId) { SetJob(126); }

// The balloon window is handed over for later destruction and forgotten here. RemoveTrapModel also
// lets go of the effects, so nothing in the world keeps pointing at this unit's model.
CSkill::~CSkill() {
    if (m_balloonWnd != nullptr) {
        g_windowMgr.DestroyWindowLater(m_balloonWnd);
        m_balloonWnd = nullptr;
    }
    RemoveTrapModel();
}

// Null means the kind has no model, which BuildTrapModel accepts. Kinds 218, 222 and 230 are named
// here although SetUp does not build them; their model comes through ChangeKind or Reveal.
const char* CSkill::GetTrapModelName(int kind) {
    switch (kind) {
    case 143:
    case 218:
    case 222:
    case 230: return TRAP_DIR "03_3.rsm";
    case 144: return TRAP_DIR "02.rsm";
    case 145:
    case 203: return TRAP_DIR "01.rsm";
    case 147: return TRAP_DIR "03.rsm";
    case 148: return TRAP_DIR "03_6.rsm";
    case 149: return TRAP_DIR "03_4.rsm";
    case 150: return TRAP_DIR "03_5.rsm";
    case 151: return TRAP_DIR "03_2.rsm";
    case 152: return TRAP_DIR "04.rsm";
    case 153: return TRAP_DIR "05.rsm";
    case 210:
        // The literal is split because a hex escape takes every hex digit that follows: joined,
        // \xAD and 01 would be read as one oversized escape.
        return EVENT_TRAP "\xBA\xAF\xC8\xAD"
                          "01.rsm"; // 변화01
    case 211:
        return EVENT_TRAP "\xBA\xAF\xBC\xF6"
                          "01.rsm"; // 변수01
    case 212:
        return EVENT_TRAP "\xBA\xAF\xC1\xF6"
                          "01.rsm"; // 변지01
    case 213:
        return EVENT_TRAP "\xBA\xAF\xC7\xB3"
                          "01.rsm"; // 변풍01
    case 214:
        return EVENT_TRAP "\xC8\xAD"
                          "01.rsm"; // 화01
    case 215:
        return EVENT_TRAP "\xBC\xF6"
                          "01.rsm"; // 수01
    case 216:
        return EVENT_TRAP "\xC7\xB3"
                          "01.rsm"; // 풍01
    case 217:
        return EVENT_TRAP "\xC1\xF6"
                          "01.rsm"; // 지01
    case 229:
        return EVENT_TRAP "\xB0\xA1\xBD\xC3"
                          "01.rsm"; // 가시01
    default: return nullptr;
    }
}

// For the hit and setup messages a1 carries a pointer to a record, and null is ignored. The
// records are read during the call and not kept. The end of an effect is also passed to the base
// class after the pointer is cleared.
int CSkill::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                    std::int64_t a4) {
    switch (message) {
    case AM_SKILL_HIT:
        if (const auto* record = reinterpret_cast<const SSkillHitRecord*>(static_cast<std::intptr_t>(a1))) {
            UnitHit(*record);
        }
        return 0;
    case AM_SKILL_UNIT_SETUP:
        if (const auto* record = reinterpret_cast<const SSkillUnitSetupRecord*>(static_cast<std::intptr_t>(a1))) {
            SetUp(*record);
        }
        return 0;
    case AM_SKILL_UNIT_CHANGE: ChangeKind(static_cast<int>(a1)); return 0;
    case AM_SKILL_UNIT_REVEAL: Reveal(); return 0;
    case AM_EFFECT_ENDED:
        // The persistent effect ended on its own: a later one may take its address.
        if (sender != nullptr && sender == m_persistentEffect) {
            m_persistentEffect = nullptr;
        }
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    default: return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

// The wave gets its offset from the player. Without a player the unit is its own listener, which
// makes the offset zero.
void CSkill::PlayAtUnit(const char* wave) const {
    CGameMode* mode = Mode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    const C3dVector listener = player != nullptr ? player->m_pos : m_pos;
    CSoundMgr::PlayWave(wave, m_pos.x - listener.x, m_pos.y - listener.y, m_pos.z - listener.z, 250, 40, 1.0f);
}

// Launched under m_id, which SetUp makes equal to m_unitId; RemoveTrapModel later searches by
// m_unitId.
void CSkill::LaunchParticle(int effectId, int parameter) {
    if (CEffectMgr* particles = CEffectMgr::GetInstance()) {
        particles->LaunchEffect(m_id, effectId, m_pos.x, m_pos.y, m_pos.z, parameter, -1);
    }
}

// Order matters: ids, kind, visibility and position must be in place before the switch, because
// the sounds, effects and trap models started there read them.
void CSkill::SetUp(const SSkillUnitSetupRecord& r) {
    m_range = r.range;
    m_unitId = r.unitId;
    m_id = r.unitId;
    m_creatorId = r.creatorId;
    m_level = r.level;
    SetJob(r.kind);
    m_isShown = static_cast<BYTE>(r.visible & 0xFF);
    // A hidden unit is still shown to its creator and to the creator's party; for others it stays
    // hidden until Reveal.
    if (m_isShown == 0) {
        CGameMode* mode = Mode();
        const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
        const bool own = player != nullptr && player->m_id == r.creatorId;
        if (own || g_gameState.IsPartyMember(r.creatorId, 0)) {
            m_isShown = 1;
        }
    }
    if (CGameMode* mode = Mode()) {
        mode->CellToWorld(r.cellX, r.cellY, &m_pos.x, &m_pos.z);
        const CWorld* world = mode->GetWorld();
        m_pos.y = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
    }
    m_cellX = r.cellX;
    m_cellY = r.cellY;
    m_subEffect = -1;
    const int kind = r.kind;
    // The pick flag makes AddPickingInfo enter the unit. The sub effect is only remembered here
    // and is launched when ChangeKind turns the unit into kind 140.
    auto trap = [this](bool model, bool pickable, int subEffect) {
        m_isTrap = pickable ? 1 : 0;
        if (subEffect >= 0) {
            m_subEffect = subEffect;
        }
        if (model) {
            BuildTrapModel();
        }
    };
    switch (kind) {
    case 127:
    case 237: PlayAtUnit("effect\\EF_FireWall.wav"); break;
    case 257: PlayAtUnit("effect\\NC_MAGMA_ERUPTION.wav"); break;
    case 258: PlayAtUnit("effect\\lg_kings_grace.wav"); break;
    case 263:
        PlayAtUnit("effect\\su_catgrass.wav");
        LaunchParticle(1125, r.level);
        break;
    case 189:
        if (Random() % 8 == 0) {
            PlayAtUnit("effect\\\xC8\xAD\xBF\xB0\xC1\xF8.wav"); // effect\화염진.wav
        }
        break;
    case 133: LaunchParticle(141, 0); break;
    case 260:
        if (r.level == 1) {
            LaunchParticle(1069, r.level);
        } else if (r.level == 2 || r.level == 3) {
            LaunchParticle(1070, r.level);
        } else if (r.level == 4 || r.level == 5) {
            LaunchParticle(1071, r.level);
        }
        break;
    case 262: LaunchParticle(1104, r.level); break;
    case 268:
        if (r.level >= 1 && r.level <= 5) {
            // Levels 1 to 5 select effects 1602 to 1606, so level 3 gives 1604. StepEffects
            // launches it once.
            m_subEffect = 1601 + r.level;
        }
        break;
    case 138:
    case 144:
    case 145:
    case 147:
    case 153:
    case 229: trap(true, true, -1); break;
    case 141: trap(false, true, -1); break;
    case 143: trap(true, true, 106); break;
    case 148:
        trap(true, true, -1);
        // While the unit is hidden the effect is held back, and Reveal launches it. HasEffect
        // avoids a second one when setup is repeated.
        if (m_isShown != 0 && !HasEffect(145)) {
            LaunchEffect(145, 0, 0, 0, 0);
        }
        break;
    case 149: trap(true, true, 139); break;
    case 150: trap(true, true, 99); break;
    case 151: trap(true, true, 108); break;
    case 152: trap(true, true, 107); break;
    case 218:
    case 222: trap(false, true, 464); break;
    case 230:
    case 240: trap(false, true, 106); break;
    case 190: trap(false, false, 107); break;
    case 191:
    case 194:
    case 264: trap(false, false, 99); break;
    case 192: trap(false, false, 139); break;
    case 193: trap(false, false, 108); break;
    case 228: trap(false, false, 106); break;
    case 210:
    case 211:
    case 212:
    case 213: trap(true, false, 139); break;
    case 214:
    case 217: trap(true, false, 107); break;
    case 215: trap(true, false, 108); break;
    case 216:
        trap(true, false, 107);
        if (!HasEffect(145)) {
            LaunchEffect(145, 0, 0, 0, 0);
        }
        break;
    case 188:
    case 220:
    case 221:
    case 235: m_isTrap = 0; break;
    case 209: {
        // A copy: the creator lends its look to the effect that shows it.
        CGameMode* mode = Mode();
        CGameActor* creator = nullptr;
        if (mode != nullptr && mode->GetPlayer() != nullptr && mode->GetPlayer()->m_id == m_creatorId) {
            creator = mode->GetPlayer();
        } else if (CWorld* world = World()) {
            creator = world->FindActor(m_creatorId);
        }
        // The effect is launched even if the creator is not found; it then simply gets no look.
        if (CTesEffect* effect = LaunchEffect(180, 0, 0, 0, 0); effect != nullptr && creator != nullptr) {
            effect->SetParams3(creator->GetDisplayJob(), creator->m_sex, creator->m_id);
        }
        break;
    }
    default: break;
    }
}

// The kind is set first because BuildTrapModel looks the model up by it. Kinds 128 and 140 have no
// model name, so changing to them removes the old model without a replacement.
void CSkill::ChangeKind(int kind) {
    SetJob(kind);
    if (kind == 128) {
        PlayAtUnit("effect\\EF_Portal.wav");
    } else if (kind == 140 && m_subEffect >= 0) {
        CEffectMgr* particles = CEffectMgr::GetInstance();
        // The particle version is preferred. If its type is not registered or the launch gives
        // null, the same number is launched as an ordinary effect.
        if (particles != nullptr && particles->IsRegisteredType(m_subEffect) &&
            particles->LaunchEffect(m_id, m_subEffect, m_pos.x, m_pos.y, m_pos.z, 0, -1) != nullptr) {
            m_subEffectLaunched = 1;
        } else {
            LaunchEffect(m_subEffect, 0, 0, 0, 0);
        }
    }
    m_tick = kTickAtSetUp;
    BuildTrapModel();
}

// A second call does nothing. m_isShown has to be set before BuildTrapModel, which builds nothing
// for a hidden unit.
void CSkill::Reveal() {
    if (m_isShown != 0) {
        return;
    }
    m_isShown = 1;
    BuildTrapModel();
    if (GetDisplayJob() == 148 && !HasEffect(145)) {
        LaunchEffect(145, 0, 0, 0, 0);
    }
}

// Looks for the target as the player, then as an actor, then as another ground skill, and gives up
// if none matches. The damage is split into evenly spaced hits with this unit as the attacker.
void CSkill::UnitHit(const SSkillHitRecord& r) {
    CGameMode* mode = Mode();
    CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    CGameActor* target = nullptr;
    if (player != nullptr && player->m_id == r.targetId) {
        target = player;
    } else if (CWorld* world = World()) {
        target = world->FindActor(r.targetId);
        if (target == nullptr) {
            target = world->FindGroundSkill(r.targetId);
        }
    }
    if (target == nullptr) {
        return;
    }
    const int skill = r.skillId;
    int effect = 0;
    if (skill == 18) {
        effect = 49;
    } else if (skill == 79) {
        effect = 152;
    } else if (skill == 85) {
        effect = 52;
    } else if (skill == 89 || skill == 723) {
        effect = 51;
    } else if (skill >= 428 && skill <= 430) {
        effect = 583;
    } else if (skill > 492) {
        effect = -1;
    }
    // The count comes from the server: outside 1..36 it counts as one hit.
    const int count = r.hitCount < 1 || r.hitCount > kMaxHitCount ? 1 : r.hitCount;
    // Integer division: damage 100 over 3 hits gives 33 each, and the running total sent goes 33,
    // 66, 99.
    const int perHit = r.damage / count;
    // One local record is reused for all hits and only its time moves on, so the receiver has to
    // take what it needs before SendMsg returns.
    SHitRecord hit{};
    hit.targetId = r.targetId;
    hit.kind = AM_HIT;
    hit.damage = perHit;
    hit.showTime = timeGetTime();
    hit.attackerId = m_id;
    hit.srcX = -1;
    hit.srcY = -1;
    hit.effect1 = effect;
    hit.effect2 = 0;
    hit.total = 1;
    // A damage motion of 288 gives factor 1, and 432 gives 1.5.
    hit.motionFactor = static_cast<float>(r.damageMotion) / 288.0f;
    int total = 0;
    for (int k = 0; k < count; ++k) {
        total += perHit;
        // A single hit sends 0 as the total; several hits send the sum so far.
        target->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), count == 1 ? 0 : total, 0, 0);
        hit.showTime += static_cast<DWORD>(g_multiHitInterval);
    }
    if (m_trapModel != nullptr) {
        m_trapModel->UpdateTransform(World()->lightDir, World()->diffuse, World()->ambient);
    }
}

// Always clears the old model first, so repeated calls leave at most one, and a call that cannot
// build still removes. That also lets go of the persistent effect, which StepEffects starts again
// if the kind has one.
void CSkill::BuildTrapModel() {
    RemoveTrapModel();
    CWorld* world = World();
    const char* name = GetTrapModelName(GetDisplayJob());
    if (m_isShown == 0 || world == nullptr || name == nullptr) {
        return;
    }
    auto* res = CResMgr::GetInstance().GetAs<C3dModelRes>(name);
    if (res == nullptr) {
        return;
    }
    // Owned by this unit; the world's list and quad tree hold plain pointers to it, which
    // RemoveTrapModel must take out before deleting.
    m_trapModel = new C3dModel;
    m_trapModel->SetName(name);
    m_trapModel->SetPosition(m_pos.x, m_pos.y, m_pos.z);
    m_trapModel->SetScale(0.5f, 0.7f, 0.5f);
    m_trapModel->SetResource(res);
    m_trapModel->UpdateTransform(world->lightDir, world->diffuse, world->ambient);
    world->models.push_back(m_trapModel);
    // Entered into the tree from the root, so that the view's walk over the leaves draws it.
    if (world->quadTree.children[0] != nullptr) {
        world->quadTree.InsertModel(m_trapModel, 0);
    }
}

// Tears down three things: the model, the persistent effect and the sub effect. Each one is
// skipped if absent, so calling it twice does no harm.
void CSkill::RemoveTrapModel() {
    if (m_trapModel != nullptr) {
        if (CWorld* world = World()) {
            // Must come before the delete, or the world would go on using a freed model.
            world->models.erase(std::remove(world->models.begin(), world->models.end(), m_trapModel),
                                world->models.end());
            world->quadTree.RemoveModel(m_trapModel, 0);
        }
        delete m_trapModel;
        m_trapModel = nullptr;
    }
    if (m_persistentEffect != nullptr) {
        CTesEffect* persistent = m_persistentEffect;
        m_persistentEffect = nullptr;
        // Out of the list first: a let-go effect no longer reports its end.
        if (HasEffectObject(persistent)) {
            LetGo(persistent);
        }
    }
    if (m_subEffectLaunched != 0) {
        CEffectMgr* particles = CEffectMgr::GetInstance();
        // The particle effect is found by unit id and type, as no pointer to it is stored. The
        // mark is cleared even when the search finds nothing.
        if (CEffect* effect = particles != nullptr ? particles->FindEffect(m_unitId, m_subEffect) : nullptr) {
            effect->QueueIfDead();
        }
        m_subEffectLaunched = 0;
    }
}

// The count goes up after StepEffects, so a launch that resets m_tick to 0 is seen as 1 on the
// next call.
bool CSkill::OnProcess() {
    UpdateAttachedWindows();
    ProcessQueuedMessages();
    StepEffects();
    ++m_tick;
    return true;
}

// Launches again shortly before the last effect runs out, so there is no gap. A duration of 100
// with early = 8 repeats every 92 calls.
void CSkill::Repeat(int effectId, int early, const char* wave) {
    if (static_cast<int>(m_tick) < GetEffectDuration(effectId) - early) {
        return;
    }
    m_tick = 0;
    LaunchEffect(effectId, 0, 0, 0, 0);
    if (wave != nullptr) {
        // Zero offsets play the wave at the listener, unlike PlayAtUnit.
        CSoundMgr::PlayWave(wave, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    }
}

// Keeps one effect alive by adding 21 to its duration on each call: 100 becomes 163 after three
// more calls. The pointer is first checked against the unit's own effects, since the effect may
// have gone. A failed launch is tried again next time.
void CSkill::KeepPersistent(int effectId) {
    if (m_persistentEffect != nullptr && !HasEffectObject(m_persistentEffect)) {
        m_persistentEffect = nullptr;
    }
    if (m_persistentEffect == nullptr) {
        m_persistentEffect = LaunchEffect(effectId, 0, 0, 0, 0);
        return;
    }
    m_persistentEffect->SetDuration(m_persistentEffect->GetDuration() + 21);
}

// Launches the particle version once, then covers a square of cells with ordinary effects at
// intervals. A range of 2 gives 5 by 5, so 25 points; a range of 0 or less gives one.
void CSkill::LaunchAreaEffects(int effectId, int period) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (m_subEffectLaunched == 0 && particles != nullptr && particles->IsRegisteredType(effectId)) {
        particles->LaunchEffect(m_id, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1);
        m_subEffect = effectId;
        m_subEffectLaunched = 1;
    }
    // The points are given p + 20 as their time but are renewed after p ticks, so successive sets
    // overlap by 20.
    const int p = (period > 0 ? period : GetEffectDuration(effectId)) - 20;
    if (static_cast<int>(m_tick) < p) {
        return;
    }
    m_tick = 0;
    CGameMode* mode = Mode();
    CWorld* world = World();
    if (mode == nullptr) {
        return;
    }
    // The range is the server's: the area is capped so that one tick stays bounded.
    const int r = std::clamp(m_range, 0, kMaxAreaRange);
    const float lift = effectId == 959 || effectId == 975 ? 20.0f : 0.0f;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            C3dVector point = m_pos;
            // Points lie 6 units apart, each moved by a random -1 to 1 on both axes, so the grid
            // does not look regular.
            point.x += 6.0f * static_cast<float>(i) + static_cast<float>(Random() % 11) * 0.2f - 1.0f;
            point.z += 6.0f * static_cast<float>(j) + static_cast<float>(Random() % 11) * 0.2f - 1.0f;
            const float ground =
                world != nullptr && world->attr != nullptr ? world->attr->GetHeight(point.x, point.z) : m_pos.y;
            point.y = ground + lift - static_cast<float>(Random() % 11) * 0.4f;
            mode->LaunchEffectAt(&point, effectId, p + 20, 0);
        }
    }
}

// The kind is looked up in the repeat, persistent and area tables in turn, and the first match
// ends the call. The switch is reached only by kinds in none of them, so adding a kind to a table
// disables its case below.
void CSkill::StepEffects() {
    struct RepeatRow {
        int kind;
        int effectId;
        int early;
        const char* wave;
    };
    // Each row gives the kind, the effect, how many ticks before its end it is renewed, and an
    // optional sound for each renewal.
    static const RepeatRow kRepeats[] = {
        {126, 315, 7, nullptr},
        {128, 317, 8, nullptr},
        {129, 316, 8, nullptr},
        {130, 91, 8, nullptr},
        {136, 97, 8, nullptr},
        {178, 341, 8, nullptr},
        {127, 25, 7, nullptr},
        {237, 25, 7, nullptr},
        {255, 25, 1, nullptr},
        {256, 25, 1, nullptr},
        {189, 634, 1, nullptr},
        {190, 638, 1, nullptr},
        {191, 639, 1, nullptr},
        {192, 640, 1, nullptr},
        {193, 641, 1, nullptr},
        {194, 642, 1, nullptr},
        {202, 883, 7, nullptr},
        {220, 920, 7, nullptr},
        {221, 926, 7, nullptr},
        {205, 825, 8, nullptr},
        {206, 827, 8, nullptr},
        {207, 828, 8, nullptr},
        {208, 829, 8, nullptr},
        {218, 856, 8, "effect\\REVERBERATION.wav"},
        {219, 857, 8, "effect\\rainstorm.wav"},
        {222, 860, 8, "effect\\SONGOFTHEDEEP.wav"},
        {228, 929, 1, "effect\\S\xBF\xF6\xB8\xD3.wav"}, // effect\S워머.wav
        {230, 912, 1, nullptr},
        {239, 465, 1, nullptr},
        {254, 1026, 1, nullptr},
        {257, 1050, 1, nullptr},
        {258, 1051, 1, nullptr},
        {264, 1120, 1, nullptr},
        {231, 916, 1, "effect\\EF_FireWall.wav"},
        {240, 916, 1, "effect\\EF_FireWall.wav"},
        {241, 916, 1, "effect\\EF_FireWall.wav"},
        {242, 916, 1, "effect\\EF_FireWall.wav"},
        {243, 916, 1, "effect\\EF_FireWall.wav"},
        {244, 916, 1, "effect\\EF_FireWall.wav"},
        {232, 917, 1, "effect\\EF_FireWall.wav"},
        {233, 918, 1, "effect\\EF_FireWall.wav"},
        {234, 919, 1, "effect\\G\xB0\xA1\xBD\xC3\xB3\xAA\xB9\xAB\xB5\xA3.wav"}, // effect\G가시나무덫.wav
        {235, 921, 1, "effect\\S\xBD\xBA\xC6\xE7\xC7\xC7\xBD\xBA\xC6\xAE.wav"}, // effect\S스펠피스트.wav
    };
    struct EffectRow {
        int kind;
        int effectId;
    };
    static const EffectRow kPersistent[] = {
        {131, 319}, {132, 318}, {135, 138}, {197, 138}, {141, 74},  {195, 74},  {196, 74},  {146, 171},
        {154, 239}, {155, 240}, {156, 241}, {157, 242}, {177, 302}, {179, 370}, {180, 374}, {182, 405},
        {183, 404}, {184, 522}, {185, 517}, {187, 620}, {188, 631}, {199, 674}, {200, 671}, {201, 672},
        {204, 822}, {225, 772}, {226, 783}, {227, 784}, {238, 939}, {203, 142},
    };
    static const EffectRow kAreas[] = {
        {245, 959}, {246, 964}, {247, 975}, {248, 992}, {249, 993}, {250, 994}, {251, 995}, {252, 1007}, {253, 1020},
    };
    const int kind = GetDisplayJob();
    for (const RepeatRow& row : kRepeats) {
        if (row.kind == kind) {
            Repeat(row.effectId, row.early, row.wave);
            return;
        }
    }
    for (const EffectRow& row : kPersistent) {
        if (row.kind == kind) {
            KeepPersistent(row.effectId);
            // Sent on every call while the unit has this kind, so the shaking lasts as long as it
            // does.
            if (kind == 203) {
                if (CGameMode* mode = Mode()) {
                    mode->SendMsg(kQuakeView, 0, 0, 0, 0);
                }
            }
            return;
        }
    }
    for (const EffectRow& row : kAreas) {
        if (row.kind == kind) {
            LaunchAreaEffects(row.effectId, 0);
            return;
        }
    }
    switch (kind) {
    case 142:
        // The duration of effect 95 sets the interval for both variants, including the particle
        // used on maps with reduced effects.
        if (static_cast<int>(m_tick) >= GetEffectDuration(95) - 20) {
            m_tick = 0;
            if (g_gameState.m_reducedEffectMap != 0) {
                LaunchParticle(1161, 0);
            } else {
                LaunchEffect(95, 0, 0, 0, 0);
            }
        }
        break;
    case 210:
    case 211:
    case 212:
    case 213:
    case 214:
    case 215:
    case 216:
    case 217:
        // Launches nothing and only restarts the count. Kinds 210 to 213 use the durations of
        // effects 739 to 742, and 214 to 217 share 743.
        if (static_cast<int>(m_tick) >= GetEffectDuration(739 + std::min(kind - 210, 4)) - 1) {
            m_tick = 0;
        }
        break;
    case 261:
        if (static_cast<int>(m_tick) >= GetEffectDuration(1064) - 1) {
            m_tick = 0;
            LaunchParticle(1064, 0);
        }
        break;
    case 224:
        if (m_subEffectLaunched == 0) {
            // The unit id is passed as the parameter. Recording type and mark lets RemoveTrapModel
            // find this effect again.
            LaunchParticle(1080, m_unitId);
            m_subEffect = 1080;
            m_subEffectLaunched = 1;
        }
        break;
    case 259:
        if (m_onceDone == 0) {
            LaunchParticle(1278, 0);
            m_onceDone = 1;
        }
        break;
    case 268:
        // m_subEffect is still -1 if SetUp got a level outside 1 to 5, and then nothing is
        // launched.
        if (m_onceDone == 0 && m_subEffect >= 0) {
            LaunchEffect(m_subEffect, 0, 0, 0, 0);
            m_onceDone = 1;
        }
        break;
    default: break;
    }
}

// The box starts as a single point, because the unit has no sprite of its own to measure;
// AddPickingInfo widens it. Hidden units are left out and so cannot be picked.
void CSkill::Render(const C3dMatrix& view) {
    if (m_isShown == 0) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (g_renderer == nullptr) {
        return;
    }
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &x, &y);
    m_screenScale = g_renderer->ScaleByFocal(rhw);
    CScreenBox box{};
    box.minX = x;
    box.maxX = x;
    box.minY = y;
    box.maxY = y;
    box.depth = ComputeDepthFromRhw(rhw);
    AddPickingInfo(box, x, y);
}

// Only units flagged in m_isTrap get a pick record, but the screen position is stored for the
// others too.
void CSkill::AddPickingInfo(const CScreenBox& box, float x, float y) {
    if (m_isTrap != 0) {
        const float minSize = 34.0f * (g_renderer != nullptr ? g_renderer->GetXScale() : 1.0f);
        auto record = std::make_unique<PickingInfo>();
        record->left = std::min(box.minX, box.maxX);
        record->right = std::max(box.minX, box.maxX);
        record->top = box.minY;
        record->bottom = box.maxY;
        record->depthA = box.depth + 350.0f;
        record->depthB = box.depth + 350.0f;
        // Widened equally on both sides to keep the centre: a point at x = 100 with xScale 1
        // becomes 83 to 117. The height is treated the same way.
        if (record->right - record->left < minSize) {
            const float half = (minSize - (record->right - record->left)) / 2.0f;
            record->left -= half;
            record->right += half;
        }
        if (record->bottom - record->top < minSize) {
            const float half = (minSize - (record->bottom - record->top)) / 2.0f;
            record->top -= half;
            record->bottom += half;
        }
        record->id = m_unitId;
        record->job = GetDisplayJob();
        record->kind = 2;
        // Ownership moves to the pick node here, so the record must be complete before this call.
        g_actorPickNode.Insert(std::move(record));
    }
    SetScreenPos(x, y);
}
