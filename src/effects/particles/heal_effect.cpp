/*
 * Builds healing-style light columns from two groups of ribbon rings plus drifting sparks, with
 * the mix chosen by m_type. Process first lets Spawn add what the current tick calls for, then
 * fades and shapes ring segments and moves sparks, so new particles get their first step in the
 * same tick. Ring segments take their outline from age, index and ring number, and neighbours are
 * joined through a shared edge, one for each group. That makes the ascending order of segments in
 * the lists a requirement. Render only draws the corners prepared by Process.
 */
#include "effects/particles/heal_effect.h"

#include <algorithm>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kLifetime = 100;

// The row number is the kind. fadeTick is the segment age at which alpha starts to fall.
struct SRingLookA {
    const char* texture;
    int red, green, blue;
    int fadeTick;
};

// Kinds 0 to 8; the radius, start angle and width follow in BuildRingsA.
constexpr SRingLookA kRingsA[] = {
    {"effect\\ring_white.tga", 140, 210, 140, 60}, {"effect\\ring_white.tga", 140, 210, 140, 40},
    {"effect\\alpha_down.tga", 140, 210, 140, 40}, {"effect\\alpha_down.tga", 255, 255, 255, 30},
    {"effect\\alpha_down.tga", 140, 210, 140, 60}, {"effect\\ring_blue.tga", 100, 100, 255, 40},
    {"effect\\ring_white.tga", 115, 25, 115, 60},  {"effect\\alpha_down.tga", 0, 255, 255, 60},
    {"effect\\alpha_down.tga", 255, 255, 0, 60},
};

// Only some kinds have a second ring group, so rows carry their kind and are searched rather than
// indexed. widthStep is added to the width for ring 1.
struct SRingLookB {
    int kind;
    const char* texture;
    float radius;
    float width;
    float widthStep;
    int red, green, blue;
    int fadeTick;
};

constexpr SRingLookB kRingsB[] = {
    {0, "effect\\ring_white.tga", 12.0f, 5.0f, 0.2f, 140, 210, 140, 60},
    {1, "effect\\ring_white.tga", 18.0f, 5.0f, 0.2f, 140, 210, 140, 40},
    {2, "effect\\alpha_down.tga", 10.0f, 5.3f, 0.1f, 140, 210, 140, 30},
    {5, "effect\\ring_blue.tga", 18.0f, 5.0f, 0.2f, 100, 100, 255, 40},
};

// The shape methods and Render read the index and ring back from m_data[2] and m_data[3]. The
// result may be null, and callers skip that segment.
CParticle* NewSegment(const C3dVector& pos, int type, int index, int ring) {
    CParticle* p = NewParticle(pos, kRenderFlags);
    if (p != nullptr) {
        p->m_data[0] = type;
        p->m_data[1] = 1;
        p->m_data[2] = index;
        p->m_data[3] = ring;
    }
    return p;
}

} // namespace

CHealEffect::CHealEffect() : CEffect(-1) {}

// Creates no particles; they come from Spawn during Process.
void CHealEffect::Init() { m_duration = kLifetime; }

void CHealEffect::ScheduleSounds() {
    switch (m_type) {
    case 253:
        // "effect\흡기.wav" (code page 949)
        AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\\xC8\xED\xB1\xE2.wav", 0, 0.0f);
        break;
    case 312:
    case 313:
    case 320:
    case 325: AddScheduledEvent(EFFECT_EVENT_WAVE, "_heal_effect.wav", 0, 0.0f); break;
    default: break;
    }
}

void CHealEffect::Spawn() {
    // The counter moves on even for types without a case; t is its value before this call.
    const int t = m_tick++;
    // A burst every sixth tick up to the type's last tick.
    const auto burst = [&](int kind, int lastTick) {
        // A last tick of 50 gives bursts at 0, 6 and so on to 48, nine in all or 36 sparks; 25
        // gives five bursts.
        if (t <= lastTick && t % 6 == 0) {
            BuildSparks(kind);
        }
    };
    switch (m_type) {
    case 253:
        if (t == 0) {
            BuildRingsA(5);
            BuildRingsB(5);
        }
        break;
    case 312:
        if (t == 0) {
            BuildRingsA(4);
        }
        burst(4, 50);
        break;
    case 313:
        if (t == 0) {
            BuildRingsA(0);
            BuildRingsB(0);
        }
        burst(0, 50);
        break;
    case 320:
        if (t == 0) {
            BuildRingsA(3);
        }
        burst(3, 25);
        break;
    case 325:
        // Kind 1 is built on tick 0 and kind 2 on tick 1. The fade ticks are held per group, so
        // from tick 1 the B rings of both kinds fade at age 30.
        if (t == 0 || t == 1) {
            BuildRingsA(t + 1);
            BuildRingsB(t + 1);
        }
        burst(1, 50);
        // Runs at ticks 2, 11, 20, 29, 38 and 47, beside the kind 1 bursts.
        if (t <= 50 && t % 9 == 2) {
            BuildSparks(2);
        }
        break;
    case 1113:
    case 1143:
    case 1144: {
        const int kind = m_type == 1113 ? 6 : m_type == 1143 ? 7 : 8;
        if (t == 0) {
            BuildRingsA(kind);
        }
        burst(kind, 50);
        break;
    }
    default: break;
    }
}

