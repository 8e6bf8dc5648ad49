// Camera-facing shapes of many quads: a stack of ten frames one inside the other whose
// opacities run up and down one after another (68; the drawer also serves 147), a dark
// square panel with a 50-unit border (71) and a grid of small tiles on a camera-facing
// plane (72; its process also serves 172).
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "foundation/trig_tables.h"

namespace {

// Advances and draws three camera-facing effects kept in the m_scratch elements. The process
// methods refresh the camera angles first, then step the ticks and opacities of the used elements.
// The render methods read that state, lay corner offsets out on a flat x/z plane, pass them
// through FaceQuad and hand the result to DrawQuad. In the frame stack values[1] to values[10] are
// opacities while values[0] is a sideways shift, so the fades must leave entry 0 alone. The panel
// and the grid use the single alpha of the element instead.
constexpr int kFrames = 10;
constexpr int kFollowingTiers = 1;
constexpr int kShortTiers = 2;
constexpr int kQuickFade = 4;
constexpr int kDarkOuterTier = 3;
constexpr float kTileSpan = 30.0f;
constexpr float kPanelBorder = 50.0f;

// The frame kinds with a tighter stack, a higher lift and a glow copy.
bool TightStack(int k) { return k == 2 || k == 4 || k == 5; }
bool HighLift(int k) { return k == 2 || k == 4 || k == 6 || k == 7; }
bool Oblong(int k) { return k == 6 || k == 7; }
bool Glows(int k) { return k == 5 || k == 6 || k == 7; }

KindColor FrameColor(int k) {
    switch (k) {
    case 0: return {0, 0, 0, PrimBlend::Alpha};
    case kDarkOuterTier: return {10, 10, 10, PrimBlend::Alpha};
    case 6:
    case 7: return {255, 255, 255};
    default: return {255, 255, 255, PrimBlend::Alpha};
    }
}

// Opacity a of frame i rises by 13 a tick up to its cap.
void RaiseFrames(PrimScratch& e, int first, int step) {
    // Starting from 0, the 19 rising ticks add at most 247. With first 70 and step 20, frame 1
    // stops at its cap of 70 on the sixth tick, while frame 10 ends at 247, just below its cap of
    // 250.
    for (int i = 1; i <= kFrames; ++i) {
        e.values[i] = std::min(e.values[i] + 13.0f, static_cast<float>(first + step * (i - 1)));
    }
}

// Lowers frame i by `by`; true while it is still above 0 afterwards.
bool LowerFrame(PrimScratch& e, int i, float by) {
    e.values[i] -= by;
    // The answer is already false on the tick that reaches 0 and stays false on later calls, which
    // is how the callers stop growing the radius once a frame is gone.
    if (e.values[i] > 0.0f) {
        return true;
    }
    e.values[i] = std::max(e.values[i], 0.0f);
    return false;
}

} // namespace

bool CEffectPrim::ProcessTierFrames() {
    FaceCameraAngles();
    // The kind of element 0 decides for the whole primitive whether it follows its master.
    if (m_scratch[0].flags[4] == kFollowingTiers) {
        FollowMaster();
    }
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // A negative starting tick works as a delay: the element counts up but keeps its opacities
        // until the tick reaches 1.
        if (t <= 0) {
            continue;
        }
        const int k = e.flags[4];
        if (k == kShortTiers) {
            if (t < 20) {
                RaiseFrames(e, 33, 23);
            } else {
                // Frames 1 to 8 fade from tick 20 on, while 9 and 10 hold their opacity until tick
                // 101.
                for (int i = 1; i <= 8; ++i) {
                    LowerFrame(e, i, 2.0f);
                }
                if (t > 100) {
                    for (int i = 9; i <= kFrames; ++i) {
                        // Both frames scale the same radius, so it grows twice a tick, about 1%
                        // together, until one of them is gone. From 217 and 240, frame 9 ends on
                        // the 44th fading tick and frame 10 on the 48th.
                        if (LowerFrame(e, i, 5.0f)) {
                            e.radius *= 1.005f;
                        }
                    }
                }
            }
            continue;
        }
        if (t < 20) {
            RaiseFrames(e, 70, 20);
        } else {
            for (int i = 1; i <= 9; ++i) {
                LowerFrame(e, i, 5.0f);
            }
            // LowerFrame changes the opacity, so it has to stand behind the wait: swapped, frame
            // 10 would fade from tick 20 like the others. From 247 it grows the radius on 49 ticks
            // and reaches 0 on the 50th.
            if (t > (k == kQuickFade ? 25 : 140) && LowerFrame(e, kFrames, 5.0f)) {
                e.radius *= 1.01f;
            }
        }
        // Ticks 1 to 49 take 4.9 units off the radius in all, across the rise and the start of the
        // fall.
        if (t < 50 && k != kQuickFade) {
            e.radius -= 0.1f;
        }
    }
    return true;
}

