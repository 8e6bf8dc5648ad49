// Thin glowing tubes in world coordinates: a straight five-sided beam with a glow shell
// (69), and polylines of up to twenty three-sided tube segments: the trail of a point
// hopping away (70), the trail of a point thrown on an arc (100), a whole arc laid out at
// once and jittered every frame (101) and a straight beam carrying a running wave (102).
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Moves and draws tubes whose shape lives in a history of phases. A process step advances
// values[0] and, for the trails, pushes it down the array; the render step turns neighbouring
// entries into points and joins them with tube segments. The bolt and the wave fill their history
// in one go on tick 1, so their render methods wait for a positive tick. The five-sided beam keeps
// no history and is drawn from its two end points. In the arc, bolt and wave effects points[1] is
// no position: its x is a height factor and its y the history length.
constexpr int kHistory = 20; // the last index of the phase histories (21 entries)
constexpr int kShellGlowKind = 3;

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The history length of ids 100 to 102, held inside the arrays.
int HistoryLength(const PrimScratch& e) { return std::clamp(static_cast<int>(e.points[1].y), 0, kHistory); }

// Entry k takes entry k - 1, for k = n down to 1.
void ShiftHistory(PrimScratch& e, int n) {
    // Runs from the high end down so that each entry is read before it is overwritten; upwards,
    // entry 0 would spread through the whole array. Entry 0 stays, so entries 0 and 1 are equal
    // afterwards. Phase and flag move together because the bounce trail needs the hop count that
    // belongs to each phase.
    for (int k = n; k >= 1; --k) {
        e.values[k] = e.values[k - 1];
        e.flags[k] = e.flags[k - 1];
    }
}

// Lowers the alpha to no less than 0.
void Fade(PrimScratch& e, int by) { e.alpha = static_cast<std::int16_t>(std::max(e.alpha - by, 0)); }

struct BeamColors {
    KindColor core;
    KindColor glow;
};

BeamColors BeamColorsOf(int k) {
    // Core and glow share one depth setting, so kinds 4 and 5 put both in front.
    const PrimDepth depth = k == 4 || k == 5 ? PrimDepth::Front : PrimDepth::Normal;
    const auto pair = [&](int r, int g, int b, int gr, int gg, int gb) {
        return BeamColors{{r, g, b, PrimBlend::Alpha, depth}, {gr, gg, gb, PrimBlend::Additive, depth}};
    };
    switch (k) {
    case 2: return pair(255, 255, 255, 255, 255, 255);
    case 3: return pair(255, 89, 182, 255, 89, 182);
    case 4: return pair(55, 55, 255, 55, 55, 255);
    case 5: return pair(55, 55, 55, 55, 55, 55);
    // Also catches the -1 that KindOf gives for a fraction.
    default: return pair(255, 255, 55, 255, 255, 200);
    }
}

// Random offsets of up to 21 points, one axis after the other per point.
struct Jitter {
    C3dVector at[kHistory + 1] = {};

    // Spread and shift have to match to centre the offsets: 7 with 0.3 gives -0.3 to 0.3, and 11
    // with 0.5 gives -0.5 to 0.5. The spread must not be 0, as it is a divisor, and points may be
    // at most 21. Entries from `points` on keep their zero offset.
    void Draw(int points, int spread, float shift) {
        for (int i = 0; i < points; ++i) {
            const float dx = static_cast<float>(fx::Rand() % spread) * 0.1f - shift;
            const float dy = static_cast<float>(fx::Rand() % spread) * 0.1f - shift;
            const float dz = static_cast<float>(fx::Rand() % spread) * 0.1f - shift;
            at[i] = C3dVector{dx, dy, dz};
        }
    }
};

} // namespace

