// Screen-space primitives (ids 0 to 4 and 19): a turned quad, a kite, a wedge and a ring
// drawn over the world at the owner effect's screen anchor, and the status-icon timer.
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/status_icon_source.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "ui/windows/hud/cooltimer_mgr.h"

namespace {

// Moves and draws flat shapes in screen pixels, where y grows downward. A process step places
// m_pos from the owner's screen anchor, advances speeds and sizes and updates alpha; the matching
// render method builds triangles round m_pos and ignores the view matrix. When the first scratch
// element is marked as a status timer, the mover also refreshes its seconds on each step and the
// quad renderer adds the cooldown gauges after the quad.
constexpr std::uint32_t kFlagBottomAnchored = 0x1; // ids 0, 1; wedge stops at 0 (3, 19); no clamp (4)
constexpr std::uint32_t kFlagStopAtPeriod = 0x2;
constexpr std::uint32_t kFlagFixedScreen = 0x4;
constexpr std::uint32_t kFlagHeadingDrift = 0x8;
constexpr std::uint32_t kFlagPingPong = 0x80;

constexpr char kStatusTimerLetter = 'b';
// Stands for no countdown: stored when no icon matches, when the status has no end time and when
// its end has passed.
constexpr std::int32_t kNoSeconds = 999;
// Marks a switch value as not set. The test is for exact equality, so the field must hold this
// very float, while 0 counts as a real value and is applied.
constexpr float kNoSwitch = 0.0001f;
constexpr int kGaugeHalfSize = 16;
constexpr std::uint32_t kGaugeColor = 0xAAFFFFFF;

bool IsStatusTimer(const CEffectPrim& prim) { return prim.m_scratch[0].kind == kStatusTimerLetter; }

void ReplaceIfSet(float value, float& field) {
    if (value != kNoSwitch) {
        field = value;
    }
}

// Red starts again at the other end instead of stopping there, and the excess is dropped: 256 and
// 300 both give 0, and -1 gives 255. Green and blue are clamped by the caller.
int WrapRed(int red) {
    if (red > 255) {
        return 0;
    }
    return red < 0 ? 255 : red;
}

float Sin(float degrees) { return SinDeg(static_cast<int>(degrees)); }
float Cos(float degrees) { return CosDeg(static_cast<int>(degrees)); }

// The status's end time is still ahead of the clock the game runs by.
bool EndIsAhead(std::uint32_t endTime) {
    // The two markers have to be ruled out before the comparison, which would read them as
    // ordinary times.
    if (endTime == kStatusEndless || endTime == kStatusNoEnd) {
        return false;
    }
    const std::uint32_t clock = fx::IsReplayPlaying() ? fx::ReplayClock() : fx::Now();
    return clock < endTime;
}

} // namespace

void CEffectPrim::UpdateStatusSeconds() {
    PrimScratch& timer = m_scratch[0];
    // Set first, so every path that finds no running end time leaves the marker and not the
    // seconds of an earlier tick. The first icon with the wanted id decides, and later duplicates
    // are not looked at.
    timer.tick = kNoSeconds;
    const CStatusIconList& icons = StatusIcons();
    for (int i = 0; i < icons.Count(); ++i) {
        const StatusIconTime icon = icons.At(i);
        if (icon.statusId != timer.angle) {
            continue;
        }
        const std::uint32_t end = icon.endTime;
        const std::uint32_t now = fx::Now();
        const bool replay = fx::IsReplayPlaying();
        // During a replay the client clock says nothing about the status, so the check lets it
        // through and the replay clock is compared further in.
        if (now < end || replay) {
            if (end == kStatusEndless || end == kStatusNoEnd) {
                timer.tick = kNoSeconds;
            } else if (replay) {
                // A status that ended on the replay clock keeps no count, as one past the client clock.
                const std::uint32_t clock = fx::ReplayClock();
                if (clock < end) {
                    timer.tick = static_cast<std::int32_t>((end - clock) / 1000);
                }
            } else {
                // Both times are cut to whole seconds before subtracting, so the count drops when
                // the client clock passes a full second. An end of 10200 and a clock of 8900 give
                // 10 - 8 = 2, whereas the replay branch, which subtracts first, would give 1.
                timer.tick = static_cast<std::int32_t>(end / 1000 - now / 1000);
            }
        }
        return;
    }
}

