// The ribbon chain: quads stretched between stored and new edges, segment 0 undrawn, a
// missing segment leaving its quad out while the chain goes on, and the azimuth steps of
// the arc divisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The tests build segments on particles taken straight from the pool, with no effect around them.
// The recording started here lets them inspect the queued quads, and each test frees the particles
// it takes.
class RibbonChainTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartRecording();
    }
};

// Edge n of a test chain: distinct points per segment.
SRibbonEdge EdgeOf(int n) {
    SRibbonEdge edge;
    // x is the segment number, so a corner tells which edge it came from; y and z tell base from
    // top.
    edge.base = C3dVector{static_cast<float>(n), 0.0f, 1.0f};
    edge.top = C3dVector{static_cast<float>(n), -5.0f, 2.0f};
    return edge;
}

// Compares the position only; the texture coordinates have a test of their own.
void ExpectCorner(const CScreenVertex& corner, const C3dVector& at) {
    EXPECT_FLOAT_EQ(corner.x, at.x);
    EXPECT_FLOAT_EQ(corner.y, at.y);
    EXPECT_FLOAT_EQ(corner.z, at.z);
}

TEST_F(RibbonChainTest, SegmentsShareEdgesAndAMissingOneLeavesAGapBridgedByTheNext) {
    // Six segments less segment 0 leave five quads. Losing segment 0 costs nothing, while losing
    // segment 3 leaves four.
    const struct {
        const char* name;
        std::vector<int> missing;
        int drawn;
    } cases[] = {
        {"whole chain", {}, 5},
        {"segment 0 missing", {0}, 5},
        {"middle segment missing", {3}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no edge is carried over from the case before and a chain
        // without segment 0 starts from the zero edge.
        SRibbonEdge chain;
        std::vector<CParticle*> built(6, nullptr);
        int lastBuilt = -1;
        for (int n = 0; n < 6; ++n) {
            // A skipped segment leaves the chain untouched, so it still holds the last edge built.
            // With segment 3 missing, segment 4 stretches from x = 2 to x = 4.
            if (std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end()) {
                continue;
            }
            CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
            // Sets the default corners, which the check for segment 0 relies on.
            p->ResetCorners();
            // The chain is both read and written: its stored edge becomes corners 0 and 2, the new
            // edge becomes corners 1 and 3 and is then stored for the next segment. Segment 0
            // stores its edge too, though it keeps its own default corners 0 and 2.
            BuildRibbonSegment(p, n, EdgeOf(n), &chain);
            built[n] = p;
            ExpectCorner(p->m_corners[1], EdgeOf(n).top);
            ExpectCorner(p->m_corners[3], EdgeOf(n).base);
            if (n == 0) {
                // The default corners stay.
                ExpectCorner(p->m_corners[0], C3dVector{-1.0f, 1.0f, 1.0f});
                ExpectCorner(p->m_corners[2], C3dVector{-1.0f, -1.0f, 1.0f});
            } else if (lastBuilt >= 0) {
                ExpectCorner(p->m_corners[0], EdgeOf(lastBuilt).top);
                ExpectCorner(p->m_corners[2], EdgeOf(lastBuilt).base);
            } else {
                // Nothing built before: the chain's first edge is the zero edge.
                ExpectCorner(p->m_corners[0], C3dVector{0.0f, 0.0f, 0.0f});
            }
            lastBuilt = n;
        }
        EXPECT_FLOAT_EQ(chain.top.x, EdgeOf(5).top.x) << "the chain ends on the last edge";
        RunInGame([&](CGameMode&) {
            for (int n = 0; n < 6; ++n) {
                if (built[n] != nullptr) {
                    DrawRibbonSegment(built[n], n, -1, 0);
                }
            }
            EXPECT_EQ(static_cast<int>(Queued().size()), c.drawn) << "segment 0 is never drawn";
        });
        // Each case takes its own particles, so they are returned before the next one; null marks
        // the segment left out.
        for (CParticle* p : built) {
            if (p != nullptr) {
                FreeParticle(p);
            }
        }
    }
}

TEST_F(RibbonChainTest, TheTextureSpanRunsOnceAroundTwentyOneSegments) {
    // The span goes from (n + shift) / 21 to one twenty-first further. For n = 20 and shift -1
    // that is 19/21 to 20/21. It is not wrapped: n = 21 with shift 0 runs past 1, to 22/21.
    const struct {
        int n;
        int shift;
        float left;
        float right;
    } cases[] = {{1, -1, 0.0f, 1.0f / 21.0f},
                 {20, -1, 19.0f / 21.0f, 20.0f / 21.0f},
                 {1, 0, 1.0f / 21.0f, 2.0f / 21.0f},
                 {21, 0, 21.0f / 21.0f, 22.0f / 21.0f}};
    for (const auto& c : cases) {
        CParticle* p = NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        RunInGame([&](CGameMode&) {
            DrawRibbonSegment(p, c.n, c.shift, 0);
            ASSERT_EQ(Queued().size(), 1u);
            const CRenderPrim* prim = Queued()[0];
            EXPECT_FLOAT_EQ(prim->vertices[0].u, c.left) << c.n;
            EXPECT_FLOAT_EQ(prim->vertices[1].u, c.right) << c.n;
        });
        FreeParticle(p);
    }
}

TEST_F(RibbonChainTest, TheAzimuthStepsByTheWholeDegreesOfTheArcOverItsDivision) {
    // The step is arc / division cut to whole degrees, times n, plus the rotation, brought below
    // 360 and cut again. 315 / 20 gives 15, so n = 21 and rotation 90 make 405, or 45. 20 / 21
    // gives a step of 0 and leaves 350.5, cut to 350. 27 + 727 = 754 needs two full turns taken
    // off to reach 34.
    const struct {
        int arc;
        float division;
        int n;
        float rotation;
        int azimuth;
    } cases[] = {
        {360, 20.0f, 1, 0.0f, 18},    {360, 20.0f, 20, 0.0f, 0},   {315, 20.0f, 21, 90.0f, 45},
        {93, 21.0f, 20, 105.0f, 185}, {30, 21.0f, 20, 0.0f, 20},   {20, 21.0f, 7, 350.5f, 350},
        {60, 20.0f, 20, 359.0f, 59},  {180, 20.0f, 3, 727.0f, 34},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RibbonAzimuth(c.arc, c.division, c.n, c.rotation), c.azimuth)
            << c.arc << "/" << c.division << " n " << c.n;
    }
}

} // namespace
} // namespace fxtest
