// Shots at the launch point and strikes in front of the owner: fans of fireballs and
// spears (primitive 5) that reach the point at the end of their life, a water ball on an
// arc (primitive 8), and slashes (primitive 13) after the blitz flashes (primitive 16).
#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

constexpr const char* kFireballWave = "effect\\EF_FireBall.wav";
// The first tick on which a blitz strike may launch. 36 is itself a multiple of 3, so the first
// strike falls on this very tick and the next on 39; a value such as 37 would put the first one
// off to 39.
constexpr int kBlitzStrikesFrom = 36;

// One fan of the fireball volley: its ticks, its turn off the aim, colour and alpha base.
struct FireballFan {
    // Both ends are inclusive, so a fan from 0 to 3 launches four fireballs, one per tick.
    int first;
    int last;
    // Degrees added to the facing once the shot already looks at the launch point.
    int turn;
    int colour[3];
    // The alpha is this base less 40 per tick of the effect's count, and the bases cancel the
    // later starts: 440 - 240 at tick 6 and 680 - 480 at tick 12 both give 200, as at tick 0. Each
    // fan then falls to 80 on its last tick.
    int alphaBase;
};

using FireballFans = FireballFan[3];

// The tick ranges do not overlap, so one call launches at most one fireball. Ticks 4, 5, 10 and 11
// launch none.
constexpr FireballFans kFireballFans = {
    {0, 3, 0, {155, 155, 255}, 200},
    {6, 9, -5, {155, 255, 155}, 440},
    {12, 15, 5, {255, 155, 155}, 680},
};
// The blue volleys: deep and pale.
constexpr FireballFans kBlueFireballFans = {
    {0, 3, 0, {55, 55, 255}, 200},
    {6, 9, -5, {30, 30, 255}, 440},
    {12, 15, 5, {5, 5, 255}, 680},
};
constexpr FireballFans kPaleFireballFans = {
    {0, 3, 0, {155, 155, 255}, 200},
    {6, 9, -5, {130, 130, 255}, 440},
    {12, 15, 5, {105, 105, 255}, 680},
};

struct SpearTick {
    int tick;
    float alpha; // negative: the primitive's own
};

// The later spears start ever fainter, from 180 down to 80, while the first keeps the alpha it was
// launched with.
constexpr SpearTick kSpearTicks[] = {{0, -1.0f}, {4, 180.0f}, {8, 130.0f}, {12, 80.0f}};

// Without an owner the heading falls back to 0, so callers need no null check of their own.
float OwnerDir(const CTesEffect& effect) { return effect.m_owner != nullptr ? effect.m_owner->m_angle : 0.0f; }

// A primitive 5 of that life sent straight at the launch point; `turn` moves its facing
// after it looked at the point.
CEffectPrim* StraightShot(CTesEffect& effect, int duration, int turn) {
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return nullptr;
    }
    // The life has to be set before the step is worked out below, which divides by it.
    p->m_duration = duration;
    p->m_flags |= 0x120;
    p->m_posOffset = C3dVector{0.0f, -15.0f, 0.0f};
    p->LookAt(effect.m_targetPos.x, effect.m_targetPos.z);
    // This is the facing of the base class, which LookAt has just set, and not the primitive's own
    // m_angle. The reference is written through twice: for the turn and for the final mirroring.
    float& dir = p->CRenderObject::m_angle;
    if (turn != 0) {
        dir += static_cast<float>(turn);
        // One correction is enough for turns this small: a facing of 2 turned by -5 gives -3 and
        // wraps to 357.
        if (dir < 0.0f) {
            dir += 360.0f;
        } else if (dir >= 360.0f) {
            dir -= 360.0f;
        }
    }
    // The negated heading must be taken before the next line mirrors the facing. A facing of 30
    // gives an m_angle of -30 and then a facing of 150; a facing of 270 gives -270, and 180 - 270
    // = -90 wraps to 270.
    p->m_angle = -dir;
    dir = 180.0f - dir;
    if (dir < 0.0f) {
        dir += 360.0f;
    }
    // The step per tick is the distance spread over the life, with a negative sign: 100 units in
    // 20 ticks give -5.
    p->m_dist = -(p->DistanceTo(effect.m_targetPos.x, effect.m_targetPos.z) / static_cast<float>(p->m_duration));
    fx::Yaw(*p, p->m_angle);
    p->m_curSize = 1.0f;
    p->m_frameDelay = 1;
    return p;
}

// A slash of heading h: its step q through its turn and its offset.
void Slash(CEffectPrim& p, int h, C3dVector q, C3dVector offset) {
    // Callers pass the heading as whole degrees. The pitch of -90 is applied first and the yaw
    // after it; the step is then turned by the resulting matrix, so it has to follow both. The
    // offset is moved on by one step at once.
    p.m_angle = static_cast<float>(h);
    p.m_angle2 = -90.0f;
    fx::Pitch(p, -90.0f);
    fx::ThenYaw(p, static_cast<float>(h));
    p.m_step = p.m_matrix.TransformPoint(q);
    p.m_offset = fx::Plus(p.m_offset, p.m_step);
    p.m_posOffset = offset;
}

