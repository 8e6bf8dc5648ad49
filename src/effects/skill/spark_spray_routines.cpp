// Spark sprays: four sparks per primitive thrown out of the owner along arcs, each with a
// short trail, launched one primitive per frame over a short window; and the coloured
// sparks. Every routine follows its owner on each call.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr const char* kSparkTexture = "effect\\white02.bmp";
constexpr int kArcPrim = 100;
constexpr int kStarPrim = 70;
constexpr int kColorSparkPrim = 81;

// The arc position advances 6 degrees per step up to 180.
constexpr float kArcStep = 6.0f;
constexpr float kArcEnd = 180.0f;
constexpr int kPreRunSteps = 10;

// aux[3] and aux[4] of a spark: its drawing value and its trail length.
void SetDrawValue(PrimScratch& spark, float value) { spark.points[1].x = value; }
void SetTrailLength(PrimScratch& spark, float length) { spark.points[1].y = length; }

// The shared launch: one texture, size 0, every spark cleared at the effect with the
// kind kept for the primitive. Null when nothing was launched.
CEffectPrim* LaunchSpray(CTesEffect& effect, int primId, int kind) {
    CEffectPrim* prim = fx::LaunchStandard(effect, primId, kSparkTexture);
    if (prim == nullptr) {
        return nullptr;
    }
    prim->m_curSize = 0.0f;
    for (PrimScratch& spark : prim->m_scratch) {
        fx::ClearBand(spark);
        spark.points[0] = effect.m_pos;
        spark.param = static_cast<std::int16_t>(kind);
    }
    return prim;
}

// 125 + rand() % range, as a layer alpha.
std::int16_t DrawAlpha(int range) { return static_cast<std::int16_t>(125 + fx::Rand(range)); }
std::int16_t DrawTurn() { return static_cast<std::int16_t>(fx::Rand(360)); }
// base + 0.1 x (rand() % 7)
float DrawTenths(float base) { return base + 0.1f * static_cast<float>(fx::Rand(7)); }

// Ten steps of the spark's own motion at launch: the arc position moves on, then the
// trail of `length` places takes the positions before it.
void PreRun(PrimScratch& spark, int length) {
    for (int step = 0; step < kPreRunSteps; ++step) {
        spark.values[0] += kArcStep;
        if (spark.values[0] > kArcEnd) {
            spark.values[0] = kArcEnd;
        }
        for (int i = length; i >= 1; --i) {
            spark.values[i] = spark.values[i - 1];
        }
    }
}

// The launch windows of the burst by kind; other kinds launch nothing.
bool InBurstWindow(const CTesEffect& effect, int kind) {
    switch (kind) {
    case 1: return fx::InFrames(effect, 0, 1);
    case 3: return fx::InFrames(effect, 0, 4);
    default: return false;
    }
}

// A whole-degree angle brought into 0..359.
std::int16_t WrapDegrees(int degrees) { return static_cast<std::int16_t>(((degrees % 360) + 360) % 360); }