bool CEffectPrim::ProcessScreenMover() {
    const int t = m_stateCnt;
    if (IsStatusTimer(*this)) {
        UpdateStatusSeconds();
    }
    // Replaces speeds and accelerations before they are advanced below, so the new values count on
    // this same tick. Fields whose switch value is kNoSwitch keep what they had.
    if (t == m_switchFrame) {
        ReplaceIfSet(m_switchD, m_widthSpeed);
        ReplaceIfSet(m_switchE, m_heightSpeed);
        ReplaceIfSet(m_switchA, m_dist);
        ReplaceIfSet(m_switchC, m_widthAccel);
        ReplaceIfSet(m_switchF, m_heightAccel);
        ReplaceIfSet(m_switchB, m_distSpeed);
    }
    if ((m_flags & kFlagFixedScreen) != 0 || m_master == nullptr) {
        m_pos.x = m_posOffset.x;
        m_pos.y = m_posOffset.y;
    } else {
        m_pos.x = m_master->m_screenX + m_posOffset.x;
        m_pos.y = m_master->m_screenY + m_posOffset.y;
    }
    m_dist += m_distSpeed;
    m_angle3Speed += m_angle3Accel;
    m_widthSpeed += m_widthAccel;
    m_heightSpeed += m_heightAccel;
    // Comes after the speeds are advanced and before the sizes, so width and height are already
    // frozen on the tick that reaches m_randPeriod. The heading drift below rolls the same field
    // again, so with both flags set the stopping tick moves too.
    if ((m_flags & kFlagStopAtPeriod) != 0 && t >= m_randPeriod) {
        m_widthAccel = m_widthSpeed = m_heightAccel = m_heightSpeed = 0.0f;
    }
    if ((m_flags & kFlagPingPong) != 0) {
        // The direction is tested along with the limit, so an alpha still beyond the limit after
        // the turn is not turned again on the next tick.
        if ((m_alphaSpeed < 0.0f && m_alpha <= m_alphaMin) || (m_alphaSpeed >= 0.0f && m_alpha >= m_alphaMax)) {
            m_alphaSpeed = -m_alphaSpeed;
        }
    }
    m_width += m_widthSpeed;
    m_angle3 += m_angle3Speed;
    m_height += m_heightSpeed;
    // Heading 0 moves up the screen and 90 moves right. m_dist is the step of one tick, and the
    // steps add up in m_offset.
    m_offset.x += Sin(m_angle) * m_dist;
    m_offset.y -= Cos(m_angle) * m_dist;
    m_red += m_redSpeed;
    m_green += m_greenSpeed;
    m_blue += m_blueSpeed;
    // m_pos was set afresh from the anchor or the fixed offset above, so adding the whole drift
    // here does not pile up from tick to tick.
    m_pos.x += m_offset.x;
    m_pos.y += m_offset.y;
    m_red = WrapRed(m_red);
    m_green = std::clamp(m_green, 0, 255);
    m_blue = std::clamp(m_blue, 0, 255);
    // The lower bound of 1 prevents a division by zero when no period is set. With non-negative
    // random numbers the heading changes by -8 to 7 degrees and the next period is 10 to 19.
    if ((m_flags & kFlagHeadingDrift) != 0 && t % std::max(1, m_randPeriod) == 0) {
        m_angle += static_cast<float>(fx::Rand() % 16 - 8);
        m_randPeriod = 10 + fx::Rand() % 10;
    }
    UpdateAlpha();
    return AdvanceTexFrame();
}

// Circles the anchor at radius m_scale, with angle 0 above it and 90 to its right: a radius of 20
// at 90 degrees puts the shape 20 pixels to the right. With no owner the last m_basePos stays the
// centre.
bool CEffectPrim::ProcessScreenOrbiter() {
    m_angleSpeed += m_angleAccel;
    m_scaleSpeed += m_scaleAccel;
    m_widthSpeed += m_widthAccel;
    m_heightSpeed += m_heightAccel;
    m_angle3Speed += m_angle3Accel;
    if (m_master != nullptr) {
        m_basePos.x = m_master->m_screenX + m_posOffset.x;
        m_basePos.y = m_master->m_screenY + m_posOffset.y;
    }
    m_scale += m_scaleSpeed;
    m_angle += m_angleSpeed;
    m_width += m_widthSpeed;
    m_angle3 += m_angle3Speed;
    m_height += m_heightSpeed;
    m_pos.x = m_basePos.x + Sin(m_angle) * m_scale;
    m_pos.y = m_basePos.y - Cos(m_angle) * m_scale;
    UpdateAlpha();
    return AdvanceTexFrame();
}