// The slash's life and shrink after its turn.
void SlashFade(CEffectPrim& p, float outer, float inner, const char* texture) {
    p.m_dist = 0.4f;
    // Needs m_duration set by the caller. With a life of 12 the change is 0.4 / 12 * -0.5, about
    // -0.017 per tick, which takes off half of m_dist over the whole life.
    p.m_distSpeed = p.m_dist / static_cast<float>(p.m_duration) * -0.5f;
    p.m_maxSize2 = outer;
    p.m_maxSize = inner;
    p.m_height = 3.5f;
    fx::FadeFromPart(p, 2);
    fx::SetTexture(p, texture);
}

// Launches one flash along the owner's facing, 15 units forward, at a random spot on a circle of
// radius 3.5. Ten of these on the same tick form the opening burst.
void BlitzFlash(CTesEffect& effect) {
    CEffectPrim* p = fx::Launch(effect, 16);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 20;
    p->m_renderFlag |= 0x200;
    p->m_angle = OwnerDir(effect);
    fx::Yaw(*p, p->m_angle);
    const int r = Rand(360);
    p->m_step = fx::Forward(*p, 15.0f);
    p->m_offset = fx::Plus(p->m_offset, p->m_step);
    p->m_posOffset = C3dVector{SinDeg(r) * 3.5f, -7.0f, CosDeg(r) * -3.5f};
    p->m_dist = -1.2f;
    p->m_distSpeed = -0.1f;
    // The division is done in floats, so tenths survive: a draw of 15 gives a width of 3.5.
    p->m_width = static_cast<float>(Rand(40) + 20) / 10.0f;
    p->m_height = 0.2f;
    p->m_widthSpeed = 0.1f;
    p->m_widthAccel = -0.01f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 250.0f;
    p->m_switchFrame = 10;
    p->m_switchA = -0.3f;
    p->m_switchB = 0.001f;
    // Half the cap, 125, so two such steps lead from 0 to 250. The cap must be set first.
    p->m_alphaSpeed = p->m_alphaMax * 0.5f;
    p->m_fadeOutStart = p->m_duration - 2;
    fx::SetTexture(*p, "effect\\ac_center2.tga");
    p->m_scratch[0].kind = 0;
}

// The render flags of the blue volleys' fireballs: drawn additively, glowing.
constexpr int kAdditiveSprites = 5;

// Three fans of fireballs at the launch point, the sound on tick 5; `renderFlag` 0 keeps
// the primitive's own render flags.
void FireballVolley(CTesEffect& effect, const FireballFans& fans, int renderFlag = 0) {
    // Tick 5 lies between the first two fans, so the sound is tested outside the loop and does not
    // depend on a launch.
    if (effect.m_stateCnt == 5) {
        fx::SoundAtListener(kFireballWave);
    }
    for (const FireballFan& fan : fans) {
        if (effect.m_stateCnt < fan.first || effect.m_stateCnt > fan.last) {
            continue;
        }
        CEffectPrim* p = StraightShot(effect, 20, fan.turn);
        if (p == nullptr) {
            return;
        }
        p->m_red = fan.colour[0];
        p->m_green = fan.colour[1];
        p->m_blue = fan.colour[2];
        p->m_alpha = static_cast<float>(fan.alphaBase - 40 * effect.m_stateCnt);
        if (renderFlag != 0) {
            // The flags are replaced here and not merged with those the primitive came with.
            p->m_renderFlag = renderFlag;
        }
        fx::SetSprite(*p, FX_SPRITE_DIR "fireball");
        // Called last, once colour, alpha, flags and sprite are in place.
        p->InitParts();
    }
}

// Turns a routine without arguments into a slot function: the call data is ignored and the result
// is always true.
template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

} // namespace

// Plays its two sounds on ticks 5 and 30, bursts ten flashes on tick 0 and then launches one slash
// every third tick from 36 on, until m_strikeCount reaches the level. At level 3 the slashes fall
// on ticks 36, 39 and 42.
void CTesEffect::ProcessBlitzStrikes() {
    if (m_stateCnt == 5) {
        fx::SoundWithoutCopy(*this, "effect\\hunter_falcondive_1st.wav");
    } else if (m_stateCnt == 30) {
        fx::SoundWithoutCopy(*this, "effect\\hunter_falcondive.wav");
    }
    fx::FollowOwner(*this);
    if (m_stateCnt == 0) {
        // The count lives in the effect between calls, so a run that starts at tick 0 must clear
        // it.
        m_strikeCount = 0;
        for (int i = 0; i < 10; ++i) {
            BlitzFlash(*this);
        }
    }
    if (m_stateCnt < kBlitzStrikesFrom || m_stateCnt % 3 != 0 || m_strikeCount >= m_level) {
        return;
    }
    // Both draws are later scaled by integer division, which gives whole units: r1 = 7 gives 1
    // sideways, and r2 = 7 gives 8 / 2 - 12 = -8 in height.
    const int r1 = Rand(10) + 1;
    const int r2 = Rand(20);
    Rand(); // drawn and not used
    if (CEffectPrim* p = fx::Launch(*this, 13)) {
        p->m_duration = 12;
        Slash(*p, static_cast<int>(OwnerDir(*this)), C3dVector{0.0f, -2.0f, 1.0f},
              C3dVector{static_cast<float>(r1 / 5), static_cast<float>((r2 + 1) / 2 - 12), 0.0f});
        SlashFade(*p, 1.5f, 0.5f, "effect\\magic_green.tga");
    }
    // Counted even when the launch failed, so a failed strike is used up and not tried again.
    ++m_strikeCount;
}

