// Part records, opacity, frame stepping and the quad drawers every primitive family uses.
#include <algorithm>

#include "effects/particles/effect_camera.h"
#include "effects/primitives/band_scheme_table.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/act_res.h"
#include "graphics/renderer.h"
#include "world/view.h"

namespace {

// While set, UpdateAlpha reverses the alpha speed at either limit. Both fades clear it when they
// begin, or the falling alpha would bounce back up from the minimum.
constexpr std::uint32_t kPrimFlagAlphaPingPong = 0x80;
// Read by AdvanceSpriteFrame only; AdvanceTexFrame does not look at it. Looping takes precedence
// when both are set.
constexpr std::uint32_t kPrimFlagHoldLastFrame = 0x800;

// Depth of quads drawn in front of the world.
constexpr float kFrontDepth = 1e-9f;
// Added to the projected rhw. A larger rhw means nearer to the eye, so the quad wins over a
// surface lying in the same place.
constexpr float kNudgeRhw = 0.000045f;
// Every screen-space vertex lies in front of everything.
constexpr float kScreenDepth = 0.000001f;
constexpr float kScreenRhw = 0.999999f;

// A tick count used as a divisor: nothing left counts as one tick.
int TicksLeftOrOne(int ticks) { return ticks > 0 ? ticks : 1; }

} // namespace

// Keeps the low eight bits and does not clamp, so values outside 0 to 255 wrap: 300 gives 44 and
// -1 gives 255.
std::uint32_t LowColorByte(int value) { return static_cast<std::uint32_t>(value) & 0xFFu; }

// Alpha goes in the top byte, then red, green and blue. For example 255, 100, 100, 255 packs to
// 0xFF6464FF.
std::uint32_t PackPrimColor(int alpha, int red, int green, int blue) {
    return LowColorByte(alpha) << 24 | LowColorByte(red) << 16 | LowColorByte(green) << 8 | LowColorByte(blue);
}

PrimBlendFactors BlendFactorsOf(int blend) {
    switch (blend) {
    case static_cast<int>(PrimBlend::Opaque): return {2, 1};
    case static_cast<int>(PrimBlend::Straight): return {5, 6};
    case static_cast<int>(PrimBlend::Additive): return {5, 2};
    // Reached by numbers that are no PrimBlend value, which DrawBillboard can pass on from its
    // plain int; they are treated like Straight.
    default: return {5, 6};
    }
}

// Gives every part in use the same starting state, so a trail begins with all its parts on top of
// each other. A part count of zero or less writes nothing.
void CEffectPrim::InitParts() {
    const int count = std::clamp(m_partCount, 0, kMaxParts);
    const std::uint32_t color = PackPrimColor(static_cast<int>(m_alpha), m_red, m_green, m_blue);
    for (int i = 0; i < count; ++i) {
        PrimPart& part = m_parts[i];
        CopyStateToPart(part, color);
        // CopyStateToPart does not touch the separate channels, so they are stored here.
        // ShiftTrail leaves them as they are and refreshes only the packed colour.
        part.red = m_red;
        part.green = m_green;
        part.blue = m_blue;
    }
}

void CEffectPrim::CopyStateToPart(PrimPart& part, std::uint32_t color) const {
    part.pos = m_pos;
    std::copy(std::begin(m_corner), std::end(m_corner), part.corner);
    part.scale = m_scale;
    part.size = m_curSize;
    part.angle = m_angle;
    part.matrix = m_matrix;
    part.alpha = m_alpha;
    part.color = color;
}

