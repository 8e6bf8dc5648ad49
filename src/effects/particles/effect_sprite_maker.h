// The sprite particles of the sprite-animation effects: one from the pool at the effect's
// position, marked with the effect's type and its index, holding a sprite and an action.
#pragma once

class CEffect;
class CSpriteParticle;

// Null when the pool gives none. Null names load nothing.
CSpriteParticle* NewEffectSprite(const CEffect& effect, int index, int renderFlags, const char* sprite,
                                 const char* action);
