// Wandering wisps: four glowing camera-facing squares per element that wander on random
// headings inside a box of about 60 by 60 units around the owner, twinkle now and then
// and come back near the centre when they stray (130). In the rising variant only the
// first wisp of the first element moves: it drifts up and starts again at the centre.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRising = 1;
constexpr int kWispAlphaCap = 120;
constexpr int kRisingLife = 3000;
constexpr int kBoxEdge = 30;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

// Wisp w: its point, the wander currents that move x and z, and their signs.
struct Wisp {
    int point;
    int a, b;
    float signA, signB;
};
constexpr Wisp kWisps[4] = {
    {2, 0, 2, 1.0f, 1.0f}, {0, 4, 6, -1.0f, -1.0f}, {3, 8, 10, 1.0f, -1.0f}, {1, 12, 14, -1.0f, 1.0f}};

// The signed 8-bit alpha and twinkle counter of wisp w.
std::uint8_t& AlphaOf(PrimScratch& e, int w) { return e.flags[11 + w]; }
std::uint8_t& CounterOf(PrimScratch& e, int w) { return e.flags[7 + w]; }
int Signed(std::uint8_t value) { return static_cast<std::int8_t>(value); }
void SetSigned(std::uint8_t& slot, int value) { slot = static_cast<std::uint8_t>(static_cast<std::int8_t>(value)); }

// Whether wisp w stands inside the box, on the 16-bit integer parts of its x and z.
bool InBox(const C3dVector& p, int w) {
    const int x = std::abs(static_cast<int>(static_cast<std::int16_t>(static_cast<int>(p.x))));
    const int z = std::abs(static_cast<int>(static_cast<std::int16_t>(static_cast<int>(p.z))));
    if (w < 2) {
        return x < kBoxEdge && z < kBoxEdge;
    }
    return (x < kBoxEdge && z <= kBoxEdge) || x == kBoxEdge;
}

// A twinkle dims the wisp for 89 ticks and brings it back over the next 29.
void Twinkle(PrimScratch& e, int w, int chance) {
    std::uint8_t& alpha = AlphaOf(e, w);
    std::uint8_t& counter = CounterOf(e, w);
    if (fx::Rand() % chance == 0 && Signed(alpha) > 100 && Signed(counter) == 0) {
        SetSigned(counter, 1);
    }
    if (Signed(counter) < 1) {
        return;
    }
    const int c = Signed(counter) + 1;
    SetSigned(counter, c);
    if (c <= 90) {
        SetSigned(alpha, std::max(Signed(alpha) - 6, 0));
    } else if (c <= 119) {
        SetSigned(alpha, std::min(Signed(alpha) + 4, kWispAlphaCap));
    } else if (c == 120) {
        SetSigned(counter, 0);
    }
}

} // namespace

bool CEffectPrim::ProcessWisps() {
    FaceCameraAngles();
    FollowMaster();
    for (PrimScratch& e : m_scratch) {
        ++e.tick;
        if (!InUse(e)) {
            continue;
        }
        const bool rising = e.flags[0] == kRising;
        for (int w = 0; w < (rising ? 1 : 4); ++w) {
            if (Signed(AlphaOf(e, w)) < kWispAlphaCap) {
                SetSigned(AlphaOf(e, w), Signed(AlphaOf(e, w)) + 1);
            }
        }
        for (int i = 0; i < 8; ++i) {
            WanderAngle(&e.values[2 * i], 2.0f, 3.0f);
        }
        for (int w = 0; w < 4; ++w) {
            const Wisp& wisp = kWisps[w];
            C3dVector& p = e.points[wisp.point];
            if (rising) {
                p.y += SinOf(e.values[0]) * 0.03f;
            } else {
                p.x += wisp.signA * SinOf(e.values[wisp.a]) * 0.05f;
                p.z += wisp.signB * SinOf(e.values[wisp.b]) * 0.05f;
            }
            const bool outside = (rising && e.tick > kRisingLife) || !InBox(p, w);
            if (!outside) {
                Twinkle(e, w, rising ? 20 : 125);
            } else {
                // A stray fades and comes back near the centre (the rising one at it).
                SetSigned(AlphaOf(e, w), Signed(AlphaOf(e, w)) - 2);
                if (Signed(AlphaOf(e, w)) <= 1) {
                    if (rising) {
                        e.tick = 0;
                        p = C3dVector{0.0f, 0.0f, 0.0f};
                    } else {
                        p.x = static_cast<float>(fx::Rand() % 31 - 15);
                        p.z = static_cast<float>(fx::Rand() % 31 - 15);
                    }
                }
            }
            if (rising) {
                return true; // the later elements wait in this variant
            }
        }
    }
    return true;
}

void CEffectPrim::RenderWisps(const C3dMatrix& view) {
    int count = 0;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        KindColor color{70, 120, 100};
        switch (e.flags[5]) {
        case 7: color = {250, 70, 100}; break;
        case 8: color = {250, 250, 10}; break;
        case 10: color = {250, 250, 250}; break;
        default: break;
        }
        for (int w = 0; w < 4; ++w) {
            const C3dVector& p = e.points[kWisps[w].point];
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = C3dVector{turned[i].x + p.x, turned[i].y + p.y, turned[i].z + p.z};
            }
            DrawQuad(&count, std::max(2 * Signed(AlphaOf(e, w)), 0), corners, view, QuadStyle(color));
        }
    }
}