bool SlotSparkBurst(CTesEffect& e, const EffectCall& c) {
    e.EffectSparkBurst(fx::CallInt(c));
    return true;
}
bool SlotSparkBurstLate(CTesEffect& e, const EffectCall& c) {
    e.EffectSparkBurstLate(fx::CallInt(c));
    return true;
}
bool SlotSparkSpray(CTesEffect& e, const EffectCall& c) {
    e.EffectSparkSpray(fx::CallInt(c));
    return true;
}
bool SlotSparkStar(CTesEffect& e, const EffectCall& c) {
    e.EffectSparkStar(fx::CallInt(c));
    return true;
}
bool SlotColorSparks(CTesEffect& e, const EffectCall& c) {
    e.EffectColorSparks(fx::TextArg(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectSparkBurst(int kind) {
    fx::FollowOwner(*this);
    if (!InBurstWindow(*this, kind)) {
        return;
    }
    CEffectPrim* prim = LaunchSpray(*this, kArcPrim, kind);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        spark.tilt = DrawTurn();
        SetDrawValue(spark, DrawTenths(0.6f));
        if (kind == 1) {
            spark.tick = -fx::Rand(11);
            spark.height = 0.1f;
            spark.alpha = DrawAlpha(51);
            spark.radius = 5.0f + static_cast<float>(fx::Rand(5));
            SetTrailLength(spark, 3.0f);
            PreRun(spark, 3);
        } else {
            spark.tick = -30 - fx::Rand(41);
            spark.height = 0.07f;
            spark.alpha = DrawAlpha(121);
            spark.radius = 6.0f + static_cast<float>(fx::Rand(6));
            SetTrailLength(spark, 4.0f);
        }
    }
}

void CTesEffect::EffectSparkBurstLate(int kind) {
    fx::FollowOwner(*this);
    if (!fx::InFrames(*this, 6, 9)) {
        return;
    }
    CEffectPrim* prim = LaunchSpray(*this, kArcPrim, kind);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        spark.tick = -fx::Rand(31);
        spark.height = kind == 3 ? 0.05f : 0.1f;
        spark.alpha = DrawAlpha(121);
        spark.tilt = DrawTurn();
        spark.radius = 6.0f + static_cast<float>(fx::Rand(6));
        SetDrawValue(spark, DrawTenths(0.8f));
        SetTrailLength(spark, 4.0f);
    }
}

void CTesEffect::EffectSparkSpray(int kind) {
    fx::FollowOwner(*this);
    if (!fx::InFrames(*this, 0, 2)) {
        return;
    }
    CEffectPrim* prim = LaunchSpray(*this, kArcPrim, kind);
    if (prim == nullptr) {
        return;
    }
    prim->m_offset = m_targetPos;
    // Away from the target: the direction from it to the effect.
    std::int16_t away = 0;
    AngleFromVectorByTable(m_pos.x - m_targetPos.x, m_pos.z - m_targetPos.z, &away);
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        if (kind == 3) {
            spark.tick = -25 - fx::Rand(21);
            spark.height = 0.06f;
        } else {
            spark.tick = -15 - fx::Rand(26);
            spark.height = 0.07f;
        }
        spark.alpha = DrawAlpha(121);
        const int spread = fx::Rand(121);
        spark.tilt = WrapDegrees(away + spread - 60);
        spark.radius = 6.0f + static_cast<float>(fx::Rand(7));
        SetDrawValue(spark, DrawTenths(0.8f));
        SetTrailLength(spark, 3.0f);
    }
}

void CTesEffect::EffectSparkStar(int kind) {
    fx::FollowOwner(*this);
    if (!fx::InFrames(*this, 0, 3)) {
        return;
    }
    CEffectPrim* prim = LaunchSpray(*this, kStarPrim, kind);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        spark.tick = -fx::Rand(26);
        spark.height = 0.1f;
        spark.alpha = DrawAlpha(51);
        spark.tilt = DrawTurn();
        spark.radius = 6.0f + static_cast<float>(fx::Rand(8));
        spark.flags[0] = 0;
    }
}

void CTesEffect::EffectColorSparks(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // The second slot is never drawn; it holds the blank texture rather than nothing.
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, kColorSparkPrim, {texture, nullptr});
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& spark : prim->m_scratch) {
        fx::ClearBand(spark);
        spark.points[0] = m_pos;
        spark.kind = 1;
        spark.tick = 0;
        spark.alpha = 40;
        spark.radius = 1.0f;
        spark.values[3] = 10.0f;
        spark.tilt = DrawTurn();
        spark.angle = DrawTurn();
        spark.arc = DrawTurn();
        spark.height = 1.0f + static_cast<float>(fx::Rand(2));
        const bool odd = fx::Rand(2) == 1;
        spark.values[0] = odd ? 55.0f : 105.0f;
        spark.values[1] = odd ? 55.0f : 105.0f;
        spark.values[2] = odd ? 225.0f : 255.0f;
    }
}

namespace fx {

void AddSparkSpraySlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 428", SlotSparkBurst});
    bindings.push_back({"routine 429", SlotSparkBurstLate});
    bindings.push_back({"routine 430", SlotSparkSpray});
    bindings.push_back({"routine 330", SlotSparkStar});
    bindings.push_back({"routine 348b", SlotColorSparks});
}

} // namespace fx
