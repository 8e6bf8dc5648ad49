// Textured primitives that stand for the life of their effect: spinning marks on the
// ground under the owner or above it, burning or watery ground patches, walls of light
// on either side of the owner, balls of lightning aimed at the launch point, and four
// glints circling the owner.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

// Primitive numbers handed to fx::Launch: the glints use 171, while the marks, patches, walls and
// lightning are cards of number 15.
constexpr int kCard = 15;
constexpr int kGlint = 171;
constexpr int kEndless = 9999;
// One below kEndless, so ProcessGroundMark launches a fresh mark just before the 9999 duration of
// the old one is used up.
constexpr int kMarkRepeat = 9998;
// The constants 159, 116 and 137 are effect ids; the slots pass m_effectId as the variant they are
// compared with.
constexpr int kLockOnMark = 159;
constexpr int kLockOnGreenLevel = 11;
constexpr int kWaterPatch = 116;
constexpr int kGreenWalls = 137;

// The primitive travels from the effect to the launch point over its lifetime.
void AimAtLaunchPoint(CEffectPrim& p, const CTesEffect& effect) {
    // Call this only after m_duration is set, since the step is the distance divided by it: 50
    // units over 20 frames gives an m_dist of -2.5.
    const float x = effect.m_targetPos.x;
    const float z = effect.m_targetPos.z;
    p.LookAt(x, z);
    // The primitive's own m_angle hides the base class member of the same name, so the base one
    // needs the qualified name. Both are written here: a facing of 270 leaves -270 in the
    // primitive's angle, while the base one becomes -90 and then wraps to 270.
    float& facing = p.CRenderObject::m_angle;
    p.m_angle = -facing;
    facing = 180.0f - facing;
    if (facing < 0.0f) {
        facing += 360.0f;
    }
    p.m_dist = -(p.DistanceTo(x, z) / static_cast<float>(p.m_duration));
    fx::Yaw(p, p.m_angle);
}

void SetMarkColor(CEffectPrim& p, int red, int green, int blue) {
    p.m_red = red;
    p.m_green = green;
    p.m_blue = blue;
}

// Falls back to height 0 while there is no world or no ground data, so callers need no check of
// their own.
float GroundHeight(float x, float z) {
    const CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

// The wall settings of the green (137) and the violet (114) walls.
void SetUpWall(CEffectPrim& p, bool green) {
    // These widths equal the halfWidth values in ProcessLightWalls, which place the walls; change
    // both together.
    p.m_width = green ? 2.5f : 5.0f;
    p.m_height = 15.0f;
    p.m_heightSpeed = 0.25f;
    if (green) {
        p.m_alpha = 180.0f;
        // 35 frames before the 9999 duration that ProcessLightWalls gives each wall.
        p.m_fadeOutStart = 9964;
        fx::SetTexture(p, "effect\\magic_green.tga");
        return;
    }
    // The violet wall starts invisible and gains 30 per step, reaching its limit of 180 in six
    // steps; the green one starts at full strength.
    p.m_alpha = 0.0f;
    p.m_alphaMax = 180.0f;
    p.m_alphaSpeed = p.m_alphaMax / 6.0f;
    fx::FadeFrom(p, 35);
    fx::SetTexture(p, "effect\\magic_violet.tga");
}

// The slots adapt the member routines to the one signature the binding table takes. Those whose
// routine returns nothing report true themselves.
bool SlotGroundMark(CTesEffect& e, const EffectCall&) {
    e.ProcessGroundMark(e.m_effectId);
    return true;
}
bool SlotCurseMark(CTesEffect& e, const EffectCall&) {
    e.ProcessCurseMark();
    return true;
}
bool SlotGroundPatch(CTesEffect& e, const EffectCall&) {
    e.ProcessGroundPatch(e.m_effectId);
    return true;
}
bool SlotLightWalls(CTesEffect& e, const EffectCall&) {
    e.ProcessLightWalls(e.m_effectId);
    return true;
}
bool SlotThunderBall(CTesEffect& e, const EffectCall&) {
    e.ProcessThunderBall();
    return true;
}
bool SlotThunderBurst(CTesEffect& e, const EffectCall& call) {
    e.ProcessThunderBurst(fx::CallInt(call));
    return true;
}
bool SlotOrbitGlints(CTesEffect& e, const EffectCall&) { return e.ProcessOrbitGlints(); }

} // namespace

