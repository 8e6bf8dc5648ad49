// Cool-time gauges: the clock sweep of one gauge, the gauge map, the checks before a
// gauge is queued, the window and world lists and the clock they sweep by.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/renderer.h"
#include "modes/replay/replay_mgr.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/win_time.h"
#include "support/device_fixture.h"
#include "ui/windows/hud/cooltimer_mgr.h"

namespace {

// Half the side of the gauge's square, and so the distance from its centre to an edge; the
// expected vertex positions are worked out from it.
constexpr float kHalf = 16.0f;
constexpr float kPi = 3.14159265f;

// Runs the manager against a recording backend and a clock the test moves by hand. A test
// registers a gauge at 1000, sets m_now, lets DrawGauge queue the gauge, and then counts the
// manager's own lists or flushes them and reads the renderer's list.
class CooltimerTest : public testsupport::DeviceTest {
protected:
    void SetUp() override {
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        StartWithRenderer(320, 240);
        // The lambda keeps a pointer to this fixture, so TearDown must clear the clock before the
        // fixture is gone.
        platform::SetMillisecondClock([this] { return m_now; });
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        m_mgr = CCooltimerMgr::GetInstance();
    }
    void TearDown() override {
        CCooltimerMgr::DestroyInstance();
        // The replay manager outlives the test; left in a play state, it would have later tests
        // read the replay clock instead of m_now.
        GetReplayMgr()->SetState(REPLAY_IDLE);
        platform::SetMillisecondClock(nullptr);
        DeviceTest::TearDown();
    }
    // A growing gauge of 8 s registered at 1000 with `elapsed` ms gone, at (50, 40).
    CCooltimeGauge* Gauge(int key, int elapsedAtStart = 0) {
        m_mgr->AddCooltime(key, 8000, 1000, elapsedAtStart);
        CCooltimeGauge* gauge = m_mgr->FindGauge(key);
        // Both offsets must be non-zero, because a gauge with an x offset of 0 is refused by
        // DrawGauge.
        gauge->m_xOffset = 50;
        gauge->m_yOffset = 40;
        return gauge;
    }
    int Queued(CRenderer::List list) const { return static_cast<int>(g_renderer->GetLists()[list].size()); }

    // Equal to the start time Gauge registers, so nothing has elapsed until a test moves it.
    DWORD m_now = 1000;
    CCooltimerMgr* m_mgr = nullptr;
};

TEST_F(CooltimerTest, TheSweepPicksItsOctantAndMovesOneVertexAlongTheEdge) {
    struct Case {
        DWORD elapsed;
        int direction;
        unsigned octant;
        int vertices;
        int moving; // index of the moving vertex
        bool inX;
        float value; // relative to the centre
    };
    // An edge point lies half x tan(angle) from the middle of its edge: 16 x tan 22.5 is about
    // 6.63.
    const float t225 = kHalf * std::tan(22.5f * kPi / 180.0f);
    // With 8000 ms for the full turn, an octant lasts 1000 ms. A growing gauge has 3 x (octant +
    // 1) vertices, so 2500 ms gives octant 2 and 9. A shrinking one has 24 - 3 x octant, so 4000
    // ms gives 12. The moving vertex is the last one in use, and times past the end stay at octant
    // 7.
    const Case cases[] = {
        {0, 1, 0, 3, 2, true, 0.0f},      // at its base: tan 90 taken as infinite
        {500, 1, 0, 3, 2, true, t225},    // 22.5 degrees into the first octant
        {500, 0, 0, 24, 23, true, t225},  // the shrinking fan moves T7's end
        {4000, 1, 4, 15, 14, true, 0.0f}, // half: octant 4 starts at the bottom centre
        {4000, 0, 4, 12, 11, true, 0.0f},   {2500, 1, 2, 9, 8, false, t225}, // 112.5 degrees: down the right side
        {8000, 1, 7, 24, 23, true, -kHalf},                                  // done: octant 7 at its base corner
        {9000, 1, 7, 24, 23, true, -kHalf},
    };
    for (const Case& c : cases) {
        CCooltimeGauge gauge(0, 1, 1, 8000, 1000, 0, c.direction);
        ASSERT_TRUE(gauge.Build(0.0f, 0.0f, kHalf, kHalf, 0xAAFFFFFF, 1000 + c.elapsed));
        EXPECT_EQ(gauge.m_octant, c.octant) << c.elapsed << " dir " << c.direction;
        EXPECT_EQ(gauge.m_vertexCount, c.vertices) << c.elapsed << " dir " << c.direction;
        const CScreenVertex& moving = gauge.m_vertices[c.moving];
        EXPECT_NEAR(c.inX ? moving.x : moving.y, c.value, 1e-3f) << c.elapsed << " dir " << c.direction;
        EXPECT_FLOAT_EQ(gauge.m_vertices[0].x, 0.0f) << "every triangle starts at the centre";
        // For the gauges of 3 vertices this slot lies past the count, yet its depth is filled in
        // all the same.
        EXPECT_FLOAT_EQ(gauge.m_vertices[3].z, 0.000001f);
    }
}

TEST_F(CooltimerTest, GaugesOfNoDurationNoPlaceOrNoAlphaAreNotQueued) {
    CCooltimeGauge* placed = Gauge(1);
    // The gauge itself is good here, so the colour's zero top byte alone causes the refusal.
    EXPECT_EQ(m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0x00FFFFFF, placed, 0, 0, 0), 0) << "alpha 0";
    placed->m_xOffset = 0;
    EXPECT_EQ(m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, placed, 0, 0, 0), 0) << "x offset 0";
    m_mgr->AddCooltime(2, 0, 1000, 0);
    CCooltimeGauge* timeless = m_mgr->FindGauge(2);
    timeless->m_xOffset = timeless->m_yOffset = 10;
    EXPECT_EQ(m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, timeless, 0, 0, 0), 0) << "duration 0";
    EXPECT_EQ(m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(m_mgr->WorldPrimitiveCount(), 0u);
}