// Moves each part's place and pose one step towards the tail, then puts the current state in part
// 0. Alpha and size are not inherited but worked out afresh from the index. With 4 parts, alpha
// 200 and size 10, part 1 gets alpha 150 and size 8.75, and part 3 gets 50 and 6.25.
void CEffectPrim::ShiftTrail() {
    // The lower bound of one keeps the divisions by n defined and guarantees that part 0 may be
    // written.
    const int count = std::clamp(m_partCount, 1, kMaxParts);
    const float n = static_cast<float>(count);
    // Runs from the tail to the front so that each part reads its newer neighbour before that one
    // is overwritten; the other way round, one state would spread through the whole trail.
    for (int i = count - 1; i >= 1; --i) {
        PrimPart& part = m_parts[i];
        const PrimPart& newer = m_parts[i - 1];
        part.pos = newer.pos;
        std::copy(std::begin(newer.corner), std::end(newer.corner), part.corner);
        part.scale = newer.scale;
        part.angle = newer.angle;
        part.matrix = newer.matrix;
        const float fi = static_cast<float>(i);
        part.alpha = m_alpha - (m_alpha / n) * fi;
        part.color = PackPrimColor(static_cast<int>(part.alpha), m_red, m_green, m_blue);
        part.size = m_curSize - (m_curSize / n) * fi * 0.5f;
    }
    CopyStateToPart(m_parts[0], PackPrimColor(static_cast<int>(m_alpha), m_red, m_green, m_blue));
}

// The steps run in a fixed order: key frames, bounce, fade with the master, own fade-out, then one
// addition of the speed, the limits and the packed colour. A later step overrides the speed chosen
// by an earlier one.
void CEffectPrim::UpdateAlpha() {
    const int t = m_stateCnt;
    const auto keyCount = static_cast<int>(m_keyFrames.size());
    // The value lists may be shorter than the list of key times; a missing entry reads as 0.
    const auto keyAt = [&](const std::vector<float>& values) {
        return m_keyIndex < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(m_keyIndex)] : 0.0f;
    };
    if (m_alphaKeyed != 0 || m_alphaSpeedKeyed != 0) {
        // After the last key the index equals keyCount, and the next call starts again at the
        // first key. That key fires only if the tick count comes back to its time.
        if (m_keyIndex < 0 || m_keyIndex >= keyCount) {
            m_keyIndex = 0;
        }
        // The match is exact and at most one key is taken per call, so key times must be whole
        // numbers in strictly rising order. A key whose tick is missed holds back all those after
        // it.
        if (keyCount > 0 && static_cast<float>(t) == m_keyFrames[static_cast<std::size_t>(m_keyIndex)]) {
            if (m_alphaKeyed != 0) {
                m_alpha = keyAt(m_keyValues);
                // The maximum moves along with the alpha, so the limit at the end is the one that
                // belongs to this key. The speed is still added on the same tick.
                m_alphaMax = keyAt(m_keyMaxValues);
            } else {
                m_alphaSpeed = keyAt(m_keyValues);
            }
            ++m_keyIndex;
        }
    }
    if ((m_flags & kPrimFlagAlphaPingPong) != 0) {
        // The sign of the speed is tested as well as the limit, so alpha resting on a limit turns
        // round once and then moves away, and does not flip on every tick.
        if ((m_alphaSpeed < 0.0f && m_alpha <= m_alphaMin) || (m_alphaSpeed >= 0.0f && m_alpha >= m_alphaMax)) {
            m_alphaSpeed = -m_alphaSpeed;
        }
    }
    if (m_isFadingWithMaster == 0 && m_master != nullptr) {
        const int masterLeft = m_master->m_duration - m_master->m_stateCnt;
        // Starts a fade when this primitive would outlive its master by more than one tick. With
        // alpha 200, 20 ticks left on the master and 50 here, 50 exceeds 21 and the speed becomes
        // -10, reaching zero as the master ends. The flag set below makes this happen once, so the
        // speed is not worked out again each tick.
        if (m_duration - t > masterLeft + 1) {
            m_flags &= ~kPrimFlagAlphaPingPong;
            m_isFadingWithMaster = 1;
            m_alphaSpeed = -(m_alpha / static_cast<float>(TicksLeftOrOne(masterLeft)));
        }
    }
    // Fires on the one tick that equals m_fadeOutStart. With alpha 200, 20 ticks left and a factor
    // of 1 the speed is -10; a factor of 2 makes it -20, so the fade is over in half the time.
    // Coming after the master's fade, it wins if both start together.
    if (t == m_fadeOutStart) {
        m_flags &= ~kPrimFlagAlphaPingPong;
        m_alphaSpeed = -(m_alpha / static_cast<float>(TicksLeftOrOne(m_duration - t)) * m_fadeFactor);
    }
    m_alpha += m_alphaSpeed;
    m_alpha = std::max(m_alpha, m_alphaMin);
    // Applied after the minimum, so the maximum decides if the two limits ever cross.
    m_alpha = std::min(m_alpha, m_alphaMax);
    m_color = PackPrimColor(static_cast<int>(m_alpha), m_red, m_green, m_blue);
}

