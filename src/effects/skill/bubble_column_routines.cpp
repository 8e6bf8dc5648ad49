// Bubble, water-top, flame and ring columns of four stacked, wavering bands around the
// owner, the open bubble curtains that drift away from it, and two routines that only
// combine the ring and cylinder launchers. The columns follow their owner on every call
// and launch on frame 0 only; a case that calls a column twice gets two of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Band;

constexpr const char* kBeginSpell = "effect\\EF_BeginSpell.wav";
constexpr const char* kRingWhite = "effect\\ring_white.tga";
constexpr float kSpellSoundHeight = -100.0f;

// ---- Animated strips ----

// A numbered strip: the format with one %02d and the numbers first, first + step, ...
struct Strip {
    const char* format;
    int count;
    int first;
    int step;
};
constexpr Strip kBubbles{"effect\\W_bubble%02d.tga", 27, 1, 1};
constexpr Strip kWaterTops{"effect\\W_A_top%02d.tga", 29, 1, 1};
constexpr Strip kFlames{"effect\\YBfire_%02d.bmp", 4, 1, 1};
constexpr Strip kEvenBubbles{"effect\\W_bubble%02d.tga", 13, 2, 2};

void SetStrip(CEffectPrim& prim, const Strip& strip) {
    prim.m_frameCount = strip.count;
    prim.SetTexList(nullptr);
    char name[64];
    for (int i = 0; i < strip.count; ++i) {
        std::snprintf(name, sizeof(name), strip.format, strip.first + i * strip.step);
        prim.m_texList[i] = fx::Texture(name);
    }
}

// ---- Columns ----

constexpr std::int16_t kColumnSpins[4] = {180, 270, 0, 90};
constexpr std::int16_t kColumnAlphaSteps[4] = {135, 90, 45, 0};
constexpr float kWideHeights[4] = {30.0f, 29.0f, 28.0f, 27.0f};

// The four column bands: full circles at the spins above, start alphas a + 135 .. a.
void SetColumnBands(CEffectPrim& prim, int alphaBase, const float (&heights)[4], float radius, std::int16_t tilt,
                    int kind) {
    for (int k = 0; k < 4; ++k) {
        const Band band{
            360,    heights[k], kColumnSpins[k], static_cast<std::int16_t>(alphaBase + kColumnAlphaSteps[k]),
            radius, tilt};
        fx::SetBand(prim.m_scratch[k], band, static_cast<std::int16_t>(kind));
    }
}

void RaiseDuration(CTesEffect& effect, int frames) {
    if (effect.m_duration < frames) {
        effect.m_duration = frames;
    }
}

// The launch of a column primitive with its render flags and the effect's duration; the
// textures are the routine's.
CEffectPrim* LaunchColumn(CTesEffect& effect, int primId) {
    CEffectPrim* prim = fx::Launch(effect, primId);
    if (prim != nullptr) {
        prim->m_renderFlag = 5;
        prim->m_duration = effect.m_duration;
    }
    return prim;
}

// ---- Ring column ----

constexpr int kRingColumnDuration = 56;
// Below this the column takes its short form: bands fading in from nothing, one after another.
constexpr int kRingColumnShortBelow = 61;

const float (&RingColumnHeights(int kind))[4] {
    static constexpr float kTall[4] = {25.0f, 24.0f, 23.0f, 22.0f};
    static constexpr float kLow[4] = {15.0f, 14.0f, 13.0f, 12.0f};
    static constexpr float kUsual[4] = {20.0f, 19.0f, 18.0f, 17.0f};
    return kind == 2 ? kTall : kind == 22 ? kLow : kUsual;
}

// ---- Curtains ----

// Where a curtain layer starts: its height and foot radius, and the value of aux[9].
struct CurtainShape {
    float maxHeight;
    float radius;
    float aux9;
};

// The four curtain layers, each 8 frames behind the one before, turned away from the target.
void SetCurtainLayers(CTesEffect& effect, CEffectPrim& prim, const CurtainShape& shape) {
    std::int16_t toTarget = 0;
    AngleFromVectorByTable(effect.m_targetPos.x - effect.m_pos.x, effect.m_targetPos.z - effect.m_pos.z, &toTarget);
    int spin = toTarget + 195;
    if (spin >= 360) {
        spin -= 360;
    }
    for (int k = 0; k < 4; ++k) {
        const auto fk = static_cast<float>(k);
        const Band band{315, shape.maxHeight,          static_cast<std::int16_t>(spin),
                        0,   shape.radius - 0.1f * fk, static_cast<std::int16_t>((14 - k) * 5)};
        PrimScratch& layer = prim.m_scratch[k];
        fx::SetBand(layer, band);
        layer.tick = -8 * k;
        layer.points[1].x = 0.0f;
        layer.points[1].z = 0.0f;
        layer.points[3].x = shape.aux9;
    }
}

// ---- Arguments of the dispatch's calls ----

// The alpha base, a short.
int ShortArg(const EffectCall& call, std::size_t i) {
    return static_cast<std::int16_t>(std::atoi(fx::TextArg(call, i)));
}

