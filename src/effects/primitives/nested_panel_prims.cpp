// Pictures of several quads per element: ten nested camera-facing squares fading from the
// outside in (131), an upright colour card that grows, fades and respawns (132), two
// stacked helices of camera-facing squares (136), a beam growing out of the centre drawn
// in front of the world (141) and upright and flat panels cycling frame sets (142).
#include <algorithm>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kSquares = 10;
// Read from element 0's flags[4] alone, yet it decides for the whole primitive whether it follows
// its master.
constexpr int kFollowingSquares = 1;
// Unlike the following flag, this one is read per element. It spaces the squares 1 unit apart
// instead of 3 and lifts them 40 instead of 30.
constexpr int kTightSquares = 2;
// Compared with values[5], which is also the colour scheme: cards with a value below 2 respawn
// without end.
constexpr int kEndlessCards = 2;
// At 45 degrees and 2 units of height per step, 36 squares make four and a half turns and the last
// one stands 70 units up.
constexpr int kHelixSteps = 36;
// The frame counts must agree with the first slots below. The lower panel uses slots 0 to 29, the
// upper 30 to 59, the small one 60 to 86 and the top 87 to 116.
constexpr int kPanelFrames = 30;
constexpr int kSmallPanelFrames = 27;
// First texture slots of the frame sets: the upper, small and top panels (the lower at 0).
constexpr int kUpperPanelSlots = 30;
constexpr int kSmallPanelSlots = 60;
constexpr int kTopPanelSlots = 87;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
C3dVector Scaled(const C3dVector& a, float by) { return C3dVector{a.x * by, a.y * by, a.z * by}; }
C3dVector Dir(int degrees) { return C3dVector{CosDeg(degrees), 0.0f, SinDeg(degrees)}; }
// Replaces y by the negated height, because up is negative y here. The y of the input is ignored.
C3dVector AtHeight(const C3dVector& a, float height) { return C3dVector{a.x, -height, a.z}; }

// The colour of a colour card by its scheme and shade (a shade outside 0..3 takes the
// nearest of them).
KindColor CardColor(int scheme, int shade) {
    // The levels do not rise with the shade: shade 0 gives 105, which lies between shades 2 and 3.
    static constexpr int kLevels[4] = {105, 5, 55, 155};
    const int s = std::clamp(shade, 0, 3);
    const int v = kLevels[s];
    switch (scheme) {
    case 2: return {v, 255, v, PrimBlend::Additive, PrimDepth::Front};
    case 4: return {255, 255, v};
    case 5: return {255, v, v};
    case 6: return {255, v, 255};
    case 7: return {v, 255, 255};
    // Shade 3 of this scheme is full white rather than the grey of 155 the table would give.
    case 8: return s == 3 ? KindColor{255, 255, 255} : KindColor{v, v, v};
    default: return {v, v, 255};
    }
}

} // namespace

// values[1] to values[10] hold the alphas of the ten squares, 10 being the innermost. The outer
// ones have lower caps and so vanish first, and the innermost holds until tick 100.
bool CEffectPrim::ProcessNestedSquares() {
    FaceCameraAngles();
    if (m_scratch[0].flags[4] == kFollowingSquares) {
        FollowMaster();
    }
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // A negative starting tick acts as a delay: nothing fades or grows until the count passes
        // zero.
        if (t <= 0) {
            continue;
        }
        if (t < 20) {
            for (int q = 1; q <= kSquares; ++q) {
                // The caps run from 70 for square 1 to 250 for square 10. From zero, square 1 is
                // capped at tick 6, while square 10 gets 19 * 13 = 247 by tick 19.
                e.values[q] = std::min(e.values[q] + 13.0f, static_cast<float>(70 + 20 * (q - 1)));
            }
        } else {
            for (int q = 1; q < kSquares; ++q) {
                // Starting at tick 20, square 1 falls from 70 to zero in 14 calls and square 9
                // from 230 in 46.
                e.values[q] = std::max(e.values[q] - 5.0f, 0.0f);
            }
            if (t > 100) {
                e.values[kSquares] -= 5.0f;
                if (e.values[kSquares] > 0.0f) {
                    // While the innermost square is still fading, this adds to the growth at the
                    // end of the loop, so the radius gains about 2 percent per call instead of 1.
                    e.radius *= 1.01f;
                }
            }
            e.values[kSquares] = std::max(e.values[kSquares], 0.0f);
        }
        e.radius *= 1.01f;
    }
    return true;
}