void CHealEffect::BuildRingsA(int kind) {
    // Keeps the index inside the nine rows of kRingsA.
    if (kind < 0 || kind > 8) {
        return;
    }
    const SRingLookA& look = kRingsA[kind];
    // Drawn once per call, so both rings of kind 3 share one height between 40 and 59, while the
    // start angle q is drawn anew for each ring.
    const int s = 40 + fx::Rand() % 20;
    for (int r = 0; r < 2; ++r) {
        const int q = fx::Rand() % 360;
        for (int j = 0; j < kSegmentsPerRing; ++j) {
            CParticle* p = NewSegment(m_pos, m_type, j, r);
            if (p == nullptr) {
                continue;
            }
            p->m_alpha = 0;
            // A slope of 90 degrees makes these rings stand straight up.
            p->m_work[1].i = 90;
            p->m_work[2].i = 360;
            p->m_work[3].i = 0;
            p->ResetCorners();
            p->SetTexture(look.texture);
            const float rf = static_cast<float>(r);
            const float fixedAngle = r == 0 ? 0.0f : 180.0f;
            switch (kind) {
            case 2:
                p->m_speed = 90.0f;
                p->m_rotation = fixedAngle;
                p->m_size = 4.2f + 0.1f * rf;
                break;
            case 3:
                p->m_speed = static_cast<float>(s);
                p->m_rotation = static_cast<float>(q);
                p->m_size = 4.5f + 0.005f * static_cast<float>(fx::Rand() % 100) + 0.2f * rf;
                break;
            case 4:
            case 7:
            case 8:
                // Ring 0 is exactly 40 high; in ring 1 the random part is drawn per segment,
                // giving an uneven rim of 40 to 59.
                p->m_speed = static_cast<float>(40 + r * (fx::Rand() % 20));
                p->m_rotation = static_cast<float>(q);
                p->m_size = 4.6f + 0.2f * rf;
                break;
            default: // 0, 1, 5, 6
                p->m_speed = 60.0f;
                p->m_rotation = fixedAngle;
                p->m_size = 4.6f + 0.4f * rf;
                break;
            }
            p->SetColor(look.red, look.green, look.blue);
            m_ringsA.push_back(p);
        }
    }
    m_fadeTickA = look.fadeTick;
}

void CHealEffect::BuildRingsB(int kind) {
    const SRingLookB* look = nullptr;
    for (const SRingLookB& row : kRingsB) {
        if (row.kind == kind) {
            look = &row;
        }
    }
    // Kinds without a row add nothing and leave m_fadeTickB as it was.
    if (look == nullptr) {
        return;
    }
    for (int r = 0; r < 2; ++r) {
        // The slopes are well below 90, so these rings open outward like a funnel, ring 1 slightly
        // flatter.
        const int slope = r == 0 ? 50 : 48;
        const int q = fx::Rand() % 360;
        for (int j = 0; j < kSegmentsPerRing; ++j) {
            CParticle* p = NewSegment(m_pos, m_type, j, r);
            if (p == nullptr) {
                continue;
            }
            p->m_alpha = 0;
            p->m_work[1].i = slope;
            p->m_work[2].i = 360;
            p->m_work[3].i = 0;
            p->m_rotation = static_cast<float>(q);
            p->ResetCorners();
            p->SetTexture(look->texture);
            p->m_speed = look->radius;
            p->m_size = look->width + look->widthStep * static_cast<float>(r);
            p->SetColor(look->red, look->green, look->blue);
            m_ringsB.push_back(p);
        }
    }
    m_fadeTickB = look->fadeTick;
}

