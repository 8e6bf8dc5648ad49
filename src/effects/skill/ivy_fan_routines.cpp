// Ivy-fan and storm-swirl routines: fans of four ivy blades opening around the owner, a
// storm swirl and an arc flash. Each follows its owner on every call and launches one
// primitive on one frame; the ivy entries call their routine once per fan angle.
#include <cstdint>
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

// ---- Ivy fans (primitives 91 and 77) ----

// One fan's look; a delayed fan starts each blade up to 19 frames late.
struct IvyLook {
    int primId;
    bool delayed;
    float baseLength;
    float radius;
    float height;
    std::int16_t alpha;
};

constexpr IvyLook kFireIvy = {91, true, 2.0f, 5.0f, -10.0f, 0};
constexpr IvyLook kIvyFan = {77, false, 4.0f, 14.0f, -14.0f, 100};
constexpr float kFireIvyScale = 10.0f;
constexpr float kWideFanScale = 10.0f;
constexpr float kNarrowFanScale = 4.0f;
constexpr int kWideFanFlag = 1;
constexpr int kBladeStep = 45;

// Four blades 45 degrees apart from `angle`, each with its own random turn, sweep and
// speed (the draws in this order for every blade).
void LaunchIvyFan(CTesEffect& effect, const char* texture, int angle, const IvyLook& look, float scale) {
    CEffectPrim* prim = fx::LaunchStandard(effect, look.primId, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = scale;
    fx::SwitchOffLayers(*prim, 0);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tilt = static_cast<std::int16_t>(angle + kBladeStep * k);
        layer.angle = static_cast<std::int16_t>(fx::Rand(360));
        layer.arc = static_cast<std::int16_t>(180 + fx::Rand(91));
        layer.values[1] = static_cast<float>(3 + fx::Rand(4));
        if (look.delayed) {
            layer.tick = -fx::Rand(20);
        } else {
            layer.tick = 0;
        }
        const int lengthSteps = fx::Rand(11);
        layer.height = look.baseLength + 0.2f * static_cast<float>(lengthSteps);
        layer.radius = look.radius;
        layer.values[0] = look.height;
        layer.alpha = look.alpha;
    }
}

// ---- Storm swirl (primitive 103) ----

struct SwirlShape {
    int kind;
    float maxHeight;
    float height;
    float radius;
    std::uint8_t rings;
    std::uint8_t fade; // 0: from frame 60, 1: from frame 120, 10: never
};

constexpr SwirlShape kSwirlShapes[] = {
    {10, 14.0f, 70.0f, 0.0f, 14, 1},
    {2, 40.0f, 50.0f, 2.0f, 10, 10},
};
constexpr SwirlShape kUsualSwirl = {-1, 40.0f, 50.0f, 2.0f, 10, 0};
constexpr float kSwirlRise = 5.0f;

const SwirlShape& SwirlShapeOf(int kind) {
    for (const SwirlShape& shape : kSwirlShapes) {
        if (shape.kind == kind) {
            return shape;
        }
    }
    return kUsualSwirl;
}

// ---- Arc flash (primitive 95) ----

constexpr int kArcFlashFrame = 35;
constexpr float kArcFlashRadius = 22.0f;
constexpr float kArcFlashLift = 8.0f;
constexpr std::int16_t kArcFlashSweep = 135;
constexpr std::uint8_t kArcFlashShape = 2;

// ---- Arguments of the dispatch's calls ----

int IntArg(const EffectCall& call, std::size_t i) { return std::atoi(fx::TextArg(call, i)); }

// The entries hand their loop over the fan angles over whole: one fan per angle.
bool SlotIvyFan(CTesEffect& e, const EffectCall& c) {
    for (const EffectCall& call : fx::ExpandCalls(c)) {
        e.EffectIvyFan(fx::TextArg(call, 0), IntArg(call, 1), IntArg(call, 2));
    }
    return true;
}
bool SlotFireIvy(CTesEffect& e, const EffectCall& c) {
    e.EffectFireIvy(fx::TextArg(c, 0), IntArg(c, 1), IntArg(c, 2));
    return true;
}
bool SlotStormSwirl(CTesEffect& e, const EffectCall& c) {
    e.EffectStormSwirl(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}

} // namespace

void CTesEffect::EffectFireIvy(const char* texture, int angle, int /*flag: not read*/) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchIvyFan(*this, texture, angle, kFireIvy, kFireIvyScale);
    }
}

void CTesEffect::EffectIvyFan(const char* texture, int angle, int flag) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchIvyFan(*this, texture, angle, kIvyFan, flag == kWideFanFlag ? kWideFanScale : kNarrowFanScale);
    }
}

void CTesEffect::EffectStormSwirl(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 103, texture);
    if (prim == nullptr) {
        return;
    }
    const SwirlShape& shape = SwirlShapeOf(kind);
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.alpha = 0;
    layer.angle = static_cast<std::int16_t>(fx::Rand(360));
    layer.height = shape.maxHeight;
    layer.radius = shape.radius;
    layer.values[0] = shape.height;
    layer.values[1] = kSwirlRise;
    layer.flags[0] = shape.rings;
    layer.flags[4] = static_cast<std::uint8_t>(kind);
    layer.flags[5] = shape.fade;
}

void CTesEffect::EffectArcFlash(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, kArcFlashFrame)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 95, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = kArcFlashRadius;
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    layer.points[0].x = m_pos.x;
    layer.points[0].z = m_pos.z;
    layer.points[2].y = m_pos.y - kArcFlashLift;
    layer.angle = static_cast<std::int16_t>(fx::Rand(360));
    layer.arc = kArcFlashSweep;
    layer.flags[0] = 0;
    layer.flags[2] = kArcFlashShape;
    layer.values[10] = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
}

namespace fx {

void AddIvyFanSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 346", SlotIvyFan});
    bindings.push_back({"routine 408", SlotFireIvy});
    bindings.push_back({"routine 435", SlotStormSwirl});
}

} // namespace fx
