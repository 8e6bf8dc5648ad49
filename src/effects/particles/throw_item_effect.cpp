/*
 * Flies one or more spinning item pictures from the effect position to a target. Init creates the
 * quads item by item and SetUpQuad fills them from the type's table row and the values of its
 * set-up, while Aim works out direction, distance and flight time. Process then moves each quad
 * through StepQuad, where the first quad of an item leads and the later ones take over its state
 * through the m_carry members, so the creation order of m_particles matters. Flight ticks, height
 * difference and arc height belong to the effect and are shared by its quads.
 */
#include "effects/particles/throw_item_effect.h"

#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kKunaiRingType = 981;
constexpr int kCoinsType = 982;
constexpr int kSlowKnifeType = 983;
constexpr int kOrbType = 989;
constexpr float kStartLift = -8.0f;
constexpr float kOrbLift = -15.0f;
// Flight progress, as a share of m_flightTicks, past which a quad counts as landed and starts to
// fade.
constexpr float kLanded = 1.05f;

// Work values of a quad: m_data[0] the type, [1] the quad index within the item, [2] the
// item index; the speed is m_speed, the rotation m_rotation, the head position m_offset.
constexpr int kDirectionWord = 0; // int degrees 0..359
constexpr int kDistanceWord = 1;  // float

// Item pictures ("유저인터페이스\item\..." as stored).
#define ITEM_DIR "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\"
constexpr const char* kKunaiPoison = ITEM_DIR "\xC4\xED\xB3\xAA\xC0\xCC_\xB5\xB6.bmp";       // 쿠나이_독
constexpr const char* kNinjaThrow = "effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav"; // 닌자_던지기

using Row = CThrowItemEffect::SThrowType;
// Each row gives type, picture, set-up, start delay in ticks and start sound. A null sound
// schedules nothing, and a null picture leaves the choice to SetUpQuad, which takes the orb's
// texture from its owner.
const Row kThrowTypes[] = {
    {298, ITEM_DIR "\xBA\xF3\xBA\xB4.bmp", CThrowItemEffect::SETUP_BOTTLE, 0, "_heal_effect.wav"},      // 빈병
    {299, ITEM_DIR "\xBA\xF3\xC6\xF7\xBC\xC7\xBA\xB4.bmp", CThrowItemEffect::SETUP_POTION, 0, nullptr}, // 빈포션병
    {308, ITEM_DIR "\xB5\xB9.bmp", CThrowItemEffect::SETUP_STONE, 0, nullptr},                          // 돌
    {539, ITEM_DIR "\xC8\xAD\xBF\xB0\xBA\xB4.bmp", CThrowItemEffect::SETUP_FLASK, 5, nullptr},          // 화염병
    {541, ITEM_DIR "\xB9\xF6\xBC\xAD\xC5\xA9\xC6\xF7\xBC\xC7.bmp", CThrowItemEffect::SETUP_POTION, 0,
     nullptr}, // 버서크포션
    {600, ITEM_DIR "\xBA\xA3\xB3\xD1\xB3\xAA\xC0\xCC\xC7\xC1.bmp", CThrowItemEffect::SETUP_KNIFE, 0,
     nullptr},                                                                                     // 베넘나이프
    {613, ITEM_DIR "\xBC\xF6\xB8\xAE\xB0\xCB.bmp", CThrowItemEffect::SETUP_KNIFE, 0, kNinjaThrow}, // 수리검
    {614, kKunaiPoison, CThrowItemEffect::SETUP_KNIFE, 0, kNinjaThrow},
    {615, ITEM_DIR "\xC7\xB3\xB8\xB6_\xBF\xAD\xC8\xAD.bmp", CThrowItemEffect::SETUP_KNIFE, 0, kNinjaThrow}, // 풍마_열화
    {616, "effect\\coin_a.bmp", CThrowItemEffect::SETUP_KNIFE, 0, kNinjaThrow},
    {914, ITEM_DIR "\xC6\xF8\xC5\xBA\xB9\xF6\xBC\xB8\xC6\xF7\xC0\xDA.bmp", CThrowItemEffect::SETUP_POTION, 0,
     "effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav"}, // 폭탄버섯포자,
                                                                                       // G스포어익스플로젼
    {980, ITEM_DIR "\xBF\xB0\xBB\xEA\xBA\xB4.bmp", CThrowItemEffect::SETUP_FLASK, 10, nullptr}, // 염산병
    {981, kKunaiPoison, CThrowItemEffect::SETUP_KUNAI_RING, 0, nullptr},
    {982, "effect\\coin_a.bmp", CThrowItemEffect::SETUP_COINS, 0, nullptr},
    {983, ITEM_DIR "\xC4\xED\xB3\xAA\xC0\xCC_\xC8\xAD.bmp", CThrowItemEffect::SETUP_KNIFE, 0, nullptr}, // 쿠나이_화
    {989, nullptr, CThrowItemEffect::SETUP_ORB, 0, nullptr},
};
#undef ITEM_DIR