TEST_F(CooltimerTest, AStatusGaugeIsQueuedAtItsPlaceAndFlushedOrDropped) {
    CCooltimeGauge* gauge = Gauge(7, 2000);
    // The 2000 ms on the clock since the start and the 2000 ms given at registration add up to
    // 4000, which is octant 4 and 15 vertices.
    m_now = 1000 + 2000; // 4 of 8 s
    EXPECT_EQ(m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, gauge, 0, 0, 0), 1);
    ASSERT_EQ(m_mgr->WorldPrimitiveCount(), 1u);
    m_mgr->FlushWorldPrimitives();
    EXPECT_EQ(m_mgr->WorldPrimitiveCount(), 0u);
    // Held by reference, so the size check after the drop sees the live list and not an old copy.
    const auto& screen = g_renderer->GetLists()[CRenderer::ListForFlags(0x201)];
    ASSERT_EQ(screen.size(), 1u);
    const CRenderPrim* prim = screen[0].prim;
    EXPECT_EQ(prim->vertexCount, 15);
    EXPECT_FLOAT_EQ(prim->vertices[0].x, 50.0f);
    EXPECT_FLOAT_EQ(prim->vertices[1].y, 24.0f) << "the top edge of the 32 x 32 square";
    EXPECT_EQ(prim->vertices[0].diffuse, 0xAAFFFFFFu);
    m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, gauge, 0, 0, 0);
    m_mgr->DropWorldPrimitives();
    EXPECT_EQ(m_mgr->WorldPrimitiveCount(), 0u);
    EXPECT_EQ(screen.size(), 1u) << "dropped gauges are not drawn";
}

TEST_F(CooltimerTest, RegisteringAKeyAgainReplacesItsGauge) {
    m_mgr->AddCooltime(3, 1000, 5, 0);
    m_mgr->AddCooltime(3, 2000, 6, 7);
    EXPECT_EQ(m_mgr->GaugeCount(), 1u);
    const CCooltimeGauge* gauge = m_mgr->FindGauge(3);
    ASSERT_NE(gauge, nullptr);
    // The values come from the second call, so nothing of the first gauge is kept; the direction
    // is 1 although AddCooltime was given none.
    EXPECT_EQ(gauge->m_duration, 2000u);
    EXPECT_EQ(gauge->m_elapsedOffset, 7);
    EXPECT_EQ(gauge->m_direction, 1);
    EXPECT_EQ(m_mgr->FindGauge(4), nullptr);
}

TEST_F(CooltimerTest, WindowGaugesBelowTheVisibleRowsAreNotDrawn) {
    struct Case {
        int yOffset;
        int visibleHeight;
        int result;
        std::size_t queued;
    };
    // An offset equal to the visible height is already out, and the refusal returns that height:
    // 70 of 70 gives 70. With height 0, offset 3 is still queued but 6 is not.
    const Case cases[] = {{10, 70, 1, 1}, {70, 70, 70, 0}, {80, 70, 70, 0}, {3, 0, 1, 1}, {6, 0, 0, 0}};
    for (const Case& c : cases) {
        CCooltimeGauge gauge(9, 20, c.yOffset, 8000, 1000, 0, 0);
        EXPECT_EQ(m_mgr->DrawGauge(0, 0, 12, 12, 0xAA000000, &gauge, c.visibleHeight, 100, 200), c.result)
            << c.yOffset << " of " << c.visibleHeight;
        EXPECT_EQ(m_mgr->WindowPrimitiveCount(), c.queued);
        // Empties the list so that the next case counts from zero.
        m_mgr->FlushWindowPrimitives();
    }
    CCooltimeGauge gauge(9, 20, 10, 8000, 1000, 0, 0);
    m_mgr->DrawGauge(0, 0, 12, 12, 0xAA000000, &gauge, 70, 100, 200);
    m_mgr->FlushWindowPrimitives();
    const auto& screen = g_renderer->GetLists()[CRenderer::ListForFlags(0x201)];
    ASSERT_FALSE(screen.empty());
    // The offset is the square's corner here, so the centre is offset plus window position plus
    // half the side: 20 + 100 + 12 = 132.
    EXPECT_FLOAT_EQ(screen.back().prim->vertices[0].x, 20.0f + 100.0f + 12.0f);
    EXPECT_FLOAT_EQ(screen.back().prim->vertices[0].y, 10.0f + 200.0f + 12.0f);
    EXPECT_EQ(screen.back().prim->vertexCount, 24) << "nothing elapsed: all of it remains";
}

TEST_F(CooltimerTest, DuringAReplayGaugesSweepByTheReplayClock) {
    m_now = 900000;
    EXPECT_EQ(CCooltimerMgr::Now(), 900000u);
    GetReplayMgr()->SetState(REPLAY_PLAY_STOP);
    GetReplayMgr()->m_playClock = 5000;
    EXPECT_EQ(CCooltimerMgr::Now(), 5000u);
    CCooltimeGauge* gauge = Gauge(5);
    m_mgr->DrawGauge(0, 0, kHalf, kHalf, 0xAAFFFFFF, gauge, 0, 0, 0);
    // By m_now, 899000 ms would have gone and the sweep would stand at octant 7; 5000 - 1000 =
    // 4000 gives octant 4.
    EXPECT_EQ(gauge->m_octant, 4u) << "4 of 8 s on the replay clock";
}

} // namespace