void CEffectPrim::RenderNestedSquares(const C3dMatrix& view) {
    // Maps corner i to the slot of points that keeps it.
    static constexpr int kStored[4] = {2, 0, 1, 3};
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const bool tight = e.flags[4] == kTightSquares;
        for (int q = kSquares; q >= 1; --q) {
            // Square 10 sits at the radius itself and square 1 lies furthest out, 27 units beyond
            // it, or 9 when tight.
            const float n = static_cast<float>((kSquares - q) * (tight ? 1 : 3));
            const float r = e.radius + n;
            C3dVector offsets[4];
            for (int i = 0; i < 4; ++i) {
                const int theta = 45 + 90 * i;
                offsets[i] = C3dVector{r * CosDeg(theta) + e.values[0], 0.0f, r * SinDeg(theta)};
                // The corners are stored unturned and before the alpha test. Each square
                // overwrites the last, so the points end up holding square 1, the outermost, even
                // if it is invisible.
                e.points[kStored[i]] = offsets[i];
            }
            C3dVector q4[4];
            FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, q4);
            for (C3dVector& corner : q4) {
                // The lift follows the turn towards the camera, so it stays vertical at any view
                // angle.
                corner.y -= tight ? 40.0f : 30.0f;
            }
            const int alpha = static_cast<int>(e.values[q]);
            if (alpha <= 0) {
                continue;
            }
            // Swapping the corners within each pair reverses the order round the square and so
            // mirrors the picture.
            const C3dVector corners[4] = {q4[1], q4[0], q4[3], q4[2]};
            const int rg = q == kSquares ? 55 : 5;
            DrawQuad(&count, alpha, corners, view, QuadStyle(PrimBlend::Additive, rg, rg, 255, e.flags[0]));
        }
    }
}

// height is the growing base size, arc the phase of a wobble on top of it, and values[2] the
// resulting side that RenderColorCard draws.
bool CEffectPrim::ProcessColorCards() {
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        TurnAngle(e.arc, 1);
        // Growing 2 percent per call, a card of 10 first exceeds 20 on the 36th call, and the fade
        // starts in that same call.
        e.height *= 1.02f;
        if (e.height > 20.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 3);
            // From 200, at 3 per call, the card is used up on the 67th call of its fade.
            if (e.alpha < 1) {
                // Cards below the limit come back at alpha 200 whatever their age. The others come
                // back at 100 as long as the tick is below 301, so the last round may run past
                // that tick before the card ends.
                if (e.values[5] < static_cast<float>(kEndlessCards)) {
                    e.height = 10.0f;
                    e.angle = static_cast<std::int16_t>(fx::Rand() % 360);
                    e.alpha = 200;
                } else if (t < 301) {
                    e.height = 10.0f;
                    e.angle = static_cast<std::int16_t>(fx::Rand() % 360);
                    e.alpha = 100;
                } else {
                    e.alpha = 0;
                    e.kind = 0;
                }
            }
        }
        // The side swings between 0.8 and 1.0 of the height: at height 10 it is 10 for arc 90 and
        // 8 for arc 270. Being computed last, it already uses the new height after a respawn.
        e.values[2] = std::max(0.1f * SinDeg(e.arc) * e.height + 0.9f * e.height, 0.0f);
    }
    return true;
}

