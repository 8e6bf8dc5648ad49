// Rings, walls and pillars of light around the owner: opening ring sets, pulsing
// pillars, healing arcs, the vortex aura, tall and rising pillars, a disc pair and
// ripples that start again every hundred ticks.
#include <algorithm>
#include <iterator>
#include <string>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Band;

constexpr const char* kRingWhite = "effect\\ring_white.tga";

// Primitive 31 runs its slow variant when its distance speed is this.
constexpr float kSlowRings = 99.0f;

// The opening ring set: four rings a quarter turn apart, one unit wider each; kind 2
// is shorter and flatter, kind 3 drawn at size 17.
void SetRingSet(CEffectPrim& prim, int kind) {
    const bool flat = kind == 2;
    for (int k = 0; k < 4; ++k) {
        const auto angle = static_cast<std::int16_t>(90 * k);
        const Band row{360, flat ? 15.0f : 25.0f,         angle,
                       0,   static_cast<float>(k) + 1.0f, static_cast<std::int16_t>(flat ? 70 : 80)};
        fx::SetBand(prim.m_scratch[k], row, static_cast<std::int16_t>(kind));
    }
}

// The pulsing pillars at step 0; each step raises the bands by 60 and pulls them in by 2.
constexpr Band kPulsePillars[4] = {
    {360, 100.0f, 180, 100, 1.5f, 90},
    {360, 70.0f, 270, 80, 3.0f, 89},
    {360, 40.0f, 0, 60, 4.0f, 88},
    {360, 15.0f, 90, 40, 5.0f, 87},
};

// The healing arcs: narrower, later and wider by band, with their point heights.
constexpr Band kHealArcs[4] = {
    {90, 8.0f, 0, 0, 3.0f, 90},
    {70, 8.0f, 10, 0, 3.2f, 90},
    {50, 8.0f, 20, 0, 3.4f, 90},
    {30, 8.0f, 30, 0, 3.6f, 90},
};
constexpr float kHealArcPoints[4] = {3.0f, 2.5f, 2.0f, 1.5f};

// The vortex rings of ticks 1 and 2 (full height equal to the radius) and their sizes
// by kind.
constexpr Band kVortexOuter[4] = {
    {360, 2.5f, 270, 0, 2.5f, 53},
    {360, 5.0f, 0, 0, 5.0f, 60},
    {360, 7.5f, 90, 0, 7.5f, 55},
    {360, 10.0f, 180, 0, 10.0f, 50},
};
constexpr Band kVortexInner[4] = {
    {360, 2.7f, 271, 0, 2.7f, 52},
    {360, 5.2f, 1, 0, 5.2f, 59},
    {360, 7.7f, 91, 0, 7.7f, 54},
    {360, 10.2f, 181, 0, 10.2f, 49},
};
constexpr float kVortexOuterSize[2] = {11.0f, 18.0f};
constexpr float kVortexInnerSize[2] = {4.0f, 18.0f};
constexpr int kVortexParticleLife = 70;

// The disc pair's and the ripples' sizes by kind (others 4.0).
constexpr fx::KindValue kDiscSizes[] = {{1, 15.0f}, {2, 17.0f}, {3, 18.0f}};
constexpr fx::KindValue kRippleSizes[] = {{1, 8.0f}, {2, 6.0f}};
// The ripples start 10 ticks apart and fade from tick 100; primitive 63's mode is 4 (slow
// fade, stops after 120 ticks), for the scaled ripples 5 at scale 29 and 1 otherwise.
constexpr int kRipplesApart = 10;
constexpr int kRippleFade = 100;
constexpr int kRippleMode = 4;

// The tall pillars: three thin walls of random start angle, fading past the effect's life.
constexpr Band kTallPillars[3] = {
    {360, 74.0f, 0, 0, 1.3f, 90},
    {360, 77.0f, 0, 0, 1.0f, 90},
    {360, 80.0f, 0, 0, 0.7f, 90},
};

