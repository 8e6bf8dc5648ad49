// Streaks: bundles of glowing streaks shot from the owner towards the target, four per
// streak primitive (69), one primitive on each of the first few frames.
#include <cmath>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kStreakPrim = 69;

constexpr const char* kAlphaCenter = "effect\\alpha_center.tga";
constexpr const char* kCloud = "effect\\cloud11.tga";
constexpr const char* kHit2 = "effect\\EF_hit2.wav";
constexpr const char* kHit4 = "effect\\EF_hit4.wav";

// A wave the routine plays itself on a frame.
struct StreakSound {
    int frame;
    // Null marks an unused place in the list of three; RunStreaks skips it.
    const char* wave;
};

// One streak kind. Drawn values are base + step x (rand() % range), a range of 0 draws
// nothing; the draws run in the order of the members: delay, start x and z (the jitter),
// set-back, maxHeight, heights[0], length.
struct StreakKind {
    int frames; // one primitive on each frame below this
    const char* texture;
    fx::DrawnValue delay;
    fx::DrawnValue jitter;
    fx::DrawnValue setBack;
    fx::DrawnValue thickness; // maxHeight
    fx::DrawnValue spread;    // heights[0]
    fx::DrawnValue length;    // radius, past the target distance when `reachesTarget`
    bool reachesTarget;
    float mode; // heights[4]
    StreakSound sounds[3];
};

// Four primitives of four streaks, 16 in all. Delays run from -45 down to -64 and the start is
// scattered by -4 to 3.92 on each axis.
constexpr StreakKind kShot = {
    4,
    kAlphaCenter,
    {-45.0, -1.0, 20},
    {-4.0, 0.08, 100},
    {0.0, 0.15, 100},
    {0.05, 0.0, 0},
    {8.0, 0.04, 100},
    {0.0, 0.6, 100},
    true,
    2.0f,
    {},
};
// Nine primitives, 36 streaks, with delays spread widely from -30 to -139. Thickness varies here,
// from 0.02 to 0.1, while the other kinds keep it fixed.
constexpr StreakKind kVolley = {
    9,
    kAlphaCenter,
    {-30.0, -1.0, 110},
    {-4.0, 0.08, 100},
    {0.0, 0.15, 100},
    {0.02, 0.008, 11},
    {4.0, 0.06, 100},
    {0.0, 0.3, 100},
    true,
    3.0f,
    {},
};
// Does not add the target distance, so the length is 20 to 39.8 however far away the target is. It
// is the only kind with three sounds.
constexpr StreakKind kDust = {
    2,
    kCloud,
    {0.0, -1.0, 20},
    {-3.0, 0.06, 100},
    {0.0, 0.15, 100},
    {0.25, 0.0, 0},
    {8.0, 0.04, 100},
    {20.0, 0.2, 100},
    false,
    0.0f,
    {{10, kHit2}, {20, kHit4}, {30, kHit2}},
};
// Has the same drawn values as kDust; only the mode and the missing third sound differ.
constexpr StreakKind kDustShort = {
    2,
    kCloud,
    {0.0, -1.0, 20},
    {-3.0, 0.06, 100},
    {0.0, 0.15, 100},
    {0.25, 0.0, 0},
    {8.0, 0.04, 100},
    {20.0, 0.2, 100},
    false,
    4.0f,
    {{10, kHit2}, {20, kHit4}, {}},
};
// The set-back has a range of 0, so each streak starts exactly 100 behind its scattered place, and
// the length is 100 to 149.5.
constexpr StreakKind kDustLong = {
    2,
    kCloud,
    {0.0, -1.0, 20},
    {-15.0, 0.3, 100},
    {100.0, 0.0, 0},
    {0.25, 0.0, 0},
    {8.0, 0.04, 100},
    {100.0, 0.5, 100},
    false,
    5.0f,
    {{10, kHit2}, {20, kHit4}, {}},
};

