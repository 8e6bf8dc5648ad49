// Sprite particles (ids 5 to 8 and 21): one point moved through the world drawing the
// current frame of its sprite action there and, with more than one part, a fading trail
// of the points it passed.
#include <algorithm>
#include <cstdio>

#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/sprite_clip.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr std::uint32_t kFlagHeadingNow = 0x1;
constexpr std::uint32_t kFlagDrift = 0x2;
constexpr std::uint32_t kFlagWander = 0x4;
constexpr std::uint32_t kFlagHeadingDrift = 0x8;
constexpr std::uint32_t kFlagFaceCamera = 0x20;
constexpr std::uint32_t kFlagEndAtTarget = 0x100;
constexpr std::uint32_t kFlagClipColor = 0x200;
constexpr std::uint32_t kFlagVelocity = 0x400;

constexpr float kArrivalDistance = 3.0f;

C3dVector Add(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The fraction is cut off before the conversion, so 12.9 degrees turns a matrix just as 12 does,
// and a slow turn shows in whole-degree steps.
float Rad(float degrees) { return DegToRad(static_cast<int>(degrees)); }

// A period used as a divisor: 0 counts as 1.
int Period(int period) { return period != 0 ? period : 1; }

// (5 + rand 5) / 100, negated unless a coin says otherwise.
float DriftDraw() {
    float drift = static_cast<float>(5 + fx::Rand() % 5) / 100.0f;
    if (fx::Rand() % 2 != 1) {
        drift = -drift;
    }
    return drift;
}

C3dVector Forward(const C3dMatrix& matrix, float distance) {
    return matrix.TransformPoint(C3dVector{0.0f, 0.0f, distance});
}

float CameraLongitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->longitude : 0.0f;
}

} // namespace

