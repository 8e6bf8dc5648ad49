// Effects the game mode starts for the packet handlers and the skill tables: an effect at
// a place where no actor stands, an effect from one actor towards another, arrows,
// projectiles and plant attacks.
#include "actors/able_to_make_effect.h"
#include "actors/arrow_effect.h"
#include "actors/dummy_effect_launcher.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

// The effect that comes with a second particle effect of its own.
constexpr int kPairedEffect = 539;
constexpr int kPairedEffectSecond = 980;

} // namespace

std::uint64_t CGameMode::LaunchEffectAt(const C3dVector* position, int effectId, int lifetime, int extra) {
    if (m_world == nullptr) {
        return 0;
    }
    auto* launcher = new CDummyEffectLauncher;
    launcher->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(position), effectId, lifetime, extra);
    m_world->objects.push_back(launcher);
    return launcher->m_serial;
}

bool CGameMode::LaunchEffectBetween(int effectId, CAbleToMakeEffect* source, const CRenderObject* target,
                                    int parameter) {
    if (source == nullptr || target == nullptr) {
        return false;
    }
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles != nullptr && particles->IsRegisteredType(effectId)) {
        // The variant goes in with the launch: the effect's set-up reads it (a thrown
        // potion's tint), so storing it afterwards would come too late.
        const auto launch = [&](int type) {
            const C3dVector& at = source->m_pos;
            return particles->LaunchEffect(source->m_id, type, at.x, at.y, at.z, target->m_id, parameter) != nullptr;
        };
        if (!launch(effectId)) {
            return false;
        }
        if (effectId == kPairedEffect) {
            launch(kPairedEffectSecond);
        }
        return true;
    }
    CTesEffect* effect = source->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    if (effect == nullptr) {
        return false;
    }
    // The effect copies the target point.
    const C3dVector point = target->m_pos;
    effect->HandleMsg(source, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&point), 0, 0, 0);
    if (parameter != -1) {
        effect->HandleMsg(source, EM_SET_LEVEL, parameter, 0, 0, 0);
    }
    return true;
}

CArrowEffect* CGameMode::MakeArrowEffect(const C3dVector* from, const C3dVector* to, float delay) {
    if (m_world == nullptr || from == nullptr || to == nullptr) {
        return nullptr;
    }
    auto* arrow = new CArrowEffect;
    m_world->objects.push_back(arrow);
    arrow->SendMsg(nullptr, AM_SET_DESTINATION, reinterpret_cast<std::intptr_t>(from),
                   reinterpret_cast<std::intptr_t>(to), reinterpret_cast<std::intptr_t>(&delay), 0);
    return arrow;
}

void CGameMode::MakeProjectileEffect(const C3dVector* source, int targetId, float value, int sourceJob) {
    if (targetId == 0 || m_world == nullptr || source == nullptr) {
        return;
    }
    auto* arrow = new CArrowEffect;
    m_world->objects.push_back(arrow);
    arrow->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(source), targetId,
                   reinterpret_cast<std::intptr_t>(&value), sourceJob);
}

void CGameMode::MakeMandraAttackEffect(int targetId, int sourceJob, float value) {
    if (m_world == nullptr) {
        return;
    }
    auto* attack = new CMandraAttackEffect;
    m_world->objects.push_back(attack);
    attack->SendMsg(nullptr, AM_LAUNCH_EFFECT, targetId, reinterpret_cast<std::intptr_t>(&value), sourceJob, 0);
}
