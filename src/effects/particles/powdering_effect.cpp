/*
 * Runs two sets of particles, smoke quads and action sprites, each through a small fade cycle
 * whose state sits in one byte of the particle's work words. Init turns m_param into a grid size
 * and creates one puff and one powder sprite per cell, though each is placed at random over the
 * whole area. Process steps the unfinished particles: one that fades below zero is reset while the
 * owner is alive and otherwise marked finished. Render and IsAlive read the same state, so the
 * last particle to finish ends the effect.
 */
#include "effects/particles/powdering_effect.h"

#include <cstdint>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kSmokeFlags = 5;
constexpr int kPowderFlags = 1;
// "이팩트\particle2" (code page 949).
constexpr const char* kPowderSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr";
constexpr const char* kPowderAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.act";
constexpr float kSmokeLift = -10.0f; // -y is up

// Effect-defined words of a particle.
constexpr int kMaxAlpha = 0;
// Nominal ticks of one fade; both the alpha step and the growth rate are derived from it.
constexpr int kFadeLength = 2;
constexpr int kState = 24; // its first byte

// A remainder by zero is undefined, so an empty range gives 0.
int Random(int n) { return n != 0 ? fx::Rand() % n : 0; }

// Replaces the low byte alone and keeps the upper 24 bits of the word, matching the mask in
// StateOf.
void SetState(CParticle* p, int state) {
    const auto bits = static_cast<std::uint32_t>(p->m_work[kState].i);
    p->m_work[kState].i = static_cast<std::int32_t>((bits & ~0xFFu) | static_cast<std::uint32_t>(state & 0xFF));
}

// A parameter outside 1 to 5 gives 0: Init then creates no particles and IsAlive is false from the
// start.
int GridForParam(int param) {
    switch (param) {
    case 1:
    case 2: return 3;
    case 3:
    case 4: return 5;
    case 5: return 7;
    default: return 0;
    }
}

void SetIndex(CParticle* p, int type, int index) {
    p->m_data[0] = type;
    p->m_data[1] = 1;
    p->m_data[2] = index;
    p->m_data[3] = 0;
}

} // namespace

CPowderingEffect::CPowderingEffect() : CEffect(-1) {}

int CPowderingEffect::StateOf(const CParticle* p) { return static_cast<int>(p->m_work[kState].i & 0xFF); }

// The span is 5 units per cell. For a grid of 3 it is 15, and 0..14 - 7 + 1 gives whole offsets
// from -6 to 8.
int CPowderingEffect::GridOffset() const {
    const int span = 5 * m_gridSize;
    return Random(span) - span / 2 + 1;
}

void CPowderingEffect::Init() {
    m_gridSize = GridForParam(m_param);
    const int count = m_gridSize * m_gridSize;
    for (int i = 0; i < count; ++i) {
        CParticle* puff = NewParticle(m_pos, kSmokeFlags);
        // A failed allocation is skipped, so a list can be shorter than count and a position in it
        // need not equal the stored index.
        if (puff == nullptr) {
            continue;
        }
        SetIndex(puff, m_type, i);
        puff->SetTexture("smoke2.bmp");
        const float x = static_cast<float>(GridOffset());
        const float z = static_cast<float>(GridOffset());
        // Set only here. ResetSmoke leaves the offset alone, which is why a puff starts again in
        // the same spot.
        puff->m_offset = C3dVector{x, 0.0f, z};
        ResetSmoke(puff);
        puff->ResetCorners();
        m_smokeParticles.push_back(puff);
    }
    for (int i = 0; i < count; ++i) {
        CSpriteParticle* powder = NewSpriteParticle(m_pos, kPowderFlags);
        if (powder == nullptr) {
            continue;
        }
        SetIndex(powder, m_type, i);
        powder->SetSprite(kPowderSprite);
        powder->SetAction(kPowderAction);
        ResetPowder(powder);
        powder->ResetCorners();
        m_powderParticles.push_back(powder);
    }
}

void CPowderingEffect::ScheduleSounds() {
    AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\su_cn_powdering.wav", 0, 0.0f);
}

// Draws new values for one fade cycle: a fade of 30 to 50 ticks, a peak alpha of 50 to 149 and a
// shade of green. It serves both the first start and each restart.
void CPowderingEffect::ResetSmoke(CParticle* puff) {
    puff->m_size = 0.0f;
    puff->m_alpha = 0;
    const int fade = Random(21) + 30;
    puff->m_work[kFadeLength].i = fade;
    // Growth per tick, chosen so that two nominal fades bring the size to between 6.1 and 11. With
    // a fade of 40 and a target of 8 it is 8 / 80 = 0.1.
    puff->m_speed = (static_cast<float>(Random(50) + 1) * 0.1f + 6.0f) / static_cast<float>(2 * fade);
    puff->m_work[kMaxAlpha].i = Random(100) + 50;
    const int blue = 150 - Random(100);
    const int green = 255;
    const int red = 115 - Random(50);
    puff->SetColor(red, green, blue);
    SetState(puff, kFadingIn);
}