void CHealEffect::BuildSparks(int kind) {
    for (int i = 0; i < 4; ++i) {
        CParticle* p = NewSegment(m_pos, m_type, i, 0);
        if (p == nullptr) {
            continue;
        }
        p->SetTexture("effect\\pok1.tga");
        p->m_alpha = 0;
        p->m_rotation = 0.0f;
        p->m_work[2].i = 0;
        // Sparks start within 6 units of the centre on both axes.
        const int z = fx::Rand() % 13 - 6;
        const int x = fx::Rand() % 13 - 6;
        p->m_offset = C3dVector{static_cast<float>(x), 0.0f, static_cast<float>(z)};
        p->SetColor(220, 250, 220);
        p->ResetCorners();
        m_sparks.push_back(p);
        // Size falls between 2.0 and 2.9. m_work[3] is read as a float here, the distance
        // StepSpark takes off y per tick, up to 0.39 above the base speed.
        const auto sizeAndSpeed = [p](float baseSpeed) {
            p->m_size = 2.0f + 0.1f * static_cast<float>(fx::Rand() % 10);
            p->m_work[3].f = baseSpeed + 0.01f * static_cast<float>(fx::Rand() % 40);
        };
        switch (kind) {
        case 0:
        case 3:
        case 6: sizeAndSpeed(0.4f); break;
        case 1: sizeAndSpeed(0.6f); break;
        case 2:
            p->m_size = 0.4f + 0.1f * static_cast<float>(fx::Rand() % 40);
            p->m_work[3].f = 0.4f + 0.01f * static_cast<float>(fx::Rand() % 40);
            break;
        case 4: sizeAndSpeed(0.3f); break;
        case 7:
            sizeAndSpeed(0.4f);
            // Replaces the pale green set above for this kind.
            p->SetColor(0, 255, 255);
            break;
        case 8:
            sizeAndSpeed(0.4f);
            p->SetColor(255, 255, 0);
            break;
        default: break;
        }
    }
}

void CHealEffect::Process() {
    Spawn();
    for (CParticle* p : m_ringsA) {
        p->m_pos = m_pos;
        FadeSegment(p, m_fadeTickA);
        ShapeSegmentA(p);
        ++p->m_age;
    }
    for (CParticle* p : m_ringsB) {
        p->m_pos = m_pos;
        FadeSegment(p, m_fadeTickB);
        ShapeSegmentB(p);
        ++p->m_age;
    }
    for (CParticle* p : m_sparks) {
        // Unlike ring segments, sparks do not get m_pos refreshed, so they stay with the position
        // they were created at.
        StepSpark(p);
        PlaceSpark(p);
        ++p->m_age;
    }
}

// Ages 0 to 15 raise alpha to 16 * 5 = 80, which holds until fadeTick. With fadeTick 60 it then
// drops by 2 a tick and reaches 0 at age 99, just within the 100-tick lifetime. A negative
// fadeTick means no fade out.
void CHealEffect::FadeSegment(CParticle* p, int fadeTick) {
    if (fadeTick < 0 || p->m_age < fadeTick) {
        if (p->m_age <= 15) {
            p->m_alpha = std::min(p->m_alpha + 5, 180);
        }
    } else {
        p->m_alpha = std::max(p->m_alpha - 2, 0);
    }
}

void CHealEffect::ShapeSegmentA(CParticle* p) {
    const int j = p->m_data[2];
    const int r = p->m_data[3];
    const int c = p->m_age;
    const float d = p->m_speed;
    // The height waves between half of d and all of d, so 60 gives 30 to 60. Ring 0 advances 4
    // degrees a tick and ring 1 only 3, which lets them drift apart; neighbouring segments are 34
    // degrees out of step.
    float e = d * 0.25f * SinDeg(WrapDegrees((4 - r) * c + 34 * j)) + 0.75f * d;
    if (c <= 90) {
        e *= SinDeg(c);
    }
    ShapeSegment(p, std::max(e, 0.0f), &m_edgeA);
}

void CHealEffect::ShapeSegmentB(CParticle* p) {
    const int j = p->m_data[2];
    const int c = p->m_age;
    const float d = p->m_speed;
    // The same wave as in ShapeSegmentA, but both rings run at 2 degrees a tick.
    float e = d * 0.25f * SinDeg(WrapDegrees(2 * (c + 17 * j))) + 0.75f * d;
    if (c <= 90) {
        e *= SinDeg(c);
    }
    ShapeSegment(p, std::max(e, 0.0f), &m_edgeB);
}

