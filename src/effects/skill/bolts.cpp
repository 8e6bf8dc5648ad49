// Bolts, arrows and homing spirits: fire and ice bolts (primitive 16) raining on the
// target by the skill level, with an impact ring per landing; soul spirits
// (primitive 8) flying to the target point; fire balls (primitive 5).
#include <cmath>
#include <cstdio>
#include <iterator>

#include "actors/render_object.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

// Level 3 launches bolts at ticks 12, 22 and 32.
constexpr int kBoltStartTick = 12;
constexpr int kBoltEvery = 10;

struct BoltVolley {
    const char* waveFormat;
    float width;
    float height;
    bool fire; // six animated textures, trail sparks
    const char* ringTexture;
};

constexpr BoltVolley kFireBolts = {"effect\\EF_FireArrow%d.wav", 14.0f, 3.5f, true, "effect\\ring_yellow.tga"};
constexpr BoltVolley kIceBolts = {"effect\\EF_IceArrow%d.wav", 11.5f, 3.8f, false, "effect\\ring_blue.tga"};

// Spirits by level: count, first angle, angle step.
struct SpiritFan {
    int count;
    int first;
    int step;
};

// Indexed by level - 1, so the rows must stay in level order without gaps.
constexpr SpiritFan kSpiritFans[] = {{1, 0, 1},    {2, -90, 180}, {3, -90, 90}, {4, -90, 60},
                                     {5, -90, 45}, {6, -90, 30},  {7, -90, 25}};

// Places one bolt at a random point to the side of the effect and turns it towards a random spot
// near the centre. Its heading and elevation are also stored in the effect, where LaunchTrailSpark
// reads them.
void LaunchBolt(CTesEffect& effect, const BoltVolley& volley) {
    CEffectPrim* p = fx::Launch(effect, 16);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 70;
    p->m_flags = 20;
    // Each draw has its own statement, which fixes the order of the random sequence. The offsets
    // come out as x 25 to 34 and z 15 to 24.
    const int z0 = Rand(10);
    const int x0 = Rand(10);
    p->m_posOffset = C3dVector{static_cast<float>(x0 + 25), -60.0f, static_cast<float>(z0 + 15)};
    // The aim point varies from -2 to 1 on both axes.
    const int u = Rand(4);
    const int v = Rand(4);
    const float h =
        GetAngleBetween(p->m_posOffset.x, p->m_posOffset.z, static_cast<float>(v - 2), static_cast<float>(u - 2));
    p->m_angle = -h;
    effect.m_heading = -h;
    // Horizontal distance from the centre: x 32 and z 24 give 40. Together with the height of 60
    // it sets the elevation.
    const float r = std::sqrt(p->m_posOffset.z * p->m_posOffset.z + p->m_posOffset.x * p->m_posOffset.x);
    const float e = GetAngleBetween(-std::fabs(p->m_posOffset.y), r, 0.0f, 0.0f);
    p->m_angle2 = e;
    effect.m_elevation = e;
    fx::Pitch(*p, p->m_angle2);
    fx::ThenYaw(*p, p->m_angle);
    p->m_dist = -2.75f;
    p->m_width = volley.width;
    p->m_height = volley.height;
    fx::FadeFrom(*p, 20);
    if (volley.fire) {
        // Must match the number of textures listed below.
        p->m_frameCount = 6;
        p->m_frameDelay = 1;
        fx::SetTextures(*p, {"effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "1.tga",
                             "effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "2.tga",
                             "effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "3.tga",
                             "effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "4.tga",
                             "effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "5.tga",
                             "effect\\\xBA\xD2\xC8\xAD\xBB\xEC"
                             "6.tga"});
    } else {
        fx::SetTexture(*p, "effect\\icearrow.tga");
    }
    p->m_scratch[0].kind = 0;
}

