/*
 * Surrounds the effect position with two sets of four bubble rings and two pairs of pulsing shock
 * rings. Init builds the ribbon geometry once, and from then on Process animates it only through
 * alpha and a scaling transform, while Render picks the bubble image from the particle's age.
 * Segments of a ring have to be built in order, because m_edge carries the edge of one segment to
 * the next. The effect type selects the colours and, for some types, the blending.
 */
#include "effects/particles/level150_effect.h"

#include <cstdio>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/owner_visibility.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 13;
constexpr int kSegmentsPerRing = 22;
constexpr int kBubbleFrames = 27;
constexpr int kHiddenAuraType = 1340;

struct SFamilyColor {
    int type;
    int bubble[3];
    int empShock[3];
    int circle[3];
};

constexpr SFamilyColor kFamilies[] = {
    {978, {100, 100, 255}, {105, 105, 255}, {35, 35, 255}},
    {1022, {255, 255, 100}, {255, 255, 105}, {255, 255, 35}},
    {1226, {255, 155, 155}, {255, 155, 155}, {255, 55, 55}},
};

struct STypeColor {
    int type;
    int rgb[3];
};

// One colour for every particle, drawn with ordinary alpha blending.
constexpr STypeColor kBlendedColors[] = {
    {1174, {255, 0, 0}},     {1175, {0, 51, 255}},    {1176, {0, 255, 255}}, {1177, {204, 255, 0}},
    {1178, {139, 0, 255}},   {1179, {179, 153, 255}}, {1180, {255, 115, 0}}, {1181, {255, 20, 147}},
    {1182, {0, 0, 0}},       {1183, {255, 255, 255}}, {1336, {214, 26, 0}},  {1337, {0, 36, 216}},
    {1338, {141, 0, 228}},   {1339, {0, 216, 255}},   {1340, {0, 139, 22}},  {1341, {255, 4, 169}},
    {1342, {224, 249, 255}}, {1343, {175, 185, 211}}, {1344, {19, 9, 14}},   {1345, {251, 193, 0}},
    {1346, {186, 255, 0}},
};

// The bubble image of a frame 1..27 (names written once).
const char* BubbleTexture(int frame) {
    // Row 0 stays unused so that a frame number indexes its name directly; the extra size leaves
    // room for rows 1 to 28.
    static char names[kBubbleFrames + 2][32];
    static const bool filled = [] {
        for (int i = 1; i <= kBubbleFrames + 1; ++i) {
            std::snprintf(names[i], sizeof names[i], "effect\\W_bubble%02d.tga", i);
        }
        return true;
    }();
    (void)filled;
    // A frame outside the filled rows falls back to the first image.
    return frame >= 1 && frame <= kBubbleFrames + 1 ? names[frame] : names[1];
}

float CameraLongitude() {
    const CView* camera = GetEffectCamera();
    // The longitude is cut to whole degrees, and a missing camera counts as 0.
    return camera != nullptr ? static_cast<float>(static_cast<int>(camera->longitude)) : 0.0f;
}

} // namespace

CLevel150Effect::CLevel150Effect() : CEffect(-1) {}

void CLevel150Effect::Init() {
    InitBubbleRings(45);
    InitBubbleRings(25);
    InitShockRings(2);
    InitShockRings(3);
}

void CLevel150Effect::InitBubbleRings(int alpha) {
    static constexpr int kStartAzimuths[4] = {180, 270, 0, 90};
    for (int k = 0; k < 4; ++k) {
        for (int n = 0; n < kSegmentsPerRing; ++n) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                continue;
            }
            p->SetTexture(BubbleTexture(n + 1));
            p->m_data[0] = m_type;
            p->m_data[1] = 4;
            p->m_data[2] = n;
            p->m_data[3] = k;
            // The first call gives 180, 135, 90 and 45, the second 160, 115, 70 and 25. At 3 off
            // per tick the rings reach 0 at different ticks, which keeps their loops out of step.
            p->m_alpha = alpha + 135 - 45 * k;
            ApplyTypeColor(p, -1);
            p->m_rotation = static_cast<float>(kStartAzimuths[k]);
            p->m_work[2].i = 360;
            // For a bubble, m_speed holds the wall height (30 down to 27), m_size the base radius
            // and m_work[1] the tilt in degrees.
            p->m_speed = static_cast<float>(30 - k);
            p->m_size = 3.5f;
            p->m_work[1].i = 80;
            p->m_age = 0;
            // The build reads the index, height, radius, tilt and rotation from the particle, so
            // it has to come after they are set.
            BuildRibbonSegment(p);
            m_bubbles.push_back(p);
        }
    }
}

void CLevel150Effect::InitShockRings(int kind) {
    for (int ring = 0; ring < 2; ++ring) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = ring;
        p->m_data[3] = 0;
        // The pulse phases of the pair are half a cycle apart, so one ring widens while the other
        // shrinks.
        p->m_work[1].i = ring * 180;
        p->m_alpha = 200;
        p->m_age = 0;
        if (kind == 3) {
            p->SetTexture("effect\\cir0002.tga");
            p->m_work[4].f = 18.0f;
        } else {
            p->SetTexture("effect\\emp shock.tga");
            p->m_work[4].f = 11.0f;
        }
        m_shocks.push_back(p);
        ApplyTypeColor(p, kind);
    }
}

