// Sprite-particle effects: sparkles sprinkled over the owner, sparks thrown in arcs to
// the launch point, poison mist and rising motes, a spark burst, chimney smoke, festive,
// dark-breath and storm sprites, and snow falling around the local player.
#include <cstdio>

#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

using fx::Rand;

constexpr const char* kParticle1 = FX_SPRITE_DIR "particle1";
constexpr const char* kParticle3 = FX_SPRITE_DIR "particle3";

constexpr int kSprinkleSoundTick = 70;
// Both bounds are excluded by the test in ProcessSprinkle. Together with the step of five ticks
// they give launches at 65, 70 and so on to 135, 15 in all.
constexpr int kSprinkleFirst = 61;
constexpr int kSprinkleLast = 139;
constexpr int kSprinkleDuration = 400;
constexpr int kPoisonSoundTicks[] = {0, 5, 11, 18, 26, 40};
constexpr int kSnowQuietTail = 160;

// The cast comes before the division, so the fraction survives: Frac(35, 100.0f) is 0.35, where an
// integer division would give 0.
float Frac(int value, float divisor) { return static_cast<float>(value) / divisor; }

// Turns the primitive to the launch point and sets it on an arc that lands there at
// the end of its life.
void AimArc(CTesEffect& effect, CEffectPrim& p) {
    // m_duration must be set and not 0 before this call, because the speeds below are divided by
    // it.
    p.m_scale = p.DistanceTo(effect.m_targetPos.x, effect.m_targetPos.z);
    p.LookAt(effect.m_targetPos.x, effect.m_targetPos.z);
    // CEffectPrim has an m_angle of its own that hides the one in CRenderObject, hence the
    // qualified name. The base class's angle is read after LookAt has turned the object, and its
    // negative is kept for the caller's Yaw.
    p.m_angle = -p.CRenderObject::m_angle;
    const auto duration = static_cast<float>(p.m_duration);
    // This is twice the average pace: a distance of 30 over 60 ticks averages 0.5, and m_dist
    // becomes 1.0.
    p.m_dist = p.m_scale / duration * 2.0f;
    p.m_riseSpeed = 2.0f;
    // Added once a tick, this takes the rise speed from 2 through 0 at half life to -2 at the end,
    // so climb and descent cancel out. For 60 ticks it is about -0.067. The second angle below
    // mirrors it, from -2 to 2.
    p.m_riseAccel = p.m_riseSpeed / duration * -2.0f;
    p.m_angle2Speed = -2.0f;
    p.m_angle2Accel = p.m_angle2Speed / duration * -2.0f;
}

// The mist particle of the poison cloud and the motes (primitive 5) from its matrix on.
void Mote(CEffectPrim& p, float size, float alpha) {
    // Callers set duration, direction and speeds first, since InitParts at the end closes the
    // set-up. The alpha speed is a tenth of the maximum, so a mote starting at 0 needs ten steps
    // to reach full alpha.
    p.m_curSize = size;
    p.m_angle3Speed = 3.0f;
    p.m_alpha = alpha;
    p.m_alphaSpeed = p.m_alphaMax / 10.0f;
    fx::FadeFromPart(p, 5);
    fx::SetSprite(p, kParticle3);
    p.InitParts();
}

// "(r, g, b)" of an entry's call; white when it does not read.
void ReadColour(const EffectCall& call, int colour[3]) {
    // White is stored first because sscanf leaves unmatched values alone. A text such as "(10, 20"
    // therefore gives 10, 20, 255, and one without the opening bracket stays white.
    colour[0] = colour[1] = colour[2] = 255;
    if (call.args.size() > 1) {
        std::sscanf(call.args[1].c_str(), "(%d, %d, %d)", &colour[0], &colour[1], &colour[2]);
    }
}

