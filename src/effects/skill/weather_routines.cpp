// Particle, weather and lightning routines: sparks rising off the owner, clouds, fog and
// stars around the player, snow drifting to a target, confetti, glowing circles sized by
// the effect's level, lightning strokes and a field of falling rocks.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

// Starts particle, weather and lightning primitives from text calls: a slot function parses the
// arguments, and a CTesEffect method launches the primitives and fills them with random values.
// Weather, snow, confetti, glow circles, the lightning fan and the rocks launch on frame 0; the
// sparks keep launching on even counts of m_stateCnt, and the strokes launch during short frame
// windows. Placement starts from m_pos, and for snow and the fan also from m_targetPos, so the
// owner or player position is taken before it is read. Small tables and switches turn a kind
// number into heights, sizes and modes. Up is negative y throughout.
std::int16_t R() { return static_cast<std::int16_t>(fx::Rand(360)); }
// Gives a whole number from 0 to n - 1 as a float. Finer ranges come from scaling it: 0.01f *
// Drawn(31) runs from 0 to 0.30 in steps of 0.01.
float Drawn(int n) { return static_cast<float>(fx::Rand(n)); }

// aux[7] of a layer.
float& Aux7(PrimScratch& layer) { return layer.points[2].y; }

// The float launch parameter the effect was given (its level).
float LaunchLevel(const CTesEffect& effect) { return effect.m_param1; }

// ---- Rising sparks ----

constexpr int kRisingSparkLife = 50;
// Reached in kRisingSparkFadeIn steps, which makes the alpha speed 60 / 20 = 3 per step.
constexpr float kRisingSparkAlpha = 60.0f;
constexpr int kRisingSparkFadeIn = 20;

// ---- Weather ----

constexpr int kWeatherPrim = 33;
constexpr const char* kFogs[3] = {"effect\\fog1.tga", "effect\\fog2.tga", "effect\\fog3.tga"};
constexpr const char* kClouds[3] = {"effect\\cloud4.tga", "effect\\cloud1.tga", "effect\\cloud2.tga"};
// Compared with the player's y to tell whether the player is under the clouds, and also stored in
// the layer for kind 0.
constexpr float kCloudCeiling = -152.0f;
constexpr int kHighCloudFrame = 300;

// Kinds without a case of their own, such as 0 and 2, get mode 0.
std::uint8_t WeatherMode(int kind) {
    switch (kind) {
    case 3: return 12;
    case 5: return 14;
    case 7: return 16;
    case 8: return 17;
    case 9: return 23;
    case 15: return 25;
    default: return 0;
    }
}

bool IsStarWeather(int kind) { return kind == 9 || kind == 15; }

// 25 + rand() % 200, its sign flipped when a further rand() % 2 is not 1.
float DrawFarOffset() {
    // The result lies in 25 to 224 or -224 to -25, so on either axis the layer keeps at least 25
    // units away from the player.
    float value = 25.0f + Drawn(200);
    if (fx::Rand(2) != 1) {
        value = -value;
    }
    return value;
}

