// Camera-facing sparks about the owner: one spark on an arch across the view that makes a
// target actor launch a follower effect while it flies (109), three shards per element
// that drift, rise or sink (111) or fly off along fixed directions and brake (115), and a
// spark circling the owner drawn as two stacked squares, one pulsing (138).
#include <algorithm>
#include <cstdint>

#include "actors/game_actor.h"
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kFollowerEffect = 506;
constexpr int kFollowerUntil = 180;
constexpr float kLastPathStep = 359.0f;
// Colour kind whose pulsing square also takes its texture from slot 1.
constexpr int kWhiteSpark = 10;

// Cuts to whole degrees, so 12.9 counts as 12.
float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }
float CosOf(float degrees) { return CosDeg(static_cast<int>(degrees)); }

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Spark n (0..2) of a shard trio: its point, alpha slot and (id 115) yaw and pitch slots.
struct Shard {
    int point;
    int alpha;
    int yaw, pitch;
};
// Alphas lie in values 12 to 14, clear of the angles in the even slots 0 to 10 and the colour kind
// in 15. ProcessDriftShards names points 2, 0 and 3 directly, so a change of points here must be
// made there too.
constexpr Shard kShards[3] = {{2, 12, 0, 2}, {0, 13, 4, 6}, {3, 14, 8, 10}};

// The colour of shard n by the colour kind; false when it is not drawn.
bool ShardColor(int kind, int n, KindColor* color) {
    // Kinds 0 to 3 give the three shards one colour; kind 4 gives each its own blue, so n must
    // stay within 0 to 2. For other kinds the colour is left untouched.
    static constexpr KindColor kByKind[4] = {{80, 80, 255}, {255, 200, 200}, {255, 160, 160}, {255, 120, 120}};
    static constexpr KindColor kBlues[3] = {{40, 40, 255}, {10, 10, 255}, {70, 70, 255}};
    if (kind >= 0 && kind < 4) {
        *color = kByKind[kind];
        return true;
    }
    if (kind == 4) {
        *color = kBlues[n];
        return true;
    }
    return false;
}

// Stops at 0 and leaves the element in use, so faded shards go on moving unseen.
void FadeShards(PrimScratch& e, float by) {
    for (const Shard& shard : kShards) {
        e.values[shard.alpha] = std::max(e.values[shard.alpha] - by, 0.0f);
    }
}

// The colour of the orbiting spark's two squares by its colour kind.
KindColor OrbitColor(int kind, bool pulse) {
    switch (kind) {
    case kWhiteSpark: return pulse ? KindColor{255, 20, 20} : KindColor{255, 255, 255, PrimBlend::Alpha};
    case 11: return {200, 200, 50};
    case 12: return {50, 50, 255};
    case 13: return {100, 150, 100};
    default: return pulse ? KindColor{255, 255, 0} : KindColor{0, 0, 255};
    }
}

} // namespace

// The path position in points[1].x grows a little faster each tick and is turned into a flat
// offset in points[2], which RenderArcSpark later swings across the view. The alpha is kept in
// values[13].
bool CEffectPrim::ProcessArcSpark() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        // Ticks 1 to 10 add 200 in all. From tick 171 on, 5 per tick takes those 200 away again in
        // 40 ticks.
        if (t < 11) {
            e.values[13] += 20.0f;
        }
        if (t > 170) {
            e.values[13] = std::max(e.values[13] - 5.0f, 0.0f);
        }
        // The spark speeds up as it ages.
        const float u = std::min(e.points[1].x + static_cast<float>(t) / 30.0f, kLastPathStep);
        e.points[1].x = u;
        const int path = static_cast<int>(u);
        // x runs from -30 to nearly 30 while y makes one full sine wave about -40. Negative y is
        // up, so the spark climbs to -60 at path 90 and dips to -20 at 270.
        e.points[2] = C3dVector{static_cast<float>(path) / 6.0f - 30.0f, -20.0f * SinDeg(path) - 40.0f, 0.0f};
    }
    return true;
}