namespace {

// The three quads of one tube segment from a to b, its cross-section square to the
// segment (a segment without horizontal length faces 180 degrees): `quad` gets each.
template <typename QuadFn>
void ForTubeQuads(const C3dVector& a, const C3dVector& b, float radius, float lift, QuadFn quad) {
    std::int16_t direction = 180;
    AngleFromVectorByTable(a.x - b.x, a.z - b.z, &direction);
    // A quarter turn from the horizontal heading gives the sideways axis of the ring. The slope of
    // the segment plays no part, so the ring stands upright even on a steep piece.
    const int psi = (direction + 90) % 360;
    C3dVector last{};
    // Phi 0 only sets the first ring corner; 120, 240 and 360 each close one side, the last one
    // back at the start. Both ends use the same offsets, so the sides run parallel to the segment.
    for (int phi = 0; phi <= 360; phi += 120) {
        const float across = radius * CosDeg(phi);
        const C3dVector offset{across * CosDeg(psi), radius * SinDeg(phi) + lift, across * SinDeg(psi)};
        if (phi > 0) {
            const C3dVector corners[4] = {Plus(a, last), Plus(a, offset), Plus(b, offset), Plus(b, last)};
            quad(corners);
        }
        last = offset;
    }
}

// A float kind of a whole number, or -1.
int KindOf(float value) {
    // 3.0 gives 3 and 3.5 gives -1, so a fraction cannot pass for the kind below it.
    const int k = static_cast<int>(value);
    return static_cast<float>(k) == value ? k : -1;
}

} // namespace

void CEffectPrim::DrawTubeSegment(int* count, const C3dMatrix& view, const C3dVector& a, const C3dVector& b,
                                  float radius, float lift, int alpha, const PrimQuadStyle& style) {
    // One style serves the three sides. Callers that want a new colour for each side use
    // ForTubeQuads directly.
    ForTubeQuads(a, b, radius, lift,
                 [&](const C3dVector(&corners)[4]) { DrawQuad(count, alpha, corners, view, style); });
}

bool CEffectPrim::ProcessBeamTube() {
    for (PrimScratch& e : m_scratch) {
        if (e.kind == 0) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        const float k = e.values[4];
        // Starting from 0, kind 5 climbs to 160 in 20 ticks and needs 80 more to fade. Kind 2
        // reaches 10 and the rest 40 in five ticks, and both are gone ten ticks later.
        if (k == 5.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha + (t <= 20 ? 8 : -2));
        } else if (t <= 5) {
            e.alpha = static_cast<std::int16_t>(e.alpha + (k == 2.0f ? 2 : 8));
        } else {
            e.alpha = static_cast<std::int16_t>(e.alpha - (k == 2.0f ? 1 : 4));
        }
        e.alpha = std::max<std::int16_t>(e.alpha, 0);
        // The far end is rebuilt from the start, the angle and the length in radius, so changes to
        // these show on the next step. Its y is left as it was set.
        e.points[1].x = e.points[0].x + CosDeg(e.angle) * e.radius;
        e.points[1].z = e.points[0].z + SinDeg(e.angle) * e.radius;
    }
    return true;
}

void CEffectPrim::RenderBeamTube(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const int k = KindOf(e.values[4]);
        const BeamColors colors = BeamColorsOf(k);
        const float r = e.height;
        // The shell must be wider than the core to show around it: twice the radius for this kind,
        // a quarter unit more for the rest.
        const float glow = k == kShellGlowKind ? 2.0f * r : r + 0.25f;
        const int psi = (e.angle + 90) % 360;
        const auto shell = [&](float radius, const KindColor& color) {
            C3dVector lastBase{}, lastEnd{};
            // Six passes for five sides: j = 0 only stores the first edge, and j = 5 stands at 360
            // degrees and closes the ring.
            for (int j = 0; j <= 5; ++j) {
                const float c = radius * CosDeg(72 * j);
                const float s = radius * SinDeg(72 * j);
                const C3dVector ring{c * CosDeg(psi), s - e.values[0], c * SinDeg(psi)};
                const C3dVector base = Plus(e.points[0], ring);
                const C3dVector end = Plus(e.points[1], ring);
                if (j > 0) {
                    const C3dVector corners[4] = {lastBase, base, end, lastEnd};
                    DrawQuad(&count, e.alpha, corners, view, QuadStyle(color, 0, PrimCoords::Absolute));
                }
                lastBase = base;
                lastEnd = end;
            }
        };
        shell(r, colors.core);
        shell(glow, colors.glow);
    }
}