// Without a world or its ground data the height is 0, so fog can still be placed.
float GroundHeight(float x, float z) {
    const CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

// The layer's height and offsets around the player by kind, then placed at the player.
void PlaceWeatherLayer(PrimScratch& layer, int kind, const C3dVector& at) {
    // While the switch runs, x and z are offsets from the player; they become world coordinates
    // only at the end. The y value is never shifted by the player's height, so the heights set
    // here are final.
    C3dVector& p = layer.points[0];
    switch (kind) {
    case 0:
    case 2:
    case 5: {
        // Kind 0 lies high, at -125 to -116, kind 2 at 0 to 9 and kind 5 at 20 to 29. In x and z
        // the three spread from -150 to 149 around the player.
        const float base = kind == 0 ? -125.0f : kind == 2 ? 0.0f : 20.0f;
        p.y = base + Drawn(10);
        p.x = Drawn(300) - 150.0f;
        p.z = Drawn(300) - 150.0f;
        break;
    }
    case 3:
        p.x = Drawn(300) - 150.0f;
        p.z = Drawn(300) - 150.0f;
        // The fog lies on the ground at its own place.
        p.y = GroundHeight(at.x + p.x, at.z + p.z) - 20.0f - Drawn(5);
        break;
    // Has the same reach as DrawFarOffset, but draws both distances before both signs. Using that
    // function here would change the order of the random draws.
    case 9:
    case 15:
        p.y = 80.0f + Drawn(10);
        p.x = 25.0f + Drawn(200);
        p.z = 25.0f + Drawn(200);
        if (fx::Rand(2) != 1) {
            p.x = -p.x;
        }
        if (fx::Rand(2) != 1) {
            p.z = -p.z;
        }
        break;
    default:
        p.y = 40.0f + Drawn(10);
        p.x = DrawFarOffset();
        p.z = DrawFarOffset();
        break;
    }
    // Must follow the switch: the fog case adds the player's position itself to look up the
    // ground, and would count it twice if the shift came first.
    p.x += at.x;
    p.z += at.z;
}

// ---- Glow circles ----

// Layer 0 of a glow circle by kind: the radius, or with a level factor the level times it
// (the radius when the level is 0 or less).
struct GlowKind {
    // The key GlowKindOf searches for. The rows need no order, but if a kind appeared twice the
    // first row would win.
    int kind;
    float radius;
    float levelFactor; // 0: a fixed radius
    // Negative values raise the circle, since up is negative.
    float lift;        // aux[7] = y + lift
    std::uint8_t mode;
    float heightMark;
    std::int16_t arc; // -1: R
};

// Marks a row whose arc is drawn at launch; no row uses -1 as a real angle.
constexpr std::int16_t kRandomArc = -1;

// With a level of 50, kind 10 gets radius 0.7 * 50 = 35; with level 0 it gets the fixed 70. Rows
// with factor 0 ignore the level.
constexpr GlowKind kGlowKinds[] = {
    {1, 8.0f, 0.0f, -30.0f, 0, 1.0f, 120},          {2, 10.0f, 0.0f, -10.0f, 2, 0.0f, 135},
    {3, 8.0f, 0.0f, -30.0f, 3, 2.0f, 155},          {4, 6.0f, 0.0f, -30.0f, 0, 0.0f, 135},
    {10, 70.0f, 0.7f, 0.0f, 10, 0.0f, kRandomArc},  {11, 70.0f, 0.7f, 0.0f, 10, 0.0f, kRandomArc},
    {12, 120.0f, 1.2f, 0.0f, 12, 0.0f, kRandomArc}, {13, 300.0f, 3.0f, 0.0f, 12, 0.0f, kRandomArc},
    {14, 30.0f, 1.0f, 0.0f, 4, 0.0f, kRandomArc},   {15, 30.0f, 1.0f, 0.0f, 15, 0.0f, kRandomArc},
    {16, 9.5f, 0.9f, 0.0f, 5, 0.0f, kRandomArc},    {17, 9.5f, 0.9f, 0.0f, 5, 0.0f, kRandomArc},
    {18, 9.0f, 0.9f, 0.0f, 5, 0.0f, kRandomArc},    {19, 8.0f, 0.0f, -30.0f, 15, 0.0f, kRandomArc},
    {20, 2.4f, 0.0f, -27.0f, 0, 0.0f, 135},         {21, 24.0f, 0.0f, -10.0f, 4, 0.0f, 90},
    {22, 4.0f, 0.0f, -30.0f, 16, 0.0f, 135},        {30, 24.0f, 0.0f, -30.0f, 19, 0.0f, 135},
    {32, 8.0f, 0.0f, -30.0f, 32, 0.0f, kRandomArc},
};
// Used for kinds that have no row; its own kind number is never compared.
constexpr GlowKind kGlowOther = {0, 5.0f, 0.0f, -10.0f, 2, 0.0f, 135};
constexpr int kShrunkGlowKind = 17;
constexpr float kShrunkGlowFactor = 0.85f;

// Never fails: an unknown kind yields kGlowOther. The reference points at constant data, so it can
// be kept.
const GlowKind& GlowKindOf(int kind) {
    for (const GlowKind& row : kGlowKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kGlowOther;
}

// A level of 0 or less counts as not given, which keeps the circle from having a zero or negative
// radius.
float GlowRadius(const GlowKind& row, float level) {
    if (row.levelFactor == 0.0f || level <= 0.0f) {
        return row.radius;
    }
    return row.levelFactor * level;
}

// ---- Lightning ----

constexpr const char* kElectric = "effect\\elec1.tga";
constexpr float kStrokeDrop = 5.0f;

// The four strokes of a lightning primitive: what every layer shares.
void SetStroke(PrimScratch& layer, const C3dVector& origin, int fadeFrame) {
    // Sets the shared start state: no alpha and no radius yet, rooted at origin. Callers write
    // tilt, values[0] and points[1].x after this call, so those lines must stay behind it.
    layer.kind = 1;
    layer.tick = 0;
    layer.height = 0.1f;
    layer.alpha = 0;
    layer.radius = 0.0f;
    fx::ClearBand(layer);
    layer.points[0] = origin;
    layer.points[1].y = 20.0f;
    layer.param = static_cast<std::int16_t>(fadeFrame);
}

// The strokes of one call: tilts a quarter of a right angle apart from `heading`.
void LaunchStrokes(CTesEffect& effect, int fadeFrame, int heading, float drop, std::int16_t arc) {
    CEffectPrim* prim = fx::LaunchStandard(effect, 101, kElectric);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    // Layers are switched off first, and SetStroke then turns them on again one at a time.
    fx::SwitchOffLayers(*prim, 0);
    // Subtracting raises the origin despite the name: a drop of 5 starts the strokes 5 units above
    // m_pos.
    const C3dVector origin{effect.m_pos.x, effect.m_pos.y - drop, effect.m_pos.z};
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        SetStroke(layer, origin, fadeFrame);
        // The strokes stand 45 degrees apart: a heading of 30 gives tilts of 30, 75, 120 and 165.
        layer.tilt = static_cast<std::int16_t>(heading + 45 * k);
        layer.values[0] = 0.0f;
        layer.points[1].x = 0.01f * Drawn(11);
        layer.arc = arc;
    }
}

// ---- Rock field ----

constexpr int kRockPrim = 117;
// Together the reach, the spacing and the number per place fix the load of one call: five steps
// from -10 to 10 on each axis make 25 places, and four rocks at each make 100 launches.
constexpr int kRockLife = 250;
constexpr int kRockSpacing = 5;
constexpr int kRockReach = 10;
constexpr int kRocksPerPlace = 4;

// ---- Arguments of the dispatch's calls ----

int IntArg(const EffectCall& call, std::size_t i) { return fx::CharArg(call, i); }

bool SlotRisingSparks(CTesEffect& e, const EffectCall& c) {
    e.EffectRisingSparks(fx::CallInt(c));
    return true;
}
bool SlotWeather(CTesEffect& e, const EffectCall& c) {
    e.EffectWeather(fx::CallInt(c));
    return true;
}
bool SlotSnowDrift(CTesEffect& e, const EffectCall& c) {
    e.EffectSnowDrift(fx::CallInt(c));
    return true;
}
bool SlotConfetti(CTesEffect& e, const EffectCall& c) {
    e.EffectConfetti(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotGlowCircle(CTesEffect& e, const EffectCall& c) {
    e.EffectGlowCircle(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
// The fan's entry writes its two calls as "2 x 0, 0": the count, then the call.
bool SlotLightningFan(CTesEffect& e, const EffectCall& c) {
    // For "2 x 0" the separator is found at index 1. Reading from the start gives the count 2,
    // since atoi stops at the space, and reading from index 1 + 3 = 4 gives the fade frame 0. Text
    // without the separator is a single call.
    const std::string first = fx::TextArg(c, 0);
    const std::size_t times = first.find(" x ");
    if (times == std::string::npos) {
        e.EffectLightningFan(fx::CallInt(c));
        return true;
    }
    const int count = std::atoi(first.c_str());
    const int fadeFrame = std::atoi(first.c_str() + times + 3);
    // The repeats run within the same frame, so on frame 0 each one launches its own primitive. A
    // count of 0 or less launches nothing.
    for (int i = 0; i < count; ++i) {
        e.EffectLightningFan(fadeFrame);
    }
    return true;
}
bool SlotLightningStrokes(CTesEffect& e, const EffectCall& c) {
    // The first argument is the fade frame, the second the heading in degrees; a heading that is
    // not a number becomes 0.
    e.EffectLightningStrokes(fx::CallInt(c), std::atoi(fx::TextArg(c, 1)));
    return true;
}
bool SlotLightningStrokesLate(CTesEffect& e, const EffectCall& c) {
    e.EffectLightningStrokesLate(fx::CallInt(c), std::atoi(fx::TextArg(c, 1)));
    return true;
}
bool SlotLightningStrokesLast(CTesEffect& e, const EffectCall& c) {
    e.EffectLightningStrokesLast(fx::CallInt(c), std::atoi(fx::TextArg(c, 1)));
    return true;
}
bool SlotRockField(CTesEffect& e, const EffectCall&) {
    e.EffectRockField();
    return true;
}

} // namespace

// Emits one spark per call while m_stateCnt is even, so the stream lasts as long as the effect
// keeps calling this. The sound belongs to frame 0 only, and kind 3 has its own.
void CTesEffect::EffectRisingSparks(int kind) {
    fx::OwnerScreenPoint(*this);
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(
            *this, kind == 3 ? "effect\\\xBC\xD2\xBF\xEF \xC3\xBC\xC0\xCE\xC1\xF6.wav" // "effect\소울 체인지.wav"
                             : "effect\\EF_IncAgility.wav");
    }
    if (m_stateCnt % 2 != 0) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 16);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = kRisingSparkLife;
    // The order matters: the spark is turned to a random heading and moved 2 to 8 units along it,
    // and only then pitched by 90 degrees. Pitching first would take the offset from the pitched
    // direction instead of the heading.
    fx::Yaw(*prim, static_cast<float>(R()));
    const float reach = 2.0f + Drawn(7);
    prim->m_posOffset = fx::Forward(*prim, reach);
    fx::Pitch(*prim, 90.0f);
    // Drawn before the branch because both sides use it. Kinds below 2 get a distance of 0.20 to
    // 0.69 and a width of 2.0 to 11.9; the others get 0.40 to 0.89 and 4.0 to 13.9.
    const int o = fx::Rand(50);
    if (kind < 2) {
        prim->m_dist = static_cast<float>(o + 20) / 100.0f;
        prim->m_width = (20.0f + Drawn(100)) / 10.0f;
        prim->m_height = 0.1f + 0.1f * Drawn(4);
    } else {
        prim->m_dist = static_cast<float>(o + 40) / 100.0f;
        prim->m_width = (40.0f + Drawn(100)) / 10.0f;
        prim->m_height = 0.1f + 0.05f * Drawn(6);
    }
    prim->m_alpha = 0.0f;
    prim->m_alphaMax = kRisingSparkAlpha;
    prim->m_alphaSpeed = kRisingSparkAlpha / static_cast<float>(kRisingSparkFadeIn);
    fx::FadeFrom(*prim, kRisingSparkFadeIn);
    fx::SetTexture(*prim, "effect\\ac_center2.tga");
    // Not 99: the sparks move once per logic tick only.
    prim->m_scratch[0].kind = 0;
}

// Centres the weather on the player instead of the owner. The position is refreshed on every call,
// before the frame test, and m_pos keeps its old value when there is no player.
void CTesEffect::EffectWeather(int kind) {
    const CWorld* world = fx::World();
    const CPlayer* player = world != nullptr ? world->player : nullptr;
    if (player != nullptr) {
        m_pos = player->m_pos;
    }
    fx::ApplyRestart(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = nullptr;
    if (IsStarWeather(kind)) {
        prim = fx::LaunchStandardTextures(*this, kWeatherPrim,
                                          {"effect\\star01.bmp", "effect\\star02.bmp", "effect\\star03.bmp",
                                           "effect\\star04.bmp", "effect\\star05.bmp", "effect\\star06.bmp"});
    } else {
        // Kind 3 picks a fog picture; the remaining kinds that are not stars pick a cloud. The
        // choice is made once per primitive, so its layers look alike.
        const char* first = (kind == 3 ? kFogs : kClouds)[fx::Rand(3)];
        // Three slots, all drawn with the one texture chosen.
        prim = fx::LaunchStandardTextures(*this, kWeatherPrim, {first, first, first});
    }
    if (prim == nullptr) {
        return;
    }
    // Up is negative: a player below the cloud layer sees these clouds start late.
    const bool belowClouds = player != nullptr && player->m_pos.y > kCloudCeiling;
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.tick = 0;
        // The kind is kept in the layer as a float, because values holds floats.
        layer.values[7] = static_cast<float>(kind);
        layer.arc = 45;
        if (kind == 0) {
            layer.values[6] = kCloudCeiling;
            if (belowClouds) {
                layer.tick = kHighCloudFrame;
            }
        }
        layer.alpha = 0;
        layer.flags[0] = 0;
        // Runs from 300 to 499, so this is not limited to a circle's 360 degrees.
        layer.angle = static_cast<std::int16_t>(300 + fx::Rand(200));
        PlaceWeatherLayer(layer, kind, m_pos);
        for (int i = 0; i < 4; ++i) {
            layer.values[i] = R();
        }
        // Fog gets a radius of 35 to 44, other weather 30 to 49.
        layer.radius = kind == 3 ? 35.0f + Drawn(10) : 30.0f + Drawn(20);
        layer.values[8] = R();
        layer.flags[2] = WeatherMode(kind);
    }
}

// Starts flakes at the target's x and z, 12 units above the effect's own height, each with a tilt
// of its own near the line between target and effect.
void CTesEffect::EffectSnowDrift(int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandardTextures(
        *this, 134, {"effect\\E9_snow.tga", "effect\\E9_snow01.tga", "effect\\E9_snow02.tga", "effect\\E9_snow03.tga"});
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_offset = m_targetPos;
    std::int16_t away = 0;
    // The vector runs from the target to the effect, so away is the direction seen from the
    // target.
    AngleFromVectorByTable(m_pos.x - m_targetPos.x, m_pos.z - m_targetPos.z, &away);
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.tick = 0;
        layer.radius = 2.5f + 0.08f * Drawn(21);
        // Lives in points[2].y and is read again below for the height of points[0], so it has to
        // be set before that line.
        Aux7(layer) = m_pos.y - 12.0f;
        layer.flags[2] = static_cast<std::uint8_t>(fx::Rand(4));
        layer.values[10] = 0.0f;
        layer.arc = R();
        layer.values[8] = 0.0f;
        layer.alpha = 0;
        // Adds 160 to 200 degrees, which points away from the effect, give or take 20. With away
        // at 300 the sum is 460 to 500 and wraps to 100 to 140. One subtraction is enough for an
        // away below 360, as the sum then stays under 560.
        int tilt = away + 160 + fx::Rand(41);
        if (tilt >= 360) {
            tilt -= 360;
        }
        layer.tilt = static_cast<std::int16_t>(tilt);
        layer.points[0] = C3dVector{m_targetPos.x, Aux7(layer), m_targetPos.z};
        layer.angle = R();
        layer.flags[0] = 3;
        layer.flags[4] = static_cast<std::uint8_t>(flag);
        // A whole number from 40 to 60, different from flake to flake.
        layer.flags[5] = static_cast<std::uint8_t>(60 - fx::Rand(21));
    }
}

// The caller supplies the texture. Flag 0 adds the sound, which plays even if the launch below
// fails because it comes first.
void CTesEffect::EffectConfetti(const char* texture, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    if (flag == 0) {
        fx::SoundAtEffect(*this, "effect\\wedding.wav");
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 78, texture);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        layer.height = 0.3f + 0.01f * Drawn(31);
        layer.angle = R();
        // The four pieces get tilts of 0, 45, 90 and 135, so they do not face the same way.
        layer.tilt = static_cast<std::int16_t>(45 * k);
        layer.alpha = 0;
        for (int i = 0; i < 3; ++i) {
            layer.values[i] = R();
        }
        layer.points[0].x = Drawn(101) - 50.0f;
        // Gives -110 to -159, which is above the origin; x and z spread from -50 to 50.
        layer.points[0].y = -Drawn(50) - 110.0f;
        layer.points[0].z = Drawn(101) - 50.0f;
        layer.radius = 0.25f + 0.01f * Drawn(26);
        layer.arc = 0;
    }
}