void CEffectPrim::RenderTierFrames(const C3dMatrix& view) {
    static constexpr int kSquare[4] = {45, 135, 225, 315};
    static constexpr int kLong[4] = {35, 145, 215, 325};
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int k = e.flags[4];
        const int* angles = Oblong(k) ? kLong : kSquare;
        const float lift = HighLift(k) ? 40.0f : 30.0f;
        const KindColor color = FrameColor(k);
        const int slot = e.flags[0];
        const auto frame = [&](float size, float glowLift, C3dVector(&corners)[4]) {
            C3dVector offsets[4];
            for (int c = 0; c < 4; ++c) {
                offsets[c] = C3dVector{size * CosDeg(angles[c]) + e.values[0], 0.0f, size * SinDeg(angles[c])};
            }
            FaceQuad(offsets, C3dVector{0.0f, -glowLift, 0.0f}, corners);
        };
        // Frame 10 is the innermost, with the radius alone as its size, and is drawn first. Frame
        // 1 is 27 units larger, or 9 in a tight stack.
        for (int i = kFrames; i >= 1; --i) {
            const int l = TightStack(k) ? 10 - i : 30 - 3 * i;
            const float h = static_cast<float>(l) + e.radius;
            C3dVector corners[4];
            frame(h, lift, corners);
            // Each frame overwrites these points, so after the loop they hold the corners of frame
            // 1, the outermost, even if its opacity is 0.
            for (int c = 0; c < 4; ++c) {
                e.points[c] = corners[c];
            }
            // Handed over as corner 2, 1, 4, 3.
            const C3dVector quad[4] = {corners[1], corners[0], corners[3], corners[2]};
            const int alpha = static_cast<int>(e.values[i]);
            if (alpha > 0) {
                // The innermost frame of this kind gets an extra quad at half opacity beneath its
                // normal one, which makes the centre denser.
                if (k == kDarkOuterTier && i == kFrames) {
                    DrawQuad(&count, alpha / 2, quad, view, QuadStyle(color, slot));
                }
                DrawQuad(&count, alpha, quad, view, QuadStyle(color, slot));
            }
            if (Glows(k)) {
                C3dVector glow[4];
                // The glow is 10% larger than its frame but has the same lift, since kind 5 uses
                // 30 and kinds 6 and 7 use 40 in both places.
                frame(h * 1.1f, k == 5 ? 30.0f : 40.0f, glow);
                const C3dVector glowQuad[4] = {glow[1], glow[0], glow[3], glow[2]};
                if (alpha >= 1) {
                    const KindColor tint = k == 7 ? KindColor{255, 5, 5} : KindColor{5, 5, 255};
                    DrawQuad(&count, alpha, glowQuad, view, QuadStyle(tint, slot));
                }
            }
        }
    }
}

bool CEffectPrim::ProcessDarkPanel() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        ++e.tick;
        // One step a tick, so a panel starting at 0 needs 255 ticks to become opaque; it has no
        // fade-out here.
        if (e.alpha < 255) {
            ++e.alpha;
        }
    }
    return true;
}

