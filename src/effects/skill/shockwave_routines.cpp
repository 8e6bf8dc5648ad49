// Shockwaves: on each of their first frames the routines launch a disc primitive whose
// four layers are discs turned a further fixed step, so that the frames together make
// a ball of discs around the owner.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

// One disc primitive's layers: primitive, size, wrap length, alpha, the second value of
// the shrinking size, and the scroll step and extra value of primitive 166.
struct DiscRow {
    int primId;
    float radius;
    // Copied into the layer's height field.
    float maxHeight;
    std::int16_t alpha;
    // When false, values[1] of the layer keeps whatever the launch left there.
    bool setsFrameIndex;
    // This and scrollExtra are copied for primitive 166 alone; in the other rows they have no
    // effect.
    float scrollStep;
    float scrollExtra;
};

// Frames, layers and step belong together: 3 frames x 4 discs x 30 degrees gives tilts 0 to 330
// with no gap or repeat. Changing one of them alone leaves the ball uneven.
constexpr int kDiscFrames = 3;
// Two frames of four discs at 45 degrees give tilts 0 to 315, again one full turn.
constexpr int kDoubleFrames = 2;
constexpr int kDiscTiltStep = 30;
constexpr int kDoubleTiltStep = 45;
constexpr float kDiscDepth = -5.0f;

constexpr DiscRow kSmall{163, 50.0f, 0.0f, 255, true, 0.0f, 0.0f};
constexpr DiscRow kTall{164, 100.0f, 15.0f, 255, true, 0.0f, 0.0f};
constexpr DiscRow kGrow{165, 0.0f, 15.0f, 0, true, 0.0f, 0.0f};
constexpr DiscRow kFlash{162, 100.0f, 0.0f, 255, false, 0.0f, 0.0f};
constexpr DiscRow kDoubleInner{166, 6.0f, 0.0f, 205, true, 0.01f, 0.0f};
constexpr DiscRow kDoubleOuter{166, 10.5f, 0.0f, 255, true, 0.015f, 1.0f};

// Four discs turned (4f + k) x step on frame f.
void LaunchDiscs(CTesEffect& effect, const char* texture, const DiscRow& row, int tiltStep) {
    CEffectPrim* prim = fx::LaunchStandard(effect, row.primId, texture);
    if (prim == nullptr) {
        return;
    }
    // The layers are switched off before the loop, which then turns on the four it fills by
    // setting kind to 1. The other way round would undo the loop's work.
    fx::SwitchOffLayers(*prim, 0);
    const int f = effect.m_stateCnt;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& disc = prim->m_scratch[k];
        disc.kind = 1;
        disc.tick = 0;
        disc.radius = row.radius;
        disc.height = row.maxHeight;
        disc.alpha = row.alpha;
        disc.tilt = static_cast<std::int16_t>((4 * f + k) * tiltStep);
        disc.angle = 0;
        disc.values[0] = kDiscDepth;
        if (row.setsFrameIndex) {
            disc.values[1] = 0.0f;
        }
        // This test and the next go by primitive number, not by row, so a new row that reuses one
        // of these numbers gets the same extra values. Both double rows share 166 and pass the
        // second test.
        if (row.primId == kGrow.primId) {
            disc.values[10] = 0.0f;
        }
        if (row.primId == kDoubleInner.primId) {
            disc.values[2] = row.scrollStep;
            disc.values[3] = row.scrollExtra;
            disc.values[9] = 0.0f;
        }
    }
}

void DiscBall(CTesEffect& effect, const char* texture, const DiscRow& row) {
    // Following comes before the frame test, so the effect keeps up with its owner after the last
    // disc has been launched.
    fx::FollowOwner(effect);
    if (effect.m_stateCnt < kDiscFrames) {
        LaunchDiscs(effect, texture, row, kDiscTiltStep);
    }
}

bool SlotShockwaveSmall(CTesEffect& e, const EffectCall& c) {
    e.EffectShockwaveSmall(fx::TextArg(c, 0));
    return true;
}
bool SlotShockwaveTall(CTesEffect& e, const EffectCall& c) {
    e.EffectShockwaveTall(fx::TextArg(c, 0));
    return true;
}
bool SlotShockwaveGrow(CTesEffect& e, const EffectCall& c) {
    e.EffectShockwaveGrow(fx::TextArg(c, 0));
    return true;
}
bool SlotShockwaveFlash(CTesEffect& e, const EffectCall& c) {
    e.EffectShockwaveFlash(fx::TextArg(c, 0));
    return true;
}
bool SlotShockwaveDouble(CTesEffect& e, const EffectCall& c) {
    e.EffectShockwaveDouble(fx::TextArg(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectShockwaveSmall(const char* texture) { DiscBall(*this, texture, kSmall); }
void CTesEffect::EffectShockwaveTall(const char* texture) { DiscBall(*this, texture, kTall); }
void CTesEffect::EffectShockwaveGrow(const char* texture) { DiscBall(*this, texture, kGrow); }
void CTesEffect::EffectShockwaveFlash(const char* texture) { DiscBall(*this, texture, kFlash); }

void CTesEffect::EffectShockwaveDouble(const char* texture) {
    fx::FollowOwner(*this);
    if (m_stateCnt < kDoubleFrames) {
        // Both shells use the same texture and tilts, so their discs line up; they differ in size,
        // alpha and scroll values. If one launch fails, the other is still made.
        LaunchDiscs(*this, texture, kDoubleInner, kDoubleTiltStep);
        LaunchDiscs(*this, texture, kDoubleOuter, kDoubleTiltStep);
    }
}

namespace fx {

// The bindings are appended, so entries already in the list are kept. The text is the name under
// which a slot is bound and has to match its caller's spelling.
void AddShockwaveSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 896", SlotShockwaveSmall});
    bindings.push_back({"routine 897", SlotShockwaveTall});
    bindings.push_back({"routine 898", SlotShockwaveGrow});
    bindings.push_back({"routine 895", SlotShockwaveFlash});
    bindings.push_back({"routine 900", SlotShockwaveDouble});
}

} // namespace fx