// This slot hands on the routine's own result, which turns false when the effect ends. The other
// slots here return true every time.
bool SlotSprinkle(CTesEffect& e, const EffectCall&) { return e.ProcessSprinkle(); }
bool SlotArcSparks(CTesEffect& e, const EffectCall& call) {
    int colour[3];
    ReadColour(call, colour);
    e.ProcessArcSparks(fx::CallInt(call), colour);
    return true;
}
// The routine is a template argument, so each instance is a plain function with the signature the
// binding list takes.
template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

} // namespace

bool CTesEffect::ProcessSprinkle() {
    if (m_stateCnt == kSprinkleSoundTick) {
        fx::SoundWithoutCopy(*this, "effect\\priest_aquasanct.wav");
    }
    if (m_stateCnt > kSprinkleFirst && m_stateCnt < kSprinkleLast && m_stateCnt % 5 == 0) {
        // Set again at each launch, first at tick 65. From then on the end test below compares
        // against 400, whatever duration the effect began with.
        m_duration = kSprinkleDuration;
        if (CEffectPrim* p = fx::Launch(*this, 7)) {
            p->m_duration = 40;
            p->m_scale = 1.5f;
            p->m_riseSpeed = 0.19f;
            p->m_riseAccel = 0.01f;
            p->m_angle = static_cast<float>(Rand(360));
            p->m_curSize = 1.2f;
            fx::Yaw(*p, p->m_angle);
            p->m_posOffset = fx::PointAhead(*p, 0.0f, -30.0f, p->m_scale);
            p->m_fadeOutStart = 30;
            fx::SetSprite(*p, kParticle1);
            p->InitParts();
        }
    }
    // On the last tick the routine returns before the animation step, so nothing more is drawn
    // through ProcessStrAnim.
    if (m_stateCnt == m_duration) {
        return false;
    }
    ProcessStrAnim(0.0f, -80.0f, 0.0f);
    return true;
}

void CTesEffect::ProcessArcSparks(int count, const int colour[3]) {
    if (m_stateCnt != 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        CEffectPrim* p = fx::Launch(*this, 8);
        if (p == nullptr) {
            // A failed launch costs only this spark; the next ones are still tried.
            continue;
        }
        p->m_duration = 60;
        p->m_posOffset = C3dVector{0.0f, -10.0f, 0.0f};
        // This needs the duration from above, and it writes the m_angle that Yaw uses below.
        AimArc(*this, *p);
        // The sparks are a quarter turn apart: -90, 0, 90, 180. From the fifth on the directions
        // repeat, as 270 equals -90.
        p->m_angle3 = static_cast<float>(90 * i - 90);
        fx::Yaw(*p, p->m_angle);
        p->m_drift = fx::Forward(*p, 1.0f);
        p->m_forward = p->m_drift;
        p->m_red = colour[0];
        p->m_green = colour[1];
        p->m_blue = colour[2];
        p->m_curSize = 1.7f;
        fx::SetSprite(*p, kParticle1);
        p->m_partCount = 7;
        p->InitParts();
    }
}