void CTesEffect::ProcessGroundMark(int variant) {
    fx::FollowOwner(*this);
    // This runs before the test for 0, so the call that resets the counter also launches the new
    // mark, with no call in between.
    if (m_stateCnt == kMarkRepeat) {
        m_stateCnt = 0;
    }
    if (m_stateCnt == 0) {
        CEffectPrim* p = fx::Launch(*this, kCard);
        if (p != nullptr) {
            p->m_duration = kEndless;
            p->m_angle = 0.0f;
            // Only the lock-on mark spins; the party mark is given no turning speed here.
            if (variant == kLockOnMark) {
                p->m_angleSpeed = 4.5f;
            }
            p->m_angle3 = 90.0f;
            p->m_width = 4.0f;
            p->m_height = 4.0f;
            if (variant != kLockOnMark) {
                SetMarkColor(*p, 50, 50, 253);
                fx::SetTexture(*p, "effect\\party.tga");
            } else {
                // A red that deepens with the level; green at level 11.
                const int fade = 250 - 25 * m_level;
                // Level 1 gives a fade of 225, a pale red, and level 10 gives 0, a pure red. Level
                // 11 would give -25, but the green branch does not use it.
                if (m_level == kLockOnGreenLevel) {
                    SetMarkColor(*p, 0, 250, 0);
                } else {
                    SetMarkColor(*p, 250, fade, fade);
                }
                fx::SetTexture(*p, "effect\\LockOn128.tga");
            }
        }
    }
    // Just above the ground under the owner.
    m_pos.y = GroundHeight(m_pos.x, m_pos.z) - 2.0f;
}

void CTesEffect::ProcessCurseMark() {
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, kCard);
    if (p == nullptr) {
        return;
    }
    p->m_duration = kEndless;
    p->m_angle = 0.0f;
    p->m_angleSpeed = 4.5f;
    // Height grows towards negative y, so this lifts the mark 30 units.
    p->m_posOffset.y = -30.0f;
    p->m_width = 4.0f;
    p->m_height = 4.0f;
    fx::SetTexture(*p, "effect\\curse.bmp");
}

void CTesEffect::ProcessGroundPatch(int variant) {
    if (m_stateCnt != 0) {
        return;
    }
    const bool water = variant == kWaterPatch;
    // Played before the launch, so the sound is heard even when no primitive can be had.
    fx::SoundWithoutCopy(*this, water ? "effect\\wizard_waterball_chulung.wav" : "effect\\wizard_fire_ivy.wav");
    CEffectPrim* p = fx::Launch(*this, kCard);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    // A plain assignment drops whatever flags the launch had set; with the next line the result is
    // 0x140.
    p->m_flags = 0x40;
    p->m_flags |= 0x100;
    p->m_renderFlag |= 2;
    if (water) {
        p->m_isLoop = 1;
    }
    p->m_width = 3.5f;
    p->m_height = 3.5f;
    // Spreads a rise of 25 units over the patch's life: a duration of 100 gives -0.25 per frame.
    // The effect's duration must therefore not be zero.
    p->m_step.y = -(25.0f / static_cast<float>(p->m_duration));
    p->m_posOffset.y = -5.0f;
    if (!water) {
        fx::SetTexture(*p, "effect\\fire_ivy.bmp");
        return;
    }
    p->m_frameDelay = 5;
    // Must match the number of pictures passed to SetTextures below.
    p->m_frameCount = 3;
    fx::SetTextures(*p, {"effect\\water_out_a.bmp", "effect\\water_out_b.bmp", "effect\\water_out_c.bmp"});
}

void CTesEffect::ProcessLightWalls(int variant) {
    if (m_stateCnt != 0) {
        return;
    }
    const bool green = variant == kGreenWalls;
    const float halfWidth = green ? 2.5f : 5.0f;
    // The facing is read once, at state 0, so this routine does not turn the walls when the owner
    // turns later.
    const int a = fx::OwnerFacing(*this);
    C3dMatrix turn;
    turn.MakeRotationY(DegToRad(a));
    m_duration = kEndless;
    // Four walls form a square around the owner. With a facing of 0, the green ones stand at z 2.5
    // and -2.5 turned by 90 degrees, and at x 2.5 and -2.5 unturned.
    for (int n : {1, -1}) {
        const float x = static_cast<float>(n) * halfWidth;
        for (bool across : {true, false}) {
            CEffectPrim* p = fx::Launch(*this, kCard);
            if (p == nullptr) {
                // A failed launch costs only that wall; the others are still tried.
                continue;
            }
            p->m_duration = kEndless;
            p->m_flags = 0x28;
            p->m_flipPeriod = 50;
            p->m_posOffset = turn.TransformPoint(across ? C3dVector{0.0f, 0.0f, x} : C3dVector{x, 0.0f, 0.0f});
            p->m_angle = static_cast<float>(across ? a + 90 : a);
            SetUpWall(*p, green);
        }
    }
}

