/*
 * Drives animated sprites in two ways. The staying effects recompute their sprite positions from
 * m_pos on each tick, and the circling ones also choose the motion that suits the camera's
 * longitude. The flying effects call Aim once per particle to fix heading and speed, then Fly on
 * each tick to add a step to the distance covered. The spears use the shared particle list, while
 * the wild spirit keeps a single pointer of its own and overrides the methods that would read the
 * list.
 */
#include "effects/particles/sprite_anim_effects.h"

#include <algorithm>
#include <cmath>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_sprite_maker.h"
#include "effects/particles/effect_view_angles.h"
#include "effects/particles/sprite_particle.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kOwnerFlags = 257;
constexpr int kOrbFlags = 1;
constexpr int kStayingDuration = 9999;
constexpr int kFlightTicks = 16;
constexpr int kSpearCount = 4;
constexpr int kSpearFadeStartFrame = 9;
constexpr int kSpearFade = 40;

// Work words of the sprite particles.
constexpr int kHeading = 2; // int degrees
// The circling effects advance this angle on each tick; Init must set it first, as Process adds to
// the stored value.
constexpr int kAngle = 3;   // float radians
constexpr int kBob = 4;     // float radians

// "이팩트\..." and "몬스터\..." as stored.
#define EFFECT_DIR "\xC0\xCC\xC6\xD1\xC6\xAE\\"
#define MONSTER_DIR "\xB8\xF3\xBD\xBA\xC5\xCD\\"

constexpr const char* kRootBindSpr = EFFECT_DIR "su_sv_rootbind\\su_sv_rootbind.spr";
constexpr const char* kRootBindAct = EFFECT_DIR "su_sv_rootbind\\su_sv_rootbind.act";
constexpr const char* kFishFeastSpr = EFFECT_DIR "su_fishfeast\\su_fishfeast.spr";
constexpr const char* kFishFeastAct = EFFECT_DIR "su_fishfeast\\su_fishfeast.act";
constexpr const char* kSpearSpr = EFFECT_DIR "sv_thornspear\\sv_thornspear.spr";
constexpr const char* kSpearAct = EFFECT_DIR "sv_thornspear\\sv_thornspear.act";
constexpr const char* kWildSpiritSpr = MONSTER_DIR "wild_spirit.spr";
constexpr const char* kWildSpiritAct = MONSTER_DIR "wild_spirit.act";
constexpr const char* kSpiritOrbFiles[3][2] = {
    {EFFECT_DIR "su_spiritorb\\su_spiritorb_green.spr", EFFECT_DIR "su_spiritorb\\su_spiritorb_green.act"},
    {EFFECT_DIR "su_spiritorb\\su_spiritorb_red.spr", EFFECT_DIR "su_spiritorb\\su_spiritorb_red.act"},
    {EFFECT_DIR "su_spiritorb\\su_spiritorb_blue.spr", EFFECT_DIR "su_spiritorb\\su_spiritorb_blue.act"},
};

#undef EFFECT_DIR
#undef MONSTER_DIR

// Whole part of a number, toward zero.
int Whole(float value) { return static_cast<int>(value); }

} // namespace

void CSpriteGroupEffect::Render() {
    for (CSpriteParticle* particle : m_particles) {
        particle->Render();
    }
}