void CTesEffect::ProcessPoisonCloud() {
    for (int tick : kPoisonSoundTicks) {
        // The sound ticks are tested before the launch test, so a sound at tick 5 or 11 plays
        // although no particle starts then.
        if (m_stateCnt == tick) {
            fx::SoundWithoutCopy(*this, "effect\\assasin_coatpoison.wav");
        }
    }
    if (m_stateCnt % 3 != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    p->m_posOffset = fx::Forward(*p, static_cast<float>(2 + Rand(6)));
    // The pitch comes after the offset was taken, so the mote starts 2 to 7 units out along its
    // yaw alone and only then is tilted by 90 degrees.
    fx::Pitch(*p, 90.0f);
    p->m_dist = Frac(Rand(50) + 30, 100.0f);
    // Over its whole life the mote loses half its speed. With m_dist 0.4 and 40 ticks the change
    // is -0.005 a tick, which leaves 0.2.
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    Mote(*p, Frac(Rand(20) + 20, 100.0f), 0.0f);
}

void CTesEffect::ProcessRisingMotes() {
    if (m_stateCnt % 5 != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 10;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    fx::Pitch(*p, 90.0f);
    // Speeds run from 0.25 to 0.4875, and as in the poison cloud they halve over the life, here
    // only 10 ticks.
    p->m_dist = Frac(Rand(20) + 20, 80.0f);
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    Mote(*p, 0.8f, 70.0f);
}

void CTesEffect::ProcessSparkBurst() {
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\hunter_removetrap.wav");
    }
    // Two rounds of twelve sparks, at ticks 0 and 7; the sound belongs to the first alone.
    if (m_stateCnt != 0 && m_stateCnt != 7) {
        return;
    }
    for (int i = 0; i < 12; ++i) {
        CEffectPrim* p = fx::Launch(*this, 7);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = 50;
        p->m_scaleSpeed = 0.2f;
        // Dropping this call would shift every later draw from the same random sequence.
        Rand(); // drawn and not used
        p->m_riseSpeed = -2.0f;
        // The value lies between 0.08 and 0.089. Added once a tick at 0.08, it brings the rise
        // speed of -2 to 0 after 25 ticks, half the spark's life.
        p->m_riseAccel = Frac(Rand(10), 1000.0f) + 0.08f;
        p->m_angle = static_cast<float>(Rand(360));
        p->m_curSize = 0.8f;
        fx::Yaw(*p, p->m_angle);
        p->m_posOffset = fx::Forward(*p, p->m_scale);
        p->m_fadeOutStart = 35;
        fx::SetSprite(*p, kParticle1);
        p->InitParts();
    }
}

void CTesEffect::ProcessSmokePuff() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    // The smoke starts at the target point and not at m_pos. m_curPrim takes the result even when
    // the launch fails, so it may be null afterwards.
    m_curPrim = LaunchPrim(5, m_targetPos);
    CEffectPrim* p = m_curPrim;
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    p->m_angle3Speed = 0.75f;
    // The pitch is 75 to 104 degrees, a little to either side of 90, so that puffs lean
    // differently.
    fx::Pitch(*p, static_cast<float>(75 + Rand(30)));
    fx::ThenYaw(*p, static_cast<float>(Rand(360)));
    p->m_posOffset.y = -9.0f;
    p->m_dist = Frac(Rand(3) + 3, 10.0f);
    p->m_curSize = 1.5f;
    fx::FadeFromPart(*p, 3);
    fx::SetSprite(*p, FX_SPRITE_DIR "\xB1\xBC\xB6\xD2\xBF\xAC\xB1\xE2"); // "굴뚝연기"
    p->InitParts();
}

void CTesEffect::ProcessFestiveSprite() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_flags |= 0x200;
    p->m_duration = 125;
    p->m_posOffset.y = -10.0f;
    if (m_param1 <= 0.0f) {
        m_param1 = 1.0f;
    }
    // The lower limit keeps the frame delay at 1 or more after the cast cuts off the fraction.
    // Both corrected parameters are stored back in the effect.
    if (m_param2 < 1.0f) {
        m_param2 = 1.0f;
    }
    p->m_frameDelay = static_cast<int>(m_param2);
    fx::SetSprite(*p, FX_SPRITE_DIR "\xC5\xA9\xB8\xAE\xBD\xBA\xB8\xB6\xBD\xBA"); // "크리스마스"
    // One draw settles both size and action. Draws 1, 4 and 7 give the tiny size 0.01, and r / 2
    // gives actions 0 to 4: a 7 means size 0.01 with action 3.
    const int r = Rand(10);
    p->m_curSize = r % 3 == 1 ? 0.01f : 1.0f;
    p->SetActIndex(r / 2, 1, 1);
    p->InitParts();
}

