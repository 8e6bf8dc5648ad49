// Quads in fixed arrangements per element: sprites orbiting close around a centre (35;
// their process also serves 99), a spinning card on a growing sphere (43), sparks that
// rise, burst with a short trail and flash (52), thin light rays (54) and a three-layered
// shell of cards in front of the owner (61).
#include <cstdlib>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Sprite i of an orbit element keeps (timer, alpha, slot, orbit angle) in values[4i..]
// and stands at points[kSpritePoint[i]].
constexpr int kSpritePoint[4] = {2, 0, 3, 1};
// Compared with flags[0]. This kind faces the camera and spins in the screen plane; the other
// kinds stand upright and turn about the vertical axis.
constexpr int kSpinningSphereCard = 2;
// Shells of this kind take the owner's facing once and then spin on their own. The others are set
// to it again on every call.
constexpr int kSpinningShell = 1;
// Besides its colour, this kind draws its third layer like the inner two, with slot 0 and additive
// blending.
constexpr int kBlueShell = 5;

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
C3dVector Times(const C3dVector& a, float k) { return C3dVector{a.x * k, a.y * k, a.z * k}; }

// Corners (cos t s, 0, sin t s) at t = first, +90, +180, +270, each wrapped.
void SpinCorners(int first, float size, C3dVector (&corners)[4]) {
    // size is the distance from the middle to a corner, so the sides are about 1.41 times as long.
    for (int i = 0; i < 4; ++i) {
        const int theta = WrapOnce(first + 90 * i);
        corners[i] = C3dVector{CosDeg(theta) * size, 0.0f, SinDeg(theta) * size};
    }
}

// For a kind outside 0 to 7 the colour stays unset and the result is false, on which
// RenderSphereCard skips the element.
bool SphereCardColor(int kind, KindColor* color) {
    switch (kind) {
    case 0: *color = {100, 150, 255}; return true;
    case 1: *color = {250, 250, 155}; return true;
    case 2: *color = {250, 100, 100}; return true;
    case 3: *color = {50, 50, 255}; return true;
    case 4: *color = {255, 50, 50}; return true;
    case 5: *color = {50, 255, 50}; return true;
    case 6: *color = {250, 100, 100, PrimBlend::Additive, PrimDepth::Front}; return true;
    case 7: *color = {5, 5, 255, PrimBlend::Additive, PrimDepth::Front}; return true;
    default: return false;
    }
}

KindColor SparkColor(int kind) {
    switch (kind) {
    case 0: return {70, 70, 255};
    case 1: return {255, 70, 70};
    case 2: return {70, 255, 70};
    case 3: return {255, 255, 90};
    default: return {255, 70, 255};
    }
}

// The colour of shell layer 1..3 by kind.
KindColor ShellColor(int kind, int layer) {
    switch (kind) {
    case 3: return {255, 100, 0};
    case 2: return {255, 155, 0};
    case 4: return {255, 150, 255};
    case kBlueShell: return {100, 100, 255};
    default: break;
    }
    // Kinds without a colour of their own get a green that differs by layer: layer 2 gives 155,
    // 255, 155. The layer must be 1 to 3, as it indexes the table.
    static constexpr int kGreen[3] = {205, 155, 225};
    const int v = kGreen[layer - 1];
    return {v, 255, v};
}

} // namespace

// Each element carries four independent sprites, each with its own timer and alpha. A sprite that
// has faded is restarted at once in a new random place, so an element never runs out here.
bool CEffectPrim::ProcessOrbitSprites() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        for (int i = 0; i < 4; ++i) {
            float* sprite = &e.values[4 * i];
            sprite[0] += 1.0f;
            // Nine steps of 25 bring a fresh sprite to 225, then each call takes 12. The 18th of
            // those leaves 9, below the limit of 12, so a full cycle lasts 27 calls.
            if (sprite[0] < 10.0f) {
                sprite[1] += 25.0f;
                continue;
            }
            sprite[1] -= 12.0f;
            if (sprite[1] < 12.0f) {
                sprite[0] = 0.0f;
                sprite[1] = 0.0f;
                sprite[3] = static_cast<float>(fx::Rand() % 360);
                sprite[2] = static_cast<float>(fx::Rand() % 5);
                // The new height lies between 3 and 10 units up. Only y is set here;
                // RenderOrbitSprites works out x and z from the new angle.
                e.points[kSpritePoint[i]].y = static_cast<float>(-3 - fx::Rand() % 8);
            }
        }
    }
    return true;
}

