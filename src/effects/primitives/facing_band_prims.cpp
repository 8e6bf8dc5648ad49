// Band rings standing upright across the owner actor's facing, re-read every tick: a
// funnel widening from the actor's side toward the far side (105) and a shell of
// circles swept like the lines of latitude of a half sphere (106). Both draw through
// the band-segment drawer.
#include <algorithm>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr float kFunnelSide = 5.0f;
constexpr float kShellSide = 1.0f;
constexpr int kShellSweep = 90;
constexpr int kShellFadeFrom = 30;
constexpr int kShellGone = 45;
// Arcs below this give a step of 0: such an element is skipped, as a negative one is.
constexpr int kSmallestArc = 20;

} // namespace

// Stores the owner's angle turned by half a circle in e.angle, and in points[1] a horizontal
// vector of length `side` at 90 degrees to that. An owner angle of 200 gives 380, hence 20, and a
// vector at 110. One subtraction is enough as long as the owner's angle stays below 540.
void CEffectPrim::FaceOwnerSide(PrimScratch& e, float side) const {
    const CAbleToMakeEffect* owner = m_master != nullptr ? m_master->GetOwner() : nullptr;
    if (owner == nullptr) {
        return; // no actor: the shape keeps its last facing
    }
    int h = static_cast<int>(owner->m_angle + 180.0f);
    if (h >= 360) {
        h -= 360;
    }
    e.angle = static_cast<std::int16_t>(h);
    int b = h + 90;
    if (b >= 360) {
        b -= 360;
    }
    e.points[1].x = side * CosDeg(b);
    e.points[1].z = side * SinDeg(b);
}

bool CEffectPrim::ProcessFacingFunnel() {
    FollowMaster();
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        if (++e.tick <= 0) {
            continue;
        }
        if (k < 2) {
            ++e.tilt;
        }
        if (e.tilt >= 360) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        FaceOwnerSide(e, kFunnelSide);
        // The test comes before the step, so a start alpha of 0 stops at 40 but one of 38 ends at
        // 43.
        if (e.alpha < 40) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        }
    }
    return true;
}

// Here values[1] is no band height but the sweep angle of the circle, which DrawFacingBands reads
// as a latitude. It climbs one degree a tick and, once at 90, drops to 0 with alpha back at 10.
bool CEffectPrim::ProcessFacingShell() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        if (e.values[1] < static_cast<float>(kShellSweep)) {
            e.values[1] += 1.0f;
            RaiseTo(e.alpha, 10, 60);
        } else {
            e.values[1] = 0.0f;
            e.alpha = 10;
        }
        // The limit at tick 31 is 56, just under the 60 that the raise aims at, so the fade sets
        // in without a visible jump; tick 40 allows 20 and tick 45 allows 0. It must follow the
        // raise, which would otherwise undo it.
        const int fade = (kShellGone - t) * 4;
        if (t > kShellFadeFrom && e.alpha >= fade) {
            e.alpha = static_cast<std::int16_t>(std::max(fade, 0));
        }
        TurnAngle(e.tilt, 1);
        FaceOwnerSide(e, kShellSide);
    }
    return true;
}

void CEffectPrim::DrawFacingBands(const C3dMatrix& view, bool shell) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        // The arc test also keeps the loop below finite: with a step of 0, i * step would never
        // pass n.
        if (!InUse(e) || e.alpha <= 0 || e.arc < kSmallestArc) {
            continue;
        }
        const int n = e.arc;
        const int step = n / 20;
        const int h = e.angle;
        const float r = e.radius;
        const float lift = e.height;
        const C3dVector& p = e.points[1];
        const float w = e.values[0];
        // Funnel only: the far circle is a tenth wider per unit of w, so w = 5 gives 1.5 times the
        // radius. Its centre lies at -w times points[1], across from the near circle.
        const float r2 = r + 0.1f * w * r;
        const int t1 = static_cast<int>(e.values[1]);
        const int t2 = std::min(static_cast<int>(e.values[1] + 10.0f), 90);
        // A point on the circle at latitude t, whose radius is r times the sine of t and whose
        // centre is pushed along points[1] by the cosine. At t = 0 it is a single point pushed
        // farthest; at 90 it is the full circle with no push.
        const auto shellPoint = [&](int t, int a) {
            const float out = r * SinDeg(t) * SinDeg(a);
            const float push = p.x * CosDeg(t) * lift;
            const float pushZ = p.z * CosDeg(t) * lift;
            return C3dVector{3.0f * p.x + out * CosDeg(h) + push, r * SinDeg(t) * CosDeg(a) - lift,
                             3.0f * p.z + out * SinDeg(h) + pushZ};
        };
        C3dVector lastFoot{}, lastTop{};
        for (int i = 0; i * step <= n; ++i) {
            const int s = i * step;
            // The step is rounded down, so an arc may take more than 20 steps: 50 gives a step of
            // 2 and i up to 25. The clamp keeps the segment index at 19 or below.
            const int j = std::min(i, 20);
            int a = e.tilt + s;
            if (a >= 360) {
                a -= 360;
            }
            if (n == 360 && s == n) {
                a = e.tilt; // the circle closes exactly
            }
            C3dVector foot, top;
            if (shell) {
                foot = shellPoint(t1, a);
                top = shellPoint(t2, a);
            } else {
                foot = C3dVector{p.x + r * SinDeg(a) * CosDeg(h), r * CosDeg(a) - lift, p.z + r * SinDeg(a) * SinDeg(h)};
                top = C3dVector{r2 * SinDeg(a) * CosDeg(h) - w * p.x, r2 * CosDeg(a) - lift,
                                r2 * SinDeg(a) * SinDeg(h) - w * p.z};
            }
            if (s > 0) {
                for (int pass = 0; pass < (shell ? 2 : 1); ++pass) {
                    DrawBandSegment(&count, j - 1, e.alpha, 0, lastFoot, foot, top, lastTop, &view, 0);
                }
            }
            lastFoot = foot;
            lastTop = top;
        }
    }
}

void CEffectPrim::RenderFacingFunnel(const C3dMatrix& view) { DrawFacingBands(view, false); }

void CEffectPrim::RenderFacingShell(const C3dMatrix& view) { DrawFacingBands(view, true); }