void CEffectPrim::RenderArcSpark(const C3dMatrix& view) {
    const int yaw = m_scratch[0].param;
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        // Turned about the origin first, so the ground test can use the corner heights before the
        // offset is added.
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        const C3dVector o{CosDeg(yaw) * e.points[2].x, e.points[2].y, SinDeg(yaw) * e.points[2].x};
        // Corner 0 decides for the whole square. A spark skipped here launches no follower either.
        if (turned[0].y + e.points[2].y > 0.0f) {
            continue; // below the owner's ground plane
        }
        if (e.tick < kFollowerUntil) {
            // In the render pass: one follower per drawn frame.
            CGameActor* target = SlotActor(e.values[10]);
            CTesEffect* follower =
                target != nullptr ? target->LaunchEffect(kFollowerEffect, 0.0f, 0.0f, 0.0f, 0.0f) : nullptr;
            if (follower != nullptr) {
                // o ends with this loop pass, so its address is good only during the call.
                follower->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&o), 0, 0, 0);
            }
        }
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = Plus(turned[i], o);
        }
        DrawQuad(&count, static_cast<int>(e.values[13]), corners, view, QuadStyle(PrimBlend::Additive, 125, 125, 255));
    }
}

bool CEffectPrim::ProcessDriftShards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // height holds the speed per tick here, not a height.
        const float v = e.height;
        const int t = ++e.tick;
        // Two angles for each shard: slots 0 and 2, 4 and 6, 8 and 10. Both go through the sine
        // below, so the x and z drifts swing independently.
        for (int i = 0; i < 6; ++i) {
            WanderAngle(&e.values[2 * i], 2.0f, 3.0f);
        }
        for (const Shard& shard : kShards) {
            // Ticks 1 to 9 add 180; the fade from tick 31 on uses that up in 60 ticks.
            if (t < 10) {
                e.values[shard.alpha] += 20.0f;
            }
        }
        if (t > 30) {
            FadeShards(e, 3.0f);
        }
        // Sparks drift sideways only while above the ground.
        C3dVector& rising = e.points[2];
        if (rising.y < 0.0f) {
            rising.x += SinOf(e.values[0]) * v;
            rising.z += SinOf(e.values[2]) * v;
        }
        // The vertical move goes on below the ground too; RenderShardTrio hides a shard once it is
        // there.
        rising.y -= v;
        C3dVector& sinking = e.points[0];
        if (sinking.y < 0.0f) {
            sinking.x -= SinOf(e.values[4]) * v;
            sinking.z -= SinOf(e.values[6]) * v;
        }
        sinking.y += v;
        // This one keeps its y and only drifts, 1.2 times as far as the others.
        C3dVector& level = e.points[3];
        if (level.y < 0.0f) {
            level.x += 1.2f * SinOf(e.values[8]) * v;
            level.z -= 1.2f * SinOf(e.values[10]) * v;
        }
    }
    return true;
}

// Yaw and pitch are only read here, so each shard flies in a straight line. The alpha is only
// lowered, so it has to be set before the first tick.
bool CEffectPrim::ProcessBurstShards() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const float v = e.height;
        const int t = ++e.tick;
        for (const Shard& shard : kShards) {
            C3dVector& q = e.points[shard.point];
            // Pitch splits the speed into climb and ground distance: at 30 degrees and speed 2 a
            // shard rises 1 and moves about 1.73 across.
            const float pitch = e.values[shard.pitch];
            q.y -= SinOf(pitch) * v;
            const float c = CosOf(pitch) * v;
            q.x += SinOf(e.values[shard.yaw]) * c;
            q.z += CosOf(e.values[shard.yaw]) * c;
        }
        if (t > 25) {
            // v was read before this, so tick 26 still moves at full speed. The later steps shrink
            // to 0.9, 0.81 and so on, which adds up to less than 9 more full steps.
            e.height *= 0.9f;
            FadeShards(e, 6.0f);
        }
    }
    return true;
}

