// Impact rings and particle sprays: a flat ring turned away from the owner's facing and
// small sprite particles flung out in a cone, or a shower of particles alone.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

// Throws rings and particles from the owner on a single tick: tick 0 for the hits and the steal,
// tick 20 for the coins. The hit routines read the owner's facing once and pass it to the ring and
// the sprays, so both line up. Helpers set the heading first, then take offsets from it, then
// derive speeds from the duration, and that order has to be kept. The coin shower alone reports
// back whether it is still running.
constexpr const char* kParticle1 = FX_SPRITE_DIR "particle1";

// The ring of the hit effects (primitive 13) up to its size fields.
CEffectPrim* LaunchHitRing(CTesEffect& effect, int a, int duration) {
    // Returns null when the launch fails, so callers must test the result before they set sizes,
    // fades and texture.
    CEffectPrim* p = fx::Launch(effect, 13);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_duration = duration;
    p->m_angle = static_cast<float>(a);
    p->m_angle2 = -90.0f;
    fx::Pitch(*p, -90.0f);
    fx::ThenYaw(*p, static_cast<float>(a));
    p->m_posOffset = C3dVector{0.0f, -10.0f, 0.0f};
    p->m_dist = 0.7f;
    // Takes off half of the 0.7 over the life: -0.035 a step for a duration of 10, and less per
    // step for 15.
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    return p;
}

// The turn, the offsets ahead and 10 units up shared by the sprays.
void AimSpray(CEffectPrim& p) {
    // The caller must have set m_angle already; only the tilt is drawn here, around level.
    p.m_angle2 = static_cast<float>(Rand(100) - 50);
    fx::Yaw(p, p.m_angle);
    fx::ThenPitch(p, p.m_angle2);
    const float s = static_cast<float>(Rand(4) + 4);
    // m_drift keeps the plain vector, while the start offset is the same vector raised by 10, so
    // the particle starts on its own line of flight.
    p.m_drift = fx::Forward(p, s);
    p.m_posOffset = C3dVector{p.m_drift.x, p.m_drift.y - 10.0f, p.m_drift.z};
}

// One particle of the forward spray; `dist` is the draw range of m_dist, `shrinks`
// adds the size change.
// A shade of 0 or more greys the particle.
void Shade(CEffectPrim& p, int shade) {
    // A negative shade, the default of the sprays, keeps the colours from the launch; 0 is a real
    // value and gives black.
    if (shade >= 0) {
        p.m_red = shade;
        p.m_green = shade;
        p.m_blue = shade;
    }
}

void ForwardSpray(CTesEffect& effect, int a, int distRange, int distBase, bool shrinks, int shade = -1) {
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return;
    }
    // Stays in a cone around the facing: 90 with a draw of 60 gives 110.
    p->m_angle = static_cast<float>(a - 40 + Rand(80));
    AimSpray(*p);
    p->m_dist = static_cast<float>(Rand(distRange) + distBase) / 100.0f;
    // The added 6 keeps the duration off zero for the divisions below. A draw of 12 gives 18, and
    // a distance speed of 0.9 then changes by -0.025 a step.
    p->m_duration = Rand(24) + 6;
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    p->m_curSize = static_cast<float>(Rand(100) + 60) / 100.0f;
    if (shrinks) {
        // Brings the size down to zero just as the life ends: 1.2 over 18 steps is about -0.067
        // each.
        p->m_curSizeSpeed = -(p->m_curSize / static_cast<float>(p->m_duration));
    }
    Shade(*p, shade);
    p->m_fadeOutStart = 0;
    fx::SetSprite(*p, kParticle1);
    // The part count is set before InitParts, as in the other sprays that choose one.
    p->m_partCount = 3;
    p->InitParts();
}

