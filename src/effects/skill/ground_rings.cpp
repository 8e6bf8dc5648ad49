// Ground rings, portals and the pond: flat rings on the ground (primitive 12), upright
// ring walls (primitive 13), sparkles (primitive 7) and water panels (primitive 15). None
// of them follows its owner.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

constexpr const char* kRingBlue = "effect\\ring_blue.tga";
constexpr const char* kAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kParticle1 = FX_SPRITE_DIR "particle1";
// Shared by both portal routines. A wave lives 30 frames, so up to three overlap: on frame 28
// those of frames 0, 14 and 28 are all alive.
constexpr int kPortalWaveEvery = 14;
// Frames 0 to 144 make up one cycle, because the counter is set back as soon as it reaches this
// value.
constexpr int kRingLoopCycle = 145;

// The expanding ground wave of the portals.
void LaunchGroundWave(CTesEffect& effect) {
    CEffectPrim* p = fx::Launch(effect, 12);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 30;
    p->m_posOffset.y = -1.0f;
    p->m_maxSize = 8.0f;
    p->m_angle2 = 90.0f;
    fx::Pitch(*p, 90.0f);
    p->m_scaleSpeed = 1.0f;
    // 1 / 30 * -0.5 takes half the speed away over the 30 frames, so the wave slows from 1.0 to
    // 0.5 but never stops. The duration has to be set before this line, which divides by it.
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration) * -0.5f;
    fx::FadeFromPart(*p, 2);
    p->InitParts();
    fx::SetTexture(*p, kRingBlue);
}

// A sparkle circling out at its m_scale (primitive 7); the caller has set the scale.
void AimSparkle(CEffectPrim& p) {
    // The caller must also have set m_angle. The yaw comes first because Forward measures its step
    // along the direction the sparkle then has: angle 90 and scale 5 start it 5 units out at a yaw
    // of 90.
    fx::Yaw(p, p.m_angle);
    p.m_posOffset = fx::Forward(p, p.m_scale);
}

// The adapters in this group leave the call unnamed, as the routines they start take no
// parameters.
bool SlotRingPulse(CTesEffect& e, const EffectCall&) {
    e.ProcessRingPulse();
    return true;
}
bool SlotRingBurst(CTesEffect& e, const EffectCall&) {
    e.ProcessRingBurst();
    return true;
}
bool SlotPortalOpen(CTesEffect& e, const EffectCall&) {
    e.ProcessPortalOpen();
    return true;
}
bool SlotPortalReady(CTesEffect& e, const EffectCall&) {
    e.ProcessPortalReady();
    return true;
}
bool SlotTeleport(CTesEffect& e, const EffectCall&) {
    e.ProcessTeleport();
    return true;
}
bool SlotRingFountain(CTesEffect& e, const EffectCall&) {
    e.ProcessRingFountain();
    return true;
}
bool SlotRingLoop(CTesEffect& e, const EffectCall&) {
    e.ProcessRingLoop();
    return true;
}
bool SlotPondWater(CTesEffect& e, const EffectCall&) {
    e.ProcessPondWater();
    return true;
}

} // namespace

void CTesEffect::ProcessPortalOpen() {
    if (m_stateCnt == 0) {
        // Each row holds the size used for both m_maxSize and m_maxSize2, then the angle speed,
        // then the height. The second wall is wider, faster and taller.
        const float walls[2][3] = {{3.5f, 4.0f, 40.0f}, {4.0f, 5.0f, 50.0f}};
        for (const auto& wall : walls) {
            CEffectPrim* p = fx::Launch(*this, 13);
            if (p == nullptr) {
                // A failed launch costs only this wall; the other wall and the ground wave still
                // get their turn.
                continue;
            }
            // The walls take the effect's own duration, whereas the waves have a fixed life of
            // their own.
            p->m_duration = m_duration;
            p->m_size = 36.0f;
            p->m_maxSize2 = wall[0];
            p->m_maxSize = wall[0];
            p->m_angleSpeed = wall[1];
            p->m_height = wall[2];
            p->m_alpha = 0.0f;
            p->m_alphaMax = 128.0f;
            // 128 / 6 is about 21.3 per step, which brings the alpha from 0 to its maximum in six
            // steps.
            p->m_alphaSpeed = p->m_alphaMax / 6.0f;
            fx::FadeFrom(*p, 6);
            fx::SetTexture(*p, kRingBlue);
        }
    }
    // Frame 0 passes this test too, so the first wave starts together with the walls.
    if (m_stateCnt % kPortalWaveEvery == 0) {
        LaunchGroundWave(*this);
    }
}