void CHealEffect::ShapeSegment(CParticle* p, float e, SRibbonEdge* chain) {
    const int j = p->m_data[2];
    const int slope = p->m_work[1].i;
    const int a = RibbonAzimuth(p->m_work[2].i, 20.0f, j, p->m_rotation);
    // The slope splits e into outward reach and height. With size 5, slope 50 and e 12, the top
    // lies 12.7 from the axis and 9.2 up; at slope 90 it stays right above the base.
    const float reach = p->m_size + CosDeg(slope) * e;
    SRibbonEdge edge;
    edge.top = C3dVector{CosDeg(a) * reach, -SinDeg(slope) * e, SinDeg(a) * reach};
    edge.base = C3dVector{CosDeg(a) * p->m_size, 0.0f, SinDeg(a) * p->m_size};
    BuildRibbonSegment(p, j, edge, chain);
}

void CHealEffect::StepSpark(CParticle* p) {
    p->m_work[2].i -= 5;
    // Keeps the spin angle in 0 to 355: from 0 the first step gives -5, which becomes 355.
    if (p->m_work[2].i < 0) {
        p->m_work[2].i += 360;
    }
    const int a = p->m_age;
    const int i = p->m_data[2];
    if (a <= 10) {
        // Together with the loss of 3 below this nets 12 a tick, so alpha reaches 132 at age 10
        // and is back to 0 at age 54.
        p->m_alpha += 15;
    } else if (m_type != 312) {
        // Shows the other texture for two ticks, staggered by index: spark 3 at ages 14 and 15,
        // spark 0 at 35 and 36.
        const bool twinkle = a == 35 - 7 * i || a == 36 - 7 * i;
        p->SetTexture(twinkle ? "effect\\pok3.tga" : "effect\\pok1.tga");
    }
    p->m_alpha = std::max(0, p->m_alpha - 3);
    p->m_offset.y -= p->m_work[3].f;
}

void CHealEffect::PlaceSpark(CParticle* p) {
    C3dVector points[4];
    for (int k = 0; k < 4; ++k) {
        // Four points 90 degrees apart form a square lying flat; the angle from StepSpark spins it
        // before it is turned to the camera.
        const int angle = WrapDegrees(p->m_work[2].i + 90 * k);
        points[k] = C3dVector{CosDeg(angle) * p->m_size, 0.0f, SinDeg(angle) * p->m_size};
    }
    FaceCamera(points);
    // The points run around the square while the corners go row by row, so 3 and 0 form one row
    // and 2 and 1 the other. Copying them in order would cross the quad's sides.
    static constexpr int kCornerPoint[4] = {3, 0, 2, 1};
    for (int c = 0; c < 4; ++c) {
        const C3dVector& at = points[kCornerPoint[c]];
        p->m_corners[c].x = p->m_offset.x + at.x;
        p->m_corners[c].y = p->m_offset.y + at.y;
        p->m_corners[c].z = p->m_offset.z + at.z;
    }
}

void CHealEffect::FaceCamera(C3dVector* points) {
    const CView* camera = GetEffectCamera();
    const int latitude = camera != nullptr ? static_cast<int>(camera->latitude) : 0;
    const int longitude = camera != nullptr ? static_cast<int>(camera->longitude) : 0;
    // 450 is 90 plus a full turn. With no camera the tilt is 90, which stands the flat square
    // upright.
    const int tilt = WrapDegrees(450 - latitude);
    const int turn = WrapDegrees(-longitude);
    for (int k = 0; k < 4; ++k) {
        C3dVector& v = points[k];
        // The tilt about x has to come before the turn about y. New values go into locals first,
        // because both lines of a rotation need the old pair.
        const float y = v.y * CosDeg(tilt) - v.z * SinDeg(tilt);
        const float z = v.z * CosDeg(tilt) + v.y * SinDeg(tilt);
        v.y = y;
        v.z = z;
        const float x = v.x * CosDeg(turn) - v.z * SinDeg(turn);
        const float z2 = v.x * SinDeg(turn) + v.z * CosDeg(turn);
        v.x = x;
        v.z = z2;
    }
}

void CHealEffect::Render() {
    for (CParticle* p : m_ringsA) {
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
    for (CParticle* p : m_ringsB) {
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
    for (CParticle* p : m_sparks) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CHealEffect::ReleaseParticles() {
    // Pointers are listed so that clear empties the members themselves, leaving no freed particle
    // for a later Process or Render.
    for (auto* group : {&m_ringsA, &m_ringsB, &m_sparks}) {
        for (CParticle* p : *group) {
            FreeParticle(p);
        }
        group->clear();
    }
}