// Size and colour come from the caller, so one arrangement can serve different looks.
void CEffectPrim::RenderOrbitSprites(const C3dMatrix& view, float size, int red, int green, int blue) {
    // The yaw of element 0 decides what counts as front for the sprites of every element.
    const int yaw = m_scratch[0].param;
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // A flags[4] of 1 overrides the caller's colour with red.
        const PrimQuadStyle tint = e.flags[4] == 1 ? QuadStyle(PrimBlend::Additive, 255, 20, 20)
                                                   : QuadStyle(PrimBlend::Additive, red, green, blue);
        C3dVector offsets[4];
        SquareCorners(e.radius * size, offsets);
        C3dVector o[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, o);
        for (int i = 0; i < 4; ++i) {
            const float* sprite = &e.values[4 * i];
            const int orbit = static_cast<int>(sprite[3]);
            C3dVector& p = e.points[kSpritePoint[i]];
            // p refers to the stored point, so the position on the 4-unit circle is written back
            // to the element.
            p.x = 4.0f * CosDeg(orbit);
            p.z = 4.0f * SinDeg(orbit);
            const int d = static_cast<int>(sprite[3] - static_cast<float>(yaw));
            // The outer two tests catch angles that are close across the 0/360 seam: orbit 10 with
            // yaw 350 gives -340, which is really 20 degrees apart and so in front.
            const bool front = (d > -80 && d < 70) || d > 270 || d < -270;
            const int slot = static_cast<int>(sprite[2]);
            // Slots 0 and 2 are drawn plain in front and mirrored behind; the other slots the
            // other way round. The mirrored order swaps the corners within each pair.
            const bool plain = ((slot == 0 || slot == 2) && front) || (slot != 0 && slot != 2 && !front);
            C3dVector quad[4];
            static constexpr int kPlain[4] = {0, 1, 2, 3};
            static constexpr int kMirrored[4] = {1, 0, 3, 2};
            const int* order = plain ? kPlain : kMirrored;
            for (int c = 0; c < 4; ++c) {
                quad[c] = Plus(p, o[order[c]]);
            }
            PrimQuadStyle style = tint;
            style.slot = slot;
            DrawQuad(&count, static_cast<int>(sprite[1]), quad, view, style);
        }
    }
}

// The card moves outwards as the radius grows, while values[1] keeps its own size constant.
bool CEffectPrim::ProcessSphereCard() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int old = e.tick;
        const int t = ++e.tick;
        const int kind = e.flags[0];
        if (t > 0) {
            e.radius += e.values[0];
        }
        // The old tick runs from 0 to 9 here, so there are ten steps: 150 in all for kind 0 and
        // 250 for the others. The alpha then holds until the fade from tick 26.
        if (old >= 0 && old <= 9) {
            e.alpha = static_cast<std::int16_t>(e.alpha + (kind == 0 ? 15 : 25));
        } else if (t > 25) {
            FadeToZero(e.alpha, 7);
        }
        if (kind == kSpinningSphereCard) {
            TurnBy(e.angle, 3);
        }
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        TurnBy(e.values[2], kind == kSpinningSphereCard ? 3.0f : 5.0f);
    }
    return true;
}

void CEffectPrim::RenderSphereCard(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        KindColor color;
        if (!InUse(e) || e.alpha <= 0 || !SphereCardColor(e.flags[0], &color)) {
            continue;
        }
        const float r = e.radius;
        // arc is the elevation and tilt the direction around the vertical axis. With both at 0,
        // the card sits r along x; as the arc nears 90, it moves to r along positive y, which is
        // downwards.
        const C3dVector centre = Plus(e.points[0], C3dVector{r * CosDeg(e.arc) * CosDeg(e.tilt), r * SinDeg(e.arc),
                                                             r * CosDeg(e.arc) * SinDeg(e.tilt)});
        const float s = e.values[1];
        C3dVector corners[4];
        if (e.flags[0] == kSpinningSphereCard) {
            C3dVector offsets[4];
            SpinCorners(e.angle, s, offsets);
            FaceQuad(offsets, centre, corners);
        } else {
            const int b = static_cast<int>(e.values[2]);
            for (int i = 0; i < 4; ++i) {
                const int theta = WrapOnce(e.angle + 90 * i);
                // The corner turns within the card's own plane by angle, and that plane is turned
                // about the vertical by b. At b = 0 the card spans x and y, at b = 90 z and y.
                const float across = CosDeg(theta) * s;
                corners[i] = Plus(centre, C3dVector{CosDeg(b) * across, SinDeg(theta) * s, SinDeg(b) * across});
            }
        }
        DrawQuad(&count, e.alpha, corners, view, QuadStyle(color, 0, PrimCoords::Absolute));
    }
}