// The values a set-up gives (colour -1: the default white stays; speed 0: distance / 25).
struct SSetUpValues {
    int lifetime;
    // Height of the arc at the middle of the flight, on top of the straight line to the target.
    float arcHeight;
    float size;
    int red;
    int green;
    int blue;
    float rotation;
    // World units a tick.
    float speed;
};

// The fields follow the order of SSetUpValues: lifetime, arc height, size, three colours,
// rotation, speed.
SSetUpValues ValuesOf(CThrowItemEffect::ESetUp setUp) {
    switch (setUp) {
    case CThrowItemEffect::SETUP_BOTTLE: return {300, 30.0f, 1.5f, 135, 255, 135, 0.0f, 0.0f};
    case CThrowItemEffect::SETUP_POTION: return {300, 30.0f, 1.5f, -1, -1, -1, 0.0f, 0.0f};
    case CThrowItemEffect::SETUP_STONE: return {300, 10.0f, 1.0f, 255, 255, 255, 0.0f, 2.0f};
    case CThrowItemEffect::SETUP_FLASK: return {300, 1.0f, 1.5f, 255, 255, 255, 0.0f, 0.0f};
    case CThrowItemEffect::SETUP_KNIFE: return {200, 1.0f, 2.0f, 255, 200, 255, 330.0f, 3.0f};
    case CThrowItemEffect::SETUP_KUNAI_RING: return {200, 1.0f, 3.0f, 255, 200, 255, 330.0f, 1.5f};
    case CThrowItemEffect::SETUP_COINS: return {200, 10.0f, 2.5f, 255, 200, 0, 330.0f, 2.0f};
    case CThrowItemEffect::SETUP_ORB: return {200, 0.0f, 2.0f, -1, -1, -1, 330.0f, 1.5f};
    default: return {};
    }
}

struct STint {
    int red;
    int green;
    int blue;
};

// Potion tints by variant 1 to 6.
constexpr STint kPotionTints[] = {
    {255, 135, 135}, {255, 205, 135}, {255, 255, 135}, {255, 255, 255}, {135, 135, 255}, {255, 255, 255},
};
constexpr int kAdditiveVariant = 6;

// Orb pictures by the owner's sphere element 1 to 4.
constexpr const char* kOrbTextures[] = {
    "effect\\WaterOrb.bmp",
    "effect\\StoneOrb.bmp",
    "effect\\FireOrb.bmp",
    "effect\\LightningOrb.bmp",
};

} // namespace

CThrowItemEffect::CThrowItemEffect() : CEffect(-1) {}

const CThrowItemEffect::SThrowType* CThrowItemEffect::FindThrowType(int type) {
    const auto it = std::find_if(std::begin(kThrowTypes), std::end(kThrowTypes),
                                 [type](const Row& row) { return row.type == type; });
    // A type without a row gives null; SetUpQuad then treats it as SETUP_NONE and only aims the
    // quad.
    return it != std::end(kThrowTypes) ? &*it : nullptr;
}

void CThrowItemEffect::Init() {
    if (m_type == kKunaiRingType) {
        m_itemCount = 8;
    } else if (m_type == kCoinsType) {
        m_itemCount = 10;
    } else if (m_type == kOrbType) {
        if (const CGameActor* owner = FindActorById(m_ownerId)) {
            // One orb for each point of the owner's value, up to the limit. When the owner cannot
            // be found the counts stay as they were.
            m_itemCount = std::min(owner->m_levelFxValue, kMaxItemCount);
            m_quadsPerItem = 1;
        }
    }
    for (int item = 0; item < m_itemCount; ++item) {
        for (int index = 0; index < m_quadsPerItem; ++index) {
            CParticle* quad = NewParticle(m_pos, kRenderFlags);
            if (quad == nullptr) {
                continue;
            }
            quad->m_data[0] = m_type;
            quad->m_data[1] = index;
            // The item index fans out the kunai ring in Aim, and the quad index tells StepQuad
            // whether a quad leads or follows.
            quad->m_data[2] = item;
            SetUpQuad(quad);
            m_particles.push_back(quad);
        }
    }
}