void CTesEffect::ProcessPortalReady() {
    if (m_stateCnt % kPortalWaveEvery != 0) {
        return;
    }
    // The sound is tied to the beat, not to the launch: it is requested every 14 frames, even when
    // the wave cannot be launched.
    fx::SoundWithoutCopy(*this, "effect\\EF_ReadyPortal.wav");
    LaunchGroundWave(*this);
}

void CTesEffect::ProcessTeleport() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_Teleportation.wav");
    CEffectPrim* p = fx::Launch(*this, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 60;
    p->m_flags |= 1;
    p->m_maxSize2 = 4.0f;
    p->m_maxSize = 4.0f;
    p->m_heightSpeed = 5.0f;
    // The rise gets faster: 5 plus 60 steps of 0.25 ends at a height speed of 20.
    p->m_heightAccel = 0.25f;
    p->m_angleSpeed = 2.0f;
    // Fading counts from the first frame, so it stretches over the whole life instead of a short
    // tail.
    p->m_fadeOutStart = 0;
    fx::SetTexture(*p, kRingBlue);
}

void CTesEffect::ProcessRingPulse() {
    const int t = m_stateCnt;
    if (t == 0 || t == 5) {
        if (CEffectPrim* p = fx::Launch(*this, 13)) {
            // The wall of frame 5 lives 20 - 5 = 15 frames, so both walls end together on frame
            // 20. It is also turned 100 degrees further and starts at alpha 240 - 35 = 205.
            p->m_duration = 20 - t;
            p->m_angle = static_cast<float>(fx::OwnerFacing(*this) + 20 * t);
            fx::Pitch(*p, p->m_angle2);
            fx::ThenYaw(*p, p->m_angle);
            p->m_maxSize2 = 8.0f;
            p->m_maxSize2Speed = 0.5f;
            p->m_maxSize2Accel = -0.03f;
            // Both sizes use the same speed and acceleration, so the gap of 8 - 3 = 5 between them
            // holds while they change. Altering one set alone would make the wall's slant drift.
            p->m_maxSize = 3.0f;
            p->m_maxSizeSpeed = 0.5f;
            p->m_maxSizeAccel = -0.03f;
            p->m_height = 3.5f;
            p->m_alpha = static_cast<float>(240 - 7 * t);
            fx::FadeFromPart(*p, 2);
            fx::SetTexture(*p, kRingBlue);
        }
    }
    // The flat ring belongs to frame 0 alone; without this return the call on frame 5, and every
    // later one, would launch another.
    if (t != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 12);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 50;
    p->m_renderFlag |= 0x200;
    p->m_angle2 = 90.0f;
    p->m_scale = 8.0f;
    p->m_scaleSpeed = 0.7f;
    // On its own this deceleration would use up the speed of 0.7 in 30 steps, well inside the life
    // of 50 frames.
    p->m_scaleAccel = -(p->m_scaleSpeed / 30.0f);
    p->m_maxSize = 5.0f;
    p->m_switchFrame = 20;
    p->m_switchB = 0.0f;
    p->m_switchA = 0.08f;
    p->m_alpha = 45.0f;
    p->m_fadeOutStart = 35;
    p->InitParts();
    fx::SetTexture(*p, "effect\\ring_yellow.tga");
}

void CTesEffect::ProcessRingBurst() {
    if (m_stateCnt != 0) {
        return;
    }
    if (CEffectPrim* p = fx::Launch(*this, 13)) {
        p->m_duration = 55;
        fx::Pitch(*p, 0.0f);
        fx::ThenYaw(*p, 0.0f);
        p->m_distSpeed = -0.00007f;
        // This wall turns against the second one, whose angle speed is +10.
        p->m_angleSpeed = -10.0f;
        p->m_maxSize2 = 6.0f;
        p->m_maxSize2Speed = 0.08f;
        p->m_maxSize = 5.0f;
        p->m_height = 6.5f;
        // 6.5 - 55 * 0.1 leaves a height of about 1, so the wall sinks without passing zero during
        // its life.
        p->m_heightSpeed = -0.1f;
        p->m_alpha = 5.0f;
        p->m_alphaMax = 245.0f;
        // From 5 in steps of 10, the maximum of 245 is reached after 24 steps.
        p->m_alphaSpeed = 10.0f;
        fx::FadeFromPart(*p, 5);
        fx::SetTexture(*p, kRingBlue);
    }
    if (CEffectPrim* p = fx::Launch(*this, 13)) {
        p->m_duration = 55;
        p->m_size = 45.0f;
        p->m_angleSpeed = 10.0f;
        p->m_maxSize2 = 4.5f;
        p->m_maxSize = 4.5f;
        p->m_heightSpeed = 2.5f;
        // The factor -2 turns the movement round halfway: 2.5 / 55 * -2 is about -0.09 per step,
        // so the speed passes zero after 27.5 steps and ends near -2.5. The wall shoots up and
        // sinks back within its 55 frames.
        p->m_heightAccel = p->m_heightSpeed / static_cast<float>(p->m_duration) * -2.0f;
        p->m_alpha = 160.0f;
        fx::FadeFromPart(*p, 3);
        fx::SetTexture(*p, kRingBlue);
    }
}