void BackwardSpray(CTesEffect& effect, int a, int shade = -1) {
    CEffectPrim* p = fx::Launch(effect, 6);
    if (p == nullptr) {
        return;
    }
    // Centred on the facing plus 180, the far side from the forward spray: 90 with a draw of 40
    // gives 270.
    p->m_angle = static_cast<float>(a + 140 + Rand(80));
    AimSpray(*p);
    // Turns the particle to its heading again after AimSpray. The drift and offset were already
    // taken with the tilt and keep it.
    fx::Yaw(*p, p->m_angle);
    p->m_duration = Rand(24) + 6;
    p->m_dist = static_cast<float>(Rand(90) + 60) / 100.0f;
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    p->m_riseSpeed = -static_cast<float>(Rand(90) + 30) / 100.0f;
    // The change totals twice the rise, so the particle goes up, stops halfway and comes down:
    // -0.9 over 18 steps gets 0.1 a step and reaches zero after 9.
    p->m_riseAccel = -(p->m_riseSpeed / static_cast<float>(p->m_duration) * 2.0f);
    p->m_curSize = static_cast<float>(Rand(100) + 60) / 100.0f;
    Shade(*p, shade);
    p->m_fadeOutStart = 0;
    fx::SetSprite(*p, kParticle1);
    p->m_partCount = 3;
    p->InitParts();
}

bool SlotHitRing(CTesEffect& e, const EffectCall&) {
    e.ProcessHitRing();
    return true;
}
bool SlotHitRingDouble(CTesEffect& e, const EffectCall&) {
    e.ProcessHitRingDouble();
    return true;
}
bool SlotHitRingSpray(CTesEffect& e, const EffectCall&) {
    e.ProcessHitRingSpray();
    return true;
}
bool SlotSteal(CTesEffect& e, const EffectCall&) {
    e.ProcessSteal();
    return true;
}
bool SlotCoinShower(CTesEffect& e, const EffectCall&) { return e.ProcessCoinShower(); }

} // namespace

void CTesEffect::ProcessHitRing() { fx::LaunchHitRingSet(*this, true, -1); }

// Shared core of the plain hit: one ring, then two particles ahead and two behind. It plays no
// sound itself, and calls after tick 0 do nothing.
void fx::LaunchHitRingSet(CTesEffect& effect, bool reducedStops, int sprayShade) {
    if (effect.m_stateCnt != 0) {
        return;
    }
    const int a = fx::OwnerFacing(effect);
    if (CEffectPrim* p = LaunchHitRing(effect, a, 10)) {
        p->m_maxSize2 = 10.0f;
        p->m_maxSize = 5.0f;
        p->m_height = 3.5f;
        fx::FadeFromPart(*p, 2);
        fx::SetTexture(*p, "effect\\ring_blue.tga");
    }
    // Tested after the ring, so reduced effects lose only the particles, and only if the caller
    // asks for that.
    if (reducedStops && fx::ReducedEffects() != 0) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        ForwardSpray(effect, a, 90, 60, false, sprayShade);
    }
    for (int i = 0; i < 2; ++i) {
        BackwardSpray(effect, a, sprayShade);
    }
}

void CTesEffect::ProcessHitRingDouble() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_hit3.wav");
    const int a = fx::OwnerFacing(*this);
    // Both arrays are read by ring number: the first ring pairs 0.5 with 1.5, the second 0.25 with
    // 4.0.
    const float heightSpeeds[2] = {0.5f, 0.25f};
    const float widths[2] = {1.5f, 4.0f};
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* p = LaunchHitRing(*this, a, 15);
        if (p == nullptr) {
            continue;
        }
        p->m_maxSize2 = widths[i];
        p->m_maxSize = 1.5f;
        p->m_heightSpeed = heightSpeeds[i];
        p->m_heightAccel = 0.2f;
        fx::FadeFromPart(*p, 3);
        fx::SetTexture(*p, "effect\\lens2.tga");
    }
    for (int i = 0; i < 8; ++i) {
        // A wider and faster draw than in the other hits: a draw of 40 gives 1.2 here, against 1.0
        // with a base of 60.
        ForwardSpray(*this, a, 120, 80, true);
    }
}

