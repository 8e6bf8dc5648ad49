// Process routines of ids drawn by renderers other families own: a card sinking onto the
// owner (127) and a card flying along its heading (116), each with three delayed copies,
// and drifting cards (123), drawn as cards; a card stepping texture frames over the owner
// (128) and a fading frame card (140), drawn as kind squares; a sprite rising and fading
// (124), drawn as sprite particles; and a mover in short bursts along its heading (117),
// drawn as the pyramid.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Ages scratch elements and writes the positions, angles, frames and alpha that the card and
// sprite renderers read. Free elements are skipped, and the ticks held in an element time its
// fades. The two cards with copies hand their look down a chain from element 0 to element 3 before
// they move, so the copies trail behind. The burst mover works on the primitive's own fields
// instead, along a matrix that has to be set before it runs.
constexpr int kCopyDrop = 25;
constexpr int kSinkingFirstDrop = 100;
constexpr int kFlyingFirstDrop = 150;
constexpr int kBurstTicks = 550;
constexpr float kSlowStep = 1.18f;
constexpr float kSlowStepGrowth = 0.01f;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

// A copy takes the look of the card ahead of it, `drop` alpha fainter.
void CopyAhead(PrimScratch& to, const PrimScratch& from, int drop, int flagCount) {
    to.arc = from.arc;
    to.radius = from.radius;
    to.values[8] = from.values[8];
    to.points[0] = from.points[0];
    std::copy(from.flags, from.flags + flagCount, to.flags);
    // The subtraction is done in int and held at 0 before it is narrowed, so a faint card gives an
    // invisible copy and not a negative alpha.
    to.alpha = static_cast<std::int16_t>(std::max(from.alpha - drop, 0));
}

} // namespace

// Works from the tail to the head, so each copy takes what the one ahead showed before this call.
// In the opposite order one call would spread the head's look over the whole chain. With a steady
// head alpha of 200 and a first drop of 100 the copies settle at 100, 75 and 50. The tick tests
// bring them in one after another.
void CEffectPrim::CopyCardsAhead(int firstDrop, int flagCount) {
    const int t = m_scratch[0].tick;
    if (t > 3) {
        CopyAhead(m_scratch[3], m_scratch[2], kCopyDrop, flagCount);
    }
    if (t > 2) {
        CopyAhead(m_scratch[2], m_scratch[1], kCopyDrop, flagCount);
    }
    if (t > 1) {
        CopyAhead(m_scratch[1], m_scratch[0], firstDrop, flagCount);
    }
}

// Turns 15 degrees back and stays within 0 to 359 when it starts there: 10 becomes -5 and then
// 355.
void CEffectPrim::SpinCardBack(PrimScratch& element) {
    element.arc = static_cast<std::int16_t>(element.arc - 15);
    if (element.arc < 0) {
        element.arc = static_cast<std::int16_t>(element.arc + 360);
    }
}

bool CEffectPrim::ProcessDescendingCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    // A tick that starts below zero delays the card: from -5 it first moves on the sixth call.
    if (t <= 0) {
        return true;
    }
    // Copies before the card moves, so the first copy shows where the card was a tick ago.
    CopyCardsAhead(kSinkingFirstDrop, 1);
    // Ten ticks of 20 raise alpha by 200.
    if (t < 11) {
        e.alpha = static_cast<std::int16_t>(e.alpha + 20);
    }
    // The byte is read as signed, so 128 and above count as negative and the card goes straight to
    // fading.
    if (t < static_cast<std::int8_t>(e.flags[4])) {
        SpinCardBack(e);
        e.points[2].y += e.values[1];
        // Rebuilt from m_pos, so the card follows the owner while it sinks. Afterwards points[0]
        // is left alone and the card fades on the spot.
        e.points[0] = C3dVector{m_pos.x + e.points[2].x, m_pos.y + e.points[2].y, m_pos.z + e.points[2].z};
        return true;
    }
    e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 10, 0));
    return true;
}

bool CEffectPrim::ProcessCardStreak() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t <= 0) {
        return true;
    }
    // The copies mark where the card was 3, 6 and 9 ticks ago.
    if (t % 3 == 0) {
        CopyCardsAhead(kFlyingFirstDrop, 1);
    }
    SpinCardBack(e);
    // Five ticks of 45 bring alpha from 0 to 225. From tick 15 it loses 10 a tick and is gone
    // after 23 more.
    if (t < 6) {
        e.alpha = static_cast<std::int16_t>(std::min(e.alpha + 45, 255));
    } else if (t > 14) {
        e.alpha = static_cast<std::int16_t>(std::max(e.alpha - 10, 0));
    }
    // Heading 0 points along x and 90 along z; values[1] is the distance covered in one tick.
    e.points[0].x += CosDeg(e.angle) * e.values[1];
    e.points[0].z += SinDeg(e.angle) * e.values[1];
    return true;
}