void CTesEffect::ProcessRingFountain() {
    if (m_stateCnt % 20 == 0) {
        if (CEffectPrim* p = fx::Launch(*this, 12)) {
            // The ring lasts as long as the effect does. The acceleration below divides by this
            // value, so it must not be 0.
            p->m_duration = m_duration;
            p->m_renderFlag |= 0x200;
            p->m_scale = 2.0f;
            p->m_size = 22.5f;
            p->m_maxSize = 10.0f;
            p->m_angle2 = 90.0f;
            // The matrix is built from m_angle2, which therefore has to be set first.
            p->m_matrix.MakeRotationX(DegreesToRadians(p->m_angle2));
            p->m_scaleSpeed = 1.25f;
            p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration) * -0.5f;
            p->m_alpha = 200.0f;
            fx::FadeFromPart(*p, 2);
            p->InitParts();
            fx::SetTexture(*p, "EFFECT\\RING_YELLOW.TGA");
        }
    }
    // Sparkles come on even frames; the ring's frames are multiples of 20, so on those both are
    // launched.
    if (m_stateCnt % 2 != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 7);
    if (p == nullptr) {
        return;
    }
    // Integer division leaves whole steps: a draw of 80 gives 0 and one of 150 gives 1. The scale
    // is then 1.0 or 1.7 and the angle speed 3 or 6, so wider sparkles also circle faster.
    const int d = Rand(200) / 100;
    p->m_scale = 0.7f * static_cast<float>(d) + 1.0f;
    p->m_duration = 40;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_angleSpeed = static_cast<float>(3 * d + 3);
    // Draws below 60 give a positive speed and draws above 60 a negative one: 0 gives 0.6 and 200
    // gives -1.4.
    p->m_riseSpeed = static_cast<float>(60 - Rand(240)) / 100.0f;
    // The sign is opposite to the speed's, so sparkles moving either way slow down, to half their
    // speed after 40 steps.
    p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) * -0.5f;
    AimSparkle(*p);
    p->m_curSize = 0.2f;
    fx::FadeFromPart(*p, 3);
    fx::SetSprite(*p, kParticle1);
    p->InitParts();
}

void CTesEffect::ProcessRingLoop() {
    // The reset comes before t is read, so the call that finds 145 already runs as frame 0 and
    // starts the next cycle without a gap.
    if (m_stateCnt == kRingLoopCycle) {
        m_stateCnt = 0;
    }
    const int t = m_stateCnt;
    if (t == 0) {
        if (CEffectPrim* p = fx::Launch(*this, 12)) {
            // 158 is 13 more than the cycle, so the old base ring is still there for the first
            // frames of its successor.
            p->m_duration = 158;
            p->m_flags |= 1;
            p->m_scale = 15.0f;
            p->m_posOffset.y = -1.0f;
            p->m_angle2 = 90.0f;
            p->m_alpha = 0.0f;
            p->m_alphaMax = 128.0f;
            p->m_alphaSpeed = p->m_alphaMax / 10.0f;
            fx::FadeFrom(*p, 10);
            p->InitParts();
            fx::SetTexture(*p, kAlphaDown);
        }
    }
    // Launches on frames 0, 28, 56, 84 and 112. The upper limit matters, since 140 is also a
    // multiple of 28 and lies inside the cycle.
    if (t % 28 == 0 && t <= 112) {
        if (CEffectPrim* p = fx::Launch(*this, 12)) {
            p->m_duration = 80;
            p->m_maxSize = 4.0f;
            p->m_angle2 = 90.0f;
            p->m_posOffset.y = -1.0f;
            fx::Pitch(*p, 90.0f);
            p->m_scale = 14.0f;
            // The ring closes inwards: 14 - 80 * 0.15 leaves a scale of 2 at the end of its life.
            p->m_scaleSpeed = -0.15f;
            p->m_alpha = 5.0f;
            p->m_alphaMax = 200.0f;
            p->m_alphaSpeed = 10.0f;
            // The frame and its value are pushed together so that they share an index in the two
            // lists.
            p->m_keyFrames.push_back(20.0f);
            p->m_keyValues.push_back(0.0f);
            fx::FadeFromPart(*p, 5);
            p->InitParts();
            fx::SetTexture(*p, kRingBlue);
        }
    }
    if (t % 10 != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 7);
    if (p == nullptr) {
        return;
    }
    // The integer division again leaves 0 or 1, so the sparkle starts 5 or 5.75 units out.
    p->m_scale = 0.75f * static_cast<float>(Rand(200) / 100) + 5.0f;
    p->m_scaleSpeed = 0.0005f;
    p->m_duration = 130;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_angleSpeed = 2.0f;
    p->m_riseSpeed = -0.2f;
    // Dividing by -1.5 takes away two thirds of the speed over the 130 frames, from -0.2 to about
    // -0.067, so the sparkle never reverses.
    p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) / -1.5f;
    AimSparkle(*p);
    p->m_curSize = 0.7f;
    fx::FadeFromPart(*p, 3);
    fx::SetSprite(*p, kParticle1);
    p->InitParts();
}