void CEffectPrim::RenderDarkPanel(const C3dMatrix& view) {
    // Declared outside the loop, so once a drawn element with flags[0] of 1 has set it to 30, the
    // elements after it use 30 too.
    int grey = 10;
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha < 1) {
            continue;
        }
        if (e.flags[0] == 1) {
            grey = 30;
        }
        const float s = e.radius;
        const float o = s + kPanelBorder;
        struct Flat {
            int slot;
            float xz[4][2];
        };
        // Four squares of side s meet at the centre in slot 0. The four border strips in slot 1
        // run around them like a pinwheel, each taking one outer corner, so none overlap. With s =
        // 100 the first strip covers x from 100 to 150 and z from -100 to 150.
        const Flat quads[8] = {
            {0, {{0, 0}, {0, s}, {s, s}, {s, 0}}},       {0, {{0, 0}, {0, -s}, {s, -s}, {s, 0}}},
            {0, {{0, 0}, {0, s}, {-s, s}, {-s, 0}}},     {0, {{0, 0}, {0, -s}, {-s, -s}, {-s, 0}}},
            {1, {{s, -s}, {o, -s}, {o, o}, {s, o}}},     {1, {{s, s}, {s, o}, {-o, o}, {-o, s}}},
            {1, {{-s, s}, {-o, s}, {-o, -o}, {-s, -o}}}, {1, {{-s, -s}, {-s, -o}, {o, -o}, {o, -s}}},
        };
        for (const Flat& flat : quads) {
            C3dVector offsets[4];
            for (int c = 0; c < 4; ++c) {
                offsets[c] = C3dVector{flat.xz[c][0], 0.0f, flat.xz[c][1]};
            }
            C3dVector corners[4];
            FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, corners);
            DrawQuad(&count, e.alpha, corners, view, QuadStyle(PrimBlend::Alpha, grey, grey, grey, flat.slot));
        }
    }
}

bool CEffectPrim::ProcessTileGrid() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // Takes off at most one tile step a tick, so a height of 65 needs two ticks to come back
        // to 5.
        if (e.height >= kTileSpan) {
            e.height -= kTileSpan;
        }
        // From 0 this kind climbs to 50 in five ticks, holds, and falls back to 0 over ticks 66 to
        // 70. The other kinds climb by 5 to 50 and stay there.
        if (e.flags[10] == 1) {
            if (t < 10 && e.alpha <= 45) {
                e.alpha = static_cast<std::int16_t>(e.alpha + 10);
            } else if (t > 65 && e.alpha >= 10) {
                e.alpha = static_cast<std::int16_t>(e.alpha - 10);
            }
        } else if (e.alpha <= 45) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        }
    }
    return true;
}

void CEffectPrim::RenderTileGrid(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const int kind = e.flags[10];
        const KindColor color = kind == 0 || kind == 3 ? KindColor{255, 255, 255, PrimBlend::Alpha}
                                : kind == 1            ? KindColor{255, 0, 0, PrimBlend::Alpha}
                                                       : KindColor{0, 0, 255, PrimBlend::Alpha};
        const float b = e.radius;
        const float h = e.height;
        // Seven columns by six rows give 42 tiles, 30 units apart whatever their side b is, so a
        // side below 30 leaves gaps between them. The height shifts the grid along both axes at
        // once.
        for (int a = -120; a <= 60; a += 30) {
            for (int f = -90; f <= 60; f += 30) {
                const float x = h + static_cast<float>(a);
                const float z = h + static_cast<float>(f);
                const C3dVector offsets[4] = {
                    {x, -10.0f, z}, {x + b, -10.0f, z}, {x + b, -10.0f, z + b}, {x, -10.0f, z + b}};
                C3dVector corners[4];
                FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, corners);
                DrawQuad(&count, e.alpha, corners, view, QuadStyle(color));
            }
        }
    }
}
