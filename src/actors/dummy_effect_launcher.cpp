/*
 * Turns one AM_LAUNCH_EFFECT message into an effect at a given place. The message stores the
 * position, restarts the motion clock and offers the id to the particle manager first. If that
 * does not play it, the launcher starts a skill effect itself and takes a lifetime, which
 * OnProcess compares with the clock.
 */
#include "actors/dummy_effect_launcher.h"

#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "platform/win32/win_time.h"

CDummyEffectLauncher::CDummyEffectLauncher() { m_isVisible = 0; }

bool CDummyEffectLauncher::OnProcess() { return GetMotionTicks() <= static_cast<float>(m_lifetime); }

int CDummyEffectLauncher::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2,
                                  std::int64_t a3, std::int64_t a4) {
    if (message != AM_LAUNCH_EFFECT) {
        return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
    if (const auto* position = reinterpret_cast<const C3dVector*>(static_cast<std::intptr_t>(a1))) {
        m_pos = *position;
    }
    m_isVisible = 0;
    m_motionStartTime = timeGetTime();
    const int effectId = static_cast<int>(a2);
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles != nullptr && particles->IsRegisteredType(effectId) &&
        particles->LaunchEffect(0, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1) != nullptr) {
        return 0;
    }
    CTesEffect* effect = LaunchEffect(effectId, 0, 0, 0, 0);
    // Set even when the launch gave no effect, so the launcher then still stays its whole time.
    m_lifetime = a3 != 0 ? static_cast<int>(a3) : kDefaultLifetime;
    if (a3 == kPointLifetime && effect != nullptr) {
        m_point = C3dVector{static_cast<float>(a4), 0.0f, 0.0f};
        effect->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&m_point), 0, 0, 0);
    }
    return 0;
}