// A single slash on tick 0, built like a blitz strike but wider, red and with no forward part in
// its step. The sound plays even if the launch then fails.
void CTesEffect::ProcessSlashMark() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\assasin_rapidstab.wav");
    const int h = fx::OwnerFacing(*this);
    const int r1 = Rand(10) + 1;
    const int r2 = Rand(20);
    Rand(); // drawn and not used
    CEffectPrim* p = fx::Launch(*this, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 12;
    Slash(*p, h, C3dVector{0.0f, -2.0f, 0.0f},
          C3dVector{static_cast<float>(r1 / 4), static_cast<float>((r2 + 1) / 2 - 11), 0.0f});
    SlashFade(*p, 7.0f, 4.0f, "effect\\magic_red.tga");
}

void CTesEffect::ProcessFireballVolley() { FireballVolley(*this, kFireballFans); }

void CTesEffect::EffectFireballVolley() { FireballVolley(*this, kBlueFireballFans, kAdditiveSprites); }

void CTesEffect::EffectFireballVolleyPale() { FireballVolley(*this, kPaleFireballFans, kAdditiveSprites); }

void CTesEffect::ProcessSpearVolley() {
    for (const SpearTick& at : kSpearTicks) {
        if (m_stateCnt != at.tick) {
            continue;
        }
        fx::SoundWithoutCopy(*this, kFireballWave);
        CEffectPrim* p = StraightShot(*this, 15, 0);
        if (p == nullptr) {
            return;
        }
        // A negative alpha marks the entry that keeps the primitive's own value.
        if (at.alpha >= 0.0f) {
            p->m_alpha = at.alpha;
        }
        // The facing's action goes to the effect itself, which draws no sprite.
        SetActIndex(GetDirIndexRounded(OwnerDir(*this), true), 1, 1);
        fx::SetSprite(*p, FX_SPRITE_DIR "\xC3\xA2"); // "창"
        p->InitParts();
    }
}

// Launches one ball on tick 0 that covers the distance to the launch point in 40 ticks while its
// rise speed swings from up to down.
void CTesEffect::ProcessWaterBall() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\wizard_waterball_chulung.wav");
    CEffectPrim* p = fx::Launch(*this, 8);
    if (p == nullptr) {
        return;
    }
    fx::SetSprite(*p, FX_SPRITE_DIR "Waterball");
    p->m_duration = 40;
    p->m_posOffset = C3dVector{0.0f, -10.0f, 0.0f};
    p->m_scale = p->DistanceTo(m_targetPos.x, m_targetPos.z);
    p->LookAt(m_targetPos.x, m_targetPos.z);
    p->m_angle = -p->CRenderObject::m_angle;
    const auto duration = static_cast<float>(p->m_duration);
    // Distance over life: 80 units in 40 ticks give 2 per tick.
    p->m_dist = p->m_scale / duration;
    p->m_riseSpeed = 3.5f;
    // Twice the starting speed is taken off over the life, 0.175 per tick, so the rise is 0 at
    // tick 20 and -3.5 at tick 40, and the arc comes back to about its starting height. The
    // m_angle2 pair below works the same way, from -2 to 2.
    p->m_riseAccel = p->m_riseSpeed / duration * -2.0f;
    p->m_angle2Speed = -2.0f;
    p->m_angle2Accel = p->m_angle2Speed / duration * -2.0f;
    p->m_angle3 = 0.0f;
    fx::Yaw(*p, p->m_angle);
    p->m_drift = fx::Forward(*p, 1.0f);
    p->m_forward = p->m_drift;
    p->m_curSize = 0.75f;
    // Set before InitParts, so that the parts are set up with this count already in place.
    p->m_partCount = 12;
    p->InitParts();
}

namespace fx {

// Appends one binding per routine and leaves earlier entries alone. A new routine without
// arguments needs only a line here, through SlotOf.
void AddAimedShotSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessFireballVolley", SlotOf<&CTesEffect::ProcessFireballVolley>});
    bindings.push_back({"routine 891", SlotOf<&CTesEffect::EffectFireballVolley>});
    bindings.push_back({"routine 913", SlotOf<&CTesEffect::EffectFireballVolleyPale>});
    bindings.push_back({"ProcessSpearVolley", SlotOf<&CTesEffect::ProcessSpearVolley>});
    bindings.push_back({"ProcessWaterBall", SlotOf<&CTesEffect::ProcessWaterBall>});
    bindings.push_back({"ProcessBlitzStrikes", SlotOf<&CTesEffect::ProcessBlitzStrikes>});
    bindings.push_back({"ProcessSlashMark", SlotOf<&CTesEffect::ProcessSlashMark>});
}

} // namespace fx
