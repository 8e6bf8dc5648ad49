// Thrown pictures: a shield, an axe or a blade of ivy flying from the owner to the target
// point with three fading copies behind it, and the boomerang's row of images. The
// routines work out the flight's length and climb; the primitive moves the picture. All
// follow the owner on every call.
#include <cmath>
#include <cstring>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr const char* kBoomerangWave = "effect\\cru_shield boomerang.wav";
constexpr const char* kIvyBoltWave = "effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav"; // "effect\mon_탄지신통.wav"
constexpr const char* kBlueIvy = "effect\\blue_ivy.bmp";
constexpr float kThrowLift = 8.0f;
constexpr float kThrowStep = 2.0f;

// What the thrown shield and the ivy differ in.
struct ThrowLook {
    int primId;
    int delay; // frames before the picture moves
    std::int16_t alpha;
    std::uint8_t fast; // copies every frame and a fade-in
};

// The picture's length of flight on the ground plane from the effect to the target.
float FlightLength(const CTesEffect& effect) {
    const float dx = effect.m_targetPos.x - effect.m_pos.x;
    const float dz = effect.m_targetPos.z - effect.m_pos.z;
    return std::sqrt(dz * dz + dx * dx);
}

// Layer 0 flies; layers 1 to 3 are its copies. Nothing is launched for a target on the
// effect's own ground position: the climb per frame would divide by a zero length.
void Throw(CTesEffect& effect, const char* texture, const ThrowLook& look, float radius) {
    const float length = FlightLength(effect);
    if (!(length > 0.0f)) {
        return;
    }
    CEffectPrim* p = fx::LaunchStandard(effect, look.primId, texture);
    if (p == nullptr) {
        return;
    }
    p->m_curSize = 0.0f;
    std::memcpy(static_cast<void*>(&p->m_offset), &effect.m_targetPos, sizeof(C3dVector));
    PrimScratch& layer = p->m_scratch[0];
    layer.kind = 1;
    layer.tick = look.delay;
    layer.height = length;
    layer.radius = radius;
    layer.values[8] = 0.0f;
    layer.alpha = look.alpha;
    const C3dVector& at = effect.m_pos;
    layer.points[0] = C3dVector{at.x, at.y - kThrowLift, at.z};
    layer.angle = 0;
    layer.values[1] = kThrowStep;
    layer.values[2] = layer.values[1] / length * (effect.m_targetPos.y - at.y);
    layer.arc = 0;
    layer.flags[0] = 0;
    layer.flags[1] = 0;
    layer.flags[2] = look.fast;
    if (look.fast != 0) {
        layer.values[7] = 0.0f;
    }
    for (int k = 1; k < 4; ++k) {
        p->m_scratch[k].kind = 1;
        p->m_scratch[k].alpha = 0;
    }
}

constexpr ThrowLook kShieldThrow = {42, 0, 255, 0};
constexpr ThrowLook kIvyBoltThrow = {42, -15, 5, 1};
constexpr ThrowLook kIvyProjectileThrow = {97, -15, 5, 1};

float IvyRadius(const CTesEffect& effect) { return 2.0f + 0.4f * static_cast<float>(effect.m_level); }

// ---- Boomerang trail ----

constexpr int kTrailEvery = 3;
constexpr int kTrailLast = 12;
constexpr float kTrailStep = 2.5f;
constexpr float kTrailBack = 15.0f; // steps back along the flight

// ---- Slots ----

bool SlotThrownItem(CTesEffect& e, const EffectCall& c) {
    e.EffectThrownItem(fx::TextArg(c, 0));
    return true;
}
bool SlotIvyProjectile(CTesEffect& e, const EffectCall&) {
    e.EffectIvyProjectile();
    return true;
}
bool SlotIvyBolt(CTesEffect& e, const EffectCall&) {
    e.EffectIvyBolt();
    return true;
}
bool SlotBoomerangTrail(CTesEffect& e, const EffectCall& c) {
    e.EffectBoomerangTrail(fx::TextArg(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectThrownItem(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, kBoomerangWave);
    Throw(*this, texture, kShieldThrow, 7.0f);
}

void CTesEffect::EffectIvyProjectile() {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        Throw(*this, kBlueIvy, kIvyProjectileThrow, IvyRadius(*this));
    }
}

void CTesEffect::EffectIvyBolt() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, kIvyBoltWave);
    Throw(*this, kBlueIvy, kIvyBoltThrow, IvyRadius(*this));
}

void CTesEffect::EffectBoomerangTrail(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, kBoomerangWave);
    }
    if (m_stateCnt < 0 || m_stateCnt > kTrailLast || m_stateCnt % kTrailEvery != 0) {
        return;
    }
    CEffectPrim* p = fx::LaunchStandard(*this, 116, texture);
    if (p == nullptr) {
        return;
    }
    p->m_curSize = 0.0f;
    PrimScratch& layer = p->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 5.0f;
    layer.values[8] = 0.0f;
    layer.alpha = 25;
    layer.angle = static_cast<std::int16_t>(fx::Rand(360));
    layer.values[1] = kTrailStep;
    layer.points[0].y = m_pos.y - kThrowLift;
    layer.points[0].x = m_pos.x - kTrailBack * layer.values[1] * CosDeg(layer.angle);
    layer.points[0].z = m_pos.z - kTrailBack * layer.values[1] * SinDeg(layer.angle);
    layer.arc = 0;
    layer.flags[0] = 0;
    layer.flags[2] = 0;
    for (int k = 1; k < 4; ++k) {
        p->m_scratch[k].kind = 1;
        p->m_scratch[k].alpha = 0;
    }
}

namespace fx {

void AddThrownObjectSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 249", SlotThrownItem});
    bindings.push_back({"routine 412", SlotIvyProjectile});
    bindings.push_back({"routine 265", SlotIvyBolt});
    bindings.push_back({"routine 520", SlotBoomerangTrail});
}

} // namespace fx