// Advances the point by one tick: motion, then position, then alpha, trail and frame. With
// fixedBase the base point is not refreshed from the master, so the sprite does not follow it.
// Returns false on arrival at the target, otherwise what AdvanceSpriteFrame reports.
bool CEffectPrim::StepSpriteMover(bool fixedBase) {
    const int t = m_stateCnt;
    if (!fixedBase) {
        m_basePos = Add(m_master->m_pos, m_posOffset);
    }
    // Runs before the step is computed, so in velocity mode the new velocity is added on the same
    // tick and the first step is m_switchStep + m_switchVelocity.
    if (t == m_switchFrame) {
        m_step = m_switchStep;
        m_velocity = m_switchVelocity;
    }
    // Both speeds build up even while the sprite waits for m_moveStart, so a delayed sprite sets
    // off with what they have gathered by then.
    m_dist += m_distSpeed;
    m_curSizeSpeed += m_curSizeAccel;
    bool moved = false;
    // Velocity mode wins over heading mode and ignores m_moveStart. With neither flag the sprite
    // starts on the first tick past m_moveStart, and its spin and growth wait with it.
    if ((m_flags & kFlagVelocity) != 0) {
        m_step = Add(m_step, m_velocity);
        moved = true;
    } else if ((m_flags & kFlagHeadingNow) != 0 || t > m_moveStart) {
        m_step = Forward(m_matrix, m_dist);
        moved = true;
    }
    if (moved) {
        m_offset = Add(m_offset, m_step);
        m_angle3 += m_angle3Speed;
        m_curSize += m_curSizeSpeed;
    }
    if ((m_flags & kFlagDrift) != 0) {
        // The period is redrawn at each hit, and the test looks for the next multiple of it, not
        // for that many ticks from now: a 15 drawn at tick 24 hits next at tick 30.
        if (t % Period(m_randPeriod) == 0) {
            m_randPeriod = 12 + fx::Rand() % 8;
            m_drift.x = DriftDraw();
            // The z drift is drawn (its draws stay in the sequence) but moves nothing.
            m_drift.z = DriftDraw();
        }
        m_offset.x += m_drift.x;
    }
    // m_randPeriod is shared with the drift block above. If that has just drawn 15 at tick 24,
    // then 24 % 15 is 9 and the wander waits.
    if ((m_flags & kFlagWander) != 0 && t % Period(m_randPeriod) == 0) {
        // The new speed, 0.15 to 0.49, replaces what m_distSpeed had built up. The heading changes
        // after this tick's step, so it first counts on the next one.
        m_dist = static_cast<float>(15 + fx::Rand() % 35) / 100.0f;
        m_angle += static_cast<float>(fx::Rand() % 80 - 40);
        m_angle2 += static_cast<float>(fx::Rand() % 80 - 40);
        m_matrix.MakeRotationY(Rad(m_angle));
        m_matrix.RotateX(Rad(m_angle2));
        m_randPeriod = 5 + fx::Rand() % 10;
    }
    if ((m_flags & kFlagHeadingDrift) != 0 && t % Period(m_randPeriod) == 0) {
        m_angle += static_cast<float>(fx::Rand() % 10 - 5);
        m_angle2 += static_cast<float>(fx::Rand() % 10 - 5);
        // X before Y here, Y before X in the wander block. The order of rotations matters, so
        // swapping the calls would change the paths.
        m_matrix.MakeRotationX(Rad(m_angle2));
        m_matrix.RotateY(Rad(m_angle));
        m_randPeriod = 5 + fx::Rand() % 15;
    }
    // A following base already holds m_posOffset from the top of the method; a fixed one does not
    // get it there, so it is added here.
    m_pos = fixedBase ? Add(Add(m_basePos, m_posOffset), m_offset) : Add(m_basePos, m_offset);
    // Takes x and z alone, so a height difference does not delay the arrival. Leaving here skips
    // alpha, trail and frame for this tick.
    if (!fixedBase && (m_flags & kFlagEndAtTarget) != 0 &&
        DistanceTo(m_master->m_targetPos.x, m_master->m_targetPos.z) <= kArrivalDistance) {
        return false;
    }
    if ((m_flags & kFlagFaceCamera) != 0) {
        m_angle3 = CRenderObject::m_angle - CameraLongitude();
    }
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

bool CEffectPrim::ProcessSpriteMover() { return StepSpriteMover(false); }

bool CEffectPrim::ProcessSpriteMoverFixed() { return StepSpriteMover(true); }

bool CEffectPrim::ProcessSpriteBouncer() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    m_dist += m_distSpeed;
    // A negative m_distSpeed brakes the sprite to a stop; without this floor it would then slide
    // backwards.
    m_dist = std::max(m_dist, 0.0f);
    m_riseSpeed += m_riseAccel;
    m_step = Forward(m_matrix, m_dist);
    m_offset.x += m_step.x;
    m_offset.z += m_step.z;
    // y grows downward, so a positive m_riseSpeed is a fall. The y part of the heading step is
    // dropped and height follows m_riseSpeed alone.
    m_offset.y += m_riseSpeed;
    m_pos = Add(m_basePos, m_offset);
    m_curSize += m_curSizeSpeed;
    const CWorld* world = fx::World();
    // The position is not lifted back to the ground, so without the test for falling, a sprite
    // still below it on the way up would be turned down again. A fall of 3 becomes a rise of 2.
    if (m_riseSpeed > 0.0f && world != nullptr && world->attr != nullptr &&
        world->attr->GetHeight(m_pos.x, m_pos.z) < m_pos.y) {
        m_riseSpeed = m_riseSpeed / -1.5f;
        if (m_playSound == 1) {
            char wave[64];
            std::snprintf(wave, sizeof(wave), "effect\\EF_Coin%d.wav", 1 + fx::Rand() % 3);
            fx::PlayWaveAt(wave, m_pos.x, m_pos.z);
        }
    }
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

bool CEffectPrim::ProcessSpriteOrbiter() {
    const int t = m_stateCnt;
    m_scaleSpeed += m_scaleAccel;
    m_scale += m_scaleSpeed;
    m_angleSpeed += m_angleAccel;
    m_angle += m_angleSpeed;
    m_riseSpeed += m_riseAccel;
    m_posOffset.y += m_riseSpeed;
    m_basePos = Add(m_master->m_pos, m_posOffset);
    m_angle3 += m_angle3Speed;
    // Comes after this tick's rise, so it acts from the next tick, whose speed is m_switchA +
    // m_switchB.
    if (t == m_switchFrame) {
        m_riseSpeed = m_switchA;
        m_riseAccel = m_switchB;
    }
    if (m_scaleSpeedKeyed != 0) {
        const auto keyCount = static_cast<int>(m_keyFrames.size());
        if (m_keyIndex < 0 || m_keyIndex >= keyCount) {
            m_keyIndex = 0;
        }
        const auto i = static_cast<std::size_t>(m_keyIndex);
        // m_keyIndex moves on at an exact match, so key frames must be whole, ascending tick
        // numbers; a missed one holds back those after it. The new speed acts from the next tick,
        // and an absent value counts as 0.
        if (keyCount > 0 && static_cast<float>(t) == m_keyFrames[i]) {
            m_scaleSpeed = i < m_keyValues.size() ? m_keyValues[i] : 0.0f;
            m_scaleAccel = i < m_keyMaxValues.size() ? m_keyMaxValues[i] : 0.0f;
            ++m_keyIndex;
        }
    }
    m_matrix.MakeRotationY(Rad(m_angle));
    m_offset = Forward(m_matrix, m_scale);
    m_pos = Add(m_basePos, m_offset);
    m_curSize += m_curSizeSpeed;
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

bool CEffectPrim::ProcessSpriteSpiral() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    m_angle2 += m_angle2Speed;
    m_angle2Speed += m_angle2Accel;
    m_dist += m_distSpeed;
    m_riseSpeed += m_riseAccel;
    m_step = Forward(m_matrix, m_dist - m_riseSpeed);
    m_matrix2.MakeRotationAxisAngle(m_forward.x, m_forward.y, m_forward.z, Rad(m_angle3));
    // m_angle2 serves as a length here: a vector that long on y, turned about m_forward by
    // m_angle3. It is rebuilt on each tick and kept out of m_offset, which would otherwise sum it
    // up.
    m_drift = m_matrix2.TransformPoint(C3dVector{0.0f, m_angle2, 0.0f});
    m_curSize += m_curSizeSpeed;
    // The step is subtracted, so the sprite moves against its heading while m_dist exceeds
    // m_riseSpeed.
    m_offset = C3dVector{m_offset.x - m_step.x, m_offset.y - m_step.y, m_offset.z - m_step.z};
    m_pos = Add(Add(m_basePos, m_offset), m_drift);
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

void CEffectPrim::RenderSpriteParts(const C3dMatrix& view) {
    if (g_renderer == nullptr || m_actRes == nullptr || m_sprRes == nullptr) {
        return;
    }
    // A frame the action does not have draws nothing.
    if (m_curFrame < 0 || m_curFrame >= m_actRes->GetMotionCount(m_curAction)) {
        return;
    }
    const CActMotion* motion = m_actRes->GetMotion(m_curAction, m_curFrame);
    if (motion == nullptr) {
        return;
    }
    const int parts = std::clamp(m_partCount, 0, kMaxParts);
    const bool clipColour = (m_flags & kFlagClipColor) != 0;
    for (int i = 0; i < parts; ++i) {
        const PrimPart& part = m_parts[i];
        // A part faded below 0 would show its packed low byte, nearly opaque: it draws nothing.
        if (!clipColour && part.alpha < 0.0f) {
            continue;
        }
        SpriteClipPlace place{};
        const C3dVector& p = part.pos;
        place.viewDepth = p.x * view.m[0][2] + p.y * view.m[1][2] + p.z * view.m[2][2] + view.m[3][2];
        const float rhw = g_renderer->ProjectPoint(p, view, &place.sx, &place.sy);
        place.scale = g_renderer->ScaleByFocal(rhw);
        place.size = part.size;
        place.screenWidth = g_renderer->GetWidth();
        place.screenHeight = g_renderer->GetHeight();
        for (int c = 0; c < motion->clipCount; ++c) {
            const CActClip& clip = motion->GetClip(c);
            if (clip.spriteIndex == -1) {
                continue;
            }
            const CSprImage* image = m_sprRes->GetSprite(clip.spriteType, clip.spriteIndex);
            if (image == nullptr) {
                continue; // a clip pointing past the sprite's images
            }
            CSpriteQuad quad;
            if (!PlaceSpriteClip(clip, *image, place, &quad)) {
                continue;
            }
            // The clip's own colour takes no account of the part's alpha, which is why the fade
            // test above is skipped in that mode.
            quad.color = clipColour ? clip.GetColor() : part.color;
            quad.rotation = static_cast<float>(clip.angle) + m_angle3;
            quad.image = image;
            DrawSpriteQuad(quad, m_sprRes->m_palette, m_renderFlag);
        }
    }
}