void CThrowItemEffect::ScheduleSounds() {
    const SThrowType* row = FindThrowType(m_type);
    if (row != nullptr && row->startWave != nullptr) {
        AddScheduledEvent(EFFECT_EVENT_WAVE, row->startWave, 0, 0.0f);
    }
}

// Runs both before and after the speed is known: direction and distance depend only on the
// positions, but the flight ticks need the final speed. Each call overwrites the effect-wide
// height difference, and the flight ticks too when a value is found.
void CThrowItemEffect::Aim(CParticle* quad) {
    const float dx = m_targetPos.x - m_pos.x;
    const float dz = m_targetPos.z - m_pos.z;
    m_heightDiff = m_targetPos.y - m_pos.y;
    int direction = static_cast<int>(AngleOfVector2D(dx, dz));
    if (m_type == kKunaiRingType) {
        // Eight kunai lie 45 degrees apart, so item 3 is turned by 135 degrees from the aim.
        direction += 360 / m_itemCount * quad->m_data[2];
    }
    quad->m_work[kDirectionWord].i = direction % 360;
    const float distance = std::sqrt(dx * dx + dz * dz);
    quad->m_work[kDistanceWord].f = distance;
    // A target out of reach within the steps keeps the flight ticks of before.
    for (int ticks = 0; ticks <= kMaxFlightTicks; ++ticks) {
        // Takes the first tick that passes the distance, not one that just meets it: distance 30
        // at speed 1.5 gives 21, because 20 ticks reach exactly 30.
        if (static_cast<float>(ticks) * quad->m_speed > distance) {
            m_flightTicks = ticks;
            break;
        }
    }
}

void CThrowItemEffect::SetUpQuad(CParticle* quad) {
    const SThrowType* row = FindThrowType(m_type);
    const ESetUp setUp = row != nullptr ? row->setUp : SETUP_NONE;
    const CGameActor* owner = setUp == SETUP_ORB ? FindActorById(m_ownerId) : nullptr;
    // Without a set-up, or for an orb whose owner is gone, the quad gets an aim but none of the
    // values below.
    if (setUp == SETUP_NONE || (setUp == SETUP_ORB && owner == nullptr)) {
        Aim(quad);
        return;
    }
    // A ring thrown without a target aims at its own place 8 units up, so the horizontal distance
    // is 0.
    if (setUp == SETUP_KUNAI_RING && m_targetId == 0) {
        m_targetPos = C3dVector{m_pos.x, m_pos.y + kStartLift, m_pos.z};
    }
    // The speed may be a share of the distance, so the aim comes first.
    Aim(quad);
    const SSetUpValues values = ValuesOf(setUp);
    // Lifetime, arc height and start delay are members of the effect. Each quad writes them again,
    // with the same values since the type is the same.
    m_duration = values.lifetime;
    m_arcHeight = values.arcHeight;
    quad->m_size = values.size;
    quad->SetColor(values.red, values.green, values.blue);
    quad->m_rotation = values.rotation;
    // A speed of 0 in the table means a flight of fixed length: distance 50 gives speed 2, and Aim
    // then counts 26 ticks whatever the distance, give or take rounding.
    quad->m_speed = values.speed > 0.0f ? values.speed : quad->m_work[kDistanceWord].f / 25.0f;
    quad->m_alpha = 255;
    // Despite its name this is a full world position, not a distance from the effect: StepQuad
    // moves it on and uses it directly as the translation. Negative lifts raise it.
    quad->m_offset = C3dVector{m_pos.x, m_pos.y + (setUp == SETUP_ORB ? kOrbLift : kStartLift), m_pos.z};
    m_startDelay = row->startDelay;
    if (row->texture != nullptr) {
        quad->SetTexture(row->texture);
    }
    bool additive = setUp == SETUP_ORB;
    if (setUp == SETUP_POTION) {
        // A parameter of -1 counts as variant 1. A variant outside 1 to 6 keeps the default
        // colour.
        const int variant = m_param == -1 ? 1 : m_param;
        if (variant >= 1 && variant <= static_cast<int>(std::size(kPotionTints))) {
            const STint& tint = kPotionTints[variant - 1];
            quad->SetColor(tint.red, tint.green, tint.blue);
        }
        additive = variant == kAdditiveVariant;
    }
    if (setUp == SETUP_ORB) {
        const int element = owner->m_levelFxKind;
        // An element outside 1 to 4 sets no texture, and the table row for orbs has none either.
        if (element >= 1 && element <= static_cast<int>(std::size(kOrbTextures))) {
            quad->SetTexture(kOrbTextures[element - 1]);
        }
    }
    if (!additive) {
        quad->m_destBlend = 6;
    }
    // Replaces the knife speed of 3, and has to come before the last Aim so that the flight ticks
    // are counted with speed 1.
    if (m_type == kSlowKnifeType) {
        quad->m_speed = 1.0f;
    }
    // The first call ran before the speed was set, so the flight ticks have to be worked out
    // again.
    Aim(quad);
}

