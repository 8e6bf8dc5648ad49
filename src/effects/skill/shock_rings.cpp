// Rings on the ground at the owner: coloured rings of the ring launcher, shock rings that
// grow and fade (primitives 12, 13 and 14), a ring that pulses every 25 ticks over a
// standing one, and the dark hit ring with its sprays.
#include <iterator>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

// "effect\대폭발.tga" (the blast).
constexpr const char* kBlastTexture = "effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga";
// The ticks must differ from each other and stay below kMagnumRingsEnd; a repeated tick would
// launch two pairs in one call.
constexpr int kMagnumRingTicks[] = {7, 20};
constexpr int kMagnumRingsEnd = 300;
constexpr int kBeatEvery = 25;
constexpr int kDarkShade = 20;

struct ColourRing {
    int id;
    const char* texture;
};

// The table is searched by id, so the order of the rows does not matter, but an id listed twice
// would use its first row.
constexpr ColourRing kColourRings[] = {
    {172, "effect\\ring_black.tga"},  {173, "effect\\ring_red.tga"},    {174, "effect\\ring_blue.tga"},
    {175, "effect\\ring_yellow.tga"}, {176, "effect\\ring_jadu.tga"},   {177, "effect\\ring_brown.tga"},
    {178, "effect\\ring_white.tga"},  {179, "effect\\ring_purple.tga"},
};

// One beat of the magnum break: the sound plays even if neither ring can be launched, and each
// ring is set up without regard to the other.
void MagnumRingPair(CTesEffect& effect) {
    fx::SoundWithoutCopy(effect, "effect\\EF_MagnumBreak.wav");
    if (CEffectPrim* ring = fx::LaunchShockRingA(effect, 20, 5.0f, 180.0f)) {
        fx::FadeFrom(*ring, 15);
        // InitParts comes after the fade start is set, here and in ProcessWaterRings; rings from
        // LaunchShockRingB do without the call.
        ring->InitParts();
        fx::SetTexture(*ring, "effect\\ring_yellow.tga");
    }
    if (CEffectPrim* blast = fx::LaunchShockRingB(effect, 20, 1.35f, 7.0f, 240.0f)) {
        fx::FadeFrom(*blast, 15);
        fx::SetTexture(*blast, kBlastTexture);
    }
}

bool SlotColourRing(CTesEffect& e, const EffectCall&) {
    e.ProcessColourRing();
    return true;
}
bool SlotRingBeat(CTesEffect& e, const EffectCall&) {
    e.ProcessRingBeat();
    return true;
}
bool SlotTripleRing(CTesEffect& e, const EffectCall& call) {
    e.ProcessTripleRing(fx::CallInt(call));
    return true;
}
bool SlotMagnumBreakRings(CTesEffect& e, const EffectCall&) { return e.ProcessMagnumBreakRings(); }
bool SlotWaterRings(CTesEffect& e, const EffectCall&) {
    e.ProcessWaterRings();
    return true;
}
bool SlotHitRingDark(CTesEffect& e, const EffectCall&) {
    e.ProcessHitRingDark();
    return true;
}
bool SlotRingRepeat(CTesEffect& e, const EffectCall&) {
    e.ProcessRingRepeat();
    return true;
}

} // namespace

bool CTesEffect::ProcessMagnumBreakRings() {
    for (int tick : kMagnumRingTicks) {
        if (m_stateCnt == tick) {
            MagnumRingPair(*this);
        }
    }
    // The tick count alone ends this routine. The result of ProcessStrAnim is dropped, so an
    // animation that finishes early does not cut the effect short.
    if (m_stateCnt >= kMagnumRingsEnd) {
        return false;
    }
    ProcessStrAnim(0.0f, -80.0f, 0.0f);
    return true;
}

void CTesEffect::ProcessColourRing() {
    if (m_stateCnt != 0) {
        return;
    }
    // An effect id that is not in the table launches nothing.
    for (const ColourRing& ring : kColourRings) {
        if (ring.id == m_effectId) {
            LaunchRingPrim(ring.texture, 3);
            return;
        }
    }
}