// Returns false when an animation that neither loops nor holds has run past its last frame; true
// means carry on, also on ticks where the frame does not change.
bool CEffectPrim::AdvanceSpriteFrame() {
    // A delay of 4 advances on ticks 0, 4, 8 and so on, tick 0 included. The lower bound of one
    // avoids a modulo by zero.
    if (m_stateCnt % std::max(1, m_frameDelay) != 0) {
        return true;
    }
    ++m_curFrame;
    const int n = m_actRes != nullptr ? m_actRes->GetMotionCount(m_curAction) : 0;
    if (m_isLoop != 0) {
        m_curFrame = n > 0 ? m_curFrame % n : 0;
    } else if ((m_flags & kPrimFlagHoldLastFrame) != 0) {
        if (m_curFrame == n) {
            // With 6 motions the frame steps to 6 and is pulled back to 5 each time, so the last
            // picture stays.
            m_curFrame = std::max(0, n - 1);
        }
    } else if (m_curFrame == n) {
        return false;
    }
    return true;
}

// Works like AdvanceSpriteFrame but takes the length from m_frameCount. When it returns false,
// m_curFrame equals that length and is one past the last valid index.
bool CEffectPrim::AdvanceTexFrame() {
    if (m_stateCnt % std::max(1, m_frameDelay) != 0) {
        return true;
    }
    ++m_curFrame;
    if (m_isLoop != 0) {
        m_curFrame %= std::max(1, m_frameCount);
    } else if (m_curFrame == m_frameCount) {
        return false;
    }
    return true;
}

// Reserves n records and moves the caller's counter on, so one counter must be passed through all
// the draws that share the pool. If the request does not fit, the result is null and the counter
// is unchanged; a request is never partly met.
PrimTriangle* CEffectPrim::TakeTriangles(int* count, int n) {
    if (*count < 0 || *count >= kTriangleLimit || *count + n > kTriangleCount) {
        return nullptr;
    }
    PrimTriangle* first = m_tris.Prepare(*count, n);
    *count += n;
    return first;
}

// Each channel is replaced on its own, and -1 means keep. An override of -1, 0, 255 leaves red
// alone, sets green to 0 and blue to 255. DrawWorldTriangles and DrawScreenTriangle do not call
// this, so their colours are used as passed.
void CEffectPrim::ApplyColorOverride(int& red, int& green, int& blue) const {
    if (m_master == nullptr) {
        return;
    }
    const std::int32_t* over = m_master->m_colorOverride;
    red = over[0] != -1 ? over[0] : red;
    green = over[1] != -1 ? over[1] : green;
    blue = over[2] != -1 ? over[2] : blue;
}

namespace {

// The depth rule of a primitive's vertex applied to its projected position.
void ApplyDepth(CScreenVertex& vertex, PrimDepth depth) {
    if (depth == PrimDepth::Front) {
        vertex.z = kFrontDepth;
        vertex.rhw = 1.0f;
    } else if (depth == PrimDepth::Nudged) {
        // The rhw is raised first and the depth computed from the result, so that both describe
        // the same distance.
        vertex.rhw += kNudgeRhw;
        vertex.z = ComputeDepthFromRhw(vertex.rhw);
    }
}

// Corner k of a quad: its point and texture coordinates.
struct QuadCorner {
    C3dVector point;
    float u, v;
};

// Two triangles (corners 0, 1, 2 and 3, 2, 0) of a quad whose four corners are projected
// once: each vertex is the projected corner with the colour, black specular, the corner's
// texture coordinates and the depth rule.
void FillQuadTriangles(PrimTriangle* tris, const C3dMatrix& view, const QuadCorner (&corners)[4], std::uint32_t color,
                       PrimDepth depth) {
    C3dVector points[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = corners[i].point;
    }
    // Zeroed so that the vertices hold defined values even when there is no renderer to project
    // them.
    CScreenVertex projected[4] = {};
    if (g_renderer != nullptr) {
        g_renderer->ProjectVertices(points, 4, view, projected);
    }
    for (int i = 0; i < 4; ++i) {
        CScreenVertex& vertex = projected[i];
        vertex.diffuse = color;
        vertex.specular = 0xFF000000;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
        ApplyDepth(vertex, depth);
    }
    // The triangles share the diagonal from corner 0 to corner 2 but wind in opposite directions,
    // so back-face culling would drop one of them.
    constexpr int kOrder[2][3] = {{0, 1, 2}, {3, 2, 0}};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 3; ++i) {
            tris[t].vertices[i] = projected[kOrder[t][i]];
        }
    }
}

} // namespace

