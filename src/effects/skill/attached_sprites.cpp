// Attached sprite animations: one animated sprite (primitive 5) at the owner for the
// effect's whole life: the holy water, a poison hit and a torch flame.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

bool SlotHolyWater(CTesEffect& e, const EffectCall&) {
    e.ProcessHolyWater();
    return true;
}
bool SlotPoisonHit(CTesEffect& e, const EffectCall&) {
    e.ProcessPoisonHit();
    return true;
}
bool SlotTorch(CTesEffect& e, const EffectCall&) {
    e.ProcessTorch();
    return true;
}

} // namespace

// Follows the owner on each call but launches the sprite only at state count 0. A failed launch is
// not retried at a later count.
void CTesEffect::ProcessTorch() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_flags |= 0x200;
    p->m_duration = m_duration;
    p->m_posOffset.y = -10.0f;
    // The flame's size and ticks per frame from the launch, at least 1 each.
    if (m_param1 <= 0.0f) {
        // Only a size of zero or below is replaced, so 0.5 stays 0.5, while a tick count of 0.5 is
        // raised to 1 below. Both results are written back to the effect's own parameters.
        m_param1 = 1.0f;
    }
    if (m_param2 < 1.0f) {
        m_param2 = 1.0f;
    }
    p->m_curSize = m_param1;
    // The cast drops the fraction, so 2.9 gives 2. The lower bound above keeps the delay from
    // becoming 0.
    p->m_frameDelay = static_cast<int>(m_param2);
    fx::SetSprite(*p, FX_SPRITE_DIR "torch_01");
    p->InitParts();
}

// The sound is requested before the launch, so it does not depend on a primitive coming back.
void CTesEffect::ProcessHolyWater() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_Aqua.wav");
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    p->m_posOffset.y = -20.0f;
    p->m_frameDelay = 2;
    p->m_isLoop = 0;
    fx::SetSprite(*p, FX_SPRITE_DIR "\xBC\xBA\xBC\xF6\xB6\xDF\xB1\xE2"); // "성수뜨기"
    p->InitParts();
}

// Unlike the torch and the holy water, this routine does not call FollowOwner, so a call at a
// nonzero state count does nothing.
void CTesEffect::ProcessPoisonHit() {
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    p->m_curSize = 1.5f;
    p->m_frameDelay = 2;
    p->m_flags |= 0x200;
    p->m_isLoop = 0;
    fx::SetSprite(*p, FX_SPRITE_DIR "PoisonHit");
    p->InitParts();
}

namespace fx {

void AddAttachedSpriteSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessHolyWater", SlotHolyWater});
    bindings.push_back({"ProcessPoisonHit", SlotPoisonHit});
    bindings.push_back({"ProcessTorch", SlotTorch});
}

} // namespace fx