// Four streaks from around the effect's place towards the target point.
void LaunchStreaks(CTesEffect& effect, const StreakKind& kind) {
    CEffectPrim* prim = fx::LaunchStandard(effect, kStreakPrim, kind.texture);
    // With no primitive this frame's four streaks are simply left out; later frames still try
    // their own.
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_offset = effect.m_targetPos;
    const float dx = effect.m_targetPos.x - effect.m_pos.x;
    const float dz = effect.m_targetPos.z - effect.m_pos.z;
    // Measured on the ground plane, height ignored. An offset of 30 and 40 gives 50, which makes a
    // kShot streak 50 to 109.4 long.
    const float distance = kind.reachesTarget ? std::sqrt(dx * dx + dz * dz) : 0.0f;
    // Each streak makes its own draws, and their order is part of the behaviour: swapping two
    // lines gives different streaks from the same random sequence.
    for (PrimScratch& streak : prim->m_scratch) {
        streak.kind = 1;
        streak.tick = static_cast<std::int32_t>(fx::DrawValue(kind.delay));
        // Must come before the set-back below, which uses the angle. It is taken from the
        // unscattered places, so the four streaks run parallel.
        AngleFromVectorByTable(dx, dz, &streak.angle);
        streak.alpha = 0;
        C3dVector start = effect.m_pos;
        start.x += fx::DrawValue(kind.jitter);
        start.z += fx::DrawValue(kind.jitter);
        streak.values[1] = fx::DrawValue(kind.setBack);
        // Moves the start backwards along the flight line, away from the target.
        start.x -= CosDeg(streak.angle) * streak.values[1];
        start.z -= SinDeg(streak.angle) * streak.values[1];
        // Both points begin at the same place, so the streak has no extent between them at launch.
        streak.points[0] = start;
        streak.points[1] = start;
        streak.height = fx::DrawValue(kind.thickness);
        streak.values[0] = fx::DrawValue(kind.spread);
        streak.radius = fx::DrawValue(kind.length) + distance;
        streak.values[4] = kind.mode;
    }
}

// Runs once per step of the effect. The owner is followed first, so that sounds and new streaks
// use the effect's updated position.
void RunStreaks(CTesEffect& effect, const StreakKind& kind) {
    fx::FollowOwner(effect);
    for (const StreakSound& sound : kind.sounds) {
        if (sound.wave != nullptr && fx::AtFrame(effect, sound.frame)) {
            fx::SoundAtEffect(effect, sound.wave);
        }
    }
    // Launches again on each frame below the limit, so the streaks come in a short burst and not
    // all at once.
    if (fx::BeforeFrame(effect, kind.frames)) {
        LaunchStreaks(effect, kind);
    }
}

// The Effect... routines return nothing, so these slots answer true each time and do not signal an
// end themselves.
bool SlotShotStreaks(CTesEffect& e, const EffectCall&) {
    e.EffectShotStreaks();
    return true;
}
bool SlotVolleyStreaks(CTesEffect& e, const EffectCall&) {
    e.EffectVolleyStreaks();
    return true;
}
bool SlotDustStreaks(CTesEffect& e, const EffectCall&) {
    e.EffectDustStreaks();
    return true;
}
bool SlotDustStreaksShort(CTesEffect& e, const EffectCall&) {
    e.EffectDustStreaksShort();
    return true;
}
bool SlotDustStreaksLong(CTesEffect& e, const EffectCall&) {
    e.EffectDustStreaksLong();
    return true;
}

} // namespace

void CTesEffect::EffectShotStreaks() { RunStreaks(*this, kShot); }
void CTesEffect::EffectVolleyStreaks() { RunStreaks(*this, kVolley); }
void CTesEffect::EffectDustStreaks() { RunStreaks(*this, kDust); }
void CTesEffect::EffectDustStreaksShort() { RunStreaks(*this, kDustShort); }
void CTesEffect::EffectDustStreaksLong() { RunStreaks(*this, kDustLong); }

namespace fx {

// Adds to the end of the list and keeps what is there. The "routine N" strings are the lookup
// names, so they must stay exactly as the effects refer to them.
void AddStreakSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 388", SlotShotStreaks});
    bindings.push_back({"routine 393", SlotVolleyStreaks});
    bindings.push_back({"routine 329", SlotDustStreaks});
    bindings.push_back({"routine 892", SlotDustStreaksShort});
    bindings.push_back({"routine 1030", SlotDustStreaksLong});
}

} // namespace fx