// A spark flung back from the last bolt's landing point.
void LaunchTrailSpark(CTesEffect& effect) {
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return;
    }
    // Lives 6 to 29 ticks and is never 0, which the divisions below depend on.
    p->m_duration = Rand(24) + 6;
    p->m_angle = effect.m_heading - 20.0f + static_cast<float>(Rand(40));
    p->m_angle2 = effect.m_elevation - 10.0f + static_cast<float>(Rand(20));
    fx::Pitch(*p, p->m_angle2);
    fx::ThenYaw(*p, p->m_angle);
    p->m_posOffset = effect.m_targetPos;
    p->m_dist = static_cast<float>(Rand(90) + 60) / 100.0f;
    // Takes away two thirds of the speed over the spark's life: 0.9 over 20 ticks gives -0.03 a
    // tick and ends at 0.3.
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) / -1.5f;
    p->m_curSize = static_cast<float>(Rand(30) + 20) / 100.0f;
    // Shrinks the spark to nothing exactly at the end of its life.
    p->m_curSizeSpeed = -(p->m_curSize / static_cast<float>(p->m_duration));
    p->m_fadeOutStart = 0;
    fx::SetSprite(*p, FX_SPRITE_DIR "particle4");
    p->InitParts();
}

void LaunchImpactRing(CTesEffect& effect, const char* texture) {
    CEffectPrim* p = fx::Launch(effect, 12);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 30;
    p->m_angle2 = 90.0f;
    p->m_scaleSpeed = 1.2f;
    // About -0.034 a tick, which would stop the growth after 35 ticks, so the ring is still
    // growing slightly when its 30 ticks end.
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration + 40) * -2.0f;
    p->m_maxSize = 10.0f;
    p->m_alpha = 0.0f;
    p->m_alphaSpeed = p->m_alphaMax / 10.0f;
    fx::FadeFrom(*p, 10);
    p->InitParts();
    fx::SetTexture(*p, texture);
}

// Shared course of both volleys, driven by the state count: one sound at the start tick, a bolt
// every tenth tick, sparks for fire, and a ring after a landing. It has to be called at the start
// tick exactly once, because the level is rescaled there in place.
void RunVolley(CTesEffect& effect, const BoltVolley& volley) {
    fx::FollowOwner(effect);
    const int t = effect.m_stateCnt;
    if (t == kBoltStartTick) {
        char wave[64];
        std::snprintf(wave, sizeof(wave), volley.waveFormat, Rand(3) + 1);
        fx::SoundWithoutCopy(effect, wave);
        // From here on the level counts ticks of bolt launching.
        effect.m_level *= kBoltEvery;
    }
    if (t >= kBoltStartTick) {
        const int k = t - kBoltStartTick;
        // Level 3 has become 30 here, so k values 0, 10 and 20 pass and 30 does not. A level of 0
        // launches nothing.
        if (k % kBoltEvery == 0 && k < effect.m_level) {
            LaunchBolt(effect, volley);
        }
    }
    // Sparks start at tick 4, before the first bolt, and until tick 12 use the heading and
    // elevation the effect already holds. At tick 12 the bolt comes first, so its spark uses the
    // new angles.
    if (volley.fire && t > 0 && t % 4 == 0) {
        LaunchTrailSpark(effect);
    }
    if (effect.m_isArrived != 0) {
        // Cleared as it is consumed, so one arrival gives one ring; several arrivals between two
        // calls share a single ring.
        effect.m_isArrived = 0;
        LaunchImpactRing(effect, volley.ringTexture);
    }
}

bool SlotFireArrow(CTesEffect& e, const EffectCall&) {
    e.ProcessFireArrow();
    return true;
}
bool SlotIceArrow(CTesEffect& e, const EffectCall&) {
    e.ProcessIceArrow();
    return true;
}
bool SlotSpiritBolt(CTesEffect& e, const EffectCall& call) {
    e.ProcessSpiritBolt(fx::CallInt(call));
    return true;
}
bool SlotFireBall(CTesEffect& e, const EffectCall&) {
    e.ProcessFireBall();
    return true;
}

} // namespace

void CTesEffect::ProcessFireArrow() { RunVolley(*this, kFireBolts); }

void CTesEffect::ProcessIceArrow() { RunVolley(*this, kIceBolts); }

