// A particle that shows the current motion of a sprite action (".spr" images placed by
// ".act" clips) as camera-facing quads at its position, and steps the motion as it is
// drawn.
#pragma once

#include "effects/particles/particle.h"

class CActRes;
class CSprRes;

class CSpriteParticle : public CParticle {
public:
    // What happens after the last motion.
    enum EEndMode {
        END_LOOP = 0,   // start again at motion 0
        END_ONCE = 1,   // the particle ends: m_life -1, nothing drawn
        END_HOLD = 2,   // stay on the last motion
        END_FROZEN = 3, // never advance
    };

    CSpriteParticle(const C3dVector& pos, int renderFlags);
    ~CSpriteParticle() override;

    // CParticle::Reset, then the sprite members (all but m_delayStep); the held
    // resources are given back.
    void Reset();
    // Holds the named sprite (or none when it does not load), giving back the one held before.
    void SetSprite(const char* name);
    void SetAction(const char* name);
    // Steps the motion and draws it; nothing without both resources or when the action
    // index lies outside the action file.
    void Render();

    float m_spriteVec[3] = {};
    float m_spinStep = 0.0f;
    float m_frameDelay = 0.0f; // ticks per motion step (whole part); 0 steps on every draw
    float m_delayStep = 0.0f;
    CSprRes* m_spr = nullptr;
    CActRes* m_act = nullptr;
    int m_action = 0;
    int m_motion = 0;
    int m_endMode = END_LOOP;

private:
    // False when the particle ended (play-once past its last motion).
    bool Advance(int motionCount);
    void DrawClips(const C3dMatrix& view);
};
