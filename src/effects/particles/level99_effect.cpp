/*
 * Draws a turning aura from two particle lists, sparkles and ribbon segments, in a look picked by
 * m_type when Init runs. Ribbon corners are computed once at Init, and after that a tick only
 * replaces each segment's turn matrix, while sparkle matrices are rebuilt every tick. Process
 * copies the effect's position into the particles, so the aura follows it. m_type has to be set
 * before Init, because later changes do not recolour existing particles.
 */
#include "effects/particles/level99_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/owner_visibility.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 13;
constexpr int kSegmentsPerRing = 22;

struct SAuraVariant {
    int type;
    int ribbon[3];
    const char* sparkle;
};

// The colour variants; they blend by alpha instead of adding.
constexpr SAuraVariant kVariants[] = {
    {1164, {255, 0, 0}, "effect\\pikapika_Red.tga"},
    {1165, {0, 51, 255}, "effect\\pikapika_Ultramarine.tga"},
    {1166, {0, 255, 255}, "effect\\pikapika_Cyan.tga"},
    {1167, {204, 255, 0}, "effect\\pikapika_lime.tga"},
    {1168, {139, 0, 255}, "effect\\pikapika_Violet.tga"},
    {1169, {179, 153, 255}, "effect\\pikapika_Lilac.tga"},
    {1170, {255, 115, 0}, "effect\\pikapika_Sun_Orange.tga"},
    {1171, {255, 20, 147}, "effect\\pikapika_Deep_Pink.tga"},
    {1172, {0, 0, 0}, "effect\\pikapika_Black.tga"},
    {1173, {255, 255, 255}, "effect\\pikapika_White.tga"},
    {1325, {214, 26, 0}, "effect\\pikapika_rune_knight_red.tga"},
    {1326, {0, 36, 216}, "effect\\pikapika_royal_guard_blue.tga"},
    {1327, {141, 0, 228}, "effect\\pikapika_warlock_violet.tga"},
    {1328, {0, 216, 255}, "effect\\pikapika_sorcerer_light_blue.tga"},
    {1329, {0, 139, 22}, "effect\\pikapika_ranger_green.tga"},
    {1330, {255, 4, 169}, "effect\\pikapika_minstrel_pink.tga"},
    {1331, {224, 249, 255}, "effect\\pikapika_highcleric_white.tga"},
    {1332, {175, 185, 211}, "effect\\pikapika_bladeshade_silver.tga"},
    {1333, {19, 9, 14}, "effect\\pikapika_shadow_chaser_black.tga"},
    {1334, {251, 193, 0}, "effect\\pikapika_mechanic_gold.tga"},
    {1335, {186, 255, 0}, "effect\\pikapika_alchemancer_yellowgreen.tga"},
};

// Linear search by type. A type without a row, such as the constructor's 200, gives null, and the
// callers then keep their default texture and colour.
const SAuraVariant* FindVariant(int type) {
    for (const SAuraVariant& row : kVariants) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

// The types whose aura hides with its owner.
bool HidesWithOwner(int type) { return type == 200 || type == 1329; }

} // namespace

CLevel99Effect::CLevel99Effect() : CEffect(200) {}

void CLevel99Effect::Init() {
    InitSparkles();
    InitRings();
}

void CLevel99Effect::InitSparkles() {
    const SAuraVariant* variant = FindVariant(m_type);
    for (int j = 0; j < 2; ++j) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->SetTexture("effect\\pikapika2.bmp");
        p->m_data[2] = j;
        p->m_data[3] = 0;
        p->m_alpha = 200;
        if (variant != nullptr) {
            p->m_srcBlend = 5;
            p->m_destBlend = 6;
            p->SetTexture(variant->sparkle);
        }
        p->m_rotation = 22.0f * static_cast<float>(j);
        // Opposite phases, 0 and 180 degrees, so one sparkle swells while the other shrinks.
        p->m_work[3].i = 180 * j;
        p->m_size = 9.0f;
        p->ResetCorners();
        m_sparkles.push_back(p);
    }
}