// Uses layer 0 only. The table row for kind decides radius, height, mode and arc, and the launch
// level scales the radius for rows that have a factor.
void CTesEffect::EffectGlowCircle(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 82, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    const GlowKind& row = GlowKindOf(kind);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = GlowRadius(row, LaunchLevel(*this));
    // Kind 17 has the same row values as kind 16 and differs by this factor, applied after the
    // level: level 10 gives 0.9 * 10 * 0.85 = 7.65 instead of 9.
    if (kind == kShrunkGlowKind) {
        layer.radius *= kShrunkGlowFactor;
    }
    Aux7(layer) = m_pos.y + row.lift;
    layer.flags[2] = row.mode;
    layer.values[10] = row.heightMark;
    layer.arc = row.arc == kRandomArc ? R() : row.arc;
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    layer.points[0].x = m_pos.x;
    layer.points[0].z = m_pos.z;
    layer.angle = R();
    layer.flags[0] = 0;
    // Kind 4 is passed on as 1; other kinds keep their number, cut to a byte.
    layer.flags[4] = static_cast<std::uint8_t>(kind == 4 ? 1 : kind);
}

// Unlike the other stroke routines this launches once, on frame 0, and turns its four strokes
// towards the target.
void CTesEffect::EffectLightningFan(int fadeFrame) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 102, kElectric);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    std::int16_t toward = 0;
    AngleFromVectorByTable(m_targetPos.x - m_pos.x, m_targetPos.z - m_pos.z, &toward);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        SetStroke(layer, m_pos, fadeFrame);
        layer.tilt = toward;
        // Gives 0, 180, 0 and 180 for the four layers, so the strokes form two opposed pairs.
        layer.values[0] = static_cast<float>(k < 2 ? 180 * k : 180 * k - 360);
        layer.points[1].x = 0.2f + 0.01f * Drawn(6);
    }
}