void CEffectPrim::DrawQuad(int* count, int alpha, const C3dVector (&corners)[4], const C3dMatrix& view,
                           const PrimQuadStyle& style) {
    // Claimed before any other work, so a full pool ends the call with nothing drawn.
    PrimTriangle* tris = TakeTriangles(count, 2);
    if (tris == nullptr) {
        return;
    }
    int red = style.red, green = style.green, blue = style.blue;
    ApplyColorOverride(red, green, blue);
    const std::uint32_t color = PackPrimColor(alpha, red, green, blue);
    C3dVector p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = corners[i];
        // Relative corners are offsets from the primitive's position; absolute ones are world
        // points already and must not be moved.
        if (style.coords == PrimCoords::Relative) {
            p[i] = C3dVector{p[i].x + m_pos.x, p[i].y + m_pos.y, p[i].z + m_pos.z};
        }
    }
    const PrimBlendFactors blend = BlendFactorsOf(static_cast<int>(style.blend));
    CTexture* texture = GetTexSlot(style.slot);
    const float uL = style.uLeft, uR = style.uRight, vT = style.vTop, vB = style.vBottom;
    const QuadCorner quad[4] = {{p[0], uL, vT}, {p[1], uR, vT}, {p[2], uR, vB}, {p[3], uL, vB}};
    FillQuadTriangles(tris, view, quad, color, style.depth);
    for (int i = 0; i < 2; ++i) {
        tris[i].texture = texture;
        tris[i].srcBlend = blend.src;
        tris[i].destBlend = blend.dest;
    }
    if (g_renderer != nullptr) {
        g_renderer->AddTriangles(tris, 2, m_renderFlag);
    }
}

// Packs loose arguments into a PrimQuadStyle for DrawQuad. Mind the order: vBottom comes before
// vTop, and the bottom value goes to corners 2 and 3.
void CEffectPrim::DrawBillboard(int* count, int alpha, C3dVector p0, C3dVector p1, C3dVector p2, C3dVector p3,
                                const C3dMatrix* view, int blend, int slot, bool absolute, int red, int green, int blue,
                                float vBottom, float vTop, float uLeft, float uRight, int depthMode) {
    if (view == nullptr) {
        return;
    }
    PrimQuadStyle style;
    style.blend = static_cast<PrimBlend>(blend);
    style.coords = absolute ? PrimCoords::Absolute : PrimCoords::Relative;
    style.depth = static_cast<PrimDepth>(depthMode);
    style.slot = slot;
    style.red = red;
    style.green = green;
    style.blue = blue;
    style.vBottom = vBottom;
    style.vTop = vTop;
    style.uLeft = uLeft;
    style.uRight = uRight;
    const C3dVector corners[4] = {p0, p1, p2, p3};
    DrawQuad(count, alpha, corners, *view, style);
}

namespace {

struct BandQuad {
    std::uint32_t color;
    int destBlend;
    float uLeft, uRight, nearV;
};

} // namespace