bool CEffectPrim::ProcessBounceTrail() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        if (t > 35) {
            Fade(e, 5);
        }
        // One hop spans 180 degrees of phase. Going past it counts a hop and carries the rest
        // over: 176 + 8 = 184 becomes hop 1 at phase 4. Exactly 180 still belongs to the old hop.
        e.values[0] += 8.0f;
        if (e.values[0] > 180.0f) {
            ++e.flags[0];
            e.values[0] -= 180.0f;
        }
        // Has to follow the carry, so that the stored phase and hop count belong to the same
        // moment.
        ShiftHistory(e, kHistory);
    }
    return true;
}

void CEffectPrim::RenderBounceTrail(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0) {
            continue;
        }
        const float l = e.radius;
        C3dVector points[kHistory + 1];
        for (int k = 0; k <= kHistory; ++k) {
            const int hops = e.flags[k];
            const float f = e.values[k];
            float distance = 0.0f;
            float hop = l;
            // Adds up the finished hops, each 2 x hop long and 0.7 times the size of the one
            // before. With l = 10, one finished hop and phase 90, the distance is 20 + 7 = 27 and
            // y is 10.5 below the base value, the top of the second hop.
            for (int m = 0; m < hops; ++m) {
                distance += 2.0f * hop;
                hop *= 0.7f;
            }
            if (f > 0.0f) {
                distance += f / 90.0f * hop;
            }
            const float y = -1.5f * hop * SinDeg(static_cast<int>(f));
            points[k] = C3dVector{e.points[0].x + distance * CosDeg(e.tilt), e.points[0].y + y,
                                  e.points[0].z + distance * SinDeg(e.tilt)};
        }
        for (int i = 0; i < kHistory; ++i) {
            // The opacity drops by 5 per segment towards the tail, so a fading trail shortens from
            // its old end. With alpha 50 the segments 0 to 9 are drawn.
            const int alpha = e.alpha - 5 * i;
            if (alpha <= 0) {
                continue;
            }
            KindColor color{255, 200, 10 + 7 * i};
            if (e.param == 2) {
                color = {255, 60 + 7 * i, 60 + 7 * i};
            } else if (e.param == 8) {
                color = {10 + 7 * i, 10 + 7 * i, 255};
            }
            DrawTubeSegment(&count, view, points[i], points[i + 1], e.height, 0.0f, alpha,
                            QuadStyle(color, 0, PrimCoords::Absolute));
        }
    }
}

bool CEffectPrim::ProcessArcTrail() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        if (t > 35) {
            Fade(e, 5);
        }
        // The phase reaches 180 after 30 ticks and stays there. The shifts go on, so the older
        // entries reach 180 one by one and the trail draws together at the landing point.
        e.values[0] = std::min(e.values[0] + 6.0f, 180.0f);
        ShiftHistory(e, HistoryLength(e));
        // The base follows the master, which carries the whole arc along, as the points are
        // computed from it when drawn. Without a master the last base stays.
        if (m_master != nullptr) {
            e.points[0] = m_master->m_pos;
        }
    }
    return true;
}

namespace {

// The point of an arc of unit e and height factor f at phase `phase`, from the base along h.
C3dVector ThrownPoint(const PrimScratch& e, float phase) {
    // The distance grows evenly with the phase and the height follows its sine. With radius 40 and
    // factor 0.5, phase 90 lies 40 along and 20 up, phase 180 lies 80 along at base height. Up
    // means a smaller y.
    const float d = phase > 0.0f ? phase / 90.0f * e.radius : 0.0f;
    const C3dVector& base = e.points[0];
    return C3dVector{base.x + d * CosDeg(e.tilt), base.y - e.radius * e.points[1].x * SinDeg(static_cast<int>(phase)),
                     base.z + d * SinDeg(e.tilt)};
}

} // namespace