void CLevel99Effect::InitRings() {
    const SAuraVariant* variant = FindVariant(m_type);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < kSegmentsPerRing; ++i) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            // A missing particle leaves a gap but shifts nothing, because each segment keeps its
            // own index in m_data[2].
            if (p == nullptr) {
                continue;
            }
            p->SetTexture("effect\\ring_blue.tga");
            p->m_data[2] = i;
            p->m_data[3] = j;
            p->m_alpha = 120;
            p->SetColor(100, 100, 255);
            if (variant != nullptr) {
                p->m_srcBlend = 5;
                p->m_destBlend = 6;
                p->SetColor(variant->ribbon[0], variant->ribbon[1], variant->ribbon[2]);
            }
            // For rings j = 0, 1, 2 the tilt is 55, 50, 45 degrees, the start turn 0, 90, 180, the
            // height 15, 13, 11 and the radius 3.9, 4.1, 4.3. m_speed holds a height here, not a
            // motion.
            p->m_work[1].i = 55 - 5 * j;
            p->m_rotation = static_cast<float>(90 * j);
            p->m_work[2].i = 315;
            p->m_speed = static_cast<float>(15 - 2 * j);
            p->m_size = 3.9f + 0.2f * static_cast<float>(j);
            p->ResetCorners();
            m_ribbons.push_back(p);
            BuildRibbonSegment(p);
        }
    }
}

void CLevel99Effect::BuildRibbonSegment(CParticle* p) {
    const int i = p->m_data[2];
    const int a = RibbonAzimuth(p->m_work[2].i, 20.0f, i, p->m_rotation);
    // The height follows a sine over the segment index: 0 at i = 0, full at i = 10 (90 degrees)
    // and 0 again at i = 20, so the ribbon tapers towards its ends.
    const float h = SinDeg(9 * i) * p->m_speed;
    const int tilt = p->m_work[1].i;
    const float r = p->m_size;
    const SRibbonEdge edge = TiltedBandEdge(r, h, a, tilt);
    ::BuildRibbonSegment(p, i, edge, &m_edge);
}

void CLevel99Effect::Process() {
    for (CParticle* p : m_sparkles) {
        p->m_pos = m_pos;
        StepSparkle(p);
        ++p->m_age;
    }
    for (CParticle* p : m_ribbons) {
        p->m_pos = m_pos;
        StepRibbon(p);
        ++p->m_age;
    }
}

void CLevel99Effect::StepRibbon(CParticle* p) {
    // The rings turn 3, 4 and 5 degrees a tick for j = 0, 1, 2. The cast keeps whole degrees, so
    // the exact float comparison below works.
    p->m_rotation = static_cast<float>(static_cast<int>(static_cast<float>(p->m_data[3]) + p->m_rotation + 3.0f));
    // Segments of a ring hold equal turns and lie together in m_ribbons, so the first one builds
    // the matrix and the rest reuse it. The initial -1 matches no turn, as turns start at 0 or
    // more and grow.
    if (p->m_rotation != m_lastTurn) {
        m_lastTurnMatrix.MakeRotationY(DegreesToRadians(p->m_rotation));
        m_lastTurn = p->m_rotation;
    }
    p->m_transform = m_lastTurnMatrix;
}

void CLevel99Effect::StepSparkle(CParticle* p) {
    p->m_work[3].i += 3;
    if (p->m_work[3].i >= 360) {
        p->m_work[3].i -= 360;
    }
    // The size swings between 9 and 10.8: at phase 90 the sum is 2, giving 9 + 2 * 9 * 0.1.
    const float s = p->m_size + (SinDeg(p->m_work[3].i) + 1.0f) * p->m_size * 0.1f;
    p->m_transform.MakeScale(s, s, 1.0f);
    p->m_transform.RotateZ(DegreesToRadians(p->m_rotation));
    p->m_transform.RotateX(1.570796f);
}

void CLevel99Effect::Render() {
    // Only drawing stops while the owner is hidden. Process keeps stepping, so the aura comes back
    // in its current phase.
    if (HidesWithOwner(m_type) && IsOwnerHidden(m_ownerId)) {
        return;
    }
    for (CParticle* p : m_sparkles) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* p : m_ribbons) {
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CLevel99Effect::ReleaseParticles() {
    for (CParticle* p : m_sparkles) {
        FreeParticle(p);
    }
    for (CParticle* p : m_ribbons) {
        FreeParticle(p);
    }
    // Clearing drops the freed pointers, so a second release finds nothing to free.
    m_sparkles.clear();
    m_ribbons.clear();
}