// Corners are always offsets from the primitive's position, and the colour must already include
// the master's override, as nothing is applied here.
static void DrawBand(CEffectPrim& prim, int* count, const BandQuad& band, const C3dVector (&corners)[4],
                     const C3dMatrix& view, int slot) {
    PrimTriangle* tris = prim.TakeTriangles(count, 2);
    if (tris == nullptr) {
        return;
    }
    C3dVector p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = C3dVector{corners[i].x + prim.m_pos.x, corners[i].y + prim.m_pos.y, corners[i].z + prim.m_pos.z};
    }
    const float uL = band.uLeft, uR = band.uRight, vN = band.nearV;
    const QuadCorner quad[4] = {{p[0], uL, vN}, {p[1], uR, vN}, {p[2], uR, 0.0f}, {p[3], uL, 0.0f}};
    FillQuadTriangles(tris, view, quad, band.color, PrimDepth::Normal);
    CTexture* texture = prim.GetTexSlot(slot);
    for (int i = 0; i < 2; ++i) {
        tris[i].texture = texture;
        tris[i].srcBlend = 5;
        tris[i].destBlend = band.destBlend;
    }
    if (g_renderer != nullptr) {
        g_renderer->AddTriangles(tris, 2, prim.m_renderFlag);
    }
}

void CEffectPrim::DrawBandSegment(int* count, int segment, int alpha, std::uint32_t, C3dVector p0, C3dVector p1,
                                  C3dVector p2, C3dVector p3, const C3dMatrix* view, int slot) {
    if (view == nullptr) {
        return;
    }
    // The size is cut to a whole number and used as the scheme's key, so 3.7 selects scheme 3.
    const BandScheme& scheme = FindBandScheme(static_cast<int>(m_curSize));
    int red = scheme.red, green = scheme.green, blue = scheme.blue;
    ApplyColorOverride(red, green, blue);
    // A scheme alpha of zero or more replaces the caller's; a negative one lets the caller's
    // through.
    const int shownAlpha = scheme.fixedAlpha >= 0 ? scheme.fixedAlpha : alpha;
    BandQuad band{PackPrimColor(shownAlpha, red, green, blue), scheme.destBlend, 0.0f, 0.0f, scheme.nearEdgeV};
    if (segment < 100) {
        // Segments 0 to 20 split the texture's width into 21 equal strips, segment 20 ending at
        // exactly 1. Numbers from 100 up take fixed strips a tenth wide near the middle instead.
        band.uLeft = static_cast<float>(segment) / 21.0f;
        band.uRight = static_cast<float>(segment + 1) / 21.0f;
    } else if (segment == 100) {
        band.uLeft = 0.35f;
        band.uRight = 0.45f;
    } else if (segment == 101) {
        band.uLeft = 0.45f;
        band.uRight = 0.55f;
    } else {
        band.uLeft = 0.55f;
        band.uRight = 0.65f;
    }
    const C3dVector corners[4] = {p0, p1, p2, p3};
    DrawBand(*this, count, band, corners, *view, slot);
}

// Takes colour and blend from the caller, not from a scheme, and always uses slot 0. The strips of
// a 21st apply to every segment number here; there is no special case from 100 up.
void CEffectPrim::DrawBandSegmentColored(int* count, int segment, int alpha, C3dVector p0, C3dVector p1, C3dVector p2,
                                         C3dVector p3, const C3dMatrix* view, int blend, int red, int green, int blue) {
    if (view == nullptr) {
        return;
    }
    ApplyColorOverride(red, green, blue);
    const BandQuad band{PackPrimColor(alpha, red, green, blue), blend != 0 ? 6 : 2, static_cast<float>(segment) / 21.0f,
                        static_cast<float>(segment + 1) / 21.0f, 1.0f};
    const C3dVector corners[4] = {p0, p1, p2, p3};
    DrawBand(*this, count, band, corners, *view, 0);
}

void CEffectPrim::DrawFlatRect(int* count, int alpha, float x, float z, float y, float width, float depth,
                               const C3dMatrix* view, int slot, int red, int green, int blue) {
    C3dVector corners[4] = {{x, y, z}, {x + width, y, z}, {x + width, y, z + depth}, {x, y, z + depth}};
    // Uses the yaw and pitch that FaceCameraAngles keeps in m_scratch, so that call has to come
    // first or old angles are applied.
    RotateCornersToCamera(corners, m_scratch[0].param, m_scratch[1].param);
    DrawBillboard(count, alpha, corners[0], corners[1], corners[2], corners[3], view, 1, slot, false, red, green, blue,
                  0.0f, 1.0f, 0.0f, 1.0f, 0);
}

