// Scattered and rising pictures: four copies of a small picture (an item icon, a coin, a
// note, a white fleck) spinning outwards around the target point (primitive 43), or one
// picture with three trailing copies coming down over the owner (primitive 87).
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr int kScatterPrim = 43;
constexpr int kRisingPrim = 87;

// ---- The scattered copies ----

// How a scatter lifts its effect and grows its copies' radius.
struct ScatterLook {
    float lift;   // the effect rises this far on its launch
    float growth; // radius added per frame
};

constexpr float kScatterRadius = 12.0f;
constexpr ScatterLook kIconScatter = {12.0f, 1.0f};
constexpr ScatterLook kCoinScatter = {12.0f, 1.5f};
// The icon and coin copies wait 18 + rand() % 30 frames.
constexpr int kIconDelayBase = -18;
constexpr int kIconDelayRange = 30;
constexpr float kCoinSize = 3.5f;
constexpr std::uint8_t kCoinMode = 1;

// The primitive's mode byte for the icon scatter's mode argument.
std::uint8_t IconScatterMode(int mode) {
    switch (mode) {
    case 1: return 6;
    case 7: return 7;
    default: return 2;
    }
}

// The target scatter by kind: its fleck, delay, mode byte (base + rand() % range) and size.
struct TargetScatterRow {
    int kind;
    const char* texture;
    int delayBase;
    int delayStep;
    int delayRange;
    std::uint8_t modeBase;
    int modeRange;
    float size;
};

constexpr const char* kWhite01 = "effect\\white01.bmp";
constexpr const char* kWhite03 = "effect\\white03.bmp";
constexpr ScatterLook kTargetScatter = {9.0f, 1.5f};

constexpr TargetScatterRow kTargetScatterRows[] = {
    {2, kWhite01, 0, -2, 26, 2, 0, 2.5f},
    {3, kWhite01, -70, -1, 30, 3, 3, 4.0f},
    {4, kWhite03, -30, -1, 20, 3, 3, 3.0f},
};
constexpr TargetScatterRow kTargetScatterOther = {0, kWhite01, -70, -1, 30, 0, 0, 3.5f};

const TargetScatterRow& TargetScatterRowOf(int kind) {
    for (const TargetScatterRow& row : kTargetScatterRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kTargetScatterOther;
}

int DrawDelay(int base, int step, int range) { return range > 0 ? base + step * fx::Rand(range) : base; }

// The copy's place and turn: centred on the target, 12 units out, all four angles drawn.
void SetScatterCopy(PrimScratch& copy, const CTesEffect& effect, const ScatterLook& look) {
    copy.kind = 1;
    copy.points[0] = effect.m_targetPos;
    copy.radius = kScatterRadius;
    copy.values[0] = look.growth;
    copy.alpha = 0;
}

void DrawScatterTurns(PrimScratch& copy) {
    copy.tilt = static_cast<std::int16_t>(fx::Rand(360));
    copy.arc = static_cast<std::int16_t>(fx::Rand(360));
    copy.angle = static_cast<std::int16_t>(fx::Rand(360));
    copy.values[2] = static_cast<float>(fx::Rand(360));
}

// Follows the owner, launches the scatter and lifts the effect; null when nothing launched.
CEffectPrim* LaunchScatter(CTesEffect& effect, const char* texture, const ScatterLook& look) {
    fx::FollowOwner(effect);
    CEffectPrim* prim = fx::LaunchStandard(effect, kScatterPrim, texture);
    effect.m_pos.y -= look.lift;
    return prim;
}

// The delay first, then the turns (the icon and coin scatters).
void ScatterDelayFirst(CTesEffect& effect, const char* texture, const ScatterLook& look, float size,
                       std::uint8_t mode) {
    CEffectPrim* prim = LaunchScatter(effect, texture, look);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& copy : prim->m_scratch) {
        SetScatterCopy(copy, effect, look);
        copy.tick = DrawDelay(kIconDelayBase, -1, kIconDelayRange);
        DrawScatterTurns(copy);
        copy.values[1] = size;
        copy.flags[0] = mode;
    }
}

// ---- The rising picture ----

