// Blasts and the lock-on marker: a growing textured sphere (primitive 14), the magnum
// break with its two yellow ground rings (primitive 12), and two turning marker quads
// (primitive 15) that lie on the ground under the owner.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

// "effect\대폭발.tga" (the blast).
constexpr const char* kBlastTexture = "effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga";

// Passes no alphaMax, so the ring takes that argument's default.
void YellowGroundRing(CTesEffect& effect, int duration) {
    CEffectPrim* p = fx::LaunchShockRingA(effect, duration, 12.0f);
    if (p == nullptr) {
        return;
    }
    fx::FadeFrom(*p, 15);
    p->InitParts();
    fx::SetTexture(*p, "effect\\ring_yellow.tga");
}

// Each marker is one quad that lives as long as the effect. Width and height must stay equal, in
// speed as well as in size, for it to remain square; only the angle differs between the two
// markers.
void LockOnMarker(CTesEffect& effect, float angle) {
    CEffectPrim* p = fx::Launch(effect, 15);
    if (p == nullptr) {
        return;
    }
    p->m_duration = effect.m_duration;
    p->m_flags |= 0x800;
    p->m_angle = angle;
    p->m_angleSpeed = 4.5f;
    p->m_angle3 = 90.0f;
    p->m_switchC = 0.0f;
    p->m_switchF = 0.0f;
    p->m_width = 30.0f;
    p->m_height = 30.0f;
    p->m_widthSpeed = -1.0f;
    p->m_heightSpeed = -1.0f;
    p->m_switchFrame = 20;
    p->m_switchD = 0.0f;
    p->m_switchE = 0.0f;
    p->m_colorHoldTicks = 20;
    p->m_red = 250;
    p->m_blue = 150;
    p->m_blueSpeed = -15;
    p->m_green = 150;
    p->m_greenSpeed = -15;
    fx::SetTexture(*p, "effect\\LockOn128.tga");
}

bool SlotBigBlast(CTesEffect& e, const EffectCall&) {
    e.ProcessBigBlast();
    return true;
}
bool SlotMagnumBreak(CTesEffect& e, const EffectCall&) {
    e.ProcessMagnumBreak();
    return true;
}
bool SlotLockOn(CTesEffect& e, const EffectCall&) {
    e.ProcessLockOn();
    return true;
}

} // namespace

// The duration is a divisor and must not be 0. A negative alphaMax keeps the peak alpha the
// launched primitive already has. The caller still has to set the texture, and null means nothing
// was launched.
CEffectPrim* fx::LaunchShockRingA(CTesEffect& effect, int duration, float size, float alphaMax) {
    CEffectPrim* p = fx::Launch(effect, 12);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_duration = duration;
    p->m_renderFlag |= 0x200;
    if (alphaMax >= 0.0f) {
        p->m_alphaMax = alphaMax;
    }
    p->m_angle2 = 90.0f;
    p->m_scaleSpeed = 1.75f;
    // Half the starting speed is spread over the duration: with 50 ticks the acceleration is
    // -0.0175, which takes 1.75 down to 0.875 by the end.
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration) * -0.5f;
    p->m_maxSize = size;
    p->m_alpha = 0.0f;
    // Computed after the override above, so that the fade-in climbs to the chosen peak in 15
    // ticks.
    p->m_alphaSpeed = p->m_alphaMax / 15.0f;
    return p;
}

// Same slowing growth as ring A, but on the sphere primitive and with the caller's speed. The
// divisor is the number of ticks the alpha needs to reach its peak; neither it nor the duration
// may be 0.
CEffectPrim* fx::LaunchShockRingB(CTesEffect& effect, int duration, float speed, float divisor, float alphaMax) {
    CEffectPrim* p = fx::Launch(effect, 14);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_duration = duration;
    p->m_scaleSpeed = speed;
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration) * -0.5f;
    p->m_angleSpeed = 3.0f;
    p->m_alpha = 0.0f;
    if (alphaMax >= 0.0f) {
        p->m_alphaMax = alphaMax;
    }
    p->m_alphaSpeed = p->m_alphaMax / divisor;
    return p;
}

// Three separate launches at state count 0: a ring for the effect's duration, the sphere, and a
// second ring of 30 ticks. A failure of one does not stop the others.
void CTesEffect::ProcessMagnumBreak() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_MagnumBreak.wav");
    YellowGroundRing(*this, m_duration);
    if (CEffectPrim* blast = fx::LaunchShockRingB(*this, m_duration, 1.15f, 15.0f)) {
        fx::FadeFrom(*blast, 15);
        fx::SetTexture(*blast, kBlastTexture);
    }
    YellowGroundRing(*this, 30);
}

// The 250 ticks are fixed and do not come from the effect's duration.
void CTesEffect::ProcessBigBlast() {
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 14);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 250;
    p->m_scale = 13.5f;
    p->m_posOffset.y = -10.0f;
    p->m_angle = 2.0f;
    p->m_alpha = 100.0f;
    fx::SetTexture(*p, kBlastTexture);
}

// The markers are launched once, but position and height are refreshed on each call. The height is
// written last so that it replaces whatever y the follow step left.
void CTesEffect::ProcessLockOn() {
    fx::FollowOwner(*this);
    if (m_stateCnt == 0) {
        // Two square quads 45 degrees apart overlap as an eight-pointed star.
        LockOnMarker(*this, 0.0f);
        LockOnMarker(*this, 45.0f);
    }
    const CWorld* world = fx::World();
    // Without a world or its height data the ground counts as 0, which puts the effect at y -2; a
    // ground height of 5 gives 3.
    const float ground = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
    m_pos.y = ground - 2.0f;
}

namespace fx {

void AddBlastSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessBigBlast", SlotBigBlast});
    bindings.push_back({"ProcessMagnumBreak", SlotMagnumBreak});
    bindings.push_back({"ProcessLockOn", SlotLockOn});
}

} // namespace fx
