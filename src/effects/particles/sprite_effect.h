// One sprite animation at the owner: status and aura markers over a character's head,
// spirit and book animations, bubbles. What each type shows and how it ends is one row
// of a table.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CSpriteEffect : public CEffect {
public:
    // How an effect of a type ends.
    enum EEndRule {
        END_TIME_UP,    // after its lifetime
        END_WITH_OWNER, // when its owner is gone
        END_ANIMATION,  // when its play-once animation has played through
    };
    // Where the particle goes each tick.
    enum EPlacement {
        PLACE_AT_EFFECT,    // the effect's position
        PLACE_HEAD_OR_25,   // head-height offset + 25 above it, 25 without an owner
        PLACE_HEAD_OR_STAY, // head-height offset + the row's lift, or unmoved without an owner
    };
    struct SRow {
        int type;
        const char* sprite; // the action is the same name with ".act"
        float frameDelay;
        int endMode;
        int action;
        int renderFlags;
        float depthBias;
        float size;
        EEndRule endRule;
        EPlacement placement;
        float lift;
    };

    CSpriteEffect();

    // The row of a type, or null.
    static const SRow* FindRow(int type);

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> m_particles;
};