// Returns false, with nothing drawn, when the pool cannot take all n triangles. The list flags
// come from the caller and not from m_renderFlag.
bool CEffectPrim::DrawWorldTriangles(int* count, const C3dMatrix& view, const PrimWorldTri* tris, int n,
                                     std::uint32_t color, CTexture* texture, int listFlags,
                                     const PrimBlendFactors* blend) {
    PrimTriangle* records = TakeTriangles(count, n);
    if (records == nullptr) {
        return false;
    }
    for (int t = 0; t < n; ++t) {
        PrimTriangle& record = records[t];
        C3dVector points[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = tris[t].corners[i].point;
        }
        CScreenVertex projected[3] = {};
        if (g_renderer != nullptr) {
            g_renderer->ProjectVertices(points, 3, view, projected);
        }
        for (int i = 0; i < 3; ++i) {
            const PrimWorldPoint& corner = tris[t].corners[i];
            CScreenVertex& vertex = record.vertices[i];
            vertex = projected[i];
            vertex.diffuse = color;
            vertex.specular = 0xFF000000;
            vertex.u = corner.u;
            vertex.v = corner.v;
        }
        record.texture = texture;
        // Without blend factors the records keep the ones they had when TakeTriangles returned
        // them.
        if (blend != nullptr) {
            record.srcBlend = blend->src;
            record.destBlend = blend->dest;
        }
    }
    if (g_renderer != nullptr) {
        g_renderer->AddTriangles(records, n, listFlags);
    }
    return true;
}

void CEffectPrim::DrawScreenTriangle(int* count, const PrimScreenPoint (&points)[3], CTexture* texture) {
    PrimTriangle* tri = TakeTriangles(count, 1);
    if (tri == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // The points are screen coordinates already, so there is no projection, and all three
        // vertices share one depth.
        tri->vertices[i].Set(points[i].x, points[i].y, kScreenDepth, kScreenRhw, points[i].color, 0xFF000000,
                             points[i].u, points[i].v);
    }
    tri->texture = texture;
    if (g_renderer != nullptr) {
        g_renderer->AddTriangle(tri, 1);
    }
}

void CEffectPrim::FollowMaster() {
    if (m_master != nullptr) {
        m_pos = m_master->m_pos;
    }
}

// Turns the camera's longitude round: 90 gives 270 and 0 gives 360, not 0. Without a camera *yaw
// is left untouched.
bool CEffectPrim::ViewYaw(int* yaw) {
    const CView* camera = GetEffectCamera();
    if (camera == nullptr) {
        return false;
    }
    *yaw = 360 - static_cast<int>(camera->longitude);
    return true;
}

void CEffectPrim::FaceCameraAngles() {
    const CView* camera = GetEffectCamera();
    int yaw = 0;
    // ViewYaw fails when there is no camera, which also guards the use of the pointer below; the
    // stored angles then keep their old values.
    if (!ViewYaw(&yaw)) {
        return;
    }
    int pitch = 450 - static_cast<int>(camera->latitude);
    // One subtraction brings the pitch back into a single turn: latitude 45 gives 405 and then 45,
    // while latitude 100 gives 350 and is left alone.
    if (pitch > 359) {
        pitch -= 360;
    }
    m_scratch[0].param = static_cast<std::int16_t>(yaw);
    m_scratch[1].param = static_cast<std::int16_t>(pitch);
}

// Turns the offsets by the stored yaw and pitch, so FaceCameraAngles must have run before it for
// the current view.
void CEffectPrim::FaceQuad(const C3dVector (&offsets)[4], const C3dVector& centre, C3dVector (&corners)[4]) const {
    CameraFacingQuad(offsets, centre, m_scratch[0].param, m_scratch[1].param, corners);
}