void CEffectPrim::RenderColorCard(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0) {
            continue;
        }
        const float side = e.values[2];
        const float h = side / 2.0f;
        // The two lower corners face each other across the vertical axis, and the card is centred
        // at height values[4]. With side 20 and values[4] 30, it spans y -20 to -40.
        const C3dVector a{h * CosDeg(e.angle), h - e.values[4], h * SinDeg(e.angle)};
        const C3dVector b{h * CosDeg(e.angle + 180), h - e.values[4], h * SinDeg(e.angle + 180)};
        // The base corners are stored even when the side is zero and nothing is drawn.
        e.points[2] = a;
        e.points[0] = b;
        if (side <= 0.0f) {
            continue;
        }
        const C3dVector corners[4] = {a, b, C3dVector{b.x, b.y - side, b.z}, C3dVector{a.x, a.y - side, a.z}};
        const KindColor color = CardColor(static_cast<int>(e.values[5]), static_cast<int>(e.values[3]));
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(color));
    }
}

bool CEffectPrim::ProcessHelix() {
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
        e.arc = static_cast<std::int16_t>(e.arc - 10);
        if (e.arc < 0) {
            e.arc = static_cast<std::int16_t>(e.arc + 360);
        }
        // Tick 1 only picks a random angle. Ticks 2 to 10 add 90 in all, the alpha then holds to
        // tick 100 and drops by 1 per call. From a start of 0, it goes negative at tick 191 and
        // the element ends.
        if (t == 1) {
            e.angle = static_cast<std::int16_t>(fx::Rand() % 360);
        } else if (t <= 10) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 10);
        } else if (t > 100) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 1);
            if (e.alpha < 0) {
                e.alpha = 0;
                e.kind = 0;
            }
        }
    }
    return true;
}

// Draws one coloured copy of the helix. All its squares share one size, turn and style, so the
// corners are turned once and only the centre changes in the loop.
void CEffectPrim::DrawHelixLayer(const C3dMatrix& view, int* count, float sizeFactor, int element, PrimBlend blend,
                                 int red, int green, int blue) {
    const PrimScratch& e = m_scratch[element];
    const float p = SinOf(e.values[8]) * e.radius * 0.05f;
    const float s = sizeFactor * e.radius + p;
    C3dVector offsets[4];
    for (int i = 0; i < 4; ++i) {
        const int theta = (e.arc + 90 * i) % 360;
        offsets[i] = C3dVector{s * CosDeg(theta), 0.0f, s * SinDeg(theta)};
    }
    C3dVector turned[4];
    FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
    const PrimQuadStyle style = QuadStyle(blend, red, green, blue, e.flags[0], PrimCoords::Absolute);
    for (int m = 0; m < kHelixSteps; ++m) {
        // Eight squares make a full turn, and adding the tick rotates the whole helix by one
        // degree per call.
        const int phi = (45 * m + e.tick) % 360;
        const C3dVector centre =
            Plus(e.points[0], C3dVector{10.0f * CosDeg(phi), -2.0f * static_cast<float>(m), 10.0f * SinDeg(phi)});
        C3dVector corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = Plus(turned[i], centre);
        }
        DrawQuad(count, e.alpha, corners, view, style);
    }
}

void CEffectPrim::RenderHelix(const C3dMatrix& view) {
    int count = 0;
    // Only the first four elements are drawn, although ProcessHelix advances every one in use.
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        // Brings the pulse phase back into one turn before DrawHelixLayer uses it for the sine.
        if (e.values[8] >= 360.0f || e.values[8] < 0.0f) {
            e.values[8] = 0.0f;
        }
        DrawHelixLayer(view, &count, 1.0f, k, PrimBlend::Alpha, 55, 55, 255);
        // The second layer lies over the first at twice the size and adds its light, giving each
        // square a glow.
        DrawHelixLayer(view, &count, 2.0f, k, PrimBlend::Additive, 25, 25, 255);
    }
}

bool CEffectPrim::ProcessBeam() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        if (++e.tick > 0) {
            // angle is a growth counter from 0 to 100 here, not a direction. From 0 it reaches 100
            // on the 20th step. From the 21st on, each step passes 100, takes 2 off the alpha and
            // is set back, so the fade goes on.
            e.angle = static_cast<std::int16_t>(e.angle + 5);
            if (e.angle > 100) {
                e.alpha = static_cast<std::int16_t>(e.alpha - 2);
                e.angle = 100;
            }
        }
        // The clamp stops the fade at 0. The element keeps its kind, and RenderBeam skips it by
        // its alpha.
        e.alpha = static_cast<std::int16_t>(std::clamp<int>(e.alpha, 0, 255));
        e.points[0] = C3dVector{m_pos.x, e.points[2].y, m_pos.z};
    }
    return true;
}