void CTesEffect::ProcessRingBeat() {
    // Passes on ticks 0, 25, 50 and so on. A pulse lasts 60 ticks, so up to three of them overlap
    // on top of the standing ring.
    if (m_stateCnt % kBeatEvery != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 60;
    p->m_angleSpeed = 1.5f;
    p->m_angleAccel = 0.03f;
    p->m_maxSize2 = 10.5f;
    // Both sizes start out shrinking by 0.12 a step, and the acceleration of 0.003 cancels that
    // after 40 steps, inside the pulse's duration of 60.
    p->m_maxSizeSpeed = -0.12f;
    p->m_maxSizeAccel = 0.003f;
    p->m_maxSize2Speed = -0.12f;
    p->m_maxSize2Accel = 0.003f;
    p->m_maxSize = 7.5f;
    p->m_height = 7.5f;
    p->m_alpha = 240.0f;
    fx::FadeFromPart(*p, 2);
    // This block must follow the pulse setup because it overrides parts of it. The spin
    // acceleration, height and alpha set above stay in force for the standing ring too.
    if (m_stateCnt == 0) {
        // The first pulse stays as the standing ring.
        p->m_duration = m_duration;
        p->m_maxSizeSpeed = 0.0f;
        p->m_maxSizeAccel = 0.0f;
        p->m_angleSpeed = 1.5f;
        p->m_maxSize2 = 11.0f;
        p->m_maxSize = 7.5f;
        p->m_maxSize2Speed = 0.0f;
        p->m_maxSize2Accel = 0.0f;
        // The fade is set again because the duration has just changed; the call above was made
        // while it was still 60.
        fx::FadeFromPart(*p, 10);
    }
    fx::SetTexture(*p, "effect\\ring_yellow.tga");
}

void CTesEffect::ProcessTripleRing(int flag) {
    if (m_stateCnt != 0) {
        return;
    }
    // The rings widen as they get lower. For i = 1, 2, 3 the height is 27.5, 15.5 and 7.5, while
    // m_maxSize is 2.5, 3.5 and 4.5 and m_maxSize2 is 4, 5 and 6.
    for (int i = 1; i <= 3; ++i) {
        const int n = 4 - i;
        CEffectPrim* p = fx::Launch(*this, 13);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = m_duration;
        p->m_angleSpeed = -3.0f;
        p->m_maxSize2 = static_cast<float>(i + 3);
        p->m_maxSize = static_cast<float>(i) + 1.5f;
        p->m_height = static_cast<float>(2 * n * (n + 1) + 1) + 2.5f;
        p->m_angle3Speed = -0.5f;
        // The tick is 0 whenever this line is reached, so the alpha comes out as 240.
        p->m_alpha = static_cast<float>(240 - 7 * m_stateCnt);
        fx::SetTexture(*p, flag != 0 ? "effect\\ring_white.tga" : "effect\\magic_red.tga");
    }
}

void CTesEffect::ProcessWaterRings() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundAtListener("effect\\wizard_waterball_chulung.wav");
    // The three launches do not depend on one another. The two blue rings differ in their first
    // number, 30 against 20, and share the same fade start.
    if (CEffectPrim* ring = fx::LaunchShockRingA(*this, 30, 12.0f)) {
        ring->m_fadeOutStart = 10;
        ring->InitParts();
        fx::SetTexture(*ring, "effect\\ring_blue.tga");
    }
    if (CEffectPrim* sphere = fx::LaunchShockRingB(*this, 30, 1.15f, 15.0f)) {
        sphere->m_fadeOutStart = 10;
        fx::SetTexture(*sphere, "effect\\ice.tga");
    }
    if (CEffectPrim* ring = fx::LaunchShockRingA(*this, 20, 12.0f)) {
        ring->m_fadeOutStart = 10;
        ring->InitParts();
        fx::SetTexture(*ring, "effect\\ring_blue.tga");
    }
}

// Unlike its neighbours, this routine tests no tick and passes every call on to the hit ring set.
void CTesEffect::ProcessHitRingDark() { fx::LaunchHitRingSet(*this, false, kDarkShade); }

void CTesEffect::ProcessRingRepeat() {
    if (m_stateCnt != 0) {
        return;
    }
    const int a = fx::OwnerFacing(*this);
    CEffectPrim* p = fx::Launch(*this, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 15;
    p->m_angle = static_cast<float>(a);
    p->m_angle2 = -90.0f;
    // The order matters because rotations do not commute: the ring is first tipped over by 90
    // degrees and then turned to the owner's facing.
    fx::Pitch(*p, -90.0f);
    fx::ThenYaw(*p, static_cast<float>(a));
    p->m_posOffset = C3dVector{0.0f, -10.0f, 0.0f};
    p->m_dist = 0.7f;
    // Half the distance is taken back over the ring's life: 0.7 / 15 x -0.5 is about -0.023 a
    // tick, or -0.35 over 15 ticks. The duration must be set before this line.
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    p->m_maxSize2 = 11.0f;
    p->m_maxSize = 6.0f;
    p->m_height = 2.5f;
    fx::FadeFromPart(*p, 2);
    fx::SetTexture(*p, "effect\\ring_yellow.tga");
}

namespace fx {

void AddShockRingSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessColourRing", SlotColourRing});
    bindings.push_back({"ProcessRingBeat", SlotRingBeat});
    bindings.push_back({"ProcessTripleRing", SlotTripleRing});
    bindings.push_back({"ProcessMagnumBreakRings", SlotMagnumBreakRings});
    bindings.push_back({"ProcessWaterRings", SlotWaterRings});
    bindings.push_back({"ProcessHitRingDark", SlotHitRingDark});
    bindings.push_back({"ProcessRingRepeat", SlotRingRepeat});
}

} // namespace fx