void CLevel150Effect::ApplyTypeColor(CParticle* p, int shockKind) const {
    for (const SFamilyColor& family : kFamilies) {
        if (family.type == m_type) {
            // A negative kind selects the bubble colour, 3 the circle colour and other kinds the
            // shock colour.
            const int* rgb = shockKind < 0 ? family.bubble : shockKind == 3 ? family.circle : family.empShock;
            p->SetColor(rgb[0], rgb[1], rgb[2]);
            return;
        }
    }
    // These types take one colour whatever the kind is. A type found in neither table leaves the
    // particle's colour and blending as they were.
    for (const STypeColor& row : kBlendedColors) {
        if (row.type == m_type) {
            p->SetColor(row.rgb[0], row.rgb[1], row.rgb[2]);
            p->m_srcBlend = 5;
            p->m_destBlend = 6;
            return;
        }
    }
}

void CLevel150Effect::BuildRibbonSegment(CParticle* p) {
    const int n = p->m_data[2];
    const float height = p->m_speed;
    const float width = p->m_size;
    const int tilt = p->m_work[1].i;
    // The top edge ripples by up to 15 percent: a height of 30 gives 30 at n = 0 and 34.5 at n =
    // 10.
    const float h = height + height * SinDeg(9 * n) * 0.15f;
    const int az = RibbonAzimuth(p->m_work[2].i, 20.0f, n, p->m_rotation);
    const float cosAz = CosDeg(az);
    const float sinAz = SinDeg(az);
    SRibbonEdge edge;
    // Negative y is up. At tilt 80 and h 30 the top lies about 5.2 units farther out than the base
    // and 29.5 above it; a smaller tilt leans the wall further outward.
    edge.top = C3dVector{width * cosAz + h * CosDeg(tilt) * cosAz, 5.0f - h * SinDeg(tilt),
                         width * sinAz + h * CosDeg(tilt) * sinAz};
    edge.base = C3dVector{width * cosAz, 5.0f, width * sinAz};
    ::BuildRibbonSegment(p, n, edge, &m_edge);
}

void CLevel150Effect::Process() {
    for (CParticle* p : m_bubbles) {
        p->m_pos = m_pos;
        StepBubble(p);
        ++p->m_age;
    }
    for (CParticle* p : m_shocks) {
        p->m_pos = m_pos;
        StepShock(p);
        ++p->m_age;
    }
}

void CLevel150Effect::StepBubble(CParticle* p) {
    int tilt = p->m_work[1].i - 1;
    int alpha = p->m_alpha;
    // The floor of 10 degrees also drops alpha to 0, so a ring that is already at full width
    // restarts in this same tick.
    if (tilt < 10) {
        tilt = 10;
        alpha = 0;
    }
    float width = p->m_size + 0.07f;
    // A ring at width 3.5 or more keeps widening and loses 3 alpha per tick. At 0 it starts again
    // narrow, invisible and steep, then gains 10 per tick for the eight or so ticks it needs to
    // get back to 3.5.
    if (width >= 3.5f) {
        alpha -= 3;
        if (alpha <= 0) {
            width = 2.87f;
            alpha = 0;
            tilt = 74;
        }
    } else {
        alpha += 10;
    }
    p->m_alpha = alpha;
    p->m_work[1].i = tilt;
    p->m_size = width;
    const float height = p->m_speed;
    // This repeats the rippled height from BuildRibbonSegment, and dividing by it scales the wall
    // relative to its built height. The two formulas must stay the same.
    const float ripple = height + 0.15f * height * SinDeg(9 * p->m_data[2]);
    p->m_transform.MakeScale(width * 0.5f, SinDeg(tilt) * height / ripple, width * 0.5f);
}

void CLevel150Effect::StepShock(CParticle* p) {
    p->m_work[1].i += 3;
    if (p->m_work[1].i >= 360) {
        p->m_work[1].i -= 360;
    }
    const float base = p->m_work[4].f;
    // For base 11 the scale swings between 8.7 and 10.9, for base 18 between 13.6 and 17.2. At 3
    // degrees per tick a pulse takes 120 ticks.
    const float s = base * 0.1f * SinDeg(p->m_work[1].i) + 1.0f + base * 0.8f;
    // The constant is 160 degrees in radians. Subtracting the camera longitude makes the rings
    // turn with the view, and the second ring sits 23 degrees from the first.
    const float heading =
        DegreesToRadians(static_cast<float>(23 * p->m_data[2])) - 2.7925262f - DegreesToRadians(CameraLongitude());
    p->m_transform.MakeScale(s, s, 1.0f);
    // The quarter turn about x lays the quad flat, so it has to follow the scaling in x and y and
    // precede the heading about y.
    p->m_transform.RotateX(1.5707963f);
    p->m_transform.RotateY(heading);
}

void CLevel150Effect::Render() {
    // Only drawing is skipped for this type; Process does not test for it, so the animation state
    // keeps moving.
    if (m_type == kHiddenAuraType && IsOwnerHidden(m_ownerId)) {
        return;
    }
    for (CParticle* p : m_bubbles) {
        const int n = p->m_data[2];
        // Segment 0 starts the chain and has no earlier edge to join, so drawing begins at 1.
        if (n < 1) {
            continue;
        }
        // Ages 0 to 26 show frames 1 to 27, then the cycle repeats. This replaces the image that
        // Init assigned by segment.
        p->SetTexture(BubbleTexture(p->m_age % kBubbleFrames + 1));
        DrawRibbonSegment(p, n, 0, 0);
    }
    for (CParticle* p : m_shocks) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CLevel150Effect::ReleaseParticles() {
    for (CParticle* p : m_bubbles) {
        FreeParticle(p);
    }
    for (CParticle* p : m_shocks) {
        FreeParticle(p);
    }
    m_bubbles.clear();
    m_shocks.clear();
}
