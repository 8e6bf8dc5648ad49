// The summon circle: translucent monster sprites set on the ground around the owner, one
// per frame, in a ring, a spiral or at random. Each variant picks the monster, the
// pattern and the number of sprites; every sprite ends together with the effect.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

#define FX_MONSTER_DIR "\xB8\xF3\xBD\xBA\xC5\xCD\\" // "몬스터\"

constexpr int kSummonSpritePrim = 153;

// How a variant places its sprites: the angle step per frame (0: a random angle and a
// random distance), the distances and sizes by frame (two for even and odd frames,
// three for f % 3), and a random size step.
struct SummonPattern {
    int angleStep;
    int cycle; // 1: one distance and size; 2: by f % 2; 3: by f % 3
    float distance[3];
    float scale[3];
    float scaleStep; // 0: no draw; else + (rand() % 11) x step
};

// What a variant shows: the monster, the motion delay (a draw of 6..8 when `drawnDelay`)
// and its actions: `actionBase` + rand() % 8 (no draw when `fixedAction`), the
// pattern-drawn bases of the succubus.
struct SummonMonster {
    const char* sprite;
    bool drawnDelay;
    int delay;
    bool fixedAction;
    int actionBase;
};

struct SummonVariant {
    int count;
    SummonPattern pattern;
    SummonMonster monster;
    std::uint8_t shape; // layer 0's pointFlags[0]
};

constexpr SummonPattern kRandomSpot{0, 1, {0, 0, 0}, {0.7f, 0, 0}, 0.0f};
constexpr SummonPattern kRing(float scale) { return {36, 1, {40, 0, 0}, {scale, 0, 0}, 0.0f}; }
constexpr SummonPattern kFireSpiral{18, 2, {6, 12, 0}, {0.4f, 0.5f, 0}, 0.03f};

constexpr SummonMonster Drawn(const char* sprite, int actionBase) { return {sprite, true, 0, false, actionBase}; }

constexpr const char* kGeographer = FX_MONSTER_DIR "geographer";
constexpr const char* kIfrit = FX_MONSTER_DIR "ifrit";

// Variants 0 to 15 (no entry passes 1; it reads as 0).
constexpr SummonVariant kVariants[16] = {
    {50, kRandomSpot, {kGeographer, false, 4, true, 0}, 0},
    {50, kRandomSpot, {kGeographer, false, 4, true, 0}, 1},
    {10, kRing(0.6f), Drawn(FX_MONSTER_DIR "\xBF\xF6\xB1\xD7", 0), 2}, // "워그"
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "fiddler", 0), 3},
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "succubus", 0), 4},
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "mineral", 0), 4},
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "frostbeast", 0), 6},
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "icewolf", 0), 7},
    {10, kRing(1.0f), Drawn(FX_MONSTER_DIR "doll_miya", 48), 8},
    {20, {18, 2, {12, 24, 0}, {0.85f, 0.95f, 0}, 0.0f}, {FX_MONSTER_DIR "garden_keeper", false, 4, false, 16}, 9},
    {20, kFireSpiral, {kIfrit, false, 4, false, 32}, 4},
    {20, kFireSpiral, {kIfrit, false, 4, false, 32}, 6},
    {20, kFireSpiral, {kIfrit, false, 4, false, 32}, 8},
    {30, {12, 3, {8, 15, 22}, {0.9f, 1.0f, 1.1f}, 0.0f}, {FX_MONSTER_DIR "ginseng_bullet", false, 3, false, 0}, 13},
    {30, {12, 3, {8, 14, 20}, {0.5f, 0.65f, 0.8f}, 0.0f}, {FX_MONSTER_DIR "nepenthes2_bullet", false, 4, true, 0}, 8},
    {20, {18, 2, {4, 10, 0}, {1.5f, 2.0f, 0}, 0.05f}, {FX_MONSTER_DIR "imp", false, 4, false, 0}, 8},
};

constexpr int kSuccubusVariant = 4;
constexpr int kSuccubusBases[3] = {56, 48, 40};
constexpr int kImpVariant = 15;

const SummonVariant& VariantRow(int variant) {
    return kVariants[variant >= 0 && variant < 16 ? variant : 0];
}

float GroundHeight(float x, float z) {
    CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

// The angle, distance and size of sprite f, drawing in the variant's order.
void Place(const SummonPattern& pattern, int f, int* angle, float* distance, float* scale) {
    if (pattern.angleStep == 0) {
        *angle = fx::Rand() % 360;
        *distance = static_cast<float>(5 + fx::Rand() % 45);
        *scale = pattern.scale[0];
        return;
    }
    *angle = pattern.angleStep * f;
    const int i = pattern.cycle == 1 ? 0 : f % pattern.cycle;
    *distance = pattern.distance[i];
    *scale = pattern.scale[i];
    if (pattern.scaleStep != 0.0f) {
        *scale += static_cast<float>(fx::Rand() % 11) * pattern.scaleStep;
    }
}

int Action(const SummonVariant& row, int variant) {
    if (row.monster.fixedAction) {
        return row.monster.actionBase;
    }
    int base = row.monster.actionBase;
    if (variant == kSuccubusVariant) {
        base = kSuccubusBases[fx::Rand() % 3];
    }
    return base + fx::Rand() % 8;
}

bool SlotSummonCircle(CTesEffect& e, const EffectCall& c) {
    e.EffectSummonCircle(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}

} // namespace

void CTesEffect::EffectSummonCircle(char variant) {
    fx::FollowOwner(*this);
    const SummonVariant& row = VariantRow(variant);
    const int f = m_stateCnt;
    if (f >= row.count) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, kSummonSpritePrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = m_duration - f;
    fx::SwitchOffLayers(*prim, 0);
    prim->m_scratch[0].tick = 0;
    prim->m_scratch[0].kind = 1;
    int angle = 0;
    float distance = 0.0f;
    Place(row.pattern, f, &angle, &distance, &prim->m_curSize);
    prim->m_pos = m_pos;
    prim->m_pos.x += SinDeg(angle) * distance;
    prim->m_pos.z += CosDeg(angle) * distance;
    prim->m_pos.y = GroundHeight(prim->m_pos.x, prim->m_pos.z);
    prim->m_scratch[0].flags[0] = row.shape;
    prim->m_scratch[0].flags[2] = variant == kImpVariant ? 1 : 0;
    prim->m_alpha = 0.0f;
    prim->m_scratch[1].flags[1] = static_cast<std::uint8_t>(fx::Rand() % 3);
    fx::SetSprite(*prim, row.monster.sprite);
    prim->m_frameDelay = row.monster.drawnDelay ? 6 + fx::Rand() % 3 : row.monster.delay;
    prim->SetActIndex(Action(row, variant), 16, 1);
    prim->InitParts();
}

namespace fx {

void AddSummonCircleSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 853", SlotSummonCircle});
}

} // namespace fx
