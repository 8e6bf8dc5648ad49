// Ice and glass: upright ice crystals (primitive 9) in a burst, along a trail walking to
// the target and in a wall of three blocks, flat shards with smoke (primitives 2 and 0),
// and a glass wall of four panels (primitive 15).
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

// Launches ice and glass primitives with randomly drawn sizes and angles. The burst, the wall and
// the glass panels are set up once on tick 0, the shatter adds a second puff of smoke on tick 7,
// and the trail lays one crystal per call until it arrives. The trail carries its progress between
// calls in m_travelOffset, m_stepVec and m_isArrived, so its tick 0 setup must come before the
// later steps. Burst and trail crystals share one finishing helper, which needs the duration set
// beforehand.
constexpr const char* kIce = "effect\\ice.tga";
constexpr float kTrailReach = 2.5f;

// Converts before dividing, so a whole-number draw keeps its fraction: 73 over 10 gives 7.3, not
// 7.
float Frac(int value, float divisor) { return static_cast<float>(value) / divisor; }

// The crystal's heading and tilt as drawn, its matrices and the fields that follow them;
// `alpha` (when not negative) goes in after m_randPeriod.
void FinishCrystal(CEffectPrim& p, int tiltRange, int tiltBase, float alpha = -1.0f) {
    p.m_angle = static_cast<float>(Rand(360));
    p.m_angle2 = static_cast<float>(Rand(tiltRange) + tiltBase);
    fx::Pitch(p, p.m_angle2);
    fx::ThenYaw(p, p.m_angle);
    // The copy must follow both turns, or it would miss the tilt or the heading.
    p.m_matrix2 = p.m_matrix;
    p.m_dist = 3.0f;
    // The total change is twice the distance speed: 3 over a life of 40 gives -0.15 a step, which
    // reaches zero after 20 steps and is negative from there on. m_duration must already be set
    // and not be 0.
    p.m_distSpeed = p.m_dist / static_cast<float>(p.m_duration) * -2.0f;
    p.m_randPeriod = 20;
    if (alpha >= 0.0f) {
        p.m_alpha = alpha;
    }
    fx::FadeFrom(p, 10);
    fx::SetTexture(p, kIce);
}

void TrailCrystal(CTesEffect& effect, int variant) {
    CEffectPrim* p = fx::Launch(effect, 9);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    p->m_flags |= 1;
    p->m_scratch[0].flags[0] = static_cast<std::uint8_t>(variant == 3 ? 3 : 0);
    // One heading serves both sine and cosine, which puts the crystal on a circle around the trail
    // point. A second draw of 5 gives a radius of 1.0.
    const int g = Rand(360);
    const int h = Rand(10);
    const float o = Frac(h + 5, 10.0f);
    p->m_posOffset = fx::Plus(C3dVector{SinDeg(g) * o, 30.0f, -CosDeg(g) * o}, effect.m_travelOffset);
    p->m_curSize = Frac(Rand(40) + 60, 100.0f);
    p->m_height = Frac(Rand(30) + 150, 10.0f);
    FinishCrystal(*p, 30, 75);
}

// A panel of the glass wall at `at` (through the wall's turn) facing `angle`.
void GlassPanel(CTesEffect& effect, const C3dMatrix& turn, C3dVector at, int angle, float width) {
    CEffectPrim* p = fx::Launch(effect, 15);
    if (p == nullptr) {
        return;
    }
    p->m_duration = effect.m_duration;
    // A plain assignment, unlike the |= used for the crystals: flags set by the launch are
    // replaced.
    p->m_flags = 40;
    p->m_flipPeriod = 50;
    // The wall's turn moves only the panel's place; its facing has to be passed separately in
    // angle.
    p->m_posOffset = turn.TransformPoint(at);
    p->m_angle = static_cast<float>(angle);
    p->m_width = width;
    p->m_height = 40.0f;
    p->m_heightSpeed = 0.25f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 180.0f;
    p->m_alphaSpeed = p->m_alphaMax / 6.0f;
    fx::FadeFrom(*p, 6);
    fx::SetTexture(*p, "effect\\ring_blue.tga");
}

