/*
 * Gives the notice handlers plain functions over the sound manager, the particle-effect manager
 * and skill-effect messages. Particles start in LaunchParticle, and the effect it returns can then
 * go to the functions that set a count, a warning tile or an end time. Those find the concrete
 * effect class by dynamic_cast, so callers need only CEffect. The sound observer is the one piece
 * of state kept here.
 */
#include "packets/services/effect_notice_services.h"

#include <cstdint>

#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/luck_coin_effect.h"
#include "effects/particles/warning_plane_effect.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr int kFarDistance = 250;
constexpr int kNearDistance = 40;
constexpr float kVolumeFactor = 1.0f;
constexpr int kSmokeEmitterType = 974;
constexpr float kSmokeSize = 30.0f;
constexpr float kSmokeSpeed = 3.0f;
constexpr int kSmokeParticles = 30;
constexpr int kSmokeAgeLimit = 1250; // frames

NoticeSoundObserver g_soundObserver = nullptr;

} // namespace

void PlayNoticeSound(const char* name, float x, float y, float z) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    // The observer is called before playback and hears just the names that passed the test above.
    if (g_soundObserver != nullptr) {
        g_soundObserver(name, x, y, z);
    }
    CSoundMgr::PlayWave(name, x, y, z, kFarDistance, kNearDistance, kVolumeFactor);
}

void SetNoticeSoundObserver(NoticeSoundObserver observer) { g_soundObserver = observer; }

bool IsParticleType(int type) {
    const CEffectMgr* particles = CEffectMgr::GetInstance();
    return particles != nullptr && particles->IsRegisteredType(type);
}

CEffect* LaunchParticle(int ownerId, int type, const C3dVector& position, int parameter, int duration) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles == nullptr) {
        return nullptr;
    }
    return particles->LaunchEffect(ownerId, type, position.x, position.y, position.z, parameter, duration);
}

// The count is stored before Init, so Init already finds the new value when it starts the effect
// again.
void RestartParticleWithCount(CEffect& effect, int count) {
    if (auto* coins = dynamic_cast<CLuckCoinEffect*>(&effect)) {
        coins->m_coinCount = count;
    } else {
        effect.m_count = count;
    }
    effect.Init();
}

void AddParticleWarningPlane(CEffect& effect, const C3dVector& position) {
    // An effect of another class is left as it is, so the caller need not check the type first;
    // SetParticleEndTime does the same.
    if (auto* plane = dynamic_cast<CWarningPlaneEffect*>(&effect)) {
        plane->AddTile(position.x, position.y, position.z);
    }
}

void SetParticleEndTime(CEffect& effect, DWORD endTime) {
    if (auto* plane = dynamic_cast<CWarningPlaneEffect*>(&effect)) {
        plane->m_endTime = endTime;
    }
}

CEffect* LaunchSmokeEmitter(const C3dVector& position) {
    CEffect* effect = LaunchParticle(0, kSmokeEmitterType, position, 0, -1);
    auto* emitter = dynamic_cast<CEmitterEffect*>(effect);
    // The cast of a null effect is null as well, so this one test covers a failed launch, which
    // returns null, and an effect of another class, which is returned without the smoke settings.
    if (emitter == nullptr) {
        return effect;
    }
    emitter->m_velocityMin = C3dVector{-2.0f, 2.0f, -2.0f};
    emitter->m_velocityMax = C3dVector{0.0f, -1.0f, 0.0f};
    emitter->m_accel = C3dVector{0.0f, -7.5f, 0.0f};
    emitter->m_spread = C3dVector{-1.0f, 2.0f, -1.0f};
    emitter->m_sizeMin = emitter->m_sizeMax = kSmokeSize;
    emitter->m_lifeMin = 5.0f;
    emitter->m_lifeMax = 10.0f;
    emitter->m_rateMin = 20.0f;
    emitter->m_rateMax = 100.0f;
    emitter->SetColor(255, 255, 100, 100);
    emitter->m_srcBlend = 5;
    emitter->m_destBlend = 2;
    emitter->SetSpeed(kSmokeSpeed);
    emitter->SetParticleCount(kSmokeParticles);
    emitter->SetParticleTexture("smoke2.bmp");
    // Replaces the duration of -1 given at launch with a limit.
    emitter->m_lifetime = kSmokeAgeLimit;
    return emitter;
}

void PointEffectAt(CTesEffect* effect, const C3dVector& point) {
    if (effect != nullptr) {
        // The message carries the address of this local copy as an integer. It is valid only
        // during the call, so a receiver must copy the vector and not keep the pointer.
        C3dVector copy = point;
        effect->HandleMsg(nullptr, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&copy), 0, 0, 0);
    }
}

void SendEffectLevel(CTesEffect* effect, std::int64_t a, std::int64_t b, std::int64_t c) {
    // LaunchActorEffect returns null when it started a particle effect, so its result can be
    // passed here unchecked.
    if (effect != nullptr) {
        effect->HandleMsg(nullptr, EM_SET_LEVEL, a, b, c, 0);
    }
}