bool CEffectPrim::ProcessScreenWedge() {
    if (m_master != nullptr) {
        m_pos.x = m_master->m_screenX + m_posOffset.x;
        m_pos.y = m_master->m_screenY + m_posOffset.y;
    }
    // With the flag a closed wedge loses its speed and stays shut. The test stands before the
    // switch below, so a switch on the same tick can still open it again.
    if ((m_flags & kFlagBottomAnchored) != 0 && m_height <= 0.0f) {
        m_heightSpeed = m_heightAccel = 0.0f;
    }
    if (m_stateCnt == m_switchFrame) {
        m_heightSpeed = m_switchE;
        m_angleSpeed = m_switchA;
        m_angleAccel = m_switchB;
    }
    // Without the flag the wedge bounces: a height of -2 with speed -5 becomes 0 with speed 5, and
    // with no acceleration the height ends this tick at 5.
    if (m_height < 0.0f) {
        m_height = 0.0f;
        m_heightSpeed = -m_heightSpeed;
    }
    m_angleSpeed += m_angleAccel;
    m_heightSpeed += m_heightAccel;
    m_angle += m_angleSpeed;
    m_height += m_heightSpeed;
    // m_size is half the opening angle, and m_widthSpeed changes it at a constant rate since this
    // step has no acceleration for it.
    m_size += m_widthSpeed;
    UpdateAlpha();
    return true;
}

bool CEffectPrim::ProcessScreenRing() {
    if (m_master != nullptr) {
        m_pos.x = m_master->m_screenX + m_posOffset.x;
        m_pos.y = m_master->m_screenY + m_posOffset.y;
    }
    m_scaleSpeed += m_scaleAccel;
    m_scale += m_scaleSpeed;
    m_curSize = (m_flags & kFlagBottomAnchored) != 0 ? m_scale : std::min(m_maxSize, m_scale);
    UpdateAlpha();
    return true;
}

void CEffectPrim::RenderScreenQuad(const C3dMatrix&) {
    const bool timer = IsStatusTimer(*this);
    if (timer) {
        // The process step may have moved the frame on, so a timer is put back to its first
        // texture before drawing.
        m_curFrame = 0;
    }
    const float w = m_width;
    const bool bottom = (m_flags & kFlagBottomAnchored) != 0;
    // m_height is half the quad's height. With 10 the centred quad spans 10 down to -10 and the
    // anchored one 0 down to -20: the same size, but its foot stays on m_pos and it grows upward.
    const float a = bottom ? 0.0f : m_height;
    const float b = bottom ? -2.0f * m_height : -m_height;
    const float c = Cos(m_angle3);
    const float s = Sin(m_angle3);
    const auto corner = [&](float x, float y, float u, float v) {
        // Turns the corner about m_pos first and then shifts it by half a pixel, so the shift
        // itself is not turned.
        return PrimScreenPoint{m_pos.x + x * c - y * s - 0.5f, m_pos.y + x * s + y * c - 0.5f, u, v, m_color};
    };
    const PrimScreenPoint l1 = corner(-w, a, 0.0f, 1.0f);
    const PrimScreenPoint l0 = corner(-w, b, 0.0f, 0.0f);
    const PrimScreenPoint r1 = corner(w, a, 1.0f, 1.0f);
    const PrimScreenPoint r0 = corner(w, b, 1.0f, 0.0f);
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    DrawScreenTriangle(&count, {l1, l0, r1}, texture);
    DrawScreenTriangle(&count, {r1, l0, r0}, texture);
    if (timer) {
        DrawStatusGauges();
    }
}