void CEffectPrim::RenderBeam(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float r = e.radius;
        const int a = e.arc;
        // One end stays at distance r along the arc while the other moves from r through the
        // centre to -r. With r 10, a counter of 0 gives 10 (no length), 50 gives 0 and 100 gives
        // -10.
        const float f = r - static_cast<float>(e.angle) * r / 50.0f;
        // Half the radius to each side makes the beam as wide as r.
        const C3dVector left = Scaled(Dir(a - 90), r / 2.0f);
        const C3dVector right = Scaled(Dir(a + 90), r / 2.0f);
        const C3dVector offsets[4] = {Plus(Scaled(Dir(a), f), left), Plus(Scaled(Dir(a), f), right),
                                      Plus(Scaled(Dir(a), r), right), Plus(Scaled(Dir(a), r), left)};
        C3dVector corners[4];
        FaceQuad(offsets, e.points[0], corners);
        DrawQuad(&count, e.alpha, corners, view,
                 QuadStyle(PrimBlend::Additive, 100, 100, 255, e.flags[0], PrimCoords::Absolute, PrimDepth::Front));
    }
}

// The frame panels need nothing but the tick, from which RenderFramePanels derives every frame
// number. Elements with kind 0 or below stand still.
bool CEffectPrim::ProcessTickOnly() {
    for (PrimScratch& e : m_scratch) {
        if (e.kind > 0) {
            ++e.tick;
        }
    }
    return true;
}

void CEffectPrim::RenderFramePanels(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float s = e.radius;
        const int f = e.tick % kPanelFrames;
        // u runs along the width of the panels and w at right angles to it. back points along -w,
        // so the top panel reaches away from the side on which the small panel stands.
        const C3dVector u = Dir(e.angle);
        const C3dVector w{SinDeg(e.angle), 0.0f, -CosDeg(e.angle)};
        const C3dVector half = Scaled(u, s / 2.0f);
        const C3dVector back = Scaled(w, -s);
        const C3dVector minusHalf = Scaled(half, -1.0f);
        const auto style = [](int slot) { return QuadStyle(PrimBlend::Alpha, 255, 255, 255, slot); };
        // The flat panel lies at twice the size, joining the upper edge of the upright panel and
        // reaching back by one size.
        const C3dVector top[4] = {AtHeight(half, 2 * s), AtHeight(minusHalf, 2 * s),
                                  AtHeight(Plus(minusHalf, back), 2 * s), AtHeight(Plus(half, back), 2 * s)};
        DrawQuad(&count, e.alpha, top, view, style(kTopPanelSlots + f));
        const C3dVector lower[4] = {AtHeight(half, 0.0f), AtHeight(minusHalf, 0.0f), AtHeight(minusHalf, s),
                                    AtHeight(half, s)};
        DrawQuad(&count, e.alpha, lower, view, style(f));
        const C3dVector upper[4] = {AtHeight(half, s), AtHeight(minusHalf, s), AtHeight(minusHalf, 2 * s),
                                    AtHeight(half, 2 * s)};
        DrawQuad(&count, e.alpha, upper, view, style(kUpperPanelSlots + f));
        // The small panel is 0.94 of the size wide and 0.6 high. The added w sets it one unit in
        // front of the lower panel, so the two don't share a plane.
        const C3dVector near = Scaled(u, 0.47f * s);
        const C3dVector nearPlus = Plus(near, w);
        const C3dVector nearMinus = Plus(Scaled(near, -1.0f), w);
        const C3dVector small[4] = {AtHeight(nearPlus, 0.0f), AtHeight(nearMinus, 0.0f),
                                    AtHeight(nearMinus, 0.6f * s), AtHeight(nearPlus, 0.6f * s)};
        // This set has 27 frames against 30 for the others, so the pictures drift apart and line
        // up again only every 270 ticks.
        DrawQuad(&count, e.alpha, small, view, style(kSmallPanelSlots + e.tick % kSmallPanelFrames));
    }
}