void CTesEffect::ProcessDarkBreath() {
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 65;
    p->m_renderFlag |= 0x200;
    p->m_posOffset.y = -20.0f;
    p->m_curSize = 0.8f;
    p->m_frameDelay = 1;
    p->m_green = 0;
    p->m_blue = 0;
    p->m_fadeOutStart = 60;
    fx::SetSprite(*p, FX_SPRITE_DIR "DarkBreath");
    p->InitParts();
}

void CTesEffect::ProcessStormSprite() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    // The sound comes before the launch, so it is heard even if no primitive can be made.
    fx::SoundWithoutCopy(*this, "effect\\EF_ThunderStorm.wav");
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    p->m_renderFlag |= 0x200;
    p->m_flags |= 0x200;
    p->m_posOffset.y = -4.5f;
    p->m_frameDelay = 2;
    p->m_curSize = 2.5f;
    fx::SetSprite(*p, FX_SPRITE_DIR "\xBD\xE3\xB4\xF5\xBD\xBA\xC5\xE8"); // "썬더스톰"
    p->InitParts();
}

void CTesEffect::ProcessSnowfall() {
    const CWorld* world = fx::World();
    if (world != nullptr && world->player != nullptr) {
        m_pos = world->player->m_pos;
    }
    // No flakes start in the last 160 ticks. With a duration of 1000 the last pair starts at tick
    // 839.
    if (GetDuration() - m_stateCnt <= kSnowQuietTail) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* p = fx::Launch(*this, 21);
        if (p == nullptr) {
            continue;
        }
        p->m_basePos = m_pos;
        p->m_duration = 320;
        fx::Yaw(*p, static_cast<float>(Rand(360)));
        // Without a world or its height data the ground counts as height 0.
        const float ground =
            world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
        const float h = ground - 100.0f;
        // The distance is -300 to -1, so the flake starts behind its heading. As the heading is
        // drawn from the full circle, the flakes still spread to all sides of the player.
        const auto g = static_cast<float>(Rand(300) - 300);
        p->m_posOffset = fx::PointAhead(*p, 0.0f, h, g);
        fx::Pitch(*p, 90.0f);
        p->m_dist = -0.5f;
        p->m_distSpeed = 0.0f;
        p->m_curSize = Frac(Rand(15) + 25, 50.0f);
        p->m_angle3Speed = 0.0f;
        p->m_alpha = 0.0f;
        p->m_alphaSpeed = p->m_alphaMax / 10.0f;
        fx::FadeFromPart(*p, 5);
        fx::SetSprite(*p, FX_SPRITE_DIR "ef_snow");
        p->InitParts();
    }
}

namespace fx {

// ProcessSprinkle and ProcessArcSparks have slots of their own because one returns a result and
// the other takes arguments; SlotOf fits only routines without either.
void AddSpriteEffectSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessSprinkle", SlotSprinkle});
    bindings.push_back({"ProcessArcSparks", SlotArcSparks});
    bindings.push_back({"ProcessPoisonCloud", SlotOf<&CTesEffect::ProcessPoisonCloud>});
    bindings.push_back({"ProcessRisingMotes", SlotOf<&CTesEffect::ProcessRisingMotes>});
    bindings.push_back({"ProcessSparkBurst", SlotOf<&CTesEffect::ProcessSparkBurst>});
    bindings.push_back({"ProcessSmokePuff", SlotOf<&CTesEffect::ProcessSmokePuff>});
    bindings.push_back({"ProcessFestiveSprite", SlotOf<&CTesEffect::ProcessFestiveSprite>});
    bindings.push_back({"ProcessDarkBreath", SlotOf<&CTesEffect::ProcessDarkBreath>});
    bindings.push_back({"ProcessStormSprite", SlotOf<&CTesEffect::ProcessStormSprite>});
    bindings.push_back({"ProcessSnowfall", SlotOf<&CTesEffect::ProcessSnowfall>});
}

} // namespace fx