void CEffectPrim::RenderArcTrail(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0 || e.param < 0) {
            continue;
        }
        const int n = HistoryLength(e);
        // Segment b joins entries b and b + 1; as n is at most 20, the last read is entry 20.
        for (int b = 0; b < n; ++b) {
            const int alpha = e.alpha - 10 * b;
            if (alpha <= 0) {
                continue;
            }
            // The remainder keeps the channels within 0 to 255 and makes the colour jump back
            // along the trail: segment 5 gives 255, segment 6 gives 285 - 256 = 29.
            KindColor color{(30 * b + 105) % 256, (30 * b + 105) % 256, (30 * b + 105) % 256};
            if (e.param == 0) {
                color = {255, 200, (30 * b) % 256};
            } else if (e.param == 1) {
                color = {(22 * b + 10) % 256, (22 * b + 10) % 256, 255};
            } else if (e.param == 2) {
                color = {255, 200, (50 * b) % 256};
            }
            const C3dVector from = ThrownPoint(e, e.values[b]);
            const C3dVector to = ThrownPoint(e, e.values[b + 1]);
            DrawTubeSegment(&count, view, from, to, e.height, -5.0f, alpha, QuadStyle(color, 0, PrimCoords::Absolute));
            // This kind gets a green tube of four times the radius and half the opacity around
            // each segment.
            if (e.param == 3) {
                DrawTubeSegment(&count, view, from, to, 4.0f * e.height, -5.0f,
                                static_cast<int>(static_cast<float>(alpha) * 0.5f),
                                QuadStyle(PrimBlend::Additive, 0, 0, 255, 0, PrimCoords::Absolute));
            }
        }
    }
}

bool CEffectPrim::ProcessArcBolt() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        // The radius is the unit of the arc, so the whole bolt widens and rises as it ages. The
        // fade past 15 can overlap the rise of the first 25 ticks, and then both apply.
        e.radius += 0.4f;
        if (e.radius > 15.0f) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 2);
        }
        if (t <= 25) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5 + fx::Rand() % 4);
        }
        e.alpha = std::max<std::int16_t>(e.alpha, 0);
        // The phases are laid out on tick 1 and stay as they are; later ticks change the radius
        // and the opacity.
        if (t != 1) {
            continue;
        }
        // The whole arc at once: the head runs to its end while the history follows.
        for (int i = 0; i <= kHistory; ++i) {
            e.values[0] += 9.0f;
            // With a start phase of 0 and a length of 20, the first 20 rounds shift and the last
            // one only clamps 189 to 180. Entry 1 then holds 180, entry 2 holds 171, and so on
            // down to 9 in entry 20. A shorter length keeps only the far end of the arc.
            if (e.values[0] > 180.0f) {
                e.values[0] = 180.0f;
            } else {
                ShiftHistory(e, HistoryLength(e));
            }
        }
    }
    return true;
}