bool SlotIceBurst(CTesEffect& e, const EffectCall&) {
    e.ProcessIceBurst();
    return true;
}
bool SlotIceTrail(CTesEffect& e, const EffectCall& call) {
    e.ProcessIceTrail(fx::CallInt(call));
    return true;
}
bool SlotIceWall(CTesEffect& e, const EffectCall&) {
    e.ProcessIceWall();
    return true;
}
bool SlotIceShatter(CTesEffect& e, const EffectCall&) {
    e.ProcessIceShatter();
    return true;
}
// Hands on the routine's own result, where the other slots return a fixed true.
bool SlotGlassWall(CTesEffect& e, const EffectCall&) { return e.ProcessGlassWall(); }

} // namespace

// Walks from the effect's position towards m_targetPos. Reduced effects skip the whole trail, its
// setup included.
void CTesEffect::ProcessIceTrail(int variant) {
    if (fx::ReducedEffects() != 0) {
        return;
    }
    if (m_stateCnt == 0) {
        LookAt(m_targetPos.x, m_targetPos.z);
        C3dMatrix turn;
        // The cast drops the fraction, so the walk runs along a whole degree: 30.7 becomes -30.
        turn.MakeRotationY(DegToRad(static_cast<int>(-CRenderObject::m_angle)));
        m_stepVec = turn.TransformPoint(C3dVector{0.0f, 0.0f, 5.0f});
        // The first crystal lies 5 units out, and m_stepVec is then reused for steps of 2. From a
        // zero offset and with a target 10 units straight ahead, crystals fall at 5, 7 and 9, and
        // the third is within the reach of 2.5.
        m_travelOffset = fx::Minus(m_travelOffset, m_stepVec);
        m_stepVec = turn.TransformPoint(C3dVector{0.0f, 0.0f, 2.0f});
    }
    if (m_isArrived != 0) {
        return;
    }
    // m_pos is moved only for the distance test. Without putting it back, the growing offset would
    // be added on top of itself at each call.
    const C3dVector home = m_pos;
    m_pos = fx::Plus(m_pos, m_travelOffset);
    if (DistanceTo(m_targetPos.x, m_targetPos.z) <= kTrailReach) {
        m_isArrived = 1;
    }
    m_pos = home;
    // Runs after the arrival test, so the arriving step still lays its crystal; the next call
    // returns early.
    TrailCrystal(*this, variant);
    m_travelOffset = fx::Minus(m_travelOffset, m_stepVec);
}

void CTesEffect::ProcessIceBurst() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_IceLance2.wav");
    for (int i = 0; i < 8; ++i) {
        CEffectPrim* p = fx::Launch(*this, 9);
        // A failed launch costs one crystal, not the rest of the burst.
        if (p == nullptr) {
            continue;
        }
        p->m_duration = 40;
        p->m_flags |= 1;
        const int g = Rand(360);
        const int d = Rand(4);
        const float h = Frac(d + 1, 10.0f);
        p->m_posOffset = C3dVector{SinDeg(g) * h, 30.0f, -CosDeg(g) * h};
        p->m_curSize = Frac(Rand(250) + 100, 100.0f);
        p->m_height = Frac(Rand(100) + 200, 10.0f);
        FinishCrystal(*p, 20, 80, 200.0f);
    }
}

void CTesEffect::ProcessIceWall() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\wizard_icewall.wav");
    // Overwrites the effect's life to match the 9999 given to each block.
    m_duration = 9999;
    for (int i = -2; i <= 2; i += 2) {
        CEffectPrim* p = fx::Launch(*this, 9);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = 9999;
        p->m_flags |= 1;
        const int g = Rand(360);
        // The middle block has i = 0 and stays at the centre. The outer ones move along z by up to
        // 2 units: i = -2 with a heading of 60 gives 1.0.
        p->m_posOffset = C3dVector{0.0f, 30.0f, static_cast<float>(-i) * CosDeg(g)};
        p->m_curSize = 2.5f;
        p->m_height = Frac(Rand(100) + 300, 10.0f);
        p->m_angle = static_cast<float>(Rand(360));
        p->m_angle2 = static_cast<float>(Rand(6) + 87);
        p->m_randPeriod = 20;
        p->m_alpha = 200.0f;
        fx::Pitch(*p, p->m_angle2);
        fx::ThenYaw(*p, p->m_angle);
        p->m_matrix2 = p->m_matrix;
        p->m_dist = 3.0f;
        // Divides by a fixed 40, not by the duration, which gives the same -0.15 as the burst
        // crystals; 9999 would leave almost no change.
        p->m_distSpeed = p->m_dist / 40.0f * -2.0f;
        fx::FadeFrom(*p, 10);
        fx::SetTexture(*p, kIce);
    }
}

