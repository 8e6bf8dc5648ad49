/*
 * Feeds two lists of sprite particles on frame-counted beats and moves them with one shared motion
 * step. Process spawns before it steps, so a new particle moves in the tick it is made, and it
 * looks for the owner last. Positions are rebuilt each tick from the effect's position plus the
 * travel gathered in m_spriteVec, so the whole cloud follows the effect. The counter m_frame is
 * advanced by CEffect::Update after Process, which makes frame 0 spawn both kinds.
 */
#include "effects/particles/cloud_kill_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 1;
// "이팩트\particle3" (code page 949).
constexpr const char* kSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle3.spr";
constexpr const char* kAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle3.act";
constexpr int kPuffEvery = 5;
constexpr int kCarpetEvery = 9;
constexpr float kAlphaStep = 25.4f;
constexpr int kAlphaCap = 254;
constexpr int kCarpetGrid[] = {-10, -6, -2, 2, 6, 10};

// Rotation of 90 degrees about x: the third row points up (-y).
C3dMatrix Upwards() {
    C3dMatrix m;
    m.MakeRotationX(90.0f / 180.0f * kPi);
    return m;
}

// m_life is in seconds at 60 ticks each, and 0 means no limit. A puff life of 10 ticks is stored
// as 10/60, so the puff is stepped at ages 0 to 9 and dropped at age 10.
bool IsAliveAt(const CParticle& p) { return p.m_life == 0.0f || p.m_life * 60.0f > static_cast<float>(p.m_age); }

} // namespace

// The 9999 ticks are the limit while the owner exists; Process replaces them once the owner is
// gone.
CCloudKillEffect::CCloudKillEffect() : CEffect(1080) { m_duration = 9999; }

void CCloudKillEffect::Process() {
    if (m_spawning && m_frame % kPuffEvery == 0) {
        SpawnPuff();
    }
    StepList(m_puffs, &CCloudKillEffect::StepPuff);
    if (m_spawning && m_frame % kCarpetEvery == 0) {
        SpawnCarpet();
    }
    StepList(m_groundPuffs, &CCloudKillEffect::StepCarpetBlob);
    if (m_spawning && !IsOwnerAlive()) {
        m_spawning = false;
        // Fifty ticks outlast the default lives of 10 and 40, so the last blobs can fade out
        // before IsAlive turns false.
        m_duration = m_frame + kWindDownTicks;
    }
}

void CCloudKillEffect::StepList(std::vector<CSpriteParticle*>& particles,
                                void (CCloudKillEffect::*step)(CSpriteParticle*)) {
    // Survivors are moved forward in place. The write index never passes the element being read,
    // so nothing unread is overwritten.
    std::size_t kept = 0;
    for (CSpriteParticle* p : particles) {
        if (p != nullptr && !IsAliveAt(*p)) {
            FreeParticle(p);
            continue;
        }
        (this->*step)(p);
        if (p != nullptr) {
            ++p->m_age;
        }
        particles[kept++] = p;
    }
    particles.resize(kept);
}

void CCloudKillEffect::SpawnPuff() {
    CSpriteParticle* p = NewSpriteParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->m_matrix2 = Upwards();
    // m_frameDelay serves as the speed here, 0.25 to about 0.49 a tick. The step takes off half of
    // it over ten ticks: 0.25 loses 0.0125 a tick and ends at 0.125.
    const float speed = static_cast<float>(20 + fx::Rand() % 20) / 80.0f;
    p->m_frameDelay = speed;
    p->m_delayStep = speed / 10.0f * -0.5f;
    p->m_size = 0.8f;
    p->m_spinStep = 3.0f;
    p->m_alpha = 70;
    p->m_work[3].f = kAlphaStep;
    p->m_work[4].f = 8.0f;
    p->SetSprite(kSprite);
    p->SetAction(kAction);
    p->m_life = static_cast<float>(m_puffLife / 60.0);
    m_puffs.push_back(p);
}