bool CEffectPrim::ProcessDriftCards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // Neither step clamps: the card renderer draws only a positive alpha.
        if (t < 50) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        }
        // Here angle is no direction but the tick after which the card fades. If it is below 50
        // the two steps cancel each other until tick 49.
        if (t > e.angle) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 5);
        }
        WanderAngle(&e.values[0], 1.0f, 1.0f);
        WanderAngle(&e.values[2], 1.0f, 1.0f);
        e.points[0].x += 0.1f * SinOf(e.values[0]);
        e.points[0].z += 0.1f * SinOf(e.values[2]);
        e.values[8] += 1.0f;
        if (e.values[8] >= 360.0f) {
            e.values[8] -= 360.0f;
        }
        TurnAngle(e.arc, 1);
    }
    return true;
}

bool CEffectPrim::ProcessFrameCard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    const int period = static_cast<std::int8_t>(e.flags[4]) == 0 ? 8 : 6;
    if (t % period == 0) {
        // The sum is made in int, so a byte of 255 cannot wrap before the test. A frame count of 0
        // keeps frame 0.
        e.flags[0] = static_cast<std::uint8_t>(e.flags[0] + 1 >= m_frameCount ? 0 : e.flags[0] + 1);
    }
    e.alpha = static_cast<std::int16_t>(std::clamp<int>(e.alpha, 0, 255));
    // Follows the owner across the ground but takes its height from points[2], so the owner's own
    // height has no effect.
    e.points[0] = C3dVector{m_pos.x, e.points[2].y, m_pos.z};
    return true;
}

bool CEffectPrim::ProcessFrameCardFade() {
    FaceCameraAngles();
    // A frame count of 0 is treated as one frame. With 5 frames, starting from 0, the last is
    // reached at tick 12 and the fade takes 15 at tick 15 and every third tick after.
    const int last = std::max(m_frameCount, 1) - 1;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        int alpha = e.alpha;
        if (t % 3 == 0) {
            // The frames play once, then the last one fades.
            const int frame = e.flags[0] + 1;
            if (frame >= last + 1) {
                e.flags[0] = static_cast<std::uint8_t>(last);
                alpha -= 15;
            } else {
                e.flags[0] = static_cast<std::uint8_t>(frame);
            }
        }
        e.alpha = static_cast<std::int16_t>(std::clamp(alpha, 0, 255));
    }
    return true;
}

bool CEffectPrim::ProcessFloatUpSprite() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (InUse(e)) {
        WanderAngle(&e.values[0], 2.0f, 3.0f);
        WanderAngle(&e.values[2], 2.0f, 3.0f);
        e.points[2].y -= e.height;
        m_alpha -= 3.0f;
        // Ends the fade at exactly 0: from 255 alpha is 3 after 84 ticks and 0 after the next.
        if (m_alpha < 3.0f) {
            m_alpha = 0.0f;
        }
        e.points[2].x += 0.15f * SinOf(e.values[0]);
        e.points[2].z += 0.15f * SinOf(e.values[2]);
        m_offset = e.points[2];
    }
    // The sprite stands at the drifting point kept in m_offset, whatever position FollowMaster
    // left in m_pos.
    m_pos = m_offset;
    StepPlacedSprite();
    return true;
}

bool CEffectPrim::ProcessStutterMover() {
    const int c = m_stateCnt;
    const C3dVector owner = m_master != nullptr ? m_master->m_pos : m_basePos;
    m_basePos = C3dVector{owner.x + m_posOffset.x, owner.y + m_posOffset.y, owner.z + m_posOffset.z};
    // Before tick 550 the pace alternates: remainders 2, 3 and 4 are fast, 5, 0 and 1 slow. With
    // m_switchA 4 and m_switchB 0.5 the steps are 4.5, 5, 5.5 and then 1.19, 1.20, 1.21. The pace
    // set at tick 550 is not reset again, so the mover keeps gaining speed.
    if (c < kBurstTicks) {
        if (c % 6 == 2) {
            m_dist = m_switchA;
            m_distSpeed = m_switchB;
        } else if (c % 6 == 5) {
            m_dist = kSlowStep;
            m_distSpeed = kSlowStepGrowth;
        }
    } else if (c == kBurstTicks) {
        m_dist = m_switchA;
        m_distSpeed = m_switchB;
    }
    m_dist += m_distSpeed;
    const float(&m)[4][3] = m_matrix.m;
    // The point (0, 0, m_dist) taken through m_matrix: its third row scaled by the distance plus
    // its translation row.
    m_step = C3dVector{m[2][0] * m_dist + m[3][0], m[2][1] * m_dist + m[3][1], m[2][2] * m_dist + m[3][2]};
    m_offset = C3dVector{m_offset.x + m_step.x, m_offset.y + m_step.y, m_offset.z + m_step.z};
    m_pos = C3dVector{m_offset.x + m_basePos.x, m_offset.y + m_basePos.y, m_offset.z + m_basePos.z};
    UpdateAlpha();
    return true;
}
