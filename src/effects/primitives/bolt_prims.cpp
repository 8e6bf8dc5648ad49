// Bolts and cards (ids 15, 16 and 22): a body flying along its heading or by velocity,
// homing onto or landing near its owner's target, growing, turning and cycling its
// colour; drawn as a card (15), two crossed cards along the flight (16) or a screen
// card scaled by distance (22).
#include <algorithm>

#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr std::uint32_t kFlagScroll = 0x2;
// Works once: StepBolt clears it on touching the ground.
constexpr std::uint32_t kFlagLand = 0x4;
constexpr std::uint32_t kFlagCardBottomAtOrigin = 0x8;
constexpr std::uint32_t kFlagReportPosition = 0x10;
constexpr std::uint32_t kFlagFlipHeight = 0x20;
constexpr std::uint32_t kFlagLyingCard = 0x40;
constexpr std::uint32_t kFlagStandingCard = 0x80;
// Lets m_step build up from m_velocity; without it, or with homing set, the step is rebuilt from
// the heading and m_dist.
constexpr std::uint32_t kFlagVelocityStep = 0x100;
constexpr std::uint32_t kFlagUprightCard = 0x200;
constexpr std::uint32_t kFlagHoming = 0x400;
constexpr std::uint32_t kFlagColorCycle = 0x800;

// Marks a switch value as "leave the field alone". The test is exact, so 0 remains usable as a
// real new value.
constexpr float kNoSwitch = 0.0001f;
constexpr float kArrivalDistance = 3.0f;
constexpr int kLandingTicks = 25;
constexpr int kHoldValue = 254;
constexpr float kScreenCardDepth = 0.8f;

C3dVector Add(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Drops the fraction before converting, so 12.9 degrees turns by 12.
float Rad(float degrees) { return DegToRad(static_cast<int>(degrees)); }

void ReplaceIfSet(float value, float& field) {
    if (value != kNoSwitch) {
        field = value;
    }
}

void ReplaceComponents(const C3dVector& from, C3dVector& to) {
    ReplaceIfSet(from.x, to.x);
    ReplaceIfSet(from.y, to.y);
    ReplaceIfSet(from.z, to.z);
}

// Keeps a cycled channel within 0 to 254, so the hold value can be reached: 250 plus 4 holds at
// 254, while 250 plus 6 starts over at 0.
int WrapCycled(int value) {
    if (value > kHoldValue) {
        return 0;
    }
    return value < 0 ? kHoldValue : value;
}

// Red wraps round at both ends, whereas StepBolt clamps green and blue outside colour cycling.
int WrapRed(int red) {
    if (red > 255) {
        return 0;
    }
    return red < 0 ? 255 : red;
}

struct WorldCorner {
    C3dVector point;
    float u, v;
};

// One world triangle in the next record, as the card routines hand them over.
void DrawCardTriangle(CEffectPrim& prim, int* count, const C3dMatrix& view, const WorldCorner (&corners)[3],
                      CTexture* texture, int flags) {
    // With no record left the triangle is dropped. The record belongs to the primitive, and the
    // renderer is given a pointer to it.
    PrimTriangle* tri = prim.TakeTriangles(count, 1);
    if (tri == nullptr || g_renderer == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        CScreenVertex& vertex = tri->vertices[i];
        // Clears whatever the record held before; projection then fills the position, and colour
        // and texture coordinates are set after it.
        vertex = CScreenVertex{};
        vertex.specular = 0xFF000000;
        g_renderer->ProjectVertex(corners[i].point, view, &vertex);
        vertex.diffuse = prim.m_color;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
    }
    tri->texture = texture;
    g_renderer->AddTriangle(tri, flags);
}

} // namespace