// By kind: the picture's size, its start height (base - rand() % range), its colour scheme
// and the sub-scheme of kinds 1 to 3.
struct RisingIconRow {
    int kind;
    float radius;
    float startBase;
    int startRange;
    std::uint8_t scheme;
    std::uint8_t subScheme;
};

constexpr RisingIconRow kRisingIconRows[] = {
    {0, 12.0f, -115.0f, 0, 7, 0}, {1, 8.0f, -80.0f, 0, 9, 1},    {2, 8.0f, -80.0f, 0, 9, 3},
    {3, 8.0f, -80.0f, 0, 9, 4},   {4, 14.0f, -115.0f, 56, 7, 0},
};

const RisingIconRow& RisingIconRowOf(int kind) {
    for (const RisingIconRow& row : kRisingIconRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kRisingIconRows[0];
}

constexpr float kRisingIconSpeed = 3.0f;

// ---- Arguments of the dispatch's calls ----

float FloatArg(const EffectCall& call, std::size_t i) {
    return i < call.args.size() ? std::strtof(call.args[i].c_str(), nullptr) : 0.0f;
}

bool SlotIconScatter(CTesEffect& e, const EffectCall& c) {
    e.EffectIconScatter(fx::TextArg(c, 0), FloatArg(c, 1), fx::CharArg(c, 2));
    return true;
}
bool SlotTargetScatter(CTesEffect& e, const EffectCall& c) {
    e.EffectTargetScatter(fx::CharArg(c, 0));
    return true;
}
bool SlotCoinScatter(CTesEffect& e, const EffectCall& c) {
    e.EffectCoinScatter(fx::TextArg(c, 0));
    return true;
}
bool SlotRisingIcon(CTesEffect& e, const EffectCall& c) {
    e.EffectRisingIcon(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}

} // namespace

void CTesEffect::EffectIconScatter(const char* texture, float size, int mode) {
    if (fx::AtFrame(*this, 0)) {
        ScatterDelayFirst(*this, texture, kIconScatter, size, IconScatterMode(mode));
    }
}

void CTesEffect::EffectCoinScatter(const char* texture) {
    if (fx::AtFrame(*this, 0)) {
        ScatterDelayFirst(*this, texture, kCoinScatter, kCoinSize, kCoinMode);
    }
}

void CTesEffect::EffectTargetScatter(int kind) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    const TargetScatterRow& row = TargetScatterRowOf(kind);
    CEffectPrim* prim = LaunchScatter(*this, row.texture, kTargetScatter);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& copy : prim->m_scratch) {
        SetScatterCopy(copy, *this, kTargetScatter);
        DrawScatterTurns(copy);
        copy.tick = DrawDelay(row.delayBase, row.delayStep, row.delayRange);
        copy.flags[0] = row.modeBase;
        if (row.modeRange > 0) {
            copy.flags[0] = static_cast<std::uint8_t>(row.modeBase + fx::Rand(row.modeRange));
        }
        copy.values[1] = row.size;
    }
}

void CTesEffect::EffectRisingIcon(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kRisingPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    const RisingIconRow& row = RisingIconRowOf(kind);
    PrimScratch& picture = prim->m_scratch[0];
    picture.kind = 1;
    picture.tick = 0;
    picture.alpha = 0;
    picture.angle = 0;
    picture.values[1] = kRisingIconSpeed;
    picture.arc = static_cast<std::int16_t>(fx::Rand(360));
    picture.flags[0] = 0;
    picture.radius = row.radius;
    float start = row.startBase;
    if (row.startRange > 0) {
        start -= static_cast<float>(fx::Rand(row.startRange));
    }
    picture.points[2] = C3dVector{0.0f, start, 0.0f};
    // The primitive moves the picture by its second point: it starts there too.
    picture.points[1] = picture.points[2];
    picture.flags[2] = row.scheme;
    picture.flags[3] = row.subScheme;
    picture.flags[4] = static_cast<std::uint8_t>(kind);
    for (int k = 1; k < 4; ++k) {
        prim->m_scratch[k].kind = 1;
        prim->m_scratch[k].alpha = 0;
    }
}

namespace fx {

void AddScatterSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 495", SlotIconScatter});
    bindings.push_back({"routine 227", SlotTargetScatter});
    bindings.push_back({"routine 274", SlotCoinScatter});
    bindings.push_back({"routine 365a", SlotRisingIcon});
}

} // namespace fx