// flags[1] holds the phase: 0 while the spark rises, 1 once it has burst. The trail, flash and
// spin run in both.
bool CEffectPrim::ProcessBurstSparks() {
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
        // The shift must start from the oldest point, or one position would fill the whole trail.
        // As points[0] moves afterwards, points[2] is one to three moves behind when drawn.
        if (t % 3 == 0) {
            e.points[3] = e.points[1];
            e.points[1] = e.points[2];
            e.points[2] = e.points[0];
        }
        // The byte is read as signed, so a stored 250 shifts the flash window by -6.
        const int start = static_cast<std::int8_t>(e.flags[2]);
        std::uint8_t flash = 0;
        // The window spans 21 ticks, but the flash pattern follows the tick itself. With start 0,
        // the spark flashes at ticks 175, 177 and 179, the middle one with the second picture.
        if (t >= start + 160 && t <= start + 180) {
            const int c = t % 20;
            flash = c == 15 || c == 19 ? 1 : (c == 17 ? 2 : 0);
        }
        e.flags[3] = flash;
        TurnBy(e.angle, 5);
        if (e.flags[1] == 0) {
            e.points[0].y -= 0.25f;
            // The spark still rises on tick 155 before it switches, so from tick 0 it climbs 155 *
            // 0.25 = 38.75 units.
            if (t > 154) {
                e.flags[1] = 1;
                e.alpha = 250;
            }
        } else if (e.flags[1] == 1) {
            // radius is the speed during the burst, tilt the compass direction and arc the slope.
            // The speed shrinks by 2 percent per call, so the spark covers at most about 50 times
            // its first speed, while the 0.02 pulls it steadily down.
            const float v = e.radius;
            e.points[0].y += SinDeg(e.arc) * v + 0.02f;
            e.points[0].x += CosDeg(e.arc) * v * CosDeg(e.tilt);
            e.points[0].z += CosDeg(e.arc) * v * SinDeg(e.tilt);
            e.radius = v * 0.98f;
            // The spark loses 1 or 2 per call at random, so 250 lasts between 125 and 250 calls
            // and neighbouring sparks die out unevenly.
            int alpha = e.alpha - 1;
            if (fx::Rand() % 2 == 0) {
                --alpha;
            }
            e.alpha = static_cast<std::int16_t>(alpha < 0 ? 0 : alpha);
        }
        // The spark starts over from a point 15 units off the primitive's position, with a new
        // direction and a speed from 0.4 to just under 0.8.
        if (t > 2000) {
            e.tick = 0;
            e.flags[1] = 0;
            e.tilt = static_cast<std::int16_t>(fx::Rand() % 360);
            e.points[0] = C3dVector{m_pos.x - 15.0f, m_pos.y, m_pos.z};
            e.radius = 0.4f + 0.004f * static_cast<float>(fx::Rand() % 100);
        }
    }
    return true;
}

void CEffectPrim::RenderBurstSparks(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const KindColor own = SparkColor(e.flags[0]);
        const bool flashing = e.flags[3] != 0;
        const C3dVector centres[2] = {e.points[0], e.points[2]};
        // The second quad is the trail, drawn at the older point, half a unit smaller and at half
        // the alpha.
        const float sizes[2] = {e.height, e.height - 0.5f};
        const int alphas[2] = {e.alpha, e.alpha / 2};
        for (int pass = 0; pass < 2; ++pass) {
            C3dVector offsets[4];
            SpinCorners(e.angle, sizes[pass], offsets);
            C3dVector corners[4];
            FaceQuad(offsets, centres[pass], corners);
            const KindColor color = flashing ? KindColor{255, 255, 255} : own;
            // A flash is white but at a quarter of the alpha: 250 becomes 62 for the spark and 31
            // for its trail. The flash value also picks the picture slot.
            const int alpha = flashing ? alphas[pass] / 4 : alphas[pass];
            DrawQuad(&count, alpha, corners, view, QuadStyle(color, e.flags[3], PrimCoords::Absolute));
        }
    }
}

bool CEffectPrim::ProcessLightRays() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t < 11) {
            // Ten calls from tick 0 add 180. The ray holds until tick 20 and then fades.
            e.alpha = static_cast<std::int16_t>(e.alpha + 18);
        }
        if (t > 20) {
            LowerTo(e.alpha, 15);
        }
    }
    return true;
}

void CEffectPrim::RenderLightRays(const C3dMatrix& view) {
    int count = 0;
    const C3dVector origin{0.0f, 0.0f, 0.0f};
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float r = e.radius;
        const auto wedge = [&](int spread, int alpha, const PrimQuadStyle& style) {
            const int a0 = WrapOnce(e.tilt - spread);
            const int a1 = WrapOnce(e.tilt + spread);
            // The first and last corner both lie at the origin, so the quad collapses to a
            // triangle: a ray widening outwards from the centre.
            const C3dVector offsets[4] = {origin, C3dVector{CosDeg(a0) * r, 0.0f, SinDeg(a0) * r},
                                          C3dVector{CosDeg(a1) * r, 0.0f, SinDeg(a1) * r}, origin};
            C3dVector corners[4];
            FaceQuad(offsets, origin, corners);
            DrawQuad(&count, alpha, corners, view, style);
        };
        // The white core is 6 degrees wide at half alpha, and the bluish ray around it 10 degrees
        // at full alpha. Both only add light, so their order doesn't affect the result.
        wedge(3, static_cast<int>(static_cast<float>(e.alpha) * 0.5f), QuadStyle(PrimBlend::Additive, 255, 255, 255));
        wedge(5, e.alpha, QuadStyle(PrimBlend::Additive, 130, 130, 255));
    }
}