void CThrowItemEffect::Process() {
    for (CParticle* quad : m_particles) {
        quad->m_pos = m_pos;
        StepQuad(quad);
        ++quad->m_age;
    }
}

void CThrowItemEffect::StepQuad(CParticle* quad) {
    // Until the delay is over the quad neither moves nor gets a matrix, although Process still
    // raises its age.
    if (m_frame < m_startDelay) {
        return;
    }
    const int index = quad->m_data[1];
    if (index == 0) {
        // An eighth of a turn each tick: 330 becomes 15, and 8 ticks make a full turn.
        quad->m_rotation = static_cast<float>((static_cast<int>(quad->m_rotation) + 45) % 360);
    } else {
        // Followers are fainter than the quad before them: a lead at 255 gives 105, then 80, then
        // 55. They take over its position and rotation too and then make their own step below, so
        // in flight neighbours lie one step apart.
        m_carryAlpha -= index == 1 ? 150 : 25;
        quad->m_alpha = m_carryAlpha;
        quad->m_offset = m_carryPos;
        quad->m_rotation = m_carryRotation;
    }
    float arc = 0.0f;
    // No flight ticks: landed, without dividing by them.
    const float t = m_flightTicks > 0 ? static_cast<float>(m_frame) / static_cast<float>(m_flightTicks) : 0.0f;
    if (m_flightTicks <= 0 || t > kLanded) {
        // From 255 the lead fades to 0 in 13 ticks, staying where it landed.
        quad->m_alpha = std::max(0, quad->m_alpha - 20);
    } else {
        const int direction = quad->m_work[kDirectionWord].i;
        const float distance = quad->m_work[kDistanceWord].f;
        quad->m_offset.x += CosDeg(direction) * quad->m_speed;
        quad->m_offset.z += SinDeg(direction) * quad->m_speed;
        // At distance 0 there is no slope to climb: the height stays.
        if (distance > 0.0f) {
            // Each tick climbs the share of the height that it covers of the distance: speed 2
            // over distance 50 with a difference of 10 gives 0.4.
            quad->m_offset.y += quad->m_speed / distance * m_heightDiff;
        }
        // A half sine over the flight: with arc height 30 it is 0 at the start, 30 at t = 0.5 and
        // back near 0 at t = 1.
        arc = SinDeg(static_cast<int>(180.0f * t)) * m_arcHeight;
    }
    // Stored after the step, so the next quad in the list starts from this tick's values.
    m_carryPos = quad->m_offset;
    m_carryRotation = quad->m_rotation;
    m_carryAlpha = quad->m_alpha;
    if (quad->m_alpha > 0) {
        C3dMatrix turn;
        turn.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
        turn.RotateY(DegreesToRadians(quad->m_rotation));
        C3dMatrix move;
        // The arc is only applied to the drawn position. Adding it to m_offset would pile it up
        // tick after tick and hand it on to the followers.
        move.MakeTranslation(quad->m_offset.x, quad->m_offset.y - arc, quad->m_offset.z);
        quad->m_transform.MakeScale(quad->m_size, quad->m_size, 1.0f);
        quad->m_transform.Multiply(quad->m_transform, turn);
        quad->m_transform.Multiply(quad->m_transform, move);
        // The thrower of the kunai ring turns while they fly out: while the lead quad of
        // the first kunai still shows, not for the rest of the effect's life.
        if (m_type == kKunaiRingType && index == 0 && quad->m_data[2] == 0) {
            // The owner is looked up afresh each tick, since it can vanish while the kunai are
            // still flying.
            if (CGameActor* owner = FindActorById(m_ownerId)) {
                owner->m_angle = static_cast<float>((static_cast<int>(owner->m_angle) + 45) % 360);
            }
        }
    }
}

void CThrowItemEffect::Render() {
    for (CParticle* quad : m_particles) {
        quad->RenderQuad(1, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CThrowItemEffect::ReleaseParticles() {
    for (CParticle* quad : m_particles) {
        FreeParticle(quad);
    }
    m_particles.clear();
}