// Moves the bolt one tick: base, timed switch, speeds, position, orientation, landing, colour,
// then alpha and texture frame. A fixed bolt keeps its m_basePos, while the other kind is carried
// along by its master.
bool CEffectPrim::StepBolt(bool fixedBase) {
    if (!fixedBase) {
        m_basePos = Add(m_master->m_pos, m_posOffset);
    }
    // Tested for equality, so a state count that jumps past this frame skips the switch
    // altogether.
    if (m_stateCnt == m_switchFrame) {
        if (!fixedBase) {
            m_isSwitched = 1;
        }
        ReplaceIfSet(m_switchD, m_widthSpeed);
        ReplaceIfSet(m_switchE, m_heightSpeed);
        ReplaceIfSet(m_switchA, m_dist);
        ReplaceIfSet(m_switchC, m_widthAccel);
        ReplaceIfSet(m_switchF, m_heightAccel);
        ReplaceIfSet(m_switchB, m_distSpeed);
        ReplaceComponents(m_switchStep, m_step);
        if (fixedBase) {
            // Only the fixed bolt takes over a new velocity.
            ReplaceComponents(m_switchVelocity, m_velocity);
        } else {
            // Once applied, the values go back to the marker, so meeting the same frame again
            // changes nothing.
            m_switchA = m_switchB = m_switchC = m_switchD = m_switchE = m_switchF = kNoSwitch;
            m_switchStep = C3dVector{kNoSwitch, kNoSwitch, kNoSwitch};
            m_switchVelocity = C3dVector{kNoSwitch, kNoSwitch, kNoSwitch};
        }
    }
    m_step = Add(m_step, m_velocity);
    m_widthSpeed += m_widthAccel;
    m_dist += m_distSpeed;
    m_heightSpeed += m_heightAccel;
    m_angleSpeed += m_angleAccel;
    m_angle2Speed += m_angle2Accel;
    // Overwrites the velocity sum from above with a step of m_dist along the local z axis of
    // m_matrix. The velocity therefore shapes the path only when its flag is set and homing is
    // not.
    if ((m_flags & kFlagHoming) != 0 || (m_flags & kFlagVelocityStep) == 0) {
        m_step = m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, m_dist});
    }
    // The offset is kept apart from the base, so a bolt on a moving master keeps its travelled
    // path relative to it.
    m_offset = Add(m_offset, m_step);
    if ((m_flags & kFlagHoming) != 0) {
        // Measures x and z only, so height does not count towards arrival. The early return leaves
        // m_pos, size, colour and alpha as the previous tick set them.
        if (DistanceTo(m_master->m_targetPos.x, m_master->m_targetPos.z) <= kArrivalDistance) {
            m_reachedTarget = 1;
            return false;
        }
        // The qualified name reads the base class's angle, which is separate from the primitive's
        // own m_angle.
        m_angle = CRenderObject::m_angle;
    }
    // The following bolt already has m_posOffset in its base, so only the fixed one adds it here.
    m_pos = fixedBase ? Add(Add(m_basePos, m_posOffset), m_offset) : Add(m_basePos, m_offset);
    m_width += m_widthSpeed;
    m_height += m_heightSpeed;
    m_angle += m_angleSpeed;
    m_angle2 += m_angle2Speed;
    // Stops further growth but does not pull the height back: with a maximum of 10, a step from 9
    // to 11 stays at 11.
    if (m_height > m_maxHeight) {
        m_heightSpeed = m_heightAccel = 0.0f;
    }
    const CView* camera = GetEffectCamera();
    // Without a camera both angles count as 0.
    const float longitude = camera != nullptr ? camera->longitude : 0.0f;
    const float latitude = camera != nullptr ? camera->latitude : 0.0f;
    // The upright card wins if both card flags are set.
    if ((m_flags & kFlagUprightCard) != 0) {
        m_matrix2.MakeRotationZ(Rad(latitude));
        m_matrix2.RotateY(Rad(CRenderObject::m_angle));
    } else if ((m_flags & kFlagLyingCard) != 0) {
        // Replaces m_angle on each tick, so its spin has no effect on a lying card; m_angle2 still
        // turns it.
        m_angle = longitude + 90.0f;
        m_angle3 = latitude;
        m_matrix2.MakeRotationX(Rad(m_angle2));
        m_matrix2.RotateZ(Rad(m_angle3));
        m_matrix2.RotateY(Rad(m_angle));
    } else {
        // The order of rotations matters: roll about z, then pitch about x, then heading about y.
        m_matrix2.MakeRotationZ(Rad(m_angle3));
        m_matrix2.RotateX(Rad(m_angle2));
        m_matrix2.RotateY(Rad(m_angle));
    }
    if ((m_flags & kFlagScroll) != 0) {
        // Slides a window one texture high in ten steps: a period of 3 gives v from 0.3 to 1.3,
        // and after 9 it returns to 0.
        m_vScroll0 = static_cast<float>(m_randPeriod) / 10.0f;
        m_vScroll1 = m_vScroll0 + 1.0f;
        m_randPeriod = m_randPeriod == 9 ? 0 : m_randPeriod + 1;
    }
    if ((m_flags & kFlagReportPosition) != 0) {
        // Reports the displacement without m_basePos. For a following bolt this is its position
        // relative to the master, not a world position.
        m_master->m_targetPos = Add(m_posOffset, m_offset);
    }
    if ((m_flags & kFlagLand) != 0) {
        const CWorld* world = fx::World();
        // Up is negative y, so a larger y than the terrain's means the bolt is at or under the
        // ground.
        if (world != nullptr && world->attr != nullptr && m_pos.y > world->attr->GetHeight(m_pos.x, m_pos.z)) {
            m_flags &= ~kFlagLand;
            // Jumps to the last 25 ticks: with a duration of 100 the count becomes 75.
            m_stateCnt = m_duration - kLandingTicks;
            m_dist = 0.0f;
            m_master->m_isArrived = 1;
        }
    }
    // A flip period of 0 never flips.
    if ((m_flags & kFlagFlipHeight) != 0 && m_flipPeriod != 0 && m_stateCnt % m_flipPeriod == 0) {
        m_heightSpeed = -m_heightSpeed;
    }
    const bool cycling = (m_flags & kFlagColorCycle) != 0;
    // One channel at 254 is enough to pause all three.
    const bool holding = cycling && (m_red == kHoldValue || m_green == kHoldValue || m_blue == kHoldValue);
    bool step = !holding;
    if (holding) {
        if (m_colorHoldTicks != 0) {
            ++m_colorTickCnt;
        }
        // With hold ticks of 5, the fifth paused tick moves the colour on and resets the counter.
        // With 0 the counts are equal at once, so there is no pause.
        if (m_colorTickCnt == m_colorHoldTicks) {
            step = true;
            m_colorTickCnt = 0;
        }
    }
    if (step) {
        m_red += m_redSpeed;
        m_green += m_greenSpeed;
        m_blue += m_blueSpeed;
    }
    if (cycling) {
        m_red = WrapCycled(m_red);
        m_green = WrapCycled(m_green);
        m_blue = WrapCycled(m_blue);
    } else {
        m_red = WrapRed(m_red);
        m_green = std::clamp(m_green, 0, 255);
        m_blue = std::clamp(m_blue, 0, 255);
    }
    UpdateAlpha();
    return AdvanceTexFrame();
}