void CTesEffect::ProcessHitRingSpray() {
    // Comes before the tick test, so it runs on each call, while the ring and particles appear
    // once.
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_hit4.wav");
    const int a = fx::OwnerFacing(*this);
    if (CEffectPrim* p = LaunchHitRing(*this, a, 15)) {
        p->m_maxSize2 = 4.0f;
        p->m_maxSize = 0.5f;
        p->m_heightSpeed = 0.25f;
        p->m_heightAccel = 0.15f;
        fx::FadeFromPart(*p, 3);
        fx::SetTexture(*p, "effect\\lens2.tga");
    }
    for (int i = 0; i < 5; ++i) {
        ForwardSpray(*this, a, 90, 60, true);
    }
}

void CTesEffect::ProcessSteal() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_Steal.wav");
    for (int i = 0; i < 10; ++i) {
        CEffectPrim* p = fx::Launch(*this, 6);
        if (p == nullptr) {
            continue;
        }
        p->m_angle = static_cast<float>(Rand(360));
        AimSpray(*p);
        fx::Yaw(*p, p->m_angle);
        // Uses the effect's own life instead of a draw, so m_duration must not be 0 when tick 0
        // comes: three rates below divide by it.
        p->m_duration = m_duration;
        p->m_dist = static_cast<float>(Rand(50) + 50) / 100.0f;
        p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
        p->m_riseSpeed = -static_cast<float>(Rand(90) + 60) / 100.0f;
        p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) * -2.0f;
        p->m_curSize = static_cast<float>(Rand(100) + 100) / 100.0f;
        p->m_curSizeSpeed = -(p->m_curSize / static_cast<float>(p->m_duration));
        fx::FadeFromPart(*p, 3);
        fx::SetSprite(*p, FX_SPRITE_DIR "particle7");
        p->InitParts();
    }
}

bool CTesEffect::ProcessCoinShower() {
    constexpr int kCoinTick = 20;
    constexpr int kLastTick = 100;
    // An exact match launches the coins once; reduced effects skip them but still run the
    // animation below.
    if (m_stateCnt == kCoinTick && fx::ReducedEffects() == 0) {
        for (int i = 0; i < 5; ++i) {
            CEffectPrim* p = fx::Launch(*this, 6);
            if (p == nullptr) {
                continue;
            }
            p->m_duration = Rand(30) + 40;
            // Snaps the heading to steps of 30 degrees, so two coins may share one.
            p->m_angle = static_cast<float>(Rand(12) * 30);
            fx::Yaw(*p, p->m_angle);
            const C3dVector ahead = fx::Forward(*p, static_cast<float>(Rand(2) + 2));
            p->m_posOffset = C3dVector{ahead.x, ahead.y - 10.0f, ahead.z};
            p->m_dist = static_cast<float>(Rand(50) + 50) / 100.0f;
            p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) / -3.5f;
            p->m_riseSpeed = static_cast<float>(Rand(100) + 50) / -25.0f;
            // Four times the rise is taken back over the life, so a coin turns after a quarter of
            // it: -4 over 50 steps gets 0.32 a step and reaches zero after 12.5.
            p->m_riseAccel = -(p->m_riseSpeed / static_cast<float>(p->m_duration) * 4.0f);
            p->m_curSize = 2.0f;
            fx::FadeFromPart(*p, 3);
            p->m_playSound = 1;
            p->m_frameDelay = 1;
            fx::SetSprite(*p, FX_SPRITE_DIR "\xB5\xBF\xC0\xFC"); // "동전"
            p->m_partCount = 2;
            p->InitParts();
        }
    }
    fx::Str(*this);
    // True through tick 99 and false from 100 on; the slot passes this on unchanged.
    return m_stateCnt < kLastTick;
}

namespace fx {

void AddImpactRingSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessHitRing", SlotHitRing});
    bindings.push_back({"ProcessHitRingDouble", SlotHitRingDouble});
    bindings.push_back({"ProcessHitRingSpray", SlotHitRingSpray});
    bindings.push_back({"ProcessSteal", SlotSteal});
    bindings.push_back({"ProcessCoinShower", SlotCoinShower});
}

} // namespace fx