void CEffectPrim::RenderArcBolt(const C3dMatrix& view) {
    Jitter jitter[4];
    for (int k = 0; k < 4; ++k) {
        // Offsets are drawn once per point before any segment, so two neighbouring segments meet
        // at the same shaken point.
        jitter[k].Draw(HistoryLength(m_scratch[k]), 7, 0.3f);
    }
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const PrimScratch& e = m_scratch[k];
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0) {
            continue;
        }
        const int n = HistoryLength(e);
        const auto point = [&](int i) {
            const C3dVector p = ThrownPoint(e, e.values[i]);
            const C3dVector& d = jitter[k].at[i];
            return C3dVector{p.x + d.x, p.y + d.y - 2.0f, p.z + d.z};
        };
        // Only the inner segments are drawn: the first and those from 19 on stay dark.
        for (int pos = 1; pos < n && pos <= 18; ++pos) {
            const int alpha = e.alpha - 5 * pos;
            if (alpha <= 0) {
                continue;
            }
            const C3dVector from = point(pos);
            const C3dVector to = point(pos + 1);
            if (e.arc != 3) {
                DrawTubeSegment(&count, view, from, to, e.height, 0.0f, alpha,
                                QuadStyle(PrimBlend::Additive, 6 * pos, 6 * pos, 255, 0, PrimCoords::Absolute));
                continue;
            }
            // Every quad of a flickering bolt draws its own colour.
            ForTubeQuads(from, to, e.height, 0.0f, [&](const C3dVector(&corners)[4]) {
                const int red = 200 + fx::Rand() % 50;
                const int green = fx::Rand() % 100;
                DrawQuad(&count, alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, red, green, 255, 0, PrimCoords::Absolute));
            });
        }
    }
}

bool CEffectPrim::ProcessWaveBeam() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        e.radius += 0.6f;
        // Each of the first ten ticks adds 15 to 20, which makes 150 to 200 from a start of 0. It
        // holds to tick 20 and then loses 5 a tick.
        if (t <= 10) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 15 + fx::Rand() % 6);
        }
        if (t > 20) {
            e.alpha = static_cast<std::int16_t>(e.alpha - 5);
        }
        e.alpha = std::max<std::int16_t>(e.alpha, 0);
        const int n = HistoryLength(e);
        if (t == 1) {
            for (int i = 0; i <= kHistory; ++i) {
                e.values[0] += 18.0f;
                // Spreads one full turn over the history. From phase 0 with length 20, entries 2
                // to 20 end up holding 342 down to 18 in steps of 18. The round that wraps to 0 is
                // not stored.
                if (e.values[0] >= 360.0f) {
                    e.values[0] -= 360.0f;
                } else {
                    ShiftHistory(e, n);
                }
            }
            continue;
        }
        // The entries move on by the same 8 degrees, which keeps their spacing and makes the wave
        // run along the beam instead of changing its shape.
        for (int i = 0; i <= n; ++i) {
            e.values[i] = WrapOnce(e.values[i] + 8.0f);
        }
    }
    return true;
}

void CEffectPrim::RenderWaveBeam(const C3dMatrix& view) {
    Jitter jitter[4];
    for (int k = 0; k < 4; ++k) {
        const int n = HistoryLength(m_scratch[k]);
        if (n > 0) {
            jitter[k].Draw(n, 11, 0.5f);
        }
    }
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const PrimScratch& e = m_scratch[k];
        if (!InUse(e) || e.alpha <= 0 || e.tick <= 0 || HistoryLength(e) <= 0) {
            continue;
        }
        const auto point = [&](int i) {
            // The points sit a fifth of the radius apart, so the beam stretches as the radius
            // grows. Segments 1 to 18 reach from 0.2 to 3.8 times the radius.
            const float along = static_cast<float>(i) / 5.0f * e.radius;
            const C3dVector& d = jitter[k].at[i];
            return C3dVector{e.points[0].x + d.x + along * CosDeg(e.tilt),
                             e.points[0].y + d.y - 8.0f - 15.0f * e.points[1].x * SinDeg(static_cast<int>(e.values[i])),
                             e.points[0].z + d.z + along * SinDeg(e.tilt)};
        };
        for (int i = 1; i <= 18; ++i) {
            // Brightest in the middle of the beam.
            const int alpha = i <= 9 ? e.alpha - 135 + 15 * i : e.alpha + 150 - 15 * i;
            if (alpha <= 0) {
                continue;
            }
            ForTubeQuads(point(i), point(i + 1), e.height, 0.0f, [&](const C3dVector(&corners)[4]) {
                const int red = fx::Rand() % 121;
                const int green = fx::Rand() % 121;
                DrawQuad(&count, alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, red, green, 255, 0, PrimCoords::Absolute));
            });
        }
    }
}