bool CEffectPrim::ProcessBolt() { return StepBolt(false); }

bool CEffectPrim::ProcessBoltFixed() { return StepBolt(true); }

void CEffectPrim::RenderBeamCard(const C3dMatrix& view) {
    // With height 5 the card spans y from -5 to 5. Standing makes it -10 to 0, the same size but
    // resting on the origin; the bottom flag alone gives -5 to 0, half as tall.
    float top = -m_height;
    float bottom = m_height;
    if ((m_flags & kFlagStandingCard) != 0) {
        top = -2.0f * m_height;
        bottom = 0.0f;
    }
    if ((m_flags & kFlagCardBottomAtOrigin) != 0) {
        bottom = 0.0f;
    }
    const auto at = [&](float y, float z, float u, float v) {
        // The card lies in the local y-z plane, is turned by m_matrix2 and only then moved to
        // m_pos.
        return WorldCorner{Add(m_matrix2.TransformPoint(C3dVector{0.0f, y, z}), m_pos), u, v};
    };
    const WorldCorner a = at(top, m_width, 0.0f, m_vScroll0);
    const WorldCorner b = at(top, -m_width, 1.0f, m_vScroll0);
    const WorldCorner c = at(bottom, m_width, 0.0f, m_vScroll1);
    const WorldCorner d = at(bottom, -m_width, 1.0f, m_vScroll1);
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    DrawCardTriangle(*this, &count, view, {a, b, c}, texture, m_renderFlag);
    // Starts from d so that both triangles wind the same way round their shared edge b-c.
    DrawCardTriangle(*this, &count, view, {d, c, b}, texture, m_renderFlag);
}