bool CEffectPrim::ProcessCardShell() {
    FollowMaster();
    // Without a master or an owner the facing is 0, so the shell still gets a defined angle of
    // 270.
    const CAbleToMakeEffect* owner = m_master != nullptr ? m_master->m_owner : nullptr;
    const float facing = owner != nullptr ? owner->m_angle : 0.0f;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // The spinning kind also takes this branch on its first tick, which gives it the owner's
        // facing to start from. It then turns 10 degrees per call, a full turn in 36.
        if (t < 2 || e.flags[0] != kSpinningShell) {
            e.angle = static_cast<std::int16_t>(static_cast<int>(facing + 270.0f));
        } else {
            e.angle = static_cast<std::int16_t>(e.angle + 10);
        }
        // One subtraction is enough for a facing below 360: 359 + 270 = 629 becomes 269.
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        // From 0, the alpha reaches 100 in five calls and then stops, as the test fails.
        if (t < 10 && e.alpha < 100) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 20);
        }
        if (t > 26) {
            // values[0] enters only the third radius in RenderCardShell, so the outer layer drifts
            // away from the inner two while the shell fades.
            e.values[0] += 0.1f;
            if (e.alpha > 0) {
                LowerTo(e.alpha, 6);
            }
        }
    }
    return true;
}

// Each element draws 45 cards: three rows of five, each in three layers. The longitudes span 180
// degrees around e.angle, so only one half of the sphere is covered.
void CEffectPrim::RenderCardShell(const C3dMatrix& view) {
    static constexpr int kLatitudes[3] = {-45, 0, 45};
    static constexpr int kLongitudes[5] = {-90, -45, 0, 45, 90};
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int kind = e.flags[0];
        const float radii[3] = {e.height, e.height + 0.2f, e.height + 0.4f + e.values[0]};
        // The lift raises the centre of each layer's sphere. The first layer hangs 2 units higher:
        // at height 10 its middle row sits at y -12, the others at -10.
        const float lifts[3] = {e.height + 2.0f, e.height, e.height};
        for (int row = 0; row < 3; ++row) {
            const int lat = kLatitudes[row];
            // The half size of a card is 3 in the middle row and 2 in the rows above and below. It
            // is written to the element, whose radius is therefore 2 afterwards.
            e.radius = static_cast<float>(3 - std::abs(row - 1));
            const float h = static_cast<float>(static_cast<int>(e.radius));
            for (int longitude : kLongitudes) {
                const int g = WrapOnce(e.angle + longitude);
                // across and up are unit vectors at right angles to each other and to the
                // direction out from the centre, so each card lies flat against the sphere. For
                // latitude 0 and g 0, they are (0, 0, -1) and (0, 1, 0).
                const C3dVector across{CosDeg(g - 90), 0.0f, SinDeg(g - 90)};
                const C3dVector up{-SinDeg(g - 90) * CosDeg(lat + 90), SinDeg(lat + 90),
                                   CosDeg(g - 90) * CosDeg(lat + 90)};
                const C3dVector he = Times(across, h);
                const C3dVector hn = Times(up, h);
                for (int layer = 1; layer <= 3; ++layer) {
                    const float big = radii[layer - 1];
                    const C3dVector centre{big * CosDeg(lat) * CosDeg(g), big * SinDeg(lat) - lifts[layer - 1],
                                           big * CosDeg(lat) * SinDeg(g)};
                    const C3dVector corners[4] = {Plus(Plus(centre, he), hn), Plus(Plus(centre, Times(he, -1.0f)), hn),
                                                  Plus(Plus(centre, Times(he, -1.0f)), Times(hn, -1.0f)),
                                                  Plus(Plus(centre, he), Times(hn, -1.0f))};
                    const bool outer = layer == 3 && kind != kBlueShell;
                    const KindColor color = ShellColor(kind, layer);
                    PrimQuadStyle style = QuadStyle(color, outer ? 1 : 0);
                    // This overrides whatever blend the colour carries: the outer layer covers
                    // what is behind it by its alpha, the others add light.
                    style.blend = outer ? PrimBlend::Alpha : PrimBlend::Additive;
                    DrawQuad(&count, e.alpha, corners, view, style);
                }
            }
        }
    }
}