// Launches one spirit per matching tick until the level's count is reached. Levels outside 1 to 7
// return early, which keeps the table index in range.
void CTesEffect::ProcessSpiritBolt(int variant) {
    if (m_level < 1 || m_level > static_cast<int>(std::size(kSpiritFans))) {
        return;
    }
    const SpiritFan& fan = kSpiritFans[m_level - 1];
    // Launch ticks are 6, 17, 28 and so on, 11 apart, with k counting from 1.
    const int e = m_stateCnt + 5;
    const int k = e / 11;
    if (e % 11 != 0 || k > fan.count) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_SpiritBolt.wav");
    CEffectPrim* p = fx::Launch(*this, 8);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    p->m_posOffset = C3dVector{0.0f, -10.0f, 0.0f};
    p->m_scale = p->DistanceTo(m_targetPos.x, m_targetPos.z);
    p->LookAt(m_targetPos.x, m_targetPos.z);
    // The primitive has its own m_angle that hides the base class's, so the facing must be read
    // through the qualified name.
    p->m_angle = -p->CRenderObject::m_angle;
    // Covers the distance in exactly the 40 ticks of life: 80 units give 2 a tick.
    p->m_dist = p->m_scale / static_cast<float>(p->m_duration);
    p->m_riseSpeed = 3.5f;
    // The rise speed passes zero halfway and ends at -3.5, so the climb is undone by the time of
    // arrival. The second angle swings back in the same way.
    p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) * -2.0f;
    p->m_angle2Speed = -2.0f;
    p->m_angle2Accel = p->m_angle2Speed / static_cast<float>(p->m_duration) * -2.0f;
    // Since k starts at 1, the first spirit is already one step on: level 3 gives 0, 90 and 180.
    p->m_angle3 = static_cast<float>(fan.first + fan.step * k);
    fx::Yaw(*p, p->m_angle);
    p->m_drift = fx::Forward(*p, 1.0f);
    p->m_forward = p->m_drift;
    p->m_curSize = 2.75f;
    fx::SetSprite(*p, variant == 0 ? FX_SPRITE_DIR "particle1" : FX_SPRITE_DIR "particle5");
    p->m_partCount = 12;
    p->InitParts();
}

// Fires four balls, at ticks 20, 24, 28 and 32. The first keeps its launch colour and the other
// three are tinted.
void CTesEffect::ProcessFireBall() {
    const int t = m_stateCnt;
    if (t < 20 || t > 32 || t % 4 != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_FireBall.wav");
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 20;
    p->m_flags |= 0x120;
    p->m_posOffset = C3dVector{0.0f, -15.0f, 0.0f};
    p->LookAt(m_targetPos.x, m_targetPos.z);
    float& facing = p->CRenderObject::m_angle;
    p->m_angle = -facing;
    // Writes through the reference into the base class's facing, so the travel angle has to be
    // taken on the line before. A facing of 270 gives -90, which wraps to 270.
    facing = 180.0f - facing;
    if (facing < 0.0f) {
        facing += 360.0f;
    }
    p->m_dist = -(p->DistanceTo(m_targetPos.x, m_targetPos.z) / static_cast<float>(p->m_duration));
    fx::Yaw(*p, p->m_angle);
    p->m_curSize = 1.3f;
    p->m_frameDelay = 1;
    if (t > 20) {
        // Fainter orange after-images.
        p->m_red = 246;
        p->m_green = 199;
        p->m_blue = 76;
        // Alpha is 180, 130 and 80 at ticks 24, 28 and 32.
        p->m_alpha = static_cast<float>(180 - 50 * ((t - 24) / 4));
    }
    fx::SetSprite(*p, FX_SPRITE_DIR "fireball");
    p->InitParts();
}

namespace fx {

void AddBoltSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessFireArrow", SlotFireArrow});
    bindings.push_back({"ProcessIceArrow", SlotIceArrow});
    bindings.push_back({"ProcessSpiritBolt", SlotSpiritBolt});
    bindings.push_back({"ProcessFireBall", SlotFireBall});
}

} // namespace fx