void CEffectPrim::RenderCrossCards(const C3dMatrix& view) {
    const float h = m_height;
    const float w = m_width;
    // Both cards share the local z axis, along which m_width measures their length; one spreads
    // across x, the other across y.
    const C3dVector cards[2][4] = {
        {{-h, 0.0f, w}, {-h, 0.0f, -w}, {h, 0.0f, w}, {h, 0.0f, -w}},
        {{0.0f, -h, w}, {0.0f, -h, -w}, {0.0f, h, w}, {0.0f, h, -w}},
    };
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    for (const auto& card : cards) {
        const auto at = [&](int i, float u, float v) {
            // Uses m_matrix, which also directs the flight step, so the cards point along the
            // path.
            return WorldCorner{Add(m_matrix.TransformPoint(card[i]), m_pos), u, v};
        };
        DrawCardTriangle(*this, &count, view, {at(0, 0.0f, 1.0f), at(1, 1.0f, 1.0f), at(2, 0.0f, 0.0f)}, texture, 1);
        DrawCardTriangle(*this, &count, view, {at(3, 1.0f, 0.0f), at(2, 0.0f, 0.0f), at(1, 1.0f, 1.0f)}, texture, 1);
    }
}

void CEffectPrim::RenderScreenCard(const C3dMatrix& view) {
    if (g_renderer == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &x, &y);
    // Turns the projected depth into the factor that scales width and height to screen size.
    const float k = g_renderer->ScaleByFocal(rhw);
    const float w = m_width * k;
    const float h = m_height * k;
    const auto corner = [&](float px, float py, float u, float v) {
        CScreenVertex vertex{};
        // The depth is the same at every distance; only the card's size depends on how far away
        // the point is.
        vertex.Set(px, py, kScreenCardDepth, 1.0f, m_color, 0xFF000000, u, v);
        return vertex;
    };
    // The projected point is a corner, not the centre: the card reaches from x to x + w and from y
    // - h to y.
    const CScreenVertex c0 = corner(x, y, 0.0f, 0.0f);
    const CScreenVertex c1 = corner(x + w, y, 1.0f, 0.0f);
    const CScreenVertex c2 = corner(x, y - h, 0.0f, 1.0f);
    const CScreenVertex c3 = corner(x + w, y - h, 1.0f, 1.0f);
    const CScreenVertex tris[2][3] = {{c0, c1, c2}, {c1, c2, c3}};
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    for (const auto& corners : tris) {
        PrimTriangle* tri = TakeTriangles(&count, 1);
        if (tri == nullptr) {
            // Out of records: what was already added stays, the rest of the card is left out.
            return;
        }
        std::copy(std::begin(corners), std::end(corners), tri->vertices);
        tri->texture = texture;
        g_renderer->AddTriangle(tri, m_renderFlag);
    }
}