bool SlotBubbleColumn(CTesEffect& e, const EffectCall& c) {
    e.EffectBubbleColumn(ShortArg(c, 0), fx::TextArg(c, 1), fx::CharArg(c, 2));
    return true;
}
bool SlotBubbleColumnWide(CTesEffect& e, const EffectCall& c) {
    e.EffectBubbleColumnWide(ShortArg(c, 0), fx::TextArg(c, 1), fx::CharArg(c, 2));
    return true;
}
bool SlotSpellColumn(CTesEffect& e, const EffectCall& c) {
    e.EffectSpellColumn(ShortArg(c, 0), fx::TextArg(c, 1), fx::CharArg(c, 2));
    return true;
}
bool SlotRingColumn(CTesEffect& e, const EffectCall& c) {
    e.EffectRingColumn(ShortArg(c, 0), fx::TextArg(c, 1), fx::CharArg(c, 2));
    return true;
}
bool SlotWhiteCylinder(CTesEffect& e, const EffectCall&) {
    e.EffectWhiteCylinder();
    return true;
}
bool SlotBubbleCurtain(CTesEffect& e, const EffectCall& c) {
    e.EffectBubbleCurtain(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}

} // namespace

void CTesEffect::EffectBubbleColumnWide(int alphaBase, const char*, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    RaiseDuration(*this, 100);
    CEffectPrim* prim = LaunchColumn(*this, 144);
    if (prim == nullptr) {
        return;
    }
    if (kind == 0 || kind == 1) {
        SetStrip(*prim, kBubbles);
        prim->m_curSize = kind == 1 ? 4.0f : 0.0f;
    } else if (kind == 2 || kind == 3) {
        SetStrip(*prim, kWaterTops);
        prim->m_curSize = kind == 3 ? 4.0f : 0.0f;
    } else {
        // No case passes another kind: it draws the blank texture.
        fx::FillTextures(*prim, {nullptr});
    }
    SetColumnBands(*prim, alphaBase, kWideHeights, 4.1f, 80, kind);
}

void CTesEffect::EffectBubbleColumn(int alphaBase, const char*, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    RaiseDuration(*this, 100);
    CEffectPrim* prim = LaunchColumn(*this, 158);
    if (prim == nullptr) {
        return;
    }
    SetStrip(*prim, kBubbles);
    prim->m_curSize = kind == 1 ? 4.0f : 0.0f;
    SetColumnBands(*prim, alphaBase, kWideHeights, 3.5f, 80, kind);
}

void CTesEffect::EffectSpellColumn(int, const char*, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, kBeginSpell, kSpellSoundHeight);
    RaiseDuration(*this, 120);
    CEffectPrim* prim = LaunchColumn(*this, 149);
    if (prim == nullptr) {
        return;
    }
    SetStrip(*prim, kind == 10 ? kFlames : kBubbles);
    prim->m_curSize = 0.0f;
    static constexpr std::int16_t kTilts[4] = {75, 63, 52, 40};
    for (int k = 0; k < 4; ++k) {
        fx::SetBand(prim->m_scratch[k], Band{360, 23.0f, kColumnSpins[k], 0, 4.3f, kTilts[k]},
                    static_cast<std::int16_t>(kind));
    }
}

void CTesEffect::EffectRingColumn(int alphaBase, const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    RaiseDuration(*this, kRingColumnDuration);
    CEffectPrim* prim = fx::LaunchStandard(*this, 139, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 4.0f;
    SetColumnBands(*prim, alphaBase, RingColumnHeights(kind), 4.1f, 80, kind);
    if (m_duration < kRingColumnShortBelow) {
        for (int k = 0; k < 4; ++k) {
            prim->m_scratch[k].alpha = 0;
            prim->m_scratch[k].tick = -5 * k;
        }
    }
}

void CTesEffect::EffectTwinBubbleColumn() {
    EffectBubbleColumnWide(45, "", 0);
    EffectBubbleColumnWide(25, "", 0);
}

void CTesEffect::EffectFireRingColumn() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, kBeginSpell);
    LaunchRingPrim("effect\\YBfire_01.bmp", 6);
}

void CTesEffect::EffectWhiteCylinder() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, kBeginSpell, kSpellSoundHeight);
    LaunchCylinderPrim(45, kRingWhite, 15);
    LaunchCylinderPrim(25, kRingWhite, 15);
}

void CTesEffect::EffectBubbleCurtain(const char*, int kind) {
    // The curtain takes the owner's place once and then stays.
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = LaunchColumn(*this, 146);
    if (prim == nullptr) {
        return;
    }
    SetStrip(*prim, kEvenBubbles);
    SetCurtainLayers(*this, *prim, CurtainShape{30.0f, 3.0f, kind == 1 ? 7.0f : 0.0f});
}

void CTesEffect::EffectTexturedCurtain(const char* texture, int kind) {
    if (!fx::AtFrame(*this, 0) && !fx::AtFrame(*this, 20) && !fx::AtFrame(*this, 40)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = fx::LaunchStandard(*this, 146, texture);
    if (prim == nullptr) {
        return;
    }
    SetCurtainLayers(*this, *prim, kind == 0 ? CurtainShape{30.0f, 6.0f, 0.0f} : CurtainShape{20.0f, 9.0f, 0.0f});
}

namespace fx {

void AddBubbleColumnSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 880", SlotBubbleColumn});
    bindings.push_back({"routine 830", SlotBubbleColumnWide});
    bindings.push_back({"routine 831a", SlotSpellColumn});
    bindings.push_back({"routine 805", SlotRingColumn});
    bindings.push_back({"routine 911", SlotWhiteCylinder});
    bindings.push_back({"routine 832", SlotBubbleCurtain});
}

} // namespace fx