// Unlike the seconds lookup, this goes on past the first match and draws a gauge for each matching
// icon whose end is still ahead.
void CEffectPrim::DrawStatusGauges() {
    CCooltimerMgr* gauges = CCooltimerMgr::GetInstance();
    if (gauges == nullptr) {
        return;
    }
    const CStatusIconList& icons = StatusIcons();
    for (int i = 0; i < icons.Count(); ++i) {
        const StatusIconTime icon = icons.At(i);
        if (icon.statusId != m_scratch[0].angle || !EndIsAhead(icon.endTime)) {
            continue;
        }
        CCooltimeGauge* gauge = gauges->FindGauge(icon.statusId);
        if (gauge == nullptr) {
            continue;
        }
        // The gauge carries the position in its own offsets, because DrawGauge is given 0, 0 as
        // its place.
        gauge->m_xOffset = static_cast<int>(m_pos.x);
        gauge->m_yOffset = static_cast<int>(m_pos.y);
        gauges->DrawGauge(0.0f, 0.0f, kGaugeHalfSize, kGaugeHalfSize, kGaugeColor, gauge, 0, 0, 0);
    }
    // Runs once after the loop, even when no icon matched. For a blind player the primitives are
    // dropped in place of being flushed.
    if (fx::IsPlayerBlind() == 1) {
        gauges->DropWorldPrimitives();
    } else {
        gauges->FlushWorldPrimitives();
    }
}

void CEffectPrim::RenderScreenKite(const C3dMatrix&) {
    const float h = m_height / 2.0f;
    const float w = m_width / 2.0f;
    const float c = Cos(m_angle3);
    const float s = Sin(m_angle3);
    const auto point = [&](float x, float y, float u, float v, std::uint32_t color) {
        return PrimScreenPoint{m_pos.x + x * c - y * s, m_pos.y + x * s + y * c, u, v, color};
    };
    // The side corners sit off the middle in opposite directions: a half height of 60 puts the
    // left one at 50 - 60 = -10 and the right one at 10.
    const PrimScreenPoint left = point(-w, h / 1.2f - h, 0.0f, 0.5f, m_color);
    // This tip stays opaque white, so tint and fade show at the other three corners and blend
    // towards it.
    const PrimScreenPoint bottom = point(0.0f, h, 0.5f, 1.0f, 0xFFFFFFFF);
    const PrimScreenPoint top = point(0.0f, -h, 0.5f, 0.0f, m_color);
    const PrimScreenPoint right = point(w, h - h / 1.2f, 1.0f, 0.5f, m_color);
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    DrawScreenTriangle(&count, {left, bottom, top}, texture);
    DrawScreenTriangle(&count, {right, bottom, top}, texture);
}

void CEffectPrim::RenderScreenWedge(const C3dMatrix&) {
    const auto at = [&](float direction, float u, float v) {
        // Angles run anticlockwise from the right here, unlike the mover's heading. With m_angle
        // 90 and m_size 15 the corners lie at 75 and 105 degrees, so the wedge opens upward from
        // m_pos.
        const int d = static_cast<int>(direction);
        return PrimScreenPoint{m_pos.x + CosDeg(d) * m_height, m_pos.y - SinDeg(d) * m_height, u, v, m_color};
    };
    const PrimScreenPoint anchor{m_pos.x, m_pos.y, 0.5f, 0.0f, m_color};
    int count = 0;
    DrawScreenTriangle(&count, {anchor, at(m_angle - m_size, 1.0f, 1.0f), at(m_angle + m_size, 0.0f, 1.0f)},
                       GetTexSlot(0));
}

void CEffectPrim::RenderScreenRing(const C3dMatrix&) {
    // A segment of no width would never close the ring.
    if (m_size > 360.0f || m_size <= 0.0f) {
        return;
    }
    const float outer = m_scale;
    const float inner = m_scale - m_curSize;
    const auto at = [&](float radius, float angle, float u, float v) {
        return PrimScreenPoint{m_pos.x + Cos(angle) * radius, m_pos.y - Sin(angle) * radius, u, v, m_color};
    };
    CTexture* texture = GetTexSlot(0);
    int count = 0;
    float u0 = 0.0f;
    // Walks whole segments, so size 90 gives four. The triangle count also ends the loop, which
    // bounds the work for very small segments.
    for (float a = 0.0f; a <= 360.0f - m_size && count < kTriangleLimit; a += m_size) {
        const float b = a + m_size;
        const float u1 = u0 + 0.25f;
        DrawScreenTriangle(&count, {at(inner, a, u0, 1.0f), at(outer, b, u1, 0.0f), at(outer, a, u0, 0.0f)}, texture);
        DrawScreenTriangle(&count, {at(inner, a, u0, 1.0f), at(inner, b, u1, 1.0f), at(outer, b, u1, 0.0f)}, texture);
        u0 = u1 >= 1.0f ? 0.0f : u1;
    }
}