// Unlike a puff, a powder sprite gets a new place each cycle. Its offset from the effect is kept
// in m_spriteVec and starts 7 to 13 units up.
void CPowderingEffect::ResetPowder(CSpriteParticle* powder) {
    const float x = static_cast<float>(GridOffset());
    const float y = -static_cast<float>(Random(7) + 7);
    const float z = static_cast<float>(GridOffset());
    powder->m_spriteVec[0] = x;
    powder->m_spriteVec[1] = y;
    powder->m_spriteVec[2] = z;
    powder->m_alpha = 0;
    powder->m_size = 0.5f - static_cast<float>(Random(3) + 1) * 0.1f;
    SetState(powder, kFadingIn);
}

void CPowderingEffect::Process() {
    for (CParticle* puff : m_smokeParticles) {
        if (StateOf(puff) != kFinished) {
            StepSmoke(puff);
        }
    }
    for (CSpriteParticle* powder : m_powderParticles) {
        if (StateOf(powder) != kFinished) {
            StepPowder(powder);
        }
    }
}

void CPowderingEffect::StepSmoke(CParticle* puff) {
    const int maxAlpha = puff->m_work[kMaxAlpha].i;
    const int fade = puff->m_work[kFadeLength].i;
    // Whole-number division: a peak of 149 over 50 ticks steps by 2, so that fade takes 75 ticks.
    // The step stays at least 1 because the smallest peak, 50, is not below the longest fade, 50;
    // a step of 0 would leave the puff stuck in its state.
    const int step = fade != 0 ? maxAlpha / fade : maxAlpha;
    if (StateOf(puff) == kFadingIn) {
        puff->m_alpha += step;
        if (puff->m_alpha >= maxAlpha) {
            puff->m_alpha = maxAlpha;
            SetState(puff, kFadingOut);
        }
    } else {
        puff->m_alpha -= step;
        if (puff->m_alpha < 0) {
            // The owner is checked only here, at the end of a fade-out, so a puff caught fading in
            // when the owner goes still completes its cycle.
            if (IsOwnerAlive()) {
                // Starts again in place.
                ResetSmoke(puff);
                // The reset puff has alpha 0 and size 0; it gets its first new transform on the
                // next tick.
                return;
            }
            SetState(puff, kFinished);
            puff->m_alpha = 0;
        }
    }
    puff->m_size += puff->m_speed;
    const CView* camera = GetEffectCamera();
    C3dMatrix tilt;
    // Latitude is in degrees and the matrix takes radians. Without a camera the quad is not
    // tilted.
    tilt.MakeRotationX((camera != nullptr ? camera->latitude : 0.0f) / 180.0f * kPi);
    C3dMatrix scale;
    scale.MakeScale(puff->m_size, puff->m_size, 1.0f);
    puff->m_transform.Multiply(scale, tilt);
    puff->m_pos =
        C3dVector{m_pos.x + puff->m_offset.x, m_pos.y + puff->m_offset.y + kSmokeLift, m_pos.z + puff->m_offset.z};
    ++puff->m_age;
}

// Same cycle as the smoke, but each alpha step is a random 0 to 29, so the sprites flicker
// unevenly and drift out of step with each other.
void CPowderingEffect::StepPowder(CSpriteParticle* powder) {
    if (StateOf(powder) == kFadingIn) {
        powder->m_alpha += Random(30);
        if (powder->m_alpha > 254) {
            powder->m_alpha = 254;
            SetState(powder, kFadingOut);
        }
    } else {
        powder->m_alpha -= Random(30);
        if (powder->m_alpha < 0) {
            if (IsOwnerAlive()) {
                // Starts again at a new place.
                ResetPowder(powder);
                return;
            }
            SetState(powder, kFinished);
            powder->m_alpha = 0;
        }
    }
    // Down is +y, so the sprite sinks by 0 to 0.09 units a tick.
    powder->m_spriteVec[1] += static_cast<float>(Random(10)) * 0.01f;
    powder->m_pos =
        C3dVector{m_pos.x + powder->m_spriteVec[0], m_pos.y + powder->m_spriteVec[1], m_pos.z + powder->m_spriteVec[2]};
    ++powder->m_age;
}

void CPowderingEffect::Render() {
    for (CParticle* puff : m_smokeParticles) {
        if (StateOf(puff) != kFinished) {
            puff->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
    for (CSpriteParticle* powder : m_powderParticles) {
        if (StateOf(powder) != kFinished) {
            powder->Render();
        }
    }
}

bool CPowderingEffect::IsAlive() {
    for (const CParticle* puff : m_smokeParticles) {
        if (StateOf(puff) != kFinished) {
            return true;
        }
    }
    for (const CSpriteParticle* powder : m_powderParticles) {
        if (StateOf(powder) != kFinished) {
            return true;
        }
    }
    return false;
}

// Hands each particle back and empties both lists, so no freed pointer is stepped or drawn
// afterwards.
void CPowderingEffect::ReleaseParticles() {
    for (CParticle* puff : m_smokeParticles) {
        FreeParticle(puff);
    }
    m_smokeParticles.clear();
    for (CSpriteParticle* powder : m_powderParticles) {
        FreeParticle(powder);
    }
    m_powderParticles.clear();
}