void CTesEffect::ProcessPondWater() {
    const int t = m_stateCnt;
    if (t == 0) {
        // Eight panels, 45 degrees apart, close the ring around the pond. A failed launch leaves a
        // gap in it but does not stop the others.
        for (int a = 0; a < 360; a += 45) {
            CEffectPrim* p = fx::Launch(*this, 15);
            if (p == nullptr) {
                continue;
            }
            // Assigned, not OR-ed as in the teleport and the ring loop, so flags set by the launch
            // are replaced.
            p->m_flags = 2;
            p->m_duration = 130;
            fx::Yaw(*p, static_cast<float>(a + 22));
            const C3dVector ahead = fx::Forward(*p, 12.2f);
            p->m_posOffset = C3dVector{ahead.x, ahead.y - 2.0f, ahead.z};
            // a + 112 is a quarter turn beyond the a + 22 used for placing, which sets the panel
            // across its own outward direction. The two constants have to change together.
            p->m_matrix2.MakeRotationY(DegToRad(a + 112));
            p->m_alpha = 120.0f;
            p->m_width = 5.0f;
            p->m_height = 2.7f;
            fx::SetTexture(*p, "effect\\pond_water.bmp");
        }
    }
    if (t % 10 == 0) {
        for (int a = 0; a < 360; a += 45) {
            CEffectPrim* p = fx::Launch(*this, 15);
            if (p == nullptr) {
                continue;
            }
            // With a new set every 10 frames and a life of 30, about three sets overlap, each at a
            // different stage of its fade.
            p->m_duration = 30;
            fx::Yaw(*p, static_cast<float>(a + 22));
            // 13.8 puts these strips just outside the water panels, which stand at 12.2.
            p->m_posOffset = fx::Forward(*p, 13.8f);
            // The quarter turn about Z must come before the turn about Y; in the other order the
            // strips would be tipped about a fixed axis instead of their own.
            p->m_matrix2.MakeRotationZ(DegToRad(90));
            p->m_matrix2.RotateY(DegToRad(a + 112));
            p->m_alpha = 100.0f;
            p->m_fadeOutStart = 0;
            p->m_width = 5.5f;
            p->m_height = 1.0f;
            fx::SetTexture(*p, kAlphaDown);
        }
    }
    if (t % 20 != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 12);
    if (p == nullptr) {
        return;
    }
    // Five frames longer than the launch interval of 20, so each ring overlaps the next.
    p->m_duration = 25;
    p->m_scale = 13.0f;
    p->m_size = 10.0f;
    p->m_curSize = 1.25f;
    p->m_angle2 = 90.0f;
    fx::Pitch(*p, 90.0f);
    p->m_scaleSpeed = 0.25f;
    // 0.25 / 25 is 0.01 per step, so the growth comes to rest just as the ring's life ends.
    p->m_scaleAccel = -(p->m_scaleSpeed / static_cast<float>(p->m_duration));
    p->m_alpha = 100.0f;
    p->m_fadeOutStart = 0;
    p->InitParts();
    fx::SetTexture(*p, "effect\\alpha_center.tga");
}

namespace fx {

void AddGroundRingSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessRingPulse", SlotRingPulse});
    bindings.push_back({"ProcessRingBurst", SlotRingBurst});
    bindings.push_back({"ProcessPortalOpen", SlotPortalOpen});
    bindings.push_back({"ProcessPortalReady", SlotPortalReady});
    bindings.push_back({"ProcessTeleport", SlotTeleport});
    bindings.push_back({"ProcessRingFountain", SlotRingFountain});
    bindings.push_back({"ProcessRingLoop", SlotRingLoop});
    bindings.push_back({"ProcessPondWater", SlotPondWater});
}

} // namespace fx