void CTesEffect::ProcessIceShatter() {
    if (m_stateCnt == 0) {
        for (int i = 0; i < 9; ++i) {
            const int b = 40 * i;
            CEffectPrim* p = fx::Launch(*this, 2);
            if (p == nullptr) {
                continue;
            }
            p->m_duration = 15;
            // Spreads each heading around its 40 degree place: i = 2 with a draw of 20 gives 80 -
            // 15 + 20 = 85.
            const int f = b - 15 + Rand(60);
            p->m_angle3 = static_cast<float>(f);
            p->m_angle = static_cast<float>(f);
            float w = 12.8f;
            // Shards 0, 3 and 6 are the large ones; the six between them are shorter, thinner and
            // start with a smaller distance speed.
            if (i % 3 != 0) {
                p->m_height = static_cast<float>(Rand(5) + 45);
                p->m_width = 4.0f;
                w = 4.8f;
            } else {
                p->m_height = static_cast<float>(Rand(10) + 100);
                p->m_width = 10.0f;
            }
            // The division is between integers, so a draw of 37 adds 3, not 3.7, and a large shard
            // gets 15.8.
            p->m_dist = static_cast<float>(Rand(45) / 10) + w;
            p->m_distSpeed = -(p->m_dist / static_cast<float>(p->m_duration)) / 1.5f;
            const int u = Rand(5);
            // The start points lie on an upright circle in x and y, centred 20 units up, since
            // negative y is up.
            p->m_posOffset.x = SinDeg(b) * static_cast<float>(u);
            p->m_posOffset.y = -(CosDeg(b) * static_cast<float>(u)) - 20.0f;
            fx::Pitch(*p, p->m_angle2);
            fx::ThenYaw(*p, p->m_angle);
            p->m_matrix2 = p->m_matrix;
            p->m_randPeriod = 20;
            p->m_alpha = 200.0f;
            fx::FadeFrom(*p, 10);
            fx::SetTexture(*p, kIce);
        }
    }
    // Stays ahead of the tick test so that it runs on each call, not just on the two smoke ticks.
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0 && m_stateCnt != 7) {
        return;
    }
    CEffectPrim* smoke = fx::Launch(*this, 0);
    if (smoke == nullptr) {
        return;
    }
    smoke->m_duration = 25;
    smoke->m_dist = 0.85f;
    smoke->m_angle = static_cast<float>(Rand(40) - 20);
    smoke->m_width = 1.0f;
    smoke->m_height = 1.0f;
    smoke->m_switchD = 0.5f;
    smoke->m_switchE = 0.5f;
    smoke->m_heightSpeed = 6.0f;
    smoke->m_widthSpeed = 6.0f;
    smoke->m_switchFrame = 10;
    fx::FadeFromPart(*smoke, 3);
    fx::SetTexture(*smoke, "effect\\smoke.tga");
    smoke->m_scratch[0].kind = 0;
}

bool CTesEffect::ProcessGlassWall() {
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_GlassWall.wav");
        const int c = fx::OwnerFacing(*this);
        C3dMatrix turn;
        turn.MakeRotationY(DegToRad(c));
        // The second pair stands at right angles to the first. Each pair's offset is the other
        // pair's width, 2.6 against 3.0, so the four panels enclose the centre.
        const int e = c + 90;
        for (int n = 1; n >= -1; n -= 2) {
            const auto side = static_cast<float>(n);
            GlassPanel(*this, turn, C3dVector{0.0f, 0.0f, 2.6f * side}, e, 3.0f);
            GlassPanel(*this, turn, C3dVector{3.0f * side, 0.0f, 0.0f}, c, 2.6f);
        }
    }
    ProcessStrAnim(0.0f, -80.0f, 0.0f);
    // False on the tick that equals m_duration and true on any other.
    return m_stateCnt != m_duration;
}

namespace fx {

void AddIceWallSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessIceBurst", SlotIceBurst});
    bindings.push_back({"ProcessIceTrail", SlotIceTrail});
    bindings.push_back({"ProcessIceWall", SlotIceWall});
    bindings.push_back({"ProcessIceShatter", SlotIceShatter});
    bindings.push_back({"ProcessGlassWall", SlotGlassWall});
}

} // namespace fx
