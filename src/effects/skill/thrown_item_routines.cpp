// Item pictures in the world: a picture thrown on an arc from the owner to the effect's
// target (primitive 53, layer 0 the picture, layers 1 to 3 its trail) and floating
// pictures scattered around the player (primitive 123). The pictures are the item icons,
// loaded as textures.
#include <cmath>
#include <cstdint>

#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

// ---- Throws ----

// How a kind flies: its launch frame, picture size, speed (0: a 25th of the distance a
// frame), starting turn and the arc kind the primitive reads.
struct ThrowKind {
    int kind;
    int launchFrame;
    float radius;
    float speed;
    std::int16_t arc;
    std::uint8_t arcKind;
};
constexpr ThrowKind kThrowKinds[] = {
    {0, 0, 3.0f, 0.0f, 0, 8},    {1, 0, 3.0f, 0.0f, 0, 9},  {2, 0, 2.0f, 2.0f, 0, 0},
    {3, 0, 4.0f, 3.0f, 330, 15}, {10, 5, 3.0f, 0.0f, 0, 9}, {11, 10, 3.0f, 0.0f, 0, 9},
};
// Kinds without a row fly as kind 0.
const ThrowKind& ThrowKindOf(int kind) {
    for (const ThrowKind& row : kThrowKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kThrowKinds[0];
}
// The extra value of the bottles of kinds 10 and 11.
constexpr std::uint8_t kBottleExtra = 4;
constexpr float kBaseAboveFeet = 8.0f;
constexpr int kShareOfDistance = 25;
constexpr int kMostSteps = 99;

// The smallest n in 0..99 that carries the flight past the distance d at n x speed, the
// speed written num / den (d / 25 for the proportional kinds); -1 when none does.
int FlightSteps(float d, float num, float den) {
    for (int n = 0; n <= kMostSteps; ++n) {
        if (d * den < static_cast<float>(n) * num) {
            return n;
        }
    }
    return -1;
}

// ---- Item rain ----

#define FX_ITEM_DIR "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\" // "유저인터페이스\item\"

constexpr const char* kWhiteHerb = FX_ITEM_DIR "\xC7\xCF\xBE\xE1\xC7\xE3\xBA\xEA.bmp"; // 하얀허브
constexpr const char* kWhiteSlimPotion =
    FX_ITEM_DIR "\xC8\xAD\xC0\xCC\xC6\xAE\xBD\xBD\xB8\xB2\xC6\xF7\xBC\xC7.bmp"; // 화이트슬림포션
constexpr const char* kBottles[3] = {
    FX_ITEM_DIR "\xC8\xAD\xBF\xB0\xBA\xB4.bmp", // 화염병
    FX_ITEM_DIR "\xBF\xB0\xBB\xEA\xBA\xB4.bmp", // 염산병
    FX_ITEM_DIR "\xBE\xCB\xC4\xDA\xBF\xC3.bmp", // 알코올
};
constexpr int kRainSpread = 160;
constexpr int kRainFadeFrames = 50;

// The picture of a rain kind; null (the blank texture) for a kind no case passes.
const char* RainPicture(int kind) {
    switch (kind) {
    case 0: return kWhiteHerb;
    case 1: return kWhiteSlimPotion;
    case 2: {
        const int pick = fx::Rand(3);
        return kBottles[pick];
    }
    default: return nullptr;
    }
}

float GroundHeight(float x, float z) {
    CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

// ---- Arguments of the dispatch's calls ----

bool SlotThrowItem(CTesEffect& e, const EffectCall& c) {
    e.EffectThrowItem(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}
bool SlotItemRain(CTesEffect& e, const EffectCall& c) {
    e.EffectItemRain(fx::CharArg(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectThrowItem(const char* texture, int kind) {
    fx::FollowOwner(*this);
    const ThrowKind& row = ThrowKindOf(kind);
    if (!fx::AtFrame(*this, row.launchFrame)) {
        return;
    }
    const float dx = m_targetPos.x - m_pos.x;
    const float dz = m_targetPos.z - m_pos.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const bool proportional = row.speed == 0.0f;
    const int steps = proportional ? FlightSteps(d, d, kShareOfDistance) : FlightSteps(d, row.speed, 1.0f);
    // A throw onto its own start, or one longer than the flight can count, is not shown.
    if (d == 0.0f || steps < 0) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 53, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_offset = m_targetPos;
    const float speed = proportional ? d / static_cast<float>(kShareOfDistance) : row.speed;
    PrimScratch& picture = prim->m_scratch[0];
    picture.kind = 1;
    picture.tick = 0;
    picture.height = d;
    picture.radius = row.radius;
    picture.values[8] = 0.0f;
    picture.alpha = 255;
    picture.points[0] = C3dVector{m_pos.x, 0.0f, m_pos.z};
    picture.points[2].y = m_pos.y - kBaseAboveFeet;
    picture.angle = 0;
    picture.values[1] = speed;
    picture.values[2] = speed / d * (m_targetPos.y - m_pos.y);
    picture.arc = row.arc;
    picture.flags[0] = 0;
    picture.values[7] = 0.0f;
    picture.flags[2] = row.arcKind;
    if (kind == 1) {
        picture.flags[3] = static_cast<std::uint8_t>(m_level);
    } else if (kind == 10 || kind == 11) {
        picture.flags[3] = kBottleExtra;
    }
    picture.flags[1] = static_cast<std::uint8_t>(steps);
    for (int k = 1; k < 4; ++k) {
        prim->m_scratch[k].kind = 1;
        prim->m_scratch[k].alpha = 0;
    }
}

void CTesEffect::EffectItemRain(int kind) {
    // Centred on the player, whoever owns the effect.
    CWorld* world = fx::World();
    if (world != nullptr && world->player != nullptr) {
        m_pos = world->player->m_pos;
    }
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 123);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    fx::FillTextures(*prim, {RainPicture(kind)});
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.tick = 0;
        layer.values[7] = 3.0f;
        layer.arc = static_cast<std::int16_t>(fx::Rand(360));
        layer.alpha = 0;
        layer.flags[0] = 0;
        layer.angle = static_cast<std::int16_t>(m_duration - kRainFadeFrames);
        const auto offsetX = static_cast<float>(fx::Rand(kRainSpread) - kRainSpread / 2);
        const auto offsetZ = static_cast<float>(fx::Rand(kRainSpread) - kRainSpread / 2);
        const float ground = GroundHeight(m_pos.x + offsetX, m_pos.z + offsetZ);
        layer.points[0] = C3dVector{offsetX, ground - 5.0f - static_cast<float>(fx::Rand(66)), offsetZ};
        layer.points[0].x += m_pos.x;
        layer.points[0].z += m_pos.z;
        for (int i = 0; i < 4; ++i) {
            layer.values[i] = static_cast<float>(fx::Rand(360));
        }
        layer.radius = static_cast<float>(fx::Rand(11)) * 0.1f + 3.0f;
        layer.values[8] = static_cast<float>(fx::Rand(360));
        layer.flags[2] = 7;
    }
}

namespace fx {

void AddThrownItemSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 298", SlotThrowItem});
    bindings.push_back({"routine 573", SlotItemRain});
}

} // namespace fx