// The rising pillars by kind: size (drawn for kind 10; kind 12 picks one of three),
// alpha, full height of layer 0 and its growth per layer, the first tick (plus a draw)
// and the distance from the effect.
struct PillarVariant {
    int kind;
    fx::DrawnValue size;
    std::int16_t alpha;
    float maxHeight;
    float heightStep;
    int firstTick;
    int tickRange;
    fx::DrawnValue distance;
};
constexpr int kAnyKind = -1;
constexpr PillarVariant kPillarVariants[] = {
    {2, {7.0, 0.0, 0}, 150, 120.0f, 0.0f, 60, 40, {5.0, 0.0, 0}},
    {3, {6.0, 0.0, 0}, 150, 120.0f, 0.0f, 60, 40, {5.0, 0.0, 0}},
    {10, {4.0, 1.0, 5}, 150, 120.0f, 0.0f, 0, 100, {0.0, 1.0, 41}},
    {11, {5.0, 0.0, 0}, 50, 60.0f, 20.0f, 60, 40, {6.0, 0.1, 31}},
    {12, {0.0, 0.0, 0}, 130, 30.0f, 30.0f, 50, 50, {0.0, 1.0, 17}},
    {kAnyKind, {4.0, 0.0, 0}, 150, 120.0f, 0.0f, 60, 40, {5.0, 0.0, 0}},
};
constexpr float kPillarSizes12[3] = {4.0f, 40.0f, 41.0f};

const PillarVariant& PillarVariantOf(int kind, bool withKind12) {
    for (const PillarVariant& variant : kPillarVariants) {
        if (variant.kind == kind && (kind != 12 || withKind12)) {
            return variant;
        }
    }
    return kPillarVariants[std::size(kPillarVariants) - 1];
}

void SetBands(CEffectPrim& prim, const Band (&rows)[4]) {
    for (int k = 0; k < 4; ++k) {
        fx::SetBand(prim.m_scratch[k], rows[k]);
    }
}