void CCloudKillEffect::SpawnCarpet() {
    for (const int z : kCarpetGrid) {
        for (const int x : kCarpetGrid) {
            CSpriteParticle* p = NewSpriteParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            // The matrix first serves as a random heading: its third row, times a push of 2 to 7,
            // shifts the blob off its grid point. It is then overwritten with the upward
            // direction, so the offset has to be taken before that.
            p->m_matrix2.MakeRotationY(DegToRad(fx::Rand() % 360));
            const float push = static_cast<float>(2 + fx::Rand() % 6);
            p->m_vec2 = C3dVector{static_cast<float>(x) + push * p->m_matrix2.m[2][0], push * p->m_matrix2.m[2][1],
                                  static_cast<float>(z) + push * p->m_matrix2.m[2][2]};
            p->m_matrix2 = Upwards();
            const float speed = static_cast<float>(30 + fx::Rand() % 30) / 100.0f;
            p->m_frameDelay = speed;
            p->m_delayStep = speed / 40.0f * -0.5f;
            p->m_size = static_cast<float>(40 + fx::Rand() % 50) / 170.0f;
            p->m_spinStep = 3.0f;
            p->m_alpha = 0;
            p->m_work[3].f = kAlphaStep;
            p->m_work[4].f = 32.0f;
            p->SetSprite(kSprite);
            p->SetAction(kAction);
            p->m_life = static_cast<float>(m_groundLife / 60.0);
            m_groundPuffs.push_back(p);
        }
    }
}

void CCloudKillEffect::StepMotion(CSpriteParticle* p, int life) {
    p->m_frameDelay += p->m_delayStep;
    const C3dVector travel = p->m_matrix2.TransformPoint(C3dVector{0.0f, 0.0f, p->m_frameDelay});
    p->m_spriteVec[0] += travel.x;
    p->m_spriteVec[1] += travel.y;
    p->m_spriteVec[2] += travel.z;
    p->m_rotation += p->m_spinStep;
    float step = p->m_work[3].f;
    // At the age in m_work[4] the alpha step turns from rising to falling. A puff climbs from 70
    // to the cap of 254 by age 7; at age 8 two ticks are left, so the step becomes -127 and the
    // alpha goes to 127, then 0. Storing the step back keeps it for the later ticks. With no ticks
    // left the whole alpha goes at once.
    if (p->m_age == static_cast<int>(p->m_work[4].f)) {
        // The rest of the alpha spread over the ticks left, so it reaches 0 at the end.
        const int left = life - p->m_age;
        step =
            left > 0 ? -(static_cast<float>(p->m_alpha) / static_cast<float>(left)) : -static_cast<float>(p->m_alpha);
    }
    const int alpha = static_cast<int>(static_cast<float>(p->m_alpha) + step);
    p->m_alpha = std::clamp(alpha, 0, kAlphaCap);
    p->m_work[3].f = step;
}

void CCloudKillEffect::StepPuff(CSpriteParticle* p) {
    if (p == nullptr) {
        return;
    }
    StepMotion(p, m_puffLife);
    p->m_pos = C3dVector{m_pos.x + p->m_spriteVec[0], m_pos.y + p->m_spriteVec[1], m_pos.z + p->m_spriteVec[2]};
}

void CCloudKillEffect::StepCarpetBlob(CSpriteParticle* p) {
    if (p == nullptr) {
        return;
    }
    StepMotion(p, m_groundLife);
    // m_vec2 is the fixed place in the carpet and m_spriteVec the rise since the spawn.
    p->m_pos = C3dVector{m_pos.x + p->m_vec2.x + p->m_spriteVec[0], m_pos.y + p->m_vec2.y + p->m_spriteVec[1],
                         m_pos.z + p->m_vec2.z + p->m_spriteVec[2]};
}

void CCloudKillEffect::Render() {
    for (auto* list : {&m_puffs, &m_groundPuffs}) {
        for (CSpriteParticle* p : *list) {
            if (p != nullptr) {
                p->Render();
            }
        }
    }
}

void CCloudKillEffect::ReleaseParticles() {
    for (auto* list : {&m_puffs, &m_groundPuffs}) {
        for (CSpriteParticle* p : *list) {
            FreeParticle(p);
        }
        list->clear();
    }
}
