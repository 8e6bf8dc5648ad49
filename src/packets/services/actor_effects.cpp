#include "packets/services/actor_effects.h"

#include "actors/game_actor.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"

CTesEffect* LaunchActorEffect(CGameActor& actor, int effectId) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    // A registered id the manager refuses falls back to the skill effect.
    if (particles != nullptr && particles->IsRegisteredType(effectId) &&
        particles->LaunchEffect(actor.m_id, effectId, actor.m_pos.x, actor.m_pos.y, actor.m_pos.z, 0, -1) != nullptr) {
        return nullptr;
    }
    return actor.LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
}

void RemoveActorEffect(CGameActor& actor, int effectId) { actor.SendMsg(nullptr, AM_REMOVE_EFFECT, effectId, 0, 0, 0); }

void RemoveAllActorEffects(CGameActor& actor, int effectId) {
    // The list's size bounds the loop should an effect refuse to leave.
    for (std::size_t n = actor.GetEffects().size(); n > 0 && actor.HasEffect(effectId); --n) {
        RemoveActorEffect(actor, effectId);
    }
}

bool StopOwnedParticleEffect(int ownerId, int type) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles == nullptr || particles->FindEffect(ownerId, type) == nullptr) {
        return false;
    }
    particles->StopEffect(ownerId, type);
    return true;
}