// Launches a new set of four strokes on each call inside the frame window, not just one set. This
// early version starts 5 units higher and uses arc 3; the two later ones start at m_pos with arc
// 0.
void CTesEffect::EffectLightningStrokes(int fadeFrame, int heading) {
    fx::FollowOwner(*this);
    if (fx::InFrames(*this, 0, 3)) {
        LaunchStrokes(*this, fadeFrame, heading, kStrokeDrop, 3);
    }
}

// Its window, like that of EffectLightningStrokesLast, does not overlap the others, so one effect
// can call the three in turn and get separate bursts.
void CTesEffect::EffectLightningStrokesLate(int fadeFrame, int heading) {
    fx::FollowOwner(*this);
    if (fx::InFrames(*this, 11, 14)) {
        LaunchStrokes(*this, fadeFrame, heading, 0.0f, 0);
    }
}

void CTesEffect::EffectLightningStrokesLast(int fadeFrame, int heading) {
    fx::FollowOwner(*this);
    if (fx::InFrames(*this, 20, 23)) {
        LaunchStrokes(*this, fadeFrame, heading, 0.0f, 0);
    }
}

// Fills a square grid around the effect with rocks in a single frame. The view is shaken once,
// before the loops, not once per rock.
void CTesEffect::EffectRockField() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::QuakeView(0);
    for (int z = -kRockReach; z <= kRockReach; z += kRockSpacing) {
        for (int x = -kRockReach; x <= kRockReach; x += kRockSpacing) {
            for (int i = 0; i < kRocksPerPlace; ++i) {
                CEffectPrim* prim = fx::Launch(*this, kRockPrim);
                if (prim == nullptr) {
                    // A failed launch skips just this rock; the remaining ones are still tried.
                    continue;
                }
                prim->m_flags = 1;
                prim->m_posOffset = C3dVector{static_cast<float>(x), 10.0f, static_cast<float>(z)};
                prim->m_duration = kRockLife;
                prim->m_curSize = 3.0f + 0.01f * Drawn(50);
                prim->m_height = 18.0f;
                prim->m_angle = R();
                prim->m_angle2 = 60.0f + Drawn(40);
                // The pitch of 60 to 99 degrees is applied before the yaw, and matrix2 is copied
                // after both so that it holds the finished orientation. Swapping the two turns
                // would tilt the rocks differently.
                fx::Pitch(*prim, prim->m_angle2);
                fx::ThenYaw(*prim, prim->m_angle);
                prim->m_matrix2 = prim->m_matrix;
                prim->m_dist = 1.0f;
                prim->m_distSpeed = 0.01f;
                prim->m_alpha = 20.0f;
                prim->m_randPeriod = 15;
                prim->m_switchFrame = 12;
                prim->m_switchA = -1.2f;
                prim->m_switchB = 0.0f;
                fx::FadeFrom(*prim, 10);
                // The first two rocks at a place use the stone picture and the other two the ice
                // picture.
                fx::SetTexture(*prim, i < 2 ? "effect\\stone.bmp" : "effect\\ice.tga");
            }
        }
    }
}

namespace fx {

// Pairs routine names with slot functions by appending to the caller's list. The order of the
// names has no bearing on the frames: 432, 781 and 888 are the three stroke routines, with 781 the
// earliest and 432 the last.
void AddWeatherSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 456", SlotRisingSparks});
    bindings.push_back({"routine 229", SlotWeather});
    bindings.push_back({"routine 791", SlotSnowDrift});
    bindings.push_back({"routine 347", SlotConfetti});
    bindings.push_back({"routine 348a", SlotGlowCircle});
    bindings.push_back({"routine 433", SlotLightningFan});
    bindings.push_back({"routine 781", SlotLightningStrokes});
    bindings.push_back({"routine 888", SlotLightningStrokesLate});
    bindings.push_back({"routine 432", SlotLightningStrokesLast});
    bindings.push_back({"routine 522", SlotRockField});
}

} // namespace fx