// The list is emptied after freeing, so a later Render or Process cannot reach a freed particle.
void CSpriteGroupEffect::ReleaseParticles() {
    for (CSpriteParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}

CRootBindEffect::CRootBindEffect() : CSpriteGroupEffect(1110) {}

void CRootBindEffect::Init() {
    m_duration = kStayingDuration;
    CSpriteParticle* particle = NewEffectSprite(*this, 0, kOwnerFlags, kRootBindSpr, kRootBindAct);
    if (particle == nullptr) {
        return;
    }
    particle->m_flags |= PARTICLE_FLAG_CLIP_COLOR;
    particle->m_frameDelay = 8.0f;
    particle->m_depthBias = 0.00015f;
    m_particles.push_back(particle);
}

void CRootBindEffect::ScheduleSounds() { AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\su_rootbind.wav", 0, 0.0f); }

void CRootBindEffect::Process() {
    for (CSpriteParticle* particle : m_particles) {
        // Rewritten on each tick so that the sprite follows m_pos; the positive y offset puts it 3
        // below.
        particle->m_pos = C3dVector{m_pos.x, m_pos.y + 3.0f, m_pos.z};
        ++particle->m_age;
    }
}

CFishFeastEffect::CFishFeastEffect() : CSpriteGroupEffect(1097) {}

void CFishFeastEffect::Init() {
    m_duration = kStayingDuration;
    CSpriteParticle* particle = NewEffectSprite(*this, 1, kOwnerFlags, kFishFeastSpr, kFishFeastAct);
    if (particle == nullptr) {
        return;
    }
    particle->m_work[kAngle].f = 0.0f;
    particle->m_endMode = CSpriteParticle::END_FROZEN;
    m_particles.push_back(particle);
}

void CFishFeastEffect::Process() {
    const float longitude = EffectCameraLongitude();
    for (CSpriteParticle* particle : m_particles) {
        // A step of 0.05 radians closes the circle in about 126 ticks. The stored angle keeps
        // growing and is brought under 360 degrees further down, for the facing alone.
        const float angle = particle->m_work[kAngle].f += 0.05f;
        particle->m_pos = C3dVector{m_pos.x + SinF(angle) * 10.0f, m_pos.y - 10.0f, m_pos.z + CosF(angle) * 10.0f};
        ++particle->m_age;
        // One of eight facings, by the heading seen from the camera.
        float facing = angle / kPi * 180.0f;
        if (facing > 360.0f) {
            facing -= 360.0f * static_cast<float>(Whole(facing / 360.0f));
        }
        facing -= longitude;
        // Subtracting the camera's longitude can go below zero, so a turn is added back before the
        // sector is chosen.
        if (facing < 0.0f) {
            facing += 360.0f;
        }
        // The sectors are counted from 157.5 degrees: a facing of 270 gives 2.5, cut to motion 2,
        // and a facing of 90 gives -1.5, cut to -1 and wrapped to motion 7.
        int motion = Whole((facing - 157.5f) / 45.0f);
        if (motion < 0) {
            motion += 8;
        }
        particle->m_motion = motion;
    }
}

CSpiritOrbEffect::CSpiritOrbEffect() : CSpriteGroupEffect(1096) {}

void CSpiritOrbEffect::Init() {
    m_duration = kStayingDuration;
    for (int i = 0; i < 3; ++i) {
        CSpriteParticle* orb = NewEffectSprite(*this, i, kOrbFlags, kSpiritOrbFiles[i][0], kSpiritOrbFiles[i][1]);
        if (orb == nullptr) {
            continue;
        }
        orb->m_size = 0.3f;
        orb->m_alpha = 200;
        // A third of a turn in radians, which spaces the orbs evenly. The start angle comes from i
        // and not from the list size, so an orb that could not be made leaves the others in their
        // places.
        orb->m_work[kAngle].f = static_cast<float>(i) * 2.0943947f;
        orb->m_work[kBob].f = 0.0f;
        orb->m_endMode = CSpriteParticle::END_FROZEN;
        m_particles.push_back(orb);
    }
}

void CSpiritOrbEffect::Process() {
    const float longitude = EffectCameraLongitude();
    for (CSpriteParticle* orb : m_particles) {
        // One circle takes about 314 ticks. The bob runs faster, about 126 ticks, and moves y
        // between 3 and 9 above the effect position; it starts at 0 for each orb, so they rise and
        // sink together.
        const float angle = orb->m_work[kAngle].f += 0.02f;
        const float bob = orb->m_work[kBob].f += 0.05f;
        orb->m_pos =
            C3dVector{m_pos.x + SinF(angle) * 6.0f, m_pos.y + SinF(bob) * 3.0f - 6.0f, m_pos.z + CosF(angle) * 6.0f};
        ++orb->m_age;
        // One of twelve facings.
        int facing = Whole(static_cast<float>(Whole(angle / kPi * 180.0f) % 360) - longitude);
        if (facing < 0) {
            facing += 360;
        }
        // Integer division into steps of 30 degrees counted from 75: a facing of 180 gives 105 /
        // 30 = 3, a facing of 0 gives -2, wrapped to motion 10.
        int motion = (facing - 75) / 30;
        if (motion < 0) {
            motion += 12;
        }
        orb->m_motion = motion;
    }
}

CThornSpearEffect::CThornSpearEffect() : CSpriteGroupEffect(1100) {}

void CThornSpearEffect::Init() {
    for (int i = 0; i < kSpearCount; ++i) {
        if (CSpriteParticle* spear = NewEffectSprite(*this, i, kOwnerFlags, kSpearSpr, kSpearAct)) {
            // Start ages are 0, -4, -8 and -12, so a new spear sets off every four ticks.
            Aim(spear, -(kFlightTicks / 4) * i);
            m_particles.push_back(spear);
        }
    }
}

// Clears the distance covered, then stores the heading and a speed that would cover the ground
// distance in kFlightTicks steps. m_targetPos must be valid by now, since neither heading nor
// speed is computed again during the flight.
void CThornSpearEffect::Aim(CSpriteParticle* particle, int startAge) {
    // Fly adds to these values, so anything left in them would shift the whole path.
    std::fill(std::begin(particle->m_spriteVec), std::end(particle->m_spriteVec), 0.0f);
    m_duration = kFlightTicks;
    const float dx = m_targetPos.x - m_pos.x;
    const float dz = m_targetPos.z - m_pos.z;
    // Heading and turned angle both end up from 0 to below 360. A target along +x gives 90 and
    // stays 90; one along -x gives -90, then 270, then -90 again, stored as 270.
    float heading = std::atan2(dx, -dz) * 180.0f / kPi;
    if (heading < 0.0f) {
        heading += 360.0f;
    }
    float turned = 180.0f - heading;
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    particle->m_work[kHeading].i = Whole(turned);
    // m_frameDelay holds the speed here, in distance per tick: a target 32 away gives 2.
    particle->m_frameDelay = std::sqrt(dx * dx + dz * dz) / static_cast<float>(kFlightTicks);
    particle->m_age = startAge;
}

// Steps along the present line from m_pos to the target with the speed stored by Aim, while the
// drawn rotation keeps the stored heading and corrects it for the camera.
void CThornSpearEffect::Fly(CSpriteParticle* particle) {
    SetTarget(m_targetId);
    particle->m_rotation = static_cast<float>(particle->m_work[kHeading].i) - EffectCameraLongitude();
    const float dx = m_targetPos.x - m_pos.x;
    const float dy = m_targetPos.y - m_pos.y;
    const float dz = m_targetPos.z - m_pos.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A target on the effect's own position gives no direction: no step this tick.
    if (length > 0.0f && std::isfinite(length)) {
        // Dividing by the length makes the step as long as the stored speed, whatever the distance
        // is now.
        const float step = particle->m_frameDelay / length;
        particle->m_spriteVec[0] += dx * step;
        particle->m_spriteVec[1] += dy * step;
        particle->m_spriteVec[2] += dz * step;
    }
    // The height comes from m_pos alone, so the flight stays level, 10 above the effect position.
    particle->m_pos =
        C3dVector{m_pos.x + particle->m_spriteVec[0], m_pos.y - 10.0f, m_pos.z + particle->m_spriteVec[2]};
    // Fading follows the effect's own m_frame and not the particle's age, so spears launched at
    // different times fade together. An alpha of 200 is gone after five ticks.
    if (m_frame > kSpearFadeStartFrame) {
        particle->m_alpha = std::max(particle->m_alpha - kSpearFade, 0);
    }
}

// A waiting spear just counts its age up. One that has started takes its step before the count, so
// the steps at ages 0 to 15 make up the 16 of a flight.
void CThornSpearEffect::Process() {
    for (CSpriteParticle* spear : m_particles) {
        if (spear->m_age >= 0) {
            Fly(spear);
        }
        ++spear->m_age;
    }
}

void CThornSpearEffect::Render() {
    for (CSpriteParticle* spear : m_particles) {
        if (spear->m_age > 0 && spear->m_age < m_duration) {
            spear->Render();
        }
    }
}

// The last spear starts at -12 and so keeps the effect going for 28 ticks. With no spear made, the
// effect is over at once.
bool CThornSpearEffect::IsAlive() {
    return std::any_of(m_particles.begin(), m_particles.end(),
                       [this](const CSpriteParticle* spear) { return spear->m_age < m_duration; });
}

CWildSpiritEffect::CWildSpiritEffect() : CThornSpearEffect(1128) {}

// The particle is not put into m_particles, so the inherited list methods would not see it; the
// overrides below work on m_particle instead.
void CWildSpiritEffect::Init() {
    m_particle = NewEffectSprite(*this, 0, kOwnerFlags, kWildSpiritSpr, kWildSpiritAct);
    if (m_particle != nullptr) {
        Aim(m_particle, 0);
    }
}

void CWildSpiritEffect::Process() {
    if (m_particle == nullptr) {
        return;
    }
    if (m_particle->m_age >= 0) {
        Fly(m_particle);
    }
    ++m_particle->m_age;
}

void CWildSpiritEffect::Render() {
    if (m_particle != nullptr && m_particle->m_age > 0 && m_particle->m_age < m_duration) {
        m_particle->Render();
    }
}

// Without a particle the effect counts as finished, so a failed Init does not leave an empty
// effect running.
bool CWildSpiritEffect::IsAlive() { return m_particle != nullptr && m_particle->m_age < m_duration; }

void CWildSpiritEffect::ReleaseParticles() {
    FreeParticle(m_particle);
    // Process, Render and IsAlive test this pointer, so it must not keep pointing at the freed
    // particle.
    m_particle = nullptr;
}