bool SlotRingSet(CTesEffect& e, const EffectCall& call) {
    e.EffectRingSet(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotSlowRingSet(CTesEffect& e, const EffectCall& call) {
    e.EffectSlowRingSet(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotPulsePillars(CTesEffect& e, const EffectCall& call) {
    e.EffectPulsePillars(fx::TextArg(call, 0), static_cast<std::int16_t>(std::atoi(fx::TextArg(call, 1))));
    return true;
}
bool SlotHealArcs(CTesEffect& e, const EffectCall&) {
    e.EffectHealArcs();
    return true;
}
bool SlotVortexAura(CTesEffect& e, const EffectCall& call) {
    e.EffectVortexAura(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotTallPillars(CTesEffect& e, const EffectCall& call) {
    e.EffectTallPillars(fx::TextArg(call, 0));
    return true;
}
bool SlotDiscPair(CTesEffect& e, const EffectCall& call) {
    e.EffectDiscPair(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotRisingPillars(CTesEffect& e, const EffectCall& call) {
    e.EffectRisingPillars(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotRisingPillarsTargeted(CTesEffect& e, const EffectCall& call) {
    e.EffectRisingPillarsTargeted(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotRipples(CTesEffect& e, const EffectCall& call) {
    e.EffectRipples(fx::CharArg(call, 0));
    return true;
}
// The scaled ripples come last in their entry, whose text names a file by a "where"
// clause: their scale is the number after the last "; " before it.
int RippleScale(const EffectCall& call) {
    if (!call.args.empty()) {
        return fx::CharArg(call, 0);
    }
    const std::string calls = call.text.substr(0, call.text.find(" where "));
    const std::size_t last = calls.rfind("; ");
    return static_cast<signed char>(std::atoi(calls.c_str() + (last == std::string::npos ? 0 : last + 2)));
}

bool SlotRipplesScaled(CTesEffect& e, const EffectCall& call) {
    e.EffectRipplesScaled(RippleScale(call));
    return true;
}

// Four thin pillars at random places around the effect, rising one after another;
// `towards` is kept in each layer's last point (the targeted ones' offset to the target).
void LaunchRisingPillars(CTesEffect& effect, const char* texture, int kind, bool withKind12, const C3dVector& towards) {
    const PillarVariant& variant = PillarVariantOf(kind, withKind12);
    float size = 0.0f;
    if (variant.kind == 12) {
        const int pick = fx::Rand(3);
        size = kPillarSizes12[pick];
    } else {
        size = fx::DrawValue(variant.size);
    }
    CEffectPrim* prim = fx::LaunchSized(effect, 137, texture, size);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const int late = fx::Rand(variant.tickRange);
        const float distance = fx::DrawValue(variant.distance);
        const int a = fx::Rand(360);
        const int thin = fx::Rand(11);
        const float maxHeight = variant.maxHeight + variant.heightStep * static_cast<float>(k);
        const auto radius = static_cast<float>(thin * 0.015 + 0.15);
        PrimScratch& layer = prim->m_scratch[k];
        fx::SetBand(layer, Band{360, maxHeight, static_cast<std::int16_t>(90 * k), variant.alpha, radius, 90});
        layer.tick = variant.firstTick + late;
        layer.points[0].x = CosDeg(a) * distance;
        layer.points[0].z = SinDeg(a) * distance;
        layer.points[3] = towards;
    }
}

} // namespace

void CTesEffect::EffectRingSet(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (CEffectPrim* prim = fx::LaunchSized(*this, 31, texture, kind == 3 ? 17.0f : 0.0f)) {
        SetRingSet(*prim, kind);
    }
}

void CTesEffect::EffectSlowRingSet(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (CEffectPrim* prim = fx::LaunchSized(*this, 31, texture, 0.0f)) {
        SetRingSet(*prim, 0);
        for (PrimScratch& layer : prim->m_scratch) {
            layer.param = static_cast<std::int16_t>(kind);
        }
        prim->m_distSpeed = kSlowRings;
    }
}

void CTesEffect::EffectPulsePillars(const char* texture, int step) {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundAtEffect(*this, "effect\\EF_Teleportation.wav");
    CEffectPrim* prim = fx::LaunchSized(*this, 57, texture, 4.0f);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        Band row = kPulsePillars[k];
        row.maxHeight += 60.0f * static_cast<float>(step);
        row.radius -= 2.0f * static_cast<float>(step);
        PrimScratch& layer = prim->m_scratch[k];
        fx::SetBand(layer, row);
        // The primitive reads the pillar's height back as a signed byte: kept within it.
        const int height = std::clamp(fx::ToInt(row.maxHeight), -128, 127);
        layer.flags[1] = static_cast<std::uint8_t>(static_cast<std::int8_t>(height));
    }
}

void CTesEffect::EffectHealArcs() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (CEffectPrim* prim = fx::LaunchSized(*this, 62, "effect\\cloud11.tga", 4.0f)) {
        SetBands(*prim, kHealArcs);
        for (int k = 0; k < 4; ++k) {
            std::fill(std::begin(prim->m_scratch[k].values), std::end(prim->m_scratch[k].values), kHealArcPoints[k]);
        }
    }
    fx::SoundAtEffect(*this, "_heal_effect.wav");
}

void CTesEffect::EffectVortexAura(const char* texture, int kind) {
    // Starts over instead of ending: the particles keep coming while the owner lives.
    fx::ApplyRestart(*this, false);
    const int t = m_stateCnt;
    const int big = kind == 1 ? 1 : 0;
    if (t == 1) {
        fx::FollowOwner(*this);
        if (CEffectPrim* prim = fx::LaunchSized(*this, 65, texture, kVortexOuterSize[big])) {
            SetBands(*prim, kVortexOuter);
        }
    }
    if (t == 2) {
        if (CEffectPrim* prim = fx::LaunchSized(*this, 65, texture, kVortexInnerSize[big])) {
            SetBands(*prim, kVortexInner);
        }
    }
    if (t == 0) {
        // The ground glow, for as long as the effect lasts.
        if (CEffectPrim* glow = fx::Launch(*this, 12)) {
            glow->m_duration = fx::kEndlessDuration;
            glow->m_flags |= 0x1;
            glow->m_scale = 15.0f;
            glow->m_posOffset.y -= 1.5f;
            glow->m_angle2 = 90.0f;
            glow->m_alpha = 0.0f;
            glow->m_alphaMax = 128.0f;
            glow->m_alphaSpeed = 12.8f;
            fx::FadeFrom(*glow, 10);
            glow->InitParts();
            fx::SetTexture(*glow, "effect\\alpha_down.tga");
        }
    }
    if (t % 10 != 0) {
        return;
    }
    // A sprite particle circling the owner at about five units while it rises.
    CEffectPrim* p = fx::Launch(*this, 7);
    if (p == nullptr) {
        return;
    }
    p->m_duration = kVortexParticleLife;
    const int reach = fx::Rand(200);
    p->m_scale = static_cast<float>(4.5 + (reach / 100) * 0.75);
    p->m_scaleSpeed = 0.0005f;
    const int heading = fx::Rand(360);
    p->m_angle = static_cast<float>(heading);
    const int turn = fx::Rand(11);
    const int sign = fx::Rand(2);
    p->m_angleSpeed = static_cast<float>(sign == 0 ? 2.5 - turn * 0.1 : turn * 0.1 - 2.5);
    p->m_riseSpeed = -0.3f;
    p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) / -1.5f;
    fx::Yaw(*p, p->m_angle);
    p->m_posOffset = fx::Forward(*p, p->m_scale);
    p->m_curSize = 0.7f;
    fx::FadeFromPart(*p, 3);
    fx::SetSprite(*p, FX_SPRITE_DIR "particle1");
    p->InitParts();
}

void CTesEffect::EffectTallPillars(const char* texture) {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* prim = fx::LaunchSized(*this, 60, texture, 16.0f);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        Band row = kTallPillars[k];
        const int angle = fx::Rand(360);
        row.spin = static_cast<std::int16_t>(angle);
        fx::SetBand(prim->m_scratch[k], row, 3080);
    }
    fx::SwitchOffLayers(*prim, 3);
}

void CTesEffect::EffectDiscPair(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    const float size = fx::ByKind(kDiscSizes, kind, 4.0f);
    CEffectPrim* prim = fx::LaunchSized(*this, 161, texture, size);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 2; ++k) {
        PrimScratch& disc = prim->m_scratch[k];
        disc.kind = 1;
        disc.radius = kind == 3 ? 24.0f : 15.0f;
        disc.tick = 0;
        disc.tilt = static_cast<std::int16_t>(180 * k);
        disc.alpha = 200;
        disc.values[0] = -1.0f;
    }
    fx::SwitchOffLayers(*prim, 2);
}

void CTesEffect::EffectRisingPillars(const char* texture, int kind) {
    if (m_stateCnt != 0) {
        return;
    }
    fx::FollowOwner(*this);
    LaunchRisingPillars(*this, texture, kind, true, C3dVector{0.0f, 0.0f, 0.0f});
}

void CTesEffect::EffectRisingPillarsTargeted(const char* texture, int kind) {
    if (m_stateCnt != 0) {
        return;
    }
    fx::FollowOwner(*this);
    LaunchRisingPillars(*this, texture, kind, false, fx::Minus(m_targetPos, m_pos));
}

void CTesEffect::EffectRipples(int kind) {
    if (m_stateCnt % 100 != 0) {
        return;
    }
    fx::LaunchRipples(*this, kRingWhite, fx::ByKind(kRippleSizes, kind, 4.0f), kRipplesApart, kRippleFade, kRippleMode);
}

void CTesEffect::EffectRipplesScaled(int scale) {
    if (m_stateCnt % 100 != 0) {
        return;
    }
    const int mode = scale == 29 ? 5 : 1;
    fx::LaunchRipples(*this, kRingWhite, static_cast<float>(scale), kRipplesApart, kRippleFade, mode);
}

namespace fx {

void AddRingWallSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 223", SlotRingSet});
    bindings.push_back({"routine 261", SlotSlowRingSet});
    bindings.push_back({"routine 304", SlotPulsePillars});
    bindings.push_back({"routine 224", SlotHealArcs});
    bindings.push_back({"routine 321", SlotVortexAura});
    bindings.push_back({"routine 884", SlotTallPillars});
    bindings.push_back({"routine 831b", SlotDiscPair});
    bindings.push_back({"routine 718", SlotRisingPillars});
    bindings.push_back({"routine 804b", SlotRisingPillarsTargeted});
    bindings.push_back({"routine 822", SlotRipples});
    bindings.push_back({"routine 1569", SlotRipplesScaled});
}

} // namespace fx