void CTesEffect::ProcessThunderBall() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\hunter_shockwavetrap.wav");
    // Two cards make up the ball: a still centre and a larger animated shell. Both get the same
    // duration and the same aim, so they travel together; keep these equal.
    if (CEffectPrim* p = fx::Launch(*this, kCard)) {
        p->m_duration = 20;
        p->m_flags |= 0x40;
        p->m_flags |= 0x400;
        p->m_renderFlag |= 2;
        p->m_width = 3.5f;
        p->m_height = 3.5f;
        AimAtLaunchPoint(*p, *this);
        p->m_posOffset.y = -5.0f;
        p->m_alpha = 170.0f;
        fx::SetTexture(*p, "effect\\thunder_center.bmp");
    }
    if (CEffectPrim* p = fx::Launch(*this, kCard)) {
        p->m_duration = 20;
        p->m_flags = 0x40;
        p->m_flags |= 0x400;
        p->m_renderFlag |= 2;
        p->m_isLoop = 1;
        p->m_width = 4.5f;
        p->m_height = 4.5f;
        AimAtLaunchPoint(*p, *this);
        p->m_posOffset.y = -5.0f;
        p->m_frameDelay = 1;
        p->m_frameCount = 6;
        fx::SetTextures(*p, {"effect\\thunder_ball_a.bmp", "effect\\thunder_ball_b.bmp", "effect\\thunder_ball_c.bmp",
                             "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"});
    }
}

void CTesEffect::ProcessThunderBurst(int flag) {
    fx::FollowOwner(*this);
    // A flash at states 0, 20, 40 and so on. Each lasts 10 frames, which leaves a pause of equal
    // length before the next.
    if (m_stateCnt % 20 == 0) {
        if (CEffectPrim* p = fx::Launch(*this, kCard)) {
            p->m_duration = 10;
            p->m_flags |= 0x40;
            p->m_renderFlag |= 2;
            p->m_renderFlag |= 0x200;
            p->m_posOffset.y = -5.0f;
            p->m_widthSpeed = 2.5f;
            p->m_heightSpeed = 2.5f;
            p->m_switchFrame = 10;
            p->m_switchD = 0.0f;
            p->m_switchE = 0.0f;
            // Both quotients come out as zero here. They are tied to the values above by a factor
            // of -1/50, so a m_switchD of 100 would give -2.
            p->m_switchC = p->m_switchD / -50.0f;
            p->m_switchF = p->m_switchE / -50.0f;
            p->m_fadeOutStart = 1;
            fx::SetTexture(*p, flag != 0 ? "effect\\pokjuk_d.bmp" : "effect\\thunder_pang.bmp");
        }
    }
    // The long-lived ball is launched once, at state 10, as the first flash ends.
    if (m_stateCnt != 10) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, kCard);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 300;
    p->m_flags |= 0x40;
    p->m_renderFlag |= 0x200;
    p->m_renderFlag |= 2;
    p->m_posOffset.y = -5.0f;
    p->m_isLoop = 1;
    p->m_width = 7.5f;
    p->m_height = 7.5f;
    p->m_frameDelay = 1;
    // Both picture sets below hold five entries; a set of another length needs its own count.
    p->m_frameCount = 5;
    if (flag != 0) {
        fx::SetTextures(*p, {"effect\\twirl_soft.bmp", "effect\\thunder_ball_b.bmp", "effect\\twirl_soft.bmp",
                             "effect\\thunder_ball_c.bmp", "effect\\twirl_soft.bmp"});
    } else {
        fx::SetTextures(*p, {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                             "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"});
    }
}

bool CTesEffect::ProcessOrbitGlints() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return true;
    }
    // The angles are fixed per glint, so a failed launch leaves a gap in the circle and does not
    // shift the rest.
    for (int orbit : {0, 90, 180, 270}) {
        CEffectPrim* p = fx::Launch(*this, kGlint);
        if (p == nullptr) {
            continue;
        }
        p->m_renderFlag = 5;
        // Takes the effect's own duration, so the glints are launched once and not renewed.
        p->m_duration = m_duration;
        PrimScratch& glint = p->m_scratch[0];
        glint.kind = 1;
        glint.alpha = 0; // the pulse starts dark
        glint.tick = 0;
        for (int i = 0; i <= 5; ++i) {
            glint.values[i] = 0.0f;
        }
        // The starting angle is the only setting that differs between the four glints.
        glint.values[6] = static_cast<float>(orbit);
        glint.values[7] = -8.0f;
        for (int i = 8; i <= 10; ++i) {
            glint.values[i] = 0.0f;
        }
        glint.flags[0] = 1;
        glint.radius = 8.0f;
        p->m_frameCount = 1;
        fx::SetTexture(*p, "effect\\lg_kings_grace.tga");
    }
    return true;
}

namespace fx {

// Appends to the caller's list and leaves earlier entries in place. The names are plain strings,
// so renaming a routine does not change its key here.
void AddTexturedMarkerSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessGroundMark", SlotGroundMark});
    bindings.push_back({"ProcessCurseMark", SlotCurseMark});
    bindings.push_back({"ProcessGroundPatch", SlotGroundPatch});
    bindings.push_back({"ProcessLightWalls", SlotLightWalls});
    bindings.push_back({"ProcessThunderBall", SlotThunderBall});
    bindings.push_back({"ProcessThunderBurst", SlotThunderBurst});
    bindings.push_back({"ProcessOrbitGlints", SlotOrbitGlints});
}

} // namespace fx
