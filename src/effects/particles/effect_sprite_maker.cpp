/*
 * Takes a sprite particle from the pool and stamps its data words before any name is loaded, so
 * the marks are there even with two null names. It keeps no pointer, which leaves tracking to the
 * caller.
 */
#include "effects/particles/effect_sprite_maker.h"

#include "effects/particles/effect.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"

CSpriteParticle* NewEffectSprite(const CEffect& effect, int index, int renderFlags, const char* sprite,
                                 const char* action) {
    CSpriteParticle* particle = NewSpriteParticle(effect.m_pos, renderFlags);
    if (particle == nullptr) {
        return nullptr;
    }
    particle->m_data[0] = effect.m_type;
    particle->m_data[1] = 1;
    particle->m_data[2] = index;
    particle->m_data[3] = 0;
    if (sprite != nullptr) {
        particle->SetSprite(sprite);
    }
    if (action != nullptr) {
        particle->SetAction(action);
    }
    return particle;
}