void CEffectPrim::RenderShardTrio(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        const int kind = static_cast<int>(e.values[15]);
        for (int n = 0; n < 3; ++n) {
            const Shard& shard = kShards[n];
            const C3dVector& q = e.points[shard.point];
            KindColor color{};
            // The three shards share one turned square, so corner 0 plus the shard's own y tells
            // whether it is below the ground.
            if (q.y + turned[0].y > 0.0f || !ShardColor(kind, n, &color)) {
                continue;
            }
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = Plus(turned[i], q);
            }
            DrawQuad(&count, std::max(static_cast<int>(e.values[shard.alpha]), 0), corners, view, QuadStyle(color));
        }
    }
}

bool CEffectPrim::ProcessOrbitSpark() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t < 101) {
        RaiseTo(e.alpha, 2, 255);
    }
    for (int i = 0; i < 3; ++i) {
        WanderAngle(&e.values[2 * i], 1.0f, 1.0f);
    }
    // Read as signed: a negative kind falls under the "below 10" case and advances every second
    // tick.
    const int c = static_cast<std::int8_t>(e.flags[0]);
    bool advance = true;
    if (c != 0) {
        // The colour kind also sets the pace. Kinds 0 and 10 advance each tick, 11 every second,
        // 12 every third and 13 every fourth, so a full circle takes 360 ticks for kind 0 and 1440
        // for kind 13.
        advance = c < 10 ? t % 2 == 0 : t % (c - 9) == 0;
    }
    if (advance) {
        e.values[6] += 1.0f;
        if (e.values[6] >= 360.0f) {
            e.values[6] -= 360.0f;
        }
    }
    // values[10] serves as a switch. When set, its wobble of 0.7 wins over the one chosen by kind.
    const bool small = e.values[10] == 1.0f;
    const float wobble = small ? 0.7f : (c == 0 ? 1.0f : 0.5f);
    const float reach = small ? 5.5f : 7.0f;
    const float s = e.values[6];
    // Built from the angles afresh each tick, so the wobble never adds up and the spark keeps to
    // its circle at height values[7].
    e.points[0] = C3dVector{wobble * SinOf(e.values[0]) + reach * SinOf(s), wobble * SinOf(e.values[4]) + e.values[7],
                            wobble * SinOf(e.values[2]) + reach * CosOf(s)};
    // Adds 5 to 9 degrees, so one subtraction is enough to wrap.
    e.values[8] += static_cast<float>(5 + fx::Rand() % 5);
    if (e.values[8] >= 360.0f) {
        e.values[8] -= 360.0f;
    }
    return true;
}

void CEffectPrim::RenderOrbitSpark(const C3dMatrix& view) {
    const PrimScratch& e = m_scratch[0];
    if (!InUse(e) || e.alpha <= 0) {
        return;
    }
    const int t = e.tick;
    const float r = e.radius;
    const float p = SinOf(e.values[8]) * r * 0.05f;
    const int theta0 = (2 * t) % 360;
    // The first square stays within 5 percent of the radius. The second grows from 1 to nearly 3
    // times the radius over 18 ticks, as its angle goes from 0 to 85, and then snaps back.
    const float sizes[2] = {r + p, (2.0f * SinDeg((5 * t) % 90) + 1.0f) * r + p};
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        C3dVector offsets[4];
        for (int i = 0; i < 4; ++i) {
            const int theta = (theta0 + 90 * i) % 360;
            offsets[i] = C3dVector{sizes[pass] * CosDeg(theta), 0.0f, sizes[pass] * SinDeg(theta)};
        }
        C3dVector corners[4];
        // The squares are laid out flat in x and z; this turns them to the camera and moves them
        // to the spark's place.
        FaceQuad(offsets, e.points[0], corners);
        const bool pulse = pass == 1;
        const int slot = pulse && e.flags[0] == kWhiteSpark ? 1 : 0;
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(OrbitColor(e.flags[0], pulse), slot));
    }
}
